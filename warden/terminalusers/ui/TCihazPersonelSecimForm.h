#pragma once
#include <QDialog>

class CardTerminal;
class DataGrid;
class Db;
class LiveTableModel;
class QPushButton;

// The users of one connected terminal (the buffer table): read when the window is shown; the
// ticked ones are taken over into Warden's copy ("Seçilenleri Bilgisayara Aktar", then the
// window closes) or removed from the terminal ("Cihazdan Sil").
class TCihazPersonelSecimForm : public QDialog {
    Q_OBJECT
public:
    TCihazPersonelSecimForm(Db& db, CardTerminal& cihaz, int makineNo, QWidget* parent = nullptr);

    bool cihazdanOku();          // the terminal's users into the buffer and the grid
    bool bilgisayaraAktar();     // "Seçilenleri Bilgisayara Aktar"
    bool cihazdanSil(bool sor = true);   // "Cihazdan Sil"

    DataGrid* grid() const { return m_grid; }
    LiveTableModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    Db& m_db;
    CardTerminal& m_cihaz;
    int m_makineNo;
    bool m_okundu = false;
    LiveTableModel* m_model;
    DataGrid* m_grid;
};
