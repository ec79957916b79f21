// The shared widgets without a database: grid filter, multi-select combo, delegates, boxes.
#include "CheckBoxDelegate.h"
#include "DateTimeDelegate.h"
#include "GridFilterProxy.h"
#include "LookupComboBox.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "MultiSelectCombo.h"
#include "OffscreenApp.h"

#include <QApplication>
#include <QDateEdit>
#include <QTimeEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every widget test calls this before creating widgets, so each runs under the offscreen
// application.
void ensureApp() { ensureOffscreenApp(); }

TEST(GridFilterTest, LikeWithTurkishCaseRules) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"Işık", "%ışık%", true},    {"Işık", "%IŞIK%", true},   {"Işık", "%isik%", false},
        {"İsmail", "%ismail%", true}, {"İsmail", "İSMAİL", true}, {"ismail", "ISMAIL", false},
        {"Ilgaz", "ılgaz", true},    {"Ilgaz", "ilgaz", false},   {"Çağrı", "%ÇAĞ%", true},
        {"Öztürk", "öz%", true},     {"Öztürk", "%türk", true},   {"Öztürk", "türk", false},
        {"00123", "%12%", true},     {"abc", "a_c", true},        {"abc", "a_d", false},
        {"abc", "%", true},          {"", "%", true},             {"", "%a%", false},
        {"aXbXc", "a%b%c", true},    {"ab", "a%b%c", false},      {"%50", "%5%", true},
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with its text and pattern, so the failing row of the
        // table can be identified.
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(GridFilterProxy::likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match);
    }
}

// Equal compares text with Turkish case folding (IŞIK equals ışık) and does no numeric reading, so
// "00123" is not "123". The ordering operators compare numbers numerically ("100" is at least "40"
// but not at most "40"). Text that is not a number ("A12" against "A13") still gets an ordering
// result.
TEST(GridFilterTest, ComparisonsAndGroups) {
    struct Case {
        const char* cell;
        FilterCondition::Op op;
        const char* value;
        bool match;
    };
    const Case cases[] = {
        {"2", FilterCondition::Equal, "2", true},       {"12", FilterCondition::Equal, "2", false},
        {"IŞIK", FilterCondition::Equal, "ışık", true}, {"00123", FilterCondition::Equal, "123", false},
        {"40", FilterCondition::GreaterOrEqual, "40", true}, {"100", FilterCondition::GreaterOrEqual, "40", true},
        {"100", FilterCondition::LessOrEqual, "40", false},  {"A12", FilterCondition::LessOrEqual, "A13", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " ? " + c.value);
        EXPECT_EQ(GridFilterProxy::conditionMatches(QString::fromUtf8(c.cell), {0, c.op, QString::fromUtf8(c.value)}),
                  c.match);
    }

    QStandardItemModel m;
    // Four rows of two columns. Only the first two have the first column at 1 and the second
    // column at 2 or 5.
    const char* rows[][2] = {{"1", "2"}, {"1", "5"}, {"2", "5"}, {"1", "7"}};
    for (const auto& r : rows)
        m.appendRow({new QStandardItem(QString::fromUtf8(r[0])), new QStandardItem(QString::fromUtf8(r[1]))});
    GridFilterProxy p;
    p.setSourceModel(&m);
    // Conditions inside one group are alternatives, and all groups must hold. Here (second column
    // 2 or 5) and (first column 1) keeps rows {1,2} and {1,5}.
    p.setGroups({{{1, FilterCondition::Equal, QStringLiteral("2")}, {1, FilterCondition::Equal, QStringLiteral("5")}},
                 {{0, FilterCondition::Equal, QStringLiteral("1")}}});
    // setGroups only stores the groups; rows are filtered after setActive(true), and clear() shows
    // all four rows again.
    EXPECT_EQ(p.rowCount(), 4);   // not active yet
    p.setActive(true);
    EXPECT_EQ(p.rowCount(), 2);   // (2 or 5) and 1
    p.clear();
    EXPECT_EQ(p.rowCount(), 4);

    // The same described by field names, as core logic builds it.
    m.setHorizontalHeaderLabels({QStringLiteral("Grup"), QStringLiteral("Kod")});
    // The same filter named by header labels. The lowercase "kod" still finds the header "Kod", so
    // field names match regardless of case. Grup at most 1 keeps {1,2}, {1,5} and {1,7}; with Kod
    // 2 or 5 that leaves 2 rows. An empty filter shows all rows again.
    p.setFieldFilter({true,
                      {{{QStringLiteral("kod"), AlanKosulu::Esit, QStringLiteral("2")},
                        {QStringLiteral("Kod"), AlanKosulu::Esit, QStringLiteral("5")}},
                       {{QStringLiteral("Grup"), AlanKosulu::KucukEsit, QStringLiteral("1")}}}});
    EXPECT_EQ(p.rowCount(), 2);
    p.setFieldFilter({});
    EXPECT_EQ(p.rowCount(), 4);
}

// The text shows the short texts of the ticked entries, comma-joined in entry order: ticking entry
// 2 and then entry 0 still gives "2,7". With nothing ticked it shows "Tümü", or the text set by
// setEmptyText. The count of 4 equals the four setChecked calls, so setEmptyText emits no change.
TEST(MultiSelectComboTest, TextOfTickedShortTexts) {
    ensureApp();
    MultiSelectCombo c;
    int changes = 0;
    QObject::connect(&c, &MultiSelectCombo::changed, [&] { ++changes; });
    c.addEntry(QStringLiteral("Üretim"), QStringLiteral("2"));
    c.addEntry(QStringLiteral("Depo"), QStringLiteral("5"));
    c.addEntry(QStringLiteral("Muhasebe"), QStringLiteral("7"));
    EXPECT_EQ(c.text(), QStringLiteral("Tümü"));
    EXPECT_EQ(c.currentText(), QStringLiteral("Tümü"));
    c.setChecked(2, true);
    c.setChecked(0, true);
    EXPECT_EQ(c.text(), QStringLiteral("2,7"));
    EXPECT_EQ(c.currentText(), QStringLiteral("2,7"));
    c.setChecked(0, false);
    c.setChecked(2, false);
    c.setEmptyText(QStringLiteral("Hiçbiri"));
    EXPECT_EQ(c.currentText(), QStringLiteral("Hiçbiri"));
    EXPECT_EQ(changes, 4);
    c.setCheckedShortTexts({QStringLiteral("5")});
    EXPECT_EQ(c.checkedShortTexts(), QStringList{QStringLiteral("5")});
}

// The view is sized and shown so that visualRect gives a real cell rectangle to click. Each click
// on the cell centre flips the stored value between 1 and 0.
TEST(DelegatesTest, CheckBoxTogglesOneAndZero) {
    ensureApp();
    QStandardItemModel m;
    m.appendRow(new QStandardItem);
    m.setData(m.index(0, 0), 1);
    QTableView v;
    v.setModel(&m);
    CheckBoxDelegate d;
    v.setItemDelegate(&d);
    v.resize(200, 100);
    v.show();
    const QRect r = v.visualRect(m.index(0, 0));
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(m.data(m.index(0, 0)).toInt(), 0);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(m.data(m.index(0, 0)).toInt(), 1);
}

// The delegate shows the name for a stored id, and an id without a choice (9) shows an empty
// string.
TEST(DelegatesTest, LookupShowsNamesStoresIds) {
    ensureApp();
    LookupDelegate d;
    d.setChoices({{1, QStringLiteral("Tam Yetkili")}, {2, QStringLiteral("Görüntüleme")}});
    EXPECT_EQ(d.displayText(2, QLocale()), QStringLiteral("Görüntüleme"));
    EXPECT_EQ(d.displayText(9, QLocale()), QString());
    // Names from another model follow its changes.
    QStandardItemModel cihazlar;
    cihazlar.setHorizontalHeaderLabels({QStringLiteral("CihazNo"), QStringLiteral("Adi")});
    cihazlar.appendRow({new QStandardItem(QStringLiteral("3")), new QStandardItem(QStringLiteral("Ana Kapı"))});
    // lookup reads ids and names from another model's columns, found by their header labels. The
    // later checks show it follows edits and appended rows, and resolves an id given as text
    // ("4").
    LookupDelegate* l = LookupDelegate::lookup(&d, &cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi"));
    EXPECT_EQ(l->displayText(3, QLocale()), QStringLiteral("Ana Kapı"));
    cihazlar.setData(cihazlar.index(0, 1), QStringLiteral("Otopark"));
    cihazlar.appendRow({new QStandardItem(QStringLiteral("4")), new QStandardItem(QStringLiteral("Yemekhane"))});
    EXPECT_EQ(l->displayText(3, QLocale()), QStringLiteral("Otopark"));
    EXPECT_EQ(l->displayText(QStringLiteral("4"), QLocale()), QStringLiteral("Yemekhane"));
    LookupComboBox c;
    c.setChoices(d.choices());
    c.setValue(QStringLiteral("1"));
    EXPECT_EQ(c.currentText(), QStringLiteral("Tam Yetkili"));
    // No choice has id 0, so setting it leaves the combo without a valid value.
    c.setValue(0);
    EXPECT_FALSE(c.value().isValid());
}

// Dates show as dd.MM.yyyy. Time drops the seconds and TimeSeconds keeps them. A null date or a
// time text that cannot be parsed ("bozuk") shows an empty string, and a time can arrive as text
// or as QTime.
TEST(DelegatesTest, DatesAndTimesInFixedFormats) {
    ensureApp();
    using K = DateTimeDelegate;
    struct Case {
        K::Kind kind;
        QVariant value;
        const char* shown;
    };
    const Case cases[] = {
        {K::Date, QDate(2026, 3, 5), "05.03.2026"},
        {K::Date, QVariant(QMetaType(QMetaType::QDate)), ""},
        {K::Time, QStringLiteral("08:05:59"), "08:05"},
        {K::TimeSeconds, QTime(8, 5, 59), "08:05:59"},
        {K::Time, QStringLiteral("bozuk"), ""},
        {K::DateTimeSeconds, QDateTime(QDate(2026, 3, 5), QTime(17, 0, 1)), "05.03.2026 17:00:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(K::text(c.kind, c.value), QString::fromUtf8(c.shown)) << c.shown;

    // Editors write dates as dates (an emptied one as NULL) and times as "HH:mm:ss".
    QStandardItemModel m(1, 2);
    m.setData(m.index(0, 0), QDate(2026, 3, 5));
    m.setData(m.index(0, 1), QStringLiteral("07:30:00"));
    DateTimeDelegate date(K::Date), time(K::Time);
    QWidget parent;
    auto* de = static_cast<QDateEdit*>(date.createEditor(&parent, {}, m.index(0, 0)));
    date.setEditorData(de, m.index(0, 0));
    EXPECT_EQ(de->date(), QDate(2026, 3, 5));
    // Setting the editor to its minimum date stands for an emptied date, which setModelData stores
    // as NULL.
    de->setDate(de->minimumDate());
    date.setModelData(de, &m, m.index(0, 0));
    EXPECT_TRUE(m.data(m.index(0, 0)).isNull());
    auto* te = static_cast<QTimeEdit*>(time.createEditor(&parent, {}, m.index(0, 1)));
    time.setEditorData(te, m.index(0, 1));
    // 07:30:00 plus 15 × 60 = 900 seconds gives 07:45:00, written back as text in HH:mm:ss.
    te->setTime(te->time().addSecs(60 * 15));
    time.setModelData(te, &m, m.index(0, 1));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("07:45:00"));
}

TEST(MessageBoxesTest, TextsAndCaptions) {
    ensureApp();
    QList<MessageBoxes::Box> seen;
    // The interceptor records every box instead of showing it, and its false return answers
    // confirm as "no". setInterceptor({}) removes it again before the checks.
    MessageBoxes::setInterceptor([&](const MessageBoxes::Box& b) {
        seen << b;
        return false;
    });
    MessageBoxes::refuse(nullptr);
    EXPECT_FALSE(MessageBoxes::confirm(nullptr, QStringLiteral("Silinsin mi?")));
    MessageBoxes::showError(nullptr, QStringLiteral("Table 'x' doesn't exist"));
    MessageBoxes::setInterceptor({});
    ASSERT_EQ(seen.size(), 3);
    // refuse takes no text argument, so its caption and text are fixed. confirm uses the UYARI
    // caption, and showError sets the Error kind.
    EXPECT_EQ(seen[0].caption, QStringLiteral("Yetkisiz Kullanıcı"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Bu menüye giriş yetkiniz yok."));
    EXPECT_EQ(seen[1].caption, QStringLiteral("UYARI"));
    EXPECT_EQ(seen[2].kind, MessageBoxes::Kind::Error);
}

} // namespace
