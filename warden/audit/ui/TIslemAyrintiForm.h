#pragma once
#include "IslemKayitlari.h"

#include <QDialog>

class QTableWidget;

// "İşlem Ayrıntısı": one row of the audit trail in full: who, when, what, and each field on a
// line of its own with its old and new value, wrapped, for values too long for the list.
class TIslemAyrintiForm : public QDialog {
    Q_OBJECT
public:
    TIslemAyrintiForm(const IslemKayitlari::Satir& s, QWidget* parent = nullptr);
    QTableWidget* alanlar() const { return m_alanlar; }

private:
    QTableWidget* m_alanlar;
};
