#pragma once
#include <QDialog>

class QSqlTableModel;
class QTableView;
class RecordNavigator;

// The definition screen of a code table (sirketler, departmanlar, bolumler, digerkod1..3):
// a grid "Kod" / "Adı" ordered by id with a record navigator; edits are written on post.
class TTanimForm : public QDialog {
    Q_OBJECT
public:
    TTanimForm(const QString& baslik, const QString& tablo, QWidget* parent = nullptr);
    QSqlTableModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    RecordNavigator* gezgin() const { return m_gezgin; }

private:
    QSqlTableModel* m_model;
    QTableView* m_grid;
    RecordNavigator* m_gezgin;
};
