#pragma once
#include <QDialog>

class Db;
class PersonelErisimi;
class LiveTableModel;
class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QTimer;

// "Online Hareketler": the passes that the access panels decide, newest first, refreshed every
// two seconds while "Tabloyu Güncelle" is on, with the person of the newest pass beside them.
class THareketForm : public QDialog {
    Q_OBJECT
public:
    // The lines shown are those the user may see (persons by HareketGor of their group, visitors
    // only with ziyaretciGor).
    THareketForm(Db& db, int accessGrupTipi, const PersonelErisimi& erisim, bool ziyaretciGor,
                 QWidget* parent = nullptr);

    void tazele();                               // one refresh tick
    void kisiyiGoster(const QString& kartNo);    // the person panel for a card; cleared when unknown
    void tabloyuTemizle();                       // "Tabloyu Temizle"
    void guncellemeAyarla(bool acik);            // "Tabloyu Güncelle"

    QTableView* grid() const { return m_grid; }
    QCheckBox* guncelle() const { return m_guncelle; }
    QTimer* zamanlayici() const { return m_timer; }
    QMenu* menu() const { return m_menu; }
    QLabel* resim() const { return m_resim; }
    QString panelMetni() const;                  // the panel's labels and values, one per line
    int aramaSayisi() const { return m_aramaSayisi; }
    QString gosterilenKart() const { return m_gosterilenKart; }

    static constexpr int TazelemeAraligi = 2000;

private:
    void satirSecildi(int satir);                // the panel follows the selected line
    void paneliTemizle();
    Db& m_db;
    int m_grupTipi;
    LiveTableModel* m_model;
    LiveTableModel* m_cihazlar;
    LiveTableModel* m_kapilar;
    QTableView* m_grid;
    QCheckBox* m_guncelle;
    QTimer* m_timer;
    QMenu* m_menu;
    QLabel* m_resim;
    QList<QPair<QLabel*, QLabel*>> m_panel;   // caption, value
    QString m_gosterilenKart;
    int m_aramaSayisi = 0;
    bool m_yenileniyor = false;
};
