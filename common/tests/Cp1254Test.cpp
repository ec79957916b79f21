/*
 * Checks the Windows Turkish code page conversion. All 256 byte values decode and encode back
 * unchanged, Turkish letters and the code page's special characters map to single bytes both ways,
 * and any character the code page lacks encodes as one question mark.
 */
#include "core/Cp1254.h"

#include <gtest/gtest.h>

TEST(Cp1254, EveryByteSurvivesARoundTrip) {
    // Every byte value from 0 to 255 in order; decode must give a distinct character for each for
    // the round trip to hold.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Cp1254::encode(Cp1254::decode(all)), all);
}

TEST(Cp1254, TurkishLettersAndSpecialsMapToTheirBytes) {
    struct Case {
        const char* utf8;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ĞğİıŞş", QByteArray("\xD0\xF0\xDD\xFD\xDE\xFE")},
        {"ÇçÖöÜü", QByteArray("\xC7\xE7\xD6\xF6\xDC\xFC")},
        {"€‚…“”", QByteArray("\x80\x82\x85\x93\x94")},
        {"Kullanıcı=Çağrı", QByteArray("Kullan\xFD"
                                       "c\xFD=\xC7"
                                       "a\xF0r\xFD")},
        {"", QByteArray()},
    };
    // Each pair is checked in both directions, and the empty case must map to empty both ways.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(Cp1254::encode(text), c.bytes) << c.utf8;
        EXPECT_EQ(Cp1254::decode(c.bytes), text) << c.utf8;
    }
}

TEST(Cp1254, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Cyrillic, CJK, an emoji (one '?' for the surrogate pair), and the Latin-1 letters that
    // Turkish replaced (Ð Ý Þ ð ý þ).
    EXPECT_EQ(Cp1254::encode(QString::fromUtf8("Жx中😀ÐÝÞðýþ")), QByteArray("?x????????"));
}
