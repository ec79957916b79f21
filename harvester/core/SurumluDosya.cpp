/*
 * Reads and writes a versioned JSON data file whose top object holds a layout name, a version, a
 * row count and the row array. surumluDosyaOku returns Yok for a missing file, Tamam with the
 * rows, or Bozuk with a message. On each Bozuk path except a failed open, the file is first copied
 * aside through bozuk and kenaraAl. yazmaEngeli then forbids overwriting only when no copy exists.
 * surumluDosyaYaz builds the same object and replaces the file through QSaveFile with owner-only
 * permissions.
 */
#include "SurumluDosya.h"

#include "Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// The copy's name carries the time from Clock. A clash within the same second adds "~2", "~3"…
// until a name is free. The original always stays in place; "" when the copy fails.
QString kenaraAl(const QString& yol) {
    const QString ad = yol + QStringLiteral(".bozuk-") + Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString hedef = ad;
    for (int i = 2; QFileInfo::exists(hedef); ++i) hedef = ad + u'~' + QString::number(i);
    return QFile::copy(yol, hedef) ? hedef : QString();
}

SurumluDosyaOkuma bozuk(const QString& yol, const QString& neden) {
    SurumluDosyaOkuma o;
    o.durum = SurumluDosyaOkuma::Bozuk;
    o.yol = yol;
    o.kenaraAlinan = kenaraAl(yol);
    // The message names the file, the reason, and either where the copy went or that the file was
    // left untouched.
    o.hata = QStringLiteral("%1 okunamadı: %2.").arg(QFileInfo(yol).fileName(), neden);
    o.hata += o.kenaraAlinan.isEmpty() ? QStringLiteral(" Dosyanın kopyası alınamadı; dosya olduğu gibi bırakıldı.")
                                       : QStringLiteral(" Dosyanın kopyası %1 olarak saklandı.").arg(o.kenaraAlinan);
    return o;
}

} // namespace

SurumluDosyaOkuma surumluDosyaReddet(const QString& yol, const QString& neden) { return bozuk(yol, neden); }

QString SurumluDosyaOkuma::yazmaEngeli() const {
    // Only a Bozuk result with no copy blocks writing; Yok, Tamam and copied files give "".
    if (durum != Bozuk || !kenaraAlinan.isEmpty()) return {};
    return QStringLiteral("%1 okunamadığı ve kopyası alınamadığı için üzerine yazılmadı.").arg(yol);
}

SurumluDosyaOkuma surumluDosyaOku(const QString& yol, const QString& bicim, int surum) {
    QFile f(yol);
    if (!f.exists()) return {};
    // A file that exists but cannot be opened is not copied aside, so kenaraAlinan stays empty and
    // yazmaEngeli refuses to write over it.
    if (!f.open(QIODevice::ReadOnly)) {
        SurumluDosyaOkuma o;
        o.durum = SurumluDosyaOkuma::Bozuk;
        o.yol = yol;
        o.hata = QStringLiteral("%1 açılamadı: %2").arg(yol, f.errorString());
        return o;
    }
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    f.close();
    // A parse error covers a truncated file as well as one that is not JSON.
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return bozuk(yol, QStringLiteral("dosya eksik ya da bu programın dosyası değil"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("bicim")).toString() != bicim)
        return bozuk(yol, QStringLiteral("bu programın dosyası değil"));
    // A missing or non-integer "surum" reads as -1 and is refused. A version newer than the one
    // given (file 3, surum 2) is refused too; older ones are accepted.
    const int dosyaSurumu = o.value(QStringLiteral("surum")).toInt(-1);
    if (dosyaSurumu < 1 || dosyaSurumu > surum)
        return bozuk(yol, QStringLiteral("dosya sürümü %1 tanınmıyor").arg(dosyaSurumu));
    const QJsonValue kayitlar = o.value(QStringLiteral("kayitlar"));
    // A missing count reads as -1 and matches no array; four rows with kayitSayisi 5 are refused.
    const int sayi = o.value(QStringLiteral("kayitSayisi")).toInt(-1);
    if (!kayitlar.isArray() || kayitlar.toArray().size() != sayi)
        return bozuk(yol, QStringLiteral("kayıt sayısı tutmuyor"));
    // Only the rows' shape is checked here; a caller that finds their contents unusable refuses
    // them through surumluDosyaReddet.
    for (const QJsonValue& k : kayitlar.toArray())
        if (!k.isObject()) return bozuk(yol, QStringLiteral("kayıtlardan biri bozuk"));
    SurumluDosyaOkuma ok;
    ok.durum = SurumluDosyaOkuma::Tamam;
    ok.kayitlar = kayitlar.toArray();
    return ok;
}

bool surumluDosyaYaz(const QString& yol, const QString& bicim, int surum, const QJsonArray& kayitlar, QString* hata) {
    QJsonObject o;
    o.insert(QStringLiteral("bicim"), bicim);
    o.insert(QStringLiteral("surum"), surum);
    o.insert(QStringLiteral("kayitSayisi"), kayitlar.size());
    o.insert(QStringLiteral("kayitlar"), kayitlar);
    // Writes go to a temporary file that commit renames over the old one. Failing at any step
    // leaves the old file as it was.
    QSaveFile f(yol);
    // Terminal and user passwords are in these files: owner-only.
    if (f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        f.write(QJsonDocument(o).toJson(QJsonDocument::Indented)) >= 0 && f.commit())
        return true;
    // errorString reports the step that failed.
    if (hata) *hata = QStringLiteral("%1 yazılamadı: %2").arg(yol, f.errorString());
    return false;
}
