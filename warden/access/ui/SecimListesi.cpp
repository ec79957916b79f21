/*
 * Fills choice boxes in two ways. The first reads an id and a name column from a model, sorts by
 * name in Turkish order and can lead with an empty choice. The second copies a code list in its
 * given order.
 */
#include "SecimListesi.h"

#include "LookupComboBox.h"
#include "ModelChain.h"
#include "TurkceArayuz.h"

#include <QAbstractItemModel>
#include <algorithm>

void secimleriDoldur(LookupComboBox* kutu, QAbstractItemModel* kaynak, const QString& idAlan, const QString& adAlan,
                     bool bosSecenek) {
    QList<QPair<QVariant, QString>> l;
    // Both columns are found by field name in kaynak, so the column layout of the source model
    // does not matter.
    const int ki = ModelChain::fieldColumn(kaynak, idAlan), ka = ModelChain::fieldColumn(kaynak, adAlan);
    for (int r = 0; r < kaynak->rowCount(); ++r)
        l << qMakePair(kaynak->index(r, ki).data(Qt::EditRole), kaynak->index(r, ka).data().toString());
    // A stable sort keeps rows with equal names in model order. The comparator is the
    // Turkish-aware ordering.
    std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return TurkceArayuz::once(a.second, b.second); });
    // The empty choice is prepended after sorting so it stays first. Its null QVariant is what a
    // bound row stores as NULL.
    if (bosSecenek) l.prepend(qMakePair(QVariant(), QString()));
    kutu->setChoices(l);
}

void secimleriDoldur(QComboBox* kutu, const KodMetinleri& metinler, bool bosSecenek) {
    // The box is cleared first, so a repeated fill replaces the choices rather than adding to
    // them.
    kutu->clear();
    if (bosSecenek) kutu->addItem(QString(), QVariant());
    // The text is shown and the code is stored as item data. The list order is kept, with no
    // sorting.
    for (const auto& p : metinler) kutu->addItem(p.second, p.first);
}
