#pragma once
#include "Db.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The connection settings dialog ("Veritabanı Bağlantı Ayarları"), opened from the login dialog. "Tamam"
// accepts only a complete input (server, database, account and password not blank, port a whole
// number above 0); any other input closes it as cancelled, without a message.
class TVeritabaniGirisForm : public QDialog {
    Q_OBJECT
public:
    explicit TVeritabaniGirisForm(QWidget* parent = nullptr);
    void doldur(const DbParams& p);
    DbParams degerler() const;       // valid after accept(); port converted with 3306 as fallback
    bool veritabaniGuncelle() const; // "Veritabanı Güncelle"

    QLineEdit* sunucuEdit() const { return m_sunucu; }
    QLineEdit* veritabaniEdit() const { return m_veritabani; }
    QLineEdit* kullaniciEdit() const { return m_kullanici; }
    QLineEdit* parolaEdit() const { return m_parola; }
    QLineEdit* portEdit() const { return m_port; }
    QCheckBox* guncelleKutusu() const { return m_guncelle; }

public slots:
    void TamamButonClick();

private:
    QLineEdit* m_sunucu;
    QLineEdit* m_veritabani;
    QLineEdit* m_kullanici;
    QLineEdit* m_parola;
    QLineEdit* m_port;
    QCheckBox* m_guncelle;
};
