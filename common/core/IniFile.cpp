#include "IniFile.h"

#include "Cp1254.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The file is handled as lines of bytes. Only the names and the value of the line being read or
// written are converted; every other byte (other lines, line ends, garbage, NUL bytes) is written
// back exactly as it was read.
namespace {

struct Line {
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    QString name;      // section or key name as written (trimmed)
    QString fold;      // IniFile::foldName(name)
    QString section;   // fold of the section the line belongs to
    qsizetype eq = -1; // position of '=' in a key line
};

// Settings files are Windows-1254. A file that starts with a UTF-8 byte order mark was saved
// by an editor as UTF-8: its names and values are read and written as UTF-8 instead.
struct Kodlama {
    bool utf8 = false;
    QString decode(const QByteArray& b) const { return utf8 ? QString::fromUtf8(b) : Cp1254::decode(b); }
    QByteArray encode(const QString& s) const { return utf8 ? s.toUtf8() : Cp1254::encode(s); }
};
const QByteArray kBom("\xEF\xBB\xBF");

// Bytes of a line without its '\r'.
QByteArray content(const QByteArray& raw) {
    return raw.endsWith('\r') ? raw.chopped(1) : raw;
}

Line parseLine(const QByteArray& raw, const QString& currentSection, const Kodlama& k) {
    Line l;
    l.section = currentSection;
    const qsizetype skip = raw.startsWith(kBom) ? kBom.size() : 0;
    const QByteArray c = content(raw).mid(skip);
    const QByteArray t = c.trimmed();
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        if (close > 0) {
            l.kind = Line::Section;
            l.name = k.decode(t.mid(1, close - 1)).trimmed();
            l.fold = IniFile::foldName(l.name);
            l.section = l.fold;
        }
        return l;
    }
    if (t.startsWith(';')) return l;
    const qsizetype eq = c.indexOf('=');
    if (eq < 0) return l;
    const QString key = k.decode(c.left(eq)).trimmed();
    if (key.isEmpty()) return l;
    l.kind = Line::Key;
    l.name = key;
    l.fold = IniFile::foldName(key);
    l.eq = eq + skip;
    return l;
}

// The file as read from disk. A missing path, a directory, a device or an unreadable file is
// no file: readers see defaults and writers refuse to replace what they could not read.
struct Content {
    bool exists = false;   // something is at the path
    bool readable = false; // it is a regular file we could read
    QList<QByteArray> raw; // lines without '\n'
    QList<Line> lines;
    bool finalNewline = false;
    Kodlama kodlama;

    explicit Content(const QString& path) {
        const QFileInfo fi(path);
        exists = fi.exists() || fi.isSymLink();
        if (!fi.isFile()) return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        const QByteArray data = f.readAll();
        if (f.error() != QFileDevice::NoError) return;
        readable = true;
        if (data.isEmpty()) return;
        kodlama.utf8 = data.startsWith(kBom);
        raw = data.split('\n');
        finalNewline = data.endsWith('\n');
        if (finalNewline) raw.removeLast();
        QString section;
        lines.reserve(raw.size());
        for (const QByteArray& r : raw) {
            lines.append(parseLine(r, section, kodlama));
            section = lines.last().section;
        }
    }

    // Index of the first line holding the key in a section of that name, or -1.
    qsizetype find(const QString& section, const QString& key) const {
        const QString s = IniFile::foldName(section);
        const QString k = IniFile::foldName(key);
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Key && lines[i].section == s && lines[i].fold == k) return i;
        return -1;
    }

    QString value(qsizetype i) const { return kodlama.decode(content(raw[i]).mid(lines[i].eq + 1)); }

    bool crlf() const { return raw.isEmpty() || raw.first().endsWith('\r'); }

    QByteArray bytes() const {
        QByteArray out = raw.join('\n');
        if (finalNewline) out += '\n';
        return out;
    }
};

bool save(const QString& path, const QByteArray& data, bool existed) {
    const QFileDevice::Permissions before = existed ? QFile::permissions(path) : QFileDevice::Permissions();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) return false;
    if (existed && before) QFile::setPermissions(path, before);
    return true;
}

// A value is one line: line breaks inside it would break the file apart.
QByteArray oneLine(const QString& value, const Kodlama& k) {
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return k.encode(v);
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::foldName(const QString& name) {
    QString n = name;
    n.replace(QChar(0x0130), QLatin1Char('i')); // İ
    n.replace(QChar(0x0131), QLatin1Char('i')); // ı
    return n.toLower();
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return Content(m_path).find(section, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Content c(m_path);
    const qsizetype i = c.find(section, key);
    return i < 0 ? def : c.value(i);
}

int IniFile::readInt(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const int v = readString(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    bool ok = false;
    const int v = readString(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? v != 0 : def;
}

QStringList IniFile::sections() const {
    const Content c(m_path);
    QStringList out, folds;
    for (const Line& l : c.lines) {
        if (l.kind == Line::Section && !folds.contains(l.fold)) {
            folds << l.fold;
            out << l.name;
        }
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    const Content c(m_path);
    const QString s = foldName(section);
    QStringList out, folds;
    for (const Line& l : c.lines) {
        if (l.kind == Line::Key && l.section == s && !folds.contains(l.fold)) {
            folds << l.fold;
            out << l.name;
        }
    }
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Content c(m_path);
    if (c.exists && !c.readable) return false;
    const QByteArray eol = c.crlf() ? QByteArrayLiteral("\r") : QByteArray();
    const qsizetype at = c.find(section, key);
    if (at >= 0) {
        // Keep the name exactly as written; only the value changes.
        const QByteArray& old = c.raw[at];
        c.raw[at] =
            old.left(c.lines[at].eq + 1) + oneLine(value, c.kodlama) + (old.endsWith('\r') ? "\r" : "");
        return save(m_path, c.bytes(), c.exists);
    }

    const QByteArray keyLine = c.kodlama.encode(key) + '=' + oneLine(value, c.kodlama) + eol;
    const QString s = foldName(section);
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        if (c.lines[i].section != s) {
            if (insertAt >= 0) break; // first section of that name ends here
            continue;
        }
        if (c.lines[i].kind == Line::Section && insertAt >= 0) break;
        if (!content(c.raw[i]).trimmed().isEmpty()) insertAt = i + 1;
    }
    QList<QByteArray> added;
    if (insertAt < 0) {
        insertAt = c.raw.size();
        if (!c.raw.isEmpty() && !content(c.raw.last()).trimmed().isEmpty()) added << eol;
        added << '[' + c.kodlama.encode(section) + ']' + eol;
    }
    added << keyLine;
    if (insertAt == c.raw.size()) {
        // Appending: the old last line needs its line end, and the file ends with one.
        if (!c.finalNewline && !c.raw.isEmpty() && !eol.isEmpty() && !c.raw.last().endsWith('\r'))
            c.raw.last() += '\r';
        c.finalNewline = true;
    }
    for (qsizetype k = 0; k < added.size(); ++k)
        c.raw.insert(insertAt + k, added[k]);
    return save(m_path, c.bytes(), c.exists);
}

bool IniFile::writeInt(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::removeKey(const QString& section, const QString& key) {
    Content c(m_path);
    if (c.exists && !c.readable) return false;
    const qsizetype at = c.find(section, key);
    if (at < 0) return true;
    c.raw.removeAt(at);
    if (c.raw.isEmpty()) c.finalNewline = false;
    return save(m_path, c.bytes(), true);
}

bool IniFile::restrictToOwner() {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileInfo fi(m_path);
    if (fi.exists()) return fi.isFile() && QFile::setPermissions(m_path, ownerOnly);
    QFile f(m_path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
}
