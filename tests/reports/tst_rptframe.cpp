// The analysis frame: condition text, half-open periods, work tables kept apart per window
// and per workstation, one transaction per fill, loading results with subtotal and total
// rows, and the dispatch by grid type.

#include "FlexGrid.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlRptFrame.h"

#include <QtTest>

namespace tst_rptframe
{
// Checks the frame from its text helpers up to the dispatch. The database tests create a shared
// table with makeBase, let RptFillWorkTable hand a work table's name to a callback that inserts
// rows, and read the outcome back with codes. RptLoadResult is then checked on both things it
// changes, the grid and the result set held in RptArgs. Run state is reset before each test, and
// the tests with a kind column repeat on each database kind, so no test may count on rows or
// sessions of another.
class TstRptFrame : public QObject
{
    Q_OBJECT

private:
    static bool makeBase(DbAdo &db)
    {
        return RptTest::CreateTable(db, QStringLiteral("CREATE TABLE Anly_TFrame (Grp TEXT(20), Code TEXT(20), Qty DOUBLE)"));
    }
    // Sorting by Code makes the comparisons independent of insertion order. A table that cannot be
    // read gives "<failed>" rather than an empty list, since some tests expect an empty table and
    // would otherwise pass on an error.
    static QStringList codes(DbAdo &db, const QString &table)
    {
        QStringList out;
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Order By Code"));
        if (!rs)
            return {QStringLiteral("<failed>")};
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Value(0).toString();
        return out;
    }

private slots:
    void init() { ResetRunState(); }

    void normalizeCondition_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << "" << "";
        // Blanks alone must not become a bare " And ", which would break the query the condition
        // is added to.
        QTest::newRow("blanks") << "   " << "";
        // Quoted values keep their case: the goods "Ab" must not turn into "ab".
        QTest::newRow("leading And") << " And CLName = 'Ab' " << " And CLName = 'Ab'";
        // The bracket ends the joining word just as a blank does. The word keeps its lower case
        // and only gains the leading blank.
        QTest::newRow("lower and, bracket") << "and(CKName='Main')" << " and(CKName='Main')";
        QTest::newRow("no joining word") << "CKName='Main' And Unit='Box'" << " And CKName='Main' And Unit='Box'";
        // Testing only the first three letters would take this for a joined condition and leave
        // out the " And " it needs.
        QTest::newRow("column beginning with and") << "Android='X'" << " And Android='X'";
    }
    void normalizeCondition()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(RptNormalizeCondition(in), out);
    }

    void halfOpenPeriod()
    {
        RptArgs a;
        // The last day is given inclusively but stored as the next midnight: 28 February becomes 1
        // March 00:00, so a bill at any time on the 28th still counts.
        a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
        QCOMPARE(a.periodEnd, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(RptPeriodClause(QStringLiteral("BillDate"), a.periodStart, a.periodEnd),
                 QStringLiteral(" BillDate >= #2026-02-01 00:00:00# And BillDate < #2026-03-01 00:00:00# "));
        // This uses the same instant as the period's lower bound, with < against >=. A bill at 1
        // February 00:00 therefore falls in the period and not before it, and none is counted
        // twice or lost.
        QCOMPARE(RptBeforeClause(QStringLiteral("BillDate"), a.periodStart),
                 QStringLiteral(" BillDate < #2026-02-01 00:00:00# "));
        // Without the extra key columns, goods are matched on five fields. Color is not among
        // them, so colours of one article fall together.
        QCOMPARE(RptKeyJoin(RptKeyColumns(false), QStringLiteral("A"), QStringLiteral("B")),
                 QStringLiteral("A.CLCode=B.CLCode And A.Unit=B.Unit And A.CLName=B.CLName And A.XHType=B.XHType "
                                "And A.CodeEx=B.CodeEx"));
    }

    // The same analysis in two windows of one program, and on another workstation, each in
    // its own rows; the shared table stays untouched.
    void workTablesApart_data() { TestDb::AddKinds(); }
    void workTablesApart()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeBase(db));
        const int s1 = RptNewSession();
        const int s2 = RptNewSession();
        QVERIFY(s1 != s2);
        auto fillWith = [](DbAdo &d, int session, const QString &code, QString *table) {
            QString err;
            const bool ok = RptFillWorkTable(
                d, QStringLiteral("Anly_TFrame"), session,
                [&](const QString &t) {
                    // The insert goes to the name passed in, not to Anly_TFrame. A fill that wrote
                    // to the shared name would mix the windows' rows.
                    return RptExec(d, QStringLiteral("Insert Into ") + t + QStringLiteral(" (Grp, Code, Qty) Values ('g', '")
                                          + code + QStringLiteral("', 1)"), &err);
                },
                table, &err);
            if (!ok)
                qWarning("%s", qPrintable(err));
            return ok;
        };
        QString t1, t2, t3;
        QVERIFY(fillWith(db, s1, QStringLiteral("A"), &t1));
        QVERIFY(fillWith(db, s2, QStringLiteral("B"), &t2));
        QVERIFY(t1 != t2);
        QCOMPARE(codes(db, t1), QStringList{"A"});
        QCOMPARE(codes(db, t2), QStringList{"B"});

        // A second connection to the same database plays the other workstation.
        DbAdoPtr other = env.Connect();
        QVERIFY(other);
        QVERIFY(fillWith(*other, s1, QStringLiteral("C"), &t3));
        // The name depends on the session and not on the connection, so equal names do not mean
        // equal rows: the other connection sees only C while the first still sees A.
        QCOMPARE(t3, t1);
        QCOMPARE(codes(*other, t3), QStringList{"C"});
        QCOMPARE(codes(db, t1), QStringList{"A"});
        QCOMPARE(codes(db, QStringLiteral("Anly_TFrame")), QStringList{});

        // A refill replaces the rows of the last analysis.
        QVERIFY(fillWith(db, s1, QStringLiteral("D"), &t1));
        QCOMPARE(codes(db, t1), QStringList{"D"});
    }

    // A fill that fails half-way keeps nothing of itself; a shared table that is missing
    // stops the analysis before anything runs.
    void failedFillKeepsNothing_data() { TestDb::AddKinds(); }
    void failedFillKeepsNothing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeBase(db));
        QString table, err;
        // This first fill succeeds and leaves 'old' behind, so that the failing one has earlier
        // rows to endanger.
        QVERIFY(RptFillWorkTable(db, QStringLiteral("Anly_TFrame"), 0,
                                 [&](const QString &t) {
                                     return RptExec(db, "Insert Into " + t + " (Code) Values ('old')", &err);
                                 },
                                 &table, &err));
        // Cleared so that the later check for a message can only be met by the failing fill.
        err.clear();
        QVERIFY(!RptFillWorkTable(db, QStringLiteral("Anly_TFrame"), 0,
                                  [&](const QString &t) {
                                      // The first insert works and the second fails on its column,
                                      // so the callback returns false with 'new' already written.
                                      return RptExec(db, "Insert Into " + t + " (Code) Values ('new')", &err)
                                          && RptExec(db, "Insert Into " + t + " (NoSuchColumn) Values (1)", &err);
                                  },
                                  &table, &err));
        QVERIFY(!err.isEmpty());
        // Undoing the fill must remove 'new' and also bring back 'old'. This holds only if
        // clearing the previous rows belongs to the same transaction as the inserts.
        QCOMPARE(codes(db, table), QStringList{"old"});

        bool called = false;
        err.clear();
        QVERIFY(!RptFillWorkTable(db, QStringLiteral("Anly_Missing"), 0,
                                  [&](const QString &) { return called = true; }, &table, &err));
        QVERIFY(!called);
        // The variable still held the name from the earlier fill, so the failed call itself must
        // have emptied it.
        QVERIFY(table.isEmpty());
        QVERIFY(!err.isEmpty());
    }

    void loadResult_data() { TestDb::AddKinds(); }
    void loadResult()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeBase(db));
        QVERIFY(db.ExecuteSql("Insert Into Anly_TFrame (Grp, Code, Qty) Values ('g1', 'A', 1.5)"));
        QVERIFY(db.ExecuteSql("Insert Into Anly_TFrame (Grp, Code, Qty) Values ('g1', 'B', 2)"));
        QVERIFY(db.ExecuteSql("Insert Into Anly_TFrame (Grp, Code, Qty) Values ('g2', 'C', 4)"));
        FlexGrid g;
        // NoField has no counterpart in the query and must stay blank, while the query's Extra has
        // no column and must be passed over.
        RptTest::MakeGrid(g, {"Grp", "Code", "Qty", "NoField"}, {FlexGrid::dtString, FlexGrid::dtString,
                                                                 FlexGrid::dtDouble, FlexGrid::dtString});
        RptArgs a;
        a.grid = &g;
        QString err;
        // The order by Grp matters, because a subtotal closes a run of equal group values.
        QVERIFY(RptLoadResult(a, db, "Select Grp, Code, Qty, 1 As Extra From Anly_TFrame Order By Grp, Code", true, true, &err));
        QCOMPARE(RptTest::Column(g, 1), QStringList({"g1", "g1", "小计：", "g2", "小计：", "合计："}));
        // g1 gives 1.5 + 2 = 3.5, g2 gives 4, and the total is 7.5. Subtotals are not added in
        // again, which would give 15.
        QCOMPARE(RptTest::Column(g, 3), QStringList({"1.5", "2", "3.5", "4", "4", "7.5"}));
        QCOMPARE(RptTest::Column(g, 4), QStringList({"", "", "", "", "", ""}));
        QVERIFY(a.result);
        // Subtotal and total rows exist in the grid alone; the result set keeps the three queried
        // records.
        QCOMPARE(a.result->RecordCount(), 3);
        // Filling the grid must not leave the result set at its end, since later readers start
        // from the current record.
        QVERIFY(!a.result->Eof());

        // A query that cannot run leaves the grid and the result set as they were.
        const RecordsetPtr before = a.result;
        QVERIFY(!RptLoadResult(a, db, "Select NoSuchColumn From Anly_TFrame", true, true, &err));
        QVERIFY(!err.isEmpty());
        QCOMPARE(a.result, before);
        // One header, three data rows, two subtotals and the total.
        QCOMPARE(g.Rows(), 7);

        // No rows: no subtotal or total rows either.
        QVERIFY(RptLoadResult(a, db, "Select Grp, Code, Qty From Anly_TFrame Where Qty > 100", true, true, &err));
        QCOMPARE(g.Rows(), 1);
    }

    void unknownGridTypeComputesNothing()
    {
        FlexGrid g;
        RptTest::MakeGrid(g, {"Code"});
        g.SetRows(3);
        g.SetTextMatrix(1, 1, QStringLiteral("kept"));
        RptArgs a;
        a.grid = &g;
        QVERIFY(!RptFindRoutine(99999));
        // False means that no routine knows the type, which lets a caller tell it from a known
        // type that computed nothing.
        QVERIFY(!RunAnalysis(99999, a));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        QVERIFY(!a.result);

        // A computed grid type without an open account set runs nothing.
        QVERIFY(RptFindRoutine(73));
        // True although nothing ran: the return value says that the type is handled here, not that
        // there is a result.
        QVERIFY(RunAnalysis(73, a));
        QVERIFY(!a.result);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
    }
};

SPADESK_TEST_MAIN(TstRptFrame)
} // namespace tst_rptframe
#include "tst_rptframe.moc"
