/*
 * Gives id columns a name-showing choice box. LookupComboBox keeps names as item text and ids as
 * item data. The free fill functions load a plain QComboBox in one of three ways: from two fields
 * of a model, found through ModelChain so proxies above the table do not matter; from a code list;
 * or from several columns shown in a table drop-down.
 */
#include "LookupComboBox.h"

#include "ModelChain.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {}

void LookupComboBox::setChoices(const QList<QPair<QVariant, QString>>& choices) {
    // clear() leaves no entry chosen, so the shown id is saved and chosen again in the new list;
    // an id that is no longer present leaves the box empty.
    const QVariant keep = value();
    clear();
    for (const auto& c : choices) addItem(c.second, c.first);
    setValue(keep);
}

void LookupComboBox::fillFrom(QAbstractItemModel* model, int idColumn, int nameColumn) {
    QList<QPair<QVariant, QString>> list;
    // Ids are read in the edit role, so the stored value becomes item data rather than a display
    // form of it.
    for (int r = 0; r < model->rowCount(); ++r)
        list << qMakePair(model->index(r, idColumn).data(Qt::EditRole), model->index(r, nameColumn).data().toString());
    setChoices(list);
}

QVariant LookupComboBox::value() const { return currentIndex() >= 0 ? currentData() : QVariant(); }

// Ids are compared as strings, so a stored 5 finds an item whose data is the int 5 or the text
// "5".
void LookupComboBox::setValue(const QVariant& id) {
    const QString key = id.toString();
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString() == key) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

void fillChoices(QComboBox* box, QAbstractItemModel* source, const QString& idField, const QString& nameField,
                 bool emptyEntry) {
    box->clear();
    if (emptyEntry) box->addItem(QString(), QVariant());
    const int id = ModelChain::fieldColumn(source, idField), name = ModelChain::fieldColumn(source, nameField);
    // The box is already cleared, so an unknown field leaves only the empty entry, when one was
    // asked for.
    if (id < 0 || name < 0) return;
    for (int r = 0; r < source->rowCount(); ++r)
        box->addItem(source->index(r, name).data().toString(), source->index(r, id).data(Qt::EditRole));
}

void fillChoices(QComboBox* box, const QList<QPair<int, QString>>& codes, bool emptyEntry) {
    box->clear();
    if (emptyEntry) box->addItem(QString(), QVariant());
    for (const auto& c : codes) box->addItem(c.second, c.first);
}

void fillColumnChoices(QComboBox* box, const QStringList& titles, const QList<QPair<QVariant, QStringList>>& rows) {
    auto* model = new QStandardItemModel(0, int(titles.size()), box);
    model->setHorizontalHeaderLabels(titles);
    for (const auto& [value, cells] : rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < titles.size(); ++c) {
            auto* item = new QStandardItem(cells.value(c));
            item->setEditable(false);
            items << item;
        }
        // Qt::UserRole is the QComboBox item data role, so a value kept on the first cell is what
        // currentData() and findData() read; missing cells come out as empty text.
        items[0]->setData(value, Qt::UserRole);
        model->appendRow(items);
    }
    // An existing table view is reused, so a second call only swaps the model.
    auto* view = qobject_cast<QTableView*>(box->view());
    if (!view) {
        view = new QTableView(box);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->verticalHeader()->hide();
        view->setShowGrid(false);
        view->setWordWrap(false);
        view->horizontalHeader()->setStretchLastSection(true);
        box->setView(view);   // the box owns it
    }
    box->setModel(model);     // the previous model, when it was the box's own, goes with it
    box->setModelColumn(0);
    view->resizeColumnsToContents();
    // The drop-down is made wide enough for all columns, the vertical scroll bar and a 24-pixel
    // margin.
    view->setMinimumWidth(view->horizontalHeader()->length() + view->verticalScrollBar()->sizeHint().width() + 24);
}
