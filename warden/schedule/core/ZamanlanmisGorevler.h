#pragma once
#include "OtoMailAyarlari.h"
#include "RaporTeslimi.h"
#include "TeslimDurumu.h"
#include "ZamanlayiciKilidi.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class Db;

// How a scheduled transfer start ended (the transfer subsystem reports it).
enum class TransferBaslangici {
    Tamamlandi,     // collected and processed (card/fingerprint and face roads)
    HariciBasladi,  // the external transfer program was started; processing follows when it ends
    Basarisiz,
};

// What the scheduled tasks need from the other subsystems; each may be left empty (the task then
// reports that the subsystem is missing). Set once at program start.
struct ZamanlamaBaglantilari {
    // The general report run for one recipient (the report's HTML).
    RaporUretici raporUret;
    // The scheduled transfer start with the schedule's parameter text.
    std::function<TransferBaslangici(const QString& parametre, QString* ozet)> transferBaslat;
    // Processing of the collected records after the external transfer program ended.
    std::function<bool(QString* ozet)> kayitlariIsle;
    // The external transfer program's file name when the collection road is the external program.
    std::function<QString()> hariciProgram;
    // Whether a process of that name runs (from /proc unless replaced by a test).
    std::function<bool(const QString& ad)> programCalisiyor;
    // Sends one built message over an SMTP connection of these settings; empty: the SMTP client.
    std::function<bool(const OtoMailAyarlari&, QString* hata)> smtpBaglan;
    // The report's PDF for rows that attach it (the reports' helper program warden-pdf).
    PdfUretici pdfUret;
    MesajGonderici smtpGonder;
};

// The scheduled tasks: the timer ticks every second and runs one pass every tenth tick; a pass
// runs the transfer schedule when scheduled transfers are on, then the report schedule when
// scheduled reports are on. The timer is stopped during a pass, so passes never overlap.
// "Now" comes from the settable clock. Every transfer and delivery adds one line to the log.
//
// Only one scheduler per program folder works (ZamanlayiciKilidi): another one stands by and
// takes over when the first ends. A due report row is claimed in the database before it is
// sent and its served recipients are kept there (TeslimDurumu), so schedulers on several
// machines sharing one database never send a report twice. A row whose delivery failed is
// tried again after 1, 2, 4 ... up to 60 minutes, not in every pass.
class ZamanlanmisGorevler : public QObject {
    Q_OBJECT
public:
    ZamanlanmisGorevler(Db& db, OtoMailDosyasi dosya, ZamanlamaBaglantilari baglantilar, QObject* parent = nullptr);

    // Reads the settings file again (the window calls it after "Kaydet ve Kapat" and "Kapat").
    void ayarlariYukle();
    const OtoMailAyarlari& ayarlar() const { return m_ayarlar; }
    const OtoMailDosyasi& dosya() const { return m_dosya; }

    void baslat();   // the timer runs
    void durdur();
    bool calisiyor() const { return m_zamanlayici.isActive(); }

    // One pass now; the lines of what it did (empty when nothing was due).
    QStringList pas();
    // How many of the last pass's lines tell of a failure (a transfer, a delivery, a file).
    int sonPasHatalari() const { return m_pasHatalari; }
    // "Test Maili Gönder": the delivery of one row now, without touching its delivery date; with
    // `ayarlar` (the window's controls, not yet saved) instead of the file's settings.
    RaporTeslimi::Sonuc testMaili(int id, QString* hata = nullptr, const OtoMailAyarlari* ayarlar = nullptr);

    bool transferSuruyor() const { return m_transferSuruyor; }
    // Whether this scheduler holds the program folder's lock (after its first pass).
    bool kilitTutuluyor() const { return m_kilit.tutuluyor(); }
    QDateTime sonTransfer() const { return m_sonTransfer; }

signals:
    void gunlukSatiri(const QString& satir);

private:
    void tik();
    void transferPlani(QStringList& satirlar);
    void transferBaslat(QStringList& satirlar, const QString& neden);
    void raporPlani(QStringList& satirlar);
    RaporTeslimi::Sonuc teslimEt(const OtoMailAyarlari& a, const ZamanlanmisRapor& r, const QDateTime& simdi,
                                 const QList<int>& oncedenSunulan);
    bool kilitAl(QStringList& satirlar);
    void raporGonder(QStringList& satirlar, const ZamanlanmisRapor& r, const QDateTime& simdi);
    void durumuBirak(QStringList& satirlar, const ZamanlanmisRapor& r, const TeslimDurumu::Durum& d);
    void yaz(QStringList& satirlar, const QString& satir);
    void hataYaz(QStringList& satirlar, const QString& satir);   // a failure: counted, then written

    Db& m_db;
    OtoMailDosyasi m_dosya;
    ZamanlamaBaglantilari m_baglantilar;
    OtoMailAyarlari m_ayarlar;
    QTimer m_zamanlayici;
    int m_tik = 0;
    bool m_transferSuruyor = false;
    int m_pasHatalari = 0;
    QDateTime m_sonTransfer;
    ZamanlayiciKilidi m_kilit;
    bool m_bekliyorYazildi = false;     // "another scheduler works" was logged
    bool m_dosyaHatasiYazildi = false;  // a write failure of the settings file was logged
    QString m_sahip;                    // this scheduler's name in the claims
    // The served recipients as this scheduler knows them, also when the database could not
    // take them: row id -> state.
    QHash<int, TeslimDurumu::Durum> m_bellek;
};
