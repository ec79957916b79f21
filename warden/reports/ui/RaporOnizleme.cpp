#include "RaporOnizleme.h"

#include "RaporSayfasi.h"

#include "MessageBoxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// Pages go to the printer as pictures; more than this many dots per inch only costs memory.
const int EnFazlaDpi = 300;
} // namespace

RaporOnizlemeForm::RaporOnizlemeForm(PdfUretici uret, const QString& baslik, QWidget* parent)
    : QDialog(parent), m_uret(std::move(uret)), m_baslik(baslik) {
    // An empty title gives just "Önizleme", without the dash.
    setWindowTitle(baslik.isEmpty() ? QStringLiteral("Önizleme") : QStringLiteral("Önizleme - %1").arg(baslik));
    auto* l = new QVBoxLayout(this);
    auto* ust = new QHBoxLayout;
    m_yazdir = new QPushButton(QStringLiteral("Yazdır..."), this);
    m_onceki = new QPushButton(QStringLiteral("◀ Önceki"), this);
    m_sonraki = new QPushButton(QStringLiteral("Sonraki ▶"), this);
    m_sayfa = new QLabel(this);
    m_genislik = new QPushButton(QStringLiteral("Genişliğe Sığdır"), this);
    m_sigdir = new QPushButton(QStringLiteral("Sayfaya Sığdır"), this);
    m_kucult = new QPushButton(QStringLiteral("−"), this);
    m_buyut = new QPushButton(QStringLiteral("+"), this);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    for (QWidget* w : {static_cast<QWidget*>(m_yazdir), static_cast<QWidget*>(m_onceki), static_cast<QWidget*>(m_sayfa),
                       static_cast<QWidget*>(m_sonraki), static_cast<QWidget*>(m_genislik), static_cast<QWidget*>(m_sigdir),
                       static_cast<QWidget*>(m_kucult), static_cast<QWidget*>(m_buyut)})
        ust->addWidget(w);
    ust->addStretch();
    ust->addWidget(kapat);
    l->addLayout(ust);

    // Busy: the engine is making the PDF.
    m_durum = new QLabel(QStringLiteral("Önizleme hazırlanıyor, lütfen bekleyin..."), this);
    m_durum->setAlignment(Qt::AlignCenter);
    m_durum->setWordWrap(true);
    m_mesgul = new QProgressBar(this);
    // A range of 0 to 0 makes the bar an indeterminate busy indicator.
    m_mesgul->setRange(0, 0);
    m_mesgul->setTextVisible(false);
    l->addWidget(m_durum);
    l->addWidget(m_mesgul);

    m_belge = new QPdfDocument(this);
    m_gorunum = new QPdfView(this);
    m_gorunum->setDocument(m_belge);
    m_gorunum->setPageMode(QPdfView::PageMode::MultiPage);
    m_gorunum->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_gorunum->setPageSpacing(12);
    m_gorunum->hide();
    l->addWidget(m_gorunum, 1);
    // Disabled until the PDF is loaded, so no page, zoom or print click reaches an empty document;
    // uretmeyiBaslat enables them only on success.
    for (QPushButton* b : {m_yazdir, m_onceki, m_sonraki, m_genislik, m_sigdir, m_kucult, m_buyut}) b->setEnabled(false);

    auto git = [this](int fark) {
        // The target is clamped to 0..pageCount-1 and the jump keeps the current zoom. For
        // example, on page 0 of 3, -1 stays at 0.
        const int hedef = qBound(0, m_gorunum->pageNavigator()->currentPage() + fark, m_belge->pageCount() - 1);
        m_gorunum->pageNavigator()->jump(hedef, QPointF(), m_gorunum->zoomFactor());
    };
    connect(m_onceki, &QPushButton::clicked, this, [git] { git(-1); });
    connect(m_sonraki, &QPushButton::clicked, this, [git] { git(1); });
    // Keeps the page label and the enabled state of the previous/next buttons in step when the
    // user scrolls through pages.
    connect(m_gorunum->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, &RaporOnizlemeForm::sayfaBilgisi);
    connect(m_genislik, &QPushButton::clicked, this, [this] { m_gorunum->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(m_sigdir, &QPushButton::clicked, this, [this] { m_gorunum->setZoomMode(QPdfView::ZoomMode::FitInView); });
    auto yakinlas = [this](double kat) {
        // Multiplies the current factor after switching to Custom, so a fit mode no longer
        // overrides it; the result is clamped to 0.25..6.0. For example, 5.5 × 1.25 = 6.875
        // becomes 6.0. Since 0.8 is 1/1.25, one + then one − returns to the same factor unless a
        // clamp hit.
        const double z = m_gorunum->zoomFactor() * kat;
        m_gorunum->setZoomMode(QPdfView::ZoomMode::Custom);
        m_gorunum->setZoomFactor(qBound(0.25, z, 6.0));
    };
    connect(m_buyut, &QPushButton::clicked, this, [yakinlas] { yakinlas(1.25); });
    connect(m_kucult, &QPushButton::clicked, this, [yakinlas] { yakinlas(0.8); });
    connect(m_yazdir, &QPushButton::clicked, this, [this] {
        // Asks for high resolution; yazdir then lowers it to at most EnFazlaDpi.
        QPrinter yazici(QPrinter::HighResolution);
        yazici.setDocName(m_baslik);
        QPrintDialog d(&yazici, this);
        // A cancelled dialog prints nothing and shows no error.
        if (d.exec() != QDialog::Accepted) return;
        QString hata;
        if (!yazdir(&yazici, &hata)) MessageBoxes::showError(this, hata);
    });
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 760);
}

RaporOnizlemeForm::~RaporOnizlemeForm() = default;

void RaporOnizlemeForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // m_basladi makes the producer run at most once, however often the window is shown; bekle sets
    // the same flag.
    if (!m_basladi) {
        m_basladi = true;
        // After the window is on screen, so the user sees it busy from the first moment.
        QTimer::singleShot(0, this, &RaporOnizlemeForm::uretmeyiBaslat);
    }
}

void RaporOnizlemeForm::uretmeyiBaslat() {
    // The producer runs synchronously on this thread, and the busy cursor covers all of it.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QByteArray pdf;
    QString hata;
    bool ok = m_uret(&pdf, &hata);
    if (ok) {
        // QPdfDocument reads a file at once (a device is read asynchronously).
        m_dosya = std::make_unique<QTemporaryFile>();
        // Each step must succeed: open, write every byte (a short write counts as failure), then
        // flush so the loader reads the complete file; m_dosya keeps the file for the dialog's
        // lifetime.
        ok = m_dosya->open() && m_dosya->write(pdf) == pdf.size() && m_dosya->flush();
        if (!ok) hata = QStringLiteral("Önizleme için geçici dosya yazılamadı: %1").arg(m_dosya->errorString());
        else if (m_belge->load(m_dosya->fileName()) != QPdfDocument::Error::None || m_belge->pageCount() < 1) {
            ok = false;
            hata = QStringLiteral("Raporun PDF'i okunamadı.");
        }
    }
    // The cursor is restored and the bar hidden on both the success and the failure path.
    QApplication::restoreOverrideCursor();
    m_mesgul->hide();
    // m_bitti is set before bitti is emitted, so a later bekle call returns at once instead of
    // waiting for a signal that will not come again.
    m_bitti = true;
    if (!ok) {
        // An empty producer error is replaced by generic text, so hata() is non-empty exactly when
        // making the PDF failed; RaporBelgesiniOnizle relies on this.
        m_hata = hata.isEmpty() ? QStringLiteral("PDF oluşturulamadı.") : hata;
        m_durum->setText(QStringLiteral("Önizleme hazırlanamadı: %1").arg(m_hata));
        m_durum->setStyleSheet(QStringLiteral("color: #b00020;"));
        emit bitti();
        return;
    }
    m_durum->hide();
    m_gorunum->show();
    for (QPushButton* b : {m_yazdir, m_onceki, m_sonraki, m_genislik, m_sigdir, m_kucult, m_buyut}) b->setEnabled(true);
    // m_hazir is set before sayfaBilgisi, which enables previous/next from it.
    m_hazir = true;
    sayfaBilgisi();
    emit bitti();
}

bool RaporOnizlemeForm::bekle() {
    // Never shown: the producer runs here synchronously and m_bitti is true afterwards. If the
    // window was shown but the queued call has not run yet, the local loop below lets it run.
    if (!m_basladi) {
        m_basladi = true;
        uretmeyiBaslat();
    }
    if (!m_bitti) {
        QEventLoop dongu;
        connect(this, &RaporOnizlemeForm::bitti, &dongu, &QEventLoop::quit);
        // A nested event loop that other events also pass through until bitti quits it.
        dongu.exec();
    }
    return m_hazir;
}

void RaporOnizlemeForm::sayfaBilgisi() {
    const int n = m_belge->pageCount();
    // Pages are shown 1-based, and 0 / 0 with no document. For example, on the last of 3 pages the
    // label reads "Sayfa 3 / 3" and "Sonraki" is disabled.
    const int su = n ? m_gorunum->pageNavigator()->currentPage() + 1 : 0;
    m_sayfa->setText(QStringLiteral("Sayfa %1 / %2").arg(su).arg(n));
    m_onceki->setEnabled(m_hazir && su > 1);
    m_sonraki->setEnabled(m_hazir && su < n);
}

bool RaporOnizlemeForm::yazdir(QPrinter* yazici, QString* hata) {
    if (!m_hazir) {
        *hata = QStringLiteral("Önizleme hazır değil.");
        return false;
    }
    // Paper size and orientation come from the first page only, and every page is printed on that
    // size. The sides are sorted so QPageSize gets portrait dimensions and the orientation carries
    // landscape: 842×595 becomes 595×842 Landscape.
    const QSizeF ilk = m_belge->pagePointSize(0);
    const bool yatay = ilk.width() > ilk.height();
    yazici->setFullPage(true);
    yazici->setPageLayout(QPageLayout(QPageSize(QSizeF(qMin(ilk.width(), ilk.height()), qMax(ilk.width(), ilk.height())),
                                                QPageSize::Point),
                                      yatay ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // The resolution is only lowered, never raised.
    if (yazici->resolution() > EnFazlaDpi) yazici->setResolution(EnFazlaDpi);
    // The print button already set the name; this covers other callers.
    if (yazici->docName().isEmpty()) yazici->setDocName(m_baslik);
    QPainter p;
    if (!p.begin(yazici)) {
        *hata = QStringLiteral("Yazıcı açılamadı.");
        return false;
    }
    for (int i = 0; i < m_belge->pageCount(); ++i) {
        // A new printer page comes before every page except the first.
        if (i > 0 && !yazici->newPage()) {
            *hata = QStringLiteral("Yazıcı yeni sayfaya geçemedi.");
            return false;
        }
        // Each page is rendered at the pixel size of the printer's viewport and drawn to fill it.
        const QRect alan = p.viewport();
        p.drawImage(alan, m_belge->render(i, alan.size()));
    }
    // Success also depends on the painter finishing the print job.
    return p.end();
}

std::unique_ptr<RaporOnizlemeForm> RaporOnizlemeFormu(QWebEngineView* gorunum, const QString& html, const QString& baslik,
                                                      QWidget* parent) {
    // Only the page pointer is captured, so the view's page must still exist when the window first
    // shows and the producer runs.
    QWebEnginePage* sayfa = gorunum->page();
    return std::make_unique<RaporOnizlemeForm>(
        [sayfa, html](QByteArray* pdf, QString* hata) { return RaporSayfasi::pdfBas(sayfa, html, pdf, hata); }, baslik, parent);
}

void RaporOnizle(QWebEngineView* gorunum, const QString& html, const QString& baslik, QWidget* parent) {
    // The dialog returned by RaporOnizlemeFormu is destroyed as soon as exec() returns.
    RaporOnizlemeFormu(gorunum, html, baslik, parent)->exec();
}

bool RaporBelgesiniOnizle(const QString& html, const QString& baslik, QWidget* parent, QString* hata) {
    const QString belge = basliginla(html, baslik);
    // The producer lays out belge on the shared RaporSayfasi::tek() engine instead of a visible
    // view.
    RaporOnizlemeForm f([belge](QByteArray* pdf, QString* e) { return RaporSayfasi::tek().pdf(belge, pdf, e); }, baslik,
                        parent);
    f.exec();
    // *hata is left untouched on success, and the return value is true exactly when the dialog
    // stored no error.
    if (!f.hata().isEmpty()) *hata = f.hata();
    return f.hata().isEmpty();
}
