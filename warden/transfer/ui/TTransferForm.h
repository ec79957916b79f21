#pragma once
#include "TransferAyarlari.h"
#include "TransferIsleme.h"
#include "TransferYetkileri.h"

#include <QDialog>

class DataGrid;
class Db;
class LiveTableModel;
class QLabel;
class QProgressBar;
class QPushButton;
class RecordNavigator;

// "Veri Transferi": collects terminal records ("Bilgileri Cihazdan Al"), turns the transfer file
// and the staged rows into passes ("Bilgileri Programa Aktar"), and lists the rows that failed
// for correction (insert, edit and delete only with HataliMudahale).
class TTransferForm : public QDialog {
    Q_OBJECT
public:
    TTransferForm(Db& db, const TransferYetkileri& yetkiler, QWidget* parent = nullptr);

    // The processing run; false when a database or file error ended it (shown to the user).
    bool VeritabaninaIsle();
    // "Bilgileri Cihazdan Al", by TransferCihazTip.
    void cihazdanAl();
    void ayarlariAc();

    const TransferSayaclari& sayac() const { return m_sayac; }
    LiveTableModel* model() const { return m_model; }
    DataGrid* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_nav; }
    QPushButton* cihazdanAlButon() const { return m_cihazdanAl; }
    QPushButton* programaAktarButon() const { return m_programaAktar; }
    QLabel* sayacEtiketi(int i) const { return m_sayacEtiketleri[i]; }   // 0 file, 1 errors, 2 processed
    QLabel* bekleyenEtiketi() const { return m_bekleyen; }   // rows waiting for processing

protected:
    void reject() override;

private:
    void sayaclariGoster();
    void bekleyenleriGoster();
    Db& m_db;
    TransferYetkileri m_yetki;
    TransferAyarlari m_ayarlar;
    TransferSayaclari m_sayac;
    LiveTableModel* m_model;
    DataGrid* m_grid;
    RecordNavigator* m_nav;
    QPushButton* m_cihazdanAl;
    QPushButton* m_programaAktar;
    QLabel* m_sayacEtiketleri[3];
    QLabel* m_bekleyen;
    QProgressBar* m_ilerleme;
    bool m_calisiyor = false;
};
