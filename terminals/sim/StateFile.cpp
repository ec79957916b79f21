/*
 * Converts one terminal's kept data to and from the JSON object that the state file stores for it.
 * Log and face records are written as compact positional arrays, and users as objects whose
 * entries are keyed by backup number. fromJson falls back to defaults for missing keys.
 */
#include "StateFile.h"

#include <QJsonArray>

namespace sim {

namespace {

QJsonArray templateJson(const Template& t) {
    QJsonArray a;
    for (int v : t)
        a.append(v);
    return a;
}

Template templateFrom(const QJsonArray& a) {
    // Missing positions stay zero and extra elements are dropped, so an array of the wrong length
    // still loads as a fixed-size Template.
    Template t{};
    for (qsizetype i = 0; i < a.size() && i < qsizetype(t.size()); ++i)
        t[std::size_t(i)] = a.at(i).toInt();
    return t;
}

} // namespace

QJsonObject toJson(const TerminalData& data) {
    QJsonArray logs;
    for (const LogRecord& r : data.logs)
        logs.append(QJsonArray{r.enroll, r.verifyMode, formatDateTime(r.time), r.isNew});
    QJsonArray users;
    for (const auto& [enroll, user] : data.users) {
        QJsonArray entries;
        for (const auto& [backup, e] : user.entries) {
            QJsonObject o{{"backup", backup},
                          {"privilege", e.privilege},
                          {"enabled", e.enabled},
                          {"value", double(e.value)}};
            // The template key is written only for entries that carry a fingerprint; fromJson
            // leaves the fingerprint empty when the key is absent.
            if (e.fingerprint) o.insert("template", templateJson(*e.fingerprint));
            entries.append(o);
        }
        users.append(QJsonObject{{"enroll", enroll}, {"name", user.name}, {"entries", entries}});
    }
    QJsonArray faces;
    for (const FaceRecord& f : data.faces)
        faces.append(QJsonArray{f.id, f.time, f.status, f.workcode});
    return QJsonObject{{"clockOffsetMs", double(data.clockOffsetMs)},
                       {"password", double(data.password)},
                       {"active", data.active},
                       {"logs", logs},
                       {"users", users},
                       {"faces", faces}};
}

TerminalData fromJson(const QJsonObject& object) {
    TerminalData data;
    data.clockOffsetMs = qint64(object.value("clockOffsetMs").toDouble());
    data.password = std::uint32_t(object.value("password").toDouble());
    // A missing active flag loads as active, just as a missing enabled flag on an entry loads as
    // enabled.
    data.active = object.value("active").toBool(true);
    for (const auto& v : object.value("logs").toArray()) {
        const QJsonArray a = v.toArray();
        const QDateTime time = parseDateTime(a.at(2).toString());
        // Records whose time text does not parse are dropped rather than loaded with an invalid
        // time.
        if (time.isValid()) data.logs.push_back({a.at(0).toInt(), a.at(1).toInt(), time, a.at(3).toBool()});
    }
    for (const auto& v : object.value("users").toArray()) {
        const QJsonObject u = v.toObject();
        // operator[] merges repeated enrolment numbers into one user; a later occurrence
        // overwrites the name and any entries with the same backup number.
        User& user = data.users[u.value("enroll").toInt()];
        user.name = u.value("name").toString();
        for (const auto& ev : u.value("entries").toArray()) {
            const QJsonObject e = ev.toObject();
            Entry& entry = user.entries[e.value("backup").toInt()];
            entry.privilege = e.value("privilege").toInt();
            entry.enabled = e.value("enabled").toBool(true);
            entry.value = std::uint32_t(e.value("value").toDouble());
            if (e.contains("template")) entry.fingerprint = templateFrom(e.value("template").toArray());
        }
    }
    for (const auto& v : object.value("faces").toArray()) {
        const QJsonArray a = v.toArray();
        data.faces.push_back({a.at(0).toInt(), a.at(1).toString(), a.at(2).toInt(), a.at(3).toInt()});
    }
    return data;
}

} // namespace sim
