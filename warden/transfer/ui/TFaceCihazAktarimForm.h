#pragma once
#include "CihazAktarimPenceresi.h"
#include "FaceCihazAktarimi.h"

// "Yüz Tanıma Cihazı - Harvester": the face terminals' records into the transfer file, through
// the face library found in `kutuphaneKlasoru`.
class TFaceCihazAktarimForm : public CihazAktarimPenceresi {
    Q_OBJECT
public:
    TFaceCihazAktarimForm(Db& db, const TransferAyarlari& ayarlar, const QString& kutuphaneKlasoru,
                          QWidget* parent = nullptr);
    const FaceIndirmeSonucu& sonSonuc() const { return m_sonuc; }

    void baglantiTest();
    void yoneticileriKaldir();

protected:
    bool indir(const TransferGozlemci& g, QString* hata) override;

private:
    bool komut(const char* komut);
    QString m_klasor;
    FaceIndirmeSonucu m_sonuc;
};
