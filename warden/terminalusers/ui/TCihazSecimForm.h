#pragma once
#include "KartCihazAktarimi.h"

#include <QDialog>

class DataGrid;
class Db;
class LiveTableModel;
class QPushButton;

// "Cihaz Seçimi": the terminals of access_cihazlar; the confirming button's caption is the
// caller's ("Cihazdan Al" or "Cihaza Gönder"). The chosen terminal is the row in focus.
class TCihazSecimForm : public QDialog {
    Q_OBJECT
public:
    TCihazSecimForm(Db& db, const QString& dugmeBasligi, QWidget* parent = nullptr);
    // The terminal in focus; false (with the reason shown) when none.
    bool secilen(KartCihazi* cihaz);
    DataGrid* grid() const { return m_grid; }
    QPushButton* gonderButon() const { return m_gonder; }

private:
    Db& m_db;
    LiveTableModel* m_model;
    DataGrid* m_grid;
    QPushButton* m_gonder;
};
