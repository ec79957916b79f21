#pragma once
#include <QDialog>

class CardTerminal;
class QLabel;
class QLineEdit;
class QTimer;

// "Tarih / Saat Ayarla": a connected card terminal's date and time beside this computer's, and
// the button that sets the terminal to this computer's clock. The caller closes the link.
class TZamanAyarForm : public QDialog {
    Q_OBJECT
public:
    TZamanAyarForm(CardTerminal& cihaz, int makineNo, QWidget* parent = nullptr);

    void cihazSaatiniOku();   // reads the terminal's clock into its display
    void kaydet();            // "Tarih ve Saati Kaydet"
    QLineEdit* cihazSaati() const { return m_cihazSaati; }
    QLabel* bilgisayarSaati() const { return m_bilgisayarSaati; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void bilgisayarSaatiniGoster();
    CardTerminal& m_cihaz;
    int m_makineNo;
    QLineEdit* m_cihazSaati;
    QLabel* m_bilgisayarSaati;
    QTimer* m_zamanlayici;
};
