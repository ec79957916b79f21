#pragma once
#include "IzinliPersonel.h"
#include "Ziyaret.h"

#include <QDialog>
#include <QList>

class Db;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QTimeEdit;
class RecordNavigator;

// "Ziyaretçi Kayıt": one visit with its card and the terminals the card may pass.
// Mode 1 starts a new visit, mode 2 edits the visit chosen in the panel. The working state
// (visit number, remembered card) belongs to the visitor panel and outlives the screen.
class TZiyaretForm : public QDialog {
    Q_OBJECT
public:
    enum Mod { YeniZiyaret = 1, Duzenle = 2 };
    TZiyaretForm(Db& db, ZiyaretCalismaDurumu& durum, Mod mod, int ziyaretId, const PersonelErisimi& erisim,
                 QWidget* parent = nullptr);

    // Navigator commands.
    bool kaydet();              // Post: the save procedure
    void vazgec();              // Cancel: back to the stored visit
    bool sil();                 // Delete, after "UYARI"
    void cikisYap();            // "Çıkış Yap"
    void kartSec();             // "  Kart Seç "
    void kartSecimiUygula(const std::optional<QString>& secilen);   // the card choice's result
    void tumu();
    void hicbiri();
    void digerleri();

    bool degisti() const { return m_degisti; }
    const Ziyaret& ziyaret() const { return m_z; }
    QList<ZiyaretCihazi> cihazlar() const;

    QLineEdit* ziyaretciAdi() const { return m_adi; }
    QLineEdit* kartNo() const { return m_kartNo; }
    QPushButton* kartSecButonu() const { return m_kartSec; }
    QPushButton* cikisButonu() const { return m_cikis; }
    QCheckBox* kartIadeKutusu() const { return m_kartIade; }
    QDateEdit* bitisTarihi() const { return m_bitisTarih; }
    QTableView* cihazGrid() const { return m_cihazGrid; }
    QComboBox* personelAdi() const { return m_personelAdi; }
    QComboBox* personelSoyadi() const { return m_personelSoyadi; }
    QComboBox* firmaSecimi() const { return m_ziyaretFirma; }
    QComboBox* departmanSecimi() const { return m_ziyaretDepartman; }
    RecordNavigator* navigator() const { return m_nav; }

protected:
    void done(int r) override;

private:
    QLayout* ziyaretciBolumu();
    QWidget* ziyaretEdilenBolumu();
    QLayout* cihazBolumu();
    QLayout* komutBolumu();
    void duzenlemeBagla();
    void ziyaretiAc(Mod mod, int ziyaretId);
    void goster();              // the visit into the editors
    void topla();               // the editors into the visit
    void cihazlariGoster(const QList<ZiyaretCihazi>& liste);
    void durumDugmeleri();
    void personelleriDoldur();
    void degistir() { m_degisti = true; }

    Db& m_db;
    ZiyaretCalismaDurumu& m_durum;
    Mod m_mod;
    Ziyaret m_z;
    QList<ZiyaretEdilenKisi> m_kisiler;   // the persons who may be visited
    bool m_degisti = false;
    bool m_yukleniyor = false;

    QLineEdit *m_adi, *m_kimlik, *m_plaka, *m_firma, *m_telefon, *m_kartNo;
    QSpinBox* m_sayi;
    QDateEdit *m_baslaTarih, *m_bitisTarih;
    QTimeEdit *m_baslaSaat, *m_bitisSaat;
    QPlainTextEdit* m_aciklama;
    QComboBox *m_ziyaretFirma, *m_ziyaretDepartman, *m_personelAdi, *m_personelSoyadi;
    QPushButton *m_kartSec, *m_cikis;
    QCheckBox* m_kartIade;
    QStandardItemModel* m_cihazModel;
    QTableView* m_cihazGrid;
    RecordNavigator* m_nav;
    QHash<int, QString> m_cihazAdlari;
};
