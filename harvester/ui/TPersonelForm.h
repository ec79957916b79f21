#pragma once
#include <QDialog>

class CardTerminal;
class Terminaller;
class CihazTablosu;
class PersonelTablosu;
class QTableView;
class RecordNavigator;

// "Personel Kayıtları": the user table of Data/Personel.PDT; copying users with their
// fingerprints from a terminal and sending them to a terminal.
class TPersonelForm : public QDialog {
    Q_OBJECT
public:
    TPersonelForm(PersonelTablosu& tablo, CihazTablosu& cihazlar, Terminaller& terminaller, const QString& dataKlasoru,
                  QWidget* parent = nullptr);

    void CihazdanAlButonClick();
    void CihazlaraGonderButonClick();
    void KaydetButonClick();   // "Değişiklikleri Diske Kaydet"

    QTableView* Grid;
    RecordNavigator* Navigator;

private:
    int secilenCihaz(const QString& onayMetni);   // row of the chosen and connected terminal, -1
    void duzenlemeyiBitir(bool kaydet);
    void hatalariGoster(const QStringList& hatalar);

    PersonelTablosu& m_tablo;
    CihazTablosu& m_cihazlar;
    Terminaller& m_t;
    CardTerminal* m_bagli = nullptr;   // the object connected by secilenCihaz
    QString m_dataKlasoru;
};
