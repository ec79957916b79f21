/*
 * Break tracking settings dialog for one grouping. The left list gives the groups, and the focused
 * group scopes the door permission and weekly plan models. The focused daily plan scopes the
 * counting-window and break models. kapilariListele and gunlukDetaylariGoster post or drop pending
 * edits before they refilter, and done posts all five navigators. Daily plans fill the weekly
 * plan's day combo boxes.
 */
#pragma once
#include <QDialog>
#include <QList>

class Db;
class DataGrid;
class LiveTableModel;
class LookupComboBox;
class QDateEdit;
class QLineEdit;
class QSqlQueryModel;
class QTabWidget;
class QTableView;
class RecordNavigator;
class RowBinder;

// "Mola Takip Ayarları": which personnel group may use which door group during breaks, the
// weekly break plans of a group, and the daily plans with their counting windows and breaks.
class TMolaTakipAyarForm : public QDialog {
    Q_OBJECT
public:
    TMolaTakipAyarForm(Db& db, int molaGrupTipi, QWidget* parent = nullptr);

    // Runs on each group row change, and once from the constructor.
    void kapilariListele();     // the door listing of the focused group
    // The id of the focused group, or 0 when no group row is focused.
    int odaktakiGrup() const;
    void planEkle();            // weekly plan Insert

    QLineEdit* grupTipi() const { return m_grupTipiAdi; }
    QTableView* grupGrid() const;
    QTableView* kapiGrid() const;
    LiveTableModel* kapiModel() const { return m_kapilar; }
    LiveTableModel* planModel() const { return m_planlar; }
    LiveTableModel* gunlukModel() const { return m_gunluk; }
    LiveTableModel* hesapModel() const { return m_hesaplar; }
    LiveTableModel* molaModel() const { return m_molalar; }
    QTableView* gunlukGrid() const;
    QTableView* planGrid() const;
    QTabWidget* sayfalar() const { return m_sayfalar; }
    RecordNavigator* planNavigator() const { return m_planNav; }
    RecordNavigator* hesapNavigator() const { return m_hesapNav; }
    RecordNavigator* molaNavigator() const { return m_molaNav; }
    QDateEdit* planTarihi() const { return m_planTarihi; }

protected:
    void done(int r) override;

private:
    QWidget* grupBolumu();
    QWidget* kapiSayfasi();
    QWidget* planSayfasi();
    QWidget* gunlukSayfasi();
    void gunlukDetaylariGoster();
    void planSecimleriniDoldur();

    Db& m_db;
    // The grouping, passed in; it fills GrupTipi in every door and plan filter.
    int m_tip;
    QLineEdit* m_grupTipiAdi;
    QSqlQueryModel* m_gruplar;
    DataGrid* m_grupGrid;
    // Door group id to name, used by the KapiID column.
    LiveTableModel* m_kapiAdlari;
    LiveTableModel* m_kapilar;
    DataGrid* m_kapiGrid;
    RecordNavigator* m_kapiNav;
    LiveTableModel* m_planlar;
    DataGrid* m_planGrid;
    RecordNavigator* m_planNav;
    // Binds the date, the always-pass tick and the seven day boxes to the plan grid's current row.
    RowBinder* m_planBaglayici;
    QDateEdit* m_planTarihi;
    // Index i is day i+1.
    QList<LookupComboBox*> m_planGunleri;
    LiveTableModel* m_gunluk;
    DataGrid* m_gunlukGrid;
    RecordNavigator* m_gunlukNav;
    LiveTableModel* m_hesaplar;
    DataGrid* m_hesapGrid;
    RecordNavigator* m_hesapNav;
    LiveTableModel* m_molalar;
    DataGrid* m_molaGrid;
    RecordNavigator* m_molaNav;
    QTabWidget* m_sayfalar;
};
