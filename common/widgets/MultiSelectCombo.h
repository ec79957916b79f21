#pragma once
#include <QComboBox>
#include <QStringList>

class QStandardItemModel;

// A drop-down of ticked entries. Each entry has a long text (what the user reads in the list)
// and a short text (usually the id); the edit text is the short texts of the ticked entries
// joined by ",", or the empty text ("Tümü" unless set, e.g. "Hiçbiri") when none is ticked.
// Clicking an entry toggles it and keeps the list open; changed() follows every toggle.
class MultiSelectCombo : public QComboBox {
    Q_OBJECT
public:
    explicit MultiSelectCombo(QWidget* parent = nullptr);

    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }
    void clearEntries();
    void addEntry(const QString& longText, const QString& shortText);
    int entryCount() const;
    void setChecked(int i, bool on);
    bool isChecked(int i) const;
    void setCheckedShortTexts(const QStringList& shortTexts);   // ticks exactly these
    QStringList checkedShortTexts() const;
    QString text() const;   // the edit text as described above

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshText();
    QStandardItemModel* m_model;
    QString m_emptyText = QStringLiteral("Tümü");
};
