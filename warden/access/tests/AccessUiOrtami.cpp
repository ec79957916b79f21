/*
 * Sets up what every offscreen access test shares: a global gtest environment that starts the
 * offscreen application and sends each message box to a recorded list, answered with a settable
 * value instead of being shown. It also provides helpers that read a QTableView as a user sees it
 * (visible captions in shown order, the delegate's text for a cell), helpers that type into a line
 * edit or click a navigator button, and a temporary settings folder. Tests clear kutular() before
 * an action, set cevap() before a question and then inspect the boxes, so the order is clear, act,
 * check.
 */
#include "AccessUiOrtami.h"

#include "IniFile.h"
#include "OffscreenApp.h"
#include "ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace {
// Registering during static initialization makes gtest call SetUp once, before any test runs;
// gtest owns the environment from then on.
const auto* const kOrtam = ::testing::AddGlobalTestEnvironment(new UygulamaOrtami);
}

void UygulamaOrtami::SetUp() {
    ensureOffscreenApp();
    // Records the box and returns the current answer; because both are function statics, a change
    // a test makes to cevap() is seen by the very next box.
    MessageBoxes::setInterceptor([](const MessageBoxes::Box& b) {
        kutular().append(b);
        return cevap();
    });
}

QList<MessageBoxes::Box>& UygulamaOrtami::kutular() {
    // A function-local static, so the list exists before SetUp and lives across tests; nothing
    // here clears it, so each test clears it itself before counting boxes.
    static QList<MessageBoxes::Box> l;
    return l;
}

bool& UygulamaOrtami::cevap() {
    // Starts as Yes; the value persists into later tests, so a test that sets No must set it back.
    static bool c = true;
    return c;
}

bool resimKaydet(QWidget* w, const QString& ad) {
    const QString klasor = QDir::currentPath() + QStringLiteral("/ekranlar");
    // mkpath also succeeds when the folder already exists, so saving the same name again
    // overwrites that picture.
    QDir().mkpath(klasor);
    w->show();
    // Showing only queues layout and paint events; processing them first makes grab() capture the
    // laid-out widget.
    QApplication::processEvents();
    return w->grab().save(klasor + QLatin1Char('/') + ad + QStringLiteral(".png"));
}

QStringList gorunenBasliklar(QTableView* grid) {
    QStringList l;
    QHeaderView* h = grid->horizontalHeader();
    // Walks visual positions and maps each one to its logical column, so moved columns are
    // reported in the order shown, not in model order.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!grid->isColumnHidden(c)) l << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return l;
}

QString hucre(QTableView* grid, int satir, const QString& baslik) {
    // The first visible column whose header equals the caption wins; a hidden column with the same
    // caption is passed over.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->model()->headerData(c, Qt::Horizontal).toString() == baslik) {
            const QModelIndex i = grid->model()->index(satir, c);
            // Lookup columns turn the stored value into text through their delegate, so
            // displayText of the edit-role value gives what is on screen; without a styled
            // delegate the display role is used.
            if (auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(i)))
                return d->displayText(i.data(Qt::EditRole), QLocale());
            return i.data().toString();
        }
    // Returned when no visible column has this caption, so a comparison fails with a readable
    // value.
    return QStringLiteral("<yok>");
}

QStringList sutun(QTableView* grid, const QString& baslik) {
    QStringList l;
    for (int r = 0; r < grid->model()->rowCount(); ++r) l << hucre(grid, r, baslik);
    return l;
}

void yaz(QLineEdit* e, const QString& metin) {
    // Appends rather than replaces, so consecutive calls build up text the way typing does.
    e->setText(e->text() + metin);
    // setText does not emit textEdited, so it is emitted by hand to run the handlers that react
    // only to user edits.
    emit e->textEdited(e->text());
}

void tikla(RecordNavigator* nav, RecordNavigator::Button b) {
    // A failed ASSERT returns from this helper only; the click is then skipped and the test goes
    // on with a fatal failure recorded.
    ASSERT_NE(nav->button(b), nullptr);
    nav->button(b)->click();
}

// Points the program folder at the temporary directory, so settings written by the code under test
// land there and disappear with this object.
AyarKlasoru::AyarKlasoru() { ProgramFolder::set(m_dir.path()); }

QString AyarKlasoru::oku(const char* bolum, const char* anahtar) {
    // Opens Ayarlar.ini again on each call, so it sees every write made since; "<yok>" stands for
    // a missing key.
    return IniFile(m_dir.filePath(QStringLiteral("Ayarlar.ini")))
        .readString(QString::fromLatin1(bolum), QString::fromLatin1(anahtar), QStringLiteral("<yok>"));
}
