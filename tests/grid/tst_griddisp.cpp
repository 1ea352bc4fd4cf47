// Grid layouts: pages read from GridDisp, laid onto grids and re-applied; the page cache
// built from GridList, layout by grid type with hidden cost and secret columns, and the
// storing of column widths.

#include "FlexGrid.h"
#include "PdfText.h"
#include "ReportSheet.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsGridDisp.h"
#include "mdlGrid.h"
#include "SysDataServices.h"
#include "mdlParmSet.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QListWidget>
#include <QtTest>

namespace tst_griddisp
{
using GridTest::Col;

// Each test that opens a database calls reset right after it, before grid types are added. Tests
// of the page cache also set gSoftID and the module list before InitGridDispFromDB, because the
// list decides which grid types that call caches.
class TstGridDisp : public QObject
{
    Q_OBJECT

private:
    // Clears what outlives a test in globals: cached pages, registered services and rights. The
    // old log file is deleted as well, so the tests can count log lines from zero.
    void reset()
    {
        gGridDispCol.Clear();
        ResetSysDataServices();
        gPermDict.clear();
        gUserID = 1;
        GridTest::EnableLog();
    }

private slots:
    void init() { ResetRunState(); }

    void createPage()
    {
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        QVERIFY(GridTest::AddGridType(9001, 1, {{"Code", "编号"}, {"Name", "名称"}, {"code", "重复"}, {"Qty", "数量", 5}}));
        clsGridDisp empty;
        QVERIFY(!empty.CreatePage(9999));
        QCOMPARE(empty.Count(), 0);

        clsGridDisp page;
        QVERIFY(page.CreatePage(9001));
        // The duplicate key (letter case ignored) is skipped with one log line.
        QCOMPARE(page.Count(), 3);
        QCOMPARE(page.Item(1)->Key, QStringLiteral("Code"));
        QCOMPARE(page.Item(1)->Caption, QStringLiteral("编号"));
        // Positions count accepted columns from 1. Qty was the fourth row in GridDisp but is item
        // 3, because the skipped duplicate takes no place.
        QCOMPARE(page.Item(3)->Key, QStringLiteral("Qty"));
        QCOMPARE(page.Item(QStringLiteral("QTY"))->DataType, 5);
        QVERIFY(!page.Item(4));
        QVERIFY(!page.Item(QStringLiteral("missing")));
        const QStringList log = GridTest::LogLines();
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().contains(QStringLiteral("clsGridDisp.CreatePage")));

        // Loading again adds nothing new: every key is taken.
        QVERIFY(page.CreatePage(9001));
        QCOMPARE(page.Count(), 3);
        QCOMPARE(page.ListBoxItems(),
                 QStringList({QStringLiteral("Code|编号"), QStringLiteral("Name|名称"), QStringLiteral("Qty|数量")}));
    }

    void rowHeight()
    {
        clsGridDisp page;
        // Zero stands for no height of its own and reads back as 300.
        page.SetRowHeightMin(0);
        QCOMPARE(page.GetRowHeightMin(), 300);
        page.SetRowHeightMin(200);
        FlexGrid g;
        // The grid receives the 200 as it was set, while both getters report 300 afterwards.
        page.LoadToGrid(g, true);
        QCOMPARE(g.RowHeightMin(), 200);
        QCOMPARE(page.GetRowHeightMin(), 300);
        QCOMPARE(page.RowHeightMinStored(), 300);
    }

    void loadToGrid_data()
    {
        QTest::addColumn<int>("fixRows");
        QTest::addColumn<int>("headerHeight");
        // The header height depends on the number of header rows: a single row gets 350, two rows
        // get 250 each, 500 together.
        QTest::newRow("one header row") << 1 << 350;
        QTest::newRow("two header rows") << 2 << 250;
    }
    void loadToGrid()
    {
        QFETCH(int, fixRows);
        QFETCH(int, headerHeight);
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        QVERIFY(GridTest::AddGridType(9002, fixRows, {{"Code", "编号"}, {"Amount", "金额", 5, 1200, true}}));
        clsGridDisp page;
        // Set by hand because this page does not come from the cache, where InitGridDispFromDB
        // fills in the header rows from GridList.
        page.SetFixRows(fixRows);
        QVERIFY(page.CreatePage(9002));
        FlexGrid g;
        // The eight rows are there to be dropped: a load with captions leaves the header rows
        // only.
        g.SetRows(8);
        page.LoadToGrid(g, true);
        QCOMPARE(g.Rows(), fixRows);
        QCOMPARE(g.FixedRows(), fixRows);
        // The two page columns plus the row-number column 0, so item n of the page is grid column
        // n.
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.FixedCols(), 1);
        QCOMPARE(g.ColWidth(0), 250);
        QCOMPARE(g.ColKey(2), QStringLiteral("Amount"));
        QCOMPARE(g.ColWidth(2), 1200);
        QCOMPARE(g.ColDataType(2), 5);
        QVERIFY(g.ColHidden(2));
        QCOMPARE(g.MergeCells(), int(FlexGrid::mgFixedOnly));
        // Drawing must be on again after a load, or the grid would no longer repaint.
        QCOMPARE(g.Redraw(), 1);
        for (int r = 0; r < fixRows; ++r) {
            QCOMPARE(g.TextMatrix(r, 1), QStringLiteral("编号"));
            QCOMPARE(g.RowHeight(r), headerHeight);
            QVERIFY(g.MergeRow(r));
        }
        int r1, c1, r2, c2;
        // With two header rows the merged range runs from row 0 to row 1, and 1 - 0 + 1 gives the
        // expected 2.
        g.FixedMergeRange(0, 1, r1, c1, r2, c2);
        QCOMPARE(r2 - r1 + 1, fixRows);  // the caption fills the column's whole header

        // Without captions the grid keeps its rows and headers.
        FlexGrid keep;
        keep.SetRows(3);
        keep.SetTextMatrix(0, 1, QStringLiteral("old"));
        keep.SetTextMatrix(2, 1, QStringLiteral("data"));
        // Keys and hidden flags are still applied with false; only the rows and their text are
        // left alone.
        page.LoadToGrid(keep, false);
        QCOMPARE(keep.Rows(), 3);
        QCOMPARE(keep.TextMatrix(0, 1), QStringLiteral("old"));
        QCOMPARE(keep.TextMatrix(2, 1), QStringLiteral("data"));
        QCOMPARE(keep.ColKey(2), QStringLiteral("Amount"));
        QVERIFY(keep.ColHidden(2));

        // An empty page leaves the fixed row-number column only.
        clsGridDisp none;
        FlexGrid bare;
        none.LoadToGrid(bare, true);
        QCOMPARE(bare.Cols(), 1);
    }

    void updateGridDispEx()
    {
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        QVERIFY(GridTest::AddGridType(9003, 1, {{"A", "甲", 8, 500}, {"B", "乙", 8, 600}, {"C", "丙", 8, 700}}));
        clsGridDisp page;
        QVERIFY(page.CreatePage(9003));
        FlexGrid g;
        g.SetCols(4);
        g.SetFixedRows(2);
        g.SetColKey(1, QStringLiteral("C"));
        g.SetColKey(2, QStringLiteral("a"));
        g.SetColKey(3, QStringLiteral("B"));
        g.SetTextMatrix(2, 2, QStringLiteral("a-data"));
        // The grid order C, a, B becomes the page order A, B, C. Columns are matched by key
        // without regard to case and moved with their contents, so "a-data" travels from column 2
        // to column 1, and the key takes the page's spelling.
        page.UpdateGridDispEx(&g);
        // Here the header row count goes from the grid to the page, the reverse of LoadToGrid.
        QCOMPARE(page.GetFixRows(), 2);
        QCOMPARE(g.ColKey(1), QStringLiteral("A"));
        QCOMPARE(g.ColKey(2), QStringLiteral("B"));
        QCOMPARE(g.ColKey(3), QStringLiteral("C"));
        QCOMPARE(g.ColWidth(3), 700);
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("a-data"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("甲"));

        // A page key missing from the grid: the columns before it are done, the rest stay.
        FlexGrid part;
        part.SetCols(3);
        part.SetColKey(1, QStringLiteral("X"));
        part.SetColKey(2, QStringLiteral("A"));
        part.SetColWidth(1, 111);
        // A is found in column 2 and moved to column 1, which pushes X and its width 111 to column
        // 2. B is not in the grid, so the work ends there.
        page.UpdateGridDispEx(&part);
        QCOMPARE(part.ColKey(1), QStringLiteral("A"));
        QCOMPARE(part.ColKey(2), QStringLiteral("X"));
        QCOMPARE(part.ColWidth(2), 111);
        // Stopping early must still leave drawing switched on.
        QCOMPARE(part.Redraw(), 1);
    }

    void cache()
    {
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        QVERIFY(GridTest::AddGridType(9004, 2, {{"Code", "编号"}}, 27, 400, 1));
        QVERIFY(GridTest::AddGridType(9005, 1, {{"Code", "编号"}}, 55));
        gSoftID = 27;
        gSoftParm().StrGridListIndex = QStringLiteral("0,27");
        InitGridDispFromDB();
        const clsGridDispPtr page = gGridDispCol.Page(9004);
        QVERIFY(page);
        QCOMPARE(page->Count(), 0);  // columns come at the first use
        QCOMPARE(page->GetFixRows(), 2);
        QCOMPARE(page->GetRowHeightMin(), 400);
        QCOMPARE(page->GetWordWrap(), 1);
        // Item takes the cache key as text, the grid type followed by K, while Page takes the
        // number.
        QVERIFY(gGridDispCol.Item(QStringLiteral("9004K")));
        QVERIFY(!gGridDispCol.Page(9005));  // another module's grid type

        // A module list that is not a list of numbers never reaches SQL.
        gSoftParm().StrGridListIndex = QStringLiteral("0) Or (1=1");
        InitGridDispFromDB();
        // The count of 0 also shows that a new fill drops the pages of the previous one, 9004
        // among them.
        QCOMPARE(gGridDispCol.Count(), 0);
        // Unusable items are dropped one by one: x goes, while 27 and 55 stay in spite of the
        // blank. The text before had no comma, so it was one bad item and nothing was left.
        gSoftParm().StrGridListIndex = QStringLiteral("27, x,55");
        InitGridDispFromDB();
        QVERIFY(gGridDispCol.Page(9004));
        QVERIFY(gGridDispCol.Page(9005));
    }

    void cacheDuplicateGridType()
    {
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        // A GridList of an older structure: no key on GridType and no option columns.
        DbAdo &db = *gDbSys;
        QVERIFY(db.ExecuteSql(QStringLiteral("Drop Table GridList")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Create Table GridList (GridType Int, SoftID Int)")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into GridList (GridType, SoftID) Values (9010, 27)")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into GridList (GridType, SoftID) Values (9011, 27)")));
        // The same grid type again under module 0. Both modules are in the list below, so both
        // rows are read and collide.
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into GridList (GridType, SoftID) Values (9011, 0)")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into GridList (GridType, SoftID) Values (9012, 27)")));
        gSoftID = 27;
        gSoftParm().StrGridListIndex = QStringLiteral("0,27");
        InitGridDispFromDB();
        // Four rows give three pages: the second 9011 is skipped with one log line, and 9012 is
        // still loaded.
        QCOMPARE(gGridDispCol.Count(), 3);
        QVERIFY(gGridDispCol.Page(9012));
        // With no option columns in GridList the page has 0 header rows and the height of 300.
        QCOMPARE(gGridDispCol.Page(9012)->GetFixRows(), 0);
        QCOMPARE(gGridDispCol.Page(9012)->GetRowHeightMin(), 300);
        QCOMPARE(GridTest::LogLines().size(), 1);
    }

    void initGridByType()
    {
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        QVERIFY(GridTest::AddGridType(9020, 1, {{"CostPrice", "成本价", 5}, {"Name", "名称"}, {"SumCost", "成本", 5},
                                                {"Tel", "电话"}, {"Addr", "地址"}}));
        gSoftID = 27;
        gSoftParm().StrGridListIndex = QStringLiteral("27");
        InitGridDispFromDB();

        FlexGrid g;
        g.SetName(QStringLiteral("grdPage"));
        g.SetTag(QStringLiteral("keep"));
        // Grid type 0 means no layout at all, so even the Tag stays as it was.
        InitGridByType(g, 0, true, 0);
        QCOMPARE(g.Tag(), QStringLiteral("keep"));

        InitGridByType(g, 9020, true, 0);
        QCOMPARE(g.Tag(), QStringLiteral("9020"));
        QCOMPARE(g.Cols(), 6);
        // reset left no rights entries, and without an entry for the cost right nothing is hidden.
        for (int c = 1; c < 6; ++c)
            QVERIFY(!g.ColHidden(c));

        // Cost columns hidden from an operator without right 1245 operation 6, column 0 never.
        GridTest::SetRight(kRightGoodsCost, QStringLiteral("AAAAAXA"));
        InitGridByType(g, 9020, true, 0);
        QVERIFY(g.ColHidden(1));
        QVERIFY(g.ColHidden(3));
        QVERIFY(!g.ColHidden(0));
        QVERIFY(!g.ColHidden(2));

        // A grid type outside the cache keeps the grid's columns but gets its Tag.
        InitGridByType(g, 9999, true, 0);
        QCOMPARE(g.Cols(), 6);
        QCOMPARE(g.Tag(), QStringLiteral("9999"));
    }

    void secretCols_data()
    {
        QTest::addColumn<QString>("parm");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<bool>("telHidden");
        QTest::addColumn<bool>("addrHidden");
        QTest::newRow("two keys") << "Tel|Addr|" << true << true << true;
        // A key counts only when a bar closes it: "Tel|Addr" yields Tel alone, and Addr stays
        // visible.
        QTest::newRow("final bar missing") << "Tel|Addr" << true << true << false;
        QTest::newRow("empty") << "" << true << false << false;
        QTest::newRow("right granted") << "Tel|Addr|" << false << false << false;
    }
    void secretCols()
    {
        QFETCH(QString, parm);
        QFETCH(bool, denied);
        QFETCH(bool, telHidden);
        QFETCH(bool, addrHidden);
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        QVERIFY(GridTest::AddGridType(9021, 1, {{"Name", "名称"}, {"Tel", "电话"}, {"Addr", "地址"}}));
        ResetParmSet();
        // The list of secret keys is looked up under the grid type followed by fieldcrypt, so this
        // name must match type 9021.
        QVERIFY(SetSysParm(QStringLiteral("9021fieldcrypt"), parm));
        gSoftID = 27;
        gSoftParm().StrGridListIndex = QStringLiteral("27");
        InitGridDispFromDB();
        // 3001 is the right passed to InitGridByType below; the sixth place again decides between
        // denied and granted.
        GridTest::SetRight(3001, denied ? QStringLiteral("AAAAAXA") : QStringLiteral("AAAAAAA"));
        FlexGrid g;
        InitGridByType(g, 9021, true, 3001);
        QCOMPARE(g.ColHidden(2), telHidden);
        QCOMPARE(g.ColHidden(3), addrHidden);
        // Right id 0 hides nothing.
        InitGridByType(g, 9021, true, 0);
        QVERIFY(!g.ColHidden(2));
    }

    void shippedGridTypes()
    {
        TESTDB_OPEN(env, TestDb::Local);
        reset();
        gSoftID = 27;
        gSoftParm().StrGridListIndex = QStringLiteral("0,27");
        InitGridDispFromDB();
        // No grid type is added in this test, so an empty log shows that the rows supplied with
        // the database load without a duplicate.
        QVERIFY(GridTest::LogLines().isEmpty());
        FlexGrid g;
        g.SetName(QStringLiteral("grdPage"));
        InitGridByType(g, 27, true, 0);
        QCOMPARE(g.FixedRows(), 2);
        QCOMPARE(g.ColKey(1), QStringLiteral("Code"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("名称"));
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("ID"))));
        InitGridByType(g, 110, true, 0);
        QCOMPARE(g.ColKey(2), QStringLiteral("OccurTime"));
        // A bill line's discount worked out from its prices (a third) shows at two decimals,
        // not as the fifteen digits its narrow column would cut.
        InstallGridFormatter();
        InitGridByType(g, 130, true, 0);
        g.SetRows(2);
        const int agio = g.ColIndex(QStringLiteral("Agio"));
        QVERIFY(agio > 0);
        g.SetTextMatrix(1, agio, Vb::NumToText(1.0 / 3.0));
        QCOMPARE(g.DisplayText(1, agio), QStringLiteral("0.33"));

        // The data layer reads the same cache through its grid-layout slot, once the grid
        // layer has registered it.
        QList<GridLayoutColumn> cols;
        ResetSysDataServices();
        // This fails although the page cache is filled, because the data layer reaches the cache
        // only through the registered service.
        QVERIFY(!GridLayoutOf(110, cols));
        RegisterGridServices();
        QVERIFY(GridLayoutOf(110, cols));
        // The list has no entry for the row-number column, so index 1 here is grid column 2 above.
        QCOMPARE(cols.at(1).Key, QStringLiteral("OccurTime"));
        QCOMPARE(cols.at(1).DataType, 7);
        QVERIFY(cols.at(0).Hidden);
        QVERIFY(!GridLayoutOf(9999, cols));
    }

    void cellFormats_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The data type picks the treatment: 5 is formatted as a number and 7 as a date, while 8
        // shows its text unchanged even with a number format set. Text in a number column that is
        // not a number also passes through.
        QTest::newRow("number") << 5 << "0.00" << "1.5" << "1.50";
        QTest::newRow("grouped number") << 5 << "#,##0.00" << "1250" << "1,250.00";
        QTest::newRow("not a number") << 5 << "0.00" << "abc" << "abc";
        QTest::newRow("date") << 7 << "yyyy-mm-dd" << "2024-01-05 10:20:00" << "2024-01-05";
        QTest::newRow("text") << 8 << "0.00" << "12" << "12";
        QTest::newRow("no format") << 5 << "" << "1.5" << "1.5";
        // A price stored at more decimals than shown rounds half to the even digit on the
        // decimal value, as the amount beside it was rounded.
        QTest::newRow("tie down to even") << 5 << "0.00" << "2.665" << "2.66";
        // The double nearest to 2.675 lies just below it, so rounding the binary value would give
        // 2.67. On the decimal digits it is a tie after an odd 7, which goes up to 2.68.
        QTest::newRow("tie up to even") << 5 << "0.00" << "2.675" << "2.68";
        QTest::newRow("member's price") << 5 << "0.00" << "15.165" << "15.16";
        // Just past the middle there is no tie, so the nearer 2.67 wins.
        QTest::newRow("no tie") << 5 << "0.00" << "2.6651" << "2.67";
        QTest::newRow("negative tie down") << 5 << "0.00" << "-2.665" << "-2.66";
        QTest::newRow("negative tie up") << 5 << "0.00" << "-2.675" << "-2.68";
        QTest::newRow("grouped tie") << 5 << "#,##0.00" << "1234.565" << "1,234.56";
        // The tie goes to the even 0, and the minus sign must disappear with the last digit.
        QTest::newRow("negative to nothing") << 5 << "0.00" << "-0.005" << "0.00";
        // The same rule without decimals: 2 is even, so 2.5 goes down.
        QTest::newRow("whole tie") << 5 << "0" << "2.5" << "2";
    }
    void cellFormats()
    {
        QFETCH(int, dataType);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        InstallGridFormatter();
        FlexGrid g;
        g.SetColDataType(1, dataType);
        g.SetColFormat(1, format);
        g.SetTextMatrix(1, 1, text);
        // The format shows in DisplayText, so the check reads that and not the cell's stored text.
        QCOMPARE(g.DisplayText(1, 1), shown);
    }

    // The printed grid says what the screen shows: a price and its amount beside it, each
    // rounded half to even, on the page as in the cells.
    void pricesPrintAsShown()
    {
        InstallGridFormatter();
        FlexGrid g;
        g.SetCols(3);
        g.SetFixedRows(1);
        // There is no row-number column here: column 0 holds the name, which starts each printed
        // line.
        g.SetFixedCols(0);
        g.SetColKey(0, QStringLiteral("CLName"));
        g.SetColKey(1, QStringLiteral("CJPrice"));
        g.SetColKey(2, QStringLiteral("SumP"));
        for (int c = 1; c < 3; ++c) {
            g.SetColDataType(c, 5);
            g.SetColFormat(c, QStringLiteral("0.00"));
            g.SetColWidth(c, 1500);
        }
        g.SetColWidth(0, 1500);
        const QStringList head{QStringLiteral("名称"), QStringLiteral("成交价"), QStringLiteral("金额")};
        // Prices are stored with three decimals and amounts already rounded to two. Each pair must
        // read the same once the price is rounded, for example 2.665 beside 2.66.
        const QList<QStringList> rows{{QStringLiteral("可乐"), QStringLiteral("2.665"), QStringLiteral("2.66")},
                                      {QStringLiteral("毛巾"), QStringLiteral("2.675"), QStringLiteral("2.68")},
                                      {QStringLiteral("会员茶"), QStringLiteral("15.165"), QStringLiteral("15.16")},
                                      {QStringLiteral("退水"), QStringLiteral("-2.665"), QStringLiteral("-2.66")}};
        g.SetRows(1 + int(rows.size()));
        for (int c = 0; c < 3; ++c)
            g.SetTextMatrix(0, c, head.at(c));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                g.SetTextMatrix(r + 1, c, rows.at(r).at(c));
        QCOMPARE(g.DisplayText(1, 1), QStringLiteral("2.66"));
        QCOMPARE(g.DisplayText(3, 1), QStringLiteral("15.16"));

        ReportSheet sheet;
        QVERIFY(sheet.BuildFromGrid(&g, QStringLiteral("消费明细"), ReportParams()));
        QString why;
        const QStringList pages = PdfText::PrintedPages(sheet, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        const QString page = pages.join(QString());
        // These are patterns: a blank followed by a plus matches one or more blanks. In the last
        // one the plus belongs to the blank and the minus to the number.
        for (const char *line : {"可乐 +2.66 +2.66", "毛巾 +2.68 +2.68", "会员茶 +15.16 +15.16", "退水 +-2.66 +-2.66"}) {
            // The match must fill a whole printed line, so an extra digit or a further column
            // would make it fail.
            const QRegularExpression shown(QStringLiteral("(^|\\n)\\s*") + QString::fromUtf8(line) + QStringLiteral("\\s*(\\n|$)"));
            QVERIFY2(shown.match(page).hasMatch(), qPrintable(QString::fromUtf8(line) + QStringLiteral(" in:\n") + page));
        }
        // Rounding half up would print 2.665 as 2.67 and 15.165 as 15.17, so neither text may
        // occur anywhere on the pages.
        QVERIFY2(!page.contains(QStringLiteral("2.67")) && !page.contains(QStringLiteral("15.17")), qPrintable(page));
    }

    void saveWidths_data() { TestDb::AddKinds(); }
    void saveWidths()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        reset();
        // Both columns start at the default width of 1000, so the widths set below are real
        // changes.
        QVERIFY(GridTest::AddGridType(9030, 1, {{"Code", "编号"}, {"Name's", "名称"}}));
        gSoftID = 27;
        gSoftParm().StrGridListIndex = QStringLiteral("27");
        InitGridDispFromDB();
        FlexGrid one, two;
        InitGridByType(one, 9030, true, 0);
        one.SetColWidth(1, 1500);
        one.SetColWidth(2, 2500);  // a key with a quote is stored too
        one.SetRowHeightMin(420);
        one.SetWordWrap(true);
        SaveGridColWidth(&one, 9030);
        const RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select Width From GridDisp Where GridType=9030 Order By OrderNo"));
        QVERIFY(rs && rs->RecordCount() == 2);
        QCOMPARE(rs->Value(0).toInt(), 1500);
        rs->MoveNext();
        QCOMPARE(rs->Value(0).toInt(), 2500);
        // The save updates the cached page too, so the next layout gets the new values without
        // refilling the cache.
        const clsGridDispPtr page = gGridDispCol.Page(9030);
        QCOMPARE(page->Item(1)->Width, 1500);
        QCOMPARE(page->GetRowHeightMin(), 420);
        QCOMPARE(page->GetWordWrap(), 1);
        // The other window laying out the same grid type uses the stored widths.
        InitGridByType(two, 9030, true, 0);
        QCOMPARE(two.ColWidth(2), 2500);
        // Only what this window's user dragged is written: a width another workstation stored
        // meanwhile for a column left alone here stays.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set Width = 1800 Where GridType = 9030 And Key = 'Code'")));
        // Column 1 of this grid was laid out at 1500 and has not been touched since. Writing it as
        // well would overwrite the 1800 just stored; only the change of column 2 from 2500 to 2600
        // may go out.
        two.SetColWidth(2, 2600);
        SaveGridColWidth(&two, 9030);
        const RecordsetPtr after = gDbSys->OpenRecordset(QStringLiteral("Select Width From GridDisp Where GridType=9030 Order By OrderNo"));
        QVERIFY(after && after->RecordCount() == 2);
        QCOMPARE(after->Value(0).toInt(), 1800);
        after->MoveNext();
        QCOMPARE(after->Value(0).toInt(), 2600);
        // After the save this grid also takes over the width stored elsewhere, going from 1500 to
        // 1800.
        QCOMPARE(two.ColWidth(1), 1800);
        // No check follows these two calls: it is enough that a null grid and grid type 0 are
        // accepted without a crash.
        SaveGridColWidth(nullptr, 9030);
        SaveGridColWidth(&two, 0);
    }
};

SPADESK_TEST_MAIN(TstGridDisp)
} // namespace tst_griddisp
#include "tst_griddisp.moc"
