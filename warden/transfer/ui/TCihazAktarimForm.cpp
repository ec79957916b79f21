/*
 * Builds the card and fingerprint download window on top of the shared terminal list. Above the
 * list sit a backup checkbox and an optional date range; on the maintenance page sit four buttons
 * and a link to the terminal personnel screen. indir turns the checkbox and dates into
 * KartIndirmeSecenekleri and passes them, with the terminal factory m_uretici, to
 * KartCihazlarindanIndir, keeping the result for sonSonuc. Each maintenance handler runs in the
 * same order: read the focused row with seciliCihaz, make its CardTerminal with terminal, run the
 * KartCihaziBakim call, then report in a message box. A failing step stops the handler after its
 * own message, or silently when no row has focus.
 */
#include "TCihazAktarimForm.h"

#include "CardTerminal.h"
#include "EkranKayit.h"
#include "KartCihazBakimi.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "TZamanAyarForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {
// Used by the connection test, the clock button and the not-connected maintenance result, so all
// three say the same thing; it is UTF-8 text, so each use goes through QString::fromUtf8.
const char* const Kurulamadi = "Bağlantı Kurulamadı ! ! !";
}

TCihazAktarimForm::TCihazAktarimForm(Db& db, const TransferAyarlari& ayarlar, QWidget* parent)
    : CihazAktarimPenceresi(db, ayarlar, false, parent),
      m_uretici(KartCihaziYap) {
    setWindowTitle(QStringLiteral("Kart / Parmak izi cihazı - Harvester"));
    setObjectName(QStringLiteral("TCihazAktarimForm"));
    m_yedek = new QCheckBox(QStringLiteral("Cihazlardan yedekleri al"), this);
    m_yedek->setObjectName(QStringLiteral("YedekBox"));
    m_baslangic = new QDateEdit(this);
    m_bitis = new QDateEdit(this);
    for (QDateEdit* d : {m_baslangic, m_bitis}) {
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setCalendarPopup(true);
        // Blank until a day is chosen: a blank bound leaves that side of the range open.
        d->setMinimumDate(QDate(1899, 12, 30));
        d->setSpecialValueText(QStringLiteral(" "));
        // Starting on the minimum date is what makes the special text appear, so both editors open
        // blank.
        d->setDate(d->minimumDate());
    }
    auto* l1 = new QLabel(QStringLiteral("Tarihinden : "), this);
    auto* l2 = new QLabel(QStringLiteral("Tarihine : "), this);
    m_ustSatir->addWidget(m_yedek);
    // The labels and date editors start hidden and follow the checkbox through toggled, so the
    // range is visible only while backups are asked for.
    for (QWidget* w : std::initializer_list<QWidget*>{l1, m_baslangic, l2, m_bitis}) {
        m_ustSatir->addWidget(w);
        w->setVisible(false);
        connect(m_yedek, &QCheckBox::toggled, w, &QWidget::setVisible);
    }
    m_ustSatir->addStretch();

    // Each maintenance button gets an object name, is wired to a member handler and is appended to
    // the second page's maintenance row in call order.
    const auto buton = [&](const char* ad, const char* yazi, void (TCihazAktarimForm::*fn)()) {
        auto* b = new QPushButton(QString::fromUtf8(yazi), this);
        b->setObjectName(QLatin1String(ad));
        connect(b, &QPushButton::clicked, this, fn);
        m_bakim->addWidget(b);
    };
    buton("TestButon", "Bağlantı Test", &TCihazAktarimForm::baglantiTest);
    buton("cxButton1", "Tarih-Saat Ayarla", &TCihazAktarimForm::saatAyarla);
    buton("YetkiliSilButon", "Yetkilileri Sil", &TCihazAktarimForm::yetkilileriSil);
    buton("YedekSilButon", "Hareket Yedeklerini Sil", &TCihazAktarimForm::hareketYedekleriniSil);
    auto* personel = new QPushButton(QStringLiteral("Cihaz Personel Kayıtları"), this);
    personel->setObjectName(QStringLiteral("PersonelKayitButon"));
    // This button opens another screen by name through EkranAc rather than a member handler, which
    // is why it is not made with the lambda above.
    connect(personel, &QPushButton::clicked, this, [this] { EkranAc(QStringLiteral("CihazPersonelKayitlari"), this); });
    m_bakim->addWidget(personel);
}

bool TCihazAktarimForm::indir(const TransferGozlemci& g, QString* hata) {
    KartIndirmeSecenekleri s;
    // Unticked, the options stay default-constructed; ticked, tumKayitlar is set and both dates
    // are passed as they stand, so an editor still showing blank passes its minimum date.
    if (m_yedek->isChecked()) {
        s.tumKayitlar = true;
        s.baslangic = m_baslangic->date();
        s.bitis = m_bitis->date();
    }
    // The whole result is kept in m_sonuc for sonSonuc; only a failed result copies its text into
    // *hata, which is written without a null check, so callers must pass a valid pointer.
    m_sonuc = KartCihazlarindanIndir(m_db, m_ayarlar, s, m_uretici, g);
    if (!m_sonuc.basarili) *hata = m_sonuc.hata;
    return m_sonuc.basarili;
}

// Returns false without a message when no row has focus; a failed read shows an error only when
// KartCihaziOku filled one in. The row is looked up by its id column, not by its position.
bool TCihazAktarimForm::seciliCihaz(KartCihazi& c) {
    const int satir = seciliSatir();
    if (satir < 0) return false;
    QString hata;
    if (!KartCihaziOku(m_db, model()->value(satir, QStringLiteral("id")).toInt(), c, &hata)) {
        if (!hata.isEmpty()) MessageBoxes::showError(this, hata);
        return false;
    }
    return true;
}

// An empty pointer means the factory could not make a terminal for this row; the protocol value
// goes into the message so the user sees which one it was.
std::unique_ptr<CardTerminal> TCihazAktarimForm::terminal(const KartCihazi& c) {
    std::unique_ptr<CardTerminal> t = m_uretici(c);
    if (!t) MessageBoxes::showError(this, QStringLiteral("Cihazın protokolü tanınmıyor (%1).").arg(c.protokol));
    return t;
}

void TCihazAktarimForm::baglantiTest() {
    KartCihazi c;
    if (!seciliCihaz(c)) return;
    const auto t = terminal(c);
    if (!t) return;
    MessageBoxes::information(this, QString(), KartCihaziBakim::baglantiTest(*t, c) ? QStringLiteral("Bağlantı Kuruldu")
                                                                                      : QString::fromUtf8(Kurulamadi));
}

void TCihazAktarimForm::saatAyarla() {
    KartCihazi c;
    if (!seciliCihaz(c)) return;
    const auto t = terminal(c);
    if (!t) return;
    // The clock dialog needs an open link, so the connection is made first; when it fails nothing
    // was opened and there is no link to close.
    if (!KartCihaziBakim::baglan(*t, c)) {
        MessageBoxes::information(this, QString(), QString::fromUtf8(Kurulamadi));
        return;
    }
    {
        // The inner block makes the dialog be destroyed before CloseLink runs on the terminal it
        // was given.
        TZamanAyarForm f(*t, c.makineNo, this);
        f.exec();
    }
    t->CloseLink();
}

// Yarim shows an error box with the caller's partial-result text; the other two results are
// information boxes.
void TCihazAktarimForm::bakimSonucunuGoster(KartCihaziBakim::BakimSonucu sonuc, const QString& tamam,
                                            const QString& yarim) {
    switch (sonuc) {
    case KartCihaziBakim::BakimSonucu::Tamam: MessageBoxes::information(this, QString(), tamam); break;
    case KartCihaziBakim::BakimSonucu::Baglanamadi:
        MessageBoxes::information(this, QString(), QString::fromUtf8(Kurulamadi));
        break;
    case KartCihaziBakim::BakimSonucu::Yarim: MessageBoxes::showError(this, yarim); break;
    }
}

void TCihazAktarimForm::yetkilileriSil() {
    KartCihazi c;
    if (!seciliCihaz(c)) return;
    const auto t = terminal(c);
    if (!t) return;
    bakimSonucunuGoster(KartCihaziBakim::yetkilileriSil(*t, c), QStringLiteral("Yetki silme işlemi tamamlandı."),
                        QString::fromUtf8(KartCihazBakimi::YetkilerYarim));
}

void TCihazAktarimForm::hareketYedekleriniSil() {
    KartCihazi c;
    if (!seciliCihaz(c)) return;
    // The confirmation comes after the row is read but before the terminal is made, so cancelling
    // never builds a terminal object.
    if (!MessageBoxes::confirm(this, QStringLiteral("Silme işlemini yapmadan önce cihazdaki tüm kayıtların bilgisayara "
                                                    "aktarıldığından emin olun. \rBu işlem sonucunda cihazdaki hareket "
                                                    "kayıtları geri dönülemez şekilde silinecektir. Cihazdaki tüm hareket "
                                                    "kayıtlarını silmek istediğinize emin misiniz?")))
        return;
    const auto t = terminal(c);
    if (!t) return;
    QString hata;
    // hareketleriSil also takes the database and may fill hata; when it leaves hata empty, a
    // partial result falls back to the fixed Silinmedi text.
    const auto sonuc = KartCihaziBakim::hareketleriSil(m_db, *t, c, &hata);
    bakimSonucunuGoster(sonuc, QStringLiteral("Silme işlemi tamamlandı."),
                        hata.isEmpty() ? QString::fromUtf8(KartCihazBakimi::Silinmedi) : hata);
}
