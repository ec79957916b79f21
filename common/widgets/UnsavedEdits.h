#pragma once

class QSqlTableModel;
class QWidget;

// Before anything re-reads a table model (Refresh, another master row, another grouping),
// call this so that an edit in progress is never dropped without a word:
//
//   if (!resolveUnsavedEdits(this, model)) return;   // the user chose Cancel, or the post failed
//   model->select();
//
// With pending changes it asks in a "UYARI" box (Yes/No/Cancel): Yes posts them (a refused post
// is shown and counts as Cancel), No drops them, Cancel leaves everything as it is.
bool resolveUnsavedEdits(QWidget* parent, QSqlTableModel* model);

namespace UnsavedEdits {
extern const char* const Question;   // "Kaydedilmemiş değişiklikler var. Kaydedilsin mi?"
}
