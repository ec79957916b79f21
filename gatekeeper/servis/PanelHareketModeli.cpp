/*
 * Presents the access log rows last read from the database followed by the offline decisions still
 * waiting for the journal, as one flat table. Rows below m_satirlar.size() come from the database
 * and the rest from m_cevrimdisi. veritabanindan replaces only the database part. cevrimdisiEkle
 * appends to the offline tail and prunes it, and cevrimdisileriBirak drops the whole tail at once.
 * A non-empty value in the last column marks a row as offline: it is shown as text by isaretMetni
 * and the row gets a tinted background.
 */
#include "PanelHareketModeli.h"

#include "GecisKarari.h"

#include <QBrush>
#include <QColor>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The columns of access_hareket_logs the panel knows, in the table's order.
const char* const Alanlar[] = {"ID", "KartNo", "Isim", "Tarih", "Saat", "Cihaz", "GecisDurum", "DurumMesaj",
                               "KapiID", "GCDurum", "GecisTipi", "CevrimdisiNo"};
constexpr int AlanSayisi = int(std::size(Alanlar));
// The mark sits in the last column, CevrimdisiNo, which is index 11 of the 12 names.
constexpr int IsaretKolonu = AlanSayisi - 1;
constexpr int LogKartNoGenislik = 15;
constexpr int LogIsimGenislik = 30;
const QString BekliyorOnEki = QStringLiteral("bekliyor:");

// The mark's text: "KEY-RECORD-STATEMENT-AGE" of a row written from a journal, "bekliyor:AGE" of
// one still waiting, "hata" of one the journal could not keep.
QString isaretMetni(const QString& isaret) {
    if (isaret.isEmpty()) return {};
    if (isaret == QLatin1String("hata")) return QStringLiteral("Çevrimdışı karar (günlüğe yazılamadı)");
    const bool bekliyor = isaret.startsWith(BekliyorOnEki);
    bool ok = false;
    // The age is the text after the last ':' of a waiting mark or the last '-' of a journal key.
    // For example, "bekliyor:12" yields 12 and the text "Çevrimdışı karar (görüntü 12 dk),
    // yazılmayı bekliyor". A last part that is not an integer drops the age from the text.
    const int dakika = isaret.section(bekliyor ? QLatin1Char(':') : QLatin1Char('-'), -1).toInt(&ok);
    QString m = ok ? QStringLiteral("Çevrimdışı karar (görüntü %1 dk)").arg(dakika) : QStringLiteral("Çevrimdışı karar");
    if (bekliyor) m += QStringLiteral(", yazılmayı bekliyor");
    return m;
}
} // namespace

PanelHareketModeli::PanelHareketModeli(QObject* parent) : QAbstractTableModel(parent), m_basliklar(AlanSayisi) {
    for (int i = 0; i < AlanSayisi; ++i) m_basliklar[i][Qt::DisplayRole] = QString::fromLatin1(Alanlar[i]);
}

void PanelHareketModeli::veritabanindan(QSqlQuery& q) {
    int yer[AlanSayisi];
    const QSqlRecord r = q.record();
    // Each known column's position is looked up once by name; indexOf gives -1 for a column the
    // select lacks, and such cells stay as empty QVariants.
    for (int i = 0; i < AlanSayisi; ++i) yer[i] = r.indexOf(QString::fromLatin1(Alanlar[i]));
    QList<QVariantList> satirlar;
    while (q.next()) {
        QVariantList s;
        s.reserve(AlanSayisi);
        for (int i = 0; i < AlanSayisi; ++i) s << (yer[i] >= 0 ? q.value(yer[i]) : QVariant());
        satirlar << s;
    }
    // All rows are read before the reset, so views keep the old rows while the query is walked;
    // the offline tail after them is left as it was.
    beginResetModel();
    m_satirlar = std::move(satirlar);
    endResetModel();
}

void PanelHareketModeli::cevrimdisiEkle(const GecisSonucu& s, int yasDakika, int sinir) {
    // Rows to drop so that the new one fits within sinir. With sinir 100 and 100 rows waiting,
    // fazla is 1 and the oldest goes. A sinir of 0 or less counts as 1, which keeps only the new
    // row.
    const int fazla = int(m_cevrimdisi.size()) + 1 - qMax(1, sinir);
    if (fazla > 0) {
        // The offline rows start right after the database rows, so the oldest ones are rows bas to
        // bas+fazla-1.
        const int bas = int(m_satirlar.size());
        beginRemoveRows({}, bas, bas + fazla - 1);
        m_cevrimdisi.remove(0, fazla);
        endRemoveRows();
    }
    // A row the journal failed to keep is marked "hata"; any other row is marked "bekliyor:" plus
    // the snapshot's age in minutes.
    const QString isaret = s.gunlukHatasi ? QStringLiteral("hata") : BekliyorOnEki + QString::number(yasDakika);
    const int yer = rowCount();
    beginInsertRows({}, yer, yer);
    // ID stays empty because the database has not given one yet. Card number and name are cut to
    // 15 and 30 characters. Door group and direction stay empty for a decision without a card, and
    // a visitor is logged with the card pass type.
    m_cevrimdisi << QVariantList{QVariant(), s.kartNo.left(LogKartNoGenislik), s.isim.left(LogIsimGenislik),
                                 s.gecisZamani.date(), s.gecisZamani.time(), s.cihazNo, s.gecisDurumu, s.kod,
                                 s.kartsiz ? QVariant() : QVariant(s.kapiGrupId), s.kartsiz ? QVariant() : QVariant(s.yon),
                                 s.ziyaretci ? int(GecisTipi::Kart) : s.gecisTipi, isaret};
    endInsertRows();
}

void PanelHareketModeli::cevrimdisileriBirak() {
    if (m_cevrimdisi.isEmpty()) return;
    const int bas = int(m_satirlar.size());
    beginRemoveRows({}, bas, bas + int(m_cevrimdisi.size()) - 1);
    m_cevrimdisi.clear();
    endRemoveRows();
}

const QVariantList& PanelHareketModeli::satir(int i) const {
    // Expects 0 <= i < rowCount(); indexes past the database rows continue into the offline list.
    return i < m_satirlar.size() ? m_satirlar[i] : m_cevrimdisi[i - m_satirlar.size()];
}

bool PanelHareketModeli::cevrimdisiMi(int i) const {
    return i >= 0 && i < rowCount() && !satir(i).value(IsaretKolonu).toString().isEmpty();
}

int PanelHareketModeli::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_satirlar.size() + m_cevrimdisi.size());
}

int PanelHareketModeli::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : AlanSayisi; }

QVariant PanelHareketModeli::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const QVariant& v = satir(index.row()).at(index.column());
    // Every column of an offline row gets the tint, whichever cell is asked.
    if (role == Qt::BackgroundRole)
        return cevrimdisiMi(index.row()) ? QVariant(QBrush(QColor(0xff, 0xf3, 0xcd))) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Only the display role turns the mark into text; the edit role returns the raw mark.
    if (index.column() == IsaretKolonu && role == Qt::DisplayRole) return isaretMetni(v.toString());
    return v;
}

QVariant PanelHareketModeli::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= AlanSayisi) return QAbstractTableModel::headerData(section, o, role);
    return m_basliklar[section].value(role);
}

bool PanelHareketModeli::setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) {
    if (o != Qt::Horizontal || section < 0 || section >= AlanSayisi) return false;
    // An edit-role value is stored under the display role, so headerData for display returns it.
    m_basliklar[section][role == Qt::EditRole ? Qt::DisplayRole : role] = value;
    emit headerDataChanged(o, section, section);
    return true;
}
