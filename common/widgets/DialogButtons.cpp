/*
 * Builds the save and cancel row without placing it: the caller adds r.satir to its own layout.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

KaydetIptalSatiri kaydetIptalSatiri(QDialog* dialog, const std::function<void()>& kaydet, const QString& iptalMetni) {
    KaydetIptalSatiri r{new QHBoxLayout, new QPushButton(QStringLiteral("Kaydet ve Kapat"), dialog),
                        new QPushButton(iptalMetni, dialog)};
    r.kaydet->setObjectName(QStringLiteral("KaydetButon"));
    r.iptal->setObjectName(QStringLiteral("IptalButon"));
    // The dialog is the connection's context, so the caller's kaydet stops being called once the
    // dialog is destroyed.
    QObject::connect(r.kaydet, &QPushButton::clicked, dialog, kaydet);
    QObject::connect(r.iptal, &QPushButton::clicked, dialog, &QDialog::reject);
    r.satir->addStretch();
    r.satir->addWidget(r.kaydet);
    r.satir->addWidget(r.iptal);
    return r;
}
