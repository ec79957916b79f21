#pragma once
#include "IzinliPersonel.h"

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
    // erisim: which persons the user sees and what the level of each person's group allows.
    TAC_PersonelForm(Db& db, const PersonelErisimi& erisim, bool tumPersonel, int zamanSaniye,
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
    // The level column is 1 for the group of the focused person.
    bool odaktakiIzin(const QString& seviye) const;

protected:
    void done(int r) override;

private:
    QWidget* bilgiSayfasi();
    QWidget* hareketSayfasi(bool saniye);
    QWidget* izinSayfasi();
    QWidget* ozlukSayfasi();
    void odakDegisti();
    void yetkileriUygula();
    bool yeniPersonelKaydet();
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
    PersonelErisimi m_erisim;
    SatirBaglayici* m_baglayici;
    SatirBaglayici* m_ozlukBaglayici = nullptr;
    QWidget* m_resimButonu = nullptr;
    bool m_ekleniyor = false;   // a new person is pending in the list
    SatirBaglayici* m_izinBaglayici = nullptr;
};
