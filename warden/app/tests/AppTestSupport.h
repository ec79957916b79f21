#pragma once
#include "MessageBoxes.h"
#include "TestDatabase.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;

// Shared pieces of the window tests: one QApplication, a program folder of its own with an
// Ayarlar.ini pointing at the test database, a recorder of message boxes and a way to deal
// with a modal screen a command opens.
namespace AppTest {

void ensureApp();

// Records every message box; Yes/No boxes get `answer`.
class BoxRecorder {
public:
    explicit BoxRecorder(bool answer = true);
    ~BoxRecorder();
    QList<MessageBoxes::Box> boxes;
    bool answer;
    bool contains(const QString& text) const;
    void clear() { boxes.clear(); }
};

// A temporary program folder (Ayarlar.ini, Dosyalar/) made current for the test.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(const DbParams& db);
    QString path() const { return m_dir.path(); }
    QString ayarlarIni() const { return m_dir.path() + QStringLiteral("/Ayarlar.ini"); }
    // Remembered login: user, password (nullptr-like empty + remember=false), OtoLogin.
    void login(const QString& user, const QString& password, bool remember, bool otoLogin);
    void write(const QString& section, const QString& key, const QString& value);
    QString read(const QString& section, const QString& key) const;

private:
    QTemporaryDir m_dir;
};

// Runs `action` on the next modal dialog that appears while `trigger` runs, then closes it.
// Returns the window title of that dialog ("" when none appeared).
QString withModal(const std::function<void()>& trigger, const std::function<void(QDialog*)>& action = {});

// Saves a PNG of the widget under <build>/tests/png/<name>.png (a test artifact).
void grab(QWidget* w, const QString& name);

// Logs a user in directly (no dialog) on the test database: Warden's connection + login state.
bool loginAs(const DbParams& db, const QString& user, const QString& password);

} // namespace AppTest
