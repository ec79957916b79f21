#pragma once
#include <QDialog>

class DataGrid;
class Db;
class LiveTableModel;
class QTableView;
class RecordNavigator;

// The definition screen of a code table (sirketler, departmanlar, bolumler, digerkod1..3):
// a grid "Kod" / "Adı" ordered by id with a record navigator; edits are written on post.
class TTanimForm : public QDialog {
    Q_OBJECT
public:
    TTanimForm(Db& db, const QString& baslik, const QString& tablo, QWidget* parent = nullptr);
    LiveTableModel* model() const { return m_model; }
    QTableView* grid() const;
    DataGrid* veriIzgarasi() const { return m_grid; }
    RecordNavigator* gezgin() const { return m_gezgin; }

private:
    LiveTableModel* m_model;
    DataGrid* m_grid;
    RecordNavigator* m_gezgin;
};
