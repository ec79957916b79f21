#pragma once
#include <QDialog>

class Db;
class CanliTablo;
class QTableView;
class RecordNavigator;

// "Kart Tanımları": the visitor card pool. Insert numbers the new card with the lowest free id.
class TKartForm : public QDialog {
    Q_OBJECT
public:
    TKartForm(Db& db, QWidget* parent = nullptr);
    CanliTablo* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_nav; }
    void kartEkle();

protected:
    void done(int r) override;

private:
    Db& m_db;
    CanliTablo* m_model;
    QTableView* m_grid;
    RecordNavigator* m_nav;
};
