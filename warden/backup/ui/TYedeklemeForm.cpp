/*
 * Dialog for manual backup and restore and for the automatic-backup settings, built around a
 * YedeklemeMotoru it owns and an OtoYedekleme attached to that engine. The settings are read once
 * in the constructor, and each later widget change writes its entry to the settings file at once.
 * The buttons ask for a file through replaceable dialog function members, then start the engine
 * with a completion callback that reports failures in a box. Engine signals drive the log view,
 * the progress bar and button enabling. An event filter on one main window keeps it open while the
 * engine is busy and can close it when the operation ends.
 */
#include "TYedeklemeForm.h"

#include "Ayarlar.h"
#include "Clock.h"
#include "Db.h"
#include "GirisDurumu.h"
#include "IslemYetkileri.h"
#include "MessageBoxes.h"
#include "OtoYedekleme.h"
#include "ProgramFolder.h"
#include "YedekAyarlari.h"
#include "YedekDosyaAdlari.h"
#include "YedeklemeMetinleri.h"
#include "YedeklemeMotoru.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char* const DosyaFiltresi = "*.dat (*.dat);;*.txt (*.txt);;*.* (*)";
} // namespace

TYedeklemeForm::TYedeklemeForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Veritabanı Yedekleme"));
    m_motor = new YedeklemeMotoru(db, this);
    m_oto = new OtoYedekleme(*m_motor, this);

    // The dialogs are function members, so they can be replaced. The defaults open Qt's file
    // dialogs with the shared filter.
    kaydetDialogu = [](QWidget* p, const QString& onerilen) {
        return QFileDialog::getSaveFileName(p, QStringLiteral("Yedek Al"), onerilen, QLatin1String(DosyaFiltresi));
    };
    acDialogu = [](QWidget* p, const QString& klasor) {
        return QFileDialog::getOpenFileName(p, QStringLiteral("Yedekten Geri Yükle"), klasor, QLatin1String(DosyaFiltresi));
    };
    klasorDialogu = [](QWidget* p, const QString& baslangic) {
        return QFileDialog::getExistingDirectory(p, QStringLiteral("Yedekleme Klasörü"), baslangic);
    };

    m_otoYedek = new QCheckBox(QStringLiteral("Veritabanını Otomatik Yedekle"), this);
    m_periyot = new QComboBox(this);
    m_periyot->addItems({QStringLiteral("Her gün"), QStringLiteral("Haftada bir"), QStringLiteral("Ayda bir")});
    m_klasorEtiketi = new QLabel(QStringLiteral("Yedekleme Klasörü :"), this);
    m_klasor = new QLineEdit(this);
    m_klasor->setReadOnly(true);
    m_degistir = new QPushButton(QStringLiteral("Değiştir"), this);
    m_yedekAl = new QPushButton(QStringLiteral("Yedek Al"), this);
    m_geriYukle = new QPushButton(QStringLiteral("Yedekten Geri Yükle"), this);
    m_ilerleme = new QProgressBar(this);
    m_ilerleme->setVisible(false);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setObjectName(QStringLiteral("log"));
    m_kapat = new QPushButton(QStringLiteral("Kapat"), this);
    m_kapat->setAutoDefault(false);

    auto* ayarlar = new QGroupBox(this);
    auto* ag = new QGridLayout(ayarlar);
    ag->addWidget(m_otoYedek, 0, 0, 1, 2);
    ag->addWidget(m_periyot, 0, 2);
    ag->addWidget(m_klasorEtiketi, 1, 0);
    ag->addWidget(m_klasor, 1, 1);
    ag->addWidget(m_degistir, 1, 2);
    ag->setColumnStretch(1, 1);

    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(m_yedekAl);
    butonlar->addWidget(m_geriYukle);
    butonlar->addStretch(1);

    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(m_kapat);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(ayarlar);
    lay->addLayout(butonlar);
    lay->addWidget(m_ilerleme);
    lay->addWidget(m_log, 1);
    lay->addLayout(alt);
    resize(640, 420);

    // The settings stay in memory from here on; every change is written at once.
    AyarDosyasi dosya;
    m_otoYedek->setChecked(dosya.mantik(Ayar::OtoYedek));
    const int periyot = dosya.sayi(Ayar::YedekPeriyot);
    // Only indexes 0 to 2 exist in the combo box. Any other stored value, such as 5 or -1, falls
    // back to 0.
    m_periyot->setCurrentIndex(periyot >= 0 && periyot <= 2 ? periyot : 0);
    m_klasor->setText(dosya.metin(Ayar::YedekKlasor));
    // Called by hand because setChecked runs before the toggled connection exists, so this sets
    // the folder widgets' enabled state for the loaded value.
    otoYedekDegisti(m_otoYedek->isChecked());

    // The change handlers are connected after loading, so filling the widgets does not write the
    // same values back.
    connect(m_otoYedek, &QCheckBox::toggled, this, [this](bool acik) {
        AyarDosyasi().yaz(Ayar::OtoYedek, acik ? QStringLiteral("1") : QStringLiteral("0"));
        otoYedekDegisti(acik);
    });
    connect(m_periyot, &QComboBox::currentIndexChanged, this,
            [](int i) { AyarDosyasi().yaz(Ayar::YedekPeriyot, QString::number(i)); });
    connect(m_degistir, &QPushButton::clicked, this, &TYedeklemeForm::DegistirClick);
    connect(m_yedekAl, &QPushButton::clicked, this, &TYedeklemeForm::YedekAlClick);
    connect(m_geriYukle, &QPushButton::clicked, this, &TYedeklemeForm::GeriYukleClick);
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::accept);

    connect(m_motor, &YedeklemeMotoru::logSatiri, this, [this](const QString& satir) {
        m_log->appendPlainText(satir);
        // What a failure box repeats: the outcome lines, not the separators and command lines.
        if (satir != YedeklemeMetni::ayirici() && !satir.contains(QLatin1String(" -p*** "))) m_islemSatirlari << satir;
    });
    connect(m_motor, &YedeklemeMotoru::ilerleme, this, [this](int deger, int azami) {
        // The maximum is set before the value, because QProgressBar ignores a value outside its
        // current range.
        m_ilerleme->setMaximum(azami);
        m_ilerleme->setValue(deger);
    });
    connect(m_motor, &YedeklemeMotoru::mesgulDegisti, this, &TYedeklemeForm::mesgulDegisti);
    connect(m_motor, &YedeklemeMotoru::bitti, this, [this] {
        // Acts only when the user agreed to close during the operation. The flag is cleared first
        // so that one finish closes the window once.
        if (!m_bitinceKapat || !m_anaPencere) return;
        m_bitinceKapat = false;
        // The close is queued on the main window's event loop. By then the engine is idle, so the
        // filter lets it through.
        QTimer::singleShot(0, m_anaPencere, [w = m_anaPencere] { w->close(); });
    });
}

void TYedeklemeForm::anaPencereyiKoru(QWidget* anaPencere) {
    // Only one window is filtered at a time. Switching to another removes the filter from the
    // previous one.
    if (m_anaPencere == anaPencere) return;
    if (m_anaPencere) m_anaPencere->removeEventFilter(this);
    m_anaPencere = anaPencere;
    if (m_anaPencere) m_anaPencere->installEventFilter(this);
}

bool TYedeklemeForm::eventFilter(QObject* nesne, QEvent* olay) {
    // Passes every event except a Close of the watched window while the engine is busy.
    if (nesne != m_anaPencere || olay->type() != QEvent::Close || !m_motor->mesgul()) return false;
    olay->ignore();
    // The event is ignored and true is returned, so the window stays open. The answer is stored
    // for the bitti handler, which closes the window when the work ends.
    m_bitinceKapat = MessageBoxes::question(
        m_anaPencere, QStringLiteral("Çıkış"),
        QStringLiteral("Veritabanı yedekleme ya da geri yükleme sürüyor; program şimdi kapanırsa işlem yarıda "
                       "kalır. Program işlem bitince kapatılsın mı?"));
    return true;
}

TYedeklemeForm::~TYedeklemeForm() = default;

void TYedeklemeForm::yetkileriUygula(const GirisDurumu& giris) {
    m_yedekIzni = islemIzinli(giris, QLatin1String(Islem::YedekAl));
    m_geriYukleIzni = islemIzinli(giris, QLatin1String(Islem::YedektenGeriYukle));
    // Applies the new permissions at once using the engine's current busy state.
    mesgulDegisti(m_motor->mesgul());
}

void TYedeklemeForm::otomatikYedeklemeyiBaslat() { m_oto->baslat(); }

void TYedeklemeForm::otoYedekDegisti(bool acik) {
    for (QWidget* w : {static_cast<QWidget*>(m_periyot), static_cast<QWidget*>(m_klasorEtiketi),
                       static_cast<QWidget*>(m_klasor), static_cast<QWidget*>(m_degistir)})
        w->setEnabled(acik);
}

void TYedeklemeForm::mesgulDegisti(bool mesgul) {
    // A button is enabled only with its permission and while no operation runs. The progress bar
    // is shown only while busy.
    m_yedekAl->setEnabled(m_yedekIzni && !mesgul);
    m_geriYukle->setEnabled(m_geriYukleIzni && !mesgul);
    m_ilerleme->setVisible(mesgul);
}

QString TYedeklemeForm::klasor() const {
    const QString k = m_klasor->text().trimmed();
    // An empty or blank box means the program folder.
    return k.isEmpty() ? ProgramFolder::path() : k;
}

void TYedeklemeForm::DegistirClick() {
    const QString kutu = m_klasor->text().trimmed();
    // The dialog starts in the box's folder if it exists, otherwise in the default backup folder.
    const QString baslangic = !kutu.isEmpty() && QFileInfo(kutu).isDir() ? kutu : varsayilanYedekKlasoru();
    const QString secilen = klasorDialogu(this, baslangic);
    if (!secilen.isEmpty()) m_klasor->setText(QDir::toNativeSeparators(secilen));
    // The box's text is written even when the dialog is cancelled.
    AyarDosyasi().yaz(Ayar::YedekKlasor, m_klasor->text());
}

void TYedeklemeForm::YedekAlClick() {
    // Rechecks permission and busy state instead of relying only on the button being enabled.
    if (!m_yedekIzni || m_motor->mesgul()) return;
    const QString onerilen =
        YedekDosyaAdi::klasorde(klasor(), YedekDosyaAdi::elle(m_motor->veritabani(), Clock::current().now()));
    const QString dosya = kaydetDialogu(this, onerilen);
    if (dosya.isEmpty()) return;
    // Cleared before the start, so a failure box lists only this operation's lines.
    m_islemSatirlari.clear();
    m_motor->yedekAl(dosya, [this](bool ok) { islemBitti(ok, QStringLiteral("Yedek alınamadı.")); });
}

void TYedeklemeForm::GeriYukleClick() {
    if (!m_geriYukleIzni || m_motor->mesgul()) return;
    const QString dosya = acDialogu(this, klasor());
    if (dosya.isEmpty()) return;
    if (!MessageBoxes::question(this, QStringLiteral("Yedekten Geri Yükle"), YedeklemeMetni::geriYuklemeOnayi(dosya)))
        return;
    m_islemSatirlari.clear();
    // klasor() is where the restore puts its safety backup, as the engine's second argument.
    m_motor->geriYukle(dosya, klasor(), [this](bool ok) { islemBitti(ok, QStringLiteral("Geri yükleme yapılamadı.")); });
}

void TYedeklemeForm::islemBitti(bool basarili, const QString& hataBasligi) {
    // Success shows nothing beyond the log.
    if (basarili) return;
    // The log holds everything; the box makes sure a failure is not missed.
    MessageBoxes::showError(this, (QStringList{hataBasligi} + m_islemSatirlari).join(QLatin1Char('\n')));
}
