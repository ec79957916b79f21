// The control port's commands (documented in terminals/sim/README.md).
#include "Simulator.h"

#include <QRegularExpression>

#include <functional>

namespace sim {

namespace {

// A view over one control line: words are its split words, the command name first, and line is the
// raw text. Both are references to execute's locals, so a Command must not outlive the call.
struct Command {
    const QStringList& words;
    const QString& line;

    // Arguments after the command name.
    int count() const { return int(words.size()) - 1; }
    // Word 0 is the first argument; an index past the end gives an empty string, so number() on a
    // missing word fails.
    QString word(int i) const { return i + 1 < words.size() ? words.at(i + 1) : QString(); }
    // The whole word must parse as a number: "12x" or a missing word gives nullopt.
    std::optional<long long> number(int i) const {
        bool ok = false;
        const long long v = word(i).toLongLong(&ok);
        return ok ? std::optional<long long>(v) : std::nullopt;
    }
    // The text after the first n words, blanks inside kept.
    QString rest(int n) const {
        // Each removal takes one word and at most one blank after it, and the loop runs n+1 times
        // to drop the command name too. rest(2) on "user 3 7 Ann  Lee" gives "Ann  Lee" with the
        // inner blanks kept; extra blanks before the first kept word stay.
        static const QRegularExpression wordThenBlanks(QStringLiteral("^\\s*\\S+\\s?"));
        QString out = line;
        for (int i = 0; i <= n; ++i)
            out.remove(wordThenBlanks);
        return out;
    }
    // "YYYY-MM-DD HH:MM:SS" from words i and i+1.
    QDateTime dateTime(int i) const { return parseDateTime(word(i) + QLatin1Char(' ') + word(i + 1)); }
};

// A single-text reply; the list and both flags are left off.
ControlReply ok(const QString& text = {}) {
    return {true, text, {}, false, false};
}
ControlReply err(const QString& text) {
    return {false, text, {}, false, false};
}
// A reply made of lines; its fourth field is true only here.
ControlReply lines(QStringList list) {
    return {true, {}, std::move(list), true, false};
}

// Comma-separated values, the form parseTemplate reads back.
QString templateText(const Template& t) {
    QStringList parts;
    for (int v : t)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// "-" gives an all-zero template. Fewer values than slots leave the rest zero; more values, or any
// word that is not a number, refuse, so "1,2,x" gives nullopt.
std::optional<Template> parseTemplate(const QString& text) {
    Template t{};
    if (text == QLatin1String("-")) return t;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > qsizetype(t.size())) return std::nullopt;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool okNumber = false;
        t[std::size_t(i)] = parts[i].toInt(&okNumber);
        if (!okNumber) return std::nullopt;
    }
    return t;
}

// Besides the help text, the first word of each line is the list of known command names.
const char* const kHelp[] = {"terminals",
                             "status NO",
                             "event NO ENROLL VERIFY STATE [YYYY-MM-DD HH:MM:SS]",
                             "journal NO",
                             "clear NO",
                             "down NO",
                             "up NO",
                             "silent NO",
                             "rate NO [BYTES_PER_SECOND]",
                             "refuse NO OPERATION 0|1",
                             "password NO VALUE",
                             "clock NO",
                             "setclock NO YYYY-MM-DD HH:MM:SS",
                             "screen NO",
                             "log NO ENROLL VERIFYMODE YYYY-MM-DD HH:MM:SS",
                             "genlogs NO COUNT",
                             "logs NO",
                             "logcount NO",
                             "erase NO",
                             "face NO ID YYYY-MM-DD HH:MM:SS STATUS WORKCODE",
                             "faces NO",
                             "user NO ENROLL NAME...",
                             "credential NO ENROLL BACKUP VALUE [PRIVILEGE]",
                             "template NO ENROLL FINGER PRIVILEGE V0,V1,...|-",
                             "users NO",
                             "userinfo NO ENROLL",
                             "gettemplate NO ENROLL FINGER",
                             "deluser NO ENROLL",
                             "active NO",
                             "zklayout NO new|old",
                             "zkfault NO checksum|session|reply|size|short|stall|length",
                             "save",
                             "quit",
                             "help"};

// Compares name with the first word of each help line; execute passes it already lowercased.
bool isKnown(const QString& name) {
    return std::any_of(std::begin(kHelp), std::end(kHelp), [&](const char* h) {
        return QString::fromLatin1(h).section(QLatin1Char(' '), 0, 0) == name;
    });
}

} // namespace

// Runs one control line. Commands that name no terminal are handled first; then word 1 selects the
// terminal, and the remaining commands are grouped by the terminal kind they need. Changes to
// stored terminal data go through changed, which schedules a save before the reply.
ControlReply Simulator::execute(const QString& line) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Any run of whitespace separates words and empty pieces are dropped; only the command name is
    // lowercased, so arguments keep their case.
    const QStringList words = line.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty()) return err(QStringLiteral("empty command"));
    const Command c{words, line};
    const QString name = words.first().toLower();

    if (name == QLatin1String("help")) {
        QStringList list;
        for (const char* h : kHelp)
            list << QString::fromLatin1(h);
        return lines(list);
    }
    if (name == QLatin1String("terminals")) {
        QStringList list;
        for (const auto& [number, t] : m_terminals)
            list << QStringLiteral("%1 %2 %3 %4")
                        .arg(number)
                        .arg(kindName(t->kind()))
                        .arg(t->port())
                        .arg(modeName(t->mode()));
        return lines(list);
    }
    if (name == QLatin1String("save")) {
        QString error;
        return saveState(&error) ? ok() : err(error);
    }
    if (name == QLatin1String("quit")) {
        ControlReply r = ok();
        r.quit = true;
        return r;
    }

    // Everything else names a terminal first.
    const auto number = c.number(0);
    // The name is checked before the number, so an unknown command is reported as such even
    // without a terminal number.
    if (!isKnown(name)) return err(QStringLiteral("unknown command %1").arg(name));
    if (!number) return err(QStringLiteral("usage: %1 NO ...").arg(name));
    auto found = m_terminals.find(int(*number));
    if (found == m_terminals.end()) return err(QStringLiteral("no terminal %1").arg(*number));
    SimTerminal& t = *found->second;
    TerminalData& data = t.data();
    auto changed = [&](ControlReply r) {
        scheduleSave();
        return r;
    };
    // A zk terminal is an online and a card terminal at once.
    auto needKind = [&](Kind kind) {
        // A zk terminal passes both the online and the card check, but not the face check.
        return t.kind() == kind || (t.kind() == Kind::Zk && (kind == Kind::Online || kind == Kind::Card));
    };
    const QString wrongKind =
        QStringLiteral("terminal %1 is a %2 terminal").arg(*number).arg(kindName(t.kind()));

    if (name == QLatin1String("status"))
        return ok(QStringLiteral("%1 %2 %3 clients=%4 registered=%5 active=%6")
                      .arg(kindName(t.kind()))
                      .arg(t.port())
                      .arg(modeName(t.mode()))
                      .arg(t.clientCount())
                      .arg(t.registeredCount())
                      .arg(data.active ? 1 : 0));
    if (name == QLatin1String("journal")) return lines(t.journal());
    if (name == QLatin1String("clear")) {
        t.clearJournal();
        return ok();
    }
    if (name == QLatin1String("down") || name == QLatin1String("up") || name == QLatin1String("silent")) {
        const Mode mode = name == QLatin1String("down") ? Mode::Down
                          : name == QLatin1String("up") ? Mode::Up
                                                        : Mode::Silent;
        // Failing to listen on the port again gives an error; the mode is whatever setMode leaves.
        return t.setMode(mode) ? ok() : err(QStringLiteral("cannot listen on port %1 again").arg(t.port()));
    }
    if (name == QLatin1String("rate")) {
        // Without a value the command only reports the current rate.
        if (c.count() >= 2) {
            const auto value = c.number(1);
            if (!value || *value < 0 || *value > 1'000'000'000)
                return err(QStringLiteral("usage: rate NO [BYTES_PER_SECOND]"));
            t.setRate(int(*value));
        }
        return ok(QString::number(t.rate()));
    }
    if (name == QLatin1String("refuse")) {
        const auto on = c.number(2);
        // The operation name is passed as typed; the flag must be exactly 0 or 1.
        if (c.count() < 3 || !on || (*on != 0 && *on != 1)) return err(QStringLiteral("usage: refuse NO OPERATION 0|1"));
        t.setRefused(c.word(1), *on == 1);
        return ok();
    }
    if (name == QLatin1String("password")) {
        const auto value = c.number(1);
        // The value must fit in 32 unsigned bits.
        if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
            return err(QStringLiteral("usage: password NO VALUE"));
        data.password = std::uint32_t(*value);
        return changed(ok());
    }
    if (name == QLatin1String("clock")) {
        const QDateTime now = t.clock();
        return ok(formatDateTime(now) + QLatin1Char(' ') + QString::number(weekdaySundayFirst(now.date())));
    }
    if (name == QLatin1String("setclock")) {
        const QDateTime to = c.dateTime(1);
        if (!to.isValid()) return err(QStringLiteral("usage: setclock NO YYYY-MM-DD HH:MM:SS"));
        // Stored as an offset from the host clock, as SyncClock does.
        data.clockOffsetMs = QDateTime::currentDateTime().msecsTo(to);
        return changed(ok());
    }
    if (name == QLatin1String("active")) return ok(QString::number(data.active ? 1 : 0));
    if (name == QLatin1String("zklayout") || name == QLatin1String("zkfault")) {
        // Only zk terminals have a packet layout or fault setting.
        if (t.kind() != Kind::Zk) return err(wrongKind);
        if (name == QLatin1String("zklayout")) {
            if (c.word(1) != QLatin1String("new") && c.word(1) != QLatin1String("old"))
                return err(QStringLiteral("usage: zklayout NO new|old"));
            t.setZkOldLayout(c.word(1) == QLatin1String("old"));
            return ok();
        }
        // setZkFault returning false means the fault name was not recognised.
        return t.setZkFault(c.word(1)) ? ok()
                                       : err(QStringLiteral("usage: zkfault NO checksum|session|reply|size|short|stall|length"));
    }

    if (name == QLatin1String("event")) {
        if (!needKind(Kind::Online)) return err(wrongKind);
        const auto verify = c.number(2);
        const auto state = c.number(3);
        if (c.count() < 4 || c.word(1).isEmpty() || !verify || !state)
            return err(QStringLiteral("usage: event NO ENROLL VERIFY STATE [YYYY-MM-DD HH:MM:SS]"));
        // The date and time are used only when both words are present; otherwise the terminal's
        // own clock gives the time.
        const QDateTime time = c.count() >= 6 ? c.dateTime(4) : t.clock();
        if (!time.isValid()) return err(QStringLiteral("bad date and time"));
        // For a zk terminal the record's verify mode packs verify in the low byte and state in the
        // byte above: verify 1 and state 5 give 0x0501.
        if (t.kind() == Kind::Zk) {
            bool numeric = false;
            const int enroll = c.word(1).toInt(&numeric);
            if (!numeric || enroll <= 0) return err(QStringLiteral("a zk terminal takes numeric enrolment numbers"));
            // A real terminal of this kind keeps every identification as a record as well.
            data.logs.push_back({enroll, int(*verify) | int(*state) << 8, time, true});
            scheduleSave();
        }
        const qint64 sent = t.raiseEvent(c.word(1), int(*verify), int(*state), time);
        // A negative count means no client has registered for events; otherwise the count is
        // reported.
        return sent < 0 ? err(QStringLiteral("no registered client")) : ok(QString::number(sent));
    }
    if (name == QLatin1String("screen")) {
        if (!needKind(Kind::Online)) return err(wrongKind);
        QStringList list{QStringLiteral("shown %1").arg(t.displayShown() ? 1 : 0)};
        // Rows 0 to 3 of the written display are listed after the shown flag.
        for (int row = 0; row < 4; ++row)
            list << QString::number(row) + QLatin1Char(' ') + t.displayLine(row);
        return lines(list);
    }

    if (name == QLatin1String("face") || name == QLatin1String("faces")) {
        if (!needKind(Kind::Face)) return err(wrongKind);
        if (name == QLatin1String("faces")) {
            QStringList list;
            for (const FaceRecord& f : data.faces)
                list << QStringLiteral("%1 %2 %3 %4").arg(f.id).arg(f.time).arg(f.status).arg(f.workcode);
            return lines(list);
        }
        const auto id = c.number(1);
        const QDateTime time = c.dateTime(2);
        const auto status = c.number(4);
        const auto workcode = c.number(5);
        // The face record needs an id, a date and time spread over two words, a status and a
        // workcode; the time is stored as formatted text.
        if (!id || !time.isValid() || !status || !workcode)
            return err(QStringLiteral("usage: face NO ID YYYY-MM-DD HH:MM:SS STATUS WORKCODE"));
        data.faces.push_back({int(*id), formatDateTime(time), int(*status), int(*workcode)});
        return changed(ok());
    }

    // Card and fingerprint terminal data.
    if (!needKind(Kind::Card)) return err(wrongKind);
    if (name == QLatin1String("log")) {
        const auto enroll = c.number(1);
        const auto verify = c.number(2);
        const QDateTime time = c.dateTime(3);
        if (!enroll || !verify || !time.isValid())
            return err(QStringLiteral("usage: log NO ENROLL VERIFYMODE YYYY-MM-DD HH:MM:SS"));
        data.logs.push_back({int(*enroll), int(*verify), time, true});
        return changed(ok());
    }
    if (name == QLatin1String("genlogs")) {
        const auto count = c.number(1);
        if (!count || *count < 0 || *count > 10'000'000)
            return err(QStringLiteral("usage: genlogs NO COUNT"));
        // Records start at a fixed time, one second apart. The enrolment number cycles through
        // 1..5000 and the verify mode alternates, 0x0501 for even i and 0x0101 for odd: i = 5001
        // gives enrolment 2, 0x0101, start plus 5001 seconds.
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        // Reserving up front spares repeated growth for counts up to ten million.
        data.logs.reserve(data.logs.size() + std::size_t(*count));
        for (long long i = 0; i < *count; ++i)
            data.logs.push_back({int(1 + i % 5000), int(i % 2 ? 0x0101 : 0x0501), start.addSecs(i), true});
        return changed(ok(QString::number(data.logs.size())));
    }
    if (name == QLatin1String("logs")) {
        QStringList list;
        for (const LogRecord& r : data.logs)
            list << QStringLiteral("%1 %2 %3 %4")
                        .arg(r.enroll)
                        .arg(r.verifyMode)
                        .arg(formatDateTime(r.time))
                        .arg(r.isNew ? 1 : 0);
        return lines(list);
    }
    if (name == QLatin1String("logcount")) {
        const auto fresh =
            std::count_if(data.logs.begin(), data.logs.end(), [](const LogRecord& r) { return r.isNew; });
        // Total records, then the records still new.
        return ok(QStringLiteral("%1 %2").arg(data.logs.size()).arg(fresh));
    }
    if (name == QLatin1String("erase")) {
        data.logs.clear();
        return changed(ok());
    }
    if (name == QLatin1String("users")) {
        QStringList list;
        // Backup numbers come out in the order the entries map holds them, or "-" for a user
        // without entries.
        for (const auto& [enroll, user] : data.users) {
            QStringList backups;
            for (const auto& [b, e] : user.entries)
                backups << QString::number(b);
            list << QStringLiteral("%1 %2 %3")
                        .arg(enroll)
                        .arg(backups.isEmpty() ? QStringLiteral("-") : backups.join(','), user.name);
        }
        return lines(list);
    }

    // Every command from here takes a positive enrolment number as its second argument.
    const auto enroll = c.number(1);
    if (!enroll || *enroll <= 0) return err(QStringLiteral("usage: %1 NO ENROLL ...").arg(name));
    const int e = int(*enroll);
    if (name == QLatin1String("user")) {
        // The name keeps its inner blanks; an unknown enrolment number creates the user.
        data.users[e].name = c.rest(2);
        return changed(ok());
    }
    if (name == QLatin1String("credential")) {
        const auto backup = c.number(2);
        const auto value = c.number(3);
        // The backup must be 10 or 11 and the value must fit in 32 unsigned bits.
        if (!backup || (*backup != 10 && *backup != 11) || !value || *value < 0 || *value > 0xFFFFFFFFLL)
            return err(QStringLiteral("usage: credential NO ENROLL 10|11 VALUE [PRIVILEGE]"));
        Entry& entry = data.users[e].entries[int(*backup)];
        entry.value = std::uint32_t(*value);
        // The privilege is optional; without it the entry keeps the privilege it had.
        entry.privilege = int(c.number(4).value_or(entry.privilege));
        return changed(ok());
    }
    if (name == QLatin1String("template")) {
        const auto finger = c.number(2);
        const auto privilege = c.number(3);
        const auto values = parseTemplate(c.word(4));
        // The finger must be 0..9, and the template text must pass parseTemplate.
        if (!finger || *finger < 0 || *finger > 9 || !privilege || !values)
            return err(QStringLiteral("usage: template NO ENROLL FINGER PRIVILEGE V0,V1,...|-"));
        Entry& entry = data.users[e].entries[int(*finger)];
        entry.privilege = int(*privilege);
        entry.fingerprint = *values;
        return changed(ok());
    }
    // The commands below need an existing user.
    auto user = data.users.find(e);
    if (user == data.users.end()) return err(QStringLiteral("no user %1").arg(e));
    if (name == QLatin1String("userinfo")) {
        QStringList list{QStringLiteral("name ") + user->second.name};
        for (const auto& [b, entry] : user->second.entries)
            list << QStringLiteral("entry %1 %2 %3 %4")
                        .arg(b)
                        .arg(entry.privilege)
                        .arg(entry.enabled ? 1 : 0)
                        .arg(b >= 10 ? QString::number(entry.value) : QStringLiteral("template"));
        return lines(list);
    }
    if (name == QLatin1String("gettemplate")) {
        const auto finger = c.number(2);
        // A missing or non-numeric finger is treated like an absent entry.
        const auto entry = finger ? user->second.entries.find(int(*finger)) : user->second.entries.end();
        if (entry == user->second.entries.end() || !entry->second.fingerprint)
            return err(QStringLiteral("no template"));
        return ok(templateText(*entry->second.fingerprint));
    }
    if (name == QLatin1String("deluser")) {
        data.users.erase(user);
        return changed(ok());
    }
    // A name listed in kHelp that no branch above handles ends here.
    return err(QStringLiteral("unknown command %1").arg(name));
}

} // namespace sim
