/*
 * Converts the simulator's kinds and modes to lowercase names, reads and writes the terminal's
 * "yyyy-MM-dd HH:mm:ss" date-time text, and maps Qt weekdays to a Sunday-first count.
 */
#include "SimModel.h"

namespace sim {

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Online:
        return QStringLiteral("online");
    case Kind::Card:
        return QStringLiteral("card");
    case Kind::Face:
        return QStringLiteral("face");
    case Kind::Zk:
        return QStringLiteral("zk");
    }
    return {};
}

// Tries each kind's name in turn with an exact, case-sensitive match. An unknown name gives
// nullopt.
std::optional<Kind> kindFromName(const QString& name) {
    for (Kind k : {Kind::Online, Kind::Card, Kind::Face, Kind::Zk})
        if (kindName(k) == name) return k;
    return std::nullopt;
}

QString modeName(Mode mode) {
    switch (mode) {
    case Mode::Up:
        return QStringLiteral("up");
    case Mode::Down:
        return QStringLiteral("down");
    case Mode::Silent:
        return QStringLiteral("silent");
    }
    return {};
}

QDateTime parseDateTime(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatDateTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int weekdaySundayFirst(const QDate& date) {
    // Sunday: 7 % 7 + 1 = 1. Monday: 1 % 7 + 1 = 2. Saturday: 6 % 7 + 1 = 7.
    return date.dayOfWeek() % 7 + 1; // Qt: 1 = Monday .. 7 = Sunday
}

} // namespace sim
