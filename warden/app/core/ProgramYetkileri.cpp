/*
 * Defines the program permission columns of yetki_program and loads a level's values into a
 * ProgramYetkileri map keyed by lower-cased column name. A level id of "0" or empty, and a row
 * with TamYetkili set, give every column the value 1. An unknown level gives every column 0.
 * Otherwise each defined column is read from the row, with 0 for columns the table lacks. Lookups
 * by column name ignore case, both in the definition list and in the map.
 */
#include "ProgramYetkileri.h"

#include "Db.h"

#include <QSqlRecord>

// Built once as a function-local static, so pointers returned by programYetkiTanimi stay valid.
// Entries with an empty caption fall back to their column name in islemReddi.
const std::vector<ProgramYetkiTanimi>& programYetkiTanimlari() {
    static const std::vector<ProgramYetkiTanimi> list = {
        {1, "PersonelTanimlari", "Personel Kartları", true, false},
        {2, "Kesinti_EkKazanc", "Kesinti ve Ek Kazançlar", true, false},
        {3, "VeriTransferi", "Cihazdan Veri Transferi", true, false},
        {4, "CihazdanVeriAl", "Verileri Cihazdan Alma", true, true},
        {5, "VeritabaninaIsle", "Veritabanına İşleme", true, true},
        {6, "TransferAyarMudahale", "Transfer Ayarlarına Müdahale", true, true},
        {7, "HataliMudahale", "Hatalı Kayıtlara Müdahale", true, true},
        {8, "TransferYedekIslem", "Yedekten Geri Yükleme", false, true},
        // 9 and 29 have a box here because they gate actions (terminal users; the scheduled
        // tasks' settings), so a level that is not full can be given them.
        {9, "CihazPersonelIslemleri", "Parmak İzi/ Yüz vb. Gönder/Al", true, true},
        {10, "OzelCalismaPlanlari", "", false, false},
        {11, "CalismaPlanlari", "", false, false},
        {12, "BordroAlanTanimlari", "", false, false},
        {13, "CalismaGrupTanimlari", "", false, false},
        {14, "GunlukVardiyaTanimlari", "", false, false},
        {15, "TatilTanimlari", "", false, false},
        {16, "VardiyaTanimlari", "", false, false},
        {17, "TopluIslemler", "Toplu İşlemler", false, false},
        {18, "SirketTanimlari", "Şirket/Kurum Tanımları", true, false},
        {19, "DepartmanTanimlari", "Departman Tanımları", true, false},
        {20, "BolumTanimlari", "Bölüm Tanımları", true, false},
        {21, "DigerKod1Tanimlari", "Diğer Kod-1 Tanımları", true, false},
        {22, "DigerKod2Tanimlari", "Diğer Kod-2 Tanımları", true, false},
        {23, "DigerKod3Tanimlari", "Diğer Kod-3 Tanımları", true, false},
        {24, "CihazTanimlari", "Cihaz Tanımları", true, false},
        {25, "KullaniciTanimlari", "Kullanıcı Tanımları", true, false},
        {26, "YedeklemeAyarlari", "Veritabanı Yedekleme Ayarları", true, false},
        {27, "YedekAlma", "Yedek Alma", true, false},
        {28, "YedektenGeriYukleme", "Yedekten Geri Yükleme", true, false},
        {29, "ZamanlanmisGorevler", "Zamanlanmış Görevler", true, false},
        {30, "SQLIslemleri", "SQL İşlemleri", false, false},
        {31, "ProgramGenelAyarlari", "Program Genel Ayarları", false, false},
        {32, "AccessCihazAyarlari", "Kapı / Cihaz Tanımları", true, false},
        {33, "AccessYetkilendirme", "Grup Yetkilendirme Ayarları", true, false},
        {34, "MolaYetkilendirme", "Mola Takip Yetkilendirme", false, false},
        {35, "ZiyaretciTakip", "", false, false},
        // The muster list and the audit trail (added by the schema upgrade, 0 for every level).
        {36, "Iceridekiler", "İçeridekiler", true, false},
        {37, "IslemKayitlari", "İşlem Kayıtları", true, false},
    };
    return list;
}

// Case-insensitive match, so "yedekalma" finds the YedekAlma entry.
const ProgramYetkiTanimi* programYetkiTanimi(const QString& kolon) {
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari())
        if (kolon.compare(QLatin1String(t.kolon), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

ProgramYetkileri ProgramYetkileri::hepsi() {
    ProgramYetkileri y;
    // m_tam is set only here; hicbiri leaves it at its default.
    y.m_tam = true;
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari())
        y.ayarla(QLatin1String(t.kolon), 1);
    return y;
}

ProgramYetkileri ProgramYetkileri::hicbiri() {
    ProgramYetkileri y;
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari())
        y.ayarla(QLatin1String(t.kolon), 0);
    return y;
}

// Lower-cased on both insert and lookup, so any spelling of a column reads the same entry. A
// column never set reads 0.
int ProgramYetkileri::deger(const QString& kolon) const {
    return m_degerler.value(kolon.toLower(), 0);
}

void ProgramYetkileri::ayarla(const QString& kolon, int d) {
    m_degerler.insert(kolon.toLower(), d);
}

bool ProgramYetkileriniYukle(const Db& db, const QString& programYetkisi, ProgramYetkileri* sonuc,
                             QString* hata) {
    // A level id of "0" or an empty one means full permissions without touching the database.
    if (programYetkisi == QLatin1String("0") || programYetkisi.isEmpty()) {
        *sonuc = ProgramYetkileri::hepsi();
        return true;
    }
    *sonuc = ProgramYetkileri::hicbiri();
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select * from yetki_program where id=?"), {programYetkisi}, hata))
        return false;
    if (!q.next()) return true; // no such level: nothing is allowed
    const QSqlRecord r = q.record();
    // A non-zero TamYetkili overrides every per-column value in the row.
    if (r.value(QStringLiteral("TamYetkili")).toInt() != 0) {
        *sonuc = ProgramYetkileri::hepsi();
        return true;
    }
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari()) {
        const QString kolon = QLatin1String(t.kolon);
        // indexOf returns -1 when the table has no such column, and that column then reads 0.
        const int i = r.indexOf(kolon);
        // The stored integer is kept as it is, and a non-numeric value reads 0 through toInt.
        sonuc->ayarla(kolon, i >= 0 ? r.value(i).toInt() : 0);
    }
    return true;
}
