#pragma once
#include <QDialog>

class LiveTableModel;
class QComboBox;
class QLineEdit;
class RowBinder;

// "Cihaz Ekle / Düzenle": the editors of one access_cihazlar row of the download windows.
// "Kaydet ve Kapat" posts the row, "İptal" (and Esc) drops what was typed, a new row included.
class TCihazEkleForm : public QDialog {
    Q_OBJECT
public:
    // protokolVar: the row's protocol is shown and edited (card terminals; face terminals have one).
    TCihazEkleForm(LiveTableModel* model, int row, bool protokolVar, QWidget* parent = nullptr);
    QLineEdit* alan(const QString& field) const;
    QComboBox* secim(const QString& field) const;
    void kaydetVeKapat();

protected:
    void reject() override;

private:
    LiveTableModel* m_model;
    RowBinder* m_binder;
};
