/*
 * Builds the personnel list report as an HTML document. yukle reads the persons the user may see,
 * each with the names from the lookup tables and the latest salary up to today. It stores every
 * row as display texts in the order of OzlukKolonlari, plus two flags for personal and salary
 * visibility. The shown columns in m_gorunen come from varsayilanDuzen, duzeniOku or
 * setGorunenKolonlar. html writes those columns for the loaded rows and hides cells by the same
 * rules as gorunenDeger. yukle must run before the cell readers and html, and row and column
 * arguments must lie inside the loaded rows and the column table.
 */
#include "OzlukRaporu.h"

#include "RaporHesapla.h"

#include "Db.h"
#include "GrupTurleri.h"
#include "IniFile.h"
#include "IzinliPersonel.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// Built once, on the first call, and returned by reference. An entry's position is the kolon
// number used by deger, gorunenDeger and m_gorunen, and each Satir's degerler is filled in this
// same order. The layout file keys its sections by bilesen, not by position.
const QList<OzlukKolonu>& OzlukKolonlari() {
    static const QList<OzlukKolonu> k{
        {"v_PersonelID", "ID", "id", 0, false},
        {"v_PersonelGirisTarihi", "Giriş Tarihi", "GirisTarihi", 0, false},
        {"v_PersonelCikisTarihi", "Çıkış Tarihi", "CikisTarihi", 0, false},
        {"v_PersonelKartNo", "Kart No", "KartNo", 2, true},
        {"v_PersonelKartNo2", "Kart No-2", "KartNo2", 2, true},
        {"v_PersonelAdi", "Adı", "Adi", 2, false},
        {"v_PersonelSicilNo", "Sicil No", "SicilNo", 2, true},
        {"v_PersonelSoyadi", "Soyadı", "Soyadi", 2, false},
        {"v_PersonelHesapGrupKodu", "Hesap Grubu", "HesapGrupKodu", 2, false},
        {"v_PersonelKurum", "Kurum", "Kurum", 2, false},
        {"v_PersonelUnvani", "Ünvanı", "Unvani", 2, false},
        {"v_PersonelDepartman", "Departman", "Departman", 2, false},
        {"v_PersonelBolum", "Bölüm", "Bolum", 2, false},
        {"v_PersonelAltBolum1", "Diğer Kod-1", "AltBolum1", 2, false},
        {"v_PersonelAltBolum2", "Diğer Kod-2", "AltBolum2", 2, false},
        {"v_PersonelAltBolum3", "Diğer Kod-3", "AltBolum3", 2, false},
        {"v_PersonelAylikUcreti", "Aylık Ücreti", "", 3, true},
        {"v_PersonelTCKimlikNo", "TC Kimlik No", "TCKimlikNo", 1, false},
        {"v_PersonelSigortaNo", "Sigorta No", "SigortaNo", 1, false},
        {"v_PersonelVergiNo", "Vergi No", "VergiNo", 1, false},
        {"v_PersonelVergiDairesi", "Vergi Dairesi", "VergiDairesi", 1, false},
        {"v_PersonelBabaAdi", "Baba Adı", "BabaAdi", 1, false},
        {"v_PersonelAnaAdi", "Ana Adı", "AnaAdi", 1, false},
        {"v_PersonelDogumYeri", "Doğum Yeri", "DogumYeri", 1, false},
        {"v_PersonelAdresi", "Adresi", "Adresi", 1, false},
        {"v_PersonelAdres_ILCE", "İlçe", "Adres_ILCE", 1, false},
        {"v_PersonelAdres_IL", "İl", "Adres_IL", 1, false},
        {"v_PersonelTelefonNo", "Telefon No", "TelefonNo", 1, false},
        {"v_PersonelCepTelNo", "Cep Tel.No", "CepTelNo", 1, false},
        {"v_PersonelFaxNo", "Faks No", "FaxNo", 1, false},
        {"v_PersonelEMailAdresi", "e-Mail Adresi", "EMailAdresi", 1, false},
        {"v_PersonelCinsiyeti", "Cinsiyeti", "Cinsiyeti", 1, false},
        {"v_PersonelMedeniDurumu", "Medeni Durumu", "MedeniDurumu", 1, false},
        {"v_PersonelOgrenimDurumu", "Öğrenim Durumu", "OgrenimDurumu", 1, false},
        {"v_PersonelDogumTarihi", "Doğum Tarihi", "DogumTarihi", 4, false},
        {"v_PersonelCocukSayisi", "Çocuk Sayısı", "CocukSayisi", 4, true},
        {"v_PersonelBakimiGerekliKisiSayisi", "Bakımı Gerekli Kişi Sayısı", "BakimiGerekliKisiSayisi", 4, true},
    };
    return k;
}

namespace {

// Codes are 1-based: OgrenimDurumu 3 gives "Lise" and Cinsiyeti 2 gives "Erkek". A code of 0, a
// negative code, a code past the end of the list or a field not in the table gives an empty
// string.
QString kodluMetin(const QString& alan, int v) {
    static const QHash<QString, QStringList> metinler{
        {QStringLiteral("Cinsiyeti"), {QStringLiteral("Kadın"), QStringLiteral("Erkek")}},
        {QStringLiteral("MedeniDurumu"), {QStringLiteral("Evli"), QStringLiteral("Bekar")}},
        {QStringLiteral("OgrenimDurumu"),
         {QStringLiteral("İlkokul"), QStringLiteral("Ortaokul"), QStringLiteral("Lise"), QStringLiteral("Ön Lisans"),
          QStringLiteral("Lisans"), QStringLiteral("Yüksek Lisans"), QStringLiteral("Doktora ve Üstü"),
          QStringLiteral("Okur Yazar"), QStringLiteral("Cahil")}},
    };
    const QStringList l = metinler.value(alan);
    return v >= 1 && v <= l.size() ? l[v - 1] : QString();
}

// Lookup columns: personel column -> (table, name column).
const QHash<QString, QPair<QString, QString>>& aramalar() {
    static const QHash<QString, QPair<QString, QString>> a = [] {
        QHash<QString, QPair<QString, QString>> h;
        for (int tip = 1; tip <= 7; ++tip) {
            const GrupTuru* g = GrupTurleri::accessTipi(tip);
            h.insert(QString::fromLatin1(g->personelKolonu),
                     {QString::fromLatin1(g->tablo), QString::fromLatin1(g->adKolonu)});
        }
        return h;
    }();
    return a;
}

// Escapes <, >, & and " so that names and captions go into the markup as text.
QString kacis(const QString& s) { return s.toHtmlEscaped(); }

} // namespace

// Keeps references only, so the Db and the login state must outlive the report.
OzlukRaporu::OzlukRaporu(const Db& db, const GirisDurumu& giris) : m_db(db), m_giris(giris) {}

// A null value, meaning no salary row, gives 0.0 and then "0,00". 1234.5 gives "1234.50" and then
// "1234,50". No thousands separator is added.
QString OzlukRaporu::ucretMetni(const QVariant& ucret) {
    return QString::number(ucret.isNull() ? 0.0 : ucret.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool OzlukRaporu::yukle(const QString& secim, QString* hata) {
    m_satirlar.clear();
    // Only the persons the user may see (as the personnel screen lists them), whatever the selection.
    QString kosul = QStringLiteral(" where (%1)")
                        .arg(PersonelErisimi::girisDurumundan(m_giris).personelKosulu(QStringLiteral("PersonelGor"),
                                                                                       QStringLiteral("p.")));
    // Binding is positional. The selected ids are collected first, and the date is put in front of
    // them later.
    QVariantList baglar;
    if (!secim.trimmed().isEmpty()) {
        QList<int> idler;
        if (!SecimIdleri(secim, &idler)) {
            *hata = QStringLiteral("Personel seçimi geçersiz: %1").arg(secim);
            return false;
        }
        // A selection that parses but names no ids yields an empty list and success, without
        // querying the database.
        if (idler.isEmpty()) return true;
        QStringList yer;
        // The comma operator runs both appends: one "?" placeholder and one bound id for each
        // selected person.
        for (int id : idler) yer << QStringLiteral("?"), baglar << id;
        kosul += QStringLiteral(" and p.id in (%1)").arg(yer.join(QLatin1Char(',')));
    }
    // The names of the lookup columns come with the rows.
    QStringList secilen{QStringLiteral("p.*")}, katilim;
    int n = 0;
    // n numbers the join aliases t0, t1 and so on. A left join keeps a person whose group id
    // matches no row, and the name is then null, which shows as empty text. For a lookup column X
    // the name arrives as ad_X.
    for (auto it = aramalar().cbegin(); it != aramalar().cend(); ++it, ++n) {
        secilen << QStringLiteral("t%1.%2 as ad_%3").arg(n).arg(it->second, it.key());
        katilim << QStringLiteral("left join %1 t%2 on t%2.id=p.%3").arg(it->first).arg(n).arg(it.key());
    }
    // A correlated subquery takes the salary with the latest Tarih on or before today; it is null
    // when the person has none.
    secilen << QStringLiteral("(select AylikUcreti from personel_ucretleri u where (u.PersonelID=p.id) and "
                              "(u.Tarih<=?) order by u.Tarih desc limit 1) as aylik_ucret");
    // The date's placeholder stands in the select list, before the placeholders of the where
    // clause, so its value must be bound first.
    baglar.prepend(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QSqlQuery q = m_db.query();
    q.setForwardOnly(true);
    // Ordering by id after kartno gives persons with the same card number a stable order.
    if (!m_db.exec(q,
                   QStringLiteral("select %1 from personel p %2%3 order by p.kartno, p.id")
                       .arg(secilen.join(QStringLiteral(", ")), katilim.join(QLatin1Char(' ')), kosul),
                   baglar, hata))
        return false;
    // May be null when the grouping type is unknown. Below, that hides personal and salary data on
    // every row.
    const GruplamaTipi* tip = gruplamaTipi(m_giris.gruplamaTipi);
    while (q.next()) {
        const QSqlRecord r = q.record();
        Satir s;
        // Walking the columns in table order makes each degerler index equal to the column index.
        for (const OzlukKolonu& k : OzlukKolonlari()) {
            if (k.alan.isEmpty()) {
                s.degerler << ucretMetni(r.value(QStringLiteral("aylik_ucret")));
                continue;
            }
            // The value is read by the column's name, so the names in OzlukKolonlari must match
            // the personel table. The lookup branch below still shows the joined name, not the id.
            const QVariant v = r.value(k.alan);
            if (aramalar().contains(k.alan))
                s.degerler << r.value(QStringLiteral("ad_") + k.alan).toString();
            else if (k.alan == QLatin1String("Cinsiyeti") || k.alan == QLatin1String("MedeniDurumu") ||
                     k.alan == QLatin1String("OgrenimDurumu"))
                s.degerler << kodluMetin(k.alan, v.toInt());
            else if (v.typeId() == QMetaType::QDate)
                s.degerler << v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            else
                s.degerler << v.toString();
        }
        // Users with full group rights skip this check and keep the default true flags, so they
        // see every cell.
        if (m_giris.gruplaraTamYetkili == 0) {
            // A group missing from the permission table sees neither.
            const int grup = tip ? r.value(QString::fromLatin1(tip->personelKolonu)).toInt() : -1;
            s.ozlukGor = tip && m_giris.islemYetkiTablo.izinVar(grup, QStringLiteral("OzlukGor"));
            s.ucretGor = tip && m_giris.islemYetkiTablo.izinVar(grup, QStringLiteral("UcretGor"));
        }
        m_satirlar.append(s);
    }
    return true;
}

// Classes 1 and 4 become empty and class 3 becomes "0,00" when hidden. Classes 0 and 2 are always
// shown as loaded.
QString OzlukRaporu::gorunenDeger(int satir, int kolon) const {
    const Satir& s = m_satirlar[satir];
    const int sinif = OzlukKolonlari()[kolon].sinif;
    if ((sinif == 1 || sinif == 4) && !s.ozlukGor) return QString();
    if (sinif == 3 && !s.ucretGor) return QStringLiteral("0,00");
    return s.degerler.value(kolon);
}

// The display order is this list's order, not the table's. Each name is looked up in the table,
// and a name that is not found adds nothing.
void OzlukRaporu::varsayilanDuzen() {
    m_gorunen.clear();
    for (const char* a : {"v_PersonelKartNo", "v_PersonelSicilNo", "v_PersonelAdi", "v_PersonelSoyadi",
                          "v_PersonelDepartman", "v_PersonelUnvani"}) {
        for (int i = 0; i < OzlukKolonlari().size(); ++i)
            if (OzlukKolonlari()[i].bilesen == QLatin1String(a)) m_gorunen << i;
    }
}

// Only columns marked Visible with an Index from 0 to 100 are kept. A section without Visible
// counts as hidden. The ID column at position 0 is never taken, whatever the file says.
void OzlukRaporu::duzeniOku(const QString& dosya) {
    IniFile ini(dosya);
    QList<QPair<int, int>> sira;   // position, column
    for (int i = 0; i < OzlukKolonlari().size(); ++i) {
        const QString b = OzlukKolonlari()[i].bilesen;
        const int index = ini.readInt(b, QStringLiteral("Index"), -1);
        if (i > 0 && ini.readBool(b, QStringLiteral("Visible"), false) && index >= 0 && index <= 100) sira.append({index, i});
    }
    // The stable sort keeps table order among equal Index values. Adi at 0, KartNo at 2 and Soyadi
    // at 2 give Adi, KartNo, Soyadi.
    std::stable_sort(sira.begin(), sira.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_gorunen.clear();
    for (const auto& s : sira) m_gorunen << s.second;
}

// Writes every column. A shown column gets its position in m_gorunen as Index. A hidden one gets
// -1 and Visible false, which duzeniOku skips.
bool OzlukRaporu::duzeniYaz(const QString& dosya) const {
    IniFile ini(dosya);
    bool ok = true;
    for (int i = 0; i < OzlukKolonlari().size(); ++i) {
        const QString b = OzlukKolonlari()[i].bilesen;
        const int konum = int(m_gorunen.indexOf(i));
        // The write comes before && ok, so it still runs after an earlier failure; the result is
        // false if any write failed.
        ok = ini.writeInt(b, QStringLiteral("Index"), konum) && ok;
        ok = ini.writeBool(b, QStringLiteral("Visible"), konum >= 0) && ok;
    }
    return ok;
}

QString OzlukRaporu::html(const QDateTime& simdi, const std::function<void(int)>& ilerleme) const {
    QStringList l;
    // The list fills the width of an A4 landscape page (a fixed 980 px table printed shrunk to an
    // unreadable size), in a type size meant for paper; the rest of the style is the classic one.
    l << QStringLiteral("<html>") << QStringLiteral("<head>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
      << QStringLiteral("<title>Personel Özlük Raporu</title>")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("@page { size: A4 landscape; margin: 12mm; }")
      << QStringLiteral("body { margin: 0; padding: 0; background: #ffffff; color: #000000; font-family: Verdana, 'DejaVu Sans', "
                        "Arial, Helvetica, sans-serif; font-size: 11px; width: 100%; }")
      << QStringLiteral("table { margin-top: .6em; margin-bottom: .3em; font-size: 100%; }")
      << QStringLiteral(".dtArg { margin-left: 1px; border-width: 1px 1px 0px 0px; border-style: solid; border-color: #999999; }")
      << QStringLiteral("table.dtArg th { border-style: solid; border-width: 0px 0px 1px 1px; border-color: #999999; "
                        "background: #E0E0E0; vertical-align: top; }")
      << QStringLiteral("table.dtArg td { border-style: solid; border-width: 0px 0px 1px 1px; border-color: #999999; "
                        "vertical-align: top; }")
      << QStringLiteral(".Baslik { font-size: 11px; margin: 2pt 2pt 2pt 2px; }")
      << QStringLiteral(".kirmizi { font-size: 11px; margin: 2pt 2pt 2pt 2px; color: #FF0000; }")
      << QStringLiteral("table.dtArg { width: 100%; border-collapse: separate; } thead { display: table-header-group; }")
      << QStringLiteral("tr { page-break-inside: avoid; }")
      << QStringLiteral(".Header1 { font-size: 12px; font-weight: bold; margin: 2pt 2pt 3pt 5pt; }")
      << QStringLiteral("h1 { page-break-before: always; }")
      << QStringLiteral("a:link, a:visited { color: #0000ff; }")
      << QStringLiteral("a:hover { color: #3366ff; }")
      // A last line that ends at the foot of a page must not push its margin onto an empty page.
      << QStringLiteral("body > :last-child { margin-bottom: 0; }")
      << QStringLiteral("</style></head>") << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">");
    // The heading block has the report title and the time passed in as simdi.
    l << QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" class=\"dtArg\" align=\"center\">")
      << QStringLiteral("<tr><th align=\"center\"><font size=\"2\"><b>Personel Listesi</b></font></th></tr>")
      << QStringLiteral("<tr><td align=\"right\" class=\"Baslik\">Düzenleme Tarihi: %1</td></tr>")
             .arg(simdi.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
      << QStringLiteral("</table>") << QStringLiteral("<br>");
    l << QStringLiteral("<table width=\"100%\" class=\"dtArg\" border=\"0\" cellspacing=\"0\" align=\"center\">");
    QString baslik = QStringLiteral("<thead><tr>");
    for (int k : m_gorunen)
        baslik += QStringLiteral("<th><P CLASS=\"Baslik\"><b>%1&nbsp;</b></P></th>").arg(kacis(OzlukKolonlari()[k].baslik));
    l << baslik + QStringLiteral("</tr></thead>");
    // With full rights, every cell is written as loaded and the per-row flags are not looked at.
    const bool tum = m_giris.gruplaraTamYetkili != 0;
    const int n = satirSayisi();
    for (int r = 0; r < n; ++r) {
        // Reports the share of rows written, rounded down: row 3 of 200 gives 1 and the last row
        // gives 100. With no rows there is no call.
        if (ilerleme) ilerleme(n ? (r + 1) * 100 / n : 100);
        QString satir = QStringLiteral("<tr>");
        for (int k : m_gorunen) {
            const OzlukKolonu& kol = OzlukKolonlari()[k];
            const QString hiza = kol.sag ? QStringLiteral(" align=\"right\"") : QStringLiteral(" align=\"left\"");
            const QString v = kacis(deger(r, k));
            if (tum) {
                satir += QStringLiteral("<td %1><P CLASS=\"Baslik\">%2</P></td>").arg(hiza, v);
            } else if (kol.sinif == 1 || kol.sinif == 4) {
                satir += m_satirlar[r].ozlukGor ? QStringLiteral("<td %1><P CLASS=\"Baslik\">%2&nbsp;</P></td>").arg(hiza, v)
                                                : QStringLiteral("<td><P CLASS=\"Baslik\"></P></td>");
            } else if (kol.sinif == 3) {
                // A hidden salary cell still shows "0,00", right-aligned like a real amount.
                satir += m_satirlar[r].ucretGor ? QStringLiteral("<td %1><P CLASS=\"Baslik\">%2</P></td>").arg(hiza, v)
                                                : QStringLiteral("<td><P %1 CLASS=\"Baslik\">0,00</P></td>").arg(hiza);
            } else {
                satir += QStringLiteral("<td %1><P CLASS=\"Baslik\">%2&nbsp;</P></td>").arg(hiza, v);
            }
        }
        l << satir + QStringLiteral("</tr>");
    }
    // The count line counts every loaded row, including rows with hidden cells.
    l << QStringLiteral("</table>")
      << QStringLiteral("<p align=\"left\"><b>%1</b> adet personel listelendi.</p>").arg(n)
      << QStringLiteral("</body>") << QStringLiteral("</html>");
    return l.join(QLatin1Char('\n'));
}
