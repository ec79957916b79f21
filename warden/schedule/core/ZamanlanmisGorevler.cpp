/*
 * Runs scheduled transfers and report e-mails. The one-second timer calls tik, and every tenth
 * tick stops the timer, runs pas and starts it again. A pass resets the failure count, takes the
 * folder lock, then runs transferPlani and raporPlani. These add timestamped lines through yaz,
 * and hataYaz also counts them for sonPasHatalari. Each due report row is claimed in the database,
 * checked as still due and delivered while skipping recipients served earlier today; then the
 * claim is released with the new state, which m_bellek also keeps.
 */
#include "ZamanlanmisGorevler.h"

#include "Clock.h"
#include "Db.h"
#include "GeriCekilme.h"
#include "SmtpIstemci.h"
#include "Surum.h"
#include "ZamanlamaPlani.h"

#include <memory>

ZamanlanmisGorevler::ZamanlanmisGorevler(Db& db, OtoMailDosyasi dosya, ZamanlamaBaglantilari baglantilar,
                                         QObject* parent)
    : QObject(parent), m_db(db), m_dosya(std::move(dosya)), m_baglantilar(std::move(baglantilar)),
      m_kilit(m_dosya.yol()), m_sahip(TeslimDurumu::yeniSahip()) {
    // The default process check fills an empty hook, so transferPlani can call it without a null
    // test.
    if (!m_baglantilar.programCalisiyor) m_baglantilar.programCalisiyor = ProgramCalisiyorMu;
    // The last transfer time is not kept across starts: a periodic transfer first runs one period
    // after start.
    m_sonTransfer = Clock::current().now();
    ayarlariYukle();
    // 1000 ms ticks with work on every tenth tick put passes about ten seconds apart, counted from
    // the end of the previous pass.
    m_zamanlayici.setInterval(1000);
    connect(&m_zamanlayici, &QTimer::timeout, this, &ZamanlanmisGorevler::tik);
}

void ZamanlanmisGorevler::ayarlariYukle() { m_ayarlar = m_dosya.oku(Clock::current().now().date()); }

void ZamanlanmisGorevler::baslat() { m_zamanlayici.start(); }

void ZamanlanmisGorevler::durdur() { m_zamanlayici.stop(); }

void ZamanlanmisGorevler::tik() {
    // The counter runs up to 10; only the tenth tick does work, and then it starts again from
    // zero.
    if (++m_tik < 10) return;
    m_tik = 0;
    // The timer is stopped so the next ten-tick count starts only after this pass has ended,
    // however long it takes.
    m_zamanlayici.stop();
    pas();
    m_zamanlayici.start();
}

void ZamanlanmisGorevler::yaz(QStringList& satirlar, const QString& satir) {
    // One timestamped text is both kept for the caller and emitted, so the daemon output and the
    // returned list match.
    const QString tam = Clock::current().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss ")) + satir;
    satirlar << tam;
    emit gunlukSatiri(tam);
}

void ZamanlanmisGorevler::hataYaz(QStringList& satirlar, const QString& satir) {
    ++m_pasHatalari;
    yaz(satirlar, satir);
}

QStringList ZamanlanmisGorevler::pas() {
    QStringList satirlar;
    // The count is reset before the early returns, so a pass that does nothing reports zero
    // failures.
    m_pasHatalari = 0;
    // With both features off, the lock is never taken, so this copy neither holds it nor waits on
    // it.
    if (!m_ayarlar.otoTransfer && !m_ayarlar.otoRapor) return satirlar;
    if (!kilitAl(satirlar)) return satirlar;
    if (m_ayarlar.otoTransfer) transferPlani(satirlar);
    if (m_ayarlar.otoRapor) raporPlani(satirlar);
    return satirlar;
}

bool ZamanlanmisGorevler::kilitAl(QStringList& satirlar) {
    // This is read before al() so that a fresh acquisition can be told apart from a lock already
    // held.
    const bool vardi = m_kilit.tutuluyor();
    if (m_kilit.al()) {
        // The takeover line is written only after this copy logged the standby notice; taking the
        // lock on the first pass writes nothing.
        if (!vardi && m_bekliyorYazildi)
            yaz(satirlar, QStringLiteral("Diğer zamanlayıcı durdu; zamanlanmış görevler artık burada çalışıyor."));
        m_bekliyorYazildi = false;
        return true;
    }
    // The standby notice is written once per standby period; the flag resets when the lock is
    // taken.
    if (!m_bekliyorYazildi) {
        m_bekliyorYazildi = true;
        const qint64 pid = m_kilit.tutanSurec();
        // A lock error text means the lock could not be used at all, as against another process
        // holding it; the holder's pid is shown only when positive.
        if (!m_kilit.hata().isEmpty())
            yaz(satirlar, QStringLiteral("Zamanlayıcı kilidi alınamadı (%1); bu kopya zamanlanmış görev çalıştırmıyor.")
                              .arg(m_kilit.hata()));
        else
            yaz(satirlar, QStringLiteral("Zamanlanmış görevler bu program klasörü için başka bir süreçte çalışıyor%1; bu "
                                         "kopya o durana kadar görev çalıştırmıyor.")
                              .arg(pid > 0 ? QStringLiteral(" (süreç %1)").arg(pid) : QString()));
    }
    return false;
}

void ZamanlanmisGorevler::transferPlani(QStringList& satirlar) {
    const QDateTime simdi = Clock::current().now();
    // While the external program runs, the schedule is not evaluated; unmarked slots whose time
    // has passed can still fire on a later pass.
    if (m_transferSuruyor) {
        const QString program = m_baglantilar.hariciProgram ? m_baglantilar.hariciProgram() : QString();
        // Only the external program's road waits; the others finish inside the start.
        if (program.isEmpty() || m_baglantilar.programCalisiyor(program)) return;
        m_transferSuruyor = false;
        QString ozet;
        // A missing kayitlariIsle hook counts as a failure, and ozet stays empty.
        const bool ok = m_baglantilar.kayitlariIsle && m_baglantilar.kayitlariIsle(&ozet);
        if (ok)
            yaz(satirlar, QStringLiteral("Aktarım programı bitti, kayıtlar işlendi: %1").arg(ozet));
        else
            hataYaz(satirlar, QStringLiteral("Aktarım programı bitti, kayıtlar işlenemedi: %1").arg(ozet));
        // The period counts from the end of processing, not from the program's start.
        m_sonTransfer = Clock::current().now();
        return;
    }
    const TransferKarari k = ZamanlamaPlani::transferKarari(m_ayarlar, m_sonTransfer, simdi);
    for (int n : k.isaretle) {
        // The slot is marked in memory first, so it does not fire again today even when the file
        // write fails.
        m_ayarlar.tarih[n - 1] = simdi.date();
        // Kept in memory either way; a file that cannot be written is said once, not every day.
        if (!m_dosya.tarihYaz(n, simdi.date()) && !m_dosyaHatasiYazildi) {
            m_dosyaHatasiYazildi = true;
            hataYaz(satirlar, QStringLiteral("%1 dosyasına yazılamadı (Tarih%2); son çalışma tarihleri bu çalışma boyunca "
                                         "bellekte tutuluyor.")
                              .arg(m_dosya.yol())
                              .arg(n));
        }
    }
    // The reason names the first fired slot's time; if slots 2 and 5 both fired, the line shows
    // slot 2's time.
    if (k.baslat)
        transferBaslat(satirlar, k.periyottan ? QStringLiteral("periyot")
                                              : QStringLiteral("saat %1").arg(m_ayarlar.zaman[k.isaretle.first() - 1]));
}

void ZamanlanmisGorevler::transferBaslat(QStringList& satirlar, const QString& neden) {
    if (!m_baglantilar.transferBaslat) {
        hataYaz(satirlar, QStringLiteral("Zamanlanmış transfer (%1): transfer bölümü bu kurulumda yok.").arg(neden));
        return;
    }
    // The flag is set before the call and stays true only on the HariciBasladi return, which
    // transferPlani then waits on.
    m_transferSuruyor = true;
    QString ozet;
    switch (m_baglantilar.transferBaslat(m_ayarlar.parametre, &ozet)) {
    case TransferBaslangici::HariciBasladi:
        yaz(satirlar, QStringLiteral("Zamanlanmış transfer (%1): aktarım programı başlatıldı.").arg(neden));
        return;   // processing follows once the program has ended
    case TransferBaslangici::Tamamlandi:
        yaz(satirlar, QStringLiteral("Zamanlanmış transfer (%1): %2").arg(neden, ozet));
        break;
    case TransferBaslangici::Basarisiz:
        hataYaz(satirlar, QStringLiteral("Zamanlanmış transfer (%1) başarısız: %2").arg(neden, ozet));
        break;
    }
    // After a finished or failed start the period restarts from now, so a failing periodic
    // transfer is tried again one period later, not on every pass.
    m_transferSuruyor = false;
    m_sonTransfer = Clock::current().now();
}

RaporTeslimi::Sonuc ZamanlanmisGorevler::teslimEt(const OtoMailAyarlari& a, const ZamanlanmisRapor& r,
                                                  const QDateTime& simdi, const QList<int>& oncedenSunulan) {
    // A missing report hook is replaced by one that always fails with a fixed text, so delivery
    // still runs and logs the reason.
    RaporUretici uret = m_baglantilar.raporUret;
    if (!uret)
        uret = [](const RaporIstegi&, QString*, QString* hata) {
            *hata = QStringLiteral("rapor bölümü bu kurulumda yok");
            return false;
        };
    std::function<bool(QString*)> baglan;
    MesajGonderici gonder;
    std::shared_ptr<SmtpIstemci> istemci;
    // Both hooks must be set to replace the built-in client; with only one of them set, the real
    // client is used.
    if (m_baglantilar.smtpBaglan && m_baglantilar.smtpGonder) {
        baglan = [this, a](QString* hata) { return m_baglantilar.smtpBaglan(a, hata); };
        gonder = m_baglantilar.smtpGonder;
    } else {
        // One client is shared by both lambdas, so connecting and sending use the same connection,
        // which is closed after delivery.
        istemci = std::make_shared<SmtpIstemci>(
            SmtpIstemci::Ayarlar{a.sunucu, a.portNumarasi(), a.kullanici, a.parola, a.ssl, a.caDosyasi});
        baglan = [istemci](QString* hata) {
            if (istemci->baglan()) return true;
            *hata = istemci->hata();
            return false;
        };
        // The sender address is copied, so the lambda keeps no reference to the settings.
        const QString kimden = a.kimden;
        gonder = [istemci, kimden](const QString& kime, const QByteArray& mesaj, QString* hata) {
            if (istemci->gonder(kimden, kime, mesaj)) return true;
            *hata = istemci->hata();
            return false;
        };
    }
    ZamanlanmisRapor satir = r;
    // The copy takes its PDF flag from the settings file for this row id; the caller's row stays
    // unchanged.
    satir.pdfEki = m_dosya.pdfEki(r.id);
    RaporTeslimi::Sonuc s = RaporTeslimi::teslimEt(m_db, satir, a, simdi.date(), simdi, baglan, gonder, uret,
                                                   oncedenSunulan, m_baglantilar.pdfUret);
    // Only the built-in client is closed here; hooks that replace it manage their own connection.
    if (istemci) istemci->kapat();
    return s;
}

void ZamanlanmisGorevler::raporPlani(QStringList& satirlar) {
    const QDateTime simdi = Clock::current().now();
    QString hata;
    const QList<ZamanlanmisRapor> liste = RaporTeslimi::bekleyenler(m_db, simdi, &hata);
    // A read error is logged, but the pass goes on with whatever list came back.
    if (!hata.isEmpty()) hataYaz(satirlar, QStringLiteral("Zamanlanmış raporlar okunamadı: %1").arg(hata));
    if (liste.isEmpty()) return;
    // The delivery table is prepared only when rows are due; if that fails, no report is sent in
    // this pass.
    if (!TeslimDurumu::hazirla(m_db, &hata)) {
        hataYaz(satirlar, QStringLiteral("Zamanlanmış raporların teslim tablosu hazırlanamadı: %1").arg(hata));
        return;
    }
    for (const ZamanlanmisRapor& r : liste) raporGonder(satirlar, r, simdi);
}

void ZamanlanmisGorevler::raporGonder(QStringList& satirlar, const ZamanlanmisRapor& r, const QDateTime& simdi) {
    using TeslimDurumu::Talep;
    const QDate bugun = simdi.date();
    TeslimDurumu::Durum d;
    QString hata;
    // Baskasinda and Bekliyor return without a line, so a scheduler on standby or in back-off adds
    // nothing to the log on each pass.
    switch (TeslimDurumu::talepEt(m_db, r.id, m_sahip, simdi, &d, &hata)) {
    case Talep::Alindi:
        break;
    case Talep::Baskasinda:
        return;   // another scheduler is sending it now
    case Talep::Bekliyor:
        return;   // its back-off runs; said when it was set
    case Talep::Hata:
        hataYaz(satirlar, QStringLiteral("Rapor \"%1\" gönderilemedi: teslim kaydı alınamadı: %2").arg(r.raporAdi, hata));
        return;
    }
    // Delivered by another scheduler since the due rows were read: nothing to do.
    if (!TeslimDurumu::halaBekliyor(m_db, r.id, bugun, &hata)) {
        // The row was claimed but is no longer due, so the claim is released with the state
        // exactly as it was read.
        durumuBirak(satirlar, r, d);
        return;
    }
    // Served earlier today: what the database says and what this scheduler remembers.
    if (d.gun != bugun) d.sunulanlar.clear();
    const TeslimDurumu::Durum bellek = m_bellek.value(r.id);
    // Memory fills in what a failed birak could not store, merged without duplicates: database {3}
    // and memory {3,7} give {3,7}.
    if (bellek.gun == bugun)
        for (int k : bellek.sunulanlar)
            if (!d.sunulanlar.contains(k)) d.sunulanlar << k;
    d.gun = bugun;

    const RaporTeslimi::Sonuc s = teslimEt(m_ayarlar, r, simdi, d.sunulanlar);
    // The recipients newly served join the list, so a partial or failed attempt keeps them for the
    // retry.
    d.sunulanlar += s.sunulan;
    if (s.tamam()) {
        QString h;
        if (RaporTeslimi::teslimEdildi(m_db, r.id, bugun, &h)) {
            m_bellek.remove(r.id);
            // An empty Durum clears the served list, the failure count and the back-off in the
            // database.
            durumuBirak(satirlar, r, TeslimDurumu::Durum());
        } else {
            // The row stays due: the served list keeps the next pass from mailing them again.
            m_bellek.insert(r.id, d);
            durumuBirak(satirlar, r, d);
            hataYaz(satirlar, QStringLiteral("Rapor \"%1\" gönderildi ama tarihi yazılamadı: %2").arg(r.raporAdi, h));
        }
        yaz(satirlar, QStringLiteral("Rapor \"%1\" gönderildi (%2 alıcı).").arg(r.raporAdi).arg(s.sunulan.size()));
        return;
    }
    // Consecutive failures raise deneme, and GeriCekilme derives the next try time from it;
    // Bekliyor then skips the row until that time.
    d.deneme += 1;
    d.sonrakiDeneme = GeriCekilme::sonrakiDeneme(simdi, d.deneme);
    m_bellek.insert(r.id, d);
    durumuBirak(satirlar, r, d);
    QString neden = s.hatalar.join(QStringLiteral("; "));
    // When the connection worked but no recipient had an address, that reason replaces the joined
    // errors.
    if (s.baglandi && s.adresli == 0) neden = QStringLiteral("e-posta adresi olan alıcı yok");
    // The count of recipients reached adds the served and the skipped ones.
    hataYaz(satirlar, QStringLiteral("Rapor \"%1\" gönderilemedi (%2 alıcıya gitti): %3; %4. başarısız deneme, sonraki "
                                 "deneme %5 dakika sonra (%6).")
                      .arg(r.raporAdi)
                      .arg(s.sunulan.size() + s.atlanan.size())
                      .arg(neden)
                      .arg(d.deneme)
                      .arg(GeriCekilme::dakika(d.deneme))
                      .arg(d.sonrakiDeneme.toString(QStringLiteral("HH:mm"))));
}

void ZamanlanmisGorevler::durumuBirak(QStringList& satirlar, const ZamanlanmisRapor& r,
                                     const TeslimDurumu::Durum& d) {
    QString hata;
    // A failed release is only logged; m_bellek keeps the served list for this run's retries where
    // the caller stored it.
    if (!TeslimDurumu::birak(m_db, r.id, m_sahip, d, &hata))
        hataYaz(satirlar, QStringLiteral("\"%1\" raporunun teslim kaydı yazılamadı: %2 (alınanlar bu çalışma boyunca "
                                     "bellekte tutuluyor)")
                          .arg(r.raporAdi, hata));
}

RaporTeslimi::Sonuc ZamanlanmisGorevler::testMaili(int id, QString* hata, const OtoMailAyarlari* ayarlar) {
    ZamanlanmisRapor r;
    // A row that cannot be read gives a default result.
    if (!RaporTeslimi::raporOku(m_db, id, &r, hata)) return {};
    // This goes through teslimEt alone, never talepEt or teslimEdildi, so it makes no claim, skips
    // no one and changes no date; settings from the window replace the file's when given.
    return teslimEt(ayarlar ? *ayarlar : m_ayarlar, r, Clock::current().now(), {});
}
