#pragma once
#include "OtoMailAyarlari.h"

#include <QDialog>
#include <array>

class Db;
class DataGrid;
class LiveTableModel;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class RecordNavigator;
class TOtoRaporKayitForm;
class ZamanlanmisGorevler;

// "Zamanlanmış Görevler": the scheduled reports, the mail server and the transfer schedule.
// Opening stops the tasks' timer and closing starts it again; "Kaydet ve Kapat" writes
// OtoMail.ini, "Kapat" throws the edits away. Double-clicking the window background shows or
// hides the log of what the tasks did.
class TZamanlanmisGorevForm : public QDialog {
    Q_OBJECT
public:
    TZamanlanmisGorevForm(Db& db, ZamanlanmisGorevler& gorevler, QWidget* parent = nullptr);

    int exec() override;
    void kontrolleriDoldur();   // every control from the file
    bool kaydet();              // "Kaydet ve Kapat" without closing
    OtoMailAyarlari kontrollerdenAyarlar() const;   // the settings as the controls show them
    void testMaili();           // "Test Maili Gönder" for the row in focus
    void kayitAc(bool yeni);    // navigator insert/edit: the record dialog
    // Without the level's "Zamanlanmış Görevler" the window only shows: the rows, the mail server,
    // the transfer times, the test mail and "Kaydet ve Kapat" are disabled.
    void yetkileriUygula(bool duzenleyebilir);

    DataGrid* grid() const { return m_grid; }
    LiveTableModel* model() const { return m_model; }
    RecordNavigator* navigator() const { return m_nav; }
    TOtoRaporKayitForm* kayitFormu() const { return m_kayit; }
    QPlainTextEdit* gunluk() const { return m_gunluk; }
    QLineEdit* sunucu() const { return m_sunucu; }
    QLineEdit* port() const { return m_port; }
    QLineEdit* kimden() const { return m_kimden; }
    QLineEdit* periyot() const { return m_periyot; }
    QCheckBox* otoRapor() const { return m_otoRapor; }
    QCheckBox* otoTransfer() const { return m_otoTransfer; }
    QTimeEdit* zaman(int i) const { return m_zaman[i]; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void done(int r) override;

private:
    QWidget* raporBolumu();
    QWidget* mailBolumu();
    QWidget* transferBolumu();
    void seciciDoldur();

    Db& m_db;
    ZamanlanmisGorevler& m_gorevler;
    LiveTableModel* m_model;
    DataGrid* m_grid = nullptr;
    RecordNavigator* m_nav = nullptr;
    TOtoRaporKayitForm* m_kayit;
    QPlainTextEdit* m_gunluk;
    QLineEdit *m_sunucu = nullptr, *m_kullanici = nullptr, *m_parola = nullptr, *m_port = nullptr,
              *m_kimden = nullptr, *m_ca = nullptr, *m_periyot = nullptr, *m_parametre = nullptr;
    QCheckBox *m_ssl = nullptr, *m_otoRapor = nullptr, *m_otoTransfer = nullptr, *m_periyotAcik = nullptr;
    std::array<QTimeEdit*, 10> m_zaman{};
    bool m_duzenleyebilir = true;
};
