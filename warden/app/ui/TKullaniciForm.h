#pragma once
#include "KullaniciGrupYetkileri.h"

#include <QDialog>
#include <QList>

class LookupComboBox;
class LookupDelegate;
class QCheckBox;
class QComboBox;
class QDataWidgetMapper;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QStandardItemModel;
class QTableView;
class RecordNavigator;

// "Kullanıcı Ayarları": the program users, their program level, and per group of their grouping
// the group permission level (the group grid, stored in kullanicigrupyetkileri).
class TKullaniciForm : public QDialog {
    Q_OBJECT
public:
    explicit TKullaniciForm(QWidget* parent = nullptr);

    QSqlTableModel* kullanicilar() const { return m_kullanicilar; }
    QTableView* kullaniciGrid() const { return m_grid; }
    RecordNavigator* kullaniciGezgini() const { return m_gezgin; }
    QComboBox* gruplamaSecimi() const { return m_gruplama; }
    QStandardItemModel* grupModeli() const { return m_grupModel; }
    QTableView* grupGrid() const { return m_grupGrid; }
    RecordNavigator* grupGezgini() const { return m_grupGezgin; }
    QCheckBox* tamYetkiliKutusu() const { return m_tamYetkili; }
    QPushButton* programYetkiButonu() const { return m_programButon; }
    QPushButton* grupYetkiButonu() const { return m_grupButon; }
    const QList<GrupYetkiSatiri>& grupSatirlari() const { return m_satirlar; }

    int odaktakiKullanici() const;   // id of the focused user, 0 when none
    // Fills the group grid for the focused user with the choice's grouping; yazarak: first write
    // the grouping to the user and re-read the users.
    void grupGridiniDoldur(bool yazarak);
    // Both Refresh commands: duplicate removal, then the users are read again.
    void yenile();
    // Sets the level of a group grid row (as choosing it in the grid does) and stores it.
    void grupYetkisiSec(int satir, int yetkiId);
    void tamYetkiliKuraliniUygula();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void kullanicilariOku();
    void gruplamayiGoster(int satir);
    void grupSatiriDegisti(int satir);
    void seviyeleriOku();

    QSqlTableModel* m_kullanicilar;
    QSqlTableModel* m_programSeviyeleri;
    QSqlTableModel* m_personelSeviyeleri;
    QTableView* m_grid;
    RecordNavigator* m_gezgin;
    QDataWidgetMapper* m_mapper;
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
