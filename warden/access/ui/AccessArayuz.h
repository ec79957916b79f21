#pragma once
#include "AccessFiltreleri.h"
#include "AccessMetinleri.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>

class Db;
class GridFilterProxy;
class LookupDelegate;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableView;
class QTimeEdit;
class QWidget;

// Building blocks shared by the access screens.

// A live grid model over one table: a posted row is written at once, a deleted row deleted at
// once. A new row starts with the table's column defaults (read from the server) plus the fixed
// values of a detail grid (the master's id); the server numbers the key.
class CanliTablo : public QSqlTableModel {
    Q_OBJECT
public:
    CanliTablo(Db& db, const QString& tablo, QObject* parent = nullptr);
    void setSabitDegerler(const QHash<QString, QVariant>& degerler) { m_sabit = degerler; }
    // A rule checked before a row is written: returns the refusal text, "" to write. A refused
    // row is not written and stays in edit state; the text becomes the model's last error.
    using Dogrulayici = std::function<QString(const QSqlRecord& satir, bool yeni)>;
    void setDogrulayici(Dogrulayici d) { m_dogrulayici = std::move(d); }
    // Order of several columns, e.g. "Tarih desc, Saat desc" (a fixed text of the screen).
    void setSiralama(const QString& siralama) { m_siralama = siralama; }
    // Opens or re-reads the rows; a failure goes to the standard error display of ekran.
    bool ac(QWidget* ekran);
    QVariant deger(int satir, const QString& alan) const;
    int satirBul(const QString& alan, const QVariant& deger) const;   // -1 when absent
    QString alanAdi(int kolon) const;

protected:
    QString orderByClause() const override;
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;

private:
    bool reddet(const QSqlRecord& satir, bool yeni);
    Dogrulayici m_dogrulayici;
    QHash<QString, QVariant> m_sabit;
    QHash<QString, QVariant> m_varsayilan;   // column defaults of the table
    QString m_siralama;
};

struct Kolon {
    const char* alan;
    QString baslik;
    int genislik = 0;
};

// Keeps the focus of a grid on the same row (by key, else by position) when its model re-reads.
void odakKoru(QTableView* grid, CanliTablo* model);
// Focuses the first row (or nothing when the grid is empty).
void ilkSatiraGit(QTableView* grid);
// The model row of the grid's current index (through a filter proxy), -1 when none.
int gecerliSatir(QTableView* grid);

// Shows (and edits) a field of the grid's model through a delegate.
void delegeAta(QTableView* grid, const char* alan, QAbstractItemDelegate* delege);
// A grid over a model showing the given columns.
QTableView* yeniGrid(QWidget* parent, QAbstractItemModel* model, const QList<Kolon>& kolonlar, bool saltOkunur = false);

// A navigator above its grid, as one panel.
QWidget* gridPaneli(QWidget* parent, QWidget* navigator, QTableView* grid);

// Read-only grids and editable grids look alike on every screen.
void gridHazirla(QTableView* grid, bool saltOkunur = false);

// Shows the given fields in this order with their captions (and widths, 0 = automatic) and
// hides every other column of the model.
void kolonlariAyarla(QTableView* grid, QAbstractItemModel* model, const QList<Kolon>& kolonlar);
int kolonNo(QAbstractItemModel* model, const QString& alan);   // by field name, -1 when absent

// A code column shown by its text (choices of the list when edited).
LookupDelegate* kodDelegesi(QObject* parent, const KodMetinleri& metinler);
// An id column shown by a looked-up name (for example CihazNo by the terminal's Adi).
LookupDelegate* aramaDelegesi(QObject* parent, QAbstractItemModel* kaynak, const QString& idAlan,
                              const QString& adAlan);

// A time column shown (and edited) as "HH:mm", or "HH:mm:ss" with seconds.
class SaatDelegesi : public QStyledItemDelegate {
    Q_OBJECT
public:
    SaatDelegesi(bool saniye, QObject* parent = nullptr) : QStyledItemDelegate(parent), m_saniye(saniye) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool m_saniye;
};

// A date column shown as "dd.MM.yyyy".
class TarihDelegesi : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// A date-time column shown as "dd.MM.yyyy HH:mm".
class TarihSaatDelegesi : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// Hands a filter description to the grid's in-memory filter.
void filtreUygula(GridFilterProxy* proxy, const GridFiltresi& filtre);

// The standard error display for a failed statement; returns ok so callers can chain.
bool hataYoksa(QWidget* ekran, bool ok, const QString& hata);

// Binds plain editors to the current row of a model: the editors show the row's values, and
// what the user types or picks is written into the row (posted with the row, as in the grid).
class SatirBaglayici : public QObject {
    Q_OBJECT
public:
    SatirBaglayici(QAbstractItemModel* model, QObject* parent);
    void bagla(QLineEdit* e, const QString& alan);
    void bagla(QPlainTextEdit* e, const QString& alan);
    void bagla(QCheckBox* e, const QString& alan);            // on 1, off 0
    void bagla(QComboBox* e, const QString& alan);            // item data = stored value
    void bagla(QSpinBox* e, const QString& alan);
    void bagla(QDateEdit* e, const QString& alan);            // minimum date shown blank = NULL
    void bagla(QTimeEdit* e, const QString& alan);
    void satiraGit(int satir);                                 // -1: nothing bound, editors disabled
    void setSaltOkunur(bool salt);                             // editors show the row but are disabled
    int satir() const { return m_satir; }
    bool yukleniyor() const { return m_yukleniyor; }

signals:
    void degisti();   // the user changed a bound value

private:
    void yaz(const QString& alan, const QVariant& deger);
    struct Bag {
        QPointer<QWidget> editor;
        QString alan;
        std::function<void(const QVariant&)> goster;
    };
    QAbstractItemModel* m_model;
    QList<Bag> m_baglar;
    int m_satir = -1;
    bool m_yukleniyor = false;
    bool m_saltOkunur = false;
};

// Fills a choice box from a model: the first entry is empty (stores NULL), then one entry per row.
void secimDoldur(QComboBox* kutu, QAbstractItemModel* kaynak, const QString& idAlan, const QString& adAlan,
                 bool bosSecenek = true);
void secimDoldur(QComboBox* kutu, const KodMetinleri& metinler);

// A date editor that can be empty (its minimum date is shown blank).
QDateEdit* bosOlabilenTarih(QWidget* parent);
