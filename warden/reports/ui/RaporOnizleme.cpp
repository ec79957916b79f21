#include "RaporOnizleme.h"

#include "RaporSayfasi.h"

#include <QEventLoop>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

void RaporOnizle(QWebEngineView* gorunum, const QString& html, const QString& baslik, QWidget* parent) {
    QPrinter yazici(QPrinter::HighResolution);
    yazici.setPageLayout(sayfaDuzeni(html));
    yazici.setDocName(baslik);
    QPrintPreviewDialog d(&yazici, parent);
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [gorunum](QPrinter* p) {
        QEventLoop bekle;   // the engine prints asynchronously; the preview needs the pages now
        QObject::connect(gorunum, &QWebEngineView::printFinished, &bekle, &QEventLoop::quit);
        gorunum->print(p);
        bekle.exec();
    });
    d.exec();
}

bool RaporBelgesiniOnizle(const QString& html, const QString& baslik, QWidget* parent, QString* hata) {
    QWebEngineView gorunum;
    gorunum.setPage(new QWebEnginePage(RaporSayfasi::tek().profil(), &gorunum));
    const QString belge = basliginla(html, baslik);
    if (!RaporSayfasi::yukle(gorunum.page(), belge, hata)) return false;
    RaporOnizle(&gorunum, belge, baslik, parent);
    return true;
}
