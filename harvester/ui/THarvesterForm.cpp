/*
 * Main window with three tabs over one CihazTablosu, which the transfer grid and the terminal grid
 * share, a PersonelTablosu and the Terminaller object it is given. FormCreate must run after
 * construction to load the settings, the terminal list and the user table. A transfer runs
 * synchronously inside BilgileriAktarButonClick while processEvents keeps the window responsive.
 * m_aktarim is non-null only during that run, and calisiyor() uses it to block a second run,
 * automatic list saves and closing. Terminal-page buttons act on CihazGrid's current row, and
 * accepted edits and deletions save the list at once.
 */
#include "THarvesterForm.h"

#include "Ayarlar.h"
#include "CardTerminal.h"
#include "CheckBoxDelegate.h"
#include "CihazIslemleri.h"
#include "CihazProtokolu.h"
#include "Clock.h"
#include "HareketAktarimi.h"
#include "KartCihazBakimi.h"
#include "SatirDosyasi.h"
#include "HarvesterMetinleri.h"
#include "HarvesterOrtami.h"
#include "ProgressDelegate.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "GridSetup.h"
#include "SecimMenusu.h"
#include "TCihazForm.h"
#include "TPersonelForm.h"
#include "TZamanAyarForm.h"
#include "Terminaller.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

// Used as the window title and as the caption of this window's warning and information boxes.
const char* const THarvesterForm::Baslik = "Norvasta Harvester  v1.8";
const char* const THarvesterForm::PersonelKaydedilsinMi =
    "Personel kayıtlarında diske kaydedilmemiş değişiklikler var. Kaydedilsin mi?";

namespace {
const char* const BaglantiKurulamadiMetni = "Bağlantı Kurulamadı ! ! !";
const QDate kTarihYok(1899, 12, 30);   // day number 0: no bound

// The caption is read as UTF-8 so Turkish letters survive; the object name is plain ASCII.
QPushButton* buton(const char* metin, const char* ad) {
    auto* b = new QPushButton(QString::fromUtf8(metin));
    b->setObjectName(QString::fromLatin1(ad));
    return b;
}

// The box starts at kTarihYok, which is also its minimum, so QDateEdit shows the blank special
// text instead of a date; an untouched bound is passed on as kTarihYok.
QDateEdit* tarihKutusu() {
    auto* d = new QDateEdit;
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setMinimumDate(kTarihYok);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kTarihYok);
    return d;
}
} // namespace

// Pages are added in this order, and the tab indexes 1 (Cihaz Ayarları) and 2 (Ayarlar) used below
// depend on it.
THarvesterForm::THarvesterForm(Terminaller& terminaller, QWidget* parent) : QWidget(parent), m_t(terminaller) {
    setWindowTitle(QString::fromUtf8(Baslik));
    Sayfalar = new QTabWidget;
    Sayfalar->addTab(aktarimSayfasi(), QStringLiteral("Hareketleri Aktar"));
    Sayfalar->addTab(cihazSayfasi(), QStringLiteral("Cihaz Ayarları"));
    Sayfalar->addTab(ayarlarSayfasi(), QStringLiteral("Ayarlar"));
    auto* kapat = buton("Kapat", "KapatButon");
    // Closing goes through closeEvent, which may refuse or delay the close.
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(kapat);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Sayfalar);
    lay->addLayout(alt);
    resize(720, 440);

    // A change of "Seç" on the terminal page saves the list at once.
    connect(&m_cihazlar, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        // Saves only when the changed column range covers Seç, no transfer is running and the
        // terminal page is shown; ticks changed on the transfer page are not saved here.
        const int sec = m_cihazlar.sutun("Isaret");
        if (!calisiyor() && Sayfalar->currentIndex() == 1 && a.column() <= sec && b.column() >= sec) listeyiKaydet();
    });
}

THarvesterForm::~THarvesterForm() = default;

QWidget* THarvesterForm::aktarimSayfasi() {
    auto* w = new QWidget;
    // This grid uses the same model as CihazGrid, so rows and ticks are shared by both pages.
    AktarimGrid = newGrid(w, &m_cihazlar,
                          {{"Isaret", QStringLiteral("Seç"), 40},
                           {"CihazAdi", QStringLiteral("Cihaz Adı"), 200},
                           {"TransferDurumu", QStringLiteral("Transfer Durumu"), 180},
                           {"Aciklama", QStringLiteral("Durum")}});
    setFieldDelegate(AktarimGrid, "Isaret", new CheckBoxDelegate(AktarimGrid));
    setFieldDelegate(AktarimGrid, "TransferDurumu", new ProgressDelegate(AktarimGrid));
    const int sec = m_cihazlar.sutun("Isaret");
    // The selection menu gets no callback, so the dataChanged handler in the constructor alone
    // decides whether its changes are saved.
    secimMenusuKur(AktarimGrid, &m_cihazlar, sec);
    AktarButon = buton("Bilgileri Aktar", "AktarButon");
    connect(AktarButon, &QPushButton::clicked, this, &THarvesterForm::BilgileriAktarButonClick);
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(AktarButon);
    auto* lay = new QVBoxLayout(w);
    lay->addWidget(AktarimGrid);
    lay->addLayout(alt);
    return w;
}

QWidget* THarvesterForm::cihazSayfasi() {
    auto* w = new QWidget;
    CihazGrid = newGrid(w, &m_cihazlar,
                        {{"Isaret", QStringLiteral("Seç"), 40},
                         {"CihazNo", QStringLiteral("Cz.No"), 50},
                         {"CihazAdi", QStringLiteral("Cihaz Adı"), 130},
                         {"BaglantiTipi", QStringLiteral("Bağlantı Tipi"), 105},
                         {"Protokol", QStringLiteral("Protokol"), 150},
                         {"IPAdres", QStringLiteral("IP Adresi"), 110},
                         {"MakineNo", QStringLiteral("Mk.No")}});
    setFieldDelegate(CihazGrid, "Isaret", new CheckBoxDelegate(CihazGrid));
    setFieldDelegate(CihazGrid, "BaglantiTipi", LookupDelegate::fixedChoices(CihazGrid, HarvesterMetinleri::baglantiTipleri()));
    setFieldDelegate(CihazGrid, "Protokol", LookupDelegate::fixedChoices(CihazGrid, CihazProtokolu::secenekler()));
    // A double click opens the row editor, except on the Seç column, whose cell is left to the
    // check box delegate.
    connect(CihazGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() != m_cihazlar.sutun("Isaret")) DuzenleButonClick();
    });

    auto* butonlar = new QVBoxLayout;
    // Each button is paired with its slot and connected in one loop; this order is also the order
    // down the button column.
    const std::pair<QPushButton*, void (THarvesterForm::*)()> liste[] = {
        {buton("Cihaz Ekle", "CihazEkleButon"), &THarvesterForm::CihazEkleButonClick},
        {buton("Düzenle", "DuzenleButon"), &THarvesterForm::DuzenleButonClick},
        {buton("Sil", "SilButon"), &THarvesterForm::SilButonClick},
        {buton("Bağlantı Test", "BaglantiTestButon"), &THarvesterForm::BaglantiTestButonClick},
        {buton("Yetkilileri Sil", "YetkilileriSilButon"), &THarvesterForm::YetkilileriSilButonClick},
        {buton("Yedekleri Sil", "YedekleriSilButon"), &THarvesterForm::YedekleriSilButonClick},
        {buton("Tarih/Saat Ayarla", "TarihSaatAyarlaButon"), &THarvesterForm::TarihSaatAyarlaButonClick},
    };
    for (const auto& [b, islev] : liste) {
        connect(b, &QPushButton::clicked, this, islev);
        butonlar->addWidget(b);
    }
    butonlar->addStretch();
    auto* lay = new QHBoxLayout(w);
    lay->addWidget(CihazGrid, 1);
    lay->addLayout(butonlar);
    return w;
}

QWidget* THarvesterForm::ayarlarSayfasi() {
    auto* w = new QWidget;
    KayitDosyasiEdit = new QLineEdit;
    auto* degistir = buton("Değiştir", "DegistirButon");
    KaydetButon = buton("Kaydet", "KaydetButon");
    // Kaydet is enabled only by typing in the path (textEdited does not fire for setText), and
    // KaydetButonClick disables it again.
    KaydetButon->setEnabled(false);
    connect(KayitDosyasiEdit, &QLineEdit::textEdited, this, [this] { KaydetButon->setEnabled(true); });
    connect(degistir, &QPushButton::clicked, this, &THarvesterForm::DegistirButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &THarvesterForm::KaydetButonClick);
    auto* dosyaSatiri = new QHBoxLayout;
    dosyaSatiri->addWidget(KayitDosyasiEdit, 1);
    dosyaSatiri->addWidget(degistir);
    dosyaSatiri->addWidget(KaydetButon);
    auto* dosyaKutusu = new QGroupBox(QStringLiteral("Kayıt Dosyası"));
    dosyaKutusu->setLayout(dosyaSatiri);

    YedekleriAlKutusu = new QCheckBox(QStringLiteral("Cihazlardan yedekleri al"));
    BaslangicTarihi = tarihKutusu();
    BitisTarihi = tarihKutusu();
    auto* aralik = new QWidget;
    auto* aralikSatiri = new QHBoxLayout(aralik);
    aralikSatiri->setContentsMargins(20, 0, 0, 0);
    aralikSatiri->addWidget(BaslangicTarihi);
    aralikSatiri->addWidget(new QLabel(QStringLiteral("Tarihinden")));
    aralikSatiri->addSpacing(12);
    aralikSatiri->addWidget(BitisTarihi);
    aralikSatiri->addWidget(new QLabel(QStringLiteral("Tarihine")));
    aralikSatiri->addStretch();
    aralik->setVisible(false);
    // toggled passes the checked state straight to setVisible, so the date range is shown only
    // while backups are requested.
    connect(YedekleriAlKutusu, &QCheckBox::toggled, aralik, &QWidget::setVisible);

    auto* personel = buton("Personel Kayıtları", "PersonelKayitlariButon");
    connect(personel, &QPushButton::clicked, this, &THarvesterForm::PersonelKayitlariButonClick);
    auto* personelSatiri = new QHBoxLayout;
    personelSatiri->addWidget(personel);
    personelSatiri->addStretch();

    auto* lay = new QVBoxLayout(w);
    lay->addWidget(dosyaKutusu);
    lay->addWidget(YedekleriAlKutusu);
    lay->addWidget(aralik);
    lay->addLayout(personelSatiri);
    lay->addStretch();
    return w;
}

// The list loads before the grids select their first rows. A missing Data folder stops here,
// before the user table is read, so m_personel stays unloaded. A failed list load only shows the
// error, and startup goes on.
void THarvesterForm::FormCreate() {
    AyarDosyasi ayarlar;
    KayitDosyasiEdit->setText(kayitDosyasi(ayarlar));
    QString hata;
    if (!m_cihazlar.yukle(HarvesterOrtami::cihazlarDosyasi(), &hata)) MessageBoxes::showError(this, hata);
    goToFirstRow(AktarimGrid);
    goToFirstRow(CihazGrid);
    if (!HarvesterOrtami::dataKlasoruHazirla()) {
        MessageBoxes::showError(this, QString::fromUtf8(HarvesterOrtami::DataKlasoruYok));
        return;
    }
    if (!m_personel.yukle(HarvesterOrtami::personelDosyasi(), &hata)) MessageBoxes::showError(this, hata);
}

void THarvesterForm::listeyiKaydet() {
    QString hata;
    if (!m_cihazlar.kaydet(&hata)) MessageBoxes::showError(this, hata);
}

int THarvesterForm::mevcutCihaz() {
    const QModelIndex i = CihazGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void THarvesterForm::baglantiKurulamadi() {
    MessageBoxes::warning(this, QString::fromUtf8(Baslik), QString::fromUtf8(BaglantiKurulamadiMetni));
}

// A second click while a run is active does nothing. Settings are read afresh on each run, and the
// backup flag and date range from the settings page override what aktarimAyarlari gives.
void THarvesterForm::BilgileriAktarButonClick() {
    if (calisiyor()) return;
    AyarDosyasi ayarlar;
    AktarimAyarlari a = HarvesterOrtami::aktarimAyarlari(ayarlar, Clock::current().now().date());
    a.yedekleriAl = YedekleriAlKutusu->isChecked();
    a.baslangic = BaslangicTarihi->date();
    a.bitis = BitisTarihi->date();
    // aktarim lives on this stack frame; m_aktarim points at it only until calistir returns, and
    // closeEvent relies on that to call durdur.
    HareketAktarimi aktarim(m_t, m_cihazlar, a);
    // processEvents runs from inside the transfer, so clicks, repaints and close requests are
    // handled while it works.
    aktarim.olayIsle = [] { QCoreApplication::processEvents(); };
    m_aktarim = &aktarim;
    // Pending events run during the transfer: nothing may change the list's rows meanwhile.
    const auto kilitle = [this](bool kilit) {
        AktarButon->setEnabled(!kilit);
        Sayfalar->setTabEnabled(1, !kilit);
        Sayfalar->setTabEnabled(2, !kilit);
    };
    kilitle(true);
    const AktarimSonucu sonuc = aktarim.calistir();
    m_aktarim = nullptr;
    kilitle(false);
    // Results are shown only after unlocking: a warning when no terminal was ticked, then all
    // errors joined into one box.
    if (sonuc.cihazSecilmedi)
        MessageBoxes::warning(this, QString::fromUtf8(Baslik), QStringLiteral("En az bir cihaz seçmeniz gerekmektedir"));
    if (!sonuc.hatalar.isEmpty()) MessageBoxes::showError(this, sonuc.hatalar.join(u'\n'));
    // A close requested during the run was ignored; it is repeated now that m_aktarim is null
    // again.
    if (m_kapatIstendi) close();
}

// On accept, the row is replaced with the edited copy and the list is saved. When the row is new
// (yeni), a cancel removes the placeholder again, and no save is needed because adding it saved
// nothing.
void THarvesterForm::cihazDuzenle(int satir, bool yeni) {
    TCihazForm form(m_cihazlar.satir(satir), this);
    if (form.exec() == QDialog::Accepted) {
        m_cihazlar.satirDegistir(satir, form.cihaz());
        listeyiKaydet();
    } else if (yeni) {
        m_cihazlar.satirSil(satir);
    }
}

void THarvesterForm::CihazEkleButonClick() {
    // The new row gets sonrakiCihazNo() and becomes current before the editor opens, so a cancel
    // leaves the grid near where it was.
    const int r = m_cihazlar.ekle(yeniCihaz(m_cihazlar.sonrakiCihazNo()));
    CihazGrid->setCurrentIndex(m_cihazlar.index(r, m_cihazlar.sutun("CihazAdi")));
    cihazDuzenle(r, true);
}

void THarvesterForm::DuzenleButonClick() {
    const int r = mevcutCihaz();
    if (r >= 0) cihazDuzenle(r, false);
}

void THarvesterForm::SilButonClick() {
    const int r = mevcutCihaz();
    // Nothing happens without a current row or if the user declines.
    if (r < 0 || !MessageBoxes::confirm(this, QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?"))) return;
    m_cihazlar.satirSil(r);
    listeyiKaydet();
}

void THarvesterForm::BaglantiTestButonClick() {
    const int r = mevcutCihaz();
    if (r < 0) return;
    if (CihazIslemleri::baglantiTest(m_t, m_cihazlar.satir(r)))
        MessageBoxes::information(this, QString::fromUtf8(Baslik), QStringLiteral("Bağlantı Kuruldu"));
    else
        baglantiKurulamadi();
}

void THarvesterForm::YetkilileriSilButonClick() {
    const int r = mevcutCihaz();
    if (r < 0 || !MessageBoxes::confirm(this, QStringLiteral("Cihaza giriş yetkisi olan tüm personelin yetkileri "
                                                             "kaldırılacaktır. Yetkileri kaldırmak istediğinizden "
                                                             "emin misiniz?")))
        return;
    // Baglanamadi and Yarim each get their own message; success shows nothing.
    const auto sonuc = CihazIslemleri::yetkilileriSil(m_t, m_cihazlar.satir(r));
    if (sonuc == CihazIslemleri::IslemSonucu::Baglanamadi) baglantiKurulamadi();
    if (sonuc == CihazIslemleri::IslemSonucu::Yarim)
        MessageBoxes::showError(this, QString::fromUtf8(KartCihazBakimi::YetkilerYarim));
}

void THarvesterForm::YedekleriSilButonClick() {
    const int r = mevcutCihaz();
    if (r < 0 || !MessageBoxes::confirm(this, QStringLiteral("Silme işlemini yapmadan önce cihazdaki tüm kayıtların "
                                                             "bilgisayara aktarıldığından emin olun. \rBu işlem "
                                                             "sonucunda cihazdaki hareket kayıtları geri dönülemez "
                                                             "şekilde silinecektir. Cihazdaki tüm hareket kayıtlarını "
                                                             "silmek istediğinize emin misiniz?")))
        return;
    AyarDosyasi ayarlar;
    // The transfer settings are built here only for their teslimDosyasi.
    const AktarimAyarlari a = HarvesterOrtami::aktarimAyarlari(ayarlar, Clock::current().now().date());
    QString hata;
    switch (CihazIslemleri::yedekleriSil(m_t, m_cihazlar.satir(r), a.teslimDosyasi, &hata)) {
    case CihazIslemleri::IslemSonucu::Tamam:
        MessageBoxes::information(this, QString::fromUtf8(Baslik), QStringLiteral("Silme işlemi tamamlandı."));
        break;
    case CihazIslemleri::IslemSonucu::Baglanamadi: baglantiKurulamadi(); break;
    case CihazIslemleri::IslemSonucu::Yarim:
        // Yarim shows the detail text in hata when there is one, otherwise the generic
        // KartCihazBakimi::Silinmedi message.
        MessageBoxes::showError(this, hata.isEmpty() ? QString::fromUtf8(KartCihazBakimi::Silinmedi) : hata);
        break;
    }
}

void THarvesterForm::TarihSaatAyarlaButonClick() {
    const int r = mevcutCihaz();
    if (r < 0) return;
    // cihazaBaglan gives null when no connection can be made; otherwise the connected object
    // drives TZamanAyarForm for this row's makineNo.
    CardTerminal* t = cihazaBaglan(m_t, m_cihazlar.satir(r));
    if (!t) {
        baglantiKurulamadi();
        return;
    }
    TZamanAyarForm form(*t, m_cihazlar.satir(r).makineNo, this);
    form.exec();
}

void THarvesterForm::DegistirButonClick() {
    // Overwrite confirmation is off because only the path is recorded here; the file itself is not
    // written.
    const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("Kayıt Dosyası"), ProgramFolder::path(),
                                                     QStringLiteral("Metin Dosyaları (*.txt);;Tüm Dosyalar (*)"),
                                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (yol.isEmpty()) return;
    KayitDosyasiEdit->setText(yol);
    // Choosing a path saves the setting at once, without waiting for Kaydet.
    KaydetButonClick();
}

void THarvesterForm::KaydetButonClick() {
    // A non-empty result from klasorYoksa is an error text, shown as it is; the setting is then
    // left unwritten and Kaydet keeps its state.
    if (const QString yok = SatirDosyasi::klasorYoksa(KayitDosyasiEdit->text().trimmed()); !yok.isEmpty()) {
        MessageBoxes::showError(this, yok);
        return;
    }
    AyarDosyasi ayarlar;
    if (!ayarlar.yaz(Ayar::KayitDosyasi, KayitDosyasiEdit->text().trimmed()))
        MessageBoxes::showError(this, QStringLiteral("%1 yazılamadı").arg(ayarlar.ini().path()));
    KaydetButon->setEnabled(false);
}

void THarvesterForm::PersonelKayitlariButonClick() {
    // The dialog edits m_personel and m_cihazlar in place, so its changes stay in memory after it
    // closes.
    TPersonelForm form(m_personel, m_cihazlar, m_t, HarvesterOrtami::dataKlasoru(), this);
    form.exec();
}

void THarvesterForm::closeEvent(QCloseEvent* e) {
    if (calisiyor()) {
        // The run writes what it fetched and ends; the window closes after it.
        m_kapatIstendi = true;
        m_aktarim->durdur();
        e->ignore();
        return;
    }
    // The terminal connection is closed first, then the list is saved, and only then is the user
    // table compared with its file.
    m_t.kapat();
    listeyiKaydet();
    // User rows edited in "Personel Kayıtları" but never saved would be lost with the program.
    PersonelTablosu diskte;
    // The file is read afresh and compared row by row. An empty path (the table was never loaded)
    // or a failed read skips the question. If the save fails, the close is cancelled so the rows
    // are not lost.
    if (!m_personel.dosyaYolu().isEmpty() && diskte.yukle(m_personel.dosyaYolu()) &&
        diskte.satirlar() != m_personel.satirlar() &&
        MessageBoxes::confirm(this, QString::fromUtf8(PersonelKaydedilsinMi))) {
        QString hata;
        if (!m_personel.kaydet(&hata)) {
            MessageBoxes::showError(this, hata);
            e->ignore();
            return;
        }
    }
    e->accept();
}
