/*
 * Turns a screen filter, given as groups of conditions keyed by field name, into the grid proxy's
 * own filter groups. Field names become proxy columns through columnOf, and each operator maps one
 * to one. Group and condition order are kept. The groups are set first, then the filter is
 * switched on or off.
 */
#include "GridFiltresiUygula.h"

#include "GridFilterProxy.h"

namespace {
FilterCondition::Op islem(FiltreKosulu::Islem i) {
    switch (i) {
    case FiltreKosulu::Esit: return FilterCondition::Equal;
    case FiltreKosulu::BuyukEsit: return FilterCondition::GreaterOrEqual;
    case FiltreKosulu::KucukEsit: return FilterCondition::LessOrEqual;
    case FiltreKosulu::Benzer: return FilterCondition::Like;
    }
    // Reached only for a value outside the four listed operators, which then falls back to
    // equality.
    return FilterCondition::Equal;
}
} // namespace

void GridFiltresiUygula(GridFilterProxy* proxy, const GridFiltresi& filtre) {
    QList<FilterGroup> gruplar;
    for (const FiltreGrubu& g : filtre.gruplar) {
        FilterGroup fg;
        // The column is resolved when the filter is applied, so it follows the proxy's current
        // field layout.
        for (const FiltreKosulu& k : g) fg << FilterCondition{proxy->columnOf(k.alan), islem(k.islem), k.deger};
        gruplar << fg;
    }
    proxy->setGroups(gruplar);
    proxy->setActive(filtre.etkin);
}
