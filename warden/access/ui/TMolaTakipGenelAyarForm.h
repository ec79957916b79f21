#pragma once
#include "MolaGenelAyar.h"

#include <QDialog>

class Db;
class QComboBox;
class QLineEdit;

// "Genel Ayarlar" of break tracking: the extra break exit time and the grouping.
class TMolaTakipGenelAyarForm : public QDialog {
    Q_OBJECT
public:
    TMolaTakipGenelAyarForm(Db& db, MolaGenelDegerler& bellek, QWidget* parent = nullptr);
    QLineEdit* ekSure() const { return m_ekSure; }
    QComboBox* gruplama() const { return m_gruplama; }
    void kaydetVeKapat();

private:
    Db& m_db;
    MolaGenelDegerler& m_bellek;
    QLineEdit* m_ekSure;
    QComboBox* m_gruplama;
};
