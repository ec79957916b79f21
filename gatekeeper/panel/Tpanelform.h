#pragma once
#include <QMainWindow>

class GatekeeperServis;
class GridFilterProxy;
class DuzenlenenGrid;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSqlQueryModel;
class QSqlTableModel;
class QSystemTrayIcon;
class QTabWidget;
class QTableView;
class RecordNavigator;

// Gatekeeper's window: the live log ("Hareketler") and the terminals ("Cihazlar"), the tray
// icon, and the orderly shutdown with its progress. All work is the service's; the form shows
// it and forwards the buttons.
class Tpanelform : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpanelform(GatekeeperServis& servis, QWidget* parent = nullptr);
    ~Tpanelform() override;

    // Brings the window to the front (second start of the same panel, tray "Göster").
    void oneGetir();

    // "Çıkış", tray "Kapat" and the window's close button: ask, then shut down in order.
    void CikisClick();
    void BaglantilariGuncelleClick();
    void KapiyiAcClick();
    void TabloyuTemizleClick();
    void TabloyuGuncelleChange(bool acik);

    // Re-reads the log grid (and the terminal and door group names it shows).
    void hareketleriGoster();
    // Re-reads the terminal grid unless its current row is being edited.
    void cihazlariGoster();
    // The offline line above the log: shown while decisions are made from the snapshot.
    void cevrimdisiGoster();

    // For tests and the tray.
    QTabWidget* sayfalar() const { return m_sayfalar; }
    QTableView* hareketGrid() const { return m_hareketGrid; }
    QTableView* cihazGrid() const;
    QPushButton* kapiAcButonu() const { return m_kapiAc; }
    QPushButton* baglantiButonu() const { return m_baglantiGuncelle; }
    QCheckBox* tabloGuncelleKutusu() const { return m_tabloGuncelle; }
    QLabel* kapanisEtiketi() const { return m_kapanisEtiketi; }
    QLabel* cevrimdisiEtiketi() const { return m_cevrimdisiEtiketi; }
    QProgressBar* ilerleme() const { return m_ilerleme; }
    QSystemTrayIcon* tepsi() const { return m_tepsi; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QWidget* hareketSayfasiYap();
    QWidget* cihazSayfasiYap();
    void tepsiYap();
    void hareketKolonlari();
    void cihazKolonlari();
    void kapanisBasladi(int toplam);

    GatekeeperServis& m_servis;
    QTabWidget* m_sayfalar = nullptr;
    QTableView* m_hareketGrid = nullptr;
    bool m_hareketDelegeleri = false;
    bool m_cihazDelegeleri = false;
    QCheckBox* m_tabloGuncelle = nullptr;
    DuzenlenenGrid* m_cihazGrid = nullptr;
    QSqlTableModel* m_cihazModel = nullptr;
    GridFilterProxy* m_cihazProxy = nullptr;
    RecordNavigator* m_navigator = nullptr;
    QPushButton* m_baglantiGuncelle = nullptr;
    QPushButton* m_kapiAc = nullptr;
    QPushButton* m_cikis = nullptr;
    QLabel* m_kapanisEtiketi = nullptr;
    QLabel* m_cevrimdisiEtiketi = nullptr;
    QProgressBar* m_ilerleme = nullptr;
    QSystemTrayIcon* m_tepsi = nullptr;
    bool m_gosterildi = false;
    bool m_kapanabilir = false;
};
