/*
 * Declares the group authorization dialog, built over one Db for one access grouping type. The
 * accessors hand out the models, grids, weekday boxes, check boxes and navigators, and
 * terminalleriListele is public so outside code can list the focused group's terminal rows.
 * Private builders create each section, and the model, grid and navigator pointers they fill are
 * used by the constructor's connections afterwards. m_tip selects the grouping table and filters
 * the authorization rows.
 */
#pragma once
#include <QDialog>
#include <QList>

class Db;
class DataGrid;
class LiveTableModel;
class LookupComboBox;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QTableView;
class RecordNavigator;
class RowBinder;

// "Grup Yetkilendirme Ayarları": which personnel group may pass which terminal, on which
// weekdays (day profiles) and in which time windows.
class TAC_YetkiAyarForm : public QDialog {
    Q_OBJECT
public:
    TAC_YetkiAyarForm(Db& db, int accessGrupTipi, QWidget* parent = nullptr);

    LiveTableModel* grupModel() const { return m_gruplar; }
    LiveTableModel* yetkiModel() const { return m_yetkiler; }
    LiveTableModel* gunModel() const { return m_gunler; }
    LiveTableModel* detayModel() const { return m_detay; }
    QTableView* grupGrid() const;
    QTableView* yetkiGrid() const;
    QTableView* gunGrid() const;
    QTableView* detayGrid() const;
    QTabWidget* sayfalar() const { return m_sayfalar; }
    QComboBox* gunSecimi(int i) const;   // 0 Monday .. 6 Sunday
    QCheckBox* herZaman() const { return m_herZaman; }
    QCheckBox* antipassbackGecersiz() const { return m_apbGecersiz; }
    RecordNavigator* yetkiNavigator() const { return m_yetkiNav; }
    RecordNavigator* detayNavigator() const { return m_detayNav; }

    // The terminal listing of the focused group (one row per terminal), then its rows.
    void terminalleriListele();
    int odaktakiGrup() const;

protected:
    void done(int r) override;

private:
    QWidget* grupBolumu();
    QWidget* yetkiSayfasi();
    QWidget* yetkiEditorleri();
    QWidget* gunSayfasi();
    void gunSecimleriniDoldur();
    void detayiGoster();

    Db& m_db;
    // The access grouping type given to the constructor; it picks the group table and is part of
    // every authorization filter.
    int m_tip;
    LiveTableModel* m_gruplar;
    LiveTableModel* m_cihazlar;
    LiveTableModel* m_yetkiler;
    LiveTableModel* m_gunler;
    LiveTableModel* m_detay;
    DataGrid* m_grupGrid;
    DataGrid* m_yetkiGrid;
    DataGrid* m_gunGrid;
    DataGrid* m_detayGrid;
    QTabWidget* m_sayfalar;
    // Seven boxes in weekday order, each named after its weekday column.
    QList<LookupComboBox*> m_gunSecimleri;
    QCheckBox* m_herZaman;
    QCheckBox* m_apbGecersiz;
    RecordNavigator* m_grupNav;
    RecordNavigator* m_yetkiNav;
    RecordNavigator* m_gunNav;
    RecordNavigator* m_detayNav;
    // Ties the weekday boxes and the two check boxes to the current row of m_yetkiler.
    RowBinder* m_baglayici;
};
