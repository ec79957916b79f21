/*
 * Holds Harvester's terminal list as an in-memory table of Cihaz that is loaded from and saved to
 * a versioned JSON file, and opens links to the listed terminals. `yukle` must run before
 * `kaydet`: it sets the path, whether the file was refused as corrupt, and any reason writing is
 * barred. Only Isaret can be edited in the grid. Transfer state and description live for one
 * session only: they are cleared on load and by `durumlariSifirla`.
 */
#include "CihazTablosu.h"

#include "CardTerminal.h"
#include "CihazProtokolu.h"
#include "HarvesterMetinleri.h"
#include "SurumluDosya.h"
#include "Terminaller.h"

#include <QJsonObject>

// The format name is checked when reading and written when saving.
const char* const CihazTablosu::DosyaBicimi = "Harvester.Cihazlar";

Cihaz yeniCihaz(int cihazNo) {
    Cihaz c;
    c.cihazNo = cihazNo;
    c.cihazAdi = QStringLiteral("Cihaz%1").arg(cihazNo);
    c.protokol = CihazProtokolu::Tcp;
    c.port = CihazProtokolu::VarsayilanPort;
    return c;
}

CardTerminal* cihazaBaglan(Terminaller& terminaller, const Cihaz& c) {
    // Any open link is closed first, so at most one terminal is linked at a time.
    terminaller.kapat();
    CardTerminal* t = terminaller.icin(c);
    // No terminal object for this entry means no link.
    if (!t) return nullptr;
    bool acildi = false;
    // Type 1 is TCP with the password, type 2 serial on the entry's port number, type 3 serial on
    // port 0; any other type opens nothing and gives null.
    switch (c.baglantiTipi) {
    case 1: {
        bool sayi = false;
        // A password that is not a number is sent as 0: " 1234 " gives 1234, "abc" gives 0.
        const int parola = c.parola.trimmed().toInt(&sayi);
        acildi = t->OpenTcp(c.makineNo, c.ipAdres.trimmed(), c.port, sayi ? parola : 0);
        break;
    }
    // For serial links `port` serves as the port number, not `comportNo`, and the rate is always
    // 115200.
    case 2: acildi = t->OpenSerial(c.makineNo, c.port, 115200); break;
    case 3: acildi = t->OpenSerial(c.makineNo, 0, 115200); break;
    default: break;
    }
    return acildi ? t : nullptr;
}

namespace {

using S = BellekTablosu<Cihaz>::Sutun;

std::vector<S> sutunlar() {
    using namespace HarvesterMetinleri;
    return {
        {"RecID", [](const Cihaz& c) { return c.recId; }, {}},
        {"Isaret", [](const Cihaz& c) { return c.isaret; }, [](Cihaz& c, const QVariant& v) { c.isaret = v.toInt(); }},
        {"CihazNo", [](const Cihaz& c) { return c.cihazNo; }, {}},
        {"CihazAdi", [](const Cihaz& c) { return c.cihazAdi; }, {}},
        {"BaglantiTipi", [](const Cihaz& c) { return c.baglantiTipi; }, {}},
        {"IPAdres", [](const Cihaz& c) { return c.ipAdres; }, {}},
        {"MakineNo", [](const Cihaz& c) { return c.makineNo; }, {}},
        {"TransferDurumu", [](const Cihaz& c) { return c.transferDurumu; }, {}},
        {"Aciklama", [](const Cihaz& c) { return c.aciklama; }, {}},
        {"Parola", [](const Cihaz& c) { return c.parola; }, {}},
        {"Port", [](const Cihaz& c) { return c.port; }, {}},
        {"GCTip", [](const Cihaz& c) { return c.gcTip; }, {}},
        {"Protokol", [](const Cihaz& c) { return c.protokol; }, {}},
    };
}

QJsonObject jsonYap(const Cihaz& c) {
    return QJsonObject{{"RecID", c.recId},       {"CihazNo", c.cihazNo},         {"CihazAdi", c.cihazAdi},
                       {"MakineNo", c.makineNo}, {"BaglantiTipi", c.baglantiTipi}, {"IPAdres", c.ipAdres},
                       {"Parola", c.parola},     {"Port", c.port},                 {"Isaret", c.isaret},
                       {"Durum", c.durum},       {"Aciklama", c.aciklama},         {"TransferDurumu", c.transferDurumu},
                       {"ComportNo", c.comportNo}, {"GCTip", c.gcTip},   {"Protokol", c.protokol}};
}

Cihaz jsondanAl(const QJsonObject& o) {
    Cihaz c;
    c.recId = o.value("RecID").toInt();
    c.cihazNo = o.value("CihazNo").toInt();
    c.cihazAdi = o.value("CihazAdi").toString();
    // Missing keys take these defaults: machine 1, link type 1, port 5005, mark 1.
    c.makineNo = o.value("MakineNo").toInt(1);
    c.baglantiTipi = o.value("BaglantiTipi").toInt(1);
    c.ipAdres = o.value("IPAdres").toString();
    c.parola = o.value("Parola").toString();
    c.port = o.value("Port").toInt(5005);
    c.isaret = o.value("Isaret").toInt(1);
    c.durum = o.value("Durum").toInt();
    c.aciklama = o.value("Aciklama").toString();
    c.transferDurumu = o.value("TransferDurumu").toInt();
    c.comportNo = o.value("ComportNo").toInt();
    c.gcTip = o.value("GCTip").toInt();
    c.protokol = o.value("Protokol").toInt(0);   // rows written before the key: our own protocol
    return c;
}

} // namespace

CihazTablosu::CihazTablosu(QObject* parent) : BellekTablosu<Cihaz>(sutunlar(), parent) {}

bool CihazTablosu::yukle(const QString& yol, QString* hata) {
    m_yol = yol;
    const SurumluDosyaOkuma o = surumluDosyaOku(yol, QString::fromUtf8(DosyaBicimi), DosyaSurumu);
    // A corrupt file is refused, but its rows (if any were read) still fill the table.
    m_reddedildi = o.durum == SurumluDosyaOkuma::Bozuk;
    m_yazmaEngeli = o.yazmaEngeli();
    QList<Cihaz> liste;
    m_sonRecId = 0;
    for (const QJsonValue& v : o.kayitlar) {
        Cihaz c = jsondanAl(v.toObject());
        // Transfer state and description are not carried over from the file.
        c.transferDurumu = 0;
        c.aciklama.clear();
        // The highest stored id is found first; rows without one are then numbered after it, so
        // ids 3, 0, 5 become 3, 6, 5.
        m_sonRecId = std::max(m_sonRecId, c.recId);
        liste.append(c);
    }
    for (Cihaz& c : liste)
        if (c.recId <= 0) c.recId = ++m_sonRecId;
    satirlariKoy(liste);
    if (m_reddedildi && hata) *hata = o.hata;
    // `hata` is filled only when the file was refused.
    return !m_reddedildi;
}

bool CihazTablosu::kaydet(QString* hata) {
    // Nothing has been loaded, so there is no path to write.
    if (m_yol.isEmpty()) return false;
    // Once rows exist, a refused file is overwritten, unless writing is barred.
    if (m_reddedildi && satirlar().isEmpty()) return true;   // the refused file stays as it is
    if (!m_yazmaEngeli.isEmpty()) {
        if (hata) *hata = m_yazmaEngeli;
        return false;
    }
    QJsonArray a;
    for (const Cihaz& c : satirlar()) a.append(jsonYap(c));
    if (!surumluDosyaYaz(m_yol, QString::fromUtf8(DosyaBicimi), DosyaSurumu, a, hata)) return false;
    // After a good write the file no longer counts as refused.
    m_reddedildi = false;
    return true;
}

int CihazTablosu::ekle(Cihaz c) {
    // Ids only grow from the highest ever loaded or added, so a deleted row's id is not handed out
    // again.
    c.recId = ++m_sonRecId;
    return satirEkle(c);
}

// Empty table gives 1; gaps left by deleted terminals are not filled.
int CihazTablosu::sonrakiCihazNo() const {
    int enBuyuk = 0;
    for (const Cihaz& c : satirlar()) enBuyuk = std::max(enBuyuk, c.cihazNo);
    return enBuyuk + 1;
}

// The first row with that terminal number, or -1.
int CihazTablosu::satirBul(int cihazNo) const {
    for (int r = 0; r < satirlar().size(); ++r)
        if (satirlar()[r].cihazNo == cihazNo) return r;
    return -1;
}

void CihazTablosu::durumlariSifirla(bool aciklamaDa) {
    for (int r = 0; r < rowCount(); ++r) {
        Cihaz c = satir(r);
        c.transferDurumu = 0;
        if (aciklamaDa) c.aciklama.clear();
        // Only rows that actually change are reported, so a call with nothing to clear sends no
        // signals.
        if (!(c == satir(r))) satirDegistir(r, c);
    }
}
