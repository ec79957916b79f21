/*
 * Main window: builds one action per command from anaFormKomutlari and places those actions in the
 * menus, the grouped navigation tree and the toolbar. Every way in ends in komutCalistir, which
 * checks the logged-in user's permission and then either handles a built-in command or hands the
 * name to EkranAc. Actions must exist before the menus, tree and toolbar are built, because those
 * look them up by name. On the first show the login dialog is deferred into the event loop. A
 * cancelled or failed login ends the program with exit code 1, and settings files decide the
 * title, the status panels and which navigation groups are visible.
 */
#include "TAnaForm.h"

#include <QApplication>

#include "AnaFormAyarlari.h"
#include "Ayarlar.h"
#include "EkranKayit.h"
#include "Giris.h"
#include "Komutlar.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "Surum.h"
#include "THakkindaForm.h"
#include "TGirisForm.h"
#include "TYardimForm.h"
#include "WardenEkranlari.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

namespace {

// These captions are both the tree's group titles and the keys FormCreate uses to find a group
// again by its text, so renaming one here changes both places.
const char* const GrupPersonel = "Personel İşlemleri";
const char* const GrupTransfer = "Veri Transferi";
const char* const GrupTanim = "Tanımlamalar";
const char* const GrupAyar = "Ayarlar";
const char* const GrupMola = "Mola Takip Ayarları";

struct NavGrubu {
    const char* baslik;
    QStringList komutlar;
};
} // namespace

TAnaForm::TAnaForm(QWidget* parent) : QMainWindow(parent) {
    // Screens are registered before any command can run, so EkranAc finds their openers.
    WardenEkranlari::kaydet();
    // The dialog runner and the document opener are replaceable members. By default the dialog is
    // run modally, and a document is opened with the desktop handler only when BelgeAcicisiVar
    // agrees first.
    girisFormuGoster = [](TGirisForm& f) { return f.exec(); };
    belgeAc = [](const QString& yol) {
        return BelgeAcicisiVar(yol) && QDesktopServices::openUrl(QUrl::fromLocalFile(yol));
    };

    // The actions come first: the menus, the tree and the toolbar below fetch them by command name
    // through komut().
    komutlariOlustur();
    m_nav = new QTreeWidget(this);
    m_nav->setHeaderHidden(true);
    m_nav->setRootIsDecorated(false);
    m_nav->setIndentation(12);
    m_nav->setMinimumWidth(210);
    m_nav->setMaximumWidth(260);
    m_anaSayfa = new QTextBrowser(this);
    m_anaSayfa->setOpenExternalLinks(true);
    auto* orta = new QWidget(this);
    auto* lay = new QHBoxLayout(orta);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_nav);
    lay->addWidget(m_anaSayfa, 1);
    setCentralWidget(orta);
    // Four status labels named panel1..panel4. Only the fourth gets stretch 1, so it takes the
    // remaining width.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        l->setMinimumWidth(150);
        m_paneller << l;
        statusBar()->addWidget(l, i == 3 ? 1 : 0);
    }
    menuleriOlustur();
    navigasyonuOlustur();
    butonlariOlustur();
    // Group header items carry no KomutRolu data, so clicking a header yields an empty name and
    // runs nothing.
    connect(m_nav, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString ad = item->data(0, KomutRolu).toString();
        if (!ad.isEmpty()) komutCalistir(ad);
    });
    resize(900, 600);
    // FormCreate runs last because it hides navigation groups and the Excelden Al action, which
    // must already exist.
    FormCreate();
}

void TAnaForm::komutlariOlustur() {
    for (const KomutTanimi& k : anaFormKomutlari()) {
        auto* a = new QAction(QString::fromUtf8(k.baslik), this);
        const QString ad = QLatin1String(k.ad);
        a->setObjectName(ad);
        // The name is captured by value, so menu, toolbar and tree all reach the same
        // komutCalistir path.
        connect(a, &QAction::triggered, this, [this, ad] { komutCalistir(ad); });
        m_komutlar.insert(ad, a);
    }
}

void TAnaForm::menuleriOlustur() {
    QMenu* dosya = menuBar()->addMenu(QStringLiteral("Dosya"));
    dosya->addAction(komut(QLatin1String(Komut::KullaniciDegistir)));
    dosya->addAction(komut(QStringLiteral("CikisAC")));
    QMenu* araclar = menuBar()->addMenu(QStringLiteral("Araçlar"));
    araclar->addAction(komut(QLatin1String(Komut::Yedekleme)));
    araclar->addAction(komut(QLatin1String(Komut::ZamanlanmisGorevler)));
    araclar->addAction(komut(QStringLiteral("IslemKayitlariAC")));
    QMenu* tanim = menuBar()->addMenu(QStringLiteral("Tanımlamalar"));
    // Holds the same definition commands as the tree's Tanımlamalar group, plus CihazTanimAC.
    for (const char* ad : {"SirketTanimAC", "DepartmanTanimAc", "BolumTanimAc", "DigerKod1TanimAc",
                           "DigerKod2TanimAc", "DigerKod3TanimAc", "CihazTanimAC", "KullaniciAc"})
        tanim->addAction(komut(QLatin1String(ad)));
    QMenu* yardim = menuBar()->addMenu(QStringLiteral("Yardım"));
    yardim->addAction(komut(QLatin1String(Komut::Hakkinda)));
}

void TAnaForm::navigasyonuOlustur() {
    const QList<NavGrubu> gruplar = {
        {GrupPersonel,
         {QStringLiteral("PersonelAC"), QStringLiteral("AC_OnlineHareketler"), QStringLiteral("IceridekilerAC")}},
        {GrupTransfer, {QStringLiteral("TransferAC"), QStringLiteral("TransferAyarAC")}},
        {GrupTanim,
         {QStringLiteral("SirketTanimAC"), QStringLiteral("DepartmanTanimAc"), QStringLiteral("BolumTanimAc"),
          QStringLiteral("DigerKod1TanimAc"), QStringLiteral("DigerKod2TanimAc"),
          QStringLiteral("DigerKod3TanimAc"), QStringLiteral("KullaniciAc")}},
        {GrupAyar,
         {QStringLiteral("AC_KapiForm"), QStringLiteral("AccessCihazAC"), QStringLiteral("GrupYetkiFormAC")}},
        {GrupMola, {QStringLiteral("MolaTakipAyarAC"), QStringLiteral("MolaTakipGenelAyar")}},
    };
    for (const NavGrubu& g : gruplar) {
        auto* grup = new QTreeWidgetItem(m_nav, {QString::fromUtf8(g.baslik)});
        QFont f = grup->font(0);
        f.setBold(true);
        grup->setFont(0, f);
        // Only ItemIsEnabled is set, so a group header cannot be selected.
        grup->setFlags(Qt::ItemIsEnabled);
        grup->setBackground(0, palette().alternateBase());
        for (const QString& ad : g.komutlar) {
            auto* item = new QTreeWidgetItem(grup, {komut(ad)->text()});
            // digerKodBasliklariniUygula finds tree items by this stored command name.
            item->setData(0, KomutRolu, ad);
        }
        grup->setExpanded(true);
    }
}

// Linear search over the top-level items by their shown text; returns nullptr when no header has
// that caption.
QTreeWidgetItem* TAnaForm::navigasyonGrubu(const QString& baslik) const {
    for (int i = 0; i < m_nav->topLevelItemCount(); ++i)
        if (m_nav->topLevelItem(i)->text(0) == baslik) return m_nav->topLevelItem(i);
    return nullptr;
}

void TAnaForm::butonlariOlustur() {
    m_butonlar = addToolBar(QStringLiteral("Butonlar"));
    m_butonlar->setObjectName(QStringLiteral("butonCubugu"));
    m_butonlar->setMovable(false);
    m_butonlar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Buton {
        const char* komut;
        const char* ipucu;
    };
    const Buton butonlar[] = {{"PersonelAC", "Personel Tanımları"},
                              {"AC_Ziyaretci", "Ziyaretçi Takip"},
                              {"AC_OnlineHareketler", ""},
                              {"RaporAC", ""},
                              {"YardimAC", ""},
                              {"CikisAC", ""}};
    for (const Buton& b : butonlar) {
        QAction* a = komut(QLatin1String(b.komut));
        // An empty hint leaves the action's tooltip as Qt derives it from the action's text.
        if (*b.ipucu) a->setToolTip(QString::fromUtf8(b.ipucu));
        m_butonlar->addAction(a);
    }
    // Hidden by default; FormCreate shows it only when testButon is 1.
    m_exceldenAl = new QAction(QStringLiteral("Excelden Al"), this);
    m_exceldenAl->setObjectName(QStringLiteral("ExceldenAl"));
    m_exceldenAl->setVisible(false);
    connect(m_exceldenAl, &QAction::triggered, this,
            [this] { komutCalistir(QLatin1String(Komut::ZamanlanmisGorevler)); });
    m_butonlar->addAction(m_exceldenAl);
}

void TAnaForm::FormCreate() {
    // The title and version set here are replaced a few lines below by the values read from
    // Program.ini.
    setWindowTitle(QStringLiteral("Norvasta Warden"));
    panel(2)->setText(QStringLiteral("Versiyon : ") +
                      SurumBilgisiAl(QString(), QStringLiteral("FileVersion")));
    const QString dosyalar = ProgramFolder::file(QStringLiteral("Dosyalar"));
    // mkpath also succeeds when the folder already exists; a failure only warns, and startup
    // continues.
    if (!QDir().mkpath(dosyalar))
        MessageBoxes::warning(this, QString(), QStringLiteral("Dosyalar klasörü oluşturulamıyor"));
    const ProgramBasliklari b =
        ProgramBasliklariniOku(ProgramFolder::file(QStringLiteral("Dosyalar/Program.ini")));
    setWindowTitle(b.programBasligi);
    panel(2)->setText(QStringLiteral("Versiyon : ") + b.versiyon);
    panel(3)->setText(b.firma);
    panel(4)->setText(b.telefon);

    AyarDosyasi ayarlar;
    const AnaFormAyarlari a = AnaFormAyarlariniOku(ayarlar);
    // The settings are kept in the session, where the login reads dolulukKontrol from them.
    WardenOturum::ayarlarAyarla(a);
    navigasyonGrubu(QString::fromUtf8(GrupTransfer))->setHidden(!a.transfer);
    // The break-tracking group is visible only when molaTakip is exactly 1; any other value hides
    // it.
    navigasyonGrubu(QString::fromUtf8(GrupMola))->setHidden(a.molaTakip != 1);
    m_exceldenAl->setVisible(a.testButon == 1);
}

void TAnaForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Runs on the first show only, and only while gosterinceGiris is set.
    if (!m_ilkGosterim || !gosterinceGiris) return;
    m_ilkGosterim = false;
    // singleShot(0) runs the login after the show event has finished, from the event loop.
    QTimer::singleShot(0, this, [this] {
        if (!GirisFormunuGoster()) {
            programiBitir();
            return;
        }
        // A failed login still returns true after calling programiBitir, so this flag keeps the
        // home page from loading for a program that is ending.
        if (!m_programBitti) AnaSayfaGoster();
    });
}

void TAnaForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Runs the registered activation work each time the window becomes active; losing activation
    // does nothing.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) AktiflesinceCalistir(this);
}

void TAnaForm::closeEvent(QCloseEvent* e) {
    // Set by programiBitir, so a shutdown after a failed login closes without asking.
    if (m_programBitti) {
        e->accept();
        return;
    }
    if (MessageBoxes::question(this, QStringLiteral("Çıkış"),
                               QStringLiteral("Programdan çıkmak istediğinize eminmisiniz?")))
        e->accept();
    else
        e->ignore();
}

// The flag is set before close() so closeEvent accepts at once. The program then leaves its event
// loop with exit code 1.
void TAnaForm::programiBitir() {
    m_programBitti = true;
    close();
    emit programBittiSinyali();
    QCoreApplication::exit(1);
}

void TAnaForm::AnaSayfaGoster() {
    const QString yol = ProgramFolder::file(QStringLiteral("Dosyalar/AnaSayfa.htm"));
    if (QFileInfo::exists(yol)) m_anaSayfa->setSource(QUrl::fromLocalFile(yol));
}

// What the previous user had open (a report with salaries, a personnel file) must not stay on
// the screen for the next one: every window but this one closes before the login dialog.
bool TAnaForm::pencereleriKapat() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Skips this window, hidden windows, popups and tooltips.
        if (w == this || !w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        // A window that refuses to close stops the whole login. At the first show that false
        // result ends the program; from Kullanıcı Değiştir the result is ignored.
        if (!w->close()) return false;
    }
    return true;
}

bool TAnaForm::GirisFormunuGoster() {
    if (!pencereleriKapat()) return false;
    AyarDosyasi ayarlar;
    TGirisForm form(this);
    // The connection is closed before the dialog opens. If the dialog is cancelled it stays
    // closed, and EkranAc then shows BaglantiYokMetni for each screen asked for.
    WardenOturum::db().close();
    const GirisAyarlari g = GirisAyarlariniOku(ayarlar);
    form.calismaKopyasiniAyarla(g.baglanti);
    form.setKullaniciAdi(g.kullanici);
    form.setParolaHatirla(g.parolaHatirla);
    if (g.parolaHatirla) form.setParola(g.parola);
    // With otoLogin the dialog is skipped and the stored name and password are used as they are.
    if (!g.otoLogin && girisFormuGoster(form) != QDialog::Accepted) return false;

    // The entered name, remember flag and password are written before the login attempt, so they
    // are stored even when the attempt fails.
    GirisBilgileriniYaz(ayarlar, form.kullaniciAdi(), form.parolaHatirla(), form.parola());
    const GirisHatasi h =
        GirisYap(form.calismaKopyasi(), form.tamGuncelle(), WardenOturum::ayarlar().dolulukKontrol,
                 form.kullaniciAdi(), form.parola());
    // Any login error shows its message and ends the program. It returns true so that showEvent
    // does not call programiBitir a second time.
    if (h != GirisHatasi::Yok) {
        const GirisMesaji m = GirisHataMesaji(h);
        MessageBoxes::warning(this, m.baslik, m.metin);
        programiBitir();
        return true;
    }
    digerKodBasliklariniUygula();
    panel(1)->setText(QStringLiteral(" Kullanıcı : ") + WardenOturum::giris().kullaniciAdi);
    GirisSonrasiCalistir(this);
    return true;
}

void TAnaForm::digerKodBasliklariniUygula() {
    // For n = 1..3 both the action and its tree item get the session's caption. The menu uses the
    // same action, so it follows the rename.
    for (int n = 1; n <= 3; ++n) {
        const QString ad = QStringLiteral("DigerKod%1TanimAc").arg(n);
        const QString baslik = WardenOturum::digerKodBasligi(n) + QStringLiteral(" Tanımları");
        komut(ad)->setText(baslik);
        for (QTreeWidgetItemIterator it(m_nav); *it; ++it)
            if ((*it)->data(0, KomutRolu).toString() == ad) (*it)->setText(0, baslik);
    }
}

void TAnaForm::YardimAC() {
    const QString yol = YardimBelgesi(ProgramFolder::path());
    // An empty path returns silently, and a document the desktop opened returns too; only a failed
    // open falls through.
    if (yol.isEmpty() || belgeAc(yol)) return;
    // Nothing on this computer opens the document: the guide in our own viewer, or what is missing.
    const QString sayfa = YardimSayfasi(ProgramFolder::path());
    if (!sayfa.isEmpty()) {
        TYardimForm f(sayfa, this);
        f.exec();
        return;
    }
    MessageBoxes::warning(this, QStringLiteral("Yardım"),
                          QStringLiteral("Yardım belgesi %1 açılamadı: bu bilgisayarda bu tür dosyaları açan bir program "
                                         "yok (örneğin bir PDF okuyucu kurun).")
                              .arg(QDir::toNativeSeparators(yol)));
}

void TAnaForm::HakkindaGoster() {
    THakkindaForm f(hakkindaBilgisi(WardenOturum::db()), this);
    f.exec();
}

void TAnaForm::komutCalistir(const QString& ad) {
    // A denied command shows the refusal box only when it is a known command; an unknown name is
    // dropped silently.
    if (!komutIzinli(WardenOturum::giris(), ad)) {
        if (komutTanimi(ad)) MessageBoxes::refuse(this);
        return;
    }
    // Exit, help, user switch and about are handled here. Every other command name goes to the
    // screen registry.
    if (ad == QLatin1String("CikisAC"))
        close();
    else if (ad == QLatin1String("YardimAC"))
        YardimAC();
    else if (ad == QLatin1String(Komut::KullaniciDegistir))
        GirisFormunuGoster();
    else if (ad == QLatin1String(Komut::Hakkinda))
        HakkindaGoster();
    else
        EkranAc(ad, this);
}
