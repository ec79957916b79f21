#pragma once
#include "MysqlAraclari.h"

#include <QTimer>
#include <QObject>
#include <QProcess>
#include <memory>

// One run of a MySQL tool: started directly (no shell) with an argument list; the password goes
// through an owner-only option file that lives only as long as the run. Optionally gives the
// tool a file as its standard input and reports how far the tool has read it.
class AracSureci : public QObject {
    Q_OBJECT
public:
    explicit AracSureci(QObject* parent = nullptr);
    ~AracSureci() override;

    // Starts `program` with the option file followed by `argumanlar`. False (with *hata) when it
    // cannot start; then bitti is not emitted.
    bool baslat(const QString& program, const QStringList& argumanlar, const QString& parola,
                const QString& girdiDosyasi, QString* hata);
    bool calisiyor() const;

signals:
    void hataSatiri(const QString& satir);            // a line of the tool's standard error
    void girdiIlerlemesi(qint64 verilen, qint64 toplam);
    // The run ended: exit status 0 after a normal exit; hataMetni says why it failed otherwise.
    void bitti(bool basarili, const QString& hataMetni);

private:
    void girdiIlerlemesiniOku();
    void hatalariOku(bool sonuna);
    void bitir(bool basarili, const QString& hataMetni);

    QProcess m_surec;
    std::unique_ptr<SecenekDosyasi> m_secenek;
    qint64 m_girdiBoyutu = 0;
    QTimer m_girdiSaati;
    QByteArray m_hataArtigi;
    QString m_sonHata;
    bool m_bitti = true;
};
