#pragma once
#include "UserFilter.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

// "Filtrele": the dialog in which a user builds a free filter on any visible column of a grid,
// one condition per line, joined with VE/VEYA. DataGrid opens it; a screen rarely needs it alone:
//
//   FilterBuilderDialog d({{col, "Adı"}, ...}, proxy->userFilter(), this);
//   if (d.exec() == QDialog::Accepted) proxy->setUserFilter(d.filter());
//
// Lines whose column is unset or whose value is missing are left out of the result.
class FilterBuilderDialog : public QDialog {
    Q_OBJECT
public:
    using Column = QPair<int, QString>;   // table column, title
    FilterBuilderDialog(const QList<Column>& columns, const UserFilter& current, QWidget* parent = nullptr);

    UserFilter filter() const;
    int lineCount() const { return m_lines.size(); }
    void addLine(const UserCondition& c = {});
    void clearLines();
    // The editors of a line, for tests and keyboard users: join (-1 for the first), column,
    // condition, value, second value.
    struct Line {
        QWidget* row;
        QComboBox* join;
        QComboBox* column;
        QComboBox* op;
        QLineEdit* value;
        QLineEdit* value2;
    };
    const Line& line(int i) const { return m_lines[i]; }

private:
    void removeLine(QWidget* row);
    void updateLine(const Line& l);
    QList<Column> m_columns;
    QList<Line> m_lines;
    QVBoxLayout* m_lineBox;
};
