/*
 * Writes real .xlsx workbooks through libxlsxwriter and turns grid contents and document texts
 * into typed cells. offerXlsxExport asks for a path and calls exportGridToXlsx. That function
 * gathers the visible columns in their shown order, passes each cell through exportValue (where
 * the column's delegate decides between looked-up name, date or time) and hands the rows to
 * writeXlsx, which wraps them as one sheet for writeXlsxSheets. writeXlsxSheets creates its number
 * formats once per workbook, shares them across every sheet and picks each cell's writer from the
 * variant's type. xlsxCellFromText is a separate entry that parses Turkish-formatted text into
 * those same typed variants.
 */
#include "XlsxExport.h"

#include "DateTimeDelegate.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "VariantKind.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <xlsxwriter.h>

namespace {
// Fills libxlsxwriter's date-time struct. Milliseconds are folded into fractional seconds, so
// 08:30:15.250 gives sec 15.25.
lxw_datetime excelTime(const QDate& d, const QTime& t) {
    lxw_datetime x{};
    x.year = d.year();
    x.month = d.month();
    x.day = d.day();
    x.hour = t.hour();
    x.min = t.minute();
    x.sec = t.second() + t.msec() / 1000.0;
    return x;
}

// The value of a grid cell as it goes to the sheet.
QVariant exportValue(const QTableView* grid, const QModelIndex& i) {
    // EditRole yields the stored value (an id, a raw date), not the shown text, so the column's
    // delegate decides below what goes to the sheet.
    const QVariant v = i.data(Qt::EditRole);
    QAbstractItemDelegate* d = grid->itemDelegateForColumn(i.column());
    // A lookup column is written as the name the grid shows. An id with no name gives an empty
    // text, which becomes a blank cell instead of the bare id.
    if (auto* lookup = qobject_cast<LookupDelegate*>(d)) {
        const QString name = lookup->displayText(v, QLocale());
        return name.isEmpty() ? QVariant() : QVariant(name);
    }
    if (auto* dt = qobject_cast<DateTimeDelegate*>(d)) {
        if (v.isNull()) return {};
        switch (dt->kind()) {
        case DateTimeDelegate::Date: return v.toDate().isValid() ? QVariant(v.toDate()) : QVariant();
        case DateTimeDelegate::Time:
        case DateTimeDelegate::TimeSeconds: {
            // Both time kinds go through the delegate's seconds text and are parsed back as
            // HH:mm:ss, so any stored form the delegate can render becomes a QTime. Text that does
            // not parse gives a blank cell.
            const QString s = DateTimeDelegate::text(DateTimeDelegate::TimeSeconds, v);
            const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
            return t.isValid() ? QVariant(t) : QVariant();
        }
        case DateTimeDelegate::DateTime:
        case DateTimeDelegate::DateTimeSeconds: return v.toDateTime().isValid() ? QVariant(v.toDateTime()) : QVariant();
        }
    }
    if (v.metaType().id() == QMetaType::QByteArray) return {};   // pictures stay out of the sheet
    return v;
}
} // namespace

bool writeXlsx(const QString& path, const QList<XlsxColumn>& columns, const QList<QVariantList>& rows, QString* error) {
    // A single sheet named "Sayfa1" with no heading lines.
    return writeXlsxSheets(path, {XlsxSheet{QStringLiteral("Sayfa1"), columns, rows, {}}}, error);
}

bool writeXlsxSheets(const QString& path, const QList<XlsxSheet>& sheets, QString* error) {
    // The C library takes a byte path, so the name is encoded the way the local file system
    // expects.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("%1: dosya oluşturulamadı.").arg(path);
        return false;
    }
    // These formats belong to the workbook and are shared by every sheet written below.
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
    lxw_format* time = workbook_add_format(wb);
    format_set_num_format(time, "hh:mm:ss");
    lxw_format* duration = workbook_add_format(wb);
    // [h] keeps counting hours past 24, so 36 hours 15 minutes shows as 36:15, not 12:15.
    format_set_num_format(duration, "[h]:mm");
    lxw_format* durationSeconds = workbook_add_format(wb);
    format_set_num_format(durationSeconds, "[h]:mm:ss");
    lxw_format* headingFirst = workbook_add_format(wb);
    format_set_bold(headingFirst);
    format_set_font_size(headingFirst, 14);

    QStringList names;
    for (const XlsxSheet& sheet : sheets) {
        // Sheet names: at most 31 characters, none of []:*?/\, unique.
        QString name = sheet.name;
        // Each forbidden character becomes a space, so "Ocak/Şubat" becomes "Ocak Şubat".
        name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral(" "));
        // 28 characters leave room for a suffix such as " 12" within the 31-character limit.
        name = name.simplified().left(28);
        // A name that was only forbidden characters or blanks falls back to "Sayfa".
        if (name.isEmpty()) name = QStringLiteral("Sayfa");
        QString unique = name;
        // Duplicates are compared without regard to case, and the number is added to the base name
        // each time: a second "Tablo 1" becomes "Tablo 1 2", a third "Tablo 1 3".
        for (int n = 2; names.contains(unique, Qt::CaseInsensitive); ++n) unique = name + QStringLiteral(" %1").arg(n);
        names << unique;
        const QByteArray sheetName = unique.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
        const QList<XlsxColumn>& columns = sheet.columns;
        const QList<QVariantList>& rows = sheet.rows;
        for (int h = 0; h < sheet.heading.size(); ++h) {
            const QByteArray line = sheet.heading[h].trimmed().toUtf8();
            worksheet_write_string(ws, lxw_row_t(h), 0, line.constData(), h == 0 ? headingFirst : bold);
        }
        // With no heading the titles sit on row 0. Otherwise one empty row follows the heading
        // lines: two heading lines take rows 0 and 1, row 2 stays empty, and the titles land on
        // row 3 (A4).
        const lxw_row_t titleRow = sheet.heading.isEmpty() ? 0 : lxw_row_t(sheet.heading.size() + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const QByteArray title = columns[c].title.trimmed().toUtf8();
            worksheet_write_string(ws, titleRow, lxw_col_t(c), title.constData(), bold);
            // A width given in characters is used as is. Otherwise it is the title length plus 2,
            // at least 10: "Kart No" gets 10, a 12-character title gets 14.
            const double width = columns[c].width > 0 ? columns[c].width : qMax(10.0, columns[c].title.size() + 2.0);
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, nullptr);
        }
        // Rows above and including the title row stay in view while scrolling.
        worksheet_freeze_panes(ws, titleRow + 1, 0);
        for (int r = 0; r < rows.size(); ++r) {
            const lxw_row_t row = titleRow + lxw_row_t(r + 1);
            // Values beyond the column count are dropped, and a short row leaves its remaining
            // cells blank.
            for (int c = 0; c < rows[r].size() && c < columns.size(); ++c) {
                const QVariant& v = rows[r][c];
                const lxw_col_t col = lxw_col_t(c);
                if (v.isNull() || !v.isValid()) continue;
                switch (v.metaType().id()) {
                case QMetaType::QDate: {
                    lxw_datetime x = excelTime(v.toDate(), QTime(0, 0));
                    worksheet_write_datetime(ws, row, col, &x, date);
                    break;
                }
                case QMetaType::QDateTime: {
                    const QDateTime t = v.toDateTime();
                    lxw_datetime x = excelTime(t.date(), t.time());
                    worksheet_write_datetime(ws, row, col, &x, dateTime);
                    break;
                }
                case QMetaType::QTime:
                    // A time is a fraction of a day: 08:30 is 30600000 / 86400000, about 0.3542.
                    worksheet_write_number(ws, row, col, v.toTime().msecsSinceStartOfDay() / 86400000.0, time);
                    break;
                default:
                    // A duration is written in days. When the seconds are not a whole number of
                    // minutes, the format with seconds is used: 130500 s (36:15) gives 1.5104…
                    // with [h]:mm.
                    if (v.metaType() == QMetaType::fromType<XlsxDuration>()) {
                        const qint64 sec = v.value<XlsxDuration>().seconds;
                        worksheet_write_number(ws, row, col, double(sec) / 86400.0, sec % 60 ? durationSeconds : duration);
                    } else if (isNumericValue(v) || v.metaType().id() == QMetaType::Bool) {
                        worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                    } else {
                        // Anything else is text, including digit strings such as "000127", which
                        // keep their zeros.
                        const QByteArray s = v.toString().toUtf8();
                        worksheet_write_string(ws, row, col, s.constData(), nullptr);
                    }
                }
            }
        }
    }
    // libxlsxwriter builds the file on close, so a write failure such as a missing folder is
    // reported here, with the path in front of the library's message.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(e)));
        return false;
    }
    return true;
}

QVariant xlsxCellFromText(const QString& text) {
    const QString t = text.trimmed();
    // Blank input gives an invalid variant, which writeXlsxSheets leaves as an empty cell.
    if (t.isEmpty()) return {};
    // No leading zeros except "0" itself, and at most 15 digits so the value fits a double
    // exactly. "000127" and 19-digit numbers fail here and end up as text.
    static const QRegularExpression integer(QStringLiteral("^-?(0|[1-9][0-9]{0,14})$"));
    // A comma is the decimal mark. The integer part is either plain or grouped by dots in threes:
    // "12,50", "1.234,5".
    static const QRegularExpression decimal(QStringLiteral("^-?(0|[1-9][0-9]{0,2}(\\.[0-9]{3})*|[1-9][0-9]*),[0-9]+$"));
    // A dot-grouped integer without decimals, such as "22.104", is read as 22104.
    static const QRegularExpression grouped(QStringLiteral("^-?[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    if (integer.match(t).hasMatch()) return t.toLongLong();
    if (decimal.match(t).hasMatch() || grouped.match(t).hasMatch()) {
        QString n = t;
        n.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return n.toDouble();
    }
    // An impossible calendar date such as 31.02.2026 is invalid here, matches no later pattern
    // either and stays text.
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (d.isValid()) return d;
    for (const char* f : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    // Only a time with seconds is a time of day. "08:30" does not match here and becomes a
    // duration below.
    const QTime s = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (s.isValid()) return s;
    // Hours, then minutes 00–59: "170:55" gives 170·3600 + 55·60 = 615300 s, while "7:60" fails
    // and stays text.
    static const QRegularExpression hoursMinutes(QStringLiteral("^([0-9]{1,6}):([0-5][0-9])$"));
    const QRegularExpressionMatch m = hoursMinutes.match(t);
    if (m.hasMatch()) return QVariant::fromValue(XlsxDuration{m.captured(1).toLongLong() * 3600 + m.captured(2).toInt() * 60});
    return t;
}

bool exportGridToXlsx(const QTableView* grid, const QString& path, QString* error) {
    const QAbstractItemModel* m = grid->model();
    const QHeaderView* h = grid->horizontalHeader();
    QList<int> shown;
    QList<XlsxColumn> columns;
    // Visual positions are walked and mapped to logical columns, so columns the user dragged keep
    // their shown order.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (grid->isColumnHidden(c)) continue;
        shown << c;
        // Pixel width is turned into characters, plus one, clamped to 8–60: 120 px at 7 px per
        // character gives 18. qMax guards against a zero average width.
        const int chars = grid->columnWidth(c) / qMax(1, grid->fontMetrics().averageCharWidth());
        columns << XlsxColumn{m->headerData(c, Qt::Horizontal).toString(), double(qBound(8, chars + 1, 60))};
    }
    QList<QVariantList> rows;
    rows.reserve(m->rowCount());
    // The view's own model is read, so rows come out sorted and filtered as shown.
    for (int r = 0; r < m->rowCount(); ++r) {
        QVariantList row;
        for (int c : shown) row << exportValue(grid, m->index(r, c));
        rows << row;
    }
    return writeXlsx(path, columns, rows, error);
}

bool offerXlsxExport(QWidget* parent, const QTableView* grid) {
    // With no model or no rows, no dialog opens and nothing is written.
    if (!grid->model() || grid->model()->rowCount() == 0) return false;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Excel'e Aktar"), QString(),
                                                QStringLiteral("Excel Dosyası (*.xlsx)"));
    if (path.isEmpty()) return false;
    // The check ignores case, so "Liste.XLSX" is kept as typed.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    QString error;
    return MessageBoxes::succeeded(parent, exportGridToXlsx(grid, path, &error), error);
}
