// Bills of materials: the circular check with whole codes, saving a list in one
// transaction, and expanding goods lines into their components, on both engines.

#include "GoodsTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"

#include <QtTest>

namespace tst_mdlMtlBOM
{
using namespace GoodsTest;

namespace
{
// Writes a component row straight into the table, past SaveMtlBOM and its circular check. The
// insert's result is returned so that callers can wrap the call in QVERIFY and stop before testing
// against half a list.
bool addBom(DbAdo &db, int id, const QString &parent, const QString &code, double amount, int order = 1,
            const QString &remark = QString())
{
    return db.ExecuteSqlParams("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo, Remark) Values (?, ?, ?, ?, ?, ?)",
                               {id, parent, code, amount, order, remark});
}

// Codes start at row 1, column 1, because row 0 holds the headings and column 0 is not a named
// column. Amount stays blank, as the circular check goes by codes. An empty list leaves a grid
// with nothing but its heading row.
void fillCodes(FlexGrid &g, const QStringList &codes)
{
    MakeGrid(g, {"Code", "Amount"}, 1, int(codes.size()));
    for (int i = 0; i < codes.size(); ++i)
        g.SetTextMatrix(i + 1, 1, codes.at(i));
}
}  // namespace

class TestMtlBOM : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // P's list holds A; A is made of B, B of P: the report names P, A and P.
    void cycles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QString>("report");
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            // The report is what follows the fixed message text, hence the leading \r. B, whose
            // own list closes the ring, is not named in it.
            QTest::newRow(qPrintable(k + "through two levels")) << kind << QStringList{"A"} << "\rP->A->P";
            QTest::newRow(qPrintable(k + "no cycle")) << kind << QStringList{"C"} << "";
            QTest::newRow(qPrintable(k + "empty list")) << kind << QStringList{} << "";
            // Below XQ lies Q1 made of Q: Q is not XQ.
            QTest::newRow(qPrintable(k + "whole codes")) << kind << QStringList{"XQ"} << "";
        }
    }
    void cycles()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, components);
        QFETCH(QString, report);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBom(db, 1, "A", "B", 1));
        QVERIFY(addBom(db, 2, "B", "P", 1));
        QVERIFY(addBom(db, 3, "C", "D", 1));
        QVERIFY(addBom(db, 4, "XQ", "Q1", 1));
        QVERIFY(addBom(db, 5, "Q1", "Q", 1));
        FlexGrid g;
        fillCodes(g, components);
        // The grid given here is P's list as the user would be editing it; no rows are stored for
        // P itself, so the ring closes through the grid and the stored lists of A and B together.
        QCOMPARE(IsValidBOM(g, "P"), report.isEmpty());
        if (report.isEmpty()) {
            QCOMPARE(env.msg.calls.size(), 0);
        } else {
            QCOMPARE(env.msg.LastText(), QStringLiteral("该物料清单存在循环引用问题！") + report);
        }
        QString text;
        // The single-code check shows no message but hands its chain back in text. For the empty
        // list "C" is checked instead: C is made of D and D of nothing, so the result is valid, as
        // the report column expects.
        QCOMPARE(IsValidBOMCode(components.value(0, "C"), "P", "P", text), report.isEmpty());
        // The same chain is joined with commas here: "\rP->A->P" becomes "\rP,A,P". A valid code
        // must leave text empty.
        QCOMPARE(text, QString(report).replace("->", ","));
    }

    void save_data() { TestDb::AddKinds(); }
    void save()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // OLD shows whether saving replaces the list or adds to it. The row A made of P is what
        // makes a later list naming A circular.
        QVERIFY(addBom(db, 1, "P", "OLD", 1));
        QVERIFY(addBom(db, 2, "A", "P", 1));
        QString error;
        // The list passed in takes the place of the stored one, so two rows remain and OLD is
        // gone. OrderNo comes from the position in the list, counted from 1: C is second and gets
        // 2.
        QVERIFY(SaveMtlBOM("P", {{"B", 2, "r1"}, {"C", 0.5, ""}}, &error));
        RecordsetPtr rs = db.OpenRecordset("Select Code, Amount, OrderNo, Remark From SC_BOM Where ParentCode = 'P' Order By OrderNo");
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value("Code").toString(), QStringLiteral("B"));
        QCOMPARE(rs->Value("Remark").toString(), QStringLiteral("r1"));
        rs->MoveNext();
        QCOMPARE(rs->Value("Amount").toDouble(), 0.5);
        QCOMPARE(rs->Value("OrderNo").toInt(), 2);

        // A circular list, or one naming the goods itself, changes nothing.
        QVERIFY(!SaveMtlBOM("P", {{"D", 1, ""}, {"A", 1, ""}}, &error));
        // D alone would pass, yet one bad component refuses the whole list. A's list names P
        // directly, and as in cycles the component that closes the ring is left out of the chain,
        // which gives P->P.
        QCOMPARE(error, QStringLiteral("该物料清单存在循环引用问题！\rP->P"));
        // Codes are compared without regard to case, so "p" in P's own list counts as P naming
        // itself.
        QVERIFY(!SaveMtlBOM("P", {{"p", 1, ""}}, &error));
        rs = db.OpenRecordset("Select Code From SC_BOM Where ParentCode = 'P' Order By OrderNo");
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("B"));
    }

    void expand_data() { TestDb::AddKinds(); }
    void expand()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        MoneyLenScope money(2);
        DbAdo &db = *env.Db();
        QVERIFY(AddGoods(db, 9001, "P", "套餐", 100, 60));
        QVERIFY(AddGoods(db, 9002, "B", "毛巾", 10, 4));
        QVERIFY(AddGoods(db, 9003, "C", "茶水", 8, 2.5));
        // C is stored first but carries OrderNo 2, so the row order checked below can come from
        // OrderNo and not from the order of insertion. NOGOODS has no goods record and must drop
        // out of the expansion.
        QVERIFY(addBom(db, 1, "P", "C", 1, 2));
        QVERIFY(addBom(db, 2, "P", "B", 2, 1, "L1"));
        QVERIFY(addBom(db, 3, "P", "NOGOODS", 5, 3));

        FlexGrid g;
        MakeGrid(g, {"Code", "Name", "Amount", "OriginPrice", "BarCode", "SumP"}, 1, 3);
        // The grid's three blank lines are replaced by the components. Three of P need 3 x 2 = 6
        // of B. The price shown is 4, not the sale price of 10, so SumP is 6 x 4 = 24. The
        // component's remark "L1" lands in BarCode.
        ExpandMtlBOM(g, Line("P", 3), true);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(Cell(g, 1, "Code"), QStringLiteral("B"));
        QCOMPARE(Cell(g, 1, "Amount"), QStringLiteral("6"));
        QCOMPARE(Cell(g, 1, "OriginPrice"), QStringLiteral("4"));
        QCOMPARE(Cell(g, 1, "BarCode"), QStringLiteral("L1"));
        QCOMPARE(Cell(g, 1, "SumP"), QStringLiteral("24"));
        QCOMPARE(Cell(g, 2, "BarCode"), QString());
        QCOMPARE(Cell(g, 2, "Amount"), QStringLiteral("3"));

        // B has no list. Both calls empty the grid down to its heading; the last argument decides
        // whether the user is told.
        ExpandMtlBOM(g, Line("B", 1), false);
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(env.msg.calls.size(), 0);
        ExpandMtlBOM(g, Line("B", 1), true);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("货品编码为B展开BOM清单失败！请重新选择货品资料，或者先完善该货品的BOM清单列表"));

        // The batch command: lines with a list go, their components come at the end.
        MakeGrid(g, {"Code", "Amount"}, 1, 3);
        UpdateMtlToGrid(g, Line("B", 1), 1, false);
        UpdateMtlToGrid(g, Line("P", 2), 2, false);
        UpdateMtlToGrid(g, Line("C", 1), 3, false);
        // P with amount 2 is removed and its components are appended as 2 x 2 = 4 of B and 2 x 1 =
        // 2 of C. B and C have no list, so their lines stay, and the new B:4 is not merged into
        // the B:1 already there.
        ProcBacthEdit(g);
        QCOMPARE(g.Rows(), 5);
        QStringList codes;
        for (int r = 1; r < g.Rows(); ++r)
            codes << Cell(g, r, "Code") + ":" + Cell(g, r, "Amount");
        QCOMPARE(codes, (QStringList{"B:1", "C:1", "B:4", "C:2"}));

        // With no line to expand, the command must leave the bill as it is, without dropping B or
        // adding an empty row.
        MakeGrid(g, {"Code", "Amount"}, 1, 1);
        UpdateMtlToGrid(g, Line("B", 1), 1, false);
        ProcBacthEdit(g);
        QCOMPARE(g.Rows(), 2);
    }
};

SPADESK_TEST_MAIN(TestMtlBOM)
} // namespace tst_mdlMtlBOM
#include "tst_mdlMtlBOM.moc"
