// Loading grids from SQL texts and recordsets, with and without subtotal and total rows, on
// both engines.

#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlGridLoad.h"
#include "mdlGridTotal.h"

#include <QScopeGuard>
#include <QtTest>
#include <algorithm>
#include <ctime>

namespace tst_gridload
{
using GridTest::Column;
using GridTest::MakeGrid;

// Runs the grid loaders against small tables built for the occasion and compares the resulting
// cells, row flags, log lines and progress values with fixed lists or with the recordset's own
// values. QtTest calls the private slots one by one; a slot whose name ends in _data supplies the
// rows for its namesake, which is how one body runs on both engines. A test opens its database,
// creates and fills a table, shapes a FlexGrid whose column keys are matched to field names, loads
// it and reads the columns back. Run state and the time zone are shared by the whole process, so
// the first is reset before each run and the second is put back by a scope guard.
class TstGridLoad : public QObject
{
    Q_OBJECT

private:
    // T_Load: ID, Code, Name, Amt, Flag.
    static bool makeLoadTable(DbAdo &db)
    {
        // The chain stops at the first statement that fails, so true means the table and its three
        // records exist. The tests lean on the values: record 1 has a quote inside its text,
        // record 2 has nulls in a text and a number field, and record 3 repeats Code A without
        // standing next to record 1.
        return GridTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Load (ID INT PRIMARY KEY, Code TEXT(20), "
                                                        "Name TEXT(50), Amt DOUBLE, Flag INT)"))
               && db.ExecuteSql(QStringLiteral("Insert Into T_Load (ID, Code, Name, Amt, Flag) Values (1, 'A', 'x''1', 1.5, 1)"))
               && db.ExecuteSql(QStringLiteral("Insert Into T_Load (ID, Code, Name, Amt, Flag) Values (2, 'B', Null, 2, Null)"))
               && db.ExecuteSql(QStringLiteral("Insert Into T_Load (ID, Code, Name, Amt, Flag) Values (3, 'A', 'z', 0.1, 0)"));
    }

    // T_Sum: ID, G, Name, Qty, Note (text of digits), and the rate sources.
    static bool makeSumTable(DbAdo &db, const QList<QVariantList> &rows)
    {
        // Name, Qty and the rest follow ID in the same order as the values of a row in rows, so a
        // caller's list is positional.
        if (!GridTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Sum (ID INT PRIMARY KEY, G TEXT(20), Name TEXT(20), "
                                                      "Qty DOUBLE, Note TEXT(20), SumLR DOUBLE, SumRealPrice DOUBLE, "
                                                      "PreAmount DOUBLE, IncAmount DOUBLE)")))
            return false;
        // IDs count up from 1 in list order, so Order By ID gives the records back as the caller
        // listed them. Grouping depends on that order.
        int id = 1;
        for (const QVariantList &r : rows) {
            // ID plus up to eight given values; a short row is filled up to nine with 0. {"A",
            // "n", 1} is stored with Note 0 and all four rate sources 0, which decides the rates
            // expected in loadSumCases.
            QVariantList params{id++};
            params += r;
            while (params.size() < 9)
                params << 0;
            if (!db.ExecuteSqlParams(QStringLiteral("Insert Into T_Sum (ID, G, Name, Qty, Note, SumLR, SumRealPrice, "
                                                    "PreAmount, IncAmount) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     params))
                return false;
        }
        return true;
    }

    // The machine's zone is zone (left as it is when empty) until the guard goes.
    [[nodiscard]] static auto inZone(const QByteArray &zone)
    {
        // Kept apart from the value because qgetenv gives an empty array both for an unset
        // variable and for one set to nothing, and the two are restored differently.
        const bool had = qEnvironmentVariableIsSet("TZ");
        const QByteArray old = qgetenv("TZ");
        // The C library rereads TZ only when told to, hence tzset after the change here and again
        // after the restore.
        if (!zone.isEmpty()) {
            qputenv("TZ", zone);
            tzset();
        }
        // The caller has to hold the guard in a variable: a discarded one would run at once and
        // the test would go on in the old zone. With an empty zone it simply writes back what was
        // there.
        return qScopeGuard([had, old] {
            if (had)
                qputenv("TZ", old);
            else
                qunsetenv("TZ");
            tzset();
        });
    }

    // Column 0 holds the row numbers, so the keys start at 1: Qty is column 3, Note 4, PerSumLR 8
    // and PerAmount 11. NoField, PerSumLR and PerAmount have no field in T_Sum; the two rates are
    // worked out by the loader. Note holds digits but is given the type of the text columns.
    static void sumGrid(FlexGrid &g)
    {
        MakeGrid(g, {"G", "Name", "Qty", "Note", "NoField", "SumLR", "SumRealPrice", "PerSumLR", "PreAmount",
                     "IncAmount", "PerAmount"},
                 {8, 8, 5, 8, 5, 5, 5, 5, 5, 5, 5});
    }

private slots:
    // QtTest calls this before each test function and again for each of its data rows, so no run
    // sees state left by the one before.
    void init() { ResetRunState(); }

    void loadBySql_data() { TestDb::AddKinds(); }
    void loadBySql()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeLoadTable(db));
        GridTest::RecordingProgress progress;
        FlexGrid g;
        // The key "code" differs from the field Code in letter case and must still match;
        // "Missing" has no field and must stay blank. With two fixed rows the first record goes to
        // row 2.
        MakeGrid(g, {"code", "Name", "Missing", "Amt"}, {8, 8, 8, 5}, 2);
        LoadGridBySQL(g, db, QStringLiteral("Select * From T_Load Order By ID"));
        // Two fixed rows and three records. Column gives the rows below the fixed ones, so its
        // lists have three entries.
        QCOMPARE(g.Rows(), 5);
        // The number is the row's index in the grid, not the count of the record: with two fixed
        // rows it starts at 2.
        QCOMPARE(Column(g, 0), QStringList({"2", "3", "4"}));
        QCOMPARE(Column(g, 1), QStringList({"A", "B", "A"}));
        QCOMPARE(Column(g, 2), QStringList({"x'1", "", "z"}));
        QCOMPARE(Column(g, 3), QStringList({"", "", ""}));
        QCOMPARE(Column(g, 4), QStringList({"1.5", "2", "0.1"}));
        // The call left out the trailing arguments, so this pins their defaults: rows are nodes at
        // level 0.
        QVERIFY(g.IsSubtotal(2));
        QCOMPARE(g.RowOutlineLevel(2), 0);
        QCOMPARE(g.Redraw(), 1);
        QCOMPARE(progress.captions, QStringList({QStringLiteral("开始加载数据")}));
        // Percentages are rounded, not cut off: 2 of 3 records is 66.7 and reports 67.
        QCOMPARE(progress.values, QList<int>({33, 67, 100}));
        QVERIFY(!progress.on);

        // Without clearing, new rows continue the numbering; level and node flag are the caller's.
        LoadGridBySQL(g, db, QStringLiteral("Select * From T_Load Where ID=2"), false, 1, false);
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(g.TextMatrix(5, 0), QStringLiteral("5"));
        QVERIFY(!g.IsSubtotal(5));
        QCOMPARE(g.RowOutlineLevel(5), 1);

        // An empty result: with clearing only the fixed rows stay, without it nothing changes.
        LoadGridBySQL(g, db, QStringLiteral("Select * From T_Load Where ID=0"), false);
        QCOMPARE(g.Rows(), 6);
        LoadGridBySQL(g, db, QStringLiteral("Select * From T_Load Where ID=0"));
        QCOMPARE(g.Rows(), 2);
    }

    void manyValues()
    {
        // More distinct numbers than a column keeps texts for, mixed with repeated ones.
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(GridTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Many (ID INT PRIMARY KEY, Qty INT, Amt DOUBLE)")));
        {
            // The inserts share one transaction, and the inner block ends it before the grid reads
            // the table.
            DbTransaction tx(db);
            // ID and Amt differ in each of the 9000 records while Qty takes only the seven values
            // 0 to 6, which gives both the distinct and the repeating kind of column.
            for (int i = 1; i <= 9000; ++i)
                QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into T_Many (ID, Qty, Amt) Values (?, ?, ?)"),
                                            {i, i % 7, i / 4.0}));
            QVERIFY(tx.Commit());
        }
        FlexGrid g;
        MakeGrid(g, {"ID", "Qty", "Amt"}, {3, 3, 5});
        LoadGridBySQL(g, db, QStringLiteral("Select * From T_Many Order By ID"));
        QCOMPARE(g.Rows(), 9001);
        // The first rows, the last one and both sides of 8192 are enough to show a text landing in
        // the wrong row. Row 9000, for example, must read Qty 5 and Amt 2250.
        for (int r : {1, 2, 8192, 8193, 9000}) {
            QCOMPARE(g.TextMatrix(r, 0), QString::number(r));
            QCOMPARE(g.TextMatrix(r, 1), QString::number(r));
            QCOMPARE(g.TextMatrix(r, 2), QString::number(r % 7));
            QCOMPARE(g.TextMatrix(r, 3), Vb::NumToText(r / 4.0));
        }
    }

    // A list long enough to be made in parts side by side reads as the records' values do,
    // each in its row: numbers repeating and not, texts repeating, nulls, bytes,
    // dates on plain days and on the days the clock moves, loaded twice (the second over the
    // first's texts) and once more after rows already there.
    void longListInParts_data() { TestDb::AddKinds(); }
    void longListInParts()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // Set before any date is read, and held to the end of the test, so the expected texts and
        // the loaded ones are made in the same zone.
        const auto zone = inZone("Europe/Berlin");
        QVERIFY(GridTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Parts (ID INT PRIMARY KEY, Qty INT, Amt DOUBLE, "
                                                         "Name TEXT(20), Note TEXT(20), D DATETIME, Ok BOOL, B BLOB)")));
        constexpr int kRecords = 4500;
        const bool server = db.DbKind() == DbAdo::KindServer;
        // In this zone 02:30 does not exist on 2023-03-26 and occurs twice on 2023-10-29. The four
        // cases take turns by record, so ordinary and awkward days lie side by side throughout the
        // list.
        const QString day = QStringLiteral("CASE g % 4 WHEN 1 THEN '2023-06-01 12:34:56' WHEN 2 THEN '2023-10-29 02:30:00' "
                                           "WHEN 3 THEN '2023-06-02' ELSE '2023-03-26 02:30:00' END");
        // The engine generates the records itself. Record 4, for instance, gets Qty 4, Amt 1, Name
        // 名1, a Note, the skipped hour, Ok 0 and the bytes of "4". The spaces after the modulo
        // signs matter: "%2" or "%3" written together would be taken for one of QString's place
        // markers.
        QVERIFY(db.ExecuteSql(
            QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                           "INSERT INTO T_Parts (ID, Qty, Amt, Name, Note, D, Ok, B) "
                           "SELECT g, g % 7, CASE WHEN g % 3 <> 0 THEN g / 4.0 ELSE 2.5 END, '名' || (g / 3), "
                           "CASE WHEN g % 5 <> 0 THEN '备注' END, %2, g % 2, CASE WHEN g % 4 = 0 THEN %3 END FROM s")
                .arg(kRecords)
                .arg(server ? QStringLiteral("CAST(%1 AS timestamp)").arg(day) : day,
                     server ? QStringLiteral("convert_to(g::text, 'UTF8')") : QStringLiteral("CAST(CAST(g AS TEXT) AS BLOB)"))));
        const QStringList keys{"ID", "Qty", "Amt", "Name", "Note", "D", "Ok", "B"};
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Parts Order By ID"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), kRecords);
        // Indexed by column first, then by record. The texts come from reading the values one at a
        // time, independently of the loader under test.
        QList<QStringList> expected(keys.size());
        for (; !rs->Eof(); rs->MoveNext())
            for (int c = 0; c < keys.size(); ++c)
                expected[c] << Vb::CStr(rs->Value(keys.at(c)));
        // Pins two of the expected texts themselves, since a fault shared by the value reading and
        // the loader would otherwise compare as equal.
        QCOMPARE(expected[5].at(0), QStringLiteral("2023-06-01 12:34:56"));
        QCOMPARE(expected[7].at(3), QStringLiteral("4"));

        GridTest::RecordingProgress progress;
        FlexGrid g;
        MakeGrid(g, keys + QStringList{"NoField"}, {3, 3, 5, 8, 8, 7, 3, 8, 8});
        // The recordset stands at its end when each pass begins, so the loader has to go back to
        // the first record by itself.
        for (int pass = 0; pass < 2; ++pass) {
            // Column 9 has no field to write over this text, so it is gone afterwards only if the
            // load blanks such cells too.
            g.SetTextMatrix(1, 9, QStringLiteral("stale"));
            progress.values.clear();
            LoadGridByRs(g, *rs, true, 0, true);
            QCOMPARE(progress.values.last(), 100);
            // Progress may repeat a value but must not fall back, even with the list made in
            // parts.
            QVERIFY(std::is_sorted(progress.values.cbegin(), progress.values.cend()));
            QVERIFY(rs->Eof());
            QCOMPARE(g.Rows(), kRecords + 1);
            for (int c = 0; c < keys.size(); ++c)
                QCOMPARE(Column(g, c + 1), expected[c]);
            QCOMPARE(g.TextMatrix(1, 9), QString());
            QCOMPARE(g.TextMatrix(kRecords, 0), QString::number(kRecords));
            QVERIFY(g.IsSubtotal(1) && g.IsSubtotal(kRecords));
        }
        QVERIFY(!progress.on);

        // After the rows there are, numbered on, at the caller's level and not as nodes.
        LoadGridByRs(g, *rs, false, 2, false);
        QCOMPARE(g.Rows(), 2 * kRecords + 1);
        // The first two and last two of the added rows. Row 4501 holds record 1, hence the index r
        // - kRecords - 1, which gives 0 there and 4499 for row 9000.
        for (int r : {kRecords + 1, kRecords + 2, 2 * kRecords - 1, 2 * kRecords}) {
            QCOMPARE(g.TextMatrix(r, 0), QString::number(r));
            for (int c = 0; c < keys.size(); ++c)
                QCOMPARE(g.TextMatrix(r, c + 1), expected[c].at(r - kRecords - 1));
            QCOMPARE(g.RowOutlineLevel(r), 2);
            QVERIFY(!g.IsSubtotal(r));
        }
        // The last of the older rows keeps the level of its own load; level 2 applies to the added
        // rows only.
        QCOMPARE(g.RowOutlineLevel(kRecords), 0);
    }

    void failedSql()
    {
        TESTDB_OPEN(env, TestDb::Local);
        // Switched on before the load, so that the failure is written where LogLines can read it.
        GridTest::EnableLog();
        FlexGrid g;
        MakeGrid(g, {"Code"});
        g.SetRows(3);
        g.SetTextMatrix(1, 1, QStringLiteral("kept"));
        LoadGridBySQL(g, *env.Db(), QStringLiteral("Select * From NoSuchTable"));
        // Clearing is the default, yet a statement that fails must leave the rows and their texts
        // as they were.
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        const QStringList log = GridTest::LogLines();
        // A failure is logged once, with the name of the loader and the statement that was run.
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().contains(QStringLiteral("mdlGridEx.LoadGridBySQL([数据库应该升级]Select * From NoSuchTable)")));
    }

    // Dates read as Basic's CStr writes their values, on a plain day, a day whose clock moves
    // (a time the move skips, one it repeats), without a time, and of a year of three digits,
    // in the machine's zone and in one that moves its clock.
    void datesAsTheirValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("zone");
        // Two zones on two engines make four runs. The empty zone stands for the machine's own,
        // which inZone leaves alone.
        for (const QByteArray &zone : {QByteArray(), QByteArray("Europe/Berlin")}) {
            QTest::newRow(("sqlite " + zone).constData()) << int(TestDb::Local) << zone;
            QTest::newRow(("postgres " + zone).constData()) << int(TestDb::Server) << zone;
        }
    }
    void datesAsTheirValues()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, zone);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const auto restore = inZone(zone);
        QVERIFY(GridTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Dates (ID INT PRIMARY KEY, D DATETIME)")));
        // The first date comes again at the end, so a repeated value that does not follow its twin
        // directly is covered as well.
        const QStringList dates{QStringLiteral("2023-06-01 12:34:56"), QStringLiteral("2023-03-26 02:30:00"),
                                QStringLiteral("2023-10-29 02:30:00"), QStringLiteral("2023-06-02"),
                                QStringLiteral("0999-01-01 08:00:00"), QStringLiteral("2023-06-01 12:34:56")};
        for (int i = 0; i < dates.size(); ++i)
            QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into T_Dates (ID, D) Values (?, ?)"), {i + 1, dates.at(i)}));
        // ID 99 sorts the null after the dates, where it becomes the seventh expected text.
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into T_Dates (ID, D) Values (99, Null)")));
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Dates Order By ID"));
        QVERIFY(rs);
        QStringList expected;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant v = rs->Value(1);
            expected << Vb::CStr(v);
            if (kind == TestDb::Local && !v.isNull()) {
                // Read without a QDateTime only where the time is the one written.
                const QDateTime dt = v.toDateTime();
                const Recordset::RawValue raw = rs->Raw(1);
                // A day counts as plain when its first and last second have the same offset from
                // UTC. In Berlin 2023-06-01 has two hours at both ends and is expected as Date;
                // 2023-03-26 begins with one hour and ends with two, so Other is expected. A year
                // below 1000 is Other in any zone.
                const bool asWritten = dt.date().year() >= 1000 && QDateTime(dt.date(), QTime(0, 0)).offsetFromUtc()
                                                                        == QDateTime(dt.date(), QTime(23, 59, 59)).offsetFromUtc();
                QCOMPARE(raw.kind, asWritten ? Recordset::RawValue::Date : Recordset::RawValue::Other);
            }
        }
        QCOMPARE(expected.first(), QStringLiteral("2023-06-01 12:34:56"));
        // A date stored without a time still reads with midnight written out.
        QCOMPARE(expected.at(3), QStringLiteral("2023-06-02 00:00:00"));
        FlexGrid g;
        MakeGrid(g, {"D"});
        // Twice: the second load writes over the first one's texts.
        for (int pass = 0; pass < 2; ++pass) {
            LoadGridByRs(g, *rs, true);
            QCOMPARE(Column(g, 1), expected);
        }
    }

    void loadByRsEx()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(makeLoadTable(db));
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Load Order By ID"));
        QVERIFY(rs);
        FlexGrid g;
        MakeGrid(g, {"Code", "Name"});
        // A record whose Code has already come in this load is skipped: 1 (A) and 2 (B) stay, 3
        // (A) is dropped although its Name differs.
        LoadGridByRsEx(g, *rs, true);
        QCOMPARE(Column(g, 1), QStringList({"A", "B"}));
        // Unlike the loaders above, this one leaves the number column blank.
        QCOMPARE(Column(g, 0), QStringList({"", ""}));
        // The cursor is back on the first record, so the next load can use the same recordset as
        // it is.
        QCOMPARE(rs->AbsolutePosition(), 1);
        LoadGridByRsEx(g, *rs, false);  // rows already there do not count as seen
        QCOMPARE(Column(g, 1), QStringList({"A", "B", "A", "B"}));
    }

    void loadRowByRs()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(makeLoadTable(db));
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Load Order By ID"));
        FlexGrid g;
        MakeGrid(g, {"Flag", "Name"}, {11, 8});
        // The row loader fills a row that is already there, so rows 1 and 2 are made first.
        g.SetRows(3);
        LoadGridRowByRs(&g, *rs, 1);
        rs->MoveNext();
        LoadGridRowByRs(&g, *rs, 2);
        // Record 2 has a null Flag and a null Name: the Flag column shows it as 0, the text column
        // as blank.
        QCOMPARE(Column(g, 1), QStringList({"1", "0"}));
        QCOMPARE(Column(g, 2), QStringList({"x'1", ""}));
        // Only the caller moves the cursor; loading a row leaves it on the record just read.
        QCOMPARE(rs->AbsolutePosition(), 2);
        // A null grid has to be tolerated; the check is that the call returns.
        LoadGridRowByRs(nullptr, *rs, 1);
    }

    void loadSum_data() { TestDb::AddKinds(); }
    void loadSum()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        GridTest::EnableLog();
        // Group A has two records and B one. A subtotal is written where the value of G changes,
        // so records of a group must follow one another.
        QVERIFY(makeSumTable(db, {{"A", "n1", 1, "7", 10, 100, 0, 5},
                                  {"A", "n2", 2, "8", 20, 100, 200, 45},
                                  {"B", "n3", 4, "9", 30, 0, 0, 0}}));
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Order By ID"));
        QVERIFY(rs);
        FlexGrid g;
        sumGrid(g);
        // The first flag asks for subtotals and the last clears the rows already there.
        QVERIFY(LoadGridByRsSum(g, *rs, true, true, true));
        QVERIFY(rs->Eof());
        // data, data, subtotal, data, subtotal, total
        QCOMPARE(Column(g, 0), QStringList({"1", "2", "3", "4", "", ""}));
        QCOMPARE(Column(g, 1), QStringList({"A", "A", "小计：", "B", "小计：", "合计："}));
        QCOMPARE(Column(g, 3), QStringList({"1", "2", "3", "4", "4", "7"}));
        QCOMPARE(Column(g, 4), QStringList({"7", "8", "", "9", "", ""}));  // text column never summed
        QCOMPARE(Column(g, 5), QStringList({"", "", "", "", "", ""}));     // no field
        // Row data tells the kinds apart: 0 on a data row, 1 on a subtotal.
        QCOMPARE(g.RowData(1).toInt(), 0);
        QCOMPARE(g.RowData(3).toInt(), 1);
        QCOMPARE(g.RowData(5).toInt(), 1);
        // Rates of the totals: 60 × 100 / 200 and 100 × 50 / 200.
        QCOMPARE(g.TextMatrix(6, 8), QStringLiteral("30"));
        QCOMPARE(g.TextMatrix(6, 11), QStringLiteral("25"));
        // Columns without a field are passed over quietly, with nothing logged for them.
        QVERIFY(GridTest::LogLines().isEmpty());
    }

    // The report loader's subtotals and total add amounts and counts only, each as its cell
    // shows it: the year and month of a monthly count stay blank, and a money column shown at
    // two decimals totals the figures shown (20.70 + 41.40), not the stored ones (62.11).
    void loadSumAddsAmountsAsShown_data() { TestDb::AddKinds(); }
    void loadSumAddsAmountsAsShown()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(GridTest::CreateTable(db, QStringLiteral("CREATE TABLE T_Month (ID INT PRIMARY KEY, Who TEXT(20), "
                                                         "TJYear INT, TJMonth INT, SumCount DOUBLE, Money DOUBLE)")));
        // No field names are given, so the values must keep the order of the CREATE TABLE.
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into T_Month Values (1, 'A', 2026, 3, 2, 20.705)")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into T_Month Values (2, 'A', 2026, 4, 1, 41.405)")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into T_Month Values (3, 'B', 2026, 3, 4, 0.125)")));
        FlexGrid g;
        MakeGrid(g, {"Who", "TJYear", "TJMonth", "SumCount", "Money"}, {8, 3, 3, 5, 5});
        // The format changes what a cell shows, not its text: the data rows below still read
        // 20.705 and 41.405.
        g.SetColFormat(5, QStringLiteral("0.00"));
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Month Order By ID"));
        QVERIFY(rs);
        QVERIFY(LoadGridByRsSum(g, *rs, true, true, true));
        QCOMPARE(Column(g, 1), QStringList({"A", "A", "小计：", "B", "小计：", "合计："}));
        QCOMPARE(Column(g, 2), QStringList({"2026", "2026", "", "2026", "", ""}));
        QCOMPARE(Column(g, 3), QStringList({"3", "4", "", "3", "", ""}));
        QCOMPARE(Column(g, 4), QStringList({"2", "1", "3", "4", "4", "7"}));
        // B's 0.125 shows as 0.12, so its subtotal is 0.12 and the total 62.1 + 0.12 = 62.22.
        QCOMPARE(Column(g, 5), QStringList({"20.705", "41.405", "62.1", "0.125", "0.12", "62.22"}));
    }

    void loadSumCases_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<bool>("subtotals");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("qty");
        QTest::addColumn<QString>("perSumLR");
        QTest::addColumn<QString>("perAmount");
        // No records means no subtotal and no total either, only the fixed rows.
        QTest::newRow("empty") << QList<QVariantList>{} << true << QStringList{} << QStringList{} << "" << "";
        // SumLR 5 on SumRealPrice 10 gives 50. PreAmount is 0, and with nothing to divide by the
        // growth rate reads 100.
        QTest::newRow("one record") << QList<QVariantList>{{"A", "n", 3, "", 5, 10, 0, 7}} << true
                                    << QStringList{"A", "小计：", "合计："} << QStringList{"3", "3", "3"} << "50"
                                    << "100";
        // "a" and "A" are separate groups, while a null and an empty text are one: 4 + 8 = 12. The
        // rate sources are filled with 0, giving 0 for the margin and 100 for the growth.
        QTest::newRow("letter case and nulls")
            << QList<QVariantList>{{"a", "n", 1}, {"A", "n", 2}, {QVariant(), "n", 4}, {"", "n", 8}} << true
            << QStringList{"a", "小计：", "A", "小计：", "", "", "小计：", "合计："}
            << QStringList{"1", "1", "2", "2", "4", "8", "12", "15"} << "0" << "100";
        QTest::newRow("no subtotals") << QList<QVariantList>{{"A", "n", 1}, {"B", "n", 2}} << false
                                      << QStringList{"A", "B", "合计："} << QStringList{"1", "2", "3"} << "0" << "100";
    }
    void loadSumCases()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(bool, subtotals);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, qty);
        QFETCH(QString, perSumLR);
        QFETCH(QString, perAmount);
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(makeSumTable(db, rows));
        const RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Order By ID"));
        FlexGrid g;
        sumGrid(g);
        g.SetRows(4);  // rows from before go with the clear flag
        // A sales total of 0 gives a margin rate of 0 and still a filled grid.
        QVERIFY(LoadGridByRsSum(g, *rs, subtotals, true, true));
        QCOMPARE(Column(g, 1), labels);
        QCOMPARE(Column(g, 3), qty);
        // An empty result has no total row whose rates could be read.
        if (!labels.isEmpty()) {
            QCOMPARE(g.TextMatrix(g.Rows() - 1, 8), perSumLR);
            QCOMPARE(g.TextMatrix(g.Rows() - 1, 11), perAmount);
        }
    }

    void loadSumLarge()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        // A group for every record: more group rows than the load sets aside at its start.
        QList<QVariantList> rows;
        // Note is text on odd records and null on even ones, so the second load can show whether
        // an old text remains in a blank cell.
        for (int i = 1; i <= 40; ++i)
            rows << QVariantList{QStringLiteral("g%1").arg(i), "n", i, i % 2 ? QVariant("odd") : QVariant()};
        QVERIFY(makeSumTable(db, rows));
        FlexGrid g;
        sumGrid(g);
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Order By ID"));
        QVERIFY(LoadGridByRsSum(g, *rs, true, true, true));
        // The heading, a data row and a subtotal for each of the 40 groups, and the total: 82
        // rows. Record i is in row 2i - 1 and its subtotal in row 2i, so g40 is in 79 and 80.
        QCOMPARE(g.Rows(), 1 + 40 * 2 + 1);
        QCOMPARE(g.TextMatrix(79, 1), QStringLiteral("g40"));
        QCOMPARE(g.TextMatrix(80, 3), QStringLiteral("40"));
        QCOMPARE(g.TextMatrix(81, 1), QStringLiteral("合计："));
        // 1 + 2 + ... + 40 = 820.
        QCOMPARE(g.TextMatrix(81, 3), QStringLiteral("820"));
        QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("3"));  // a group row carries its number
        QCOMPARE(g.TextMatrix(4, 4), QString());

        // Loaded again over those rows: nothing of them is left in the cells, flags or data.
        g.SetCell(FlexGrid::cpBackColor, 2, 1, 0xFF);
        rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Where ID In (1, 2, 3) Order By ID"));
        QVERIFY(LoadGridByRsSum(g, *rs, false, true, true));
        QCOMPARE(Column(g, 1), QStringList({"g1", "g2", "g3", "合计："}));
        QCOMPARE(Column(g, 4), QStringList({"odd", "", "odd", ""}));
        QCOMPARE(Column(g, 0), QStringList({"1", "2", "3", ""}));
        QCOMPARE(Column(g, 2), QStringList({"n", "n", "n", ""}));
        QCOMPARE(g.RowData(2).toInt(), 0);
        QCOMPARE(g.Cell(FlexGrid::cpBackColor, 2, 1).toLongLong(), -1);
    }

    void loadSumNumbers()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        // Sums go through their texts at every step (0.1 + 0.2 is 0.3 here); the grouping
        // column is a number column, whose values are compared as their texts.
        QVERIFY(makeSumTable(db, {{"A", "x", 0.1}, {"A", "y", 0.2}, {"A", "z", 0.4}, {"B", "x", 2.5},
                                  {"B", "y", QVariant()}, {"B", "y", -3}}));
        FlexGrid g;
        sumGrid(g);
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Order By ID"));
        QVERIFY(LoadGridByRsSum(g, *rs, true, true, true));
        // Added as plain doubles, 0.1 + 0.2 + 0.4 would come to 0.7000000000000001. The null
        // counts as nothing in 2.5 - 3 = -0.5, and the total is 0.7 - 0.5 = 0.2.
        QCOMPARE(Column(g, 3), QStringList({"0.1", "0.2", "0.4", "0.7", "2.5", "", "-3", "-0.5", "0.2"}));
        // The same sum made by hand, in record order, with the function that adds two cell texts.
        QCOMPARE(g.TextMatrix(4, 3), GridCellSum(GridCellSum(QStringLiteral("0.1"), QStringLiteral("0.2")),
                                                 QStringLiteral("0.4")));

        FlexGrid byQty;
        MakeGrid(byQty, {"Qty", "Name"}, {5, 8});
        // Sorted by the grouping column itself, as the loader needs; the three values differ, so
        // each record is a group.
        rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Where ID In (1, 2, 6) Order By Qty, ID"));
        QVERIFY(LoadGridByRsSum(byQty, *rs, true, true, true));
        QCOMPARE(Column(byQty, 1), QStringList({"-3", "小计：", "0.1", "小计：", "0.2", "小计：", "0"}));
        QCOMPARE(Column(byQty, 2), QStringList({"y", "", "x", "", "y", "", ""}));
    }

    void loadSumLabelAndGroupColumns()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(makeSumTable(db, {{"A", "n", 1}, {"B", "n", 2}}));
        // The grouping column has no field: one subtotal covering everything. The label
        // column (first visible) is numeric: subtotals read "小计：", the total its sum.
        FlexGrid g;
        MakeGrid(g, {"Missing", "Qty", "G"}, {8, 5, 8});
        // With column 1 hidden, Qty in column 2 is the first visible one and takes the labels.
        g.SetColHidden(1, true);
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Order By ID"));
        QVERIFY(LoadGridByRsSum(g, *rs, true, true, true));
        QCOMPARE(Column(g, 2), QStringList({"1", "2", "小计：", "0"}));
        rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Order By ID"));
        QVERIFY(LoadGridByRsSum(g, *rs, false, true, true));
        // With subtotals off, the same column's total is 1 + 2 = 3.
        QCOMPARE(Column(g, 2), QStringList({"1", "2", "3"}));

        // Without the clear flag the total adds the rows that were there.
        rs = db.OpenRecordset(QStringLiteral("Select * From T_Sum Where ID=1"));
        QVERIFY(LoadGridByRsSum(g, *rs, false, true, false));
        // The earlier total row is counted like any other: 1 + 2 + 3 + 1 = 7.
        QCOMPARE(Column(g, 2), QStringList({"1", "2", "3", "1", "7"}));
    }
};

// Stands inside the namespace, where the class can be named without a prefix.
SPADESK_TEST_MAIN(TstGridLoad)
} // namespace tst_gridload
#include "tst_gridload.moc"
