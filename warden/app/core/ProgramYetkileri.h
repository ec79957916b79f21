#pragma once
#include <QHash>
#include <QString>
#include <vector>

class Db;

// The program permission flags of a level (table yetki_program), by column name. A flag allows
// only when its value is exactly 1; the full flag (TamYetkili) allows everything.
struct ProgramYetkiTanimi {
    int no;             // 1 to 37
    const char* kolon;  // yetki_program column
    const char* baslik; // check box caption in the level screen; "" when it has none
    bool kutuGorunur;   // the level screen shows a box for it
    bool transferAlt;   // a transfer sub-permission (enabled only with VeriTransferi)
};

// All 37 flags in their order.
const std::vector<ProgramYetkiTanimi>& programYetkiTanimlari();
const ProgramYetkiTanimi* programYetkiTanimi(const QString& kolon);

class ProgramYetkileri {
public:
    static ProgramYetkileri hepsi();   // full level: every flag 1
    static ProgramYetkileri hicbiri(); // every flag 0

    bool tamYetkili() const { return m_tam; }
    int deger(const QString& kolon) const; // 0 for an unknown flag
    bool izinVar(const QString& kolon) const { return m_tam || deger(kolon) == 1; }
    void ayarla(const QString& kolon, int deger);

private:
    bool m_tam = false;
    QHash<QString, int> m_degerler; // lower-case column name -> value
};

// Loads the flags of the level named by Kullanicilar.ProgramYetkisi: "0" or empty is the full
// level; a missing level refuses everything; a level with TamYetkili not 0 allows everything;
// otherwise each flag takes its column's value. False (with *hata) when the statement fails,
// and then nothing is allowed.
bool ProgramYetkileriniYukle(const Db& db, const QString& programYetkisi, ProgramYetkileri* sonuc,
                             QString* hata = nullptr);
