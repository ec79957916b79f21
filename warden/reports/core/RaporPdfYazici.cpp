/*
 * Turns report HTML into a PDF by writing it to a temporary file and running an external helper
 * program with the source path, target path and title as its arguments. The helper's path is a
 * function-local static set by RaporPdfProgramiAyarla; when it is empty, the program is warden-pdf
 * in the application directory. RaporPdfUret wraps RaporPdfYaz with a temporary target file and
 * reads the resulting bytes back.
 */
#include "RaporPdfYazici.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
QString& yardimci() {
    static QString yol;
    return yol;
}
} // namespace

void RaporPdfProgramiAyarla(const QString& yol) { yardimci() = yol; }

bool RaporPdfYaz(const QString& html, const QString& hedef, const QString& baslik, QString* hata) {
    // The directory and the HTML file in it are removed when gecici goes out of scope, which
    // happens after the helper has finished.
    QTemporaryDir gecici;
    QFile kaynak(gecici.filePath(QStringLiteral("rapor.html")));
    if (!gecici.isValid() || !kaynak.open(QIODevice::WriteOnly) || kaynak.write(html.toUtf8()) < 0) {
        *hata = QStringLiteral("PDF için geçici dosya yazılamadı: %1").arg(kaynak.errorString());
        return false;
    }
    // Closing flushes the bytes to disk before the helper opens the file.
    kaynak.close();
    const QString program = yardimci().isEmpty()
                                ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("warden-pdf"))
                                : yardimci();
    QProcess p;
    p.start(program, {kaynak.fileName(), hedef, baslik});
    // Waits at most 180000 ms, three minutes; a timeout counts as failure, like a crash or a
    // nonzero exit code.
    const bool bitti = p.waitForFinished(180000);
    if (!bitti || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The helper's stderr is preferred as the reason; when it is empty, for instance because
        // the program could not start, QProcess's own error text is used.
        const QString neden = QString::fromUtf8(p.readAllStandardError()).trimmed();
        *hata = QStringLiteral("PDF oluşturulamadı (%1): %2")
                    .arg(QFileInfo(program).fileName(), neden.isEmpty() ? p.errorString() : neden);
        // Only a timed-out helper can still be running at this point, so it is killed before
        // returning.
        if (!bitti) p.kill();
        return false;
    }
    return true;
}

bool RaporPdfUret(const QString& html, const QString& baslik, QByteArray* pdf, QString* hata) {
    QTemporaryDir gecici;
    // The target lives in its own temporary directory, which is deleted on return, after the bytes
    // have been read into *pdf.
    const QString hedef = gecici.filePath(QStringLiteral("rapor.pdf"));
    if (!RaporPdfYaz(html, hedef, baslik, hata)) return false;
    QFile f(hedef);
    if (!f.open(QIODevice::ReadOnly)) {
        *hata = QStringLiteral("PDF okunamadı: %1").arg(f.errorString());
        return false;
    }
    *pdf = f.readAll();
    return true;
}
