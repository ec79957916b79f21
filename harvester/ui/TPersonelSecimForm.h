#pragma once
#include "PersonelTablosu.h"

#include <QDialog>

class CardTerminal;
class QLabel;
class QTableView;

// "Cihazdaki Personeller": the user list of the connected terminal; "Seçilenleri Bilgisayara
// Kopyala" copies the ticked entries with their templates into the user table and its files.
class TPersonelSecimForm : public QDialog {
    Q_OBJECT
public:
    TPersonelSecimForm(CardTerminal& terminal, int m, PersonelTablosu& tablo, const QString& dataKlasoru,
                       QWidget* parent = nullptr);

    void KopyalaButonClick();
    TerminalKullaniciTablosu& liste() { return m_liste; }
    const PersonelAktarimi::Sonuc& sonuc() const { return m_sonuc; }

    QTableView* Grid;
    QLabel* EksikEtiketi = nullptr;   // shown when the terminal did not hand out its whole list

private:
    CardTerminal& m_t;
    int m_m;
    PersonelTablosu& m_tablo;
    QString m_dataKlasoru;
    TerminalKullaniciTablosu m_liste;
    PersonelAktarimi::Sonuc m_sonuc;
};
