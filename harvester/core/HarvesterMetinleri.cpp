/*
 * Builds each coded-column label list once, on first use, and looks labels up by code. It also
 * formats backup-number names and the count of records left on a terminal, and defines the
 * transfer status texts. Each list pairs an int code, held in a QVariant, with a label decoded
 * from UTF-8.
 */
#include "HarvesterMetinleri.h"

namespace HarvesterMetinleri {

namespace {
// Codes go into QVariant so that etiket can compare them with toInt. Labels are decoded as UTF-8
// because the literals contain non-ASCII characters.
QList<KodEtiketi> liste(std::initializer_list<std::pair<int, const char*>> l) {
    QList<KodEtiketi> out;
    for (const auto& [kod, ad] : l) out.append({kod, QString::fromUtf8(ad)});
    return out;
}
} // namespace

const QList<KodEtiketi>& baglantiTipleri() {
    // A function-local static is built on the first call only, and every later call returns the
    // same reference.
    static const auto l = liste({{1, "Ethernet"}, {2, "Comm Port"}, {3, "USB Bağlantısı"}});
    return l;
}
const QList<KodEtiketi>& gcTipleri() {
    static const auto l = liste({{0, "Giriş / Çıkış"}, {1, "Giriş"}, {2, "Çıkış"}});
    return l;
}
const QList<KodEtiketi>& yetkiler() {
    static const auto l = liste({{0, "Kullanıcı"}, {1, "Tam Yetkili Admin"}, {2, "Kayıtçı"}, {3, "Admin"}});
    return l;
}
const QList<KodEtiketi>& izinDurumlari() {
    static const auto l = liste({{0, "İzinsiz"}, {1, "İzinli"}});
    return l;
}

// This is a linear scan, and the first matching code wins. For example, etiket(gcTipleri(), 5)
// finds nothing and returns an empty string.
QString etiket(const QList<KodEtiketi>& liste, int kod) {
    for (const KodEtiketi& e : liste)
        if (e.first.toInt() == kod) return e.second;
    return {};
}

// Every number other than 10 and 11 is formatted as a finger, including ones outside 0..9. For
// example, yedekAdi(12) gives "Parmak 12".
QString yedekAdi(int yedekNo) {
    if (yedekNo == 10) return QStringLiteral("Şifre");
    if (yedekNo == 11) return QStringLiteral("Kart");
    return QStringLiteral("Parmak %1").arg(yedekNo);
}

QString kayitKaldi(int kalan) { return QStringLiteral("%1 yeni kayıt cihazda kaldı").arg(kalan); }

const char* const BaglantiKuruluyor = "Baglantı Kuruluyor";
const char* const BaglantiKurulamadi = "Bağlantı kurulamadı";
const char* const BilgilerAktariliyor = "Bilgiler Aktarılıyor...";
const char* const AktarimTamamlandi = "Aktarım Tamamlandı";
const char* const BaglantiKoptu = "Bağlantı koptu, aktarım yarım";
const char* const DosyayaYazilamadi = "Dosyaya yazılamadı";
const char* const BaskaIslemde = "Başka bir işlem aktarıyor";
const char* const AktarimDurduruldu = "Aktarım durduruldu";

} // namespace HarvesterMetinleri
