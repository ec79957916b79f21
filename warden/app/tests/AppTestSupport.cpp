/*
 * Helpers the window tests share. ensureApp makes one offscreen application per process, and
 * ProgramFolderFixture makes a temporary folder the program folder and writes the test database
 * into its Ayarlar.ini. BoxRecorder diverts message boxes into a list for as long as it lives,
 * withModal drives a modal dialog that a command opens, and loginAs logs in without any window.
 * The fixture has to exist before any code reads Ayarlar.ini. A recorder has to outlive the code
 * whose boxes it records, because its destructor removes the interceptor.
 */
#include "AppTestSupport.h"
#include "OffscreenApp.h"

#include "Giris.h"
#include "HatirlananParola.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace AppTest {

void ensureApp() {
    // Returns early when an application object already exists, so the remembered-password setting
    // below is applied only by the call that creates it.
    if (QApplication::instance()) return;
    ensureOffscreenApp();
    HatirlananParola::kasaKullanimi(false); // tests keep the remembered password in the file
}

BoxRecorder::BoxRecorder(bool a) : answer(a) {
    // The lambda holds this pointer, so each box lands in this object's list. Each Yes/No box is
    // answered with the current value of answer, which a test may change between commands.
    MessageBoxes::setInterceptor([this](const MessageBoxes::Box& b) {
        boxes << b;
        return answer;
    });
}

BoxRecorder::~BoxRecorder() {
    // Installing an empty function takes the interception away again when the recorder goes out of
    // scope.
    MessageBoxes::setInterceptor({});
}

bool BoxRecorder::contains(const QString& text) const {
    for (const auto& b : boxes)
        if (b.text == text) return true;
    return false;
}

ProgramFolderFixture::ProgramFolderFixture(const DbParams& db) {
    ProgramFolder::set(m_dir.path());
    QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar"));
    IniFile ini(ayarlarIni());
    const QString s = QStringLiteral("Database");
    ini.writeString(s, QStringLiteral("HostName"), db.host);
    ini.writeString(s, QStringLiteral("UserName"), db.user);
    ini.writeString(s, QStringLiteral("PassWord"), db.password);
    ini.writeString(s, QStringLiteral("Database"), db.database);
    ini.writeString(s, QStringLiteral("Port"), QString::number(db.port));
}

// Writes the four keys of a remembered login into the Database section. The password is written as
// given even when remember is false.
void ProgramFolderFixture::login(const QString& user, const QString& password, bool remember, bool otoLogin) {
    IniFile ini(ayarlarIni());
    const QString s = QStringLiteral("Database");
    ini.writeString(s, QStringLiteral("Kullanıcı"), user);
    ini.writeBool(s, QStringLiteral("ParolaHatırla"), remember);
    ini.writeString(s, QStringLiteral("Parola"), password);
    ini.writeBool(s, QStringLiteral("OtoLogin"), otoLogin);
}

void ProgramFolderFixture::write(const QString& section, const QString& key, const QString& value) {
    IniFile(ayarlarIni()).writeString(section, key, value);
}

QString ProgramFolderFixture::read(const QString& section, const QString& key) const {
    // The "<missing>" default lets a test tell an absent key from a key written empty.
    return IniFile(ayarlarIni()).readString(section, key, QStringLiteral("<missing>"));
}

// While trigger blocks in the dialog's own event loop, a 10 ms timer polls for the active modal
// widget. The title is held in a shared pointer so the timer's lambda and this function see the
// same string. If no dialog appears, the title stays empty.
QString withModal(const std::function<void()>& trigger, const std::function<void(QDialog*)>& action) {
    auto title = std::make_shared<QString>();
    auto timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, title, action] {
        QWidget* w = QApplication::activeModalWidget();
        auto* d = qobject_cast<QDialog*>(w);
        if (!d) return;
        // Stopping first keeps later timeouts from acting on the same dialog while action runs.
        timer->stop();
        *title = d->windowTitle();
        if (action) action(d);
        // Rejecting a dialog that action left open ends its event loop, so trigger can return.
        if (d->isVisible()) d->reject();
    });
    timer->start();
    trigger();
    timer->stop();
    // deleteLater rather than delete, since the timer is a QObject that may still be involved in
    // event processing.
    timer->deleteLater();
    return *title;
}

void grab(QWidget* w, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/png");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool loginAs(const DbParams& db, const QString& user, const QString& password) {
    return GirisYap(db, false, false, user, password) == GirisHatasi::Yok;
}

} // namespace AppTest
