/*
 * Sets a 0/1 tick column of any item model in bulk and puts the three bulk actions into a view's
 * context menu. secimUygula walks every row of the given column and writes only the cells whose
 * value changes. secimMenusuKur adds one action per operation to the view, each calling
 * secimUygula and then the optional sonra callback.
 */
#include "SecimMenusu.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>

void secimUygula(QAbstractItemModel* model, int sutun, SecimIslemi islem) {
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex i = model->index(r, sutun);
        const int eski = model->data(i, Qt::EditRole).toInt();
        // Tersi turns 1 into 0 and any other value into 1, so a 2 becomes 1 as well.
        const int yeni = islem == SecimIslemi::Tumu ? 1 : islem == SecimIslemi::Hicbiri ? 0 : (eski == 1 ? 0 : 1);
        // Unchanged cells are not written, so rows already holding the target value raise no
        // dataChanged.
        if (yeni != eski) model->setData(i, yeni, Qt::EditRole);
    }
}

void secimMenusuKur(QAbstractItemView* view, QAbstractItemModel* model, int sutun, std::function<void()> sonra) {
    // ActionsContextMenu builds the right-click menu from the view's actions added below.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, SecimIslemi> islemler[] = {
        {"Tümünü Seç", SecimIslemi::Tumu}, {"Tümünü Kaldır", SecimIslemi::Hicbiri}, {"Diğerlerini Seç", SecimIslemi::Tersi}};
    for (const auto& [ad, islem] : islemler) {
        auto* a = new QAction(QString::fromUtf8(ad), view);
        // The model is captured as a raw pointer and must outlive the view's actions; sonra runs
        // only after every row has been set.
        QObject::connect(a, &QAction::triggered, view, [model, sutun, islem = islem, sonra] {
            secimUygula(model, sutun, islem);
            if (sonra) sonra();
        });
        view->addAction(a);
    }
}
