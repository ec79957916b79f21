#pragma once
#include <QStringList>
#include <QTextStream>

class Terminaller;

// Harvester's batch commands (no window, no database):
//   transfer [--all [--from DATE] [--to DATE]]   terminals
//   terminal-add NO ADDRESS PORT [--machine M] [--type 1|2|3] [--direction 0|1|2] [--name NAME]
//                [--protocol own|tcp|udp]
//   terminal-remove NO   users-get NO   users-send NO   clock NO [--set]
// Exit 0 on success, 1 when a terminal or a file failed (a line per terminal), 2 for a command
// line that is not understood (one line).
// "COMMAND --help" prints that command's usage line.
namespace HarvesterKomutlari {
int calistir(const QStringList& args, QTextStream& out, QTextStream& err, Terminaller& t);
QString yardim(); // the text of "harvester --help": the command line and every command
}
