#pragma once
#include "AccessMetinleri.h"

class LookupComboBox;
class QAbstractItemModel;
class QComboBox;
class QString;

// Choice lists of the access editors (bound to a row by a RowBinder through their item data).
// From two fields of a model, optionally led by an empty choice that stores NULL; the names are
// sorted the Turkish way.
void secimleriDoldur(LookupComboBox* kutu, QAbstractItemModel* kaynak, const QString& idAlan, const QString& adAlan,
                     bool bosSecenek = true);
// From a code list, led by an empty choice.
void secimleriDoldur(QComboBox* kutu, const KodMetinleri& metinler, bool bosSecenek = true);
