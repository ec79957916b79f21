#pragma once
#include "CihazTablosu.h"
#include "PersonelTablosu.h"

#include <QWidget>

#include <memory>

class Terminaller;
class HareketAktarimi;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// Harvester's main window ("Norvasta Harvester  v1.8"): the transfer page, the terminal list
// with its maintenance buttons, and the settings page. The list is saved to Cihazlar.Dat.
class THarvesterForm : public QWidget {
    Q_OBJECT
public:
    // terminal: the card terminal object all operations use (the window keeps a reference).
    explicit THarvesterForm(Terminaller& terminaller, QWidget* parent = nullptr);
    ~THarvesterForm() override;

    static const char* const Baslik;   // "Norvasta Harvester  v1.8"
    // Asked at closing when the user table differs from Data/Personel.PDT.
    static const char* const PersonelKaydedilsinMi;

    // Start: settings, terminal list, Data folder and user table. Problems are shown.
    void FormCreate();

    void BilgileriAktarButonClick();
    void CihazEkleButonClick();
    void DuzenleButonClick();
    void SilButonClick();
    void BaglantiTestButonClick();
    void YetkilileriSilButonClick();
    void YedekleriSilButonClick();
    void TarihSaatAyarlaButonClick();
    void DegistirButonClick();
    void KaydetButonClick();
    void PersonelKayitlariButonClick();

    CihazTablosu& cihazlar() { return m_cihazlar; }
    PersonelTablosu& personel() { return m_personel; }
    bool calisiyor() const { return m_aktarim != nullptr; }

    QTabWidget* Sayfalar;
    QTableView* AktarimGrid;
    QTableView* CihazGrid;
    QPushButton* AktarButon;
    QLineEdit* KayitDosyasiEdit;
    QPushButton* KaydetButon;
    QCheckBox* YedekleriAlKutusu;
    QDateEdit* BaslangicTarihi;
    QDateEdit* BitisTarihi;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* aktarimSayfasi();
    QWidget* cihazSayfasi();
    QWidget* ayarlarSayfasi();
    int mevcutCihaz();   // current row of the terminal grid, -1 (nothing shown) when none
    void listeyiKaydet();
    void cihazDuzenle(int satir, bool yeni);
    void baglantiKurulamadi();

    Terminaller& m_t;
    CihazTablosu m_cihazlar;
    PersonelTablosu m_personel;
    HareketAktarimi* m_aktarim = nullptr;
    bool m_kapatIstendi = false;
};
