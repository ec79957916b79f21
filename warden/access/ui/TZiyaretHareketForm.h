#pragma once
#include <QDialog>

class Db;
class DataGrid;
class LiveTableModel;
class QLineEdit;
class QSqlQueryModel;
class QTableView;
class RecordNavigator;

// "Ziyaretçi Hareketleri": the visits, searchable by name, identity number and plate, and the
// passes of the focused visit, which can be corrected by hand.
class TZiyaretHareketForm : public QDialog {
    Q_OBJECT
public:
    TZiyaretHareketForm(Db& db, QWidget* parent = nullptr);
    QTableView* ziyaretGrid() const;
    QTableView* hareketGrid() const;
    LiveTableModel* hareketModel() const { return m_hareketler; }
    QLineEdit* arama() const { return m_arama; }
    int odaktakiZiyaret() const;

protected:
    void done(int r) override;

private:
    QWidget* ziyaretBolumu();
    QWidget* hareketBolumu();
    void hareketleriGoster();
    Db& m_db;
    QSqlQueryModel* m_ziyaretler;
    LiveTableModel* m_hareketler;
    LiveTableModel* m_cihazlar;
    LiveTableModel* m_kapilar;
    DataGrid* m_ziyaretGrid;
    DataGrid* m_hareketGrid;
    QLineEdit* m_arama;
    RecordNavigator* m_nav;
};
