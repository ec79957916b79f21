#pragma once
#include "GirisDurumu.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Db;

// The personnel list report: the personnel rows with the columns the user chose, personal and
// salary data hidden where the user may not see them, as one HTML document.

struct OzlukKolonu {
    QString bilesen;   // component name in the layout file (v_PersonelKartNo)
    QString baslik;    // caption; the column name when the table gives none
    QString alan;      // personel column ("" for the computed salary)
    int sinif;         // 0 none, 1 personal, 2 general, 3 salary, 4 personal figures
    bool sag;          // right-aligned
};
// The grid's columns in the table's order (ID first, never shown).
const QList<OzlukKolonu>& OzlukKolonlari();

class OzlukRaporu {
public:
    OzlukRaporu(const Db& db, const GirisDurumu& giris);

    // Reads the persons (all ordered by kartno, or those of a picker result such as "('11')"),
    // their display texts and today's salary. False with *hata when a statement fails.
    bool yukle(const QString& secim, QString* hata);
    int satirSayisi() const { return int(m_satirlar.size()); }
    // Display text of a cell (kolon: index in OzlukKolonlari()), before the visibility rules.
    QString deger(int satir, int kolon) const { return m_satirlar[satir].degerler.value(kolon); }
    // The cell as the grid draws it for this user: personal cells empty without OzlukGor,
    // the salary "0,00" without UcretGor.
    QString gorunenDeger(int satir, int kolon) const;
    bool ozlukGorur(int satir) const { return m_satirlar[satir].ozlukGor; }
    bool ucretGorur(int satir) const { return m_satirlar[satir].ucretGor; }

    // Shown columns in display order.
    const QList<int>& gorunenKolonlar() const { return m_gorunen; }
    void setGorunenKolonlar(const QList<int>& kolonlar) { m_gorunen = kolonlar; }
    void varsayilanDuzen();   // card, registry number, name, surname, department, title
    // Layout file Dosyalar/OzlukRapor.dt: a section per column with Index and Visible.
    void duzeniOku(const QString& dosya);
    bool duzeniYaz(const QString& dosya) const;

    // The document; ilerleme gets 0..100 while the rows are written.
    QString html(const QDateTime& simdi, const std::function<void(int)>& ilerleme = {}) const;

    // "%0.2f" with a decimal comma; "0,00" for none.
    static QString ucretMetni(const QVariant& ucret);

private:
    struct Satir {
        QStringList degerler;
        bool ozlukGor = true, ucretGor = true;
    };
    const Db& m_db;
    const GirisDurumu& m_giris;
    QList<Satir> m_satirlar;
    QList<int> m_gorunen;
};
