#pragma once
#include "RaporBasligi.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;
class Db;

// "Rapor Parametrelerini Seç": the period, the persons and the script's parameter objects.
class TRaporSecimForm : public QDialog {
    Q_OBJECT
public:
    // The selection kept while the program runs (not stored).
    struct Hatirlanan {
        bool sakla = false;
        QString idListesi;
        QDate baslangic, bitis;
        bool tumPersonel = false, aylik = false;
    };
    static Hatirlanan& hatirlanan();

    TRaporSecimForm(const Db& db, QWidget* parent = nullptr);

    // Widens the dialog and builds the parameter objects; false (error shown) when an item query fails.
    bool NesneleriAl(const RaporBasligi& baslik);
    void hatirlananiYukle();
    void hatirlananiSakla() const;

    QDateEdit* baslangicKutusu() const { return m_bas; }
    QDateEdit* bitisKutusu() const { return m_bit; }
    QCheckBox* tumPersonel() const { return m_tum; }
    QCheckBox* aylikHesap() const { return m_aylik; }
    QCheckBox* sakla() const { return m_sakla; }
    QPushButton* personelSecimi() const { return m_secim; }
    QPushButton* raporCikar() const { return m_cikar; }
    QString idListesi;   // the picker's result, format 0

    // The registry: variable name and value per parameter object, in registry order.
    QList<QPair<QString, QString>> nesneDegerleri() const;
    QWidget* nesne(const QString& ad) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    struct Kayit {
        QString degisken;
        QWidget* kontrol;
        int tur;
    };
    const Db& m_db;
    QWidget* m_ust;
    QWidget* m_yan;
    QDateEdit *m_bas, *m_bit;
    QLabel* m_bitEtiket;
    QCheckBox *m_tum, *m_aylik, *m_sakla;
    QPushButton *m_secim, *m_cikar;
    QList<Kayit> m_kayitlar;
};
