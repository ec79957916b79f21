#pragma once
#include "CihazAktarimPenceresi.h"
#include "KartCihazAktarimi.h"

class QCheckBox;
class QDateEdit;

// "Kart / Parmak izi cihazı - Harvester": the download from the ticked card and fingerprint
// terminals, and their maintenance (connection test, clock, administrator rights, log erasure).
class TCihazAktarimForm : public CihazAktarimPenceresi {
    Q_OBJECT
public:
    TCihazAktarimForm(Db& db, const TransferAyarlari& ayarlar, QWidget* parent = nullptr);

    QCheckBox* yedekKutusu() const { return m_yedek; }
    const KartIndirmeSonucu& sonSonuc() const { return m_sonuc; }
    // The terminals are reached through this factory (by default the row's protocol, KartCihaziYap).
    void setUretici(KartCihaziUretici u) { m_uretici = std::move(u); }

    void baglantiTest();
    void saatAyarla();
    void yetkilileriSil();
    void hareketYedekleriniSil();

protected:
    bool indir(const TransferGozlemci& g, QString* hata) override;

private:
    // The message of a maintenance button: done, not connected, or the terminal did not do all of it.
    void bakimSonucunuGoster(KartCihaziBakim::BakimSonucu sonuc, const QString& tamam, const QString& yarim);
    bool seciliCihaz(KartCihazi& c);
    // The terminal object for the row; nullptr (and the message shown) when none can be made.
    std::unique_ptr<CardTerminal> terminal(const KartCihazi& c);
    QCheckBox* m_yedek;
    QDateEdit* m_baslangic;
    QDateEdit* m_bitis;
    KartCihaziUretici m_uretici;
    KartIndirmeSonucu m_sonuc;
};
