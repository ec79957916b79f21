#include "LookupDelegate.h"

#include "ModelChain.h"

#include <QAbstractItemModel>
#include <QComboBox>

LookupDelegate::LookupDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

LookupDelegate* LookupDelegate::fixedChoices(QObject* parent, const QList<Choice>& choices) {
    auto* d = new LookupDelegate(parent);
    d->setChoices(choices);
    return d;
}

LookupDelegate* LookupDelegate::fixedChoices(QObject* parent, const QList<QPair<int, QString>>& codes) {
    QList<Choice> choices;
    for (const auto& c : codes) choices << Choice(c.first, c.second);
    return fixedChoices(parent, choices);
}

LookupDelegate* LookupDelegate::lookup(QObject* parent, QAbstractItemModel* source, const QString& idField,
                                       const QString& nameField) {
    auto* d = new LookupDelegate(parent);
    d->setSource(source, ModelChain::fieldColumn(source, idField), ModelChain::fieldColumn(source, nameField));
    return d;
}

void LookupDelegate::setChoices(const QList<Choice>& choices) {
    m_fixed = choices;
    m_source = nullptr;
}

void LookupDelegate::setSource(QAbstractItemModel* model, int idColumn, int nameColumn) {
    m_source = model;
    m_idColumn = idColumn;
    m_nameColumn = nameColumn;
}

QList<LookupDelegate::Choice> LookupDelegate::choices() const {
    if (!m_source) return m_fixed;
    QList<Choice> list;
    for (int r = 0; r < m_source->rowCount(); ++r)
        list << Choice(m_source->index(r, m_idColumn).data(Qt::EditRole),
                       m_source->index(r, m_nameColumn).data(Qt::DisplayRole).toString());
    return list;
}

QString LookupDelegate::nameOf(const QVariant& id) const {
    if (id.isNull() || !id.isValid()) return {};
    const QString key = id.toString();
    for (const Choice& c : choices())
        if (c.first.toString() == key) return c.second;
    return {};
}

QString LookupDelegate::displayText(const QVariant& value, const QLocale&) const { return nameOf(value); }

QWidget* LookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    for (const Choice& c : choices()) box->addItem(c.second, c.first);
    return box;
}

void LookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString key = index.data(Qt::EditRole).toString();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == key) {
            box->setCurrentIndex(i);
            return;
        }
    box->setCurrentIndex(-1);
}

void LookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    if (box->currentIndex() < 0) return;
    model->setData(index, box->currentData(), Qt::EditRole);
}
