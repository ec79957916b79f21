#pragma once
#include "CihazTablosu.h"

#include <QDialog>

class LookupComboBox;
class QLineEdit;
class QSpinBox;

// "Cihaz Ekle / Düzenle": edits one row of the terminal list. "Kaydet ve Kapat" accepts (the
// caller posts the row and saves the list); "İptal" and Esc discard the change.
class TCihazForm : public QDialog {
    Q_OBJECT
public:
    explicit TCihazForm(const Cihaz& cihaz, QWidget* parent = nullptr);
    Cihaz cihaz() const;   // the row with the edited values

    QSpinBox* CihazNoEdit;
    QLineEdit* CihazAdiEdit;
    QSpinBox* MakineNoEdit;
    LookupComboBox* BaglantiTipiCombo;
    LookupComboBox* ProtokolCombo;
    QLineEdit* IPAdresEdit;
    QLineEdit* ParolaEdit;
    QSpinBox* PortEdit;
    LookupComboBox* GCTipCombo;

private:
    Cihaz m_cihaz;
};
