#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

class QSqlQuery;
struct GecisSonucu;

// The panel's live log: the rows of access_hareket_logs as last read, followed by the decisions
// taken offline since that are not in the database yet (they reach it when the journal is
// written). Rows decided offline carry a mark in the column CevrimdisiNo: those read back from
// the database their journal key, those still waiting a text that says so. The mark's column
// shows "Çevrimdışı karar …" and such rows are tinted.
class PanelHareketModeli : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PanelHareketModeli(QObject* parent = nullptr);

    // Takes every row of a select over access_hareket_logs (columns by name; a missing one is
    // empty). The offline rows stay.
    void veritabanindan(QSqlQuery& q);
    // An offline decision as the log row it will become; yasDakika: the snapshot's age. At most
    // `sinir` waiting rows are kept (the oldest go first), like the table's own pruning.
    void cevrimdisiEkle(const GecisSonucu& s, int yasDakika, int sinir);
    // The journal was written: its rows are in the database now.
    void cevrimdisileriBirak();
    int cevrimdisiSayisi() const { return int(m_cevrimdisi.size()); }
    bool cevrimdisiMi(int satir) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override;

private:
    const QVariantList& satir(int i) const;
    QList<QVariantList> m_satirlar, m_cevrimdisi;
    QList<QHash<int, QVariant>> m_basliklar;
};
