/*
 * Draws a 1/0 cell as a centred check box over the normal item background, and toggles it with a
 * left click inside the box or the space key by writing 0 or 1 through the model's setData. paint
 * and editorEvent share boxRect, so the clickable area is exactly the drawn box. Double clicks are
 * swallowed, so no text editor ever opens.
 */
#include "CheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

CheckBoxDelegate::CheckBoxDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

namespace {
// Takes the indicator size from the style and centres it in the cell. Example: a 100×24 cell with
// a 16×16 box puts the box 42 px from the left and 4 px from the top.
QRect boxRect(const QStyleOptionViewItem& option) {
    QStyleOptionButton opt;
    const QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt);
    return QRect(option.rect.x() + (option.rect.width() - box.width()) / 2,
                 option.rect.y() + (option.rect.height() - box.height()) / 2, box.width(), box.height());
}
} // namespace

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem bg = option;
    initStyleOption(&bg, index);
    // The text is cleared so the stored 1 or 0 is not drawn under the box.
    bg.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &bg, painter);
    QStyleOptionButton opt;
    opt.rect = boxRect(option);
    // Reads EditRole; only the value 1 counts as on.
    opt.state = (isOn(index.data(Qt::EditRole)) ? QStyle::State_On : QStyle::State_Off);
    if (option.state & QStyle::State_Enabled) opt.state |= QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &opt, painter);
}

bool CheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    // Cells that are not editable ignore every event, so read-only columns cannot be toggled.
    if (!(index.flags() & Qt::ItemIsEditable)) return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        toggle = me->button() == Qt::LeftButton && boxRect(option).contains(me->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true;   // swallow, so no text editor opens
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    }
    if (!toggle) return false;
    // Writes 0 when the cell is 1 and 1 for any other value, and returns setData's result as
    // whether the event was handled.
    return model->setData(index, isOn(index.data(Qt::EditRole)) ? 0 : 1, Qt::EditRole);
}
