/*
 * Builds the face terminal download window: a checkbox above the list for erasing records after
 * transfer, and connection test and administrator removal buttons on the maintenance page. indir
 * passes the library folder given at construction to FaceCihazlarindanIndir and keeps the result
 * for sonSonuc. Both buttons go through komut, which reads the focused row's terminal and runs one
 * library command against it.
 */
#include "TFaceCihazAktarimForm.h"

#include "Ayarlar.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

TFaceCihazAktarimForm::TFaceCihazAktarimForm(Db& db, const TransferAyarlari& ayarlar, const QString& klasor,
                                             QWidget* parent)
    : CihazAktarimPenceresi(db, ayarlar, true, parent), m_klasor(klasor) {
    setWindowTitle(QStringLiteral("Yüz Tanıma Cihazı - Harvester"));
    setObjectName(QStringLiteral("TFaceCihazAktarimForm"));
    auto* sil = new QCheckBox(QStringLiteral("Aktarımdan sonra cihazdaki kayıtlar silinsin"), this);
    sil->setObjectName(QStringLiteral("KayitSilbox"));
    sil->setChecked(m_ayarlar.aktarimdanSonraSil);
    // Each toggle is written to the settings file at once and also copied into m_ayarlar, so a
    // download started from this same window uses the new choice.
    connect(sil, &QCheckBox::toggled, this, [this](bool on) {
        AyarDosyasi d;
        d.yaz(Ayar::AktarimdanSonraSil, on);
        m_ayarlar.aktarimdanSonraSil = on;
    });
    m_ustSatir->addWidget(sil);
    m_ustSatir->addStretch();
    auto* test = new QPushButton(QStringLiteral("Bağlantı Test"), this);
    test->setObjectName(QStringLiteral("TestButon"));
    auto* yonetici = new QPushButton(QStringLiteral("Yetkilileri Sil"), this);
    yonetici->setObjectName(QStringLiteral("YetkiliSilButon"));
    connect(test, &QPushButton::clicked, this, &TFaceCihazAktarimForm::baglantiTest);
    connect(yonetici, &QPushButton::clicked, this, &TFaceCihazAktarimForm::yoneticileriKaldir);
    m_bakim->addWidget(test);
    m_bakim->addWidget(yonetici);
    m_bakim->addStretch();
}

bool TFaceCihazAktarimForm::indir(const TransferGozlemci& g, QString* hata) {
    m_sonuc = FaceCihazlarindanIndir(m_db, m_ayarlar, m_klasor, g);
    if (!m_sonuc.basarili) *hata = m_sonuc.hata;
    return m_sonuc.basarili;
}

// Returns false, without a message, for no focused row or a failed read; otherwise it returns the
// command's outcome as judged by FaceKutuphanesi::basarili.
bool TFaceCihazAktarimForm::komut(const char* komut) {
    FaceCihazi c;
    const int satir = seciliSatir();
    if (satir < 0) return false;
    QString hata;
    if (!FaceCihaziOku(m_db, model()->value(satir, QStringLiteral("id")).toInt(), c, &hata)) return false;
    return FaceKutuphanesi::basarili(FaceKutuphanesi::calistir(m_klasor, c.cihazMetni(), QString::fromUtf8(komut)));
}

void TFaceCihazAktarimForm::baglantiTest() {
    // The row is checked here too: komut alone would return false for no row, and that would show
    // the not-connected message.
    if (seciliSatir() < 0) return;
    MessageBoxes::information(this, QString(), komut(FaceKutuphanesi::CihazBilgisi) ? QStringLiteral("Bağlantı Kuruldu")
                                                                                    : QStringLiteral("Bağlantı Kurulamadı!!!"));
}

void TFaceCihazAktarimForm::yoneticileriKaldir() {
    if (seciliSatir() < 0) return;
    MessageBoxes::information(this, QString(), komut(FaceKutuphanesi::YoneticileriKaldir)
                                                   ? QStringLiteral("Yönetici yetkileri kaldırıldı")
                                                   : QStringLiteral("Bağlantı Kurulamadı!!!"));
}
