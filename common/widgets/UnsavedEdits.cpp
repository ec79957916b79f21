/*
 * Asks the user what to do with a model's pending edits and returns whether the caller may go on
 * to re-read.
 */
#include "UnsavedEdits.h"

#include "MessageBoxes.h"

#include <QSqlError>
#include <QSqlTableModel>

const char* const UnsavedEdits::Question = "Kaydedilmemiş değişiklikler var. Kaydedilsin mi?";

bool resolveUnsavedEdits(QWidget* parent, QSqlTableModel* model) {
    // With no model or no pending edits there is nothing to ask.
    if (!model || !model->isDirty()) return true;
    switch (MessageBoxes::askYesNoCancel(parent, QString::fromUtf8(UnsavedEdits::Question))) {
    case MessageBoxes::Answer::Yes:
        // Yes returns the post's outcome as reported through MessageBoxes::succeeded with the
        // model's error text.
        return MessageBoxes::succeeded(parent, model->submitAll(), model->lastError().text());
    case MessageBoxes::Answer::No:
        model->revertAll();
        return true;
    case MessageBoxes::Answer::Cancel:
        break;
    }
    return false;
}
