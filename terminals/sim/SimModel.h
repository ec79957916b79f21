#pragma once
// What a simulated terminal keeps.
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sim {

enum class Kind { Online, Card, Face, Zk };
enum class Mode { Up, Down, Silent };

QString kindName(Kind kind);
std::optional<Kind> kindFromName(const QString& name);
QString modeName(Mode mode);

using Template = std::array<std::int32_t, 354>;

struct LogRecord {
    int enroll = 0;
    int verifyMode = 0; // whole value: low byte kind of identification, second byte state
    QDateTime time;
    bool isNew = true;
};

// One backup number of a user: 0..9 finger, 10 password, 11 card.
struct Entry {
    int privilege = 0;
    bool enabled = true;
    std::uint32_t value = 0; // password or card number
    std::optional<Template> fingerprint;
};

struct User {
    QString name;
    std::map<int, Entry> entries; // by backup number
};

struct FaceRecord {
    int id = 0;
    QString time; // "YYYY-MM-DD HH:MM:SS"
    int status = 0;
    int workcode = 0;
};

// Data of a terminal that --state keeps across restarts.
struct TerminalData {
    qint64 clockOffsetMs = 0;   // terminal clock = computer clock + offset
    std::uint32_t password = 0; // 0: none asked
    std::vector<LogRecord> logs;
    std::map<int, User> users;
    std::vector<FaceRecord> faces;
    bool active = true; // SetTerminalActive
};

// "YYYY-MM-DD HH:MM:SS" (also "24:00:00" is refused); invalid QDateTime when malformed.
QDateTime parseDateTime(const QString& text);
QString formatDateTime(const QDateTime& time);
// 1 = Sunday .. 7 = Saturday
int weekdaySundayFirst(const QDate& date);

} // namespace sim
