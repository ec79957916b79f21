#pragma once
#include "Db.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TVeritabaniGirisForm;

// The login dialog ("Giriş"). It carries the working copy of the connection values from the
// moment it is filled until the connection is made; "Veritabanı" edits that copy.
class TGirisForm : public QDialog {
    Q_OBJECT
public:
    explicit TGirisForm(QWidget* parent = nullptr);

    void calismaKopyasiniAyarla(const DbParams& p);
    const DbParams& calismaKopyasi() const { return m_kopya; }
    bool tamGuncelle() const { return m_tamGuncelle; } // the last accepted "Veritabanı Güncelle"

    QString kullaniciAdi() const;
    QString parola() const;
    bool parolaHatirla() const;
    void setKullaniciAdi(const QString& s);
    void setParola(const QString& s);
    void setParolaHatirla(bool on);

    QLineEdit* veritabaniEdit() const { return m_veritabani; }
    QLineEdit* kullaniciEdit() const { return m_kullanici; }
    QLineEdit* parolaEdit() const { return m_parola; }
    QCheckBox* hatirlaKutusu() const { return m_hatirla; }
    QPushButton* veritabaniButonu() const { return m_veritabaniButon; }

    // Takes over an accepted settings dialog: shows the database, fills the working copy,
    // remembers the upgrade request and writes the five values to Ayarlar.ini.
    void ayarlariAl(const TVeritabaniGirisForm& f);

    // The settings dialog is shown through this (tests replace it to drive the dialog).
    std::function<int(TVeritabaniGirisForm&)> ayarFormuGoster;

public slots:
    void VeritabaniButonClick();
    int exec() override;

private:
    DbParams m_kopya;
    bool m_tamGuncelle = false;
    QLineEdit* m_veritabani;
    QLineEdit* m_kullanici;
    QLineEdit* m_parola;
    QCheckBox* m_hatirla;
    QPushButton* m_veritabaniButon;
};
