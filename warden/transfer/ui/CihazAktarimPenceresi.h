#pragma once
#include "CihazListesi.h"
#include "TransferAyarlari.h"
#include "TransferIsleme.h"
#include "TransferYetkileri.h"

#include <QDialog>
#include <QElapsedTimer>

class DataGrid;
class Db;
class LiveTableModel;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

// What the card/fingerprint and the face download windows share: the terminal list with its
// selection menu, "Cihaz Ekle" / "Düzenle" / "Sil", the transfer file box, "Kapat", the automatic
// mode (download 100 ms after showing, close 1500 ms after it), and a download that keeps the
// window responsive. Closing while a download runs asks first, then stops it after the record
// in hand; what was read stays stored.
class CihazAktarimPenceresi : public QDialog {
    Q_OBJECT
public:
    CihazAktarimPenceresi(Db& db, const TransferAyarlari& ayarlar, bool face, QWidget* parent);

    void setOtomatik(bool otomatik) { m_otomatik = otomatik; }
    bool calisiyor() const { return m_calisiyor; }
    LiveTableModel* model() const { return m_model; }
    DataGrid* aktarimGrid() const { return m_aktarimGrid; }
    DataGrid* ayarGrid() const { return m_ayarGrid; }
    QPushButton* tamamButon() const { return m_tamam; }
    QProgressBar* ilerleme() const { return m_ilerleme; }

    // "Bilgileri Aktar".
    void aktar();
    void secimDegistir(CihazListesi::Secim s);
    // "Cihaz Ekle": a new row with the defaults in the terminal dialog; "Düzenle"; "Sil".
    void cihazEkle();
    void duzenle();
    void sil();
    // What the user's level allows here (disabled, not hidden): the terminal page's editing and
    // maintenance buttons need cihazTanimlari, "Cihaz Personel Kayıtları" cihazPersonel, the
    // settings (third page, the erase-after-transfer box) transferAyarMudahale.
    void yetkileriUygula(const TransferYetkileri& y);
    // Esc, "Kapat" and the window's close button; asks first while a download runs.
    void reject() override;

    inline static const char* const DurdurSorusu =
        "Aktarım sürüyor. Aktarım durdurulup pencere kapatılsın mı? Okunan kayıtlar saklanır.";

protected:
    // The download of the subclass; true when it ran to its end without a database error.
    virtual bool indir(const TransferGozlemci& g, QString* hata) = 0;

    void showEvent(QShowEvent* e) override;
    int seciliSatir() const;   // the table row in focus, -1 when none

    Db& m_db;
    TransferAyarlari m_ayarlar;
    QTabWidget* m_sayfalar;
    QBoxLayout* m_ustSatir;      // above the first page's grid (backup choice)
    QBoxLayout* m_bakim;         // maintenance buttons of the second page
    QBoxLayout* m_genel;         // third page
    QPushButton* m_tamam;

private:
    void otomatikAdim();
    void yenile(bool hemen);

    bool m_face;
    LiveTableModel* m_model;
    DataGrid* m_aktarimGrid;
    DataGrid* m_ayarGrid;
    QProgressBar* m_ilerleme;
    QGroupBox* m_dosyaKutusu;
    QLineEdit* m_dosyaEdit;
    QTimer* m_zamanlayici;
    QElapsedTimer m_sonYenileme;
    bool m_otomatik = false;
    bool m_otomatikIndirdi = false;
    bool m_calisiyor = false;
    bool m_durdur = false;
    bool m_kapanacak = false;
};
