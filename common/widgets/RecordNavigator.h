#pragma once
#include <QFlags>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QDataWidgetMapper;
class QSqlTableModel;
class QToolButton;

// The record navigator of every live grid: Insert, Delete, Edit, Post, Cancel, Refresh.
//
//   auto* nav = new RecordNavigator(this);
//   nav->attach(grid);                     // grid->model() may be a sort/filter proxy of the table
//   nav->setHandler(RecordNavigator::Insert, [this] { if (nav->insertRecord()) nameEdit->setFocus(); });
//
// Rows are always the table's rows (mapped through the grid's proxies). Insert adds a pending
// row with the table's column defaults (LiveTableModel) and focuses it; Post writes it, Cancel
// drops it. Leaving an edited row posts it. Delete asks in a "UYARI" box and deletes at once.
// Refresh re-reads after asking what to do with unsaved edits (UnsavedEdits.h) and keeps the
// focus on the same record (FocusKeeper). A refused statement reaches the user through the
// standard error display. A screen replaces a default action with setHandler() (the handler
// may call the default function and add to it) or follows one through acted().
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { Insert = 1, Delete = 2, Edit = 4, Post = 8, Cancel = 16, Refresh = 32, All = 63 };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit RecordNavigator(QWidget* parent = nullptr, Buttons shown = All);
    // The grid's model, through any proxies, must be a QSqlTableModel (best a LiveTableModel).
    void attach(QAbstractItemView* view);
    // A table without a grid (the form's editors show its current row through a RowBinder).
    void attach(QSqlTableModel* model);
    // Kept for the screens that still bind editors with a QDataWidgetMapper.
    void attach(QSqlTableModel* model, QAbstractItemView* view, QDataWidgetMapper* mapper = nullptr);
    void setHandler(Button b, std::function<void()> handler);
    // Only these actions may run (e.g. by the user's rights): the others' buttons are disabled
    // and their default functions refuse (return false). All by default.
    void setAllowed(Buttons allowed);
    bool isAllowed(Button b) const { return m_allowed.testFlag(b); }
    QToolButton* button(Button b) const { return m_buttons.value(b); }
    QSqlTableModel* model() const { return m_model; }

    // The default actions, callable by handlers that add to them. Each returns false when the
    // database refused (the error was shown) or the user cancelled.
    bool insertRecord();
    bool deleteRecord(bool ask = true);
    void editRecord();
    bool postRecord();
    void cancelRecord();
    bool refresh();

    // The table row in focus (not the proxy's), -1 when none. Without a grid: setCurrentRow().
    int currentRow() const;
    void setCurrentRow(int row);

    static const char* const DeleteQuestion;   // "Kayıt silinsin mi?"

signals:
    void acted(RecordNavigator::Button b);
    void currentRowChanged(int row);   // table row, also after Insert

private:
    void trigger(Button b);
    bool check(bool ok);
    void rowLeft(int previousRow);
    QSqlTableModel* m_model = nullptr;
    QPointer<QAbstractItemView> m_view;
    QDataWidgetMapper* m_mapper = nullptr;
    int m_row = -1;   // current row when there is no grid
    Buttons m_allowed = All;
    bool m_posting = false;
    QHash<int, QToolButton*> m_buttons;
    QHash<int, std::function<void()>> m_handlers;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(RecordNavigator::Buttons)
