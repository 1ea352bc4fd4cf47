// The report window: conditions built from what the user typed (quoted, Like-escaped, column
// keys from the report's own layout), the period presets, running a stored query on both
// engines, clearing the previous result on every run, hiding reports in the definition table
// in use, and the shipped report rights.

#include "FlexGrid.h"
#include "FrmReportTestUtil.h"
#include "RptConditions.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "frmReport.h"
#include "ReportSheet.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "RunValues.h"
#include "VbRuntime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <memory>

namespace tst_frmreport
{
// setUp writes these ids into its SQL as plain digits, so a constant and the inserts must change
// together. 98501 serves twice: as the report's ID and as the GridType its layout is stored under.
// 98502 is the report whose query must fail.
const int kRpt = 98501;
const int kBad = 98502;

// Logs the statement with the database's error and returns false, so a QVERIFY around it stops the
// test with the cause already in the log.
bool exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

// The account table the stored query reads, the layout of its grid type and the analyses.
bool setUp(DbAdo &account, const QString &table = QStringLiteral("AnlyList"))
{
    // The data goes to the account database, while the layout and report definitions below go to
    // gDbSys, which must already point at an open database when setUp is called.
    if (!RptTest::CreateTable(account, QStringLiteral("CREATE TABLE T_RptWin (Code TEXT(20), Name TEXT(50), Qty DOUBLE)")))
        return false;
    // The names are picked for the condition tests: one holds a quote, one holds both Like
    // wildcards, and one is a plain word. The quantities are above zero, so the stored query's own
    // Where keeps all three rows.
    for (const char *row : {"('A1', 'O''Brien', 2)", "('A2', '50%_off', 3)", "('B1', 'Main', 5)"})
        if (!exec(account, QStringLiteral("Insert Into T_RptWin (Code, Name, Qty) Values ") + QString::fromLatin1(row)))
            return false;
    DbAdo &sys = *gDbSys;
    const QString grid = QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SqlNo, SQLFlag) Values ");
    // Name is the only column with SQLFlag 1, and it is the one the tests reach through
    // cmbField[0]: text typed there filters on Name and prints under the key "name".
    if (!exec(sys, grid + QStringLiteral("(98501, 1, 'Code', '编号', 8, 1, 0)"))
        || !exec(sys, grid + QStringLiteral("(98501, 2, 'Name', '名称', 8, 0, 1)"))
        || !exec(sys, grid + QStringLiteral("(98501, 3, 'Qty', '数量', 5, 0, 0)")))
        return false;
    // The page of the grid type in the layout cache, filled from GridDisp on first use.
    gGridDispCol.Add(std::make_shared<clsGridDisp>(), GridDispCollection::KeyOf(kRpt));
    // The table name is a parameter because a window can read its definitions from AnlyList or
    // AnlyListEx; hideInTableInUse needs the second. SqlConType -1 means no period condition, so a
    // run depends only on the typed fields.
    const QString def = QStringLiteral("Insert Into ") + table
                        + QStringLiteral(" (ID, ParentID, OrderNo, Name, GridType, SqlQuery, BuildType, ShowZJ, SqlConType) Values ");
    // 98500 is a group without a query, the parent of both reports. 98502 selects from T_Missing,
    // which setUp never creates, so running it fails in the database and not in the condition
    // builder.
    return exec(sys, def + QStringLiteral("(98500, 0, 1, '测试', 0, NULL, 0, 0, -1)"))
           && exec(sys, def + QStringLiteral("(98501, 98500, 1, '名称表', 98501, 'Select Code, Name, Qty From T_RptWin Where Qty > 0', 0, 0, -1)"))
           && exec(sys, def + QStringLiteral("(98502, 98500, 2, '坏查询', 98501, 'Select Nope From T_Missing', 0, 0, -1)"));
}

// Replaces the report rights of user 1 with the given ids, written with a bar before and after
// each one, as in "|98501|98502|". It updates an existing Sys_Permission row and does not insert
// one.
void grantReports(DbAdo &account, const QString &ids)
{
    gUserID = 1;
    if (gSoftID == 0)
        gSoftID = 27;
    exec(account, QStringLiteral("Update Sys_Permission Set PermString = '") + ids
                      + QStringLiteral("' Where UserID = 1 And RoleID = ") + QString::number(ReportRoleID()));
    // Reloads the rights after the update. runClearsPrevious depends on this to take a right away
    // while its window stays open.
    InitUserRptPerm();
}

// A missing Code column gives a marker text instead of an empty list. A test that expects no rows
// therefore also requires the grid to have kept its columns, and cannot pass on a grid with no
// layout.
QStringList codes(const FlexGrid &grid)
{
    const int col = grid.ColIndex(QStringLiteral("Code"));
    return col < 0 ? QStringList{QStringLiteral("<no Code column>")} : RptTest::Column(grid, col);
}

// Init names the report and its definition table, and Load must follow it. The caller owns the
// window; the tests declare it after the database environment, so it is destroyed first, while the
// databases are still there.
std::unique_ptr<frmReport> openWindow(int id, const QString &table = QStringLiteral("AnlyList"))
{
    auto w = std::make_unique<frmReport>();
    w->Init(id, table, QString(), true);
    w->Load();
    return w;
}

class TstFrmReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a row does not start from
    // the run state the previous one left.
    void init() { ResetRunState(); }

    // These rows call the condition builder directly, with no window or database. The expected
    // text is compared exactly, including the leading and trailing spaces that let it be appended
    // to a query.
    void fieldCondition_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("like");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("out");
        // "所有" is the choice for no restriction: the call succeeds and adds nothing, which differs
        // from a refusal, where the result is false.
        QTest::newRow("all") << "Name" << 8 << "所有" << false << true << "";
        QTest::newRow("quote doubled") << "Name" << 8 << "O'Brien" << false << true << " And Name='O''Brien' ";
        // The doubled backslashes are C++ escapes; the SQL text is '%50\%\_%'. Only the outer
        // percent signs act as wildcards, and the typed % and _ match themselves.
        QTest::newRow("like escapes wildcards") << "Name" << 8 << "50%_" << true << true
                                                << " And Name Like '%50\\%\\_%' ";
        // A semicolon separates values. Each part is matched with Like even though partial
        // matching is off here, and its quotes are still doubled. The parentheses are needed
        // because And binds tighter than Or: without them the second value would escape the
        // conditions before it.
        QTest::newRow("list of values") << "Name" << 8 << "a;b'c" << false << true
                                        << " And (Name Like '%a%' Or Name Like '%b''c%')";
        QTest::newRow("number") << "Qty" << 5 << "12.5" << false << true << " And Qty=12.5  ";
        // A number goes into the SQL without quotes, so text that is not a number has to be
        // refused outright. Quoting, which protects the text columns, does not apply here.
        QTest::newRow("number refused") << "Qty" << 5 << "1 or 1=1" << false << false << "";
        QTest::newRow("yes/no adds nothing") << "Flag" << 11 << "True" << false << true << "";
        // The key becomes a column name in the SQL and cannot be quoted like a value, so one
        // holding spaces or operators is refused. The next row shows that a dotted alias such as
        // A.Name must still pass.
        QTest::newRow("key with SQL refused") << "Name=Name Or 1" << 8 << "x" << false << false << "";
        QTest::newRow("alias key") << "A.Name" << 8 << "x" << false << true << " And A.Name='x' ";
    }
    void fieldCondition()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, like);
        QFETCH(bool, ok);
        QFETCH(QString, out);
        RptFieldSlot s;
        s.key = key;
        s.caption = key;
        s.dataType = type;
        s.text = text;
        QString cond, error;
        QCOMPARE(RptFieldCondition({s}, like, cond, &error), ok);
        QCOMPARE(cond, out);
        // An error text is set exactly when the call fails, so a refusal has a reason to show and
        // a success leaves none behind.
        QCOMPARE(error.isEmpty(), ok);
    }

    void periodCondition_data()
    {
        QTest::addColumn<int>("conType");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("skipAll");
        // The input runs from March 1 00:00 to March 31 23:00. The midnight start is moved to the
        // day start 06:00, while the end, which has a time of its own, stays at 23:00 and is
        // included by <=.
        QTest::newRow("range, midnight takes day start")
            << 0 << 0 << " BillDate>= #2026-03-01 06:00:00# And BillDate<=#2026-03-31 23:00:00# " << false;
        // A month or a quarter counts its last business day whole: up to the next one's start.
        QTest::newRow("month 2") << 1 << 2 << " BillDate>= #2026-02-01 06:00:00# And BillDate<#2026-03-01 06:00:00# "
                                 << false;
        // In layout 1 the period numbers fall into groups: 2 is February, 102 the second quarter
        // and 201 the whole year. The second quarter runs from April 1 06:00 up to, but not
        // including, July 1 06:00.
        QTest::newRow("second quarter") << 1 << 102
                                        << " BillDate>= #2026-04-01 06:00:00# And BillDate<#2026-07-01 06:00:00# " << false;
        QTest::newRow("whole year") << 1 << 201 << " BillDate>= #2026-01-01 06:00:00# And BillDate<#2027-01-01 06:00:00# "
                              << false;
        // In layout 6 the plain numbers are quarters, not months: 4 starts on October 1 2026, and
        // its open end falls in the next year.
        QTest::newRow("quarter layout") << 6 << 4
                                        << " BillDate>= #2026-10-01 06:00:00# And BillDate<#2027-01-01 06:00:00# " << false;
        // Both this row and "no layout" give an empty text; the skip flag tells them apart. Here a
        // period belongs to the report but none was chosen, while layout -1 has no period at all.
        QTest::newRow("no period chosen") << 1 << 0 << "" << true;
        // Months are compared as the number year * 100 + month, so March 2026 is 202603. Both
        // limits are equal because start and end lie in the same month.
        QTest::newRow("months") << 3 << 0 << "BillDate >= 202603 And BillDate<=202603  " << false;
        QTest::newRow("year") << 5 << 0 << " BillDate= 2026   " << false;
        QTest::newRow("no layout") << -1 << 0 << "" << false;
    }
    void periodCondition()
    {
        QFETCH(int, conType);
        QFETCH(int, period);
        QFETCH(QString, out);
        QFETCH(bool, skipAll);
        RptPeriodInput in;
        in.conType = conType;
        in.dateColumn = QStringLiteral("BillDate");
        in.start = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        in.end = QDateTime(QDate(2026, 3, 31), QTime(23, 0));
        in.year = 2026;
        in.period = period;
        in.dayStart = QStringLiteral("06:00:00");
        QString text;
        bool skip = false;
        QVERIFY(RptPeriodCondition(in, text, &skip, nullptr));
        QCOMPARE(text, out);
        QCOMPARE(skip, skipAll);

        in.dateColumn = QStringLiteral("BillDate; Drop Table X");
        // A column name carrying SQL is refused in each layout that has a period, even when none
        // is chosen. Only layout -1 succeeds, because it writes no date condition and so never
        // uses the name.
        QCOMPARE(RptPeriodCondition(in, text, &skip, nullptr), conType < 0);
    }

    void presets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTime>("dayStart");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QTime six(6, 0), zero(0, 0);
        // A business day starts at the day start and ends one second before the next one: January
        // 5 06:00:00 to January 6 05:59:59. The end is inclusive, unlike the open end of the month
        // and quarter conditions.
        QTest::newRow("daycur at six") << "DayCur" << QDate(2013, 1, 5) << six << QDateTime(QDate(2013, 1, 5), six)
                                       << QDateTime(QDate(2013, 1, 6), QTime(5, 59, 59));
        // MonthOne is the month before today's. From January it must step back into December of
        // the previous year, and its last second still falls on January 1 because the day starts
        // at six.
        QTest::newRow("monthone in january") << "MonthOne" << QDate(2013, 1, 5) << six
                                             << QDateTime(QDate(2012, 12, 1), six)
                                             << QDateTime(QDate(2013, 1, 1), QTime(5, 59, 59));
        // The week is the seven days ending today, not a calendar week: March 10 gives March 4 to
        // March 10.
        QTest::newRow("week") << "week" << QDate(2026, 3, 10) << zero << QDateTime(QDate(2026, 3, 4), zero)
                              << QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));
        QTest::newRow("second half") << "halfyearnext" << QDate(2026, 3, 10) << zero
                                     << QDateTime(QDate(2026, 7, 1), zero)
                                     << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    }
    void presets()
    {
        QFETCH(QString, key);
        QFETCH(QDate, today);
        QFETCH(QTime, dayStart);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QDateTime s, e;
        QVERIFY(RptPresetRange(key, today, dayStart, s, e));
        QCOMPARE(s, start);
        QCOMPARE(e, end);
        // An unknown key must return false, so a caller can tell it from a real range.
        QVERIFY(!RptPresetRange(QStringLiteral("nope"), today, dayStart, s, e));
    }

    // A new account set lets its administrator open the shipped analyses.
    void shippedRights_data() { TestDb::AddKinds(); }
    void shippedRights()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        gUserID = 1;
        if (gSoftID == 0)
            gSoftID = 27;
        // The user and product ids are set first, then the rights are loaded. grantReports is
        // deliberately absent: the rights checked must be those the new account set came with.
        InitUserRptPerm();
        QVERIFY(CheckRptPermission(73));
        QVERIFY(CheckRptPermission(2739));
    }

    void runStoredQuery_data() { TestDb::AddKinds(); }
    void runStoredQuery()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(setUp(db));
        grantReports(db, QStringLiteral("|98501|98502|"));
        auto w = openWindow(kRpt);
        QCOMPARE(w->Def().id, kRpt);
        QVERIFY(w->cmbField[0]->isVisibleTo(w.get()));

        w->RunCommand(QStringLiteral("find"));
        // With nothing typed, the stored query runs as it stands and gives the three rows. The
        // later steps narrow this same result, so a filter that did nothing would show here as
        // extra codes.
        QCOMPARE(codes(w->grdPage), (QStringList{"A1", "A2", "B1"}));
        QVERIFY(w->Result());

        // Typed values reach the database as values: a quote finds its row, and "_" with
        // partial matching finds only the name holding an underscore.
        w->chkSqlLike->setChecked(false);
        w->cmbField[0]->setEditText(QStringLiteral("O'Brien"));
        w->RunCommand(QStringLiteral("find"));
        QCOMPARE(codes(w->grdPage), QStringList{"A1"});
        w->chkSqlLike->setChecked(true);
        w->cmbField[0]->setEditText(QStringLiteral("_"));
        w->RunCommand(QStringLiteral("find"));
        // An unescaped underscore would match any single character and bring back all three rows.
        // Only '50%_off' really contains one.
        QCOMPARE(codes(w->grdPage), QStringList{"A2"});
        // The stored text keeps its case: the literal 'Main' still matches.
        w->cmbField[0]->setEditText(QStringLiteral("Main"));
        w->chkSqlLike->setChecked(false);
        w->RunCommand(QStringLiteral("find"));
        QCOMPARE(codes(w->grdPage), QStringList{"B1"});
    }

    // The print parameters: the operator, a condition box's value under its column key
    // (not "所有"), the company items as "l_" and their code.
    void printParams()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(setUp(db));
        grantReports(db, QStringLiteral("|98501|"));
        gUserName = QStringLiteral("店长");
        // The company item is stored as 'CorpTel' but looked up below as "l_corptel", so its code
        // is put in lower case behind the prefix.
        QVERIFY(exec(db, QStringLiteral("Update Sys_Info Set Cont = '0755-1234' Where Code = 'CorpTel'")));
        auto w = openWindow(kRpt);
        w->cmbField[0]->setEditText(QStringLiteral("Main"));
        ReportParams params;
        // No find has run: the parameters come from what the boxes hold now, not from a result.
        QVERIFY(w->PrintParams(params));
        QCOMPARE(params.Value(QStringLiteral("billman")).toString(), QStringLiteral("店长"));
        QCOMPARE(params.Value(QStringLiteral("name")).toString(), QStringLiteral("Main"));
        QCOMPARE(params.Value(QStringLiteral("l_corptel")).toString(), QStringLiteral("0755-1234"));
        // No period: the period keys are there and empty.
        QVERIFY(params.Contains(QStringLiteral("begindate")));
        QCOMPARE(params.Value(QStringLiteral("begindate")).toString(), QString());
        w->cmbField[0]->setEditText(QStringLiteral("所有"));
        // The same params object is filled again, so PrintParams must drop the "name" entry of the
        // first call; otherwise an old condition would be printed after the user went back to
        // "所有".
        QVERIFY(w->PrintParams(params));
        QVERIFY(!params.Contains(QStringLiteral("name")));
    }

    // An analysis asked by year prints the period asked, not the moment of printing: the
    // year, the month or the quarter chosen in it, from its first second to its last.
    void printPeriodOfYears_data()
    {
        QTest::addColumn<int>("conType");
        QTest::addColumn<int>("period");  // the period list's item, 0: none
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::newRow("year") << 5 << 0 << "2023-01-01 00:00:00" << "2023-12-31 23:59:59";
        QTest::newRow("quarter") << 6 << 2 << "2023-04-01 00:00:00" << "2023-06-30 23:59:59";
        QTest::newRow("february") << 1 << 2 << "2023-02-01 00:00:00" << "2023-02-28 23:59:59";
        QTest::newRow("december") << 1 << 12 << "2023-12-01 00:00:00" << "2023-12-31 23:59:59";
    }
    void printPeriodOfYears()
    {
        QFETCH(int, conType);
        QFETCH(int, period);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(setUp(db));
        grantReports(db, QStringLiteral("|98501|"));
        // The layout is changed before the window opens, because the window takes its definition
        // from the table when it loads; the check on Def() confirms it arrived.
        QVERIFY(exec(*gDbSys, QStringLiteral("Update AnlyList Set SqlConType = ") + QString::number(conType)
                                  + QStringLiteral(" Where ID = 98501")));
        auto w = openWindow(kRpt);
        QCOMPARE(w->Def().sqlConType, conType);
        w->txtYear->setValue(2023);
        // Items are found by their data value, not their position. With period 0 the list is left
        // as the window set it up.
        if (period)
            w->cmbPeriod->setCurrentIndex(w->cmbPeriod->findData(period));
        ReportParams params;
        QVERIFY(w->PrintParams(params));
        QCOMPARE(params.Value(QStringLiteral("begindate")).toString(), begin);
        QCOMPARE(Vb::DateText(params.Value(QStringLiteral("enddate")).toDateTime()), end);
    }

    // Every run starts empty: a refused right or a failed query shows no rows of the last run.
    void runClearsPrevious_data() { TestDb::AddKinds(); }
    void runClearsPrevious()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(setUp(db));
        grantReports(db, QStringLiteral("|98501|98502|"));
        auto w = openWindow(kRpt);
        w->RunCommand(QStringLiteral("find"));
        QCOMPARE(codes(w->grdPage).size(), 3);

        // Switching the report in the same window leaves the earlier three rows as the state to be
        // cleared; a new window would start empty and prove nothing.
        w->InitAnlyInfo(kBad);
        w->RunCommand(QStringLiteral("find"));
        QVERIFY(codes(w->grdPage).isEmpty());
        QVERIFY(!w->Result());
        // The message must name the report the user knows, and not the database table behind the
        // failure.
        QVERIFY(!env.msg.LastText().contains(QStringLiteral("T_Missing")));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("坏查询")));

        w->InitAnlyInfo(kRpt);
        w->RunCommand(QStringLiteral("find"));
        QCOMPARE(codes(w->grdPage).size(), 3);
        // The window still shows 98501 when that right is taken away, so the right has to be
        // checked at each run and not just on opening. The successful run just before refills the
        // grid, so there is something to clear.
        grantReports(db, QStringLiteral("|98502|"));
        w->RunCommand(QStringLiteral("find"));
        QVERIFY(codes(w->grdPage).isEmpty());
        QVERIFY(!w->Result());
    }

    // A window opened on no analysis (the list windows' 打印) or on a group asks for a report
    // to run or design; it runs nothing, opens no design page for a template of no analysis
    // and speaks of no missing right.
    void withoutAnalysis_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("command");
        QTest::newRow("none find") << 0 << "find";
        QTest::newRow("group find") << 98500 << "find";
        QTest::newRow("none design") << 0 << "RptDesign";
        QTest::newRow("group design") << 98500 << "RptDesign";
    }
    void withoutAnalysis()
    {
        QFETCH(int, id);
        QFETCH(QString, command);
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(setUp(db));
        grantReports(db, QStringLiteral("|98501|98502|"));
        auto w = openWindow(id);
        // Counted after the report window exists, so a design page opened by the command would
        // raise the number even if it raised no message.
        const int before = int(QApplication::topLevelWidgets().size());
        w->RunCommand(command);
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选择 要查询的报表！"));
        QVERIFY(!w->Result());
        QCOMPARE(int(QApplication::topLevelWidgets().size()), before);
    }

    // The navigator's icons open the groups of its own analyses: each group is in the tree
    // (also beside the product's report root list), lists its analyses, and each analysis
    // runs over the account set.
    void navigatorGroups_data() { TestDb::AddKinds(); }
    void navigatorGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        FrmReportTest::AsShippedAdministrator();
        // The bills are dated now and the contract begins in five days, so the data stays current
        // for the analyses whatever day the test runs.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString soon = QDateTime::currentDateTime().addDays(5).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(exec(db, QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (98501, 'G1', '毛巾', '条')")));
        // The two stock rows cross opposite limits: 2 lies under a DownAmount of 10, and in the
        // next row 50 lies over an UpAmount of 20. Both analyses of group 1 are expected to show
        // G1.
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, DownAmount, UpAmount) Values ('总仓', 'G1', 2, 10, 0)")));
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, DownAmount, UpAmount) Values ('分仓', 'G1', 50, 0, 20)")));
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, Vender, BillDate, TotalPrice, FlagE) Values "
                                        "(98501, 'XS1', 41, '甲公司', '', '") + now + QStringLiteral("', 120, 0)")));
        QVERIFY(exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, Customer, Vender, BillDate, TotalPrice, FlagE) Values "
                                        "(98502, 'CG1', 31, '', '乙厂', '") + now + QStringLiteral("', 80, 0)")));
        QVERIFY(exec(db, QStringLiteral("Insert Into HTB (ID, Code, Name, BeginDate) Values (98501, 'HT1', '年度合同', '") + soon
                             + QStringLiteral("')")));

        // analysis: the first value of a key column of its result
        const QList<QPair<int, QList<QPair<int, QString>>>> groups = {
            {1, {{11, QStringLiteral("G1")}, {12, QStringLiteral("G1")}}},
            {2, {{21, QStringLiteral("甲公司")}, {22, QStringLiteral("XS1")}}},
            {3, {{31, QStringLiteral("乙厂")}, {32, QStringLiteral("CG1")}}},
            {5, {{51, QStringLiteral("HT1")}}}};
        for (const auto &g : groups) {
            frmReport w;
            w.Init(g.first, QStringLiteral("AnlyListEx"), QStringLiteral("1"), true);
            w.Load();
            QTreeWidgetItem *node = w.treeGroup->currentItem();
            // Loading must leave the requested group as the current item. This also guards the
            // child loop below, which would otherwise walk another node or a null one.
            QVERIFY2(node && node->data(0, Qt::UserRole).toInt() == g.first, qPrintable(QString::number(g.first)));
            QCOMPARE(node->childCount(), int(g.second.size()));
            for (int i = 0; i < node->childCount(); ++i) {
                const int id = node->child(i)->data(0, Qt::UserRole).toInt();
                QCOMPARE(id, g.second.at(i).first);
                w.treeGroup->setCurrentItem(node->child(i));
                // Setting the current item in code does not emit itemClicked, so the signal is
                // sent by hand to follow the path of a real click.
                emit w.treeGroup->itemClicked(node->child(i), 0);
                QCOMPARE(w.Def().id, id);
                env.msg.calls.clear();
                w.RunCommand(QStringLiteral("find"));
                QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
                const FlexGrid &grid = w.grdPage;
                QVERIFY2(grid.Rows() > grid.FixedRows(), qPrintable(QString::number(id)));
                QStringList cells;
                // Header rows are skipped. The expected value is searched for in each data cell
                // because its column differs from one analysis to the next.
                for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
                    for (int c = 0; c < grid.Cols(); ++c)
                        cells << grid.TextMatrix(r, c);
                QVERIFY2(cells.contains(g.second.at(i).second),
                         qPrintable(QString::number(id) + QLatin1Char(':') + cells.join(QLatin1Char('|'))));
            }
        }
    }

    // Hiding a ticked report writes to the definition table the window shows.
    void hideInTableInUse()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        QVERIFY(setUp(db, QStringLiteral("AnlyListEx")));
        // The same ID is put in the other definition table too, so a write to the wrong table
        // shows up as a changed IsHide there.
        QVERIFY(exec(*gDbSys, QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsHide) Values (98501, 0, 99, 'x', 0)")));
        auto w = openWindow(kRpt, QStringLiteral("AnlyListEx"));
        QVERIFY(w->treeGroup->topLevelItemCount() > 0);
        w->ToggleHiddenReports();
        QTreeWidgetItem *node = nullptr;
        // The report sits below its group, so the iterator walks the whole tree and not only the
        // top-level items.
        for (QTreeWidgetItemIterator it(w->treeGroup); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == kRpt)
                node = *it;
        QVERIFY(node);
        node->setCheckState(0, Qt::Checked);
        w->HideTickedReports();
        RecordsetPtr ex = gDbSys->OpenRecordset(QStringLiteral("Select IsHide From AnlyListEx Where ID=98501"));
        RecordsetPtr plain = gDbSys->OpenRecordset(QStringLiteral("Select IsHide From AnlyList Where ID=98501"));
        QVERIFY(ex && plain && !ex->Eof() && !plain->Eof());
        QCOMPARE(ex->Value(0).toInt(), 1);
        QCOMPARE(plain->Value(0).toInt(), 0);
    }

    // "设置" opens the report templates' groups, "设置缺省报表" those of the analysis shown.
    void templateSettings_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ofAnalysis");
        QTest::newRow("set") << "Set" << false;
        QTest::newRow("dftrpt") << "dftrpt" << true;
    }
    void templateSettings()
    {
        QFETCH(QString, command);
        QFETCH(bool, ofAnalysis);
        TESTDB_OPEN(env, TestDb::Local);
        QVERIFY(setUp(*env.Db(), QStringLiteral("AnlyList")));
        auto w = openWindow(kRpt, QStringLiteral("AnlyList"));
        DictionaryRequest asked;
        int calls = 0;
        gOpeners().records.Dictionary = [&](const DictionaryRequest &r) {
            asked = r;
            ++calls;
            return OpenResult{};
        };
        w->RunCommand(command);
        // Removed before the checks, since a failing QCOMPARE returns at once and would leave the
        // opener pointing at dead locals.
        gOpeners().records.Dictionary = nullptr;
        QCOMPARE(calls, 1);
        QCOMPARE(asked.typeListId, 28);
        // The default template command passes the report id followed by K, here "98501K"; the
        // general command passes an empty key. The type list id is the same for both.
        QCOMPARE(asked.typeListKey, ofAnalysis ? QString::number(kRpt) + QLatin1Char('K') : QString());
    }
};

SPADESK_TEST_MAIN(TstFrmReport)
} // namespace tst_frmreport
#include "tst_frmreport.moc"
