#pragma once
#include <QDialog>

class MultiSelectCombo;
class QLineEdit;
class Db;

// "Rapor Gönderilecek Adresler": users to mail the shown report to, and one more typed address.
class TMailAdresSecimForm : public QDialog {
    Q_OBJECT
public:
    TMailAdresSecimForm(const Db& db, QWidget* parent = nullptr);
    MultiSelectCombo* kullanicilar() const { return m_kullanicilar; }
    QLineEdit* digerAdresler() const { return m_diger; }
    QStringList adresler() const;   // after "Gönder"

private:
    const Db& m_db;
    MultiSelectCombo* m_kullanicilar;
    QLineEdit* m_diger;
};
