#pragma once
#include <QObject>
#include <QTimer>

#include <functional>

class CevrimdisiYonetici;
class Db;

// Every few seconds, while the panel reaches the database, replaces its row of gatekeeper_durum
// (computer, panel, server time, offline decisions on, deciding offline, snapshot age in seconds,
// journal passes still to be written). A panel that cannot reach the database keeps its last
// row, whose time then tells readers how long it has been silent. A failed write is reported once
// until one succeeds again; it never touches a decision.
class DurumBildirimi : public QObject {
    Q_OBJECT
public:
    static constexpr int Aralik = 5000;
    DurumBildirimi(Db& db, const QString& panelAdi, CevrimdisiYonetici* cevrimdisi, std::function<bool()> bagli,
                   QObject* parent = nullptr);
    bool yaz();   // one report now (the timer's work); false when the write failed

private:
    Db& m_db;
    QString m_panel;
    CevrimdisiYonetici* m_cevrimdisi;
    std::function<bool()> m_bagli;
    QTimer m_zamanlayici;
    bool m_bildirildi = false;
};
