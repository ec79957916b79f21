// The online terminal's side of the protocol.
#include "SimTerminal.h"

#include "QtWire.h"

using namespace terminals;

namespace sim {

// Each known operation writes a journal line. Only probe and display-test add reply values.
// Closing the connection after disconnect or poweroff is left to handleRequest.
bool SimTerminal::onlineOp(Client* client, const std::string& op, const Fields& args, Fields& out,
                           QString& error) {
    // Formats the integer at index i through intAt, for journal text only.
    auto arg = [&](std::size_t i) { return QString::number(intAt(args, i)); };
    if (op == "connect") {
        journalLine(QStringLiteral("connect"));
    } else if (op == "register") {
        // Marks this client as a receiver of the events that raiseEvent sends to registered
        // clients.
        client->registered = true;
        journalLine(QStringLiteral("register"));
    } else if (op == "probe") {
        journalLine(QStringLiteral("probe"));
        out.push_back("1");
    } else if (op == "disconnect") {
        journalLine(QStringLiteral("disconnect"));
    } else if (op == "poweroff") {
        journalLine(QStringLiteral("poweroff"));
    } else if (op == "unlock") {
        journalLine(QStringLiteral("unlock ") + arg(0) + QLatin1Char(' ') + arg(1));
    } else if (op == "voice") {
        journalLine(QStringLiteral("voice ") + arg(0));
    } else if (op == "display-clear") {
        for (auto& line : m_display)
            line.clear();
        journalLine(QStringLiteral("display-clear"));
    } else if (op == "display") {
        // The default of -1 makes a missing row fall into the rejection below. Valid rows are 0 to
        // 3. The second argument is journaled but not stored, and the text comes from the third.
        const int row = intAt(args, 0, -1);
        if (row < 0 || row > 3 || args.size() < 3) {
            error = QStringLiteral("bad display row");
            return false;
        }
        const QString line = text(args[2]);
        m_display[row] = line;
        journalLine(QStringLiteral("display ") + arg(0) + QLatin1Char(' ') + arg(1) + QLatin1Char(' ') +
                    line);
    } else if (op == "display-test") {
        // The display-test and display-restore operations set and clear m_displayShown, leaving
        // the four stored lines untouched.
        m_displayShown = true;
        journalLine(QStringLiteral("display-test"));
        out.push_back("0");
    } else if (op == "display-restore") {
        m_displayShown = false;
        journalLine(QStringLiteral("display-restore"));
    } else {
        error = QStringLiteral("unknown operation");
        return false;
    }
    return true;
}

} // namespace sim
