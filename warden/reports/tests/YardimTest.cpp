// The user guide Dosyalar/Yardım.pdf: the build printed it from its source, it is the guide (its
// title and sections), and the screens it names are the main window's commands, every one of them.
#include "Komutlar.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Returns the tool's standard output as UTF-8 after waiting up to 30 seconds; a tool that does not
// start or does not finish leaves the contains checks below to fail.
QString calistir(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(Yardim, GuideIsBuiltAndNamesOnlyScreensOfTheMainWindow) {
    const QString pdf = qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/Dosyalar/Yardım.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    const QString bilgi = calistir(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(bilgi.contains(QStringLiteral("Norvasta Warden Kullanım Kılavuzu"))) << bilgi.toStdString();
    // Accepts A4 in points (a width starting 594 or 595 by a height starting 841 or 842), so the
    // rounding in pdfinfo's output does not matter.
    EXPECT_TRUE(bilgi.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45][.0-9]* x 84[12]"))));   // A4
    // The "-" argument makes pdftotext write the text to standard output instead of a file.
    const QString metin = calistir(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* bolum : {"İlk adımlar", "Ekranlar ve temel görevleri", "Komut satırı", "Yedekleme ve geri yükleme",
                              "Bir arıza olduğunda"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(bolum))) << bolum;

    QFile kaynak(TestDatabase::sourceFile(QStringLiteral("Dosyalar/Yardım.htm")));
    ASSERT_TRUE(kaynak.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(kaynak.readAll());
    QSet<QString> komutlar;
    // The titles of the main window's commands: the set that the guide's screen names must match
    // exactly.
    for (const KomutTanimi& k : anaFormKomutlari()) komutlar << QString::fromUtf8(k.baslik);
    QSet<QString> anilan;
    const QRegularExpression ekran(QStringLiteral("<span class=\"ekran\">([^<]+)</span>"));
    // simplified() folds whitespace and line breaks inside a span, so a name wrapped across lines
    // in the HTML still equals its command title; a span with a nested tag does not match the
    // pattern at all.
    for (auto it = ekran.globalMatch(html); it.hasNext();) anilan << it.next().captured(1).simplified();
    // Checked both ways: every named screen is a command, and every command is named, so the two
    // sets must be equal.
    for (const QString& a : anilan) EXPECT_TRUE(komutlar.contains(a)) << "no such screen: " << a.toStdString();
    for (const QString& k : komutlar) EXPECT_TRUE(anilan.contains(k)) << "not in the guide: " << k.toStdString();
}

} // namespace
