/*
 * Runs statements through Db and counts their rows. It also writes each failure of Gatekeeper's
 * runners to Log.ini, together with a readable form of the statement. Islem and Komut return or
 * ignore failures without logging them. SorguAc and KomutCalistir collect the error text and
 * number from Db::exec and pass them to SqlHataYaz. SqlHataYaz masks values when the statement
 * names a password column. It keeps one LogIni writer behind a mutex, so calls from several
 * threads write one at a time.
 */
#include "SqlRunner.h"

#include "Clock.h"
#include "Db.h"
#include "LogIni.h"
#include "ProgramFolder.h"

#include <QDate>
#include <QMutex>
#include <QRegularExpression>

#include <memory>

namespace {
// Statements that are not selects count as 0 rows. When the driver reports no size (-1), the rows
// are walked to count them. The cursor is then put back before the first row, so the caller still
// reads from the start.
int satirSayisi(QSqlQuery& q) {
    if (!q.isSelect()) return 0;
    int n = q.size();
    if (n >= 0) return n;
    n = 0;
    while (q.next())
        ++n;
    q.seek(QSql::BeforeFirstRow);
    return n;
}

QString degerGoster(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bayt>").arg(v.toByteArray().size());
    default: {
        QString s = v.toString();
        // Single quotes are doubled inside the quoted text, so O'Neil shows as 'O''Neil'.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// Statements naming a password column have their values masked in the log.
bool parolaIcerir(const QString& sql) {
    // Whole column names only: SifreYetki (a right flag) is no password.
    static const QRegularExpression re(QStringLiteral("\\b(parola|password|passwd|sifre|şifre)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}
} // namespace

// A "?" inside a quoted span is kept as written. Outside quotes, each "?" takes the next bound
// value in order. A "?" beyond the last bind stays literal. Example: "select ?, 'a?'" with {5}
// gives "select 5, 'a?'".
QString SqlMetniGoster(const QString& sql, const QVariantList& binds) {
    const bool gizle = parolaIcerir(sql);
    QString out;
    QChar quote;
    int next = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('?') && next < binds.size()) {
            out += gizle ? QStringLiteral("'***'") : degerGoster(binds[next]);
            ++next;
            continue;
        }
        out += c;
    }
    return out;
}

int Islem(const Db& db, QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    if (!db.exec(q, sql, binds)) return -1;
    return satirSayisi(q);
}

void Komut(const Db& db, const QString& sql, const QVariantList& binds) {
    // Without binds the text goes to runSqlScript. With binds it runs as a single statement
    // through db.run. Either way, no result reaches the caller.
    if (binds.isEmpty())
        runSqlScript(db, sql);
    else
        db.run(sql, binds);
}

int SorguAc(const Db& db, QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    QString hata;
    int no = 0;
    if (!db.exec(q, sql, binds, &hata, &no)) {
        SqlHataYaz(sql, binds, no, hata);
        return -1;
    }
    return satirSayisi(q);
}

int KomutCalistir(const Db& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q = db.query();
    QString hata;
    int no = 0;
    if (!db.exec(q, sql, binds, &hata, &no)) {
        SqlHataYaz(sql, binds, no, hata);
        return -1;
    }
    // Returns the count of affected rows, not rows read. -1 is kept for a failed statement.
    return q.numRowsAffected();
}

void SqlHataYaz(const QString& sql, const QVariantList& binds, int errorNumber, const QString& message) {
    const QString zaman = Clock::current().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    QString mesaj = message;
    // Every non-empty bound value is replaced by *** wherever it appears in the server's message,
    // not only in quoted parts.
    if (parolaIcerir(sql)) {
        // The server may quote a value in its message ("Duplicate entry '...'").
        for (const QVariant& v : binds)
            if (!v.toString().isEmpty()) mesaj.replace(v.toString(), QStringLiteral("***"));
    }
    const LogIni::Anahtarlar anahtarlar{{QStringLiteral("Sql_Text"), SqlMetniGoster(sql, binds)},
                                        {QStringLiteral("HataKodu"), QString::number(errorNumber)},
                                        {QStringLiteral("HataMesaji"), mesaj}};
    // One writer per program folder for the process: it remembers the entry it wrote last.
    static QMutex kilit;
    static std::unique_ptr<LogIni> log;
    QMutexLocker l(&kilit);
    const QString yol = ProgramFolder::file(QStringLiteral("Log.ini"));
    // A new writer is made on the first call and whenever the Log.ini path of the program folder
    // changes. Otherwise the writer from the earlier call is reused.
    if (!log || log->yol() != yol) log = std::make_unique<LogIni>(yol);
    if (!log->yaz(zaman, anahtarlar)) {
        static bool uyarildi = false;   // once: an unwritable log must not flood stderr either
        if (!uyarildi) qWarning("Log.ini yazilamadi (%s): %d %s", qPrintable(yol), errorNumber, qPrintable(sql));
        uyarildi = true;
    }
}

bool BaglantiKoptuMu(int mysqlHataNo) {
    switch (mysqlHataNo) {
    case 1047: case 2002: case 2003: case 2006: case 2013: case 2055: return true;
    default: return false;
    }
}
