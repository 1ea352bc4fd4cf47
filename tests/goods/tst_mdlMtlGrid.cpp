// Bill lines in grid rows: writing a line into a row, reading it back, the computed
// columns and filling a grid from SQL on both engines.

#include "GoodsTestUtil.h"
#include "MainWindowService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlMtlGrid.h"

#include <QtTest>

namespace tst_mdlMtlGrid
{
using namespace GoodsTest;

namespace
{
// Takes the main window's place while it lives, so the progress calls made during a load can be
// counted. The destructor installs nullptr again; without that, later tests would report progress
// to a destroyed object.
struct RecordingProgress : MainWindowService
{
    QList<int> values;
    int on = 0;
    int off = 0;
    RecordingProgress() { InstallMainWindow(this); }
    ~RecordingProgress() override { InstallMainWindow(nullptr); }
    void SetProgressOn(const QString &) override { ++on; }
    void SetProgressValue(int v) override { values.append(v); }
    void SetProgressOff(const QString &) override { ++off; }
};

// The tests read -1 as a cell that was given no background colour.
qint64 back(const FlexGrid &g, int row, int col) { return g.Cell(FlexGrid::cpBackColor, row, col).toLongLong(); }
}  // namespace

class TestMtlGrid : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        EnableLog();
    }

    void writeRow()
    {
        FlexGrid g;
        MakeGrid(g, {"Code", "CLName", "Amount", "AmountExec", "QMAmount", "Price", "Agio", "FZUnit", "Extra"}, 1, 3);
        // A null line is refused and the row is left untouched: no object attached and no row
        // number written.
        QVERIFY(!UpdateMtlToGrid(g, nullptr, 1, false));
        QVERIFY(!g.RowObjectBase(1));
        QCOMPARE(g.TextMatrix(1, 0), QString());

        // AmountExec 10 less Amount 4 gives a QMAmount of 6. Price includes tax: 100 at a Cess of
        // 17 shows as 117.
        auto m = Line("A1", 4);
        m->name = QStringLiteral("毛巾");
        m->AmountExec = 10;
        m->Cess = 17;
        m->SetOriginPrice(100);
        QVERIFY(UpdateMtlToGrid(g, m, 2, false));
        // The row holds this very object, not a copy, so later changes to m are changes to the
        // row's line.
        QCOMPARE(g.RowObject<clsMtl>(2), m);
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(Cell(g, 2, "Code"), QStringLiteral("A1"));
        QCOMPARE(Cell(g, 2, "CLName"), QStringLiteral("毛巾"));
        QCOMPARE(Cell(g, 2, "Amount"), QStringLiteral("4"));
        QCOMPARE(Cell(g, 2, "QMAmount"), QStringLiteral("6"));
        QCOMPARE(Cell(g, 2, "Price"), QStringLiteral("117"));
        // A column whose key matches no value of the line stays blank and raises no error.
        QCOMPARE(Cell(g, 2, "Extra"), QString());
        // QMAmount is not held at zero: 0 less 4 is written as -4.
        m->AmountExec = 0;
        UpdateMtlToGrid(g, m, 2, false);
        QCOMPARE(Cell(g, 2, "QMAmount"), QStringLiteral("-4"));

        // A key on column 0 is neither written nor read.
        FlexGrid z;
        // With two heading rows the first line sits at grid row 2, and the number in column 0
        // counts lines, so it reads "1".
        MakeGrid(z, {"Amount"}, 2, 2);
        z.SetColKey(0, "Code");
        QVERIFY(UpdateMtlToGrid(z, m, 2, false));
        QCOMPARE(z.TextMatrix(2, 0), QStringLiteral("1"));
        // If column 0 were read by its key, the row number "1" would end up as the goods code.
        auto r = clsMtl::New();
        UpdateGridRowToMtl(z, 2, r);
        QCOMPARE(r->Code, QString());
        // Neither the unknown column nor the key on column 0 may be handled by way of a logged
        // error.
        QVERIFY(LogText().isEmpty());
    }

    void colours_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("tdFlag");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("editFlag");
        QTest::addColumn<qint64>("head");   // columns 0-3
        QTest::addColumn<qint64>("tail");   // the last column
        // The marks have an order of precedence, which the rows below walk through: an edited line
        // beats a returned one, and a returned one beats an unsaved one.
        QTest::newRow("new line") << false << 0 << 2.0 << 0 << kMtlUnsavedColor << qint64(-1);
        QTest::newRow("saved line") << true << 0 << 2.0 << 0 << qint64(-1) << qint64(-1);
        QTest::newRow("returned") << true << 1 << 2.0 << 0 << kMtlReturnedColor << qint64(-1);
        // A negative amount is coloured like a return even though TDFlag is 0, and this wins over
        // the line being unsaved.
        QTest::newRow("negative, unsaved") << false << 0 << -2.0 << 0 << kMtlReturnedColor << qint64(-1);
        // An edit colours the row through to its last column, while the other marks stop after the
        // leading columns.
        QTest::newRow("edited return") << true << 1 << 2.0 << 1 << kMtlUnsavedColor << kMtlUnsavedColor;
    }
    void colours()
    {
        QFETCH(bool, saved);
        QFETCH(int, tdFlag);
        QFETCH(double, amount);
        QFETCH(int, editFlag);
        QFETCH(qint64, head);
        QFETCH(qint64, tail);
        FlexGrid g;
        MakeGrid(g, {"Code", "Name", "Amount", "Remark", "Memos"}, 1, 1);
        auto m = Line("A1", amount);
        m->IsSaved = saved;
        m->TDFlag = tdFlag;
        m->EditFlag = editFlag;
        QVERIFY(UpdateMtlToGrid(g, m, 1, false));
        QCOMPARE(back(g, 1, 0), head);
        // Column 3 is the last of the leading block and column 5 the last of the grid, so both
        // ends of the coloured range are checked.
        QCOMPARE(back(g, 1, 3), head);
        QCOMPARE(back(g, 1, 5), tail);
    }

    void readRow_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("expected");
        // The line starts with ID 5, so an expected 5 means the cell was passed over. That holds
        // for zero, negative and blank cells.
        QTest::newRow("zero") << "0" << 5;
        QTest::newRow("negative") << "-3" << 5;
        QTest::newRow("empty") << "" << 5;
        QTest::newRow("whole") << "12" << 12;
        // The test for a positive number comes before rounding: 0.4 is above zero and is therefore
        // taken, and then becomes 0.
        QTest::newRow("below a half") << "0.4" << 0;
    }
    void readRow()
    {
        QFETCH(QString, id);
        QFETCH(int, expected);
        FlexGrid g;
        MakeGrid(g, {"ID", "Code", "CLCode", "Name", "CLName", "OriginPrice", "CJPrice", "Cess", "Amount", "Agio",
                     "Price", "SalePrice", "CostPrice", "OrderNo", "Remark"},
                 1, 4);
        // One text for each column, in the order of the keys above. Several of them contradict
        // each other on purpose, so that the checks show which cell wins.
        const QStringList cells = {id, "c1", "c2", "n1", "n2", "10", "7", "17", "12 boxes", "0.9", "11.7", "8",
                                   "abc", "99", "r"};
        for (int i = 0; i < cells.size(); ++i)
            g.SetTextMatrix(3, i + 1, cells.at(i));
        auto m = clsMtl::New();
        m->ID = 5;
        // A value different from the cell's 8, so that the check on SalePrice can tell a read cell
        // from an untouched field.
        m->SalePrice = 1;
        UpdateGridRowToMtl(g, 3, m);
        QCOMPARE(m->ID, expected);
        // Where both columns exist, CLCode wins over Code, but Name wins over CLName.
        QCOMPARE(m->Code, QStringLiteral("c2"));
        QCOMPARE(m->name, QStringLiteral("n1"));
        // The order number is the grid row, not the 99 in the OrderNo cell.
        QCOMPARE(m->OrderNo, 3);
        // A number is read from the start of the text, so "12 boxes" gives 12, while "abc" gives 0
        // and no error.
        QCOMPARE(m->Amount(), 12.0);
        QCOMPARE(m->CostPrice, 0.0);
        // The deal price follows list price and the discount cell; the changed deal price
        // cell is gone.
        QCOMPARE(m->OriginPrice(), 10.0);
        QCOMPARE(m->Agio(), 0.9);
        // 10 x 0.9 = 9; the 7 in the CJPrice cell does not survive.
        QCOMPARE(m->CJPrice(), 9.0);
        QCOMPARE(m->Cess, 17.0);
        // The "Price" cell is the tax-inclusive deal price: it never becomes the goods' sale
        // price; the "SalePrice" cell is.
        QCOMPARE(m->SalePrice, 8.0);
        // Worked out from the deal price, 9 x 1.17 = 10.53, and not read back from the cell's
        // 11.7. The tolerance allows for binary rounding in the product.
        QVERIFY(qAbs(m->Price() - 10.53) < 1e-9);
        QCOMPARE(m->Remark, QStringLiteral("r"));
    }

    void readRowErrors()
    {
        FlexGrid g;
        MakeGrid(g, {"Code", "Name", "AgioFlag", "Remark"}, 1, 1);
        g.SetTextMatrix(1, 1, "A1");
        // Too large for a 32-bit int, so reading AgioFlag fails partway through the row. Code,
        // read earlier, is kept; the error goes to the log and does not reach the caller.
        g.SetTextMatrix(1, 3, "9999999999");
        g.SetTextMatrix(1, 4, "r");
        auto m = clsMtl::New();
        UpdateGridRowToMtl(g, 1, m);
        QCOMPARE(m->Code, QStringLiteral("A1"));
        QCOMPARE(m->AgioFlag, 1);
        QCOMPARE(m->Remark, QString());  // the steps after the failing one do not run
        QVERIFY(LogText().contains("UpdateGridRowToMtl"));

        // The goods-list variant needs its columns: without "Unit" it stops there.
        EnableLog();
        FlexGrid list;
        // Unit is left out of the columns. What is read before it (code, prices, JF, XHType)
        // arrives, 20 x 0.5 = 10 for the deal price included; ProductArea and UseDate come after
        // it and keep their defaults.
        MakeGrid(list, {"Code", "Name", "OriginPrice", "Cess", "Amount", "Agio", "JF", "XHType", "ProductArea", "UseDate"},
                 1, 1);
        const QStringList cells = {"B2", "浴巾", "20", "10", "3", "0.5", "2", "XL", "上海", "7"};
        for (int i = 0; i < cells.size(); ++i)
            list.SetTextMatrix(1, i + 1, cells.at(i));
        auto e = clsMtl::New();
        // Set beforehand to show that the missing column leaves the field alone instead of
        // blanking it.
        e->Unit = QStringLiteral("条");
        UpdateGridRowToMtlEx(list, 1, e);
        QCOMPARE(e->Code, QStringLiteral("B2"));
        QCOMPARE(e->OrderNo, 1);
        QCOMPARE(e->Amount(), 3.0);
        QCOMPARE(e->CJPrice(), 10.0);
        QCOMPARE(e->JF, 2.0);
        QCOMPARE(e->XHType, QStringLiteral("XL"));
        QCOMPARE(e->Unit, QStringLiteral("条"));
        QCOMPARE(e->ProductArea, QString());
        QCOMPARE(e->UseDate, 0);
        // The row is given up at the first missing column, so there is one log entry and not one
        // for each column after it.
        QCOMPARE(LogText().count("UpdateGridRowToMtlEx"), 1);
    }

    void tail()
    {
        MoneyLenScope money(2);
        FlexGrid g;
        MakeGrid(g, {"Amount", "UBAmount", "UAmount1", "Price", "SumP", "SumCess", "SumYH", "Extra"}, 1, 2);
        auto m = Line("A1", 13);
        // One larger unit holds 6, so 13 splits into 2 whole units (UAmount1) and 1 left over
        // (UBAmount).
        m->SetFZUnit(QStringLiteral("瓶=6"));
        m->SetOriginPrice(12.345678);
        QVERIFY(UpdateMtlToGrid(g, m, 1, true));
        // The price is shown with four decimals while the sum follows the money setting of two: 13
        // x 12.345678 = 160.493814, shown as 160.49.
        QCOMPARE(Cell(g, 1, "Price"), QStringLiteral("12.3457"));
        QCOMPARE(Cell(g, 1, "UAmount1"), QStringLiteral("2"));
        QCOMPARE(Cell(g, 1, "UBAmount"), QStringLiteral("1"));
        QVERIFY(m->IsNeedCalcUnit);
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("160.49"));

        m->SetAmount(1);
        // 10.125 and 10.375 are exact in binary, so both are true halves. The sum rounds a half to
        // the even digit: 10.12 down, 10.38 up. Rounding halves up would give 10.13 for the first.
        m->SetOriginPrice(10.125);
        // Changing the line does not redraw its row; the computed cells are stale until this call.
        UpdateTailGridByRow(g, 1);
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("10.12"));
        m->SetOriginPrice(10.375);
        UpdateTailGridByRow(g, 1);
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("10.38"));

        UpdateTailGridByRow(g, 2);   // no line: nothing written
        QCOMPARE(Cell(g, 2, "Amount"), QString());
    }

    void load_data() { TestDb::AddKinds(); }
    void load()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The IDs lie above 9000 so that the queries below can pick out these three goods from
        // whatever else the view returns.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(AddGoods(db, 9000 + i, QStringLiteral("G%1").arg(i), QStringLiteral("商品%1").arg(i), 5 * i));
        RecordingProgress progress;
        FlexGrid g;
        MakeGrid(g, {"Code", "Name", "SalePrice", "Amount"}, 1, 5);
        // The grid starts with five lines and a leftover object in row 2. The load must drop the
        // spare lines and put its own line in that row.
        g.SetRowObject(2, clsMtl::New());
        QVERIFY(LoadMtlRsToGrid(g, db, "Select * From v_PubCJB Where ID > 9000 Order By ID"));
        QCOMPARE(g.Rows(), 4);
        // One step for each record, as a rounded percentage: 1 of 3 is 33, 2 of 3 is 67, 3 of 3 is
        // 100.
        QCOMPARE(progress.values, (QList<int>{33, 67, 100}));
        QCOMPARE(progress.off, 1);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(Cell(g, 3, "Name"), QStringLiteral("商品3"));
        QCOMPARE(Cell(g, 3, "SalePrice"), QStringLiteral("15"));
        QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("3"));
        const clsMtlPtr m = g.RowObject<clsMtl>(2);
        // Lines read from the database count as saved, which is why row 2 carries no colour for
        // unsaved lines.
        QVERIFY(m && m->IsSaved);
        QCOMPARE(m->Code, QStringLiteral("G2"));
        QCOMPARE(back(g, 2, 0), qint64(-1));

        // No records counts as false, just as a failed query does, and the old lines are cleared
        // in both cases. The load in between refills the grid, so that the failing query has
        // something to clear.
        QVERIFY(!LoadMtlRsToGrid(g, db, "Select * From v_PubCJB Where ID < 0"));
        QCOMPARE(g.Rows(), 1);
        QVERIFY(LoadMtlRsToGrid(g, db, "Select * From v_PubCJB Where ID > 9000"));
        QVERIFY(!LoadMtlRsToGrid(g, db, "Select * From No_Such_Table"));
        QCOMPARE(g.Rows(), 1);
        // Four loads, four times off: the progress display is also closed when a load finds
        // nothing or its query fails.
        QCOMPARE(progress.off, 4);
    }
};

SPADESK_TEST_MAIN(TestMtlGrid)
} // namespace tst_mdlMtlGrid
#include "tst_mdlMtlGrid.moc"
