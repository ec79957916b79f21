#pragma once
#include "core/Db.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class ArkaPlanDb;

// The audit rows of "Kapıyı Aç": written on a connection and thread of their own, in the order of
// the presses, so that a slow or lost server never holds the decisions (which share the main
// thread and its connection). A row that cannot be written stays queued and goes with the next
// press or the next reconnect; each failure is reported once per state change. The row names the
// panel and the account the panel runs under.
class KapiAcKaydi : public QObject {
    Q_OBJECT
public:
    KapiAcKaydi(const DbParams& sunucu, QString panel, QObject* parent = nullptr);
    ~KapiAcKaydi() override;

    void ekle(int cihazNo);
    // Tries the queued rows again (the database is back).
    void yeniden();
    int bekleyen() const { return int(m_kuyruk.size()); }
    bool calisiyor() const;

    // The operating system account the panel runs under (who pressed the button).
    static QString kullanici();

signals:
    void hataOlustu(const QString& mesaj);

private:
    struct Kayit {
        int cihazNo;
        QString zaman;
    };
    void gonder();

    DbParams m_sunucu;
    QString m_panel;
    std::unique_ptr<ArkaPlanDb> m_yazici;
    QList<Kayit> m_kuyruk;
    bool m_hataBildirildi = false;
};
