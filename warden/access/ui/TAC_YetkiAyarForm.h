#pragma once
#include <QDialog>
#include <QList>

class Db;
class CanliTablo;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QTableView;
class RecordNavigator;
class SatirBaglayici;

// "Grup Yetkilendirme Ayarları": which personnel group may pass which terminal, on which
// weekdays (day profiles) and in which time windows.
class TAC_YetkiAyarForm : public QDialog {
    Q_OBJECT
public:
    TAC_YetkiAyarForm(Db& db, int accessGrupTipi, QWidget* parent = nullptr);

    CanliTablo* grupModel() const { return m_gruplar; }
    CanliTablo* yetkiModel() const { return m_yetkiler; }
    CanliTablo* gunModel() const { return m_gunler; }
    CanliTablo* detayModel() const { return m_detay; }
    QTableView* grupGrid() const { return m_grupGrid; }
    QTableView* yetkiGrid() const { return m_yetkiGrid; }
    QTableView* gunGrid() const { return m_gunGrid; }
    QTableView* detayGrid() const { return m_detayGrid; }
    QTabWidget* sayfalar() const { return m_sayfalar; }
    QComboBox* gunSecimi(int i) const { return m_gunSecimleri.value(i); }   // 0 Monday .. 6 Sunday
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
    void gunSecimleriniDoldur();
    void detayiGoster();

    Db& m_db;
    int m_tip;
    CanliTablo* m_gruplar;
    CanliTablo* m_cihazlar;
    CanliTablo* m_yetkiler;
    CanliTablo* m_gunler;
    CanliTablo* m_detay;
    QTableView* m_grupGrid;
    QTableView* m_yetkiGrid;
    QTableView* m_gunGrid;
    QTableView* m_detayGrid;
    QTabWidget* m_sayfalar;
    QList<QComboBox*> m_gunSecimleri;
    QCheckBox* m_herZaman;
    QCheckBox* m_apbGecersiz;
    RecordNavigator* m_grupNav;
    RecordNavigator* m_yetkiNav;
    RecordNavigator* m_gunNav;
    RecordNavigator* m_detayNav;
    SatirBaglayici* m_baglayici;
};
