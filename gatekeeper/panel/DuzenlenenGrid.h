#pragma once
#include <QTableView>

// A grid that tells whether one of its cells is being edited right now (a re-read then waits).
class DuzenlenenGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    bool duzenleniyor() const { return state() == QAbstractItemView::EditingState; }
};
