#pragma once
#include "AccessFiltreleri.h"

class GridFilterProxy;

// Hands a screen filter described in the core (by field names) to the grid's in-memory filter.
void GridFiltresiUygula(GridFilterProxy* proxy, const GridFiltresi& filtre);
