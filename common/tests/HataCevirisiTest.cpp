// The system's and the driver's English inside our lines: the common messages in Turkish, the
// rest of the line and unknown texts untouched, and the original kept in Log.ini.
#include "CoreApp.h"
#include "HataCevirisi.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each pair is input and expected output. Only the known English fragment is replaced, and the
// rest of the line stays as it is. For example, "yazılamadı: No such file or directory" becomes
// "yazılamadı: dosya ya da klasör yok". An already Turkish line and the empty string come back
// unchanged.
TEST(HataCevirisi, OrtakIletilerTurkceGeriKalaniAyni) {
    const std::pair<const char*, const char*> durumlar[] = {
        {"Ayar dosyası /x/Ayarlar.ini okunamıyor: Permission denied.", "Ayar dosyası /x/Ayarlar.ini okunamıyor: erişim izni yok."},
        {"yazılamadı: No such file or directory", "yazılamadı: dosya ya da klasör yok"},
        {"No space left on device", "diskte yer kalmadı"},
        {"bağlanılamadı: Can't connect to server on '127.0.0.1' (111) QMYSQL: Unable to connect",
         "bağlanılamadı: '127.0.0.1' sunucusuna bağlanılamıyor (sunucu çalışmıyor ya da bağlantıyı kabul etmiyor; hata 111) "
         "(bağlantı kurulamadı)"},
        {"Can't connect to MySQL server on 'db' (111 \"Connection refused\")",
         "'db' sunucusuna bağlanılamıyor (sunucu çalışmıyor ya da bağlantıyı kabul etmiyor; hata 111)"},
        {"Access denied for user 'root'@'localhost' (using password: YES)",
         "'root' veritabanı hesabına erişim reddedildi (hesap adı ya da parola yanlış, ya da localhost bilgisayarına izin yok)"},
        {"Unknown database 'access'", "'access' adlı veritabanı yok"},
        {"1.2.3.4:4370: Connection refused", "1.2.3.4:4370: bağlantı reddedildi (o adreste dinleyen yok)"},
        {"Veritabanına bağlantı kurulamadı.", "Veritabanına bağlantı kurulamadı."},   // ours stays as it is
        {"", ""},
    };
    // Comparing as std::string lets a failure print both texts; the input is streamed after to
    // name the case.
    for (const auto& [ingilizce, turkce] : durumlar)
        EXPECT_EQ(HataCevirisi::turkce(QString::fromUtf8(ingilizce)).toStdString(), std::string(turkce)) << ingilizce;
}

TEST(HataCevirisi, OrijinalLogIniyeYazilir) {
    ensureCoreApp();
    QTemporaryDir dir;
    // Pointing the program folder at the temporary directory makes goster write Log.ini there,
    // where the test can read it.
    ProgramFolder::set(dir.path());
    // goster returns the same translation as turkce and also records the line in Log.ini.
    EXPECT_EQ(HataCevirisi::goster(QStringLiteral("okunamadı: Permission denied")), QStringLiteral("okunamadı: erişim izni yok"));
    QFile log(dir.filePath(QStringLiteral("Log.ini")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray icerik = log.readAll();   // Windows-1254
    // Only ASCII fragments are searched, so the check does not depend on how the Turkish text is
    // encoded in the file.
    EXPECT_TRUE(icerik.contains(": Permission denied")) << icerik.toStdString();
    EXPECT_TRUE(icerik.contains("Orijinal=")) << icerik.toStdString();
}
