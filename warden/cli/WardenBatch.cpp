#include "WardenBatch.h"

#include "ProgramFolder.h"

#include <cstdio>

namespace WardenBatch {
namespace {
LoginHook& loginHook() {
    static LoginHook hook;
    return hook;
}

std::vector<std::function<void(std::vector<Command>&)>>& providers() {
    static std::vector<std::function<void(std::vector<Command>&)>> p;
    return p;
}

void printLine(FILE* f, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
}

// Removes "--name VALUE"; false when the value is missing.
bool takeOption(QStringList& args, const QString& name, QString* value, bool* present) {
    *present = false;
    const int i = args.indexOf(name);
    if (i < 0) return true;
    if (i + 1 >= args.size()) return false;
    *present = true;
    *value = args[i + 1];
    args.remove(i, 2);
    return true;
}

QString firstCommandWord(const QStringList& args) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir") || a == QLatin1String("--user") || a == QLatin1String("--password")) {
            ++i;
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) continue;
        return a;
    }
    return {};
}
} // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> list = [] {
        std::vector<Command> l;
        addSchemaCommands(l);
        for (const auto& p : providers()) p(l);
        return l;
    }();
    return list;
}

void setLoginHook(LoginHook hook) { loginHook() = std::move(hook); }

void addCommandProvider(std::function<void(std::vector<Command>&)> provider) {
    providers().push_back(std::move(provider));
}

bool isBatchCommand(const QStringList& args) {
    const QString word = firstCommandWord(args);
    if (word == QLatin1String("help") || args.contains(QLatin1String("--help"))) return true;
    for (const Command& c : commands())
        if (c.name == word) return true;
    return false;
}

int run(QStringList args) {
    if (!ProgramFolder::takeFromArguments(args)) {
        printLine(stderr, QStringLiteral("warden: --dir needs a folder"));
        return 2;
    }
    QString user, password;
    bool hasUser = false, hasPassword = false;
    if (!takeOption(args, QStringLiteral("--user"), &user, &hasUser) ||
        !takeOption(args, QStringLiteral("--password"), &password, &hasPassword)) {
        printLine(stderr, QStringLiteral("warden: --user and --password need a value"));
        return 2;
    }
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.contains(QLatin1String("--help"))) {
        printLine(stdout, QStringLiteral("usage: warden [--dir DIR] [--user NAME --password PASS] COMMAND [ARGS]"));
        for (const Command& c : commands()) printLine(stdout, QStringLiteral("  ") + c.usage);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command& c : commands()) {
        if (c.name != name) continue;
        if (c.needsLogin) {
            if (!hasUser || !hasPassword) {
                printLine(stderr, QStringLiteral("warden: %1 needs --user NAME --password PASS").arg(name));
                return 2;
            }
            QString error;
            if (!loginHook()) {
                printLine(stderr, QStringLiteral("warden: login is not available in this build"));
                return 1;
            }
            if (!loginHook()(user, password, &error)) {
                printLine(stderr, QStringLiteral("warden: ") + error);
                return 1;
            }
        }
        return c.run(args);
    }
    printLine(stderr, QStringLiteral("warden: unknown command %1 (warden help lists them)").arg(name));
    return 2;
}

} // namespace WardenBatch
