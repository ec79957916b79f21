#pragma once
#include <QStyledItemDelegate>

// Shows a 0..100 column as a progress bar with its percentage (the download progress of each
// terminal in Warden and Harvester).
class ProgressDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
