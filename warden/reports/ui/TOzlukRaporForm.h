#pragma once
#include "OzlukRaporu.h"

#include <QDialog>

class QListWidget;
class QStandardItemModel;
class QTableView;

// "Personel Özlük Raporu": the personnel grid with the columns the user drags in from the column
// chooser beside it; "Rapor Çıkar" builds the document for the report window.
class TOzlukRaporForm : public QDialog {
    Q_OBJECT
public:
    explicit TOzlukRaporForm(QWidget* parent = nullptr);
    ~TOzlukRaporForm() override;

    void PersonelSecimi(const QString& secim);   // the picker's result ("" lists everyone)
    void RaporCikar();
    const QString& belge() const { return m_belge; }

    QListWidget* kolonSecici() const { return m_secici; }
    QTableView* grid() const { return m_grid; }
    OzlukRaporu& rapor() { return m_rapor; }
    void gridiDoldur();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void seciciOku();
    QString duzenDosyasi() const;

    OzlukRaporu m_rapor;
    QListWidget* m_secici;
    QTableView* m_grid;
    QStandardItemModel* m_model;
    QString m_belge;
};
