#pragma once
#include "Iceridekiler.h"

#include <QDialog>
#include <QSet>

class ArkaPlanDb;
class DataGrid;
class Db;
class PersonelErisimi;
class QCheckBox;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableWidget;
class QTimer;

// "İçeridekiler": who is inside now, by area. The area table on the left gives each area's count
// (and how many of them have no exit reader: "çıkışı bilinmeyen"); the grid lists the persons of
// the chosen area, filtered by company and department. The list refreshes every two seconds while
// "Canlı" is on (as the movements monitor does). "Yoklama" adds a tick column: persons ticked as
// they reach the assembly point go to the end, the rest are shown first; ticks survive refreshes.
// The counts are those of the persons this user may see.
class TIceridekilerForm : public QDialog {
    Q_OBJECT
public:
    TIceridekilerForm(Db& db, const PersonelErisimi& erisim, bool ziyaretciGor, QWidget* parent = nullptr);
    ~TIceridekilerForm() override;

    bool tazele();                        // one refresh; false (and the error shown) on failure
    // The live timer's refresh: read on a thread of its own, shown when done. False when the
    // previous one is still running.
    bool arkaPlandaTazele();
    bool arkaPlandaCalisiyor() const;
    void yoklamaAyarla(bool acik);        // "Yoklama"
    void isaretle(const QString& anahtar, bool geldi);   // a tick of the roll call
    bool pdfKaydet(const QString& yol);   // "PDF" without the file dialog
    void yazdir();                        // "Yazdır"

    DataGrid* grid() const { return m_grid; }
    QStandardItemModel* model() const { return m_model; }
    QTableWidget* bolgeTablosu() const { return m_bolgeler; }
    QComboBox* sirketSecimi() const { return m_sirket; }
    QComboBox* departmanSecimi() const { return m_departman; }
    QCheckBox* canli() const { return m_canli; }
    QCheckBox* yoklama() const { return m_yoklama; }
    QTimer* zamanlayici() const { return m_timer; }
    QLabel* ozet() const { return m_ozet; }
    const QList<Iceridekiler::Kisi>& liste() const { return m_liste; }
    void bolgeSec(int bolge);             // the area of the grid (-1: all)

    static constexpr int TazelemeAraligi = 2000;

private:
    void goster();                        // the grid from m_liste with the filters
    Iceridekiler::Secenek secenek() const;
    bool uygula(bool ok, const QDateTime& simdi, const QList<Iceridekiler::Kisi>& yeni,
                const QList<QPair<int, QString>>& bolgeler, const QString& hata);
    QList<Iceridekiler::Kisi> gorunen() const;
    Db& m_db;
    struct Erisim;
    Erisim* m_erisim;
    bool m_ziyaretciGor;
    QList<Iceridekiler::Kisi> m_liste;
    QSet<QString> m_gelenler;             // roll call ticks by person key
    int m_bolge = Iceridekiler::TumTesis;
    QStandardItemModel* m_model;
    DataGrid* m_grid;
    QTableWidget* m_bolgeler;
    QComboBox* m_sirket;
    QComboBox* m_departman;
    QCheckBox* m_canli;
    QCheckBox* m_yoklama;
    QLabel* m_ozet;
    QTimer* m_timer;
    ArkaPlanDb* m_arkaPlan;
    QDateTime m_gosterilenAn;             // "now" of the list shown
    bool m_gosteriliyor = false;
};
