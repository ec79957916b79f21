#pragma once
#include <QDateTime>
#include <QString>

class Db;

// One worker per terminal and per file, across every program and machine that uses the database:
// a claim is a row of is_kilitleri whose primary key names the thing being worked on
// ("cihaz:3", "dosya:/srv/aktarim.txt"). Taking it is one insert: the key lets one of two
// workers in, on one server and on every node of a cluster alike (there the loser's commit fails
// certification), so no session lock is needed. The row names its holder (program, computer,
// process, user) and carries an expiry that the holder pushes on while it works; a holder that
// was killed blocks nobody for long: on its own computer its dead process frees the claim at
// once, elsewhere the expiry does.
struct KilitSahibi {
    QString program, bilgisayar, kullanici;
    qint64 surec = 0;
    QDateTime alindi;
};

class IsKilidi {
public:
    enum Sonuc { Alindi, Mesgul, Hata };

    // omurSaniye: how long the claim holds without being renewed.
    IsKilidi(const Db& db, const QString& kaynak, int omurSaniye = 300);
    ~IsKilidi();   // gives the claim back when held
    IsKilidi(const IsKilidi&) = delete;
    IsKilidi& operator=(const IsKilidi&) = delete;

    // One attempt. Mesgul: sahip() and mesgulMetni() say who holds it; Hata: *hata says why.
    Sonuc al(QString* hata = nullptr);
    // Tries again every quarter second for up to beklemeMs (0: once); a claim this process holds
    // itself is not waited for.
    Sonuc bekleyerekAl(int beklemeMs, QString* hata = nullptr);
    // Pushes the expiry on (at most every omur/4 unless zorla); false when the claim was lost
    // (taken over after it expired), and the work should stop.
    bool yenile(bool zorla = false);
    void birak();

    bool tutuluyor() const { return m_tutuluyor; }
    const QString& kaynak() const { return m_kaynak; }
    const KilitSahibi& sahip() const { return m_sahip; }
    // "… şu anda başka bir işlem tarafından kullanılıyor: …" naming the holder.
    QString mesgulMetni() const;

    // The claim key of a terminal row and of a file (its absolute, symlink-free path).
    static QString cihaz(int cihazId);
    static QString dosya(const QString& yol);

private:
    bool sahibiOku(bool* bayat, QString* anahtar, QString* hata);

    const Db& m_db;
    QString m_kaynak, m_anahtar;
    int m_omur;
    bool m_tutuluyor = false;
    qint64 m_sonYenileme = 0;
    KilitSahibi m_sahip;
};

// The Turkish message for a thing another worker holds.
QString mesgulMetni(const QString& neyi, const KilitSahibi& s);
