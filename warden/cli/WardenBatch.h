#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Warden's batch mode: "warden [--dir DIR] [--user NAME --password-file FILE] COMMAND [ARGS]"
// (or "--password -" to read the password from standard input, or WARDEN_PASSWORD in the
// environment; "--password PASS" still works but shows the password in the process list).
// Commands print what they did (in Turkish), exit 0 on success, 1 when the work failed, 2 for a
// wrong command line and 3 when the user's permissions do not allow the command; every failure
// is one clear line on standard error.
namespace WardenBatch {

struct Command {
    QString name;
    QString usage;   // one line for the help text
    bool needsLogin; // runs only after --user/--password were checked
    std::function<int(const QStringList& args)> run;
};

// Every batch command; each subsystem adds its own in a function named below.
const std::vector<Command>& commands();

// True for every command line except the bare "[--dir DIR]" that opens the window.
bool isBatchCommand(const QStringList& args);
int run(QStringList args);

// Registration points, one per subsystem file.
void addSchemaCommands(std::vector<Command>& list);
// Subsystems outside warden_cli add their commands through a provider, registered before the
// first call of commands() (warden/main.cpp does it at start).
void addCommandProvider(std::function<void(std::vector<Command>& list)> provider);

// Checks --user/--password the way the login dialog does and builds the login state.
// Set by the login subsystem; while it is absent, commands that need a login are refused.
using LoginHook = std::function<bool(const QString& user, const QString& password, QString* error)>;
void setLoginHook(LoginHook hook);

// After the login: may the logged-in user run this command line? Set by the login subsystem from
// its table of permissions; it answers 0 (run it) or the exit status with *error as the one line
// (3 when the permission is missing). While it is absent, commands that need a login are refused.
using PermissionHook = std::function<int(const QString& command, const QStringList& args, QString* error)>;
void setPermissionHook(PermissionHook hook);

// Exit statuses of every batch command.
enum ExitCode { Basarili = 0, Basarisiz = 1, KullanimHatasi = 2, Yetkisiz = 3 };
// Told after every command that needed a login has run (the audit trail records it there).
using CommandObserver = std::function<void(const QString& name, const QStringList& args, int exitCode)>;
void setCommandObserver(CommandObserver observer);

} // namespace WardenBatch
