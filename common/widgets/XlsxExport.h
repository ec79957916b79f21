#pragma once
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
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

// A duration whose hours may pass 24 (a month's working hours, "170:55"): written as a number
// (days, as the spreadsheet counts time) shown as [h]:mm, so it can be summed.
struct XlsxDuration {
    qint64 seconds = 0;
    friend bool operator==(const XlsxDuration& a, const XlsxDuration& b) { return a.seconds == b.seconds; }
};
Q_DECLARE_METATYPE(XlsxDuration)

// Several sheets in one workbook (a report's tables): each with its name (at most 31 characters,
// unique), its bold frozen title row and its rows, typed as for writeXlsx. Heading lines (the
// report's title and period) go above the titles, the first one larger, then an empty row.
struct XlsxSheet {
    QString name;
    QList<XlsxColumn> columns;
    QList<QVariantList> rows;
    QStringList heading;
};
bool writeXlsxSheets(const QString& path, const QList<XlsxSheet>& sheets, QString* error = nullptr);

// The cell a text shown in a document stands for: "07.12.2026" a date, "07.12.2026 08:30" a date
// and time, "08:30:15" a time, "7:30" or "170:55" (hours and minutes) a duration, "42", "-3",
// "1.234,5" or "12,50" a number (Turkish separators), anything else, and every number written with
// a leading zero ("000127", a card number), the text.
QVariant xlsxCellFromText(const QString& text);

// The grid as the user sees it: visible columns in their shown order and with their titles,
// the rows in shown order (sorted, filtered). Ids shown as looked-up names are written as the
// names; dates and times of date/time delegates as dates and times.
bool exportGridToXlsx(const QTableView* grid, const QString& path, QString* error = nullptr);

// Asks for a file name (save dialog, ".xlsx" added when missing) when the grid holds rows and
// writes it; a failure is shown. True when a file was written.
bool offerXlsxExport(QWidget* parent, const QTableView* grid);
