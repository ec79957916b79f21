/*
 * Lets a grid column hold ids but show and edit names. Choices come from a fixed list or are read
 * afresh from two columns of another model. displayText() looks names up in a cache that any
 * change signal of the source marks stale. The editor is a combo box filled from the same choices,
 * and its item data is written back as the cell's value.
 */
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
    // An unknown field gives column -1, whose indexes are invalid, so the choices carry empty ids
    // and names.
    d->setSource(source, ModelChain::fieldColumn(source, idField), ModelChain::fieldColumn(source, nameField));
    return d;
}

void LookupDelegate::setChoices(const QList<Choice>& choices) {
    // Without this, the old source's signals would keep clearing the cache of a delegate that no
    // longer reads that source.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_fixed = choices;
    m_source = nullptr;
    forgetNames();
}

void LookupDelegate::setSource(QAbstractItemModel* model, int idColumn, int nameColumn) {
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = model;
    m_idColumn = idColumn;
    m_nameColumn = nameColumn;
    forgetNames();
    if (!model) return;
    // Any change to the source rows may change a name, so each signal only marks the cache stale;
    // it is rebuilt on the next lookup.
    connect(model, &QAbstractItemModel::modelReset, this, &LookupDelegate::forgetNames);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LookupDelegate::forgetNames);
    connect(model, &QAbstractItemModel::dataChanged, this, &LookupDelegate::forgetNames);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LookupDelegate::forgetNames);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LookupDelegate::forgetNames);
}

QList<LookupDelegate::Choice> LookupDelegate::choices() const {
    // m_source is a QPointer, so once the source model is destroyed the fixed list is used again.
    if (!m_source) return m_fixed;
    QList<Choice> list;
    for (int r = 0; r < m_source->rowCount(); ++r)
        list << Choice(m_source->index(r, m_idColumn).data(Qt::EditRole),
                       m_source->index(r, m_nameColumn).data(Qt::DisplayRole).toString());
    return list;
}

QString LookupDelegate::nameOf(const QVariant& id) const {
    // Null or invalid cells show empty text without building the cache.
    if (id.isNull() || !id.isValid()) return {};
    if (!m_namesValid) {
        m_names.clear();
        const QList<Choice> list = choices();
        // Filling from the last choice to the first makes the first of several choices with the
        // same id win, e.g. {1,"A"},{1,"B"} shows "A" for 1.
        for (auto it = list.crbegin(); it != list.crend(); ++it) m_names.insert(it->first.toString(), it->second);
        m_namesValid = true;
    }
    return m_names.value(id.toString());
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
    // With no entry chosen, the cell keeps its value instead of being set to an invalid one.
    if (box->currentIndex() < 0) return;
    model->setData(index, box->currentData(), Qt::EditRole);
}
