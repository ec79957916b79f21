// The user's free filter, the grid with its filter bar, the filter builder and the .xlsx export.
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "FilterBuilderDialog.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "OffscreenApp.h"
#include "UserFilter.h"
#include "XlsxExport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
using Op = UserCondition::Op;

// A cell whose stored value and shown text differ; text() uses the same string for both.
UserFilter::Cell cell(const QVariant& v, const QString& shown) { return {v, shown}; }
UserFilter::Cell text(const char* s) { return {QString::fromUtf8(s), QString::fromUtf8(s)}; }

TEST(UserFilterTest, Conditions) {
    struct Case {
        UserFilter::Cell cell;
        Op op;
        const char* value;
        const char* value2;
        bool match;
    };
    const QDate mart(2026, 3, 15);
    const Case cases[] = {
        {text("IŞIK"), Op::Equals, "ışık", "", true},
        {text("Işık"), Op::Equals, "isik", "", false},
        {text("İsmail"), Op::Contains, "ISM", "", false},    // I is the capital of ı, not of i
        {text("İsmail"), Op::Contains, "smaİ", "", true},
        {text("İsmail"), Op::BeginsWith, "is", "", true},
        {text("Ilgaz"), Op::BeginsWith, "il", "", false},
        {text("Çağrı"), Op::NotEquals, "ÇAĞRI", "", false},
        {text(""), Op::Empty, "", "", true},
        {text("  "), Op::NotEmpty, "", "", false},
        {cell(100, "100"), Op::Greater, "40", "", true},        // numbers as numbers, not texts
        {cell(100, "100"), Op::Less, "40", "", false},
        {cell(7, "7"), Op::Between, "7", "10", true},           // both ends included
        {cell(mart, "15.03.2026"), Op::Less, "1.4.2026", "", true},
        {cell(mart, "15.03.2026"), Op::Between, "01.03.2026", "14.03.2026", false},
        {cell(mart, "15.03.2026"), Op::Greater, "yarın", "", false},   // not a date: no match
        {cell(QTime(8, 5), "08:05"), Op::Less, "8:30", "", true},
        {text("08:05:00"), Op::Greater, "08:00", "", true},
        {text("Şule"), Op::Greater, "Sema", "", true},          // Ş after S in Turkish order
        {text("Çınar"), Op::Less, "Deniz", "", true},
    };
    for (const Case& c : cases) {
        // A failing case is labelled with the shown text, the operator word and the value.
        SCOPED_TRACE(c.cell.shown.toStdString() + " " + UserFilter::opText(c.op).toStdString() + " " + c.value);
        // The join stays at its default; with one condition it plays no part.
        UserCondition k;
        k.column = 0;
        k.op = c.op;
        k.value = QString::fromUtf8(c.value);
        k.value2 = QString::fromUtf8(c.value2);
        EXPECT_EQ(UserFilter::conditionMatches(k, c.cell), c.match);
    }
}

TEST(UserFilterTest, AndBindsTighterThanOr) {
    // a VE b VEYA c
    UserFilter f;
    // Columns 0, 1 and 2 each must equal "1", in the form a VE b VEYA c.
    f.conditions = {{UserCondition::And, 0, Op::Equals, QStringLiteral("1"), {}},
                    {UserCondition::And, 1, Op::Equals, QStringLiteral("1"), {}},
                    {UserCondition::Or, 2, Op::Equals, QStringLiteral("1"), {}}};
    // The three bits give every combination of a, b and c, and at(c) shows "1" where bit c is set.
    // bits = 5 makes a and c true and b false, which must match through c alone.
    for (int bits = 0; bits < 8; ++bits) {
        auto at = [bits](int c) { return text((bits >> c) & 1 ? "1" : "0"); };
        const bool a = bits & 1, b = bits & 2, c = bits & 4;
        EXPECT_EQ(f.matches(at), (a && b) || c) << bits;
    }
    // Titles come from the callback, and the first condition's join is not written.
    EXPECT_EQ(f.text([](int c) { return QStringLiteral("K%1").arg(c); }),
              QStringLiteral("K0 eşittir \"1\" VE K1 eşittir \"1\" VEYA K2 eşittir \"1\""));
}

// Persons with a looked-up door and a date, as a screen's grid shows them.
struct Persons {
    // Four persons: name, door id, date and amount. Şule has a NULL date, and the amounts mix a
    // real with integers.
    Persons() {
        const QList<QVariantList> rows = {
            {QStringLiteral("Işıl"), 1, QDate(2026, 1, 5), 12.5},
            {QStringLiteral("İlker"), 2, QDate(2026, 2, 10), 3},
            {QStringLiteral("Şule"), 1, QVariant(), 7},
            {QStringLiteral("Cem"), 2, QDate(2025, 12, 31), 40},
        };
        model.setHorizontalHeaderLabels({QStringLiteral("Adi"), QStringLiteral("KapiID"), QStringLiteral("Tarih"),
                                         QStringLiteral("Tutar")});
        for (const QVariantList& r : rows) {
            QList<QStandardItem*> items;
            for (const QVariant& v : r) {
                auto* i = new QStandardItem;
                // The raw value is stored; delegates decide what the grid shows.
                i->setData(v, Qt::EditRole);
                items << i;
            }
            model.appendRow(items);
        }
    }
    QStandardItemModel model;
};

TEST(DataGridTest, FilterBarShowsTheUsersFilterAndRemovesItInOneClick) {
    ensureOffscreenApp();
    Persons p;
    DataGrid grid(&p.model);
    // Tutar is not listed, so only three columns are visible.
    grid.setColumns({{"Adi", QStringLiteral("Adı"), 120}, {"KapiID", QStringLiteral("Kapı"), 90},
                     {"Tarih", QStringLiteral("Tarih"), 90}});
    grid.setFieldDelegate("KapiID", LookupDelegate::fixedChoices(&grid, QList<QPair<int, QString>>{
                                                                            {1, QStringLiteral("Ana Kapı")},
                                                                            {2, QStringLiteral("Otopark")}}));
    grid.setFieldDelegate("Tarih", new DateTimeDelegate(DateTimeDelegate::Date, &grid));
    // Only the date column loses the editable flag.
    grid.setReadOnlyFields({QStringLiteral("Tarih")});
    EXPECT_FALSE(grid.proxy()->index(0, 2).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.proxy()->index(0, 0).flags() & Qt::ItemIsEditable);
    grid.resize(500, 300);
    grid.show();
    // The bar stays hidden while no user filter is set.
    EXPECT_FALSE(grid.filterBar()->isVisible());
    EXPECT_EQ(grid.visibleColumns().size(), 3);

    // The looked-up column filters by the name the grid shows, dates by dd.MM.yyyy.
    UserFilter f;
    // Işıl passes the first pair (Ana Kapı, 05.01.2026), since "Işıl" begins with I, which lowers
    // to ı rather than i. İlker passes the last condition. Şule has Ana Kapı but a NULL date, and
    // Cem has neither, so two rows remain.
    f.conditions = {{UserCondition::And, 1, Op::Contains, QStringLiteral("ana"), {}},
                    {UserCondition::And, 2, Op::Greater, QStringLiteral("01.01.2026"), {}},
                    {UserCondition::Or, 0, Op::BeginsWith, QStringLiteral("i"), {}}};
    grid.proxy()->setUserFilter(f);
    ASSERT_EQ(grid.proxy()->rowCount(), 2);   // Işıl (Ana Kapı, 2026) and İlker (begins with i)
    EXPECT_TRUE(grid.filterBar()->isVisible());
    EXPECT_TRUE(grid.filterLine().contains(QStringLiteral("Kapı içerir \"ana\" VE Tarih büyüktür")));
    // The screenshot is saved to the temp folder for a visual check and is not asserted.
    grid.grab().save(QDir::temp().filePath(QStringLiteral("veri-gridi-filtreli.png")));
    // The bar's remove button is found by its object name.
    grid.filterBar()->findChild<QToolButton*>(QStringLiteral("filtreyiKaldir"))->click();
    EXPECT_EQ(grid.proxy()->rowCount(), 4);
    EXPECT_FALSE(grid.filterBar()->isVisible());

    // Click-to-sort: names in Turkish order, looked-up ids by their names.
    grid.view()->sortByColumn(0, Qt::AscendingOrder);
    QStringList names;
    // Names are read in the proxy's sorted order.
    for (int r = 0; r < 4; ++r) names << grid.proxy()->index(r, 0).data().toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Cem"), QStringLiteral("Işıl"), QStringLiteral("İlker"),
                                  QStringLiteral("Şule")}));
    grid.view()->sortByColumn(1, Qt::DescendingOrder);
    // The top proxy row is mapped to its source row and read through the grid's shown text.
    EXPECT_EQ(grid.shownText(p.model.index(grid.proxy()->mapToSource(grid.proxy()->index(0, 1)).row(), 1)),
              QStringLiteral("Otopark"));
}

TEST(DataGridTest, FilterBuilderKeepsCompleteLines) {
    ensureOffscreenApp();
    UserFilter start;
    // Between with single-digit day and month ends, as a user may type them.
    start.conditions = {{UserCondition::And, 2, Op::Between, QStringLiteral("1.1.2026"), QStringLiteral("31.1.2026")}};
    // Only columns 0 (Adı) and 2 (Tarih) are offered.
    FilterBuilderDialog d({{0, QStringLiteral("Adı")}, {2, QStringLiteral("Tarih")}}, start);
    ASSERT_EQ(d.lineCount(), 1);
    // An unchanged dialog gives back the filter it started with.
    EXPECT_EQ(d.filter(), start);
    d.addLine();
    d.line(1).join->setCurrentIndex(1);   // VEYA
    // Empty needs no value, so this line counts as complete.
    d.line(1).op->setCurrentIndex(d.line(1).op->findData(Op::Empty));
    d.addLine();                          // no value: left out
    const UserFilter f = d.filter();
    ASSERT_EQ(f.conditions.size(), 2);
    EXPECT_EQ(f.conditions[1].join, UserCondition::Or);
    // The new line's column is the first one offered, column 0.
    EXPECT_EQ(f.conditions[1].column, 0);
    EXPECT_EQ(f.conditions[1].op, Op::Empty);
    // The value editor is hidden for an operator that needs no value.
    EXPECT_TRUE(d.line(1).value->isHidden());
    d.resize(d.sizeHint());
    d.grab().save(QDir::temp().filePath(QStringLiteral("filtre-olusturucu.png")));
}

// The cells of a sheet as "A2=..." lines, read back from the file with python's zipfile.
QStringList sheetCells(const QString& path, int sheet = 1) {
    // The script resolves shared strings and each cell's number format and prints
    // "A2=value|format". It adds a format only when the style's format id has a custom code, and
    // it skips cells without a value.
    const char* script = R"(
import sys, zipfile, re, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])) for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
styles = ET.fromstring(z.read('xl/styles.xml'))
fmts = {int(n.get('numFmtId')): n.get('formatCode') for n in styles.iter('{%s}numFmt' % ns['m'])}
xfs = [int(x.get('numFmtId', 0)) for x in styles.find('m:cellXfs', ns)]
for c in ET.fromstring(z.read('xl/worksheets/sheet%s.xml' % sys.argv[2])).iter('{%s}c' % ns['m']):
    v = c.find('m:v', ns)
    if v is None: continue
    val = shared[int(v.text)] if c.get('t') == 's' else v.text
    fmt = fmts.get(xfs[int(c.get('s', 0))], '')
    print('%s=%s%s' % (c.get('r'), val, ('|' + fmt) if fmt else ''))
)";
    QProcess p;
    // The path and sheet number reach the script as sys.argv[1] and sys.argv[2].
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::number(sheet)});
    // The script gets at most 20 seconds.
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(XlsxExportTest, TheGridAsShownWithTypedCells) {
    ensureOffscreenApp();
    Persons p;
    DataGrid grid(&p.model);
    grid.setColumns({{"Tarih", QStringLiteral("Tarih"), 90}, {"Adi", QStringLiteral("Adı Soyadı"), 120},
                     {"KapiID", QStringLiteral("Kapı"), 90}, {"Tutar", QStringLiteral("Tutar"), 60}});
    grid.setFieldDelegate("KapiID", LookupDelegate::fixedChoices(&grid, QList<QPair<int, QString>>{
                                                                            {1, QStringLiteral("Ana Kapı")},
                                                                            {2, QStringLiteral("Otopark")}}));
    grid.setFieldDelegate("Tarih", new DateTimeDelegate(DateTimeDelegate::Date, &grid));
    UserFilter f;
    // NotEquals ignores case, so "cem" removes Cem's row.
    f.conditions = {{UserCondition::And, 0, Op::NotEquals, QStringLiteral("cem"), {}}};
    grid.proxy()->setUserFilter(f);
    grid.view()->sortByColumn(3, Qt::DescendingOrder);   // Tutar: 12.5, 7, 3

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.xlsx"));
    QString error;
    ASSERT_TRUE(exportGridToXlsx(grid.view(), file, &error)) << error.toStdString();
    const QStringList cells = sheetCells(file);
    // Şule's NULL date gives no A3 cell. The dates are serial days in the dd.mm.yyyy format, the
    // amounts are plain numbers, and the doors are their names.
    const QStringList expected = {
        QStringLiteral("A1=Tarih"),          QStringLiteral("B1=Adı Soyadı"),   QStringLiteral("C1=Kapı"),
        QStringLiteral("D1=Tutar"),          QStringLiteral("A2=46027|dd.mm.yyyy"), QStringLiteral("B2=Işıl"),
        QStringLiteral("C2=Ana Kapı"),       QStringLiteral("D2=12.5"),         QStringLiteral("B3=Şule"),
        QStringLiteral("C3=Ana Kapı"),       QStringLiteral("D3=7"),            QStringLiteral("A4=46063|dd.mm.yyyy"),
        QStringLiteral("B4=İlker"),          QStringLiteral("C4=Otopark"),      QStringLiteral("D4=3"),
    };
    EXPECT_EQ(cells, expected);

    // The folder "yok" does not exist, so writing fails and the error text is filled.
    EXPECT_FALSE(exportGridToXlsx(grid.view(), dir.filePath(QStringLiteral("yok/liste.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Texts of a document (a report's cells) as typed cells: a card number with leading zeros stays
// text, dates, times and Turkish numbers become what they say.
TEST(XlsxExportTest, CellsFromReportTextsOnSeveralSheets) {
    const struct {
        const char* metin;
        QVariant beklenen;
    } hucreler[] = {
        {"000127", QStringLiteral("000127")},
        {"0", qlonglong(0)},
        {"127", qlonglong(127)},
        {"-3", qlonglong(-3)},
        {"12,50", 12.5},
        {"1.234,5", 1234.5},
        {"22.104", 22104.0},
        {"07.12.2026", QDate(2026, 12, 7)},
        {"07.12.2026 08:30", QDateTime(QDate(2026, 12, 7), QTime(8, 30))},
        {"08:30:15", QTime(8, 30, 15)},
        {"7:30", QVariant::fromValue(XlsxDuration{27000})},       // a duration, not a time of day
        {"170:55", QVariant::fromValue(XlsxDuration{615300})},    // a month's hours
        {"7:60", QStringLiteral("7:60")},
        {"1234567890123456789", QStringLiteral("1234567890123456789")},   // beyond a double's digits
        {"31.02.2026", QStringLiteral("31.02.2026")},
        {"", QVariant()},
    };
    // Each text must give both the expected value and its type: "22.104" is the grouped number
    // 22104.0, "7:30" is 7·3600 + 30·60 = 27000 s, and 19 digits exceed the integer pattern and
    // stay text.
    for (const auto& h : hucreler) EXPECT_EQ(xlsxCellFromText(QString::fromUtf8(h.metin)), h.beklenen) << h.metin;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rapor.xlsx"));
    QString error;
    // Both sheets ask for "Tablo 1", so the second becomes "Tablo 1 2". Its two heading lines push
    // the titles to row 4.
    ASSERT_TRUE(writeXlsxSheets(file,
                                {XlsxSheet{QStringLiteral("Tablo 1"), {{QStringLiteral("Kart No"), 0}},
                                           {{xlsxCellFromText(QStringLiteral("000127"))}}, {}},
                                 XlsxSheet{QStringLiteral("Tablo 1"), {{QStringLiteral("Tarih"), 0}, {QStringLiteral("Süre"), 0}},
                                           {{xlsxCellFromText(QStringLiteral("07.12.2026")), xlsxCellFromText(QStringLiteral("36:15"))}},
                                           {QStringLiteral("Aylık Puantaj"), QStringLiteral("Dönem: 01.12.2026 - 31.12.2026")}}},
                                &error))
        << error.toStdString();
    // The card number written from text keeps its leading zeros.
    EXPECT_EQ(sheetCells(file, 1), (QStringList{QStringLiteral("A1=Kart No"), QStringLiteral("A2=000127")}));
    // Heading lines, an empty row, the titles, the rows; 36:15 as 1.5104... days shown as [h]:mm.
    EXPECT_EQ(sheetCells(file, 2), (QStringList{QStringLiteral("A1=Aylık Puantaj"), QStringLiteral("A2=Dönem: 01.12.2026 - 31.12.2026"),
                                                QStringLiteral("A4=Tarih"), QStringLiteral("B4=Süre"),
                                                QStringLiteral("A5=46363|dd.mm.yyyy"), QStringLiteral("B5=1.510416666666667|[h]:mm")}));
}

} // namespace
