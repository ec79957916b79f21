/*
 * Keeps rows of T in memory and serves them as a flat Qt table model, with each column defined by
 * a reader and an optional writer (a `Sutun`) instead of by a field. Display and edit roles both
 * go through the reader. `setData` works only through a writer and then reports the whole row as
 * changed. Titles a grid sets are stored in a (column, role) map that sits over the field names.
 * Rows change only through `satirlariKoy`, `satirDegistir`, `satirEkle` and `satirSil`, and each
 * sends the matching model signal so attached views stay in step.
 */
#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// A table kept in memory (Harvester has no database): typed rows shown to the shared grids as a
// Qt model. Each column reads a value from a row; a column with a writer is editable in place.
// Column titles are the field names until the grid sets its own (setHeaderData, any role).
template <class T>
class BellekTablosu : public QAbstractTableModel {
public:
    struct Sutun {
        QString ad;                                       // field name
        std::function<QVariant(const T&)> oku;
        std::function<void(T&, const QVariant&)> yaz;    // empty: read-only in the grid
    };

    explicit BellekTablosu(std::vector<Sutun> sutunlar, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_sutunlar(std::move(sutunlar)) {}

    // A flat table: no index has children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_satirlar.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_sutunlar.size()); }

    QVariant data(const QModelIndex& i, int role) const override {
        // Tooltip, background and other roles are left empty.
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return m_sutunlar[std::size_t(i.column())].oku(m_satirlar[i.row()]);
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole || !m_sutunlar[std::size_t(i.column())].yaz) return false;
        m_sutunlar[std::size_t(i.column())].yaz(m_satirlar[i.row()], v);
        // The whole row is reported, since a writer may change fields that other columns read.
        emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        if (!i.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_sutunlar[std::size_t(i.column())].yaz) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int s, Qt::Orientation o, int role = Qt::DisplayRole) const override {
        // Vertical headers and out-of-range sections fall back to the base class.
        if (o != Qt::Horizontal || s < 0 || s >= columnCount()) return QAbstractTableModel::headerData(s, o, role);
        const auto i = m_basliklar.find({s, role});
        if (i != m_basliklar.end()) return *i;
        // With no title set, the field name is shown, and other roles stay empty.
        return role == Qt::DisplayRole ? QVariant(m_sutunlar[std::size_t(s)].ad) : QVariant();
    }
    bool setHeaderData(int s, Qt::Orientation o, const QVariant& v, int role) override {
        if (o != Qt::Horizontal || s < 0 || s >= columnCount()) return false;
        // An EditRole title is stored as DisplayRole, so a grid that sets "Cz.No" for editing on
        // column 2 sees "Cz.No" from headerData(2, Horizontal).
        m_basliklar.insert({s, role == Qt::EditRole ? int(Qt::DisplayRole) : role}, v);
        emit headerDataChanged(o, s, s);
        return true;
    }

    // Matches field names only; titles set by a grid are not searched. Returns -1 when no column
    // has the name.
    int sutun(const QString& ad) const {
        for (std::size_t c = 0; c < m_sutunlar.size(); ++c)
            if (m_sutunlar[c].ad == ad) return int(c);
        return -1;
    }

    const QList<T>& satirlar() const { return m_satirlar; }
    const T& satir(int r) const { return m_satirlar[r]; }
    void satirlariKoy(QList<T> satirlar) {
        // A reset makes attached views drop selection and reread every row.
        beginResetModel();
        m_satirlar = std::move(satirlar);
        endResetModel();
    }
    void satirDegistir(int r, const T& t) {
        m_satirlar[r] = t;
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
    int satirEkle(const T& t) {
        const int r = rowCount();
        beginInsertRows({}, r, r);
        m_satirlar.append(t);
        endInsertRows();
        // The index the new row took, which is the old row count.
        return r;
    }
    void satirSil(int r) {
        beginRemoveRows({}, r, r);
        m_satirlar.removeAt(r);
        endRemoveRows();
    }

private:
    std::vector<Sutun> m_sutunlar;
    QList<T> m_satirlar;
    // Filled only by setHeaderData.
    QHash<QPair<int, int>, QVariant> m_basliklar;   // (column, role) -> title set by a grid
};
