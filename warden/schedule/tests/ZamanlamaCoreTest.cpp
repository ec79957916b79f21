// Settings file, message building and the transfer schedule's decisions (no server needed).
#include "EpostaMesaji.h"
#include "GeriCekilme.h"
#include "Kasa.h"
#include "OtoMailAyarlari.h"
#include "SmtpIstemci.h"
#include "ZamanlamaPlani.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Parses the "yyyy-MM-dd HH:mm" form into a local QDateTime; any other shape gives an invalid
// value, so the table rows must keep exactly this form.
QDateTime an(const char* metin) { return QDateTime::fromString(QString::fromLatin1(metin), QStringLiteral("yyyy-MM-dd HH:mm")); }

// Fills the first slots in order from the (time, date) pairs: two pairs set zaman[0], tarih[0],
// zaman[1] and tarih[1], and the remaining dates stay as OtoMailAyarlari sets them.
OtoMailAyarlari zamanlar(std::initializer_list<std::pair<const char*, const char*>> slotlar) {
    OtoMailAyarlari a;
    // With "00:00" in every slot, unused slots do not fire, which the first table row checks.
    a.zaman.fill(QStringLiteral("00:00"));
    int i = 0;
    for (const auto& [saat, tarih] : slotlar) {
        a.zaman[i] = QString::fromLatin1(saat);
        a.tarih[i] = QDate::fromString(QString::fromLatin1(tarih), Qt::ISODate);
        ++i;
    }
    return a;
}
} // namespace

TEST(TransferPlani, FixedTimesAndPeriod) {
    struct Satir {
        const char* ad;
        OtoMailAyarlari ayar;
        int periyot;
        const char* son;
        const char* simdi;
        bool baslar;
        QList<int> isaretli;
    };
    // Each row gives a name, the settings, the period in minutes, the last transfer (son), now
    // (simdi), whether a transfer starts and which slots are marked. Slot numbers start at 1, so
    // the 07:30 in the second slot shows as 2. A slot whose date is already today does not fire
    // again, while the day before does.
    const QList<Satir> tablo = {
        {"00:00 never fires", zamanlar({{"00:00", "2026-12-01"}}), 0, "2026-12-13 00:00", "2026-12-13 23:59", false, {}},
        {"07:30 fires after 07:30", zamanlar({{"00:00", "2026-12-01"}, {"07:30", "2026-12-12"}}), 0,
         "2026-12-13 09:00", "2026-12-13 09:00", true, {2}},
        {"not before its time", zamanlar({{"07:30", "2026-12-12"}}), 0, "2026-12-13 07:00", "2026-12-13 07:29", false, {}},
        {"once a day", zamanlar({{"07:30", "2026-12-13"}}), 0, "2026-12-13 07:00", "2026-12-13 12:00", false, {}},
        {"two due: one start, both marked", zamanlar({{"06:00", "2026-12-12"}, {"08:00", "2026-12-12"}}), 0,
         "2026-12-13 09:00", "2026-12-13 09:00", true, {1, 2}},
        {"garbage time is off", zamanlar({{"ab:cd", "2026-12-12"}}), 0, "2026-12-13 00:00", "2026-12-13 12:00", false, {}},
        {"period after it passed", zamanlar({}), 30, "2026-12-13 08:00", "2026-12-13 08:31", true, {}},
        {"period not yet", zamanlar({}), 30, "2026-12-13 08:00", "2026-12-13 08:29", false, {}},
        {"fixed time wins over period", zamanlar({{"08:00", "2026-12-12"}}), 30, "2026-12-13 07:00",
         "2026-12-13 08:05", true, {1}},
    };
    // The row is taken by value so that its period fields can be set without touching the table.
    for (Satir s : tablo) {
        s.ayar.periyot = s.periyot;
        // The period counts only when aktarimPeriyot is set; here the flag follows periyot > 0,
        // and the check after the loop covers a period with the flag off.
        s.ayar.aktarimPeriyot = s.periyot > 0;
        const TransferKarari k = ZamanlamaPlani::transferKarari(s.ayar, an(s.son), an(s.simdi));
        EXPECT_EQ(k.baslat, s.baslar) << s.ad;
        EXPECT_EQ(k.isaretle, s.isaretli) << s.ad;
        // periyottan is expected exactly when a transfer starts with no slot marked. In the last
        // row 65 minutes have passed against a 30-minute period, but the 08:00 slot is marked, so
        // periyottan is false.
        EXPECT_EQ(k.periyottan, s.baslar && s.isaretli.isEmpty()) << s.ad;
    }
    OtoMailAyarlari kapali = zamanlar({});
    kapali.periyot = 30;   // the period box not ticked: no periodic transfer
    EXPECT_FALSE(ZamanlamaPlani::transferKarari(kapali, an("2026-12-13 00:00"), an("2026-12-13 12:00")).baslat);
    // A Windows path with backslashes is expected to shrink to the bare file name.
    EXPECT_EQ(ZamanlamaPlani::programAdi(QStringLiteral("C:\\Program Files\\Veri\\Aktar.exe")), QStringLiteral("Aktar.exe"));
}

TEST(OtoMailDosyasi, RoundTripDefaultsAndSecret) {
    QTemporaryDir dir;
    // Called before anything is written, so the whole round trip runs with kullanim(false), the
    // case that the permission check at the end covers.
    Kasa::kullanim(false);
    OtoMailDosyasi dosya(dir.filePath(QStringLiteral("OtoMail.ini")));
    const QDate bugun(2026, 12, 13);

    OtoMailAyarlari bos = dosya.oku(bugun);   // no file: every default, dates today
    EXPECT_EQ(bos.port, QStringLiteral("587"));
    EXPECT_EQ(bos.baslik, QStringLiteral("Norvasta Rapor"));
    // The last checked slot, index 9, also defaults to "00:00".
    EXPECT_EQ(bos.zaman[9], QStringLiteral("00:00"));
    EXPECT_EQ(bos.tarih[0], bugun);

    OtoMailAyarlari a = bos;
    a.otoRapor = true;
    // The non-ASCII host and the ';' and '=' in the password check that characters which could
    // split an ini line survive the round trip.
    a.sunucu = QStringLiteral("posta.örnek.com.tr");
    a.parola = QStringLiteral("gizli;=şifre");
    // A port that is not a number is accepted here; portNumarasi() turns it into 25, as checked
    // after reading back.
    a.port = QStringLiteral("abc");
    a.periyot = 45;
    a.zaman[1] = QStringLiteral("07:30");
    ASSERT_TRUE(dosya.yaz(a, bugun));
    // The check reads a itself after yaz(), so yaz() updates the passed settings in place:
    // tarih[0] was today from oku() and comes back as the day before.
    EXPECT_EQ(a.tarih[0], bugun.addDays(-1));   // no date in the file yet: read back as yesterday

    const OtoMailAyarlari b = dosya.oku(bugun);
    EXPECT_TRUE(b.otoRapor);
    EXPECT_EQ(b.sunucu, a.sunucu);
    EXPECT_EQ(b.parola, a.parola);
    EXPECT_EQ(b.periyot, 45);
    EXPECT_EQ(b.zaman[1], QStringLiteral("07:30"));
    EXPECT_EQ(b.portNumarasi(), 25);   // a port that is not a number
    // Without a keyring the password stays in the file, which nobody else may read.
    EXPECT_EQ(QFile(dosya.yol()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// dakika(n) is the wait after the n-th failure: 0 for none, then 2^(n-1) minutes, capped at 60, so
// n=7 would give 64 and yields 60.
TEST(GeriCekilme, DoublesUpToAnHour) {
    const int beklenen[] = {0, 1, 2, 4, 8, 16, 32, 60, 60, 60};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(GeriCekilme::dakika(n), beklenen[n]) << n;
    EXPECT_EQ(GeriCekilme::dakika(1000), 60);
    // sonrakiDeneme adds that wait to the failure time: three failures at 09:00 mean a 4-minute
    // wait, so the next try is at 09:04.
    EXPECT_EQ(GeriCekilme::sonrakiDeneme(an("2026-12-13 09:00"), 3), an("2026-12-13 09:04"));
}

TEST(EpostaMesaji, EncodingsOnTheWire) {
    using namespace EpostaKodlama;
    struct Satir {
        QByteArray girdi, beklenen;
    };
    // The rows cover '=' escaped as =3D, a space before a line break kept visible as =20 with the
    // bare \n turned into CRLF, bytes above 127 written in hex, and an 80-character line split
    // after 75 characters with a soft '=' break. An existing CRLF passes through unchanged.
    const QList<Satir> qp = {
        {"a=b", "a=3Db"},
        {"son bosluk \nx", "son bosluk=20\r\nx"},
        {QByteArray("\xFE\xF0", 2), "=FE=F0"},
        {QByteArray(80, 'x'), QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x')},
        {"a\r\nb", "a\r\nb"},
    };
    for (const Satir& s : qp) EXPECT_EQ(quotedPrintable(s.girdi), s.beklenen) << s.girdi.constData();

    // iso88599Uyar decides whether the text can be sent in ISO-8859-9; karakterSeti() further down
    // picks UTF-8 when it cannot, as the euro case at the end shows.
    EXPECT_TRUE(iso88599Uyar(QStringLiteral("İşçi Ğüzel ıöç")));
    EXPECT_FALSE(iso88599Uyar(QStringLiteral("5 €")));
    EXPECT_FALSE(iso88599Uyar(QStringLiteral("Ðý")));   // Latin-1 letters ISO-8859-9 replaced
    // Pure ASCII stays as it is. Anything else becomes a Q-encoded word where a space is '_': ç is
    // the single byte =E7 in ISO-8859-9, while € takes three UTF-8 bytes.
    EXPECT_EQ(baslikKodla(QStringLiteral("Rapor"), "ISO-8859-9"), QByteArray("Rapor"));
    EXPECT_EQ(baslikKodla(QStringLiteral("Geç Gelenler"), "ISO-8859-9"), QByteArray("=?ISO-8859-9?Q?Ge=E7_Gelenler?="));
    EXPECT_EQ(baslikKodla(QStringLiteral("€"), "UTF-8"), QByteArray("=?UTF-8?Q?=E2=82=AC?="));
    // Sixty ş are 120 UTF-8 bytes, or 360 characters as =XX, so the header must fold into several
    // encoded words; every folded line, its leading whitespace trimmed, must stay within 75
    // characters.
    const QByteArray uzun = baslikKodla(QString(60, QChar(u'ş')), "UTF-8");
    for (const QByteArray& satir : uzun.split('\n')) EXPECT_LE(satir.trimmed().size(), 75);

    // The offset is given explicitly as three hours, so the expected date string carries +0300
    // whatever the machine's own zone is.
    const QDateTime t(QDate(2026, 12, 7), QTime(8, 5, 9), QTimeZone(3 * 3600));
    EXPECT_EQ(rfc2822Tarih(t), QByteArray("Mon, 07 Dec 2026 08:05:09 +0300"));

    EpostaMesaji m{QStringLiteral("rapor@firma.com.tr"), QStringLiteral("ayse@firma.com.tr"),
                   QStringLiteral("Norvasta Rapor : [Günlük]"), QStringLiteral("<p>Şule</p>"), t};
    // Every character of this message fits ISO-8859-9, ü and Ş included, so that charset is
    // chosen.
    EXPECT_EQ(m.karakterSeti(), QByteArray("ISO-8859-9"));
    const QByteArray tel = m.olustur();
    // The subject's ':', '[' and ']' appear as =3A, =5B and =5D, and the body's Ş is the byte
    // 0xDE, written as =DE by quoted-printable.
    EXPECT_TRUE(tel.contains("Subject: =?ISO-8859-9?Q?Norvasta_Rapor_=3A_=5BG=FCnl=FCk=5D?="));
    EXPECT_TRUE(tel.contains("Content-Type: text/html; charset=\"ISO-8859-9\""));
    EXPECT_TRUE(tel.contains("<p>=DEule</p>"));
    EXPECT_TRUE(tel.contains("Message-ID: <"));
    // The report's own charset declaration follows the part's.
    m.html = QStringLiteral("<meta charset=\"utf-8\">\n<meta "
                            "content=\"text/html; charset=UTF-8\">\n<p>utf-8 yazısı</p>");
    // Both meta forms, charset= and content with charset=, are rewritten to the part's charset,
    // here ISO-8859-9; quoted-printable then writes their '=' as =3D.
    const QByteArray iso = m.olustur();
    EXPECT_TRUE(iso.contains("<meta charset=3D\"ISO-8859-9\">")) << iso.constData();
    EXPECT_TRUE(iso.contains("charset=3DISO-8859-9\">")) << iso.constData();
    EXPECT_TRUE(iso.contains("<p>utf-8 yaz=FDs=FD</p>"));
    // A single € switches the whole message to UTF-8.
    m.html = QStringLiteral("<p>5 €</p>");
    EXPECT_EQ(m.karakterSeti(), QByteArray("UTF-8"));
}

// The message as a mail program reads it (Python's email parser): the plain-text rendering and
// the HTML as alternatives, the PDF as an attachment with its Turkish name.
TEST(EpostaMesaji, AlternativeTextAndHtmlWithThePdfAttached) {
    EpostaMesaji m{QStringLiteral("rapor@firma.com.tr"), QStringLiteral("ayse@firma.com.tr"), QStringLiteral("Rapor"),
                   QStringLiteral("<html><head><style>td{}</style></head><body><h1>Günlük Geçiş Listesi</h1><table>"
                                  "<tr><th>Tarih</th><th>Saat</th><th>Kart No</th></tr>"
                                  "<tr><td>07.12.2026</td><td>07:30:00</td><td>000127</td></tr></table></body></html>"),
                   QDateTime(QDate(2026, 12, 7), QTime(8, 0))};
    // The script parses the message with Python's standard email package and prints the MIME tree,
    // the plain-text body, whether the HTML part still holds the table cell, and each attachment's
    // name, decoded size and first five bytes.
    const char* okuyucu = R"(
import sys, email, email.policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)
def dolas(p, d=0):
    print('  ' * d + p.get_content_type() + ((' ' + p.get_filename()) if p.get_filename() else ''))
    if p.is_multipart():
        for c in p.iter_parts(): dolas(c, d + 1)
dolas(m)
print('DUZ:' + m.get_body(('plain',)).get_content().replace('\r\n', '\n'))
print('HTML:' + str('<td>000127</td>' in m.get_body(('html',)).get_content()))
for e in m.iter_attachments(): print('EK:%s %d %s' % (e.get_filename(), len(e.get_content()), e.get_content()[:5]))
)";
    // Writes the message to a temporary file and runs the script on it; a non-zero exit fails the
    // test and shows Python's error output.
    auto oku = [&](const QByteArray& tel) {
        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("m.eml")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tel);
        f.close();
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(okuyucu), f.fileName()});
        p.waitForFinished(20000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The plain-text rendering is the heading, a blank line, then one line per table row with the
    // cells joined by " | "; the style block leaves no trace.
    const QString duzMetin = QStringLiteral("DUZ:Günlük Geçiş Listesi\n\nTarih | Saat | Kart No\n07.12.2026 | 07:30:00 | 000127\n");
    EXPECT_EQ(oku(m.olustur()), QStringLiteral("multipart/alternative\n  text/plain\n  text/html\n") + duzMetin +
                                    QStringLiteral("\nHTML:True\n"));

    // The 9-byte header plus the bytes 0 to 255 repeated give 3009 bytes holding every byte value;
    // the decoded size printed after EK: must match.
    QByteArray pdf("%PDF-1.4 ");
    for (int i = 0; i < 3000; ++i) pdf += char(i % 256);
    m.ekler << EpostaMesaji::Ek{QStringLiteral("Aylık Puantaj.pdf"), QByteArrayLiteral("application/pdf"), pdf};
    const QByteArray tel = m.olustur();
    // Every line, the encoded attachment included, stays within 78 characters; splitting on '\n'
    // leaves the '\r' on each line, so it is counted too.
    for (const QByteArray& satir : tel.split('\n')) EXPECT_LE(satir.size(), 78);   // no line beyond the limit
    // With an attachment the alternative part moves under multipart/mixed, and the file name comes
    // back with its Turkish letters intact.
    EXPECT_EQ(oku(tel), QStringLiteral("multipart/mixed\n  multipart/alternative\n    text/plain\n    text/html\n"
                                       "  application/pdf Aylık Puantaj.pdf\n") +
                            duzMetin + QStringLiteral("\nHTML:True\nEK:Aylık Puantaj.pdf %1 b'%PDF-'\n").arg(pdf.size()));
}

TEST(SmtpIstemci, AddressThatWouldAddACommandIsRefusedBeforeConnecting) {
    SmtpIstemci istemci({QStringLiteral("127.0.0.1"), 1});
    // A CRLF followed by a second RCPT TO, a '>' followed by a bare newline and DATA, and an
    // address already wrapped in angle brackets are each refused.
    for (const char* kime : {"a@b.c\r\nRCPT TO:<x@y.z>", "a@b.c>\nDATA", "<a@b.c>"}) {
        EXPECT_FALSE(istemci.gonder(QStringLiteral("rapor@firma.com.tr"), QString::fromLatin1(kime), "x"));
        EXPECT_TRUE(istemci.hata().startsWith(QStringLiteral("Geçersiz e-posta adresi"))) << istemci.hata().toStdString();
    }
}
