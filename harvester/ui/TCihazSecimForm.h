#pragma once
#include <QDialog>

class CihazTablosu;
class QTableView;

// "Cihaz Seçimi": the terminal list with "Cz.No" and "Cihaz Adı"; the confirming button is
// captioned by the caller ("Cihazdan Al" or "Cihaza Gönder"). The chosen terminal is the
// current row.
class TCihazSecimForm : public QDialog {
    Q_OBJECT
public:
    TCihazSecimForm(CihazTablosu& cihazlar, const QString& onayMetni, QWidget* parent = nullptr);
    int secilenSatir() const;   // -1 when none

    QTableView* Grid;
};
