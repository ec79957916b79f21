#pragma once
#include <QStyledItemDelegate>

// Shows a 0..100 column as a progress bar (the transfer progress of each terminal).
class IlerlemeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
