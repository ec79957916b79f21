/*
 * The scheduled tasks window: a table of scheduled report rows edited through the record dialog,
 * plus the mail and data-transfer settings held in OtoMail.ini via ZamanlanmisGorevler. exec()
 * stops the scheduler, refills the choosers, rereads the table and reloads the controls from the
 * file. done() restarts the scheduler and, unless the window was accepted, reloads the controls
 * again. kontrolleriDoldur copies the loaded settings into the controls, and kontrollerdenAyarlar
 * builds settings back from them, both for saving and for the test mail. yetkileriUygula sets
 * whether anything may be changed.
 */
#include "TZamanlanmisGorevForm.h"

#include "Clock.h"
#include "DataGrid.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "RecordNavigator.h"
#include "TOtoRaporKayitForm.h"
#include "ZamanlamaPlani.h"
#include "ZamanlamaSecenekleri.h"
#include "ZamanlanmisGorevler.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>

// m_gorevler is held by reference and must outlive the form. Its log lines go to a hidden
// read-only panel that keeps at most 2000 lines, dropping the oldest.
TZamanlanmisGorevForm::TZamanlanmisGorevForm(Db& db, ZamanlanmisGorevler& gorevler, QWidget* parent)
    : QDialog(parent), m_db(db), m_gorevler(gorevler) {
    setWindowTitle(QStringLiteral("Zamanlanmış Görevler"));
    m_model = new LiveTableModel(db, QStringLiteral("zamanlanmis_raporlar"), this);
    m_model->setOrderBy(QStringLiteral("id"));
    m_kayit = new TOtoRaporKayitForm(this);
    m_gunluk = new QPlainTextEdit(this);
    m_gunluk->setReadOnly(true);
    m_gunluk->setMaximumBlockCount(2000);
    m_gunluk->hide();
    connect(&m_gorevler, &ZamanlanmisGorevler::gunlukSatiri, m_gunluk, &QPlainTextEdit::appendPlainText);

    auto* kaydetKapat = new QPushButton(QStringLiteral("Kaydet ve Kapat"), this);
    // The object name is how yetkileriUygula finds this button.
    kaydetKapat->setObjectName(QStringLiteral("KaydetKapatButon"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    // The window closes only after the settings file was written.
    connect(kaydetKapat, &QPushButton::clicked, this, [this] {
        if (kaydet()) accept();
    });
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(kaydetKapat);
    dugmeler->addWidget(kapat);

    auto* sag = new QVBoxLayout;
    sag->addWidget(mailBolumu());
    sag->addWidget(transferBolumu());
    auto* ust = new QHBoxLayout;
    ust->addWidget(raporBolumu(), 1);
    ust->addLayout(sag);
    auto* kok = new QVBoxLayout(this);
    kok->addLayout(ust);
    kok->addWidget(m_gunluk);
    kok->addLayout(dugmeler);
    resize(940, 560);
    // The controls are filled here as well, so a form that is never exec()'d still shows the
    // file's values.
    kontrolleriDoldur();
}

QWidget* TZamanlanmisGorevForm::raporBolumu() {
    auto* kutu = new QGroupBox(QStringLiteral("Zamanlanmış Raporlar"), this);
    m_grid = new DataGrid(m_model, kutu, true);
    m_grid->setColumns({{"id", QStringLiteral("Id"), 50}, {"RaporAdi", QStringLiteral("Rapor Adı"), 240}});
    m_nav = new RecordNavigator(kutu);
    m_nav->attach(m_grid->view());
    // Insert, Edit and a double click all go through kayitAc, which checks the permission first.
    m_nav->setHandler(RecordNavigator::Insert, [this] { kayitAc(true); });
    m_nav->setHandler(RecordNavigator::Edit, [this] { kayitAc(false); });
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this] { kayitAc(false); });
    m_otoRapor = new QCheckBox(QStringLiteral("Zamanlanmış Rapor Gönder"), kutu);
    auto* l = new QVBoxLayout(kutu);
    l->addWidget(m_nav);
    l->addWidget(m_grid, 1);
    l->addWidget(m_otoRapor);
    return kutu;
}

QWidget* TZamanlanmisGorevForm::mailBolumu() {
    auto* kutu = new QGroupBox(QStringLiteral("Mail Ayarları"), this);
    kutu->setObjectName(QStringLiteral("MailKutusu"));
    m_sunucu = new QLineEdit(kutu);
    m_kullanici = new QLineEdit(kutu);
    m_parola = new QLineEdit(kutu);
    m_parola->setEchoMode(QLineEdit::Password);
    m_port = new QLineEdit(kutu);
    m_kimden = new QLineEdit(kutu);
    m_ssl = new QCheckBox(QStringLiteral("SSL Kimlik Doğrulama Kullan"), kutu);
    m_ca = new QLineEdit(kutu);
    // The placeholder tells the user that an empty field means the system's certificates.
    m_ca->setPlaceholderText(QStringLiteral("sistemin sertifikaları"));
    auto* caSec = new QPushButton(QStringLiteral("..."), kutu);
    caSec->setFixedWidth(30);
    connect(caSec, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Sertifika Dosyası"), m_ca->text(),
                                                       QStringLiteral("Sertifika (*.pem *.crt);;Tümü (*)"));
        // Cancelling the file dialog returns an empty name and leaves the field unchanged.
        if (!f.isEmpty()) m_ca->setText(f);
    });
    auto* caSatiri = new QHBoxLayout;
    caSatiri->addWidget(m_ca);
    caSatiri->addWidget(caSec);
    auto* test = new QPushButton(QStringLiteral("Test Maili Gönder"), kutu);
    connect(test, &QPushButton::clicked, this, &TZamanlanmisGorevForm::testMaili);

    auto* f = new QFormLayout(kutu);
    f->addRow(QStringLiteral("Mail Sunucusu :"), m_sunucu);
    f->addRow(QStringLiteral("Kullanıcı Adı :"), m_kullanici);
    f->addRow(QStringLiteral("Parola :"), m_parola);
    f->addRow(QStringLiteral("Port :"), m_port);
    f->addRow(QStringLiteral("Kimden :"), m_kimden);
    f->addRow(QString(), m_ssl);
    f->addRow(QStringLiteral("Sertifika (CA) :"), caSatiri);
    f->addRow(QString(), test);
    return kutu;
}

QWidget* TZamanlanmisGorevForm::transferBolumu() {
    auto* kutu = new QGroupBox(QStringLiteral("Veri Transferi"), this);
    kutu->setObjectName(QStringLiteral("TransferKutusu"));
    m_otoTransfer = new QCheckBox(QStringLiteral("Zamanlanmış Veri Transferi"), kutu);
    m_periyotAcik = new QCheckBox(QStringLiteral("Zamanlanmış veri aktarım periyodu : "), kutu);
    m_periyot = new QLineEdit(kutu);
    m_periyot->setMaximumWidth(60);
    m_parametre = new QLineEdit(kutu);
    auto* periyotSatiri = new QHBoxLayout;
    periyotSatiri->addWidget(m_periyotAcik);
    periyotSatiri->addWidget(m_periyot);
    periyotSatiri->addWidget(new QLabel(QStringLiteral("dakika"), kutu));
    periyotSatiri->addStretch();

    auto* saatler = new QGroupBox(QStringLiteral("Zamanlanmış Transfer Saatleri"), kutu);
    auto* izgara = new QGridLayout(saatler);
    // Ten time editors in two rows of five, each label followed by its editor. For example, i=7
    // lands in row 1 with its label in column 4 and its editor in column 5.
    for (int i = 0; i < 10; ++i) {
        m_zaman[i] = new QTimeEdit(saatler);
        m_zaman[i]->setDisplayFormat(QStringLiteral("HH:mm"));
        izgara->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), saatler), i / 5, (i % 5) * 2);
        izgara->addWidget(m_zaman[i], i / 5, (i % 5) * 2 + 1);
    }
    auto* l = new QVBoxLayout(kutu);
    l->addWidget(m_otoTransfer);
    l->addLayout(periyotSatiri);
    l->addWidget(new QLabel(QStringLiteral("Aktarım Programının Otomatik Çalışma Parametresi :"), kutu));
    l->addWidget(m_parametre);
    l->addWidget(saatler);
    return kutu;
}

void TZamanlanmisGorevForm::kontrolleriDoldur() {
    // The settings are reloaded from the file each time, so the controls never keep edits that
    // were not saved.
    m_gorevler.ayarlariYukle();
    const OtoMailAyarlari& a = m_gorevler.ayarlar();
    m_otoRapor->setChecked(a.otoRapor);
    m_sunucu->setText(a.sunucu);
    m_kullanici->setText(a.kullanici);
    m_parola->setText(a.parola);
    m_port->setText(a.port);
    m_kimden->setText(a.kimden);
    m_ssl->setChecked(a.ssl);
    m_ca->setText(a.caDosyasi);
    m_otoTransfer->setChecked(a.otoTransfer);
    m_periyotAcik->setChecked(a.aktarimPeriyot);
    m_periyot->setText(QString::number(a.periyot));
    m_parametre->setText(a.parametre);
    for (int i = 0; i < 10; ++i) {
        // Times are parsed as H:mm, so "7:30" and "07:30" both read. An empty or unreadable value
        // shows 00:00, and saving then writes "00:00".
        const QTime t = QTime::fromString(a.zaman[i].trimmed(), QStringLiteral("H:mm"));
        m_zaman[i]->setTime(t.isValid() ? t : QTime(0, 0));
    }
}

OtoMailAyarlari TZamanlanmisGorevForm::kontrollerdenAyarlar() const {
    // Starts from the loaded settings so fields without a control are kept as they are.
    OtoMailAyarlari a = m_gorevler.ayarlar();
    a.otoRapor = m_otoRapor->isChecked();
    a.sunucu = m_sunucu->text();
    a.kullanici = m_kullanici->text();
    a.parola = m_parola->text();
    a.port = m_port->text();
    a.kimden = m_kimden->text();
    a.ssl = m_ssl->isChecked();
    a.caDosyasi = m_ca->text().trimmed();
    a.otoTransfer = m_otoTransfer->isChecked();
    a.aktarimPeriyot = m_periyotAcik->isChecked();
    bool sayi = false;
    // A period that is not a number is saved as 0.
    a.periyot = m_periyot->text().trimmed().toInt(&sayi);
    if (!sayi) a.periyot = 0;
    a.parametre = m_parametre->text();
    for (int i = 0; i < 10; ++i) a.zaman[i] = m_zaman[i]->time().toString(QStringLiteral("HH:mm"));
    return a;
}

bool TZamanlanmisGorevForm::kaydet() {
    OtoMailAyarlari a = kontrollerdenAyarlar();
    QString hata;
    // The file is written with today's date from the clock. On failure the error is shown and the
    // window stays open. On success the settings are reloaded, so the scheduler uses them once
    // done() restarts it.
    if (!m_gorevler.dosya().yaz(a, Clock::current().now().date(), &hata)) {
        MessageBoxes::showError(this, hata);
        return false;
    }
    m_gorevler.ayarlariYukle();
    return true;
}

void TZamanlanmisGorevForm::seciciDoldur() {
    QList<ZamanlanabilirRapor> raporlar;
    // If the report list cannot be read, the method returns before touching either chooser, so
    // both keep their previous entries.
    if (!ZamanlamaSecenekleri::raporlar(ProgramFolder::path(), &raporlar)) return;   // folder missing: keep both
    m_kayit->raporlariDoldur(raporlar);
    QString hata;
    const auto kullanicilar = ZamanlamaSecenekleri::kullanicilar(m_db, &hata);
    // A user lookup error is shown, but the chooser is still filled with whatever list came back.
    if (!hata.isEmpty()) MessageBoxes::showError(this, hata);
    m_kayit->kullanicilariDoldur(kullanicilar);
}

void TZamanlanmisGorevForm::yetkileriUygula(bool duzenleyebilir) {
    m_duzenleyebilir = duzenleyebilir;
    for (const char* ad : {"KaydetKapatButon", "MailKutusu", "TransferKutusu"})
        if (auto* w = findChild<QWidget*>(QLatin1String(ad))) w->setEnabled(duzenleyebilir);
    m_nav->setEnabled(duzenleyebilir);
    m_otoRapor->setEnabled(duzenleyebilir);
}

void TZamanlanmisGorevForm::kayitAc(bool yeni) {
    if (!m_duzenleyebilir) return;
    int satir = m_nav->currentRow();
    if (yeni) {
        // The row is inserted before the dialog opens, so the dialog edits a pending row that its
        // İptal cancels.
        if (!m_nav->insertRecord()) return;
        satir = m_nav->currentRow();
    } else if (satir < 0) {
        return;
    }
    m_kayit->hazirla(m_model, satir, yeni);
    m_kayit->exec();
}

void TZamanlanmisGorevForm::testMaili() {
    if (!m_duzenleyebilir) return;
    const int satir = m_nav->currentRow();
    // The test mail needs a saved row. With no row selected, or only a pending insert, the method
    // does nothing.
    if (satir < 0 || m_model->isPendingInsert(satir)) return;
    // The delivery uses the settings as they stand in the window; "Kapat" may still discard them.
    const OtoMailAyarlari a = kontrollerdenAyarlar();
    QString hata;
    setCursor(Qt::WaitCursor);
    // A non-empty hata means the test could not run at all; it is shown alone, without the
    // delivery result.
    const RaporTeslimi::Sonuc s = m_gorevler.testMaili(m_model->value(satir, QStringLiteral("id")).toInt(), &hata, &a);
    unsetCursor();
    if (!hata.isEmpty()) {
        MessageBoxes::showError(this, hata);
        return;
    }
    if (s.tamam()) {
        MessageBoxes::information(this, QStringLiteral("Bilgi"),
                                  QStringLiteral("Test maili %1 alıcıya gönderildi.").arg(s.sunulan.size()));
        return;
    }
    // If the server was reached but no recipient has an address, that is the reason given.
    // Otherwise the delivery's own errors are listed, one per line.
    const QString neden = s.adresli == 0 && s.baglandi ? QStringLiteral("E-posta adresi olan alıcı yok.")
                                                       : s.hatalar.join(QLatin1Char('\n'));
    MessageBoxes::showError(this, QStringLiteral("Test maili gönderilemedi.\n") + neden);
}

int TZamanlanmisGorevForm::exec() {
    // The scheduler is stopped first and stays stopped while the window is open; done() starts it
    // again.
    m_gorevler.durdur();
    seciciDoldur();
    // Rereading shows the rows as they stand now, including dates written by deliveries since the
    // last opening.
    m_model->reread(this);
    kontrolleriDoldur();
    return QDialog::exec();
}

void TZamanlanmisGorevForm::done(int r) {
    // On any result other than Accepted, the controls are reset to the file's values, so the next
    // opening does not show discarded edits.
    if (r != Accepted) kontrolleriDoldur();   // "Kapat": the file's values again
    QDialog::done(r);
    // Restarted after every close, whatever the result.
    m_gorevler.baslat();
}

void TZamanlanmisGorevForm::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click on the window's own background toggles the scheduler log panel.
    m_gunluk->setVisible(!m_gunluk->isVisible());
    QDialog::mouseDoubleClickEvent(e);
}
