#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPair>
#include <QStyledItemDelegate>
#include <QAbstractItemModel>
#include <QVariant>


// Shows an id or code column by the name it stands for and edits it with a drop-down of names,
// storing the id. The choices come either from a fixed list or from two columns of a model
// (for example the levels of a permission table: id and YetkiAdi), re-read on every use.
class LookupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Choice = QPair<QVariant, QString>;   // stored id, shown name

    explicit LookupDelegate(QObject* parent = nullptr);
    // A fixed list of choices, e.g. {{1, "Giriş"}, {2, "Çıkış"}}.
    static LookupDelegate* fixedChoices(QObject* parent, const QList<Choice>& choices);
    static LookupDelegate* fixedChoices(QObject* parent, const QList<QPair<int, QString>>& codes);
    // Names from another model's rows, by field name (e.g. terminals: "CihazNo" -> "Adi").
    static LookupDelegate* lookup(QObject* parent, QAbstractItemModel* source, const QString& idField,
                                  const QString& nameField);
    void setChoices(const QList<Choice>& choices);
    void setSource(QAbstractItemModel* model, int idColumn, int nameColumn);
    QList<Choice> choices() const;
    QString nameOf(const QVariant& id) const;   // "" when unknown

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    void forgetNames() { m_namesValid = false; }
    QList<Choice> m_fixed;
    // Names by id, built once and rebuilt after the source changes: grids ask for every cell
    // they paint, sort or filter.
    mutable QHash<QString, QString> m_names;
    mutable bool m_namesValid = false;
    QPointer<QAbstractItemModel> m_source;
    int m_idColumn = 0;
    int m_nameColumn = 1;
};
