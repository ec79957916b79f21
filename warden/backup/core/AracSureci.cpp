#include "AracSureci.h"

namespace {
constexpr qint64 ParcaBoyutu = 1 << 20;        // written to the tool in pieces of 1 MiB
constexpr qint64 BeklemeSiniri = 2 * ParcaBoyutu;   // no more while this much is still queued
} // namespace

AracSureci::AracSureci(QObject* parent) : QObject(parent) {
    connect(&m_surec, &QProcess::readyReadStandardError, this, [this] { hatalariOku(false); });
    connect(&m_surec, &QProcess::readyReadStandardOutput, this, [this] { m_surec.readAllStandardOutput(); });
    connect(&m_surec, &QProcess::bytesWritten, this, [this] { girdiYaz(); });
    connect(&m_surec, &QProcess::started, this, [this] { girdiYaz(); });
    connect(&m_surec, &QProcess::finished, this, [this](int kod, QProcess::ExitStatus durum) {
        hatalariOku(true);
        if (durum != QProcess::NormalExit) bitir(false, QStringLiteral("araç yarıda kesildi"));
        else if (kod != 0)
            bitir(false, m_sonHata.isEmpty() ? QStringLiteral("araç %1 koduyla bitti").arg(kod)
                                             : QStringLiteral("araç %1 koduyla bitti: %2").arg(kod).arg(m_sonHata));
        else bitir(true, {});
    });
    connect(&m_surec, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) bitir(false, QStringLiteral("araç başlatılamadı: ") + m_surec.errorString());
    });
}

AracSureci::~AracSureci() {
    if (m_surec.state() != QProcess::NotRunning) {
        m_surec.kill();
        m_surec.waitForFinished(3000);
    }
}

bool AracSureci::calisiyor() const { return !m_bitti; }

bool AracSureci::baslat(const QString& program, const QStringList& argumanlar, const QString& parola,
                        const QString& girdiDosyasi, QString* hata) {
    m_secenek = std::make_unique<SecenekDosyasi>();
    if (!m_secenek->yaz(parola, hata)) {
        m_secenek.reset();
        return false;
    }
    m_verilen = 0;
    m_hataArtigi.clear();
    m_sonHata.clear();
    if (m_girdi.isOpen()) m_girdi.close();
    if (!girdiDosyasi.isEmpty()) {
        m_girdi.setFileName(girdiDosyasi);
        if (!m_girdi.open(QIODevice::ReadOnly)) {
            *hata = QStringLiteral("%1 okunamadı: %2").arg(girdiDosyasi, m_girdi.errorString());
            m_secenek.reset();
            return false;
        }
    }
    m_bitti = false;
    m_surec.setProgram(program);
    m_surec.setArguments(QStringList{m_secenek->arguman()} + argumanlar);
    m_surec.start(girdiDosyasi.isEmpty() ? QIODevice::ReadOnly : QIODevice::ReadWrite);
    return true;
}

void AracSureci::girdiYaz() {
    if (!m_girdi.isOpen() || m_surec.state() != QProcess::Running) return;
    const qint64 toplam = m_girdi.size();
    while (!m_girdi.atEnd() && m_surec.bytesToWrite() < BeklemeSiniri) {
        const QByteArray parca = m_girdi.read(ParcaBoyutu);
        if (parca.isEmpty()) break;
        m_surec.write(parca);
    }
    m_verilen = m_girdi.pos() - m_surec.bytesToWrite();
    emit girdiIlerlemesi(m_verilen, toplam);
    if (m_girdi.atEnd() && m_surec.bytesToWrite() == 0) {
        m_girdi.close();
        m_surec.closeWriteChannel();
    }
}

void AracSureci::hatalariOku(bool sonuna) {
    m_hataArtigi += m_surec.readAllStandardError();
    int i;
    while ((i = m_hataArtigi.indexOf('\n')) >= 0) {
        const QString satir = QString::fromUtf8(m_hataArtigi.left(i)).trimmed();
        m_hataArtigi.remove(0, i + 1);
        if (satir.isEmpty()) continue;
        if (!satir.startsWith(QLatin1String("--"))) m_sonHata = satir;
        emit hataSatiri(satir);
    }
    if (sonuna && !m_hataArtigi.trimmed().isEmpty()) {
        const QString satir = QString::fromUtf8(m_hataArtigi).trimmed();
        m_hataArtigi.clear();
        m_sonHata = satir;
        emit hataSatiri(satir);
    }
}

void AracSureci::bitir(bool basarili, const QString& hataMetni) {
    if (m_bitti) return;
    m_bitti = true;
    if (m_girdi.isOpen()) m_girdi.close();
    m_secenek.reset();   // the option file and its folder go away with the run
    emit bitti(basarili, hataMetni);
}
