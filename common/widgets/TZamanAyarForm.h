#pragma once
#include <QDialog>

class CardTerminal;
class QLabel;
class QLineEdit;
class QTimer;

// "Tarih / Saat Ayarla" of Warden and Harvester: a connected card terminal's date and time beside
// this computer's, and "Tarih ve Saati Kaydet" setting the terminal to this computer's clock.
// The caller has opened the link (machine number m) and closes it afterwards.
class TZamanAyarForm : public QDialog {
    Q_OBJECT
public:
    TZamanAyarForm(CardTerminal& terminal, int m, QWidget* parent = nullptr);

    void TarihKaydetButonClick();
    void saatiGoster();        // the computer's time (timer, every 500 ms)
    void cihazSaatiniOku();    // true when the terminal reported its clock

    QLineEdit* TarihSaatEdit;
    QLabel* SaatLabel;
    QTimer* Timer;

protected:
    void done(int r) override;

private:
    bool okuVeGoster();
    CardTerminal& m_t;
    int m_m;
};
