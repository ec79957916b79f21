// The live grid pieces on a real database: live table, navigator through proxies, row binder,
// unsaved edits on a re-read, focus keeping. What is posted is what is stored.
#include "DataGrid.h"
#include "GridFilterProxy.h"
#include "GridSetup.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
#include "OffscreenApp.h"
#include "RecordNavigator.h"
#include "RowBinder.h"
#include "TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A grid of the test table with its navigator, as a screen has it.
struct Screen {
    // view is declared before model, so it already exists when it becomes the model's parent and
    // later owns it.
    explicit Screen(Db& db) : model(new LiveTableModel(db, QStringLiteral("kalem"), &view)) {
        view.setModel(model);
        nav.attach(&view);
    }
    struct Parts {
        QTableView& view;
        LiveTableModel& model;
        RecordNavigator& nav;
    };
    Parts& parts() { return m_parts; }
    QTableView view;
    LiveTableModel* model;
    RecordNavigator nav;
    // Must stay declared after view, model and nav, because it binds references to them and
    // dereferences model.
    Parts m_parts{view, *model, nav};
};

// The same through a DataGrid (sort and filter proxy), sorted by name from Z to A.
struct SortedScreen {
    // model is declared before grid, so the grid gets a constructed model. Rows are read before
    // the Z-to-A sort on Adi.
    explicit SortedScreen(Db& db) : model(db, QStringLiteral("kalem")), grid(&model) {
        model.select();
        grid.view()->sortByColumn(model.fieldIndex(QStringLiteral("Adi")), Qt::DescendingOrder);
        nav.attach(grid.view());
    }
    struct Parts {
        LiveTableModel* model;
        QTableView& view;
        GridFilterProxy& proxy;
        RecordNavigator& nav;
    };
    Parts& parts() { return m_parts; }
    LiveTableModel model;
    DataGrid grid;
    RecordNavigator nav;
    Parts m_parts{&model, *grid.view(), *grid.proxy(), nav};
};

class LiveGridTest : public ::testing::Test {
protected:
    // kalem has defaults for every field (Adi 'Yeni', Adet 5, Aktif 1, Tarih NULL, Grup 0), while
    // bos has only nullable columns besides its id.
    void SetUp() override {
        ensureOffscreenApp();
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        ASSERT_TRUE(t.db().run(QStringLiteral(
            "create table kalem (id int unsigned not null auto_increment primary key, Adi varchar(30) default 'Yeni', "
            "Adet int not null default 5, Aktif tinyint(1) default '1', Tarih date default null, "
            "Grup int not null default 0) engine=MyISAM")));
        ASSERT_TRUE(t.db().run(QStringLiteral("create table bos (id int unsigned not null auto_increment primary key, "
                                              "Notu varchar(20) default null) engine=MyISAM")));
        // Every box is recorded and answered at once, so no dialog blocks the offscreen run. Tests
        // then check boxes.
        MessageBoxes::setInterceptor([this](const MessageBoxes::Box& b) {
            boxes << b;
            return true;
        });
    }
    // Both interceptors are set through MessageBoxes' static functions, so they are cleared to
    // keep them out of the next test.
    void TearDown() override {
        MessageBoxes::setInterceptor({});
        MessageBoxes::setAnswerInterceptor({});
    }
    void addRows(const QStringList& names) {
        for (const QString& n : names)
            ASSERT_TRUE(t.db().run(QStringLiteral("insert into kalem (Adi, Adet) values (?, ?)"), {n, n.size()}));
    }
    // The default condition "1" counts every row.
    int count(const QString& where = QStringLiteral("1")) {
        return t.db().scalar(QStringLiteral("select count(*) from kalem where ") + where).toInt();
    }
    int col(LiveTableModel* m, const char* f) { return m->fieldIndex(QString::fromLatin1(f)); }

    TestDatabase t;
    QList<MessageBoxes::Box> boxes;
};

TEST_F(LiveGridTest, APendingRowStartsWithTheDefaultsAndIsWrittenOnlyByPost) {
    addRows({QStringLiteral("Başka grup")});
    LiveTableModel m(t.db(), QStringLiteral("kalem"));
    // The model shows only rows of master 7, and new rows take Grup 7.
    m.setMaster(QStringLiteral("grup"), 7);
    ASSERT_TRUE(m.select());
    // "Başka grup" has Grup 0 and is hidden.
    ASSERT_EQ(m.rowCount(), 0);   // only the master's rows
    const int row = m.insertPending();
    ASSERT_EQ(row, 0);
    EXPECT_TRUE(m.isPendingInsert(row));
    // The pending row is filled from the table's column defaults and the master value.
    EXPECT_EQ(m.value(row, QStringLiteral("Adi")).toString(), QStringLiteral("Yeni"));
    EXPECT_EQ(m.value(row, QStringLiteral("Adet")).toInt(), 5);
    EXPECT_EQ(m.value(row, QStringLiteral("Grup")).toInt(), 7);
    // A view closing its editor calls submit(): the pending row must still wait for Post.
    EXPECT_TRUE(m.submit());
    // submit() returned true, yet the table still holds only the original row.
    EXPECT_EQ(count(), 1);

    ASSERT_TRUE(m.setData(m.index(row, col(&m, "Adet")), 9));
    // Deleting another row while a new one waits: the new one is posted first, the delete written.
    LiveTableModel other(t.db(), QStringLiteral("kalem"));
    ASSERT_TRUE(other.select());
    ASSERT_EQ(other.insertPending(), 1);
    ASSERT_TRUE(other.removeRow(0)) << other.lastError().text().toStdString();
    EXPECT_EQ(count(QStringLiteral("Adi='Başka grup'")), 0);
    EXPECT_EQ(count(QStringLiteral("Adi='Yeni' and Grup=0")), 1);
    ASSERT_TRUE(m.post()) << m.lastError().text().toStdString();
    // Fields that were not edited are stored with their defaults: Aktif 1, Tarih NULL.
    EXPECT_EQ(count(QStringLiteral("Adi='Yeni' and Adet=9 and Aktif=1 and Grup=7 and Tarih is null")), 1);
    EXPECT_FALSE(m.isPendingInsert(row));
    EXPECT_GT(m.value(row, QStringLiteral("id")).toInt(), 0);   // the server's number is shown

    // A table whose every column defaults to NULL still takes a row.
    LiveTableModel bos(t.db(), QStringLiteral("bos"));
    ASSERT_TRUE(bos.select());
    ASSERT_EQ(bos.insertPending(), 0);
    ASSERT_TRUE(bos.post()) << bos.lastError().text().toStdString();
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(*) from bos")).toInt(), 1);
}

TEST_F(LiveGridTest, CancelDropsAPendingRowAndAnEdit) {
    addRows({QStringLiteral("Kalem")});
    Screen s(t.db());
    ASSERT_TRUE(s.model->select());
    auto& [view, m, nav] = s.parts();
    ASSERT_TRUE(nav.insertRecord());
    // The new record is appended after the single existing row.
    EXPECT_EQ(nav.currentRow(), 1);
    ASSERT_TRUE(m.setData(m.index(1, col(&m, "Adi")), QStringLiteral("Vazgeçilen")));
    nav.cancelRecord();
    // Cancel removed the pending row from the model.
    EXPECT_EQ(m.rowCount(), 1);
    ASSERT_TRUE(m.setData(m.index(0, col(&m, "Adi")), QStringLiteral("Değişmeyen")));
    // Cancel reverts the edit of a stored row. Neither change reaches the table, and no box is
    // shown.
    nav.cancelRecord();
    ASSERT_TRUE(m.select());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("Adi='Kalem'")), 1);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(LiveGridTest, NavigatorWorksOnTableRowsThroughASortedFilteredProxy) {
    addRows({QStringLiteral("Armut"), QStringLiteral("Çilek"), QStringLiteral("Elma"), QStringLiteral("Incir")});
    SortedScreen s(t.db());
    auto& [m, view, proxy, nav] = s.parts();
    // Like with % wildcards keeps names containing r. Sorted Z to A, only Incir and Armut remain.
    proxy.setGroups({{{col(m, "Adi"), FilterCondition::Like, QStringLiteral("%r%")}}});
    proxy.setActive(true);   // Incir, Armut
    ASSERT_EQ(proxy.rowCount(), 2);

    view.setCurrentIndex(proxy.index(0, col(m, "Adi")));
    // currentRow is the table model's row, which is why it is read through m rather than the
    // proxy.
    const int first = nav.currentRow();
    ASSERT_GE(first, 0);
    EXPECT_EQ(m->value(first, QStringLiteral("Adi")).toString(), QStringLiteral("Incir"));

    // Delete removes the record in focus, not the table's row of the same number.
    const QString doomed = m->value(first, QStringLiteral("Adi")).toString();
    // The focused record is Incir, whatever row number it has in the table.
    ASSERT_TRUE(nav.deleteRecord(true));
    EXPECT_EQ(count(QStringLiteral("Adi='") + doomed + QLatin1Char('\'')), 0);
    EXPECT_EQ(count(), 3);

    // A new row shows (and keeps the focus) although the filter would hide it; Post writes it.
    ASSERT_TRUE(nav.insertRecord());
    const int added = nav.currentRow();
    ASSERT_TRUE(m->isPendingInsert(added));
    // The view's index is mapped down through the proxy to the same table row.
    EXPECT_EQ(ModelChain::toBottom(view.currentIndex()).row(), added);
    // The edit goes through the proxy. Adet is left at its default of 5.
    ASSERT_TRUE(proxy.setData(view.currentIndex().siblingAtColumn(col(m, "Adi")), QStringLiteral("Zzz")));
    ASSERT_TRUE(nav.postRecord());
    EXPECT_EQ(count(QStringLiteral("Adi='Zzz' and Adet=5")), 1);
}

TEST_F(LiveGridTest, LeavingAnEditedRowPostsIt) {
    addRows({QStringLiteral("Bir"), QStringLiteral("İki")});
    Screen s(t.db());
    ASSERT_TRUE(s.model->select());
    auto& [view, m, nav] = s.parts();
    ASSERT_TRUE(nav.insertRecord());
    ASSERT_TRUE(m.setData(m.index(2, col(&m, "Adi")), QStringLiteral("Üç")));
    // Moving the focus off the new row 2 posts it without a Post call.
    ModelChain::setCurrentRow(&view, 0);
    EXPECT_EQ(count(QStringLiteral("Adi='Üç'")), 1);
}

TEST_F(LiveGridTest, ARereadNeverDropsAnEditSilently) {
    addRows({QStringLiteral("Bir")});
    Screen s(t.db());
    ASSERT_TRUE(s.model->select());
    auto& [view, m, nav] = s.parts();
    const QModelIndex adi = m.index(0, col(&m, "Adi"));
    struct Case {
        MessageBoxes::Answer answer;
        const char* typed;
        bool refreshed;
        const char* stored;
    };
    // The typed text names the answer for tracing. Cancel refuses the refresh and keeps the edit.
    // No re-reads and drops it. Yes posts it and then re-reads.
    const Case cases[] = {
        {MessageBoxes::Answer::Cancel, "İptal", false, "Bir"},
        {MessageBoxes::Answer::No, "Hayır", true, "Bir"},
        {MessageBoxes::Answer::Yes, "Evet", true, "Evet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int asked = 0;
        // Counts how often the user is asked and checks the caption.
        MessageBoxes::setAnswerInterceptor([&](const MessageBoxes::Box& b) {
            ++asked;
            EXPECT_EQ(b.caption, QStringLiteral("UYARI"));
            return c.answer;
        });
        ASSERT_TRUE(m.setData(adi, QString::fromUtf8(c.typed)));
        EXPECT_EQ(nav.refresh(), c.refreshed);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(t.db().scalar(QStringLiteral("select Adi from kalem")).toString(), QString::fromUtf8(c.stored));
        // The edit stays unsaved only when the refresh was refused.
        EXPECT_EQ(m.isDirty(), !c.refreshed);
        // Clears what is left of the edit so the next case starts clean.
        m.cancel();
    }
    // A screen's own re-read posts instead of dropping.
    ASSERT_TRUE(m.setData(adi, QStringLiteral("Sessiz")));
    // A direct select() posts the edit rather than dropping it or asking.
    ASSERT_TRUE(m.select());
    EXPECT_EQ(count(QStringLiteral("Adi='Sessiz'")), 1);
}

TEST_F(LiveGridTest, RefreshKeepsTheFocusOnTheSameRecord) {
    addRows({QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç")});
    Screen s(t.db());
    s.model->setOrderBy(QStringLiteral("Adi"));
    ASSERT_TRUE(s.model->select());
    auto& [view, m, nav] = s.parts();
    const int uc = m.findRow(QStringLiteral("Adi"), QStringLiteral("Üç"));
    ModelChain::setCurrentRow(&view, uc);
    // Two more rows sort before Üç, so its row number grows, and refresh must follow the record,
    // not the number.
    addRows({QStringLiteral("Altı"), QStringLiteral("Beş")});   // sort before the focused one
    ASSERT_TRUE(nav.refresh());
    EXPECT_EQ(m.value(nav.currentRow(), QStringLiteral("Adi")).toString(), QStringLiteral("Üç"));
}

TEST_F(LiveGridTest, BinderEditsTheRowInFocus) {
    addRows({QStringLiteral("Bir"), QStringLiteral("İki")});
    SortedScreen s(t.db());   // İki first
    auto& [m, view, proxy, nav] = s.parts();
    QLineEdit ad;
    QCheckBox aktif;
    QComboBox grup;
    // The first entry holds a null value. Grup 0 matches no entry, so nothing is selected.
    grup.addItem(QString(), QVariant());
    grup.addItem(QStringLiteral("Üretim"), 3);
    // Has no parent and is deleted by hand at the end. Its minimum date stands for an empty date.
    QDateEdit* tarih = emptyableDateEdit(nullptr);
    RowBinder binder(&proxy, nullptr);
    binder.bind(&ad, QStringLiteral("Adi"));
    binder.bind(&aktif, QStringLiteral("Aktif"));
    binder.bind(&grup, QStringLiteral("Grup"));
    binder.bind(tarih, QStringLiteral("Tarih"));
    // The editors load whichever row the view makes current.
    binder.follow(&view);
    // The editors stay disabled until a row is current.
    EXPECT_FALSE(ad.isEnabled());   // no row yet

    view.setCurrentIndex(proxy.index(0, col(m, "Adi")));
    EXPECT_TRUE(ad.isEnabled());
    EXPECT_EQ(ad.text(), QStringLiteral("İki"));
    EXPECT_TRUE(aktif.isChecked());
    EXPECT_EQ(grup.currentIndex(), -1);   // 0 has no entry
    ad.selectAll();
    QTest::keyClicks(&ad, QStringLiteral("Dort"));
    aktif.click();
    grup.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which only a user's choice emits, so the test emits
    // it as a click would.
    emit grup.activated(1);
    tarih->setDate(QDate(2026, 3, 1));
    // The edits sit in the model and are not written until Post.
    EXPECT_EQ(count(QStringLiteral("Adi='Dort'")), 0);   // pending until posted
    ASSERT_TRUE(nav.postRecord());
    EXPECT_EQ(count(QStringLiteral("Adi='Dort' and Aktif=0 and Grup=3 and Tarih='2026-03-01'")), 1);

    // Another record in focus: the editors follow; an emptied date is stored as NULL.
    view.setCurrentIndex(proxy.index(1, col(m, "Adi")));
    EXPECT_EQ(ad.text(), QStringLiteral("Bir"));
    // Bir's NULL date shows as the editor's minimum date.
    EXPECT_EQ(tarih->date(), tarih->minimumDate());
    ModelChain::setCurrentRow(&view, m->findRow(QStringLiteral("Adi"), QStringLiteral("Dort")));
    // Setting the minimum date empties the field, and Post stores NULL.
    tarih->setDate(tarih->minimumDate());
    ASSERT_TRUE(nav.postRecord());
    EXPECT_EQ(count(QStringLiteral("Adi='Dort' and Tarih is null")), 1);

    // Without the right to change or add: editors show the row but take nothing, Insert refuses.
    binder.setReadOnly(true);
    // Only Refresh stays allowed, so adding and deleting are refused below.
    nav.setAllowed(RecordNavigator::Refresh);
    EXPECT_FALSE(ad.isEnabled());
    EXPECT_EQ(ad.text(), QStringLiteral("Dort"));
    EXPECT_FALSE(nav.insertRecord());
    EXPECT_FALSE(nav.deleteRecord(false));
    // The refused delete left both rows in place.
    EXPECT_EQ(m->rowCount(), 2);
    // The date editor has no parent, so the test deletes it.
    delete tarih;
}

} // namespace
