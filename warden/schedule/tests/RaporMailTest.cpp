// Scheduled report mails end to end: the test database, the scheduled tasks' pass, the SMTP
// client and a local STARTTLS sink (aiosmtpd).
#include "Clock.h"
#include "CoreApp.h"
#include "Kasa.h"
#include "TestDatabase.h"
#include "ProgramFolder.h"
#include "ZamanlamaKomutlari.h"
#include "SmtpSink.h"
#include "ZamanlanmisGorevler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <utility>
#include <gtest/gtest.h>

namespace {
// Makes a self-signed certificate for 127.0.0.1 in dir.
bool sertifikaYap(const QString& dir) {
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"), QStringLiteral("-out"),
             dir + QStringLiteral("/cert.pem")});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

class RaporMail : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        Kasa::kullanim(false);
        ASSERT_TRUE(m_db.ok()) << m_db.error().toStdString();
        Clock::install(&m_saat);
        // Three users: 11 and 12 with addresses, 13 without "@".
        ASSERT_TRUE(m_db.db().run(QStringLiteral(
            "insert into kullanicilar (ID, Adi, MailAdres, GruplaraTamYetkili, YetkiGruplamaTipi) values "
            "(11,'Zeynep','zeynep@firma.com.tr',1,1),(12,'Ali','ali@firma.com.tr',0,3),(13,'Can','can.firma',0,1)")));
    }
    void TearDown() override { Clock::install(nullptr); }

    int raporEkle(const QString& kullanicilar, const QString& saat = QStringLiteral("08:00:00")) {
        EXPECT_TRUE(m_db.db().run(
            QStringLiteral("insert into zamanlanmis_raporlar (RaporAdi, RaporDosyaAdi, GonderimSaati, GonderimTarihi,"
                           " BaslaGun, BitisGun, Kullanicilar) values ('Günlük Geçişler','GunlukGecis',?,?,7,1,?)"),
            {saat, QDate(2026, 12, 12), kullanicilar}));
        return m_db.db().scalar(QStringLiteral("select max(id) from zamanlanmis_raporlar")).toInt();
    }

    // The scheduled tasks of a program folder (`klasor`, default the test's own) whose settings
    // point at the sink; `araya` runs once before the first report run (another scheduler's pass
    // while this one is sending).
    ZamanlanmisGorevler gorevler(int port, bool ssl = false, const QString& ca = {}, const QString& klasor = {}) {
        OtoMailDosyasi dosya((klasor.isEmpty() ? m_dir.path() : klasor) + QStringLiteral("/OtoMail.ini"));
        OtoMailAyarlari a = dosya.oku(m_saat.now().date());
        a.otoRapor = true;
        a.sunucu = QStringLiteral("127.0.0.1");
        a.port = QString::number(port);
        a.kimden = QStringLiteral("rapor@firma.com.tr");
        a.ssl = ssl;
        a.caDosyasi = ca;
        if (ssl) {
            a.kullanici = QStringLiteral("warden");
            a.parola = QStringLiteral("s3cr=t");
        }
        dosya.yaz(a, m_saat.now().date());
        ZamanlamaBaglantilari b;
        b.raporUret = [this](const RaporIstegi& i, QString* html, QString* hata) {
            m_istekler << i;
            if (m_araya) std::exchange(m_araya, {})();
            if (i.kullaniciId == m_bozukKullanici) {
                *hata = QStringLiteral("betik hatası");
                return false;
            }
            *html = QStringLiteral("<html><body><h1>Rapor</h1><p>Kullanıcı %1</p></body></html>").arg(i.kullaniciId);
            return true;
        };
        b.pdfUret = m_pdfUret;
        return ZamanlanmisGorevler(m_db.db(), dosya, b);
    }

    QDate gonderimTarihi(int id) {
        return m_db.db().scalar(QStringLiteral("select GonderimTarihi from zamanlanmis_raporlar where id=?"), {id}).toDate();
    }

    TestDatabase m_db{TestDatabase::SharedTables};
    FixedClock m_saat{QDateTime(QDate(2026, 12, 13), QTime(7, 59))};
    QTemporaryDir m_dir;
    QList<RaporIstegi> m_istekler;
    int m_bozukKullanici = 0;
    std::function<void()> m_araya;
    PdfUretici m_pdfUret;
};

// Recipients of each message the sink got, one entry per copy.
QStringList alicilari(const QStringList& posta) {
    QStringList l;
    for (const QString& m : posta)
        for (const QString& satir : m.split(QLatin1Char('\n')))
            if (satir.startsWith(QStringLiteral("to "))) l << satir.mid(3).trimmed();
    l.sort();
    return l;
}
} // namespace

TEST_F(RaporMail, DueRowSentOnceADayToEachRecipientWithItsOwnVisibility) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    const int id = raporEkle(QStringLiteral("Tümü"));
    auto g = gorevler(sink.port());

    EXPECT_TRUE(g.pas().isEmpty());   // 07:59: not yet due
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    const QStringList satirlar = g.pas();
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral("gönderildi (2 alıcı)"))) << satirlar[0].toStdString();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 13));

    // Users in the order of their names; the one without "@" skipped; period 7 days back to yesterday.
    ASSERT_EQ(m_istekler.size(), 2);
    EXPECT_EQ(m_istekler[0].kullaniciId, 12);
    EXPECT_EQ(m_istekler[0].grupTipi, 3);
    EXPECT_EQ(m_istekler[0].tumGruplar, 0);
    EXPECT_EQ(m_istekler[1].kullaniciId, 11);
    EXPECT_EQ(m_istekler[1].tumGruplar, 1);
    EXPECT_EQ(m_istekler[0].baslangic, QDate(2026, 12, 6));
    EXPECT_EQ(m_istekler[0].bitis, QDate(2026, 12, 12));
    EXPECT_EQ(m_istekler[0].dosyaAdi, QStringLiteral("GunlukGecis"));

    const QStringList posta = sink.mesajlar();
    ASSERT_EQ(posta.size(), 2);
    EXPECT_TRUE(posta[0].contains(QStringLiteral("to ali@firma.com.tr")));
    EXPECT_TRUE(posta[0].contains(QStringLiteral("Subject: =?ISO-8859-9?Q?Norvasta_Rapor_=3A_=5BG=FCnl=FCk_Ge=E7i=FEler=5D?=")));
    EXPECT_TRUE(posta[0].contains(QStringLiteral("charset=\"ISO-8859-9\"")));
    EXPECT_TRUE(posta[0].contains(QStringLiteral("Kullan=FDc=FD 12")));

    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(18, 0)));
    EXPECT_TRUE(g.pas().isEmpty());   // delivered today: not again
    EXPECT_EQ(sink.mesajlar().size(), 2);
}

TEST_F(RaporMail, FailedRecipientKeepsTheRowDueAndNobodyGetsASecondCopy) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    m_db.db().run(QStringLiteral("update kullanicilar set MailAdres='ret@firma.com.tr' where ID=11"));
    const int id = raporEkle(QStringLiteral("11;12"));
    auto g = gorevler(sink.port());
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));

    const QStringList ilk = g.pas();
    ASSERT_EQ(ilk.size(), 1);
    EXPECT_TRUE(ilk[0].contains(QStringLiteral("gönderilemedi"))) << ilk[0].toStdString();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 12));   // still due
    EXPECT_EQ(sink.mesajlar().size(), 1);                  // Ali got his

    m_db.db().run(QStringLiteral("update kullanicilar set MailAdres='zeynep@firma.com.tr' where ID=11"));
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 1)));   // the first back-off (1 minute) has run out
    g.pas();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 13));
    const QStringList posta = sink.mesajlar();
    ASSERT_EQ(posta.size(), 2);   // only Zeynep's this time
    EXPECT_TRUE(posta[1].contains(QStringLiteral("to zeynep@firma.com.tr")));

    // A report run that fails serves nobody for that recipient either.
    const int ikinci = raporEkle(QStringLiteral("12"));
    m_bozukKullanici = 12;
    g.pas();
    EXPECT_EQ(gonderimTarihi(ikinci), QDate(2026, 12, 12));
    // A row whose recipients have no usable address stays due without a report run.
    const int ucuncu = raporEkle(QStringLiteral("13"));
    const int istekler = int(m_istekler.size());
    g.pas();
    EXPECT_EQ(gonderimTarihi(ucuncu), QDate(2026, 12, 12));
    EXPECT_EQ(m_istekler.size(), istekler);   // row 2 waits for its back-off
}

TEST_F(RaporMail, DeliveryDateThatCannotBeWrittenSendsNobodyASecondCopy) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    const int id = raporEkle(QStringLiteral("Tümü"));
    auto g = gorevler(sink.port());
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    ASSERT_TRUE(m_db.db().run(QStringLiteral(
        "create trigger tarih_yazilmaz before update on zamanlanmis_raporlar for each row "
        "signal sqlstate '45000' set message_text='kilitli'")));
    const QStringList ilk = g.pas();
    EXPECT_TRUE(ilk.join('\n').contains(QStringLiteral("tarihi yazılamadı"))) << ilk.join('\n').toStdString();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 12));
    EXPECT_EQ(sink.mesajlar().size(), 2);

    // Still due in the next pass, but both recipients already have it.
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 1)));
    g.pas();
    EXPECT_EQ(sink.mesajlar().size(), 2);
    ASSERT_TRUE(m_db.db().run(QStringLiteral("drop trigger tarih_yazilmaz")));
    g.pas();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 13));
    EXPECT_EQ(sink.mesajlar().size(), 2);
}

TEST_F(RaporMail, UnreachableServerLeavesEverythingDue) {
    const int id = raporEkle(QStringLiteral("Tümü"));
    auto g = gorevler(bosPort());
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    const QStringList satirlar = g.pas();
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_TRUE(satirlar[0].contains(QStringLiteral("SMTP bağlantısı kurulamadı"))) << satirlar[0].toStdString();
    EXPECT_TRUE(m_istekler.isEmpty());
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 12));
}

TEST_F(RaporMail, StartTlsWithLoginAndCertificateCheck) {
    ASSERT_TRUE(sertifikaYap(m_dir.path()));
    const QString sertifika = m_dir.filePath(QStringLiteral("cert.pem"));
    SmtpSink sink({QStringLiteral("--tls"), sertifika, m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("--user"),
                   QStringLiteral("warden"), QStringLiteral("s3cr=t")});
    ASSERT_TRUE(sink.hazir());
    const int id = raporEkle(QStringLiteral("12"));
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));

    // A self-signed certificate is refused while its CA file is not named.
    {
        auto g = gorevler(sink.port(), true);
        const QStringList satirlar = g.pas();
        ASSERT_EQ(satirlar.size(), 1);
        EXPECT_TRUE(satirlar[0].contains(QStringLiteral("gönderilemedi")));
        EXPECT_FALSE(satirlar[0].contains(QStringLiteral("s3cr=t")));
        EXPECT_EQ(sink.mesajlar().size(), 0);
    }
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 1)));   // after the failure's back-off
    auto g = gorevler(sink.port(), true, sertifika);
    g.pas();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 13));
    ASSERT_EQ(sink.mesajlar().size(), 1);

    // Without TLS the server (which requires it) refuses: no login in the clear.
    const int ikinci = raporEkle(QStringLiteral("11"));
    QTemporaryDir baskaKlasor;   // the scheduler above holds this folder's lock
    auto duz = gorevler(sink.port(), false, {}, baskaKlasor.path());
    duz.pas();
    EXPECT_EQ(gonderimTarihi(ikinci), QDate(2026, 12, 12));
}

TEST_F(RaporMail, TestMailLeavesTheDeliveryDateAlone) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    const int id = raporEkle(QStringLiteral("11"), QStringLiteral("23:00:00"));
    auto g = gorevler(sink.port());
    const RaporTeslimi::Sonuc s = g.testMaili(id);
    EXPECT_TRUE(s.tamam());
    EXPECT_EQ(sink.mesajlar().size(), 1);
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 12));
}

// A row with the PDF box ticked carries the report's PDF, named after the report; a PDF that
// cannot be made fails that recipient only, with the reason.
TEST_F(RaporMail, RowWithPdfFlagAttachesTheReport) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    const int id = raporEkle(QStringLiteral("11;12"));
    OtoMailDosyasi(m_dir.filePath(QStringLiteral("OtoMail.ini"))).pdfEkiYaz(id, true);
    QStringList basliklar;
    m_pdfUret = [&](const QString& html, const QString& baslik, QByteArray* pdf, QString* hata) {
        basliklar << baslik;
        if (html.contains(QStringLiteral("Kullanıcı 12"))) {
            *hata = QStringLiteral("yazıcı çalışmadı");
            return false;
        }
        *pdf = QByteArrayLiteral("%PDF-1.4 deneme");
        return true;
    };
    m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(8, 0, 5)));
    auto g = gorevler(sink.port());
    const RaporTeslimi::Sonuc s = g.testMaili(id);
    EXPECT_EQ(basliklar, (QStringList{QStringLiteral("Günlük Geçişler"), QStringLiteral("Günlük Geçişler")}));
    EXPECT_EQ(s.sunulan, QList<int>{11});
    ASSERT_EQ(s.hatalar.size(), 1);
    EXPECT_TRUE(s.hatalar[0].contains(QStringLiteral("ali@firma.com.tr: PDF eki oluşturulamadı: yazıcı çalışmadı")))
        << s.hatalar[0].toStdString();
    const QStringList posta = sink.mesajlar();
    ASSERT_EQ(posta.size(), 1);
    EXPECT_TRUE(posta[0].contains(QStringLiteral("Content-Type: multipart/mixed;")));
    EXPECT_TRUE(posta[0].contains(QStringLiteral("Content-Type: multipart/alternative;")));
    EXPECT_TRUE(posta[0].contains(QStringLiteral("filename*=UTF-8''G%C3%BCnl%C3%BCk%20Ge%C3%A7i%C5%9Fler.pdf")));
    EXPECT_TRUE(posta[0].contains(QString::fromLatin1(QByteArrayLiteral("%PDF-1.4 deneme").toBase64())));

    // Without the box the same row sends the HTML alone.
    OtoMailDosyasi(m_dir.filePath(QStringLiteral("OtoMail.ini"))).pdfEkiYaz(id, false);
    basliklar.clear();
    auto g2 = gorevler(sink.port());
    EXPECT_TRUE(g2.testMaili(id).tamam());
    EXPECT_TRUE(basliklar.isEmpty());
    EXPECT_FALSE(sink.mesajlar().last().contains(QStringLiteral("multipart/mixed")));
}

TEST_F(RaporMail, ShownReportMailedOneMessagePerAddress) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    ProgramFolder::set(m_dir.path());
    QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar"));
    OtoMailDosyasi dosya;
    QString hata;
    // Not configured yet: a clear refusal, nothing sent.
    EXPECT_FALSE(ZamanlamaKomutlari::tekMesajGonder(QStringLiteral("a@b.c"), QStringLiteral("x"), QStringLiteral("y"), &hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("ayarlanmamış")));
    OtoMailAyarlari a = dosya.oku(m_saat.now().date());
    a.sunucu = QStringLiteral("127.0.0.1");
    a.port = QString::number(sink.port());
    a.kimden = QStringLiteral("rapor@firma.com.tr");
    ASSERT_TRUE(dosya.yaz(a, m_saat.now().date()));
    for (const char* adres : {"ayse@firma.com.tr", "mehmet@firma.com.tr"})
        EXPECT_TRUE(ZamanlamaKomutlari::tekMesajGonder(QString::fromLatin1(adres), QStringLiteral("Norvasta Rapor"),
                                                       QStringLiteral("<p>Geç gelenler</p>"), &hata))
            << hata.toStdString();
    const QStringList posta = sink.mesajlar();
    ASSERT_EQ(posta.size(), 2);
    EXPECT_TRUE(posta[1].contains(QStringLiteral("to mehmet@firma.com.tr")));
    EXPECT_TRUE(posta[1].contains(QStringLiteral("Ge=E7 gelenler")));
}

// A recipient that keeps failing: the row is tried again after 1, 2, 4 ... minutes, not in every
// pass, and the log says when. The served recipient never gets a second copy, also when the
// retry runs in a scheduler that never saw the settings file of the first (a restart with a
// settings folder that could not be written, another machine).
TEST_F(RaporMail, FailingRecipientBacksOffAndServedOnesAreRememberedInTheDatabase) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    m_db.db().run(QStringLiteral("update kullanicilar set MailAdres='ret@firma.com.tr' where ID=11"));
    const int id = raporEkle(QStringLiteral("11;12"));
    auto g = gorevler(sink.port());
    const QDateTime dokuz(QDate(2026, 12, 13), QTime(9, 0));
    QStringList log;
    // Every 10 s for 8 minutes, as the timer does.
    for (int sn = 0; sn <= 8 * 60; sn += 10) {
        m_saat.set(dokuz.addSecs(sn));
        if (sn != 60) {
            log += g.pas();
            continue;
        }
        // At 09:01 the pass runs in a new process without a settings file that remembers anything.
        QTemporaryDir baska;
        auto yeni = gorevler(sink.port(), false, {}, baska.path());
        log += yeni.pas();
    }
    // Tries at 09:00, 09:01 (the other scheduler), 09:03 and 09:07; Ali's report ran once.
    int aliRaporu = 0;
    for (const RaporIstegi& i : m_istekler) aliRaporu += i.kullaniciId == 12;
    EXPECT_EQ(aliRaporu, 1);
    EXPECT_EQ(m_istekler.size(), 5) << log.join('\n').toStdString();
    EXPECT_EQ(alicilari(sink.mesajlar()), QStringList{QStringLiteral("ali@firma.com.tr")});
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 12));
    const QString hepsi = log.join('\n');
    EXPECT_TRUE(hepsi.contains(QStringLiteral("1. başarısız deneme, sonraki deneme 1 dakika sonra (09:01)"))) << hepsi.toStdString();
    EXPECT_TRUE(hepsi.contains(QStringLiteral("3. başarısız deneme, sonraki deneme 4 dakika sonra (09:07)"))) << hepsi.toStdString();

    // Once it succeeds the back-off is gone: the next day's delivery runs at its time.
    m_db.db().run(QStringLiteral("update kullanicilar set MailAdres='zeynep@firma.com.tr' where ID=11"));
    m_saat.set(dokuz.addSecs(15 * 60));
    g.pas();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 13));
    m_saat.set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    g.pas();
    EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 14));
    EXPECT_EQ(alicilari(sink.mesajlar()).count(QStringLiteral("ali@firma.com.tr")), 2);   // one a day
}

// Two schedulers at once: on one program folder only one works; on two machines sharing the
// database (two folders) the row is claimed before it is sent. Each recipient gets one copy.
TEST_F(RaporMail, TwoSchedulersSendEachReportOnce) {
    SmtpSink sink;
    ASSERT_TRUE(sink.hazir());
    struct Durum {
        const char* ad;
        bool ayniKlasor;
        const char* satir;   // what the second scheduler says, if anything
    };
    for (const Durum& d : {Durum{"one program folder", true, "başka bir süreçte çalışıyor"},
                           Durum{"two machines, one database", false, nullptr}}) {
        SCOPED_TRACE(d.ad);
        const int id = raporEkle(QStringLiteral("Tümü"));
        QTemporaryDir ikinciKlasor;
        auto birinci = gorevler(sink.port());
        // The second one has a temporary folder of its own (a service with a private one): the
        // lock must still be the same.
        QTemporaryDir ozelTmp;
        const QByteArray eskiTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", ozelTmp.path().toLocal8Bit());
        auto ikinci = gorevler(sink.port(), false, {}, d.ayniKlasor ? QString() : ikinciKlasor.path());
        if (eskiTmp.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", eskiTmp);
        const int once = int(sink.mesajlar().size());
        m_saat.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        QStringList ikincininSatirlari;
        // The second scheduler's pass comes while the first is in the middle of the delivery.
        m_araya = [&] { ikincininSatirlari += ikinci.pas(); };
        birinci.pas();
        ikincininSatirlari += ikinci.pas();
        EXPECT_EQ(gonderimTarihi(id), QDate(2026, 12, 13));
        const QStringList posta = alicilari(sink.mesajlar().mid(once));
        EXPECT_EQ(posta, (QStringList{QStringLiteral("ali@firma.com.tr"), QStringLiteral("zeynep@firma.com.tr")}));
        if (d.satir) {
            EXPECT_EQ(ikincininSatirlari.size(), 1) << ikincininSatirlari.join('\n').toStdString();   // said once
            EXPECT_TRUE(ikincininSatirlari.join('\n').contains(QString::fromUtf8(d.satir)));
            EXPECT_TRUE(birinci.kilitTutuluyor());
            EXPECT_FALSE(ikinci.kilitTutuluyor());
        }
        ASSERT_TRUE(m_db.db().run(QStringLiteral("delete from zamanlanmis_raporlar")));
    }
}
