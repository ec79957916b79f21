#pragma once
#include <QStyledItemDelegate>

// Shows and edits a date or time column in the system's fixed formats, whatever the locale:
//   Date "dd.MM.yyyy", Time "HH:mm", TimeSeconds "HH:mm:ss", DateTime "dd.MM.yyyy HH:mm",
//   DateTimeSeconds "dd.MM.yyyy HH:mm:ss".
// Dates are stored as dates (an empty date editor stores NULL), times as "HH:mm:ss" texts.
//
//   setFieldDelegate(grid, "Tarih", new DateTimeDelegate(DateTimeDelegate::Date, this));
class DateTimeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Kind { Date, Time, TimeSeconds, DateTime, DateTimeSeconds };
    explicit DateTimeDelegate(Kind kind, QObject* parent = nullptr);
    Kind kind() const { return m_kind; }
    QString format() const;
    static QString text(Kind kind, const QVariant& value);   // "" for NULL or an invalid value

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Kind m_kind;
};
