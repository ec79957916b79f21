#pragma once
#include "IslemKayitlari.h"

#include <QDialog>

class DataGrid;
class Db;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStandardItemModel;
struct GirisDurumu;

// "İşlem Kayıtları": the audit trail, newest first, filtered by user, days, table and person;
// "Excel'e Aktar" writes what the grid shows. Opened for one person from the personnel screen.
// Without the IslemKayitlari permission the core refuses the read and the screen shows nothing.
class TIslemKayitlariForm : public QDialog {
    Q_OBJECT
public:
    TIslemKayitlariForm(Db& db, const GirisDurumu& giris, int personelId = 0, QWidget* parent = nullptr);

    bool listele();   // with the filters as they stand; false (and the error shown) on failure
    void filtreAyarla(const IslemKayitlari::Filtre& f);
    // The focused row in full ("Ayrıntı", or a double-click).
    void ayrintiGoster();

    DataGrid* grid() const { return m_grid; }
    QStandardItemModel* model() const { return m_model; }
    QLabel* ozet() const { return m_ozet; }

private:
    IslemKayitlari::Filtre filtre() const;
    Db& m_db;
    const GirisDurumu& m_giris;
    QComboBox* m_kullanici;
    QComboBox* m_tablo;
    QDateEdit* m_bas;
    QDateEdit* m_bit;
    QLineEdit* m_personel;
    QStandardItemModel* m_model;
    DataGrid* m_grid;
    QLabel* m_ozet;
    QList<IslemKayitlari::Satir> m_satirlar;   // the rows listed, in model order
};
