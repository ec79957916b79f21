// The face terminal's side: one operation, Execute, carrying the library's command text and
// answering with the result text.
#include "SimTerminal.h"

#include "FaceText.h"
#include "QtWire.h"

using namespace terminals;

namespace sim {

namespace {

// Gives an empty QString when faceAttribute finds nothing, so callers cannot tell a missing
// attribute from an empty one.
QString attribute(const QString& text, const char* name) {
    return QString::fromStdString(faceAttribute(text.toStdString(), name).value_or(std::string()));
}

// Builds one reply line: the head, then for each pair a space and name="value", with the value
// passed through faceValue. For example, head Record with id 7 gives Record id="…", where the
// quoted part is faceValue's form of "7".
QString line(const QString& head, const QList<QPair<QString, QString>>& attributes) {
    QString out = head;
    for (const auto& [name, value] : attributes)
        out += QLatin1Char(' ') + name + QStringLiteral("=\"") +
               QString::fromStdString(faceValue(value.toStdString())) + QLatin1Char('"');
    return out;
}

const QString kSuccessHead = QStringLiteral("Return");
const QString kClosing = QStringLiteral("End");

// A failed command uses the same Return head as a success. Only the result attribute tells them
// apart, and an End line closes the reply.
QString failure(const QString& reason) {
    return line(kSuccessHead,
                {{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("reason"), reason}}) +
           QLatin1Char('\n') + kClosing;
}

} // namespace

// Only Execute with at least two arguments is served. The first argument is the password and the
// second is the command text. A wrong password still returns true, because the failure travels
// inside the result text rather than as a protocol error.
bool SimTerminal::faceOp(const std::string& op, const Fields& args, Fields& out, QString& error) {
    if (op != "Execute" || args.size() < 2) {
        journalLine(QString::fromStdString(op));
        error = QStringLiteral("unknown operation");
        return false;
    }
    const QString password = text(args[0]).trimmed();
    const QString command = text(args[1]).trimmed();
    // The name/argument split is used only for the journal. "GetRecord(start_time=…)" is journaled
    // as "GetRecord start_time=…", and "InitDeviceAdmin()" as just "InitDeviceAdmin".
    const int paren = command.indexOf(QLatin1Char('('));
    const QString name = paren < 0 ? command : command.left(paren);
    QString inner = paren < 0 ? QString() : command.mid(paren + 1);
    if (inner.endsWith(QLatin1Char(')'))) inner.chop(1);
    journalLine(inner.isEmpty() ? name : name + QLatin1Char(' ') + inner);
    // A stored password of 0 means none is asked. Otherwise the trimmed text must equal the
    // password's decimal form exactly.
    if (m_data.password != 0 && password != QString::number(m_data.password)) {
        out.push_back(field(failure(QStringLiteral("password"))));
        return true;
    }
    out.push_back(field(faceExecute(command)));
    return true;
}

// Dispatches on the trimmed command text. GetRecord matches by prefix, because it carries
// attributes; the other commands must match exactly, empty parentheses included.
QString SimTerminal::faceExecute(const QString& command) {
    // Puts result="success" ahead of any extra attributes, so every success line starts the same
    // way.
    const auto ok = [](QList<QPair<QString, QString>> more = {}) {
        more.prepend({QStringLiteral("result"), QStringLiteral("success")});
        return line(kSuccessHead, more);
    };
    if (command.startsWith(QLatin1String("GetRecord("))) {
        const QString from = attribute(command, "start_time");
        const QString to = attribute(command, "end_time");
        QStringList lines;
        for (const FaceRecord& r : m_data.faces) {
            // Times are compared as strings, which orders correctly because of the fixed
            // "YYYY-MM-DD HH:MM:SS" width. Both bounds are inclusive, and an empty bound leaves
            // that side open.
            if ((!from.isEmpty() && r.time < from) || (!to.isEmpty() && r.time > to)) continue;
            lines << line(QStringLiteral("Record"),
                          {{QStringLiteral("id"), QString::number(r.id)},
                           {QStringLiteral("time"), r.time},
                           {QStringLiteral("status"), QString::number(r.status)},
                           {QStringLiteral("workcode"), QString::number(r.workcode)}});
        }
        // The count is taken before the header is prepended, so it equals the number of Record
        // lines. With 3 matches the reply is 5 lines: header, 3 records, End.
        lines.prepend(ok({{QStringLiteral("count"), QString::number(lines.size())}}));
        lines << kClosing;
        return lines.join(QLatin1Char('\n'));
    }
    if (command == QLatin1String("DeleteAllRecord()")) {
        // Removes every stored face record, then emits dataChanged so listeners see the change.
        m_data.faces.clear();
        emit dataChanged();
        return ok() + QLatin1Char('\n') + kClosing;
    }
    if (command == QLatin1String("GetDeviceInfo()"))
        return ok({{QStringLiteral("dev_type"), QStringLiteral("HW_HDCP")},
                   {QStringLiteral("record_count"), QString::number(m_data.faces.size())},
                   {QStringLiteral("time"), formatDateTime(clock())}}) +
               QLatin1Char('\n') + kClosing;
    if (command == QLatin1String("InitDeviceAdmin()")) return ok() + QLatin1Char('\n') + kClosing;
    return failure(QStringLiteral("unknown command"));
}

} // namespace sim
