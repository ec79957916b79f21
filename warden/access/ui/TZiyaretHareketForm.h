#pragma once
#include <QDialog>

class Db;
class CanliTablo;
class GridFilterProxy;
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
    QTableView* ziyaretGrid() const { return m_ziyaretGrid; }
    QTableView* hareketGrid() const { return m_hareketGrid; }
    CanliTablo* hareketModel() const { return m_hareketler; }
    QLineEdit* arama() const { return m_arama; }
    int odaktakiZiyaret() const;

protected:
    void done(int r) override;

private:
    void hareketleriGoster();
    Db& m_db;
    QSqlQueryModel* m_ziyaretler;
    GridFilterProxy* m_proxy;
    CanliTablo* m_hareketler;
    CanliTablo* m_cihazlar;
    CanliTablo* m_kapilar;
    QTableView* m_ziyaretGrid;
    QTableView* m_hareketGrid;
    QLineEdit* m_arama;
    RecordNavigator* m_nav;
};
