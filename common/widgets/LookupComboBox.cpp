#include "LookupComboBox.h"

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
