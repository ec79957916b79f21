/*
 * Builds the fixed SQL texts of an access decision, with every value as a "?" bind and the only
 * spliced text a column name from grupKolonu or yetkiKolonu, passed in as kolon. degerSayisi and
 * isaretliMetin are derived from metin, so they follow any change to a text. kararTablosu is a
 * separate list that must keep naming the table each insert writes.
 */
#include "GecisSorgulari.h"

#include "core/GrupTurleri.h"

namespace GecisSorgulari {

// A null lookup result, e.g. for an unlisted setting, falls back to Departman's column, so the
// returned name always comes from the GrupTurleri list.
QString grupKolonu(int accessGrupTipi) {
    const GrupTuru* tur = GrupTurleri::accessTipi(accessGrupTipi);
    return QString::fromLatin1((tur ? tur : &GrupTurleri::Departman)->personelKolonu);
}

// Indexes 1 and 3 share ParmakYetki and 2 uses KartYetki; every other value, including 0 and
// negatives, falls to SifreYetki.
QString yetkiKolonu(int tanimaIndeksi) {
    switch (tanimaIndeksi) {
    case 1:
    case 3: // face: the fingerprint right covers every biometric identification
        return QStringLiteral("ParmakYetki");
    case 2:
        return QStringLiteral("KartYetki");
    default:
        return QStringLiteral("SifreYetki");
    }
}

// A kind outside the cases, or TurSayisi, leaves the switch and gets an empty text.
QString metin(Tur tur, const QString& kolon) {
    switch (tur) {
    case Cihaz:
        return QStringLiteral("select c.CihazNo, c.GirisCikisDurum, c.KapiGrupID, k.AntiPassBack "
                              "from access_cihazlar as c, access_kapi_gruplari as k "
                              "where c.CihazNo=? and k.id=c.KapiGrupID");
    case CihazDoluluk:
        return QStringLiteral("select c.CihazNo, c.GirisCikisDurum, c.KapiGrupID, k.AntiPassBack, "
                              "k.DolulukKontrol, k.DoluMu "
                              "from access_cihazlar as c, access_kapi_gruplari as k "
                              "where c.CihazNo=? and k.id=c.KapiGrupID");
    case Personel:
        return QStringLiteral("select id, KartNo, Adi, Soyadi, GirisTarihi, CikisTarihi, %1 "
                              "from personel where KartNo=?")
            .arg(kolon);
    // The event's date and time are each bound twice, as (cihaz, tarih, tarih, saat, saat,
    // personel), one for each end of the range.
    case OzelIzin:
        return QStringLiteral("select oz.id, oz.%1, oz.Adet from access_ozel_izinler as oz "
                              "where (oz.CihazID=?) and (oz.Tarihinden<=?) and (oz.Tarihine>=?) "
                              "and (oz.BaslaSaat<=?) and (oz.BitisSaat>=?) and (oz.PersonelID=?)")
            .arg(kolon);
    case OzelIzinSayi:
        return QStringLiteral("select count(*) from access_hareketler "
                              "where (GirisPlanTip='1') and (GirisPlanID=?) and (GirisIzin='1')");
    case Yetki:
        return QStringLiteral("select CihazNo, TamYetkili, GrupID, ParmakYetki, KartYetki, SifreYetki, "
                              "NoAntiPassBack, %1 from access_kapi_yetkileri "
                              "where (CihazNo=?) and (GrupID=?) and (GrupTipi=?)")
            .arg(kolon);
    case GunDetay:
        return QStringLiteral("select id, Adet from access_gun_detay where (GunID=?) and (Basla<=?) and (Bitis>=?)");
    case PencereSayi:
        return QStringLiteral("select count(*) from access_hareketler "
                              "where (Tarih=?) and (CihazID=?) and (GirisPlanTip='0') and (GirisPlanID=?) "
                              "and (GirisIzin='1') and (PersonelID=?)");
    // Ordering by date, then time, then id still picks one row when two granted passes fall in the
    // same second.
    case AntiPassBack:
        return QStringLiteral("select g.id, g.PersonelID, g.Tarih, g.Saat, g.GirisIzin, g.CihazID, "
                              "g.GirisCikisDurum, c.KapiGrupID "
                              "from access_hareketler as g, access_cihazlar as c "
                              "where (c.KapiGrupID=?) and (g.CihazID=c.CihazNo) and (g.PersonelID=?) "
                              "and (g.GirisIzin='1') order by g.Tarih desc, g.Saat desc, g.id desc limit 1");
    case Kart:
        return QStringLiteral("select id, KartNo, ZiyaretID from kartlar where KartNo=?");
    case Ziyaret:
        return QStringLiteral("select KartNo, ZiyaretciAdi from ziyaretler "
                              "where (Basla<=?) and (CikisDurum='0') and (ID=?)");
    case ZiyaretYetki:
        return QStringLiteral("select IzinDurum from ziyaretci_gecisyetkileri "
                              "where (ZiyaretID=?) and (CihazNo=?) and (IzinDurum='1') "
                              "and (BaslaSaat<=?) and (BitisSaat>=?)");
    // ElleGiris is a literal 0, so the twelve "?" bind the other columns in order;
    // ertelenenDegistirir reads positions 0, 7 and 8 of these binds as person, plan kind and plan
    // id.
    case HareketYaz:
        return QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, "
                              "GirisCikisDurum, GirisPlanTip, GirisPlanID, ElleGiris, Mesaj, GecisTip, KararNo) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)");
    case DolulukYaz:
        return QStringLiteral("update access_kapi_gruplari set DoluMu=? where id=?");
    case LogYaz:
        return QStringLiteral("insert into access_hareket_logs (KartNo, Isim, Tarih, Saat, KapiID, Cihaz, "
                              "GecisDurum, DurumMesaj, GCDurum, GecisTipi, KararNo) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    case ZiyaretciHareketYaz:
        return QStringLiteral("insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, ElleMudahale, "
                              "IzinDurum, CihazNo, KapiID, Mesaj, GirisCikis, KararNo) "
                              "values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)");
    case ZiyaretciLogYaz:
        return QStringLiteral("insert into access_hareket_logs (KartNo, Isim, Tarih, Saat, Cihaz, GecisDurum, "
                              "DurumMesaj, KapiID, GCDurum, GecisTipi, KararNo) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 2, ?)");
    // GecisDurum is fixed to 2, the value the writers use for a refused pass.
    case KartsizLogYaz:
        return QStringLiteral("insert into access_hareket_logs (KartNo, Isim, Tarih, Saat, Cihaz, GecisDurum, "
                              "DurumMesaj, KararNo) values (?, ?, ?, ?, ?, 2, ?, ?)");
    case TurSayisi:
        break;
    }
    return {};
}

// Only the inserts whose last value is KararNo name a table, which satirVar searches for that key
// before a resend; DolulukYaz gets nullptr and is handled apart.
const char* kararTablosu(Tur tur) {
    switch (tur) {
    case HareketYaz: return "access_hareketler";
    case ZiyaretciHareketYaz: return "ziyaretci_hareket";
    case LogYaz:
    case ZiyaretciLogYaz:
    case KartsizLogYaz: return "access_hareket_logs";
    default: return nullptr;
    }
}

// HareketYaz gives 12 here, since its ElleGiris value is a literal 0 and not a bind.
int degerSayisi(Tur tur) { return int(metin(tur).count(QLatin1Char('?'))); }

// For LogYaz the text ending "..., ?)" becomes "..., ?, ?)" and ", CevrimdisiNo" follows KararNo
// in the column list. A non-insert kind, or a text without ") values (", gives an empty text.
QString isaretliMetin(Tur tur) {
    QString s = metin(tur);
    const qsizetype degerler = s.indexOf(QLatin1String(") values ("));
    if (!s.startsWith(QLatin1String("insert")) || degerler < 0 || !s.endsWith(QLatin1Char(')'))) return {};
    // The later position is changed first, so degerler, an index into the untouched front of the
    // text, still marks the column list's end.
    s.insert(s.size() - 1, QLatin1String(", ?"));
    s.insert(degerler, QLatin1String(", CevrimdisiNo"));
    return s;
}

} // namespace GecisSorgulari
