#pragma once
#include "ZamanlamaSecenekleri.h"

#include <QDialog>

class LiveTableModel;
class MultiSelectCombo;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimeEdit;

// "Zamanlanmış Rapor Kaydı": one row of the scheduled reports, edited in a pending row of the
// schedule window's table. "Kaydet" writes it, "İptal" drops it (a new row disappears again).
class TOtoRaporKayitForm : public QDialog {
    Q_OBJECT
public:
    explicit TOtoRaporKayitForm(QWidget* parent = nullptr);

    // The choosers' entries (the schedule window fills them when it opens).
    void raporlariDoldur(const QList<ZamanlanabilirRapor>& raporlar);
    void kullanicilariDoldur(const QList<QPair<int, QString>>& kullanicilar);

    // Prepares the dialog for a new row (yeni) or for the row `satir` of the model; exec() then
    // edits it. The row must exist in the model (a pending insert for a new row).
    void hazirla(LiveTableModel* model, int satir, bool yeni);
    // "Kaydet": the values into the row and the row posted; false when refused (shown).
    bool kaydet();

    QComboBox* raporSecici() const { return m_rapor; }
    QTimeEdit* saat() const { return m_saat; }
    QSpinBox* baslaGun() const { return m_basla; }
    QSpinBox* bitisGun() const { return m_bitis; }
    MultiSelectCombo* kullaniciSecici() const { return m_kullanicilar; }
    // "Raporu PDF olarak da ekle": kept in [PdfEki] of Dosyalar/OtoMail.ini for the row's id.
    QCheckBox* pdfEki() const { return m_pdfEki; }

private:
    QList<ZamanlanabilirRapor> m_raporlar;
    LiveTableModel* m_model = nullptr;
    int m_satir = -1;
    bool m_yeni = false;
    QComboBox* m_rapor;
    QTimeEdit* m_saat;
    QSpinBox* m_basla;
    QSpinBox* m_bitis;
    MultiSelectCombo* m_kullanicilar;
    QCheckBox* m_pdfEki;
};
