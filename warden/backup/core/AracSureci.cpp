/*
 * Runs one external tool per baslat call and turns its end into a single bitti signal. baslat
 * writes the password option file, optionally feeds a file to standard input and starts a poll
 * timer. While the tool runs, standard error is split into lines for hataSatiri, the last line not
 * starting with "--" is kept for the failure text, and the timer reports input progress. The
 * finish and failed-start paths both go through bitir, whose m_bitti guard allows one bitti and
 * which drops the option file.
 */
#include "AracSureci.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr int IlerlemeAraligiMs = 200;
} // namespace

AracSureci::AracSureci(QObject* parent) : QObject(parent) {
    connect(&m_surec, &QProcess::readyReadStandardError, this, [this] { hatalariOku(false); });
    // Standard output is read and thrown away so its buffer does not grow.
    connect(&m_surec, &QProcess::readyReadStandardOutput, this, [this] { m_surec.readAllStandardOutput(); });
    m_girdiSaati.setInterval(IlerlemeAraligiMs);
    connect(&m_girdiSaati, &QTimer::timeout, this, [this] { girdiIlerlemesiniOku(); });
    connect(&m_surec, &QProcess::finished, this, [this](int kod, QProcess::ExitStatus durum) {
        // Leftover stderr is drained first so the exit text can quote the last error line, e.g.
        // "araç 2 koduyla bitti: Access denied".
        hatalariOku(true);
        if (durum != QProcess::NormalExit) bitir(false, QStringLiteral("araç yarıda kesildi"));
        else if (kod != 0)
            bitir(false, m_sonHata.isEmpty() ? QStringLiteral("araç %1 koduyla bitti").arg(kod)
                                             : QStringLiteral("araç %1 koduyla bitti: %2").arg(kod).arg(m_sonHata));
        else bitir(true, {});
    });
    connect(&m_surec, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Other errors are left to the finished handler; a failed start emits no finished, so it
        // ends the run here.
        if (e == QProcess::FailedToStart) bitir(false, QStringLiteral("araç başlatılamadı: ") + m_surec.errorString());
    });
}

AracSureci::~AracSureci() {
    if (m_surec.state() != QProcess::NotRunning) {
        m_surec.kill();
        // The tool is killed so it does not outlive this object, and the wait is capped at three
        // seconds.
        m_surec.waitForFinished(3000);
    }
}

// m_bitti starts true, so an object that was never started reports not running.
bool AracSureci::calisiyor() const { return !m_bitti; }

bool AracSureci::baslat(const QString& program, const QStringList& argumanlar, const QString& parola,
                        const QString& girdiDosyasi, QString* hata) {
    m_secenek = std::make_unique<SecenekDosyasi>();
    if (!m_secenek->yaz(parola, hata)) {
        m_secenek.reset();
        return false;
    }
    // Per-run state is reset so a reused object does not carry the previous run's stderr tail or
    // message.
    m_hataArtigi.clear();
    m_sonHata.clear();
    // Zero size means progress is not reported.
    m_girdiBoyutu = girdiDosyasi.isEmpty() ? 0 : QFileInfo(girdiDosyasi).size();
    if (!girdiDosyasi.isEmpty()) {
        QFile f(girdiDosyasi);
        if (!f.open(QIODevice::ReadOnly)) {
            *hata = QStringLiteral("%1 okunamadı: %2").arg(girdiDosyasi, f.errorString());
            m_secenek.reset();
            return false;
        }
        // The tool reads the file itself; no copy passes through this program.
        m_surec.setStandardInputFile(girdiDosyasi);
        m_girdiSaati.start();
    }
    m_bitti = false;
    m_surec.setProgram(program);
    // The option file comes before argumanlar because the MySQL tools accept --defaults-extra-file
    // only as the first option.
    m_surec.setArguments(QStringList{m_secenek->arguman()} + argumanlar);
    m_surec.start(QIODevice::ReadOnly);
    return true;
}

// How far the tool has read its standard input: the file position the kernel keeps for it.
void AracSureci::girdiIlerlemesiniOku() {
    if (m_surec.state() != QProcess::Running || m_girdiBoyutu <= 0) return;
    QFile bilgi(QStringLiteral("/proc/%1/fdinfo/0").arg(m_surec.processId()));
    if (!bilgi.open(QIODevice::ReadOnly)) return;
    const QByteArray ilk = bilgi.readLine();
    if (!ilk.startsWith("pos:")) return;
    // The position is clamped to the size, e.g. "pos: 5242880" against a 4194304-byte file reports
    // 4194304 of 4194304.
    emit girdiIlerlemesi(qMin(ilk.mid(4).trimmed().toLongLong(), m_girdiBoyutu), m_girdiBoyutu);
}

void AracSureci::hatalariOku(bool sonuna) {
    m_hataArtigi += m_surec.readAllStandardError();
    int i;
    // Only complete lines are emitted; a partial line waits in m_hataArtigi for its newline or for
    // the end of the run.
    while ((i = m_hataArtigi.indexOf('\n')) >= 0) {
        const QString satir = QString::fromUtf8(m_hataArtigi.left(i)).trimmed();
        m_hataArtigi.remove(0, i + 1);
        if (satir.isEmpty()) continue;
        if (!satir.startsWith(QLatin1String("--"))) m_sonHata = satir;
        emit hataSatiri(satir);
    }
    // At the end, an unterminated last line becomes the failure text even when it starts with
    // "--".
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
    m_girdiSaati.stop();
    // A successful run reports the input as fully read even if the last poll saw less.
    if (basarili && m_girdiBoyutu > 0) emit girdiIlerlemesi(m_girdiBoyutu, m_girdiBoyutu);
    m_secenek.reset();   // the option file and its folder go away with the run
    emit bitti(basarili, hataMetni);
}
