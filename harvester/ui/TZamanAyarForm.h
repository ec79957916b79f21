#pragma once
#include <QDialog>

class CardTerminal;
class QLabel;
class QLineEdit;
class QTimer;

// "Tarih / Saat Ayarla": the terminal's date and time beside this computer's, and setting the
// terminal's clock to this computer's. The caller has connected the terminal (machine number m).
class TZamanAyarForm : public QDialog {
    Q_OBJECT
public:
    TZamanAyarForm(CardTerminal& terminal, int m, QWidget* parent = nullptr);

    void TarihKaydetButonClick();
    void saatiGoster();   // the computer's time (timer, every 500 ms)
    void cihazSaatiniOku();

    QLineEdit* TarihSaatEdit;
    QLabel* SaatLabel;
    QTimer* Timer;

protected:
    void done(int r) override;

private:
    CardTerminal& m_t;
    int m_m;
};
