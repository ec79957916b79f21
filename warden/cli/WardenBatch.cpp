/*
 * Parses a batch command line and sends it to a registered command. run takes out the
 * program-folder option, then the run's own options via takeOptions, then handles help. It looks
 * up the command in the list that commands() builds once from addSchemaCommands and the providers.
 * For commands that need a login, it resolves the password and calls the login hook and then the
 * permission hook before running the command; the observer is told afterwards. Hooks, observer and
 * providers live in function-local statics set through the set and add functions.
 */
#include "WardenBatch.h"

#include "HataCevirisi.h"

#include "Ayarlar.h"
#include "KomutSatiri.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace WardenBatch {
namespace {
// Printed with a command's own help, and as a warning when --user is given to a command that does
// not log in.
const char* const GirissizKomutMetni =
    "bu komut Ayarlar.ini'deki veritabanı hesabıyla çalışır; --user ile verilen kullanıcı denetlenmez.";

// Each hook is a function-local static: it exists before any setter runs and stays empty, testing
// false, until one is set.
LoginHook& loginHook() {
    static LoginHook hook;
    return hook;
}

PermissionHook& permissionHook() {
    static PermissionHook hook;
    return hook;
}

CommandObserver& commandObserver() {
    static CommandObserver observer;
    return observer;
}

std::vector<std::function<void(std::vector<Command>&)>>& providers() {
    static std::vector<std::function<void(std::vector<Command>&)>> p;
    return p;
}

void printLine(FILE* f, const QString& shown) {
    const QString text = f == stderr ? HataCevirisi::goster(shown) : shown;
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
}

// The options of every run, taken out of the argument list wherever they stand; what remains is
// the command word and its own arguments.
struct Options {
    QString user;
    // hasUser tells "--user" given with an empty value apart from no --user at all.
    bool hasUser = false;
    QString password;
    bool hasPassword = false;
    QString passwordFile;           // --password-file FILE
    bool passwordFromStdin = false; // --password -
    bool help = false;
    QString error; // one line: what is wrong with the command line
};

// The options that take a value, either as the next argument or after "=".
const QStringList& valueOptions() {
    static const QStringList o{QStringLiteral("--user"), QStringLiteral("--password"),
                               QStringLiteral("--password-file")};
    return o;
}

// Removes the run's options from args. Options before the command word must be known; those
// after it belong to the command, which checks them itself.
Options takeOptions(QStringList& args) {
    Options o;
    QStringList rest;
    bool commandSeen = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        QString name = a, value;
        bool inlineValue = false;
        // "--name=value" is split only when "=" follows at least one name character, so "--=x"
        // stays whole. Example: "--password=-" gives name --password and value "-", which means
        // standard input.
        const int eq = a.indexOf(QLatin1Char('='));
        if (a.startsWith(QLatin1String("--")) && eq > 2) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
        // Value options are taken out wherever they stand, even after the command word; only the
        // help flags and unknown dash options are limited to before it.
        if (valueOptions().contains(name)) {
            if (!inlineValue) {
                // A missing value, or a next argument starting with "--", is an error. Example:
                // "--user --dir" reports "--user bir değer ister" instead of taking --dir as the
                // name.
                if (i + 1 >= args.size() ||
                    (args[i + 1].startsWith(QLatin1String("--")) && args[i + 1] != QLatin1String("-"))) {
                    o.error = QStringLiteral("%1 bir değer ister").arg(name);
                    return o;
                }
                value = args[++i];
            }
            if (name == QLatin1String("--user")) {
                o.user = value;
                o.hasUser = true;
            } else if (name == QLatin1String("--password-file")) {
                o.passwordFile = value;
            } else if (value == QLatin1String("-")) {
                o.passwordFromStdin = true;
            } else {
                o.password = value;
                o.hasPassword = true;
            }
            continue;
        }
        if (!commandSeen && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            o.help = true;
            continue;
        }
        // Before the command word any other dash argument is unknown; after it, such arguments
        // stay in rest for the command to check.
        if (!commandSeen && a.startsWith(QLatin1Char('-'))) {
            o.error = QStringLiteral("bilinmeyen seçenek %1 (komutları warden help listeler)").arg(a);
            return o;
        }
        commandSeen = true;
        rest << a;
    }
    // At most one of the three password sources may be named. Example: --password P with
    // --password-file F is an error, even though neither value is read.
    if (int(o.hasPassword) + int(o.passwordFromStdin) + int(!o.passwordFile.isEmpty()) > 1)
        o.error = QStringLiteral(
            "parolayı tek bir yoldan verin: --password-file DOSYA, --password - veya --password PAROLA");
    args = rest;
    return o;
}

// The password from the place the command line names, else from WARDEN_PASSWORD. Only the
// first line counts (without its line end), so "echo pw | warden --password - ..." works.
bool resolvePassword(Options& o) {
    // Example: the bytes "secret\r\nnext" become "secret".
    auto firstLine = [](QByteArray bytes) {
        const qsizetype nl = bytes.indexOf('\n');
        if (nl >= 0) bytes.truncate(nl);
        if (bytes.endsWith('\r')) bytes.chop(1);
        return QString::fromLocal8Bit(bytes);
    };
    // Order of precedence: the file, then standard input, then an explicit --password;
    // WARDEN_PASSWORD is used only when none of these gave one.
    if (!o.passwordFile.isEmpty()) {
        QFile f(o.passwordFile);
        if (!f.open(QIODevice::ReadOnly)) {
            o.error =
                QStringLiteral("parola dosyası %1 okunamadı: %2").arg(o.passwordFile, f.errorString());
            return false;
        }
        o.password = firstLine(f.readAll());
        o.hasPassword = true;
    } else if (o.passwordFromStdin) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            o.error = QStringLiteral("parola standart girişten okunamadı");
            return false;
        }
        // Only one line is read from standard input; anything after it stays unread.
        o.password = firstLine(in.readLine());
        o.hasPassword = true;
    } else if (!o.hasPassword && qEnvironmentVariableIsSet("WARDEN_PASSWORD")) {
        o.password = qEnvironmentVariable("WARDEN_PASSWORD");
        o.hasPassword = true;
    }
    return true;
}

void printUsage() {
    printLine(stdout,
              QStringLiteral("kullanım: warden [--dir KLASÖR] [--user AD (--password-file DOSYA | --password - | "
                             "--password PAROLA)] KOMUT [ARGÜMANLAR]"));
    printLine(stdout, QStringLiteral("  --password* verilmezse parola WARDEN_PASSWORD ortam değişkeninden alınır"));
    printLine(stdout, QStringLiteral("  yalnızca warden [--dir KLASÖR] pencereyi açar"));
    printLine(stdout, QStringLiteral("  çıkış kodları: 0 başarılı, 1 iş başarısız, 2 komut satırı hatalı, 3 yetki yok"));
    for (const Command& c : commands())
        printLine(stdout, QStringLiteral("  ") + c.usage);
}
} // namespace

const std::vector<Command>& commands() {
    // The list is built on the first call only; providers added after that are not included.
    static const std::vector<Command> list = [] {
        std::vector<Command> l;
        addSchemaCommands(l);
        for (const auto& p : providers())
            p(l);
        return l;
    }();
    return list;
}

void setLoginHook(LoginHook hook) {
    loginHook() = std::move(hook);
}

void setPermissionHook(PermissionHook hook) {
    permissionHook() = std::move(hook);
}

void addCommandProvider(std::function<void(std::vector<Command>&)> provider) {
    providers().push_back(std::move(provider));
}

bool isBatchCommand(const QStringList& argsIn) {
    // Only a bare "warden [--dir DIR]" opens the window; every other command line is a batch run,
    // which refuses what it does not know with one line instead of opening a window.
    QStringList args = argsIn;
    // When the folder option cannot be taken, the line counts as batch, so run() reports the error
    // on stderr instead of opening the window.
    if (!ProgramFolder::takeFromArguments(args)) return true;
    return !args.isEmpty();
}

int run(QStringList args) {
    if (!ProgramFolder::takeFromArguments(args)) {
        printLine(stderr, QStringLiteral("warden: ") + ProgramFolder::error());
        return 2;
    }
    Options o = takeOptions(args);
    if (!o.error.isEmpty()) {
        printLine(stderr, QStringLiteral("warden: ") + o.error);
        return 2;
    }
    // Help wins over the rest. Example: "--help frobnicate" prints the usage and exits 0 without
    // looking up frobnicate.
    if (o.help || (!args.isEmpty() && args.first() == QLatin1String("help"))) {
        printUsage();
        return 0;
    }
    if (args.isEmpty()) {
        printLine(stderr,
                  QStringLiteral("warden: seçeneklerden sonra bir komut gerekir (komutları warden help listeler)"));
        return KullanimHatasi;
    }
    const QString name = args.takeFirst();
    const Command* command = nullptr;
    // There is no break, so if two commands share a name, the later one in the list is used.
    for (const Command& c : commands())
        if (c.name == name) command = &c;
    if (!command) {
        printLine(stderr, QStringLiteral("warden: bilinmeyen komut %1 (komutları warden help listeler)").arg(name));
        return 2;
    }
    // A command's own help is answered before the settings file and the login are checked.
    if (KomutSatiri::yardimIstendi(args)) {
        printLine(stdout, QStringLiteral("kullanım: warden [--dir KLASÖR]%1 %2")
                              .arg(command->needsLogin ? QStringLiteral(" --user AD --password-file DOSYA")
                                                       : QString(),
                                   command->usage));
        if (!command->needsLogin) printLine(stdout, QString::fromUtf8(GirissizKomutMetni));
        return 0;
    }
    // A command that runs as the database account checks no program user: said, not implied.
    if (!command->needsLogin && o.hasUser)
        printLine(stderr, QStringLiteral("warden: %1: ").arg(name) + QString::fromUtf8(GirissizKomutMetni));
    // A settings file that cannot serve is named, instead of going on with the defaults.
    const AyarDosyasiDurumu ayarlar = ayarDosyasiDurumu(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    if (!ayarlar.hata.isEmpty()) {
        printLine(stderr, QStringLiteral("warden: ") + ayarlar.hata);
        return 1;
    }
    if (command->needsLogin) {
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("Ayarlar.ini")))) {
            printLine(stderr, QStringLiteral("warden: ") + ayarDosyasiYokMetni(ProgramFolder::file(QStringLiteral("Ayarlar.ini"))));
            return Basarisiz;
        }
        // The password is resolved only here, so commands without a login never open a password
        // file or read standard input.
        if (!resolvePassword(o)) {
            printLine(stderr, QStringLiteral("warden: ") + o.error);
            return 2;
        }
        // A password that was given but is empty passes this check; only a missing password is
        // refused.
        if (!o.hasUser || !o.hasPassword) {
            printLine(stderr,
                      QStringLiteral("warden: %1 için --user AD ve bir parola gerekir (--password-file DOSYA, "
                                     "--password - veya WARDEN_PASSWORD)")
                          .arg(name));
            return 2;
        }
        // Without a login hook the command is refused with exit 1; without a permission hook, with
        // exit 3.
        if (!loginHook()) {
            printLine(stderr, QStringLiteral("warden: bu derlemede giriş yapılamıyor"));
            return 1;
        }
        QString error;
        if (!loginHook()(o.user, o.password, &error)) {
            printLine(stderr, QStringLiteral("warden: ") + error);
            return Basarisiz;
        }
        // The command does what a button does: the same permission decides.
        if (!permissionHook()) {
            printLine(stderr, QStringLiteral("warden: bu derlemede yetki denetimi yok"));
            return Yetkisiz;
        }
        // Any nonzero answer from the permission hook becomes the exit status, with its error as
        // the one line.
        if (const int kod = permissionHook()(name, args, &error)) {
            printLine(stderr, QStringLiteral("warden: ") + error);
            return kod;
        }
    }
    const int code = command->run(args);
    // The observer hears only about commands that needed a login, failed runs included, with their
    // exit code.
    if (command->needsLogin && commandObserver()) commandObserver()(name, args, code);
    return code;
}

void setCommandObserver(CommandObserver observer) { commandObserver() = std::move(observer); }

} // namespace WardenBatch
