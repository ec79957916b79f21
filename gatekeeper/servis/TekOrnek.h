#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per instance title ("Norvasta Gatekeeper [PANEL]"). The first copy owns a
// local socket named after the title; a second start finds it, asks the first to come to the
// front, and ends.
class TekOrnek : public QObject {
    Q_OBJECT
public:
    explicit TekOrnek(const QString& baslik, QObject* parent = nullptr);
    ~TekOrnek() override;

    // True when this copy is the only one (it now owns the title). False when another copy
    // runs: that copy has been asked to come to the front.
    bool sahiplen();

    static QString soketAdi(const QString& baslik);

signals:
    void oneGetirIstendi();

private:
    QString m_ad;
    QLocalServer* m_sunucu = nullptr;
};
