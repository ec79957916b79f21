#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class DataGrid;
class Db;
class LiveTableModel;
class QCheckBox;
class QLineEdit;
class QTableView;
class RecordNavigator;
class RowBinder;

// A permission level screen: a grid "ID" / "Yetki Adı" over a level table, the editor
// "Yetki Adı :", the box "Tam Yetkili" and one 1/0 box per flag column. Box rule: with
// "Tam Yetkili" on every flag box is disabled; with it off the boxes are enabled, except that
// the dependent ones are enabled only while the key box is on. Disabling never changes a value.
class YetkiDuzeyiForm : public QDialog {
    Q_OBJECT
public:
    struct Kutu {
        QString baslik;
        QString kolon;
        bool bagimli; // enabled only while the key box is on
    };

    YetkiDuzeyiForm(Db& db, const QString& baslik, const QString& tablo, const QList<Kutu>& kutular,
                    const QString& anahtarKolon, QWidget* parent = nullptr);

    LiveTableModel* model() const { return m_model; }
    QTableView* grid() const;
    RecordNavigator* gezgin() const { return m_gezgin; }
    QCheckBox* kutu(const QString& kolon) const; // "TamYetkili" included
    QLineEdit* adEdit() const { return m_ad; }
    void kutuKuraliniUygula();

private:
    QLayout* kutulariKur(const QList<Kutu>& kutular);

    LiveTableModel* m_model;
    DataGrid* m_grid;
    RecordNavigator* m_gezgin;
    RowBinder* m_baglayici;
    QLineEdit* m_ad;
    QCheckBox* m_tam;
    QList<QPair<Kutu, QCheckBox*>> m_kutular;
    QString m_anahtarKolon;
};

// "Program Yetki Düzeyleri" over yetki_program.
class TProgramYetkiForm : public YetkiDuzeyiForm {
    Q_OBJECT
public:
    explicit TProgramYetkiForm(Db& db, QWidget* parent = nullptr);
};

// "Personel Grup Bazında Yetki Düzeyleri" over yetki_personel.
class TPersonelYetkiForm : public YetkiDuzeyiForm {
    Q_OBJECT
public:
    explicit TPersonelYetkiForm(Db& db, QWidget* parent = nullptr);
};
