#pragma once
#include <functional>

class QAbstractItemView;
class QObject;

// Runs kural each time the grid's row binder has shown a row (another row, a re-read, a change
// of the row's values). The binder shows values with the editors' signals blocked, so rules that
// depend on the shown values (which boxes are enabled) hook in here. Call after the binder's follow().
void satirGosterilince(QAbstractItemView* grid, QObject* alici, const std::function<void()>& kural);
