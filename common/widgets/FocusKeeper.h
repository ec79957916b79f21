#pragma once
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

class QAbstractItemModel;
class QAbstractItemView;

// Keeps a grid on the same record when its table is re-read (Refresh, a post that re-reads, a
// new filter): by the key field's value, else on the same row number. Works through sort and
// filter proxies. The record navigator installs one on its grid; other grids call
//
//   FocusKeeper::install(grid);            // key: the table's primary key, else "id"
//
// Installing twice is harmless (one keeper per view).
class FocusKeeper : public QObject {
    Q_OBJECT
public:
    static FocusKeeper* install(QAbstractItemView* view, const QString& keyField = QString());

private:
    FocusKeeper(QAbstractItemView* view, const QString& keyField);
    void remember();
    void restore();
    QVariant keyOf(int row) const;
    int rowOfKey(const QVariant& key) const;
    int keyColumn() const;

    QAbstractItemView* m_view;
    QPointer<QAbstractItemModel> m_table;
    QString m_keyField;
    QVariant m_key;
    int m_row = -1;
};
