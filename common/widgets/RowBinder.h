#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTimeEdit;
class QWidget;

// Binds a form's editors to one row of a table model (the record in focus of its grid): the
// editors show the row's values, and what the user types or picks goes into the row at once,
// pending like an edit in the grid until the navigator posts it (or the focus leaves the row).
//
//   auto* binder = new RowBinder(model, this);
//   binder->bind(nameEdit, "Adi");
//   binder->bind(activeBox, "Aktif");          // on 1, off 0
//   binder->bind(levelCombo, "ProgramYetkisi"); // item data = stored value (LookupComboBox too)
//   binder->follow(grid);                       // the grid's current record, through its proxies
//
// Editors are disabled while no row is bound. A date editor shows its minimum date as "empty"
// (stored NULL; see emptyableDateEdit()). Values changed elsewhere (the grid, a re-read) are shown
// again at once.
class RowBinder : public QObject {
    Q_OBJECT
public:
    // model: the table model or a proxy of it; rows are the table's rows.
    RowBinder(QAbstractItemModel* model, QObject* parent);
    void bind(QLineEdit* e, const QString& field);
    void bind(QPlainTextEdit* e, const QString& field);
    void bind(QCheckBox* e, const QString& field);   // on 1, off 0
    void bind(QComboBox* e, const QString& field);   // item data = stored value; an item with no data = NULL
    void bind(QSpinBox* e, const QString& field);
    void bind(QDateEdit* e, const QString& field);   // minimum date = NULL
    void bind(QTimeEdit* e, const QString& field);   // stored as "HH:mm:ss"
    void follow(QAbstractItemView* view);
    void setRow(int row);                            // -1: nothing bound, editors disabled
    int row() const { return m_row; }
    // Editors show the row but take no input (e.g. by the user's rights).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    bool loading() const { return m_loading; }

signals:
    void edited();   // the user changed a bound value

private:
    void write(const QString& field, const QVariant& value);
    struct Binding {
        QPointer<QWidget> editor;
        QString field;
        std::function<void(const QVariant&)> show;
    };
    QAbstractItemModel* m_table;
    QList<Binding> m_bindings;
    int m_row = -1;
    bool m_loading = false;
    bool m_readOnly = false;
};

// A date editor (dd.MM.yyyy, calendar pop-up) that can be empty: its minimum date shows blank.
QDateEdit* emptyableDateEdit(QWidget* parent);
