#include "CevrimdisiGunluk.h"

#include "GecisSorgulari.h"
#include "DosyaYaz.h"
#include "HazirSorgu.h"
#include "core/Db.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>

#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace GecisSorgulari;

namespace {
constexpr char Imza[4] = {'N', 'V', 'J', '1'};
constexpr int IdUzunluk = 16;
constexpr qint64 BaslikUzunluk = 4 + IdUzunluk;

bool hepsiniYaz(int fd, const char* p, qint64 n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// Parses header and records; `gecerliSon` is the end of the last complete record. `bozuk`: the
// reading stopped at a record whose bytes are all there but fail their checksum (damage, not a
// record cut short by a crash), so the records after it cannot be read.
struct Okunan {
    QString id;
    QList<CevrimdisiGunluk::Kayit> kayitlar;
    qint64 gecerliSon = 0;
    bool bozuk = false;
};
Okunan coz(const QByteArray& veri) {
    Okunan o;
    if (veri.size() < BaslikUzunluk || !veri.startsWith(QByteArray(Imza, 4))) {
        o.bozuk = veri.size() > BaslikUzunluk;   // more than a header cut short
        return o;
    }
    o.id = QString::fromLatin1(veri.mid(4, IdUzunluk));
    qint64 yer = BaslikUzunluk;
    o.gecerliSon = yer;
    while (yer + 6 <= veri.size()) {
        QDataStream b(veri.mid(yer, 6));
        b.setByteOrder(QDataStream::LittleEndian);
        quint32 uzunluk = 0;
        quint16 crc = 0;
        b >> uzunluk >> crc;
        if (yer + 6 + qint64(uzunluk) > veri.size()) break;
        const QByteArray govde = veri.mid(yer + 6, uzunluk);
        // A failing record with more behind it is damage; the last one is a write a crash cut short.
        o.bozuk = yer + 6 + qint64(uzunluk) < veri.size();
        if (qChecksum(govde) != crc) break;
        QDataStream s(govde);
        s.setVersion(QDataStream::Qt_6_4);
        CevrimdisiGunluk::Kayit k;
        s >> k;
        if (s.status() != QDataStream::Ok) break;
        o.bozuk = false;
        o.kayitlar << k;
        yer += 6 + uzunluk;
        o.gecerliSon = yer;
    }
    return o;
}

QByteArray dosyaIcerigi(const QString& dosya) {
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A damaged journal is kept whole beside the journal before the records after the damage are
// given up: "<journal>.bozuk-<time>". The text for the operator, naming the copy.
QString bozukSakla(const QString& dosya, const QByteArray& veri) {
    const QString kopya = dosya + QStringLiteral(".bozuk-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString hata;
    if (!DosyaYaz::guvenli(kopya, veri, &hata))
        return QStringLiteral("Çevrimdışı karar günlüğü bozuk ve kopyası saklanamadı (%1); bozuk kaydın ardındaki "
                              "kararlar okunamadı.").arg(hata);
    return QStringLiteral("Çevrimdışı karar günlüğü bozuk: bozuk kaydın ardındaki kararlar okunamadı; günlüğün "
                          "tamamı %1 olarak saklandı.").arg(kopya);
}
} // namespace

CevrimdisiGunluk::~CevrimdisiGunluk() { kapat(); }

void CevrimdisiGunluk::kapat() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool CevrimdisiGunluk::ac() {
    const QByteArray yol = QFile::encodeName(m_dosya);
    m_fd = ::open(yol.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_hata = QStringLiteral("%1 açılamadı: %2").arg(m_dosya, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::fchmod(m_fd, 0600);
    const QByteArray veri = dosyaIcerigi(m_dosya);
    const Okunan o = coz(veri);
    if (o.bozuk && m_uyar) m_uyar(bozukSakla(m_dosya, veri));
    bool ok = true;
    if (o.id.isEmpty()) {
        // New (or a header cut short): a fresh journal with an id of its own; its name in the
        // folder is made durable with it.
        m_id = QUuid::createUuid().toString(QUuid::Id128).left(IdUzunluk);
        const QByteArray baslik = QByteArray(Imza, 4) + m_id.toLatin1();
        ok = ::ftruncate(m_fd, 0) == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0 &&
             hepsiniYaz(m_fd, baslik.constData(), baslik.size()) && ::fsync(m_fd) == 0 &&
             DosyaYaz::klasoruSenkronla(m_dosya);
        m_sira = 0;
    } else {
        // A record cut short at the end was never acknowledged: drop it before appending.
        m_id = o.id;
        m_sira = o.kayitlar.size();
        ok = ::ftruncate(m_fd, o.gecerliSon) == 0 && ::lseek(m_fd, 0, SEEK_END) >= 0;
    }
    if (!ok) {
        m_hata = QStringLiteral("%1 yazılamadı: %2").arg(m_dosya, QString::fromLocal8Bit(strerror(errno)));
        kapat();
    }
    return ok;
}

bool CevrimdisiGunluk::ekle(const Kayit& kayit) {
    const bool ok = yaz(kayit);
    if (ok != m_yazilabiliyor) {
        m_yazilabiliyor = ok;
        if (m_bildir) m_bildir(ok, ok ? QString() : m_hata);
    }
    return ok;
}

bool CevrimdisiGunluk::yaz(const Kayit& kayit) {
    if (m_fd < 0 && !ac()) return false;
    QByteArray govde;
    {
        QDataStream s(&govde, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_4);
        s << kayit;
    }
    QByteArray kayitBaytlari;
    {
        QDataStream b(&kayitBaytlari, QIODevice::WriteOnly);
        b.setByteOrder(QDataStream::LittleEndian);
        b << quint32(govde.size()) << quint16(qChecksum(govde));
    }
    kayitBaytlari += govde;
    if (!hepsiniYaz(m_fd, kayitBaytlari.constData(), kayitBaytlari.size()) || ::fdatasync(m_fd) != 0) {
        m_hata = QStringLiteral("%1 yazılamadı: %2").arg(m_dosya, QString::fromLocal8Bit(strerror(errno)));
        kapat();   // the next record starts by cutting off what this one left
        return false;
    }
    ++m_sira;
    return true;
}

QList<CevrimdisiGunluk::Kayit> CevrimdisiGunluk::kayitlar(QString* gunlukId) {
    Okunan o = coz(dosyaIcerigi(m_dosya));
    if (gunlukId) *gunlukId = o.id;
    return o.kayitlar;
}

bool CevrimdisiGunluk::bos() { return kayitlar().isEmpty(); }

int CevrimdisiGunluk::sayi() { return m_fd >= 0 ? int(m_sira) : int(kayitlar().size()); }

CevrimdisiGunluk::Aktarim CevrimdisiGunluk::aktar(const Db& db) {
    Aktarim a;
    const QByteArray veri = dosyaIcerigi(m_dosya);
    const Okunan okunan = coz(veri);
    const QString id = okunan.id;
    const QList<Kayit>& liste = okunan.kayitlar;
    a.kayit = liste.size();
    if (!liste.isEmpty()) {
        // Keys of this journal already written by an earlier, interrupted replay.
        QSet<QString> yazilmis;
        for (const char* tablo : {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket"}) {
            QSqlQuery q = db.query();
            q.setForwardOnly(true);
            if (!db.exec(q, QStringLiteral("select CevrimdisiNo from %1 where CevrimdisiNo like ?").arg(QLatin1String(tablo)),
                         {id + QStringLiteral("-%")}, &a.hata))
                return a;
            while (q.next()) yazilmis.insert(q.value(0).toString());
        }
        std::map<int, std::unique_ptr<HazirSorgu>> hazirlar;
        for (int i = 0; i < liste.size(); ++i) {
            int yasDakika = 0;
            for (int j = 0; j < liste[i].size(); ++j) {
                const auto& [tur, binds] = liste[i][j];
                if (tur == CevrimdisiGunluk::GoruntuYasi) {
                    yasDakika = binds.value(0).toInt() / 60;
                    continue;
                }
                const bool isaretli = kararTablosu(Tur(tur)) != nullptr;   // an insert that carries the key
                const QString anahtar = QStringLiteral("%1-%2-%3-%4").arg(id).arg(i).arg(j).arg(yasDakika);
                if (isaretli && yazilmis.contains(anahtar)) {
                    ++a.atlanan;
                    continue;
                }
                auto& h = hazirlar[tur];
                if (!h) h = std::make_unique<HazirSorgu>(db, isaretli ? isaretliMetin(Tur(tur)) : metin(Tur(tur)));
                QVariantList b = binds;
                while (b.size() < degerSayisi(Tur(tur))) b << QVariant();   // a record from before the decision key
                if (isaretli) b << anahtar;
                if (h->calistir(b) < 0) {
                    if (h->sonHataNo() == 1062) {   // its decision key is there: written when it was decided
                        ++a.atlanan;
                        continue;
                    }
                    a.hata = QStringLiteral("Çevrimdışı geçişler yazılamadı (MySQL hata %1).").arg(h->sonHataNo());
                    return a;
                }
                if (isaretli) ++a.yazilan;
            }
        }
    }
    // Everything is in the database: the journal starts afresh (a damaged one kept beside it).
    if (okunan.bozuk) a.uyari = bozukSakla(m_dosya, veri);
    kapat();
    QFile f(m_dosya);
    if (f.exists() && !f.resize(0)) {
        a.hata = f.errorString();
        return a;
    }
    if (f.open(QIODevice::ReadWrite)) {
        ::fsync(f.handle());
        f.close();
    }
    m_id.clear();
    m_sira = 0;
    a.ok = true;
    return a;
}
