#pragma once
#include <QStyledItemDelegate>

// Shows a 1/0 column as a check box and toggles it with a click or the space key:
// on writes 1, off writes 0. Any other stored value shows as off.
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CheckBoxDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static bool isOn(const QVariant& v) { return v.toInt() == 1; }
};
