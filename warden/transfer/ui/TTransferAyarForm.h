#pragma once
#include "TransferAyarlari.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Transfer Ayarları": the collection road, the external program, the transfer file and its line
// format. Without TransferAyarMudahale everything is read-only and there is no save button.
class TTransferAyarForm : public QDialog {
    Q_OBJECT
public:
    TTransferAyarForm(const TransferAyarlari& ayarlar, bool mudahale, QWidget* parent = nullptr);

    QButtonGroup* cihazTipi() const { return m_tip; }
    QLineEdit* programEdit() const { return m_program; }
    QLineEdit* dosyaEdit() const { return m_dosya; }
    QComboBox* formatTipi() const { return m_format; }
    QPushButton* kaydetButon() const { return m_kaydet; }
    // The values now in memory (after a save: the saved ones).
    const TransferAyarlari& ayarlar() const { return m_ayarlar; }

    void kaydetVeKapat();

private:
    void programDurumu();
    TransferAyarlari m_ayarlar;
    bool m_mudahale;
    QButtonGroup* m_tip;
    QLineEdit* m_program;
    QPushButton* m_programDegistir;
    QLineEdit* m_dosya;
    QComboBox* m_format;
    QPushButton* m_kaydet;
};
