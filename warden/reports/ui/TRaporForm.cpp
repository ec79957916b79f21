/*
 * Runs the reports dialog, with a catalogue tree on the left and a web view on the right that
 * shows the produced HTML. The tree is built from the report folders and the report files found
 * under the program folder. Activating an entry either opens the personnel özlük report form, or
 * asks TRaporSecimForm for the period, persons and parameter objects, runs the script through
 * RaporuCalistir and passes the HTML to belgeGoster. belgeGoster stores the titled document in
 * m_belge and m_baslik and sets m_raporVar. Saving, preview and e-mail all work from that stored
 * document, and preview and e-mail return early until a report has been shown.
 */
#include "TRaporForm.h"

#include "RaporBasligi.h"
#include "RaporCalistir.h"
#include "RaporMail.h"
#include "RaporOnizleme.h"
#include "RaporSayfasi.h"
#include "RaporXlsx.h"
#include "TIslemDurumForm.h"
#include "TMailAdresSecimForm.h"
#include "TOzlukRaporForm.h"
#include "TPersonelSecimForm.h"
#include "TRaporSecimForm.h"

#include "BordroAlanDosyasi.h"
#include "GirisDurumu.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "Surum.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPageLayout>
#include <QPushButton>
#include <QSplitter>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QEventLoop>

namespace {
// Stored under Qt::UserRole + 1 of the personnel report item, in the slot where script reports
// keep their catalogue code.
const int OzlukKodu = 1;
// Filtreler and Uzantilar run in parallel: the index of the chosen save filter picks both the
// extension and the writer in raporuKaydet, so both arrays must keep the same five entries in the
// same order.
const char* const Filtreler[] = {"Excel (*.xls)", "Word (*.doc)", "HTML (*.htm)", "PDF (*.pdf)",
                                 "Excel Çalışma Kitabı (*.xlsx)"};
const char* const Uzantilar[] = {".xls", ".doc", ".htm", ".pdf", ".xlsx"};
} // namespace

TRaporForm::TRaporForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Raporlar"));
    auto* l = new QVBoxLayout(this);
    auto* ust = new QHBoxLayout;
    m_secimButonu = new QPushButton(QStringLiteral("Personel Seçimi"), this);
    m_tumPersonel = new QCheckBox(QStringLiteral("Tüm Personel"), this);
    m_onizleme = new QPushButton(QStringLiteral("Önizleme"), this);
    m_kaydet = new QPushButton(QStringLiteral("Raporu Kaydet"), this);
    // Stays disabled until belgeGoster has shown a document.
    m_onizleme->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(m_secimButonu), static_cast<QWidget*>(m_tumPersonel),
                       static_cast<QWidget*>(m_onizleme), static_cast<QWidget*>(m_kaydet)})
        ust->addWidget(w);
    ust->addStretch();
    l->addLayout(ust);
    auto* bolen = new QSplitter(this);
    m_katalog = new QTreeWidget(bolen);
    m_katalog->setHeaderHidden(true);
    m_katalog->setMinimumWidth(230);
    m_html = new QWebEngineView(bolen);
    // The page uses the profile held by RaporSayfasi and has the view as its Qt parent, so it is
    // destroyed with the view.
    m_html->setPage(new QWebEnginePage(RaporSayfasi::tek().profil(), m_html));
    m_html->setContextMenuPolicy(Qt::CustomContextMenu);
    bolen->addWidget(m_katalog);
    bolen->addWidget(m_html);
    bolen->setStretchFactor(1, 1);
    l->addWidget(bolen, 1);
    resize(1100, 720);

    // Qt::UserRole picks the action: -1 opens the personnel report, and 0 or more indexes
    // m_raporlar. The index is bounds-checked because the list is rebuilt on every show. Group
    // items carry -2 and do nothing.
    connect(m_katalog, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) {
        const int i = it->data(0, Qt::UserRole).toInt();
        if (i == -1) OzlukRaporuAc();
        else if (i >= 0 && i < m_raporlar.size()) RaporaTikla(m_raporlar[i]);
    });
    connect(m_secimButonu, &QPushButton::clicked, this, [this] {
        // Cleared before the picker opens, so cancelling leaves no selection instead of the
        // previous one.
        secim.clear();
        TPersonelSecimForm f(WardenOturum::db(), this);
        f.setSonucFormati(0);
        if (f.exec() == QDialog::Accepted) secim = f.sonucMetni();
    });
    connect(m_onizleme, &QPushButton::clicked, this, &TRaporForm::Onizleme);
    connect(m_kaydet, &QPushButton::clicked, this, [this] {
        QStringList filtreler;
        for (const char* f : Filtreler) filtreler << QString::fromUtf8(f);
        QFileDialog d(this, QStringLiteral("Raporu Kaydet"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilters(filtreler);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
        QString hata;
        // indexOf returns -1 for a filter that is not in the list, and raporuKaydet then falls
        // back to HTML.
        if (!raporuKaydet(d.selectedFiles().first(), int(filtreler.indexOf(d.selectedNameFilter())), &hata))
            MessageBoxes::showError(this, hata);
    });
    connect(m_html, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction(QStringLiteral("Kopyala"), this, &TRaporForm::Kopyala);
        m.addAction(QStringLiteral("E-Posta Gönder"), this, &TRaporForm::EPostaGonder);
        m.exec(m_html->mapToGlobal(p));
    });
}

void TRaporForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The catalogue is rebuilt on every show, so report files added while the program runs appear
    // the next time the dialog opens.
    RaporlariYukle();
    secim.clear();
}

void TRaporForm::RaporlariYukle() {
    m_katalog->clear();
    m_raporlar = ::RaporlariYukle(ProgramFolder::path());
    QHash<QString, QTreeWidgetItem*> gruplar;
    // Every folder gets a group item, hidden unless its code is 20. The second loop unhides a
    // group as soon as a report is placed in it, so groups without reports stay out of sight.
    for (const RaporKlasoru& k : RaporKlasorleri()) {
        auto* g = new QTreeWidgetItem(m_katalog, {k.grupBasligi});
        g->setData(0, Qt::UserRole, -2);
        g->setHidden(k.kod != 20);   // the general group always holds the personnel list
        g->setExpanded(true);
        gruplar.insert(k.grup, g);
        if (k.kod == 20) {
            auto* o = new QTreeWidgetItem(g, {QStringLiteral("Personel Özlük Raporu")});
            o->setData(0, Qt::UserRole, -1);
            o->setData(0, Qt::UserRole + 1, OzlukKodu);
        }
    }
    // Each report item stores its position in m_raporlar, which the itemActivated handler uses to
    // find the entry again.
    for (int i = 0; i < m_raporlar.size(); ++i) {
        const RaporOgesi& r = m_raporlar[i];
        QTreeWidgetItem* g = gruplar.value(r.grup);
        g->setHidden(false);
        auto* o = new QTreeWidgetItem(g, {r.baslik});
        o->setToolTip(0, r.ipucu);
        o->setData(0, Qt::UserRole, i);
        o->setData(0, Qt::UserRole + 1, r.kod);
    }
    m_katalog->expandAll();
}

void TRaporForm::belgeGoster(const QString& html, const QString& baslik) {
    m_belge = basliginla(html, baslik);
    m_baslik = baslik;
    QString hata;
    // A failed load is reported, but the document still counts as shown, so save, preview and
    // e-mail use it.
    if (!RaporSayfasi::yukle(m_html->page(), m_belge, &hata)) MessageBoxes::showError(this, hata);
    m_raporVar = true;
    m_onizleme->setEnabled(true);
}

void TRaporForm::RaporaTikla(const RaporOgesi& oge) {
    const RaporBasligi baslik = RaporBasligiOku(oge.dosya);
    TRaporSecimForm f(WardenOturum::db(), this);
    if (baslik.secimFormGenis && !f.NesneleriAl(baslik)) return;
    f.hatirlananiYukle();
    if (f.exec() != QDialog::Accepted) return;
    f.hatirlananiSakla();
    // idListesi is the picker's result text. With at most one character it counts as no selection
    // unless Tüm Personel is checked.
    if (f.idListesi.size() <= 1 && !f.tumPersonel()->isChecked()) {
        MessageBoxes::warning(this, QStringLiteral("UYARI"),
                              QStringLiteral("Personel seçimini yapmadınız. Lütfen rapor almak istediğiniz personelleri seçin."));
        return;
    }
    baslangic = f.baslangicKutusu()->date();
    bitis = f.bitisKutusu()->date();
    secim = f.idListesi;

    RaporSecimi s;
    s.baslangic = baslangic;
    s.bitis = bitis;
    s.gelen = secim;
    s.tumPersonel = f.tumPersonel()->isChecked();
    s.aylik = f.aylikHesap()->isChecked();
    s.nesneler = f.nesneDegerleri();
    // Report type 2 also receives the payroll field variables. An error while reading them is
    // shown, but the run continues.
    if (baslik.raporTipi == 2) {
        QString hata;
        s.bordroVar = true;
        s.bordroAlanlari = BordroAlanlariDegiskeni(WardenOturum::db(), ProgramFolder::path(), &hata);
        if (!hata.isEmpty()) MessageBoxes::showError(this, hata);
    }

    // The wait cursor and the optional progress dialog stay up for the whole run, which happens
    // inside this call. processEvents lets them paint before the script starts.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TIslemDurumForm* durum = nullptr;
    if (baslik.durumGoster) {
        durum = new TIslemDurumForm(this);
        durum->raporIcin = true;
        // Cancel in the progress dialog asks the PHP engine to stop, and the run then returns with
        // status Iptal.
        connect(durum, &TIslemDurumForm::iptalIstendi, this, [] { PhpMotoru::tek().iptal(); });
        durum->show();
    }
    QApplication::processEvents();
    PhpMotoru::Ayarlar a;
    // Both callbacks run during the script. The first keeps the UI responsive between chunks; the
    // second moves the progress bar only when a progress dialog exists.
    a.parcaSonrasi = [] { QApplication::processEvents(); };
    a.ilerleme = [durum](int v) {
        if (durum) durum->konumAyarla(v);
    };
    const RaporSonucu r = RaporuCalistir(WardenOturum::db(), oge.dosya, s, OturumKimligi(), a);
    // A cancelled run shows nothing. A missing file or engine, or empty output, shows only the
    // error. Otherwise the output is shown even when the run did not fully succeed, followed by
    // its error. The title is taken from the report header, or from the catalogue entry when the
    // header has none.
    if (r.php.durum != PhpSonucu::Iptal) {
        if (r.php.durum == PhpSonucu::DosyaYok || r.php.durum == PhpSonucu::MotorYok || !r.php.cikti.size())
            MessageBoxes::showError(this, r.hata);
        else {
            belgeGoster(r.html(), baslik.baslik.isEmpty() ? oge.baslik : baslik.baslik);
            if (!r.basarili()) MessageBoxes::showError(this, r.hata);
        }
    }
    // Deleting a null pointer does nothing, so this also covers runs without a progress dialog.
    delete durum;
    QApplication::restoreOverrideCursor();
}

void TRaporForm::OzlukRaporuAc() {
    TOzlukRaporForm f(this);
    if (f.exec() == QDialog::Accepted) belgeGoster(f.belge(), QStringLiteral("Personel Özlük Raporu"));
}

bool TRaporForm::raporuKaydet(const QString& ad, int filtre, QString* hata) {
    // Out-of-range indices, including -1 from an unknown filter, become 2 (HTML). Example: the
    // name "rapor" with filter 0 is written as "rapor.xls".
    if (filtre < 0 || filtre > 4) filtre = 2;
    const QString yol = ad + QString::fromLatin1(Uzantilar[filtre]);   // always appended
    if (filtre == 3) return RaporSayfasi::tek().pdfYaz(m_belge, yol, hata);
    if (filtre == 4) return RaporXlsxYaz(m_belge, yol, hata);
    // Filters 0, 1 and 2 all write the same UTF-8 HTML text; only the extension differs.
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_belge.toUtf8()) < 0) {
        *hata = QStringLiteral("%1 yazılamadı: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

std::unique_ptr<RaporOnizlemeForm> TRaporForm::onizlemeFormu() {
    return RaporOnizlemeFormu(m_html, m_belge, m_baslik, this);   // the pages of the report's PDF
}

void TRaporForm::Onizleme() {
    if (!m_raporVar) return;
    // The returned form is a temporary and is destroyed as soon as exec returns.
    onizlemeFormu()->exec();
}

void TRaporForm::Kopyala() {
    if (m_html->page()->hasSelection()) m_html->page()->triggerAction(QWebEnginePage::Copy);
}

void TRaporForm::EPostaGonder() {
    if (!m_raporVar) return;
    TMailAdresSecimForm f(WardenOturum::db(), this);
    if (f.exec() != QDialog::Accepted) return;
    const QStringList adresler = f.adresler();
    if (adresler.isEmpty()) return;
    QString hata;
    QStringList gonderilemeyen;
    // The subject is the program's FileDescription version entry followed by " Rapor".
    if (RaporMailGonder(adresler, SurumBilgisiAl(QString(), QStringLiteral("FileDescription")) + QStringLiteral(" Rapor"),
                        m_belge, &gonderilemeyen, &hata))
        MessageBoxes::information(this, QString(), QStringLiteral("Rapor gönderildi (%1 adres).").arg(adresler.size()));
    else if (!gonderilemeyen.isEmpty() && gonderilemeyen.size() < adresler.size())
        MessageBoxes::showError(this, QStringLiteral("Rapor %1 adrese gönderildi. ").arg(adresler.size() - gonderilemeyen.size()) + hata);
    else
        MessageBoxes::showError(this, hata);
}
