/*
 * General break settings form. The extra exit time is shown as read by MolaEkSureOku, and the
 * grouping choice starts at bellek.grupTipi. Saving passes both to MolaGenelAyarKaydet, which
 * receives bellek by reference, and the form closes only when the save succeeds.
 */
#include "TMolaTakipGenelAyarForm.h"

#include "DialogButtons.h"
#include "MessageBoxes.h"
#include "SecimListesi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMolaTakipGenelAyarForm::TMolaTakipGenelAyarForm(Db& db, MolaGenelDegerler& bellek, QWidget* parent)
    : QDialog(parent), m_db(db), m_bellek(bellek) {
    setWindowTitle(QStringLiteral("Genel Ayarlar"));
    setObjectName(QStringLiteral("TMolaTakipGenelAyarForm"));
    m_ekSure = new QLineEdit(QString::number(MolaEkSureOku(db, bellek.ekSure)), this);
    m_gruplama = new QComboBox(this);
    secimleriDoldur(m_gruplama, AccessMetin::MolaGruplamaSecimi(), false);
    // A grouping value missing from the choices gives findData -1, which leaves nothing selected.
    m_gruplama->setCurrentIndex(m_gruplama->findData(bellek.grupTipi));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Mola Ek Çıkış Süresi :"), m_ekSure);
    f->addRow(QStringLiteral("Gruplama Tipi :"), m_gruplama);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(f);
    lay->addLayout(kaydetIptalSatiri(this, [this] { kaydetVeKapat(); }).satir);
    resize(380, 130);
}

void TMolaTakipGenelAyarForm::kaydetVeKapat() {
    // -1 stands for no grouping selected.
    const int secilen = m_gruplama->currentIndex() >= 0 ? m_gruplama->currentData().toInt() : -1;
    QString hata;
    // On failure the error is shown and the form stays open, so the input can be corrected.
    if (!MessageBoxes::succeeded(this, MolaGenelAyarKaydet(m_db, m_bellek, m_ekSure->text(), secilen, &hata), hata)) return;
    accept();
}
