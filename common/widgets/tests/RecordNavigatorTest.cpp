// The record navigator over a live table on a real database: what is posted is what is stored.
#include "GridSetup.h"
#include "LiveTableModel.h"
#include "RecordNavigator.h"
#include "OffscreenApp.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QSqlTableModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Inserts a row through the navigator, fills two fields, posts it, edits the posted row and posts
// again, then deletes it. Each stage is checked with direct queries on the database, not through
// the model.
TEST(RecordNavigatorTest, ARowInsertedAndPostedCanBeChangedAndDeletedAgain) {
    ensureOffscreenApp();
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    QTableView view;
    auto* model = new LiveTableModel(t.db(), QStringLiteral("genel_ayarlar"), &view);
    model->setOrderBy(QStringLiteral("ID"));
    ASSERT_TRUE(model->select());
    view.setModel(model);
    setupGrid(&view);
    layoutColumns(&view, {{"Alan", QStringLiteral("Alan")}, {"DegerSTR", QStringLiteral("Değer")}});
    RecordNavigator nav;
    nav.attach(&view);
    const int alan = model->fieldIndex(QStringLiteral("Alan"));
    const int deger = model->fieldIndex(QStringLiteral("DegerSTR"));

    // insertRecord makes the new row current, so currentRow() gives the row whose cells are filled
    // next.
    ASSERT_TRUE(nav.insertRecord());
    int row = nav.currentRow();
    ASSERT_TRUE(model->setData(model->index(row, alan), QStringLiteral("deneme")));
    ASSERT_TRUE(model->setData(model->index(row, deger), QStringLiteral("ilk")));
    ASSERT_TRUE(nav.postRecord());

    // The same row changed again must update the stored row, not vanish or add another.
    row = nav.currentRow();
    // The row index is read again after posting instead of reusing the index from before the post.
    ASSERT_GE(row, 0);
    EXPECT_EQ(model->data(model->index(row, alan)).toString(), QStringLiteral("deneme"));
    ASSERT_TRUE(model->setData(model->index(row, deger), QStringLiteral("ikinci")));
    ASSERT_TRUE(nav.postRecord());
    // A count of 1 proves the second post updated the stored row rather than inserting another
    // one.
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(*) from genel_ayarlar")).toInt(), 1);
    EXPECT_EQ(t.db().scalar(QStringLiteral("select DegerSTR from genel_ayarlar where Alan='deneme'")).toString(),
              QStringLiteral("ikinci"));

    ASSERT_TRUE(nav.deleteRecord(false));
    // After the delete the table must be empty, so the single row written by both posts is the one
    // removed.
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(*) from genel_ayarlar")).toInt(), 0);
}

} // namespace
