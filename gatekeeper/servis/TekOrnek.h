#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per OS user, program folder and instance title ("Norvasta Gatekeeper [PANEL]").
// The first copy owns a local socket named after the three; a second start finds it, asks the
// first to come to the front, and ends.
class TekOrnek : public QObject {
    Q_OBJECT
public:
    TekOrnek(const QString& baslik, const QString& klasor, QObject* parent = nullptr);
    ~TekOrnek() override;

    // True when this copy is the only one (it now owns the title). False when another copy
    // runs: that copy has been asked to come to the front.
    bool sahiplen();

    static QString soketAdi(const QString& baslik, const QString& klasor);

signals:
    void oneGetirIstendi();

private:
    QString m_ad;
    QLocalServer* m_sunucu = nullptr;
};
