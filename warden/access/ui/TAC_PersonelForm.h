#pragma once
#include "IzinliPersonel.h"

#include <QDialog>

class Db;
class DataGrid;
class KuralliTablo;
class LiveTableModel;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RecordNavigator;
class RowBinder;

// "Personel İşlemleri": the permitted personnel with their cards and master data, their access
// movements and their special permissions. What the user may do with the focused person follows
// the level of that person's group.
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

    QTableView* personelGrid() const;
    QTableView* hareketGrid() const;
    QTableView* izinGrid() const;
    DataGrid* personelListesi() const { return m_liste; }
    LiveTableModel* personelModel() const { return m_personel; }
    LiveTableModel* hareketModel() const { return m_hareketler; }
    KuralliTablo* izinModel() const { return m_izinler; }
    QLineEdit* arama() const { return m_arama; }
    QCheckBox* ayrilanlariGizle() const { return m_gizle; }
    QPushButton* filtreleButonu() const { return m_filtrele; }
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
    QLayout* aramaBolumu();
    QWidget* listeBolumu();
    QWidget* bilgiSayfasi();
    QWidget* hareketSayfasi(bool saniye);
    QWidget* izinSayfasi();
    QFormLayout* izinEditorleri(QWidget* sayfa);
    QWidget* ozlukSayfasi();
    int odaktakiSatir() const;
    void odakDegisti();
    void yetkileriUygula();
    bool yeniPersonelKaydet();
    void resmiGoster();

    Db& m_db;
    PersonelErisimi m_erisim;
    LiveTableModel* m_personel;
    LiveTableModel* m_hareketler;
    KuralliTablo* m_izinler;
    LiveTableModel* m_cihazlar;
    LiveTableModel* m_kapilar;
    DataGrid* m_liste;
    DataGrid* m_hareketGrid;
    DataGrid* m_izinGrid;
    QLineEdit* m_arama;
    QCheckBox* m_gizle;
    QPushButton* m_filtrele;
    QTabWidget* m_sayfalar;
    QLineEdit* m_kartNo = nullptr;
    QLabel* m_resim = nullptr;
    QWidget* m_bilgiEditorleri = nullptr;   // disabled as a whole where the user may not change
    QWidget* m_ozlukEditorleri = nullptr;
    QWidget* m_izinEditorleri = nullptr;
    RecordNavigator* m_nav;
    RecordNavigator* m_hareketNav = nullptr;
    RecordNavigator* m_izinNav = nullptr;
    RowBinder* m_baglayici;
    RowBinder* m_ozlukBaglayici = nullptr;
    RowBinder* m_izinBaglayici = nullptr;
};
