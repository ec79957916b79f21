/*
 * Resolves a user's group permissions. Two static tables are built once on first use: the seven
 * groupings taken from GrupTurleri, and the 21 level columns of yetki_personel. GrupYetkileriniCoz
 * runs one query joining the grouping's group table to the user's assignments and their levels,
 * and turns each group into an IslemYetkiSatiri. It then collects the groups whose PersonelGor is
 * 1 and passes them to GorunurGrupListesi and PersonelSorgusu for the visible list and the
 * permitted personnel query.
 */
#include "GrupYetkileri.h"

#include "Db.h"
#include "GrupTurleri.h"

#include <QSqlRecord>

const QList<GruplamaTipi>& gruplamaTipleri() {
    // Built once; takes the GrupTurleri entry for each of the types 1 to 7.
    static const QList<GruplamaTipi> list = [] {
        QList<GruplamaTipi> l;
        for (int tip = 1; tip <= 7; ++tip) {
            const GrupTuru* g = GrupTurleri::yetkiTipi(tip);
            l << GruplamaTipi{tip, g->tablo, g->adKolonu, g->personelKolonu};
        }
        return l;
    }();
    return list;
}

const GruplamaTipi* gruplamaTipi(int tip) {
    // The returned pointer points into the static list, so it stays valid for the whole process.
    for (const GruplamaTipi& g : gruplamaTipleri())
        if (g.tip == tip) return &g;
    return nullptr;
}

const QList<SeviyeKolonu>& seviyeKolonTanimlari() {
    static const QList<SeviyeKolonu> list = {
        {"PersonelGor", "Personel Bilgilerini Görebilir", 1},
        {"PersonelMudahale", "Personel Bilgilerini Değiştirebilir", 2},
        {"UcretGor", "Ücretleri Görebilir", 7},
        {"UcretMudahale", "Ücretleri Değiştirebilir", 8},
        {"OzlukGor", "Özlük Bilgilerini Görebilir", 17},
        {"OzlukMudahale", "Özlük Bilgilerini Değiştirebilir", 18},
        {"PersonelEkle", "Personel Ekleyebilir", 3},
        {"PersonelSil", "Personel Silebilir", 4},
        {"PersonelGeriAl", "Personel Geri Alabilir", 5},
        {"SilinenSil", "Silinen Personeleri Silebilir", 6},
        {"HareketGor", "Hareketleri Görebilir", 9},
        {"HareketMudahale", "Hareketleri Değiştirebilir", 10},
        {"IzinGor", "İzinleri Görebilir", 11},
        {"IzinMudahale", "İzinleri Değiştirebilir", 12},
        {"AvansGor", "Avansları Görebilir", 13},
        {"AvansMudahale", "Avansları Değiştirebilir", 14},
        {"PrimGor", "Primleri Görebilir", 15},
        {"PrimMudahale", "Primleri Değiştirebilir", 16},
        {"BordroHesap", nullptr, 0},
        {"OzelPlanGor", "Özel Planları Görebilir", 19},
        {"OzelPlanMudahale", "Özel Planları Değiştirebilir", 20},
    };
    return list;
}

const QStringList& seviyeKolonlari() {
    static const QStringList list = [] {
        QStringList l;
        for (const SeviyeKolonu& k : seviyeKolonTanimlari())
            l << QLatin1String(k.kolon);
        return l;
    }();
    return list;
}

const IslemYetkiSatiri* IslemYetkiTablo::grup(int grupId) const {
    // The first row with the id wins if an id appears twice.
    for (const IslemYetkiSatiri& s : m_satirlar)
        if (s.id == grupId) return &s;
    return nullptr;
}

bool IslemYetkiTablo::izinVar(int grupId, const QString& kolon) const {
    const IslemYetkiSatiri* s = grup(grupId);
    // An unknown group, or any value other than exactly 1, denies.
    return s && s->deger(kolon) == 1;
}

QString TumPersonelSorgusu() {
    return QStringLiteral("select * from personel order by kartno");
}

QString GorunurGrupListesi(const QList<int>& gruplar) {
    // [2,5] gives "('2','5')"; an empty list gives "('')".
    if (gruplar.isEmpty()) return QStringLiteral("('')");
    QStringList parts;
    for (int id : gruplar)
        parts << QStringLiteral("'%1'").arg(id);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString PersonelSorgusu(int tip, const QList<int>& gorunurGruplar) {
    const GruplamaTipi* g = gruplamaTipi(tip);
    // With no visible group nobody is listed. The group columns are integers, so "in ('')" alone
    // would match the persons without a group (0); the query says "nobody" outright instead.
    if (!g || gorunurGruplar.isEmpty())
        return QStringLiteral("select * from personel where (1=0) order by kartno");
    // For a grouping whose personel column is Bolum with groups [3] this yields "select * from
    // personel where (Bolum in ('3')) order by kartno".
    return QStringLiteral("select * from personel where (%1 in %2) order by kartno")
        .arg(QLatin1String(g->personelKolonu), GorunurGrupListesi(gorunurGruplar));
}

namespace {
// NULL gives 0, and so does text that is not a whole number, since toInt returns 0 on failure.
int metindenSayi(const QVariant& v) {
    return v.isNull() ? 0 : v.toString().toInt();
}
} // namespace

bool GrupYetkileriniCoz(const Db& db, int kullaniciId, int tip, GrupYetkiSonucu* sonuc, QString* hata) {
    *sonuc = GrupYetkiSonucu{};
    const GruplamaTipi* g = gruplamaTipi(tip);
    // An unknown grouping runs no statement and succeeds with nobody visible.
    if (!g) {
        sonuc->gorunurListe = GorunurGrupListesi({});
        sonuc->personelSorgusu = PersonelSorgusu(tip, {});
        return true;
    }
    const QString t = QLatin1String(g->tablo);
    // The left joins keep every group of the table even when the user has no assignment for it;
    // such rows have NULL levels and end up as 0. The group by leaves one row per group. Only the
    // user id and type are bound; table and column names come from the fixed grouping table.
    const QString sql =
        QStringLiteral("select %1.id as id, yetki_personel.*, %1.%2 from %1 "
                       "left join kullanicigrupyetkileri on (kullanicigrupyetkileri.KullaniciID=?) "
                       "and (kullanicigrupyetkileri.GrupTipi=?) and (kullanicigrupyetkileri.GrupID=%1.id) "
                       "left join yetki_personel on (kullanicigrupyetkileri.YetkiID=yetki_personel.id) "
                       "group by %1.id order by %1.id")
            .arg(t, QLatin1String(g->adKolonu));
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, {kullaniciId, tip}, hata)) return false;
    const QSqlRecord rec = q.record();
    // -1 when the result has no TamYetkili column; then every row counts as not full.
    const int tamIndex = rec.indexOf(QStringLiteral("TamYetkili"));
    while (q.next()) {
        IslemYetkiSatiri s;
        s.id = metindenSayi(q.value(0));
        const QVariant tam = tamIndex >= 0 ? q.value(tamIndex) : QVariant();
        // Exactly "1" makes every level 1 and leaves tamYetkili empty. Any other value is stored
        // as a number, with NULL stored as 0.
        const bool tamSeviye = !tam.isNull() && tam.toString() == QLatin1String("1");
        if (!tamSeviye) s.tamYetkili = metindenSayi(tam);
        for (const QString& kolon : seviyeKolonlari()) {
            const int i = rec.indexOf(kolon);
            // Keys are lower-cased to match deger(). A level column missing from the result gives
            // 0.
            s.seviye.insert(kolon.toLower(), tamSeviye ? 1 : (i >= 0 ? metindenSayi(q.value(i)) : 0));
        }
        sonuc->tablo.ekle(s);
        if (s.deger(QStringLiteral("PersonelGor")) == 1) sonuc->gorunurGruplar << s.id;
    }
    sonuc->gorunurListe = GorunurGrupListesi(sonuc->gorunurGruplar);
    sonuc->personelSorgusu = PersonelSorgusu(tip, sonuc->gorunurGruplar);
    return true;
}
