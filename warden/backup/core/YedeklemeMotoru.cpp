#include "YedeklemeMotoru.h"

#include "IslemKaydi.h"

#include "AracSureci.h"
#include "Clock.h"
#include "DumpDosyasi.h"
#include "ProgramFolder.h"
#include "YanVeritabani.h"
#include "YedekDosyaAdlari.h"
#include "YedeklemeMetinleri.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

namespace {
constexpr int IlerlemeAzami = 1000;

// Creates (or empties) the file owner-only, so that the dump written into it is never readable by others.
bool bosDosyaHazirla(const QString& yol, QString* hata) {
    QFile f(yol);
    const auto izin = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, izin) || !f.setPermissions(izin)) {
        *hata = f.errorString();
        return false;
    }
    return true;
}

// Replaces the target in one step (rename(2)), so a good older file is never lost midway.
bool yerineKoy(const QString& kaynak, const QString& hedef) {
    return std::rename(QFile::encodeName(kaynak).constData(), QFile::encodeName(hedef).constData()) == 0;
}

// A second restore within the same minute must not replace the first safety backup (the one
// that holds the database as it was before both): "_2", "_3", ... before the extension.
QString kullanilmayanAd(const QString& yol) {
    const QFileInfo bilgi(yol);
    QString aday = yol;
    for (int i = 2; QFileInfo::exists(aday); ++i)
        aday = bilgi.dir().filePath(QStringLiteral("%1_%2.%3").arg(bilgi.completeBaseName()).arg(i).arg(bilgi.suffix()));
    return aday;
}
} // namespace

YedeklemeMotoru::YedeklemeMotoru(Db& db, QObject* parent) : QObject(parent), m_db(db) {}
YedeklemeMotoru::~YedeklemeMotoru() = default;

// The tools work on the server this program's connection is on (one node of a list).
DbParams YedeklemeMotoru::baglanti() const { return m_aracBaglantisi ? *m_aracBaglantisi : m_db.nodeParams(); }

MysqlAraclari YedeklemeMotoru::araclar() const {
    return m_araclar ? *m_araclar : MysqlAraclari::bul(ProgramFolder::path());
}

// Lines are built here and from the tools' messages; the password is in neither (the command
// line shows "-p***"), so nothing needs masking.
void YedeklemeMotoru::log(const QString& satir) { emit logSatiri(satir); }

bool YedeklemeMotoru::basla(Sonra sonra) {
    if (m_mesgul) {
        if (sonra) sonra(false);
        return false;
    }
    m_mesgul = true;
    m_sonra = std::move(sonra);
    emit mesgulDegisti(true);
    return true;
}

void YedeklemeMotoru::bitir(bool basarili) {
    m_mesgul = false;
    m_sonSonuc = basarili;
    Sonra sonra = std::move(m_sonra);
    m_sonra = {};
    emit mesgulDegisti(false);
    emit bitti(basarili);
    if (sonra) sonra(basarili);
}

bool YedeklemeMotoru::bekle() {
    if (m_mesgul) {
        QEventLoop dongu;
        connect(this, &YedeklemeMotoru::bitti, &dongu, &QEventLoop::quit);
        dongu.exec();
    }
    return m_sonSonuc;
}

AracSureci* YedeklemeMotoru::yeniSurec() {
    auto* s = new AracSureci(this);
    connect(s, &AracSureci::bitti, s, &QObject::deleteLater);
    return s;
}

int YedeklemeMotoru::tabloSayisi() const {
    QSqlQuery q = m_db.query();
    if (!m_db.exec(q, QStringLiteral("Show tables"))) return 0;
    int n = 0;
    while (q.next()) ++n;
    return n;
}

void YedeklemeMotoru::yedekAl(const QString& dosya, Sonra sonra) {
    if (!basla(std::move(sonra))) return;
    dumpCalistir(dosya, [this](bool ok) { bitir(ok); });
}

void YedeklemeMotoru::dumpCalistir(const QString& hedef, Sonra sonra) {
    const QString dump = araclar().dump;
    if (dump.isEmpty()) {
        log(QString::fromUtf8(YedeklemeMetni::DumpYok));
        sonra(false);
        return;
    }
    const QString parca = hedef + QStringLiteral(".part");
    QString hata;
    if (!bosDosyaHazirla(parca, &hata)) {
        log(YedeklemeMetni::yedekAlinamadi(hedef, hata));
        sonra(false);
        return;
    }
    const DbParams p = baglanti();
    const QStringList argumanlar = baglantiArgumanlari(p) + QStringList{QStringLiteral("--verbose"),
                                                                        QStringLiteral("--result-file=") + parca,
                                                                        QStringLiteral("--"), p.database};
    log(YedeklemeMetni::ayirici());
    log(komutSatiri(dump, argumanlar));
    log(YedeklemeMetni::ayirici());

    const int toplam = qMax(1, tabloSayisi());
    auto tablolar = std::make_shared<int>(0);
    emit ilerleme(0, toplam);
    AracSureci* surec = yeniSurec();
    connect(surec, &AracSureci::hataSatiri, this, [this, tablolar, toplam](const QString& satir) {
        // --verbose reports each table as the tool starts on it; the tool's error ends up in the reason.
        if (satir.startsWith(QLatin1String("-- Retrieving table structure")))
            emit ilerleme(qMin(++*tablolar, toplam), toplam);
    });
    connect(surec, &AracSureci::bitti, this, [this, hedef, parca, toplam, sonra](bool ok, const QString& neden) {
        QString sebep = neden;
        if (ok && !DumpDosyasi::tamamlanmis(parca)) {
            ok = false;
            sebep = QStringLiteral("yedeğin sonu yok, dosya eksik");
        }
        if (ok && !yerineKoy(parca, hedef)) {
            ok = false;
            sebep = QStringLiteral("%1 yazılamadı").arg(hedef);
        }
        if (!ok) QFile::remove(parca);
        log(ok ? YedeklemeMetni::yedeklendi(hedef) : YedeklemeMetni::yedekAlinamadi(hedef, sebep));
        if (ok) emit ilerleme(toplam, toplam);
        sonra(ok);
    });
    if (!surec->baslat(dump, argumanlar, p.password, QString(), &hata)) {
        surec->deleteLater();
        QFile::remove(parca);
        log(YedeklemeMetni::yedekAlinamadi(hedef, hata));
        sonra(false);
    }
}

void YedeklemeMotoru::geriYukle(const QString& dosya, const QString& yedekKlasoru, Sonra sonra) {
    if (!basla(std::move(sonra))) return;
    const MysqlAraclari a = araclar();
    if (a.dump.isEmpty() || a.istemci.isEmpty()) {
        log(QString::fromUtf8(a.dump.isEmpty() ? YedeklemeMetni::DumpYok : YedeklemeMetni::IstemciYok));
        bitir(false);
        return;
    }
    QString neden;
    // Only a dump of this very database: one of another database (a test copy, another site) would
    // replace this one's data without anyone noticing.
    const QString canliAd = baglanti().database, dumpAdi = DumpDosyasi::veritabaniAdi(dosya);
    if (DumpDosyasi::geriYuklenebilir(dosya, &neden) && dumpAdi != canliAd)
        neden = dumpAdi.isEmpty() ? QStringLiteral("dosya hangi veritabanının yedeği olduğunu söylemiyor")
                                  : QStringLiteral("dosya %1 veritabanının yedeği, bu veritabanı %2").arg(dumpAdi, canliAd);
    if (!neden.isEmpty()) {
        log(YedeklemeMetni::uygunDegil(dosya, neden));
        log(QString::fromUtf8(YedeklemeMetni::Degismedi));
        bitir(false);
        return;
    }
    // The passes Gatekeeper writes from here on are not in the safety backup: they are carried
    // over at the swap.
    auto isaretler = std::make_shared<YanVeritabani::GecisIsaretleri>(YanVeritabani::gecisIsaretleri(m_db, canliAd));
    QDir().mkpath(yedekKlasoru);
    const QString guvenlik = kullanilmayanAd(
        YedekDosyaAdi::klasorde(yedekKlasoru, YedekDosyaAdi::guvenlik(baglanti().database, Clock::current().now())));
    dumpCalistir(guvenlik, [this, dosya, guvenlik, isaretler](bool ok) {
        if (!ok) {
            log(QString::fromUtf8(YedeklemeMetni::GuvenlikYedegiYok));
            log(QString::fromUtf8(YedeklemeMetni::Degismedi));
            bitir(false);
            return;
        }
        yukle(dosya, [this, dosya, guvenlik, isaretler](bool yuklendi) {
            const QString canli = baglanti().database;
            QString hata, uyari;
            int tasinan = 0;
            // The live database changes only here, in one statement, after the load was checked.
            const bool tamam = yuklendi && YanVeritabani::denetle(m_db, canli, DumpDosyasi::tablolar(dosya), &hata) &&
                               YanVeritabani::semaDenetle(m_db, canli, &hata) &&
                               YanVeritabani::degistir(m_db, canli, &hata, &uyari, isaretler.get(), &tasinan);
            log(YedeklemeMetni::ayirici());
            if (tamam) {
                if (!uyari.isEmpty()) log(uyari);
                if (tasinan > 0)
                    log(QStringLiteral("Geri yükleme sırasında yazılan %1 geçiş kaydı geri yüklenen veritabanına aktarıldı")
                            .arg(tasinan));
                log(YedeklemeMetni::geriYuklendi(dosya));
                // Into the trail of the database now in use (the restored one).
                QString izHatasi;
                if (!IslemKaydi::kaydet(m_db, QString::fromUtf8(IslemKaydi::GeriYukle), QString(), QString(), {},
                                        QStringLiteral("%1 geri yüklendi; önceki veriler: %2").arg(dosya, guvenlik), &izHatasi))
                    log(QStringLiteral("Geri yükleme işlem kaydına yazılamadı: %1").arg(izHatasi));
                bitir(true);
                return;
            }
            YanVeritabani::temizle(m_db, canli);
            if (!hata.isEmpty()) log(hata);
            log(YedeklemeMetni::geriYuklemedeSorun(dosya));
            log(QString::fromUtf8(YedeklemeMetni::Degismedi));
            bitir(false);
        });
    });
}

void YedeklemeMotoru::yukle(const QString& dosya, Sonra sonra) {
    const QString istemci = araclar().istemci;
    if (istemci.isEmpty()) {
        log(QString::fromUtf8(YedeklemeMetni::IstemciYok));
        sonra(false);
        return;
    }
    const DbParams p = baglanti();
    QString hata;
    if (!YanVeritabani::hazirla(m_db, p.database, &hata)) {
        log(hata);
        sonra(false);
        return;
    }
    // The file is outside input: binary mode also turns off the client's own commands (a shell
    // escape among them), and no LOAD DATA LOCAL may read files of this machine. It loads into
    // the side database; the live one is not touched by the tool.
    const QStringList argumanlar = baglantiArgumanlari(p) + QStringList{QStringLiteral("--binary-mode"),
                                                                        QStringLiteral("--local-infile=0"),
                                                                        QStringLiteral("--"),
                                                                        YanVeritabani::yeni(p.database)};
    log(YedeklemeMetni::ayirici());
    log(komutSatiri(istemci, argumanlar) + QStringLiteral(" < ") + dosya);
    log(YedeklemeMetni::ayirici());
    emit ilerleme(0, IlerlemeAzami);
    AracSureci* surec = yeniSurec();
    connect(surec, &AracSureci::girdiIlerlemesi, this, [this](qint64 verilen, qint64 toplam) {
        emit ilerleme(toplam > 0 ? int(verilen * IlerlemeAzami / toplam) : IlerlemeAzami, IlerlemeAzami);
    });
    connect(surec, &AracSureci::bitti, this, [this, sonra](bool ok, const QString& neden) {
        if (!ok) log(neden);
        sonra(ok);
    });
    if (!surec->baslat(istemci, argumanlar, p.password, dosya, &hata)) {
        surec->deleteLater();
        log(hata);
        sonra(false);
    }
}
