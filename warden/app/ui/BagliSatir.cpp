#include "BagliSatir.h"

#include "ModelChain.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void satirGosterilince(QAbstractItemView* grid, QObject* alici, const std::function<void()>& kural) {
    // Connected after the binder's own connections, so these run once it has shown the row.
    QAbstractItemModel* tablo = ModelChain::bottom(grid->model());
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, alici, kural);
    QObject::connect(tablo, &QAbstractItemModel::modelReset, alici, kural);
    QObject::connect(tablo, &QAbstractItemModel::dataChanged, alici, kural);
    QObject::connect(tablo, &QAbstractItemModel::rowsRemoved, alici, kural);
}
