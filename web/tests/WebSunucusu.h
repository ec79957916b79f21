#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

// warden-web started for a test on its program folder (port chosen by the system), and a plain
// client that sends raw bytes and reads one answer.
class WebSunucusu {
public:
    ~WebSunucusu();
    // False with *hata when the program does not come up within the time.
    bool baslat(const QString& klasor, const QStringList& ekArgumanlar, QString* hata);
    int port() const { return m_port; }
    QString adres() const { return m_adres; }
    QString cikti() const { return m_cikti; }   // what it printed while starting
    QProcess& surec() { return m_surec; }
    static QString program();

private:
    QProcess m_surec;
    int m_port = 0;
    QString m_adres, m_cikti;
};

struct HttpCevap {
    int durum = 0;   // 0: no answer
    QList<QPair<QByteArray, QByteArray>> basliklar;
    QByteArray govde;
    QByteArray baslik(const QByteArray& ad) const;
    QList<QByteArray> hepsi(const QByteArray& ad) const;
};
// Sends `istek` as it stands over plain TCP and reads the answer (until the server closes or the
// body is complete).
HttpCevap gonder(int port, const QByteArray& istek);
HttpCevap getir(int port, const QByteArray& yol, const QByteArray& cerez = {});
HttpCevap girisYap(int port, const QString& kullanici, const QString& parola);
