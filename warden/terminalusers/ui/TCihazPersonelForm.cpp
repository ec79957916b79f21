/*
 * Dialog over the copy table cihaz_personel: a grid with navigator and selection popup, and four
 * buttons that send ticked rows to a terminal, open the buffer window on a terminal, tick rows by
 * personnel card numbers, and copy names over from the personnel list. Every button handler first
 * posts pending grid edits and stops if that fails. The two terminal buttons then choose a
 * terminal through m_secici, take a job lock with CihazBaglantisi::isAl, connect, and close the
 * link when the work ends; the lock lives in a local unique_ptr until the handler returns.
 */
#include "TCihazPersonelForm.h"

#include "IsKilidi.h"

#include "CihazBaglantisi.h"
#include "CihazIsiEkrani.h"
#include "DataGrid.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "TCihazPersonelSecimForm.h"
#include "TCihazSecimForm.h"
#include "TPersonelSecimForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlError>
#include <QTableView>
#include <QVBoxLayout>

using CihazKullanicilari::KullaniciTablosu;

TCihazPersonelForm::TCihazPersonelForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Personel Kayıtları"));
    // The model is read before the grid is built, sorted by enrolment number.
    m_model = new LiveTableModel(db, QStringLiteral("cihaz_personel"), this);
    m_model->setOrderBy(QStringLiteral("PersonelNo"));
    m_model->reread(this);
    m_grid = new DataGrid(m_model, this);
    CihazIsiEkrani::kullaniciSutunlari(m_grid, KullaniciTablosu::Kopya);
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_grid->view());
    CihazIsiEkrani::secimMenusuKur(m_grid, m_model, m_db, KullaniciTablosu::Kopya);

    const QList<QPair<QString, void (TCihazPersonelForm::*)()>> dugmeler = {
        {QStringLiteral("Cihazlara Gönder"), &TCihazPersonelForm::cihazlaraGonder},
        {QStringLiteral("Cihazdan Al"), &TCihazPersonelForm::cihazdanAl},
        {QStringLiteral("Personel Seçimi"), &TCihazPersonelForm::personelSecimi},
        {QStringLiteral("İsimleri Eşitle"), &TCihazPersonelForm::isimleriEsitle}};
    auto* satir = new QHBoxLayout;
    for (const auto& [metin, islev] : dugmeler) {
        auto* d = new QPushButton(metin, this);
        connect(d, &QPushButton::clicked, this, islev);
        satir->addWidget(d);
    }
    satir->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_nav);
    l->addWidget(m_grid);
    l->addLayout(satir);
    resize(820, 520);

    // The default chooser runs the terminal selection modally and fails when it is cancelled or
    // yields no terminal; setCihazSecici replaces it.
    m_secici = [this](const QString& baslik, KartCihazi* cihaz) {
        TCihazSecimForm f(m_db, baslik, this);
        return f.exec() == QDialog::Accepted && f.secilen(cihaz);
    };
}

// On false the error has already been shown, and the caller stops.
bool TCihazPersonelForm::kaydedilmemisleriYaz() {
    if (m_model->post()) return true;
    MessageBoxes::showError(this, m_model->lastError().text());
    return false;
}

void TCihazPersonelForm::yenile() {
    const int satir = m_grid->currentRow();
    m_model->reread(this);
    m_grid->setCurrentRow(satir);
}

// Returns null when the chooser is cancelled (no message), when isAl returns a message (shown as a
// warning), or when no connection can be made; the lock handed back in *kilit stays with the
// caller.
std::unique_ptr<CardTerminal> TCihazPersonelForm::bagliCihaz(const QString& dugmeBasligi, KartCihazi* cihaz,
                                                             std::unique_ptr<IsKilidi>* kilit) {
    if (!m_secici(dugmeBasligi, cihaz)) return nullptr;
    if (const QString m = CihazBaglantisi::isAl(m_db, *cihaz, kilit); !m.isEmpty()) {
        MessageBoxes::warning(this, QString::fromUtf8(MessageBoxes::ConfirmCaption), m);
        return nullptr;
    }
    auto t = CihazBaglantisi::yeniCihaz(*cihaz);
    // yeniCihaz may return null, which is treated like a failed connection.
    if (t && KartCihaziBakim::baglan(*t, *cihaz)) return t;
    MessageBoxes::warning(this, QString(), QString::fromUtf8(CihazBaglantisi::BaglantiYok));
    return nullptr;
}

void TCihazPersonelForm::cihazlaraGonder() {
    if (!kaydedilmemisleriYaz()) return;
    KartCihazi c;
    std::unique_ptr<IsKilidi> kilit;
    auto t = bagliCihaz(QStringLiteral("Cihaza Gönder"), &c, &kilit);
    if (!t) return;
    CihazKullanicilari::Sonuc s;
    {
        CihazIsiIlerlemesi ilerleme(this, QStringLiteral("Seçilen personeller cihaza gönderiliyor..."));
        // makineNo is the terminal's machine number from its access_cihazlar row.
        s = CihazKullanicilari::cihazaGonder(m_db, *t, c.makineNo, ilerleme.geriCagirma());
    }
    t->CloseLink();
    CihazIsiEkrani::sonucuGoster(this, s, QStringLiteral("%1 personel cihaza gönderildi."));
}

void TCihazPersonelForm::cihazdanAl() {
    if (!kaydedilmemisleriYaz()) return;
    KartCihazi c;
    std::unique_ptr<IsKilidi> kilit;
    auto t = bagliCihaz(QStringLiteral("Cihazdan Al"), &c, &kilit);
    if (!t) return;
    {
        // The buffer window uses the open terminal for as long as it runs, so the link is closed
        // only after it returns.
        TCihazPersonelSecimForm f(m_db, *t, c.makineNo, this);
        f.exec();
    }
    t->CloseLink();
    // The buffer window can write into the copy table, so the grid is read again.
    yenile();
}

void TCihazPersonelForm::personelSecimi() {
    if (!kaydedilmemisleriYaz()) return;
    TPersonelSecimForm f(m_db, this);
    f.setSonucFormati(1);
    if (f.exec() != QDialog::Accepted) return;
    secimiUygula(f.sonucMetni());
}

bool TCihazPersonelForm::secimiUygula(const QString& kartNolari) {
    QList<qint64> kartlar;
    // Empty parts are skipped and parts that are not whole numbers are dropped, so " 43, X1,,99"
    // gives 43 and 99.
    for (const QString& p : kartNolari.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 k = p.trimmed().toLongLong(&ok);
        if (ok) kartlar << k;
    }
    QString hata;
    const bool ok = CihazKullanicilari::secimiKartlaraGore(m_db, kartlar, &hata);
    if (!ok) MessageBoxes::showError(this, hata);
    // The grid is reread even when the change failed, so it shows what the table now holds.
    yenile();
    return ok;
}

void TCihazPersonelForm::isimleriEsitle() {
    if (!kaydedilmemisleriYaz()) return;
    QString hata;
    // The count of renamed rows is not needed here; only an error is reported.
    if (!CihazKullanicilari::isimleriEsitle(m_db, nullptr, &hata)) MessageBoxes::showError(this, hata);
    yenile();
}
