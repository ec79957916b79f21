/*
 * Turns one command line into one action on the terminal list or the terminals and returns the
 * exit code. calistir reads the command word, answers a per-command --help from kullanimlar,
 * checks the rest of the line against that command's entry in tanimlar with coz, and hands the
 * parsed Satir to one Calistirici method. Each method loads Cihazlar.Dat into its own
 * CihazTablosu, works on it, and writes results to out and problems to err. The transfer runs
 * HareketAktarimi over the ticked rows; the user and clock commands first connect through baglan,
 * which leaves the connected object in bagli, and close Terminaller before they print.
 */
#include "HarvesterKomutlari.h"


#include "Ayarlar.h"
#include "CardTerminal.h"
#include "CihazIslemleri.h"
#include "CihazProtokolu.h"
#include "KartCihazSaati.h"
#include "CihazTablosu.h"
#include "Clock.h"
#include "HareketAktarimi.h"
#include "HarvesterMetinleri.h"
#include "HarvesterOrtami.h"
#include "KomutSatiri.h"
#include "PersonelTablosu.h"
#include "Terminaller.h"

#include <QDir>
#include <QHash>
#include <climits>
#include <optional>

namespace HarvesterKomutlari {

namespace {

// kTamam for success, kHata when a terminal, list or file failed, kKullanim when the command line
// itself was not understood; kullanim is the only method that returns kKullanim.
constexpr int kTamam = 0, kHata = 1, kKullanim = 2;

// Command line of one command: positional words and --options (flags or with a value).
struct Satir {
    QStringList kelimeler;
    QHash<QString, QString> secenekler;
};

// Parses args against the options the command allows (name -> takes a value). A problem
// becomes the one-line message in hata.
std::optional<Satir> coz(const QStringList& args, const QHash<QString, bool>& izinli, int kelimeSayisi, QString& hata) {
    // Options may stand anywhere among the words; a repeated option keeps its last value, because
    // each insert replaces the earlier one.
    Satir s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            // Only the exact spelling is accepted: "--all=x" or "-all" are unknown options here.
            if (!izinli.contains(a)) {
                hata = QStringLiteral("bilinmeyen seçenek: %1").arg(a);
                return std::nullopt;
            }
            if (izinli.value(a)) {
                if (i + 1 >= args.size()) {
                    hata = QStringLiteral("%1 bir değer ister").arg(a);
                    return std::nullopt;
                }
                // The next argument is taken as the value whatever it looks like, so "--name
                // --set" gives the name "--set".
                s.secenekler.insert(a, args[++i]);
            } else {
                s.secenekler.insert(a, QString());
            }
        } else {
            s.kelimeler << a;
        }
    }
    // Words are counted after the options are taken out; e.g. terminal-add with only NO and ADRES
    // fails here, before any number is checked.
    if (s.kelimeler.size() != kelimeSayisi) {
        hata = QStringLiteral("beklenmeyen sayıda değer");
        return std::nullopt;
    }
    return s;
}

// Both bounds are inclusive, and text that is not a whole number in int range fails like an
// out-of-range one; e.g. port "65536" against 0..65535 gives nullopt.
std::optional<int> sayi(const QString& metin, int enAz, int enCok) {
    bool ok = false;
    const int v = metin.toInt(&ok);
    if (!ok || v < enAz || v > enCok) return std::nullopt;
    return v;
}

// The dashed year-first form is tried first, then the dotted day-first one; text matching neither
// gives a null QDate, which transfer reports as a usage error.
QDate tarihCoz(const QString& metin) {
    QDate d = QDate::fromString(metin, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(metin, QStringLiteral("dd.MM.yyyy"));
    return d;
}

// The number is padded to three digits with zeros, so terminal 7 named "Kapı" prints as "007
// Kapı"; longer numbers are printed whole.
QString cihazAdi(const Cihaz& c) {
    return QStringLiteral("%1 %2").arg(c.cihazNo, 3, 10, QLatin1Char('0')).arg(c.cihazAdi);
}

class Calistirici {
public:
    // One Calistirici serves a single command: cihazlar and bagli are filled by the method that
    // runs and are not shared with another call.
    Calistirici(QTextStream& out, QTextStream& err, Terminaller& t) : out(out), err(err), t(t) {}

    int kullanim(const QString& mesaj) {
        err << "harvester: " << mesaj << Qt::endl;
        return kKullanim;
    }
    int hata(const QString& mesaj) {
        err << mesaj << Qt::endl;
        return kHata;
    }

    // A missing list file loads as an empty list and succeeds; only a refused file stops the
    // command, with yukle's reason on err.
    bool listeyiYukle() {
        QString h;
        if (cihazlar.yukle(HarvesterOrtami::cihazlarDosyasi(), &h)) return true;
        err << h << Qt::endl;
        return false;
    }
    bool listeyiKaydet() {
        QString h;
        if (cihazlar.kaydet(&h)) return true;
        err << h << Qt::endl;
        return false;
    }
    // The row of terminal NO, or -1 with the message written.
    int cihazBul(const QString& no) {
        // The whole int range is accepted so any integer is merely looked up; text that is no
        // number gets the same "not in the list" message as an absent number.
        const auto n = sayi(no, INT_MIN, INT_MAX);
        const int r = n ? cihazlar.satirBul(*n) : -1;
        if (r < 0) err << QStringLiteral("%1 numaralı cihaz listede yok").arg(no) << Qt::endl;
        return r;
    }

    // --from and --to without --all are refused, and both dates are checked before the list is
    // loaded, so a bad command line exits with 2 without touching any file.
    int transfer(const Satir& s) {
        const bool hepsi = s.secenekler.contains(QStringLiteral("--all"));
        const QString bas = s.secenekler.value(QStringLiteral("--from")), bit = s.secenekler.value(QStringLiteral("--to"));
        if (!hepsi && (!bas.isEmpty() || !bit.isEmpty())) return kullanim(QStringLiteral("--from ve --to yalnız --all ile"));
        // An option left out stays a null date, which HareketAktarimi treats as an open end of the
        // range.
        const QDate d1 = bas.isEmpty() ? QDate() : tarihCoz(bas), d2 = bit.isEmpty() ? QDate() : tarihCoz(bit);
        if ((!bas.isEmpty() && !d1.isValid()) || (!bit.isEmpty() && !d2.isValid()))
            return kullanim(QStringLiteral("tarih YYYY-AA-GG ya da GG.AA.YYYY olmalı"));
        if (!listeyiYukle()) return kHata;

        AyarDosyasi ayarlar;
        // Today's date picks the day's backup file; the --all choice and the range then override
        // the loaded settings.
        AktarimAyarlari a = HarvesterOrtami::aktarimAyarlari(ayarlar, Clock::current().now().date());
        a.yedekleriAl = hepsi;
        a.baslangic = d1;
        a.bitis = d2;
        HareketAktarimi aktarim(t, cihazlar, a);
        const AktarimSonucu sonuc = aktarim.calistir();
        // These two cases did nothing, so no per-terminal line is printed; a busy output file is
        // not handled here and falls through with an empty row list, its message on err and exit
        // 1.
        if (sonuc.cihazSecilmedi) return hata(QStringLiteral("En az bir cihaz seçmeniz gerekmektedir"));
        if (sonuc.klasorYok) return hata(sonuc.hatalar.join(u'\n'));
        for (const auto& [satir, adet] : sonuc.cihazlar) {
            const Cihaz& c = cihazlar.satir(satir);
            // The status shown is the text the transfer left in the row's aciklama.
            out << cihazAdi(c) << ": " << c.aciklama << ", " << adet << " satır" << Qt::endl;
        }
        for (const QString& h : sonuc.hatalar) err << h << Qt::endl;
        out << a.kayitDosyasi << ": " << sonuc.dosyayaYazilan << " satır eklendi" << Qt::endl;
        for (const auto& [kurtarma, adet] : sonuc.kurtarilan)
            out << kurtarma << ": " << adet << " satır saklandı (" << a.kayitDosyasi << " yazılamadı)" << Qt::endl;
        // Lines kept in a recovery file still make the run a failure, since their message is in
        // hatalar.
        return sonuc.basarili() ? kTamam : kHata;
    }

    int terminaller() {
        if (!listeyiYukle()) return kHata;
        // An empty list is not an error: the hint is printed and the exit code stays 0.
        if (cihazlar.satirlar().isEmpty())
            out << QStringLiteral("Cihaz listesi boş (%1); eklemek için: harvester terminal-add NO ADRES PORT")
                       .arg(QDir::toNativeSeparators(HarvesterOrtami::cihazlarDosyasi()))
                << Qt::endl;
        for (const Cihaz& c : cihazlar.satirlar()) {
            out << cihazAdi(c) << " | " << HarvesterMetinleri::etiket(HarvesterMetinleri::baglantiTipleri(), c.baglantiTipi)
                << " | " << CihazProtokolu::kelime(c.protokol) << ' ' << c.ipAdres << ':' << c.port << " | Mk.No "
                << c.makineNo << " | "
                << HarvesterMetinleri::etiket(HarvesterMetinleri::gcTipleri(), c.gcTip) << " | "
                << (c.isaret == 1 ? "seçili" : "seçili değil") << Qt::endl;
        }
        return kTamam;
    }

    // Every argument is checked before the list is loaded, so a usage error never reads or writes
    // Cihazlar.Dat; the protocol word is checked before the numbers.
    int cihazEkle(const Satir& s) {
        const auto no = sayi(s.kelimeler[0], 0, INT_MAX);
        const auto port = sayi(s.kelimeler[2], 0, 65535);
        // Absent options fall back to machine 1, connection type 1 and direction 0; fields with no
        // option keep what yeniCihaz set.
        const auto makine = sayi(s.secenekler.value(QStringLiteral("--machine"), QStringLiteral("1")), 0, INT_MAX);
        const auto tip = sayi(s.secenekler.value(QStringLiteral("--type"), QStringLiteral("1")), 1, 3);
        const auto yon = sayi(s.secenekler.value(QStringLiteral("--direction"), QStringLiteral("0")), 0, 2);
        // Without --protocol our own protocol, as before the option existed.
        const auto protokol = CihazProtokolu::kelimeden(s.secenekler.value(QStringLiteral("--protocol"), QStringLiteral("own")));
        if (!protokol) return kullanim(QStringLiteral("--protocol own, tcp ya da udp olmalı"));
        if (!no || !port || !makine || !tip || !yon) return kullanim(QStringLiteral("geçersiz sayı"));
        // The 20-character address and 30-character name limits match the field sizes of the Cihaz
        // row.
        if (s.kelimeler[1].size() > 20) return kullanim(QStringLiteral("adres en çok 20 karakter"));
        Cihaz c = yeniCihaz(*no);
        if (s.secenekler.contains(QStringLiteral("--name"))) c.cihazAdi = s.secenekler.value(QStringLiteral("--name"));
        if (c.cihazAdi.size() > 30) return kullanim(QStringLiteral("ad en çok 30 karakter"));
        c.ipAdres = s.kelimeler[1];
        c.port = *port;
        c.makineNo = *makine;
        c.baglantiTipi = *tip;
        c.gcTip = *yon;
        c.protokol = *protokol;
        if (!listeyiYukle()) return kHata;
        // A duplicate number ends with exit 1 before anything is added, so the file stays as it
        // was.
        if (cihazlar.satirBul(*no) >= 0) return hata(QStringLiteral("%1 numaralı cihaz zaten listede").arg(*no));
        cihazlar.ekle(c);
        if (!listeyiKaydet()) return kHata;
        out << cihazAdi(c) << " eklendi" << Qt::endl;
        return kTamam;
    }

    int cihazSil(const Satir& s) {
        if (!listeyiYukle()) return kHata;
        const int r = cihazBul(s.kelimeler[0]);
        if (r < 0) return kHata;
        // The label is taken before satirSil, since the row is gone afterwards.
        const QString ad = cihazAdi(cihazlar.satir(r));
        cihazlar.satirSil(r);
        if (!listeyiKaydet()) return kHata;
        out << ad << " silindi" << Qt::endl;
        return kTamam;
    }

    // Connects to terminal NO for the user and clock commands; the row, or -1 (message written).
    int baglan(const QString& no, const QString& baglantiYok) {
        if (!listeyiYukle()) return -1;
        const int r = cihazBul(no);
        if (r < 0) return -1;
        // bagli keeps the connected object for the caller; a failed connection leaves it null and
        // returns -1.
        bagli = cihazaBaglan(t, cihazlar.satir(r));
        if (!bagli) {
            err << cihazAdi(cihazlar.satir(r)) << ": " << baglantiYok << Qt::endl;
            return -1;
        }
        return r;
    }

    // The Data folder and the personnel table are made ready before the terminal is contacted, so
    // a file problem never opens a link.
    int personel(const Satir& s, bool al) {
        PersonelTablosu tablo;
        QString h;
        if (!HarvesterOrtami::dataKlasoruHazirla()) return hata(QString::fromUtf8(HarvesterOrtami::DataKlasoruYok));
        if (!tablo.yukle(HarvesterOrtami::personelDosyasi(), &h)) return hata(h);
        const int r = baglan(s.kelimeler[0], QStringLiteral("Cihaza Bağlantı Kurulamadı!"));
        if (r < 0) return kHata;
        const int m = cihazlar.satir(r).makineNo;
        PersonelAktarimi::Sonuc sonuc;
        if (al) {
            QString eksik;
            const QList<TerminalKullanici> liste = PersonelAktarimi::listeOku(*bagli, m, &eksik);
            sonuc = PersonelAktarimi::bilgisayaraKopyala(*bagli, m, liste, tablo, HarvesterOrtami::dataKlasoru());
            // The message about what could not be read comes first, before the copying errors.
            if (!eksik.isEmpty()) sonuc.hatalar.prepend(eksik);
        } else {
            sonuc = PersonelAktarimi::cihazaGonder(*bagli, m, tablo, HarvesterOrtami::dataKlasoru());
        }
        // The link is closed before anything is printed, on success and failure alike.
        t.kapat();
        for (const QString& e : sonuc.hatalar) err << e << Qt::endl;
        out << cihazAdi(cihazlar.satir(r)) << ": " << sonuc.kullanici << " personel, " << sonuc.sablon
            << (al ? " parmak izi bilgisayara kopyalandı" : " parmak izi cihaza gönderildi") << Qt::endl;
        return sonuc.hatalar.isEmpty() ? kTamam : kHata;
    }

    // With --set the clock is set first and read after, so the printed time is the one the
    // terminal holds after setting; an unreadable clock is reported before a refused setting.
    int saat(const Satir& s) {
        const int r = baglan(s.kelimeler[0], QStringLiteral("Bağlantı Kurulamadı ! ! !"));
        if (r < 0) return kHata;
        const int m = cihazlar.satir(r).makineNo;
        const bool ayarla = s.secenekler.contains(QStringLiteral("--set"));
        const bool ayarlandi = ayarla && KartCihazSaati::esitle(*bagli, m);
        const KartCihazSaati::Okunan o = KartCihazSaati::oku(*bagli, m);
        t.kapat();
        out << cihazAdi(cihazlar.satir(r)) << ": " << KartCihazSaati::cihazMetni(o) << Qt::endl;
        out << "Bilgisayar: " << KartCihazSaati::bilgisayarMetni(Clock::current().now()) << Qt::endl;
        if (!o.okundu) return hata(QStringLiteral("Cihazın saati okunamadı"));
        // A terminal that refused the time still shows its clock; the run is not a success.
        if (ayarla && !ayarlandi) return hata(QStringLiteral("Cihazın saati ayarlanamadı"));
        if (ayarla) out << KartCihazSaati::Guncellendi << Qt::endl;
        return kTamam;
    }

    QTextStream& out;
    QTextStream& err;
    Terminaller& t;
    CardTerminal* bagli = nullptr;   // the object baglan connected
    // Loaded by each command from Cihazlar.Dat; only terminal-add and terminal-remove save it
    // back.
    CihazTablosu cihazlar;
};

} // namespace

namespace {
// Usage line and what it does, per command, in the order of the help text.
const QList<std::pair<QString, QString>>& kullanimlar() {
    // The first element of each pair must equal the command's key in tanimlar, or its per-command
    // help is never found.
    static const QList<std::pair<QString, QString>> k{
        {"transfer", "transfer [--all [--from TARİH] [--to TARİH]]  seçili kart terminallerinin kayıtlarını "
                     "kayıt dosyasına ve günlük yedeğe toplar"},
        {"terminals", "terminals  terminal listesini (Cihazlar.Dat) gösterir"},
        {"terminal-add", "terminal-add NO ADRES PORT [--machine M] [--type 1|2|3] [--direction 0|1|2] "
                         "[--name AD] [--protocol own|tcp|udp]  listeye terminal ekler (protokol: own kendi protokolümüz, "
                         "varsayılan; tcp/udp cihazların kendi protokolü, port genelde 4370)"},
        {"terminal-remove", "terminal-remove NO  terminali listeden siler"},
        {"users-get", "users-get NO  terminal kullanıcılarını ve parmak izlerini Data/ klasörüne alır"},
        {"users-send", "users-send NO  Data/ klasöründeki kullanıcıları terminale gönderir"},
        {"clock", "clock NO [--set]  terminalin saatini gösterir (--set: bu bilgisayarın saatine ayarlar)"},
    };
    return k;
}
} // namespace

QString yardim() {
    QString y = QStringLiteral(
        "kullanım: harvester [--dir KLASÖR] [KOMUT ...]\n"
        "Veritabanısız kayıt toplayıcı. Komutsuz çalıştırılınca penceresi açılır.\n"
        "  --dir KLASÖR  program klasörü (Ayarlar.ini, Cihazlar.Dat, Data/, Backup/); kurulu sistemde\n"
        "                varsayılan /var/lib/norvasta/Harvester, yoksa programın kendi klasörü\n"
        "  --help        bu yardım (KOMUT --help: komutun kullanımı)\n"
        "  --version     sürüm\n"
        "Komutlar:\n");
    for (const auto& [ad, satir] : kullanimlar()) y += QStringLiteral("  ") + satir + QLatin1Char('\n');
    y += QStringLiteral("Çıkış kodu: 0 başarı, 1 bir terminal ya da dosya hatası, 2 anlaşılmayan komut satırı.");
    return y;
}

int calistir(const QStringList& args, QTextStream& out, QTextStream& err, Terminaller& t) {
    Calistirici c(out, err, t);
    // A command line with no command is a usage error (exit 2), not the help text.
    if (args.isEmpty()) return c.kullanim(QStringLiteral("komut yok"));
    const QString komut = args.first();
    const QStringList geri = args.mid(1);
    // Help is printed only for a command listed in kullanimlar; for any other command the line
    // goes on to the normal checks below.
    if (KomutSatiri::yardimIstendi(geri)) {
        for (const auto& [ad, satir] : kullanimlar())
            if (ad == komut) {
                out << QStringLiteral("kullanım: harvester [--dir KLASÖR] ") << satir << Qt::endl;
                return kTamam;
            }
    }
    struct Tanim {
        QHash<QString, bool> secenekler;
        int kelime;
    };
    // Each command maps its allowed options to whether they take a value, and kelime is the exact
    // number of positional words; e.g. terminal-add needs NO, ADRES and PORT.
    static const QHash<QString, Tanim> tanimlar{
        {"transfer", {{{"--all", false}, {"--from", true}, {"--to", true}}, 0}},
        {"terminals", {{}, 0}},
        {"terminal-add", {{{"--machine", true}, {"--type", true}, {"--direction", true}, {"--name", true}, {"--protocol", true}}, 3}},
        {"terminal-remove", {{}, 1}},
        {"users-get", {{}, 1}},
        {"users-send", {{}, 1}},
        {"clock", {{{"--set", false}}, 1}},
    };
    if (!tanimlar.contains(komut)) return c.kullanim(QStringLiteral("bilinmeyen komut: %1").arg(komut));
    QString hata;
    const auto s = coz(geri, tanimlar.value(komut).secenekler, tanimlar.value(komut).kelime, hata);
    if (!s) return c.kullanim(QStringLiteral("%1: %2").arg(komut, hata));
    if (komut == QLatin1String("transfer")) return c.transfer(*s);
    if (komut == QLatin1String("terminals")) return c.terminaller();
    if (komut == QLatin1String("terminal-add")) return c.cihazEkle(*s);
    if (komut == QLatin1String("terminal-remove")) return c.cihazSil(*s);
    if (komut == QLatin1String("users-get")) return c.personel(*s, true);
    if (komut == QLatin1String("users-send")) return c.personel(*s, false);
    // Every other command in tanimlar is matched above, so only clock reaches this line; a new
    // entry in the table needs its own branch before it.
    return c.saat(*s);
}

} // namespace HarvesterKomutlari
