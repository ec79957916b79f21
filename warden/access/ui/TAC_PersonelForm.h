#pragma once
#include <QDialog>

class Db;
class CanliTablo;
class GridFilterProxy;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class RecordNavigator;
class SatirBaglayici;

// "Personel İşlemleri": the permitted personnel with their cards and master data, their access
// movements and their special permissions.
class TAC_PersonelForm : public QDialog {
    Q_OBJECT
public:
    // personelFiltresi: the condition that limits the list to the user's groups ("" for all).
    TAC_PersonelForm(Db& db, const QString& personelFiltresi, bool tumPersonel, int zamanSaniye,
                     QWidget* parent = nullptr);

    void listeyiFiltrele();
    void personelEkle();
    bool personelSil();
    bool resimYukle(const QString& dosya);   // "Resim Ekle": a JPEG file, posted at once
    void resimSec();                         // the open dialog, then resimYukle

    QTableView* personelGrid() const { return m_grid; }
    QTableView* hareketGrid() const { return m_hareketGrid; }
    QTableView* izinGrid() const { return m_izinGrid; }
    CanliTablo* personelModel() const { return m_personel; }
    CanliTablo* hareketModel() const { return m_hareketler; }
    CanliTablo* izinModel() const { return m_izinler; }
    QLineEdit* arama() const { return m_arama; }
    QCheckBox* ayrilanlariGizle() const { return m_gizle; }
    QTabWidget* sayfalar() const { return m_sayfalar; }
    QLineEdit* kartNoEditoru() const { return m_kartNo; }
    QLabel* resim() const { return m_resim; }
    RecordNavigator* personelNavigator() const { return m_nav; }
    RecordNavigator* hareketNavigator() const { return m_hareketNav; }
    RecordNavigator* izinNavigator() const { return m_izinNav; }
    int odaktakiPersonel() const;

protected:
    void done(int r) override;

private:
    QWidget* bilgiSayfasi();
    QWidget* hareketSayfasi(bool saniye);
    QWidget* izinSayfasi();
    QWidget* ozlukSayfasi();
    void odakDegisti();
    void resmiGoster();

    Db& m_db;
    CanliTablo* m_personel;
    GridFilterProxy* m_proxy;
    CanliTablo* m_hareketler;
    CanliTablo* m_izinler;
    CanliTablo* m_cihazlar;
    CanliTablo* m_kapilar;
    QTableView* m_grid;
    QTableView* m_hareketGrid;
    QTableView* m_izinGrid;
    QLineEdit* m_arama;
    QCheckBox* m_gizle;
    QTabWidget* m_sayfalar;
    QLineEdit* m_kartNo = nullptr;
    QLabel* m_resim = nullptr;
    RecordNavigator* m_nav;
    RecordNavigator* m_hareketNav = nullptr;
    RecordNavigator* m_izinNav = nullptr;
    SatirBaglayici* m_baglayici;
    SatirBaglayici* m_izinBaglayici = nullptr;
};
