// The web view in a real browser (Debian's chromium, headless, over TLS with the certificate the
// program makes at its first start): admin and the restricted demo user log in and read the
// muster list, whose rows are checked against the passes the test wrote; a new pass appears
// without a reload; no page scrolls sideways on a phone.
#include "CoreApp.h"
#include "TestDatabase.h"
#include "WebSunucusu.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QSet<QString> kume(const QJsonValue& v) {
    QSet<QString> s;
    for (const QJsonValue& x : v.toArray()) s.insert(x.toString());
    return s;
}

class WebTarayiciTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(WEB_NODE_DIR "/node_modules/puppeteer-core/package.json")))
            << "puppeteer-core is missing from " WEB_NODE_DIR " (scripts/setup installs it)";
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(tdb.writeSettingsFile(dir.path(), QStringLiteral("[Web]\r\nAdres=127.0.0.1\r\n")));
        // Nobody inside but the persons of this test: one of Üretim (ayse sees it), one of Muhasebe
        // (assigned to her but not visible), one of İdari İşler (not hers); a second of Üretim comes later.
        Db& db = tdb.db();
        ASSERT_TRUE(db.run(QStringLiteral("delete from access_hareketler")));
        ASSERT_TRUE(db.run(QStringLiteral("delete from ziyaretci_hareket")));
        ASSERT_TRUE(db.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, Departman) values "
                                          "(9001, '009001', 'Gökçe', 'Işıklı', 1), (9002, '009002', 'Hakan', 'Sayar', 3), "
                                          "(9003, '009003', 'Nur', 'Ekinci', 2), (9004, '009004', 'Mert', 'Ocak', 1)")));
        for (int id : {9001, 9002, 9003}) ASSERT_TRUE(gecis(id));
    }
    bool gecis(int personel) {
        // A minute ago, but never before today's midnight (the list's window starts there).
        const QDateTime simdi = QDateTime::currentDateTime();
        const QDateTime t = std::max(simdi.addSecs(-60), QDateTime(simdi.date(), QTime(0, 0)));
        return tdb.db().run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, "
                                           "GirisCikisDurum) values (?, ?, ?, 1, 1, 1, 1)"),
                            {personel, t.date().toString(Qt::ISODate), t.time().toString(QStringLiteral("HH:mm:ss"))});
    }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    QTemporaryDir dir;
    WebSunucusu web;
};

TEST_F(WebTarayiciTest, AdminAndRestrictedUserReadTheLiveMusterListOnAPhone) {
    QString hata;
    ASSERT_TRUE(web.baslat(dir.path(), {}, &hata)) << hata.toStdString();
    ASSERT_TRUE(web.adres().startsWith(QStringLiteral("https://"))) << web.adres().toStdString();
    // First start without a certificate: a self-signed pair, the key owner-only, the fingerprint printed.
    EXPECT_TRUE(web.cikti().contains(QStringLiteral("parmak izi (SHA-256) "))) << web.cikti().toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("warden-web.key"))).permissions() & 0x0077, 0);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("warden-web.key"))).isReadable());

    const QString ekranlar = QDir(qEnvironmentVariable("SUITE_BIN_DIR")).filePath(QStringLiteral("../tests/web"));
    QProcess node;
    node.setWorkingDirectory(QStringLiteral(WEB_NODE_DIR));
    node.setProcessChannelMode(QProcess::SeparateChannels);
    node.start(QStringLiteral("node"), {QStringLiteral(WEB_NODE_DIR "/tarayici.mjs"), web.adres(), ekranlar});
    ASSERT_TRUE(node.waitForStarted(10000));
    QMap<QString, QJsonObject> adimlar;
    QByteArray tampon;
    while (node.state() != QProcess::NotRunning || node.bytesAvailable() > 0) {
        if (!node.canReadLine() && !node.waitForReadyRead(180000) && node.state() != QProcess::NotRunning) break;
        while (node.canReadLine()) {
            const QJsonObject o = QJsonDocument::fromJson(node.readLine()).object();
            const QString adim = o.value(QStringLiteral("adim")).toString();
            adimlar.insert(adim, o);
            if (adim == QLatin1String("yeniGecisBekleniyor")) {
                ASSERT_TRUE(gecis(9004));
                node.write("P9004\n");
                node.closeWriteChannel();
            }
        }
        if (node.state() == QProcess::NotRunning && !node.canReadLine()) break;
    }
    node.waitForFinished(30000);
    ASSERT_FALSE(adimlar.contains(QStringLiteral("hata")))
        << adimlar.value(QStringLiteral("hata")).value(QStringLiteral("mesaj")).toString().toStdString()
        << QString::fromUtf8(node.readAllStandardError()).toStdString();

    const QJsonObject admin = adimlar.value(QStringLiteral("admin"));
    EXPECT_EQ(admin.value(QStringLiteral("yol")).toString(), QStringLiteral("/iceridekiler"));
    EXPECT_EQ(kume(admin.value(QStringLiteral("satirlar"))), (QSet<QString>{"P9001", "P9002", "P9003"}));
    EXPECT_EQ(admin.value(QStringLiteral("site")).toString(), QStringLiteral("3"));
    const QJsonArray cerezler = admin.value(QStringLiteral("cerezler")).toArray();
    ASSERT_EQ(cerezler.size(), 1);
    const QJsonObject cerez = cerezler.first().toObject();
    EXPECT_TRUE(cerez.value(QStringLiteral("httpOnly")).toBool());
    EXPECT_TRUE(cerez.value(QStringLiteral("secure")).toBool());
    EXPECT_EQ(cerez.value(QStringLiteral("sameSite")).toString(), QStringLiteral("Strict"));

    const QJsonObject yeni = adimlar.value(QStringLiteral("yeniGecis"));
    EXPECT_TRUE(yeni.value(QStringLiteral("ayniSayfa")).toBool()) << "the page was reloaded";
    EXPECT_EQ(kume(yeni.value(QStringLiteral("satirlar"))), (QSet<QString>{"P9001", "P9002", "P9003", "P9004"}));
    const QJsonObject suzgec = adimlar.value(QStringLiteral("suzgec"));
    EXPECT_EQ(kume(suzgec.value(QStringLiteral("satirlar"))), (QSet<QString>{"P9001"})) << "typed IŞIK finds Işıklı";
    EXPECT_TRUE(suzgec.value(QStringLiteral("ayniSayfa")).toBool());

    const QJsonObject ekran = adimlar.value(QStringLiteral("ekranlar"));
    const QJsonObject tasmalar = ekran.value(QStringLiteral("tasmalar")).toObject();
    EXPECT_EQ(tasmalar.size(), 9);
    for (auto it = tasmalar.begin(); it != tasmalar.end(); ++it) EXPECT_LE(it.value().toInt(), 0) << it.key().toStdString();
    EXPECT_TRUE(QFileInfo::exists(ekranlar + QStringLiteral("-iceridekiler-390.png")));
    // The demo's monitor has three refused decisions; each is marked.
    EXPECT_EQ(ekran.value(QStringLiteral("reddedilen")).toInt(), 3);

    EXPECT_EQ(adimlar.value(QStringLiteral("cikis")).value(QStringLiteral("yol")).toString(), QStringLiteral("/giris"));
    const QJsonObject ayse = adimlar.value(QStringLiteral("ayse"));
    EXPECT_EQ(kume(ayse.value(QStringLiteral("satirlar"))), (QSet<QString>{"P9001", "P9004"})) << "no hidden person";
    EXPECT_EQ(ayse.value(QStringLiteral("site")).toString(), QStringLiteral("2"));
}

} // namespace
