#pragma once
#include "IzinliPersonel.h"
#include "Ziyaret.h"

#include <QDialog>

class Db;
class DataGrid;
class QButtonGroup;
class QSqlQueryModel;
class QTableView;

// "Ziyaretçi Kontrol": the visits with their state and date filters, and the commands that
// open a visit, close it, and reach the cards and the visitor movements.
class TZiyaretAnaForm : public QDialog {
    Q_OBJECT
public:
    TZiyaretAnaForm(Db& db, const PersonelErisimi& erisim, QWidget* parent = nullptr);

    void ziyaretciEkle();
    void duzenle();
    void ziyaretciCikis();
    void kartlar();
    void hareketler();
    void listeyiYenile();
    void filtrele();

    QTableView* grid() const;
    QButtonGroup* durumSecimi() const { return m_durum; }
    QButtonGroup* tarihSecimi() const { return m_tarih; }
    int odaktakiZiyaret() const;
    ZiyaretCalismaDurumu& calismaDurumu() { return m_calisma; }
    // After another login the visited-person choices follow the new user's groups.
    void erisimAyarla(const PersonelErisimi& erisim) { m_erisim = erisim; }

private:
    void kaydiAc(int mod, int ziyaretId);
    Db& m_db;
    PersonelErisimi m_erisim;
    ZiyaretCalismaDurumu m_calisma;
    QSqlQueryModel* m_model;
    DataGrid* m_grid;
    bool m_delegeler = false;
    QButtonGroup* m_durum;
    QButtonGroup* m_tarih;
};
