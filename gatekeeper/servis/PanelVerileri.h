#pragma once
#include <QObject>
#include <QString>

class Db;
class PanelHareketModeli;
class QSqlQueryModel;
class QSqlTableModel;

// What the panel's two grids show, read over the service's one connection: the live log with the
// names of the terminals and door groups it refers to (and the decisions taken offline meanwhile), and the terminal table (in CihazNo order;
// the window edits only its "Aktif" column, written at once). The window holds no SQL of its own.
class PanelVerileri : public QObject {
    Q_OBJECT
public:
    PanelVerileri(Db& db, QObject* parent = nullptr);

    PanelHareketModeli* hareketler() const { return m_hareketler; }
    QSqlQueryModel* cihazAdlari() const { return m_cihazAdlari; }   // CihazNo, Adi
    QSqlQueryModel* kapiAdlari() const { return m_kapiAdlari; }     // id, KapiAdi
    // Made on first use: the model binds to the connection as it exists then.
    QSqlTableModel* cihazlar();

    // Re-reads the log (every row, oldest first) and both name lists; false with *hata on failure.
    bool hareketleriOku(QString* hata);
    // Re-reads the door group names and the terminal table; false with *hata on failure.
    bool cihazlariOku(QString* hata);

private:
    Db& m_db;
    PanelHareketModeli* m_hareketler;
    QSqlQueryModel* m_cihazAdlari;
    QSqlQueryModel* m_kapiAdlari;
    QSqlTableModel* m_cihazlar = nullptr;
};
