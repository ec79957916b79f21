#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class QTableView;
class QWidget;

// "Excel'e Aktar": real .xlsx files (libxlsxwriter), one shared exporter for every grid.
//
//   connect(excelButton, &QPushButton::clicked, this, [this] { offerXlsxExport(this, grid); });
//
// (DataGrid offers it in its context menu already.)
struct XlsxColumn {
    QString title;
    double width = 0;   // characters; 0: from the title
};

// One sheet: the titles in bold on a frozen first row, then the rows. A cell's type decides how
// it is written: QDate as a date (dd.mm.yyyy), QDateTime as date and time, QTime as a time,
// numbers as numbers, NULL as a blank cell, anything else as text (UTF-8, Turkish letters kept).
bool writeXlsx(const QString& path, const QList<XlsxColumn>& columns, const QList<QVariantList>& rows,
               QString* error = nullptr);

// The grid as the user sees it: visible columns in their shown order and with their titles,
// the rows in shown order (sorted, filtered). Ids shown as looked-up names are written as the
// names; dates and times of date/time delegates as dates and times.
bool exportGridToXlsx(const QTableView* grid, const QString& path, QString* error = nullptr);

// Asks for a file name (save dialog, ".xlsx" added when missing) when the grid holds rows and
// writes it; a failure is shown. True when a file was written.
bool offerXlsxExport(QWidget* parent, const QTableView* grid);
