#pragma once
#include "Db.h"
#include "MysqlAraclari.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class AracSureci;

// Backup and restore of the whole database with the MySQL tools, run as separate processes
// while the program keeps handling events. One operation at a time.
//
// Backup: the dump tool writes into "<file>.part" (owner-only); only a run that exits with
// status 0 and ends with the dump's completion line is renamed to the file, so a failed or cut
// dump never stands under a backup's name.
// Restore: the chosen file must be a complete dump of this system's database, then a safety
// backup is taken and checked; only then is the file loaded into a side database, checked, and
// swapped in whole (YanVeritabani.h). A failed load leaves the live database as it was; the
// safety backup stays in the backup folder either way.
class YedeklemeMotoru : public QObject {
    Q_OBJECT
public:
    using Sonra = std::function<void(bool basarili)>;

    // db: the program's connection; the tools connect with its parameters.
    explicit YedeklemeMotoru(Db& db, QObject* parent = nullptr);
    ~YedeklemeMotoru() override;

    // The tools to use; without this call they are looked up in the program folder at every start.
    void araclariAyarla(const MysqlAraclari& araclar) { m_araclar = araclar; }
    // Connection parameters for the tools other than the connection's own.
    void aracBaglantisiAyarla(const DbParams& p) { m_aracBaglantisi = p; }

    bool mesgul() const { return m_mesgul; }
    QString veritabani() const { return baglanti().database; }
    bool sonSonuc() const { return m_sonSonuc; }

    // Start an operation; its end is signalled by bitti (and `sonra`). While another operation
    // runs, nothing starts and the result is a failure.
    void yedekAl(const QString& dosya, Sonra sonra = {});
    void geriYukle(const QString& dosya, const QString& yedekKlasoru, Sonra sonra = {});

    // Handles events until the running operation has ended; its result.
    bool bekle();

signals:
    void logSatiri(const QString& satir);
    void ilerleme(int deger, int azami);
    void mesgulDegisti(bool mesgul);
    void bitti(bool basarili);

private:
    bool basla(Sonra sonra);
    void bitir(bool basarili);
    void log(const QString& satir);
    DbParams baglanti() const;
    MysqlAraclari araclar() const;
    AracSureci* yeniSurec();

    void dumpCalistir(const QString& hedef, Sonra sonra);
    void yukle(const QString& dosya, Sonra sonra);
    int tabloSayisi() const;

    Db& m_db;
    std::optional<MysqlAraclari> m_araclar;
    std::optional<DbParams> m_aracBaglantisi;
    bool m_mesgul = false;
    bool m_sonSonuc = false;
    Sonra m_sonra;
};
