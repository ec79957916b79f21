#pragma once
#include <QFlags>
#include <QHash>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QDataWidgetMapper;
class QSqlTableModel;
class QToolButton;

// The record navigator of every live grid: Insert, Delete, Edit, Post, Cancel, Refresh.
// Attached to a QSqlTableModel (and the view that shows it, and optionally the mapper that binds
// the form's editors), its default actions write at once: Post submits the edited row, Delete asks
// in a "UYARI" box and deletes the row, Refresh re-reads. A failing statement reaches the user
// through the standard error display. A screen replaces a default action with setHandler() or
// follows one through acted().
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { Insert = 1, Delete = 2, Edit = 4, Post = 8, Cancel = 16, Refresh = 32, All = 63 };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit RecordNavigator(QWidget* parent = nullptr, Buttons shown = All);
    void attach(QSqlTableModel* model, QAbstractItemView* view, QDataWidgetMapper* mapper = nullptr);
    void setHandler(Button b, std::function<void()> handler);
    QToolButton* button(Button b) const { return m_buttons.value(b); }

    // The default actions, callable by handlers that add to them. Each returns false when the
    // database refused (the error was shown).
    bool insertRecord();
    bool deleteRecord(bool ask = true);
    void editRecord();
    bool postRecord();
    void cancelRecord();
    bool refresh();

    int currentRow() const;

    static const char* const DeleteQuestion;   // "Kayıt silinsin mi?"

signals:
    void acted(RecordNavigator::Button b);

private:
    void trigger(Button b);
    bool check(bool ok);
    QSqlTableModel* m_model = nullptr;
    QAbstractItemView* m_view = nullptr;
    QDataWidgetMapper* m_mapper = nullptr;
    QHash<int, QToolButton*> m_buttons;
    QHash<int, std::function<void()>> m_handlers;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(RecordNavigator::Buttons)
