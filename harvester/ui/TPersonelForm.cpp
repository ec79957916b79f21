/*
 * Edits the shared PersonelTablosu in memory through a grid and a RecordNavigator, and moves users
 * between it and a terminal chosen in TCihazSecimForm. Each action first ends any open cell edit
 * with duzenlemeyiBitir, so the model holds the typed value or drops it. Transfers connect through
 * secilenCihaz, which stores the connected object in m_bagli, and they close the Terminaller
 * connection afterwards. Only KaydetButonClick writes the file, and only Refresh reads it.
 */
#include "TPersonelForm.h"

#include "CardTerminal.h"
#include "CheckBoxDelegate.h"
#include "CihazTablosu.h"
#include "HarvesterMetinleri.h"
#include "LookupDelegate.h"
#include "Terminaller.h"
#include "MessageBoxes.h"
#include "PersonelTablosu.h"
#include "GridSetup.h"
#include "RecordNavigator.h"
#include "SecimMenusu.h"
#include "TCihazSecimForm.h"
#include "TPersonelSecimForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

TPersonelForm::TPersonelForm(PersonelTablosu& tablo, CihazTablosu& cihazlar, Terminaller& terminaller,
                             const QString& dataKlasoru, QWidget* parent)
    : QDialog(parent), m_tablo(tablo), m_cihazlar(cihazlar), m_t(terminaller), m_dataKlasoru(dataKlasoru) {
    setWindowTitle(QStringLiteral("Personel Kayıtları"));
    Grid = newGrid(this, &m_tablo,
                   {{"PersonelNo", QStringLiteral("Personel No"), 95},
                    {"KartNo", QStringLiteral("Kart No"), 100},
                    {"Yetki", QStringLiteral("Yetki"), 130},
                    {"Sifre", QStringLiteral("Şifre"), 70},
                    {"IzinDurum", QStringLiteral("İzin Durumu"), 90},
                    {"Secim", QStringLiteral("Seçim")}});
    setFieldDelegate(Grid, "Secim", new CheckBoxDelegate(Grid));
    setFieldDelegate(Grid, "Yetki", LookupDelegate::fixedChoices(Grid, HarvesterMetinleri::yetkiler()));
    setFieldDelegate(Grid, "IzinDurum", LookupDelegate::fixedChoices(Grid, HarvesterMetinleri::izinDurumlari()));
    const int secim = m_tablo.sutun("Secim");
    secimMenusuKur(Grid, &m_tablo, secim);

    // The table lives in memory: the navigator's actions work on it, the disk keeps it on save.
    Navigator = new RecordNavigator(this);
    Navigator->setHandler(RecordNavigator::Insert, [this] {
        duzenlemeyiBitir(true);
        quint32 no = 0;
        // The new number is one above the highest PersonelNo in any row, for example rows 3 and 7
        // give 8; an empty table gives 1.
        for (const auto& p : m_tablo.satirlar()) no = std::max(no, p.personelNo);
        const int r = m_tablo.ekle(PersonelKaydi{0, no + 1});
        Grid->setCurrentIndex(m_tablo.index(r, m_tablo.sutun("PersonelNo")));
    });
    Navigator->setHandler(RecordNavigator::Delete, [this] {
        // Row -1 means there is no current index, and then nothing is asked.
        const int r = Grid->currentIndex().row();
        if (r < 0 || !MessageBoxes::confirm(this, QString::fromUtf8(RecordNavigator::DeleteQuestion))) return;
        // The edit is cancelled, not committed, because the row it belongs to is about to go.
        duzenlemeyiBitir(false);
        m_tablo.satirSil(r);
    });
    Navigator->setHandler(RecordNavigator::Edit, [this] {
        if (Grid->currentIndex().isValid()) Grid->edit(Grid->currentIndex());
    });
    Navigator->setHandler(RecordNavigator::Post, [this] { duzenlemeyiBitir(true); });
    Navigator->setHandler(RecordNavigator::Cancel, [this] { duzenlemeyiBitir(false); });
    // Reloads from the same file, discarding every unsaved change in the table.
    Navigator->setHandler(RecordNavigator::Refresh, [this] {
        duzenlemeyiBitir(false);
        QString hata;
        if (!m_tablo.yukle(m_tablo.dosyaYolu(), &hata)) MessageBoxes::showError(this, hata);
    });

    auto* al = new QPushButton(QStringLiteral("Cihazdan Al"));
    al->setObjectName(QStringLiteral("CihazdanAlButon"));
    auto* gonder = new QPushButton(QStringLiteral("Cihazlara Gönder"));
    gonder->setObjectName(QStringLiteral("CihazlaraGonderButon"));
    auto* kaydet = new QPushButton(QStringLiteral("Değişiklikleri Diske Kaydet"));
    kaydet->setObjectName(QStringLiteral("KaydetButon"));
    connect(al, &QPushButton::clicked, this, &TPersonelForm::CihazdanAlButonClick);
    connect(gonder, &QPushButton::clicked, this, &TPersonelForm::CihazlaraGonderButonClick);
    connect(kaydet, &QPushButton::clicked, this, &TPersonelForm::KaydetButonClick);
    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(al);
    butonlar->addWidget(gonder);
    butonlar->addStretch();
    butonlar->addWidget(kaydet);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Navigator);
    lay->addWidget(Grid);
    lay->addLayout(butonlar);
    resize(640, 460);
    goToFirstRow(Grid);
}

// Moving the current index away and back commits an open cell editor; a reset drops it.
void TPersonelForm::duzenlemeyiBitir(bool kaydet) {
    const QModelIndex simdiki = Grid->currentIndex();
    // Clearing the current index makes the view commit its open editor; reset() closes editors
    // without committing.
    if (kaydet) Grid->setCurrentIndex(QModelIndex());
    else Grid->reset();
    // The old cell is restored only if its row still exists; for example, after the last row is
    // deleted the current index stays empty.
    if (simdiki.isValid() && simdiki.row() < m_tablo.rowCount()) Grid->setCurrentIndex(simdiki);
}

void TPersonelForm::hatalariGoster(const QStringList& hatalar) {
    if (!hatalar.isEmpty()) MessageBoxes::showError(this, hatalar.join(u'\n'));
}

int TPersonelForm::secilenCihaz(const QString& onayMetni) {
    TCihazSecimForm secim(m_cihazlar, onayMetni, this);
    // Gives -1 on cancel, when there is no row, or when the connection fails; only the failed
    // connection shows a warning.
    if (secim.exec() != QDialog::Accepted || secim.secilenSatir() < 0) return -1;
    const int r = secim.secilenSatir();
    m_bagli = cihazaBaglan(m_t, m_cihazlar.satir(r));
    if (!m_bagli) {
        MessageBoxes::warning(this, windowTitle(), QStringLiteral("Cihaza Bağlantı Kurulamadı!"));
        return -1;
    }
    return r;
}

void TPersonelForm::CihazdanAlButonClick() {
    duzenlemeyiBitir(true);
    const int r = secilenCihaz(QStringLiteral("Cihazdan Al"));
    if (r < 0) return;
    // The user list of the connected terminal with this row's makineNo is shown, and entries are
    // copied into m_tablo and the Data folder. Errors come from sonuc() after the connection is
    // closed.
    TPersonelSecimForm liste(*m_bagli, m_cihazlar.satir(r).makineNo, m_tablo, m_dataKlasoru, this);
    liste.exec();
    m_t.kapat();
    hatalariGoster(liste.sonuc().hatalar);
}

void TPersonelForm::CihazlaraGonderButonClick() {
    duzenlemeyiBitir(true);
    const int r = secilenCihaz(QStringLiteral("Cihaza Gönder"));
    if (r < 0) return;
    // The send runs synchronously on the connected object, and its errors are shown only after the
    // connection is closed.
    const PersonelAktarimi::Sonuc s =
        PersonelAktarimi::cihazaGonder(*m_bagli, m_cihazlar.satir(r).makineNo, m_tablo, m_dataKlasoru);
    m_t.kapat();
    hatalariGoster(s.hatalar);
}

void TPersonelForm::KaydetButonClick() {
    duzenlemeyiBitir(true);
    QString hata;
    // Open edits were committed first, so the file gets the values as typed.
    if (!m_tablo.kaydet(&hata)) MessageBoxes::showError(this, hata);
}
