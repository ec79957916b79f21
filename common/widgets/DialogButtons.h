#pragma once
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The right-aligned button row of the settings and record dialogs: "Kaydet ve Kapat" (object name
// "KaydetButon") runs the screen's save, the second button (default "İptal", object name
// "IptalButon") rejects the dialog.
struct KaydetIptalSatiri {
    QHBoxLayout* satir;
    QPushButton* kaydet;
    QPushButton* iptal;
};
KaydetIptalSatiri kaydetIptalSatiri(QDialog* dialog, const std::function<void()>& kaydet,
                                    const QString& iptalMetni = QStringLiteral("İptal"));
