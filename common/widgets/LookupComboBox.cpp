#include "LookupComboBox.h"

#include "ModelChain.h"

#include <QAbstractItemModel>

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent) {}

void LookupComboBox::setChoices(const QList<QPair<QVariant, QString>>& choices) {
    const QVariant keep = value();
    clear();
    for (const auto& c : choices) addItem(c.second, c.first);
    setValue(keep);
}

void LookupComboBox::fillFrom(QAbstractItemModel* model, int idColumn, int nameColumn) {
    QList<QPair<QVariant, QString>> list;
    for (int r = 0; r < model->rowCount(); ++r)
        list << qMakePair(model->index(r, idColumn).data(Qt::EditRole), model->index(r, nameColumn).data().toString());
    setChoices(list);
}

QVariant LookupComboBox::value() const { return currentIndex() >= 0 ? currentData() : QVariant(); }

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
    if (id < 0 || name < 0) return;
    for (int r = 0; r < source->rowCount(); ++r)
        box->addItem(source->index(r, name).data().toString(), source->index(r, id).data(Qt::EditRole));
}

void fillChoices(QComboBox* box, const QList<QPair<int, QString>>& codes, bool emptyEntry) {
    box->clear();
    if (emptyEntry) box->addItem(QString(), QVariant());
    for (const auto& c : codes) box->addItem(c.second, c.first);
}
