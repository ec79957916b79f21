#pragma once
#include <QDialog>
#include <QList>

class Db;
class CanliTablo;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSqlQueryModel;
class QTabWidget;
class QTableView;
class RecordNavigator;
class SatirBaglayici;

// "Mola Takip Ayarları": which personnel group may use which door group during breaks, the
// weekly break plans of a group, and the daily plans with their counting windows and breaks.
class TMolaTakipAyarForm : public QDialog {
    Q_OBJECT
public:
    TMolaTakipAyarForm(Db& db, int molaGrupTipi, QWidget* parent = nullptr);

    void kapilariListele();     // the door listing of the focused group
    int odaktakiGrup() const;
    void planEkle();            // weekly plan Insert

    QLineEdit* grupTipi() const { return m_grupTipiAdi; }
    QTableView* grupGrid() const { return m_grupGrid; }
    QTableView* kapiGrid() const { return m_kapiGrid; }
    CanliTablo* kapiModel() const { return m_kapilar; }
    CanliTablo* planModel() const { return m_planlar; }
    CanliTablo* gunlukModel() const { return m_gunluk; }
    CanliTablo* hesapModel() const { return m_hesaplar; }
    CanliTablo* molaModel() const { return m_molalar; }
    QTableView* gunlukGrid() const { return m_gunlukGrid; }
    QTableView* planGrid() const { return m_planGrid; }
    QTabWidget* sayfalar() const { return m_sayfalar; }
    RecordNavigator* planNavigator() const { return m_planNav; }
    RecordNavigator* hesapNavigator() const { return m_hesapNav; }
    RecordNavigator* molaNavigator() const { return m_molaNav; }
    QDateEdit* planTarihi() const { return m_planTarihi; }

protected:
    void done(int r) override;

private:
    QWidget* kapiSayfasi();
    QWidget* planSayfasi();
    QWidget* gunlukSayfasi();
    void gunlukDetaylariGoster();
    void planSecimleriniDoldur();

    Db& m_db;
    int m_tip;
    QLineEdit* m_grupTipiAdi;
    QSqlQueryModel* m_gruplar;
    QTableView* m_grupGrid;
    CanliTablo* m_kapiAdlari;
    CanliTablo* m_kapilar;
    QTableView* m_kapiGrid;
    RecordNavigator* m_kapiNav;
    CanliTablo* m_planlar;
    QTableView* m_planGrid;
    RecordNavigator* m_planNav;
    SatirBaglayici* m_planBaglayici;
    QDateEdit* m_planTarihi;
    QList<QComboBox*> m_planGunleri;
    CanliTablo* m_gunluk;
    QTableView* m_gunlukGrid;
    RecordNavigator* m_gunlukNav;
    CanliTablo* m_hesaplar;
    QTableView* m_hesapGrid;
    RecordNavigator* m_hesapNav;
    CanliTablo* m_molalar;
    QTableView* m_molaGrid;
    RecordNavigator* m_molaNav;
    QTabWidget* m_sayfalar;
};
