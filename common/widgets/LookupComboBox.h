#pragma once
#include <QComboBox>
#include <QVariant>

class QAbstractItemModel;

// A drop-down editor for an id column (for example Kullanicilar.ProgramYetkisi): shows names,
// stores ids. Its user property is the stored id, so a QDataWidgetMapper binds it directly.
class LookupComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue USER true)
public:
    explicit LookupComboBox(QWidget* parent = nullptr);
    void setChoices(const QList<QPair<QVariant, QString>>& choices);
    // Fills from two columns of a model (re-read on every call).
    void fillFrom(QAbstractItemModel* model, int idColumn, int nameColumn);
    QVariant value() const;            // the id of the shown entry; invalid when none
    void setValue(const QVariant& id); // an unknown id shows no entry
};

// Fills a plain choice box (item data = stored value) for RowBinder::bind(QComboBox*, ...):
// from two fields of a model's rows, or from a code list. With emptyEntry the first entry is
// empty and stores NULL.
void fillChoices(QComboBox* box, QAbstractItemModel* source, const QString& idField, const QString& nameField,
                 bool emptyEntry = true);
void fillChoices(QComboBox* box, const QList<QPair<int, QString>>& codes, bool emptyEntry = false);

// A choice box whose drop-down lists several columns under their titles (the visited person by
// name with surname, company and department); the closed box shows the first column. `rows` are
// (stored value, cells); currentData() and findData() work on the stored value as usual.
void fillColumnChoices(QComboBox* box, const QStringList& titles, const QList<QPair<QVariant, QStringList>>& rows);
