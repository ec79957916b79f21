/*
 * Makes a QComboBox act as a tick list. Entries are checkable items of its own model. Two event
 * filters turn clicks into ticks or into opening the list. Each tick change goes through
 * refreshText(), which rewrites the shown text.
 */
#include "MultiSelectCombo.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace {
constexpr int ShortTextRole = Qt::UserRole + 1;
}

MultiSelectCombo::MultiSelectCombo(QWidget* parent) : QComboBox(parent), m_model(new QStandardItemModel(this)) {
    setModel(m_model);
    // Editable with a read-only line edit, so the box can display the joined short texts while the
    // user cannot type.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    refreshText();
}

void MultiSelectCombo::setEmptyText(const QString& text) {
    m_emptyText = text;
    refreshText();
}

void MultiSelectCombo::clearEntries() {
    m_model->clear();
    refreshText();
}

void MultiSelectCombo::addEntry(const QString& longText, const QString& shortText) {
    auto* item = new QStandardItem(longText);
    item->setData(shortText, ShortTextRole);
    // Checkable but not selectable; ticking is done by eventFilter(), not by the view.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
    m_model->appendRow(item);
    refreshText();
}

int MultiSelectCombo::entryCount() const { return m_model->rowCount(); }

void MultiSelectCombo::setChecked(int i, bool on) {
    if (i < 0 || i >= m_model->rowCount()) return;
    m_model->item(i)->setData(on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    refreshText();
    // changed() fires even when the entry already had that state; addEntry() and clearEntries() do
    // not emit it.
    emit changed();
}

bool MultiSelectCombo::isChecked(int i) const {
    return i >= 0 && i < m_model->rowCount() &&
           m_model->item(i)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void MultiSelectCombo::setCheckedShortTexts(const QStringList& shortTexts) {
    for (int i = 0; i < m_model->rowCount(); ++i)
        m_model->item(i)->setData(shortTexts.contains(m_model->item(i)->data(ShortTextRole).toString())
                                      ? Qt::Checked
                                      : Qt::Unchecked,
                                  Qt::CheckStateRole);
    refreshText();
    emit changed();
}

QStringList MultiSelectCombo::checkedShortTexts() const {
    QStringList list;
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (isChecked(i)) list << m_model->item(i)->data(ShortTextRole).toString();
    return list;
}

QString MultiSelectCombo::text() const {
    const QStringList list = checkedShortTexts();
    // E.g. entries with short texts "3" and "7" ticked give "3,7".
    return list.isEmpty() ? m_emptyText : list.join(QLatin1Char(','));
}

void MultiSelectCombo::refreshText() {
    // With no item current, the combo does not replace the line edit's text with one item's text.
    setCurrentIndex(-1);
    lineEdit()->setText(text());
}

bool MultiSelectCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex idx = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (idx.isValid()) setChecked(idx.row(), !isChecked(idx.row()));
        // Swallowing the release stops the combo from closing the list and choosing the clicked
        // item; a click outside any entry toggles nothing.
        return true;   // keep the list open
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
