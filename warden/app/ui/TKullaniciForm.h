#pragma once
#include "KullaniciGrupYetkileri.h"

#include <QDialog>
#include <QList>

class DataGrid;
class Db;
class LiveTableModel;
class LookupComboBox;
class LookupDelegate;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RecordNavigator;
class RowBinder;

// "Kullanıcı Ayarları": the program users, their program level, and per group of their grouping
// the group permission level (the group grid, stored in kullanicigrupyetkileri).
class TKullaniciForm : public QDialog {
    Q_OBJECT
public:
    explicit TKullaniciForm(Db& db, QWidget* parent = nullptr);

    LiveTableModel* kullanicilar() const { return m_kullanicilar; }
    QTableView* kullaniciGrid() const;
    RecordNavigator* kullaniciGezgini() const { return m_gezgin; }
    QLineEdit* adEdit() const { return m_ad; }
    QComboBox* gruplamaSecimi() const { return m_gruplama; }
    QStandardItemModel* grupModeli() const { return m_grupModel; }
    QTableView* grupGrid() const { return m_grupGrid; }
    RecordNavigator* grupGezgini() const { return m_grupGezgin; }
    QCheckBox* tamYetkiliKutusu() const { return m_tamYetkili; }
    QPushButton* programYetkiButonu() const { return m_programButon; }
    QPushButton* grupYetkiButonu() const { return m_grupButon; }
    const QList<GrupYetkiSatiri>& grupSatirlari() const { return m_satirlar; }

    int odaktakiKullanici() const; // id of the focused user, 0 when none (or not yet posted)
    // The user chose a grouping (item i): unsaved edits of the users are posted or asked about,
    // then the grouping is written to the user and the group grid filled by it.
    void gruplamaSecildi(int i);
    // Fills the group grid for the focused user with the choice's grouping (writes nothing).
    void grupGridiniDoldur();
    // Both Refresh commands: unsaved edits posted or asked about, duplicate removal, users re-read.
    void yenile();
    // Sets the level of a group grid row (as choosing it in the grid does) and stores it.
    void grupYetkisiSec(int satir, int yetkiId);
    void tamYetkiliKuraliniUygula();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void kullaniciAlanlariniKur();
    void grupAlaniniKur();
    void yerlesimiKur();
    void kullanicilariOku();
    void kullaniciDegisti();
    void gruplamayiGoster();
    void grupSatiriDegisti(int satir);
    void seviyeleriOku();
    int odaktakiSatir() const;

    Db& m_db;
    LiveTableModel* m_kullanicilar;
    LiveTableModel* m_programSeviyeleri;
    LiveTableModel* m_personelSeviyeleri;
    DataGrid* m_grid;
    RecordNavigator* m_gezgin;
    RowBinder* m_baglayici;
    QLineEdit* m_ad;
    QLineEdit* m_parola;
    QLineEdit* m_mail;
    LookupComboBox* m_programYetkisi;
    QCheckBox* m_tamYetkili;
    QPushButton* m_programButon;
    QPushButton* m_grupButon;
    QComboBox* m_gruplama;
    QStandardItemModel* m_grupModel;
    QTableView* m_grupGrid;
    LookupDelegate* m_seviyeDelegate;
    RecordNavigator* m_grupGezgin;
    QList<GrupYetkiSatiri> m_satirlar;
    bool m_yukleniyor = false;
    bool m_gosterildi = false;
};
