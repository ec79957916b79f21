#pragma once
#include "PersonelSecim.h"

#include <QDialog>
#include <QList>

class DataGrid;
class Db;
class GridFilterProxy;
class MultiSelectCombo;
class QLabel;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

// "Personel Seçimi": lists the permitted personnel of the login state, narrows it by the code
// lists, a search text, a card range (double-click) or a multiple selection, and on "Tamam"
// returns the persons left in the list in one of two formats:
//   0: ('3','7') – the personnel ids, ('') for none;   1: 12,15,40 – the card numbers as numbers.
// The card range is shared by all openings while the program runs.
class TPersonelSecimForm : public QDialog {
    Q_OBJECT
public:
    explicit TPersonelSecimForm(Db& db, QWidget* parent = nullptr);

    void setSonucFormati(int format) { m_format = format; }
    int sonucFormati() const { return m_format; }
    const QString& sonucMetni() const { return m_sonuc; }

    QTableView* grid() const;
    GridFilterProxy* filtre() const { return m_filtre; }
    QSqlQueryModel* personel() const { return m_personel; }
    QLineEdit* aramaKutusu() const { return m_ara; }
    // Code lists in the order: hidden accounting group, company, department, section, other codes 1..3.
    MultiSelectCombo* kodListesi(int i) const { return m_listeler.value(i); }
    QLabel* kodEtiketi(int i) const { return m_etiketler.value(i); }

    void KodFiltresi();               // the code filter (after a code list change)
    void Ara(const QString& metin);   // the search
    void CiftTikla(int gorunenSatir); // double-click on a shown row
    void TamamButonClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void personeliOku();
    QLayout* kodListeleriniKur();
    void listeleriDoldur();
    int kolon(const char* ad) const;

    Db& m_db;
    QSqlQueryModel* m_personel;
    GridFilterProxy* m_filtre;
    DataGrid* m_grid;
    QLineEdit* m_ara;
    QList<MultiSelectCombo*> m_listeler;
    QList<QLabel*> m_etiketler;
    int m_format = 0;
    QString m_sonuc;
    bool m_dolduruluyor = false;
};
