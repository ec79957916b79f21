#pragma once
#include <QDialog>

class Db;
class DataGrid;
class LiveTableModel;
class QTableView;
class RecordNavigator;

// "Kart Tanımları": the visitor card pool. Insert numbers the new card with the lowest free id.
class TKartForm : public QDialog {
    Q_OBJECT
public:
    TKartForm(Db& db, QWidget* parent = nullptr);
    LiveTableModel* model() const { return m_model; }
    QTableView* grid() const;
    RecordNavigator* navigator() const { return m_nav; }
    void kartEkle();

protected:
    void done(int r) override;

private:
    Db& m_db;
    LiveTableModel* m_model;
    DataGrid* m_grid;
    RecordNavigator* m_nav;
};
