/*
 * Lays out a report's HTML with Qt's QTextDocument and prints it into a PDF on A4 pages with 12 mm
 * margins at 300 dpi. yatayMi chooses the orientation, and yaz treats the existence of the target
 * file as success.
 */
#include "RaporPdf.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

namespace RaporPdf {

bool yatayMi(const QString& html) {
    // A4 and landscape must be separated by whitespace. "size: landscape" alone does not match, so
    // such a report prints portrait here.
    static const QRegularExpression yatay(QStringLiteral("size\\s*:\\s*A4\\s+landscape"),
                                          QRegularExpression::CaseInsensitiveOption);
    return yatay.match(html).hasMatch();
}

bool yaz(const QString& html, const QString& dosya, QString* hata) {
    QPdfWriter pdf(dosya);
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                  yatayMi(html) ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("Rapor"));
    QTextDocument belge;
    belge.setHtml(html);
    belge.print(&pdf);
    if (!QFile::exists(dosya)) {
        if (hata) *hata = QStringLiteral("PDF dosyası yazılamadı: %1").arg(dosya);
        return false;
    }
    return true;
}

} // namespace RaporPdf
