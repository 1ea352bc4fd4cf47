// Money analyses over small fixtures whose figures are worked out by hand: receivables and
// payables, the ageing of open bills, bank and cash accounts and sums in base currencies.

#include "Clock.h"
#include "FlexGrid.h"
#include "RptFixtureRows.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlRptFrame.h"
#include "mdlRptMoney.h"

#include <QtTest>

namespace tst_rptmoney
{
using RptRows::At;
using RptRows::Bill;
using RptRows::Insert;

// Checks money analyses by running them through RunAnalysis against small databases, once for each
// kind that TestDb::AddKinds lists. A test opens its own database, inserts bills, describes the
// request in RptArgs (period, grid, stored query) and then compares what the run left behind: the
// records in result, the cells of the grid, or both. Records are compared as one text per row with
// the fields joined by bars, so a figure in the wrong field fails as plainly as a wrong figure.
// The fixtures also hold bills that must not count, with amounts that would visibly shift a sum.
class TstRptMoney : public QObject
{
    Q_OBJECT

  private slots:
    void init() { ResetRunState(); }
    // A failed QVERIFY or QCOMPARE leaves the test function at once, so the clock is put back
    // here, which runs after a failure too. Otherwise the day fixed in ageing would carry over
    // into later tests.
    void cleanup() { Clock::UseSystem(); }

    // Cust: 100 sold before February; in February 200 sold, 50 returned, 30 received, and a
    // credit note of -40 that lowers what the period raised. Credit: only a credit note.
    void receivables_data() { TestDb::AddKinds(); }
    void receivables()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 41, At(2026, 1, 5), {{"Customer", "Cust"}, {"TotalPrice", 100}}));
        QVERIFY(Bill(db, 2, 41, At(2026, 2, 5), {{"Customer", "Cust"}, {"TotalPrice", 200}}));
        QVERIFY(Bill(db, 3, 41, At(2026, 2, 6), {{"Customer", "Cust"}, {"TotalPrice", -40}}));
        QVERIFY(Bill(db, 4, 42, At(2026, 2, 7), {{"Customer", "Cust"}, {"TotalPrice", 50}}));
        // Money received or paid is stored in JXC_SFB, named as the last argument; the sales,
        // purchases and returns here go to the table Bill uses by default.
        QVERIFY(Bill(db, 5, 81, At(2026, 2, 8), {{"Customer", "Cust"}, {"TotalPrice", 30}}, "JXC_SFB"));
        // A voided bill inside the period, and below it a bill dated the day after the period
        // ends. Either would show at once in the figures of Cust.
        QVERIFY(Bill(db, 6, 41, At(2026, 2, 9), {{"Customer", "Cust"}, {"TotalPrice", 999}, {"FlagE", -1}}));
        QVERIFY(Bill(db, 7, 41, At(2026, 3, 1), {{"Customer", "Cust"}, {"TotalPrice", 777}}));
        QVERIFY(Bill(db, 8, 41, At(2026, 2, 9), {{"Customer", "Credit"}, {"TotalPrice", -40}}));
        // A bill with a blank customer gets no row and stays out of the total, which would
        // otherwise be 145 instead of 140.
        QVERIFY(Bill(db, 9, 41, At(2026, 2, 9), {{"Customer", ""}, {"TotalPrice", 5}}));
        // The supplier's bills lie in the same database during the customer run and must not
        // appear there; analysis 84 picks them up further down.
        QVERIFY(Bill(db, 10, 31, At(2026, 2, 9), {{"Vender", "Vend"}, {"TotalPrice", 60}}));
        QVERIFY(Bill(db, 11, 71, At(2026, 2, 10), {{"Vender", "Vend"}, {"TotalPrice", 25}}, "JXC_SFB"));

        RptArgs a;
        a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
        FlexGrid g;
        RptTest::MakeGrid(g, {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
                          {FlexGrid::dtString, FlexGrid::dtDouble, FlexGrid::dtDouble, FlexGrid::dtDouble,
                           FlexGrid::dtDouble});
        a.grid = &g;
        QVERIFY(RunAnalysis(83, a));
        const QStringList fields = {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"};
        // Closing is opening plus raised less settled. Cust: raised 200 - 40 = 160, settled 50
        // returned + 30 received = 80, closing 100 + 160 - 80 = 180. Credit has nothing but its
        // note, so it closes at -40.
        QCOMPARE(RptRows::Rows(*a.result, fields),
                 QStringList({"Credit|0|-40|0|-40", "Cust|100|160|80|180"}));
        // The grid's fields start at column 1, so column 5 is QMMoney. The last value is the total
        // row: -40 + 180 = 140.
        QCOMPARE(RptTest::Column(g, 5), QStringList({"-40", "180", "140"}));

        a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
        // The grid still has the customer layout, so this run is judged by its records alone: 60
        // purchased less 25 paid leaves 35.
        QVERIFY(RunAnalysis(84, a));
        QCOMPARE(RptRows::Rows(*a.result, {"Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"}),
                 QStringList({"Vend|0|60|25|35"}));
    }

    // Every boundary day counts in a band, the bands meet without gaps; the open amount is
    // the total less what was received and returned; voided bills are not aged.
    void ageing_data() { TestDb::AddKinds(); }
    void ageing()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QDate today(2026, 6, 30);
        // Ageing gets no period in its arguments and counts up to the current day, so the day must
        // be fixed for the bands to hold.
        Clock::SetFixed(QDateTime(today, QTime(9, 30)));
        // Overdue days and the band (Days column) they belong to.
        // Every band holds the days from its lower bound: none is left without an amount.
        const QList<QPair<int, int>> days = {{-5, 1},  {0, 1},   {29, 1},  {30, 2},  {31, 2},  {40, 3},
                                             {59, 3},  {60, 4},  {89, 4},  {90, 5},  {180, 6}, {270, 7},
                                             {365, 8}, {731, 9}, {732, 9}};
        int id = 0;
        // With 30 overdue days the bill is dated 21 May, falls due on 31 May and is 30 days late
        // on 30 June. Its time of 23:00 is later than the clock's 09:30, so counting elapsed hours
        // would give only 29 full days and band 1; the count has to go by calendar days. Adding
        // 100 and padding to four digits (-5 gives D0095, 732 gives D0832) makes the names sort in
        // the order of the days.
        for (const auto &[g, band] : days) {
            ++id;
            // A payment term of 10 days: the bill falls due 10 days after its date.
            QVERIFY(Bill(db, id, 41, QDateTime(today.addDays(-g - 10), QTime(23, 0)),
                         {{"Customer", QStringLiteral("D%1").arg(g + 100, 4, 10, QLatin1Char('0'))},
                          {"TotalPrice", 100},
                          {"SFKTimeLimit", 10}}));
        }
        // Still open are 100 - 30 - 20 = 50, and the credit note of -15 below brings the customer
        // to 35.
        QVERIFY(Bill(db, 50, 41, QDateTime(today, QTime(8, 0)),
                     {{"Customer", "Open"}, {"TotalPrice", 100}, {"YSFMoney", 30}, {"YTMoney", 20}}));
        QVERIFY(Bill(db, 51, 41, QDateTime(today, QTime(8, 0)),
                     {{"Customer", "Open"}, {"TotalPrice", 500}, {"FlagE", -1}}));
        QVERIFY(Bill(db, 52, 41, QDateTime(today, QTime(8, 0)), {{"Customer", "Open"}, {"TotalPrice", -15}}));
        // Without a payment term the bill is due on its own date, so it is 45 days overdue.
        QVERIFY(Bill(db, 53, 31, QDateTime(today.addDays(-45), QTime(8, 0)),
                     {{"Vender", "Vend"}, {"TotalPrice", 70}}));

        QStringList keys = {"Customer"};
        for (int i = 1; i <= 9; ++i)
            keys << QStringLiteral("Days%1").arg(i);
        FlexGrid g;
        RptTest::MakeGrid(g, keys);
        RptArgs a;
        a.grid = &g;
        QVERIFY(RunAnalysis(81, a));
        // One heading row, one row for each entry of days and one for Open; this grid gets no
        // total row.
        QCOMPARE(g.Rows(), 1 + int(days.size()) + 1);
        // Row r belongs to entry r - 1 of days, which relies on the sorted names; Open sorts after
        // them and takes the last row.
        for (int r = 1; r <= int(days.size()); ++r) {
            const auto &[overdue, band] = days.at(r - 1);
            QStringList filled;
            // Column 1 is the customer, so column c holds band c - 1. Collecting the non-zero
            // bands also catches an amount that lands in two of them.
            for (int c = 2; c <= 10; ++c)
                if (RptRows::Text(g.TextMatrix(r, c)).toDouble() != 0)
                    filled << QStringLiteral("Days%1=%2").arg(c - 1).arg(g.TextMatrix(r, c));
            // The overdue days are added to both sides so that a failure names the boundary that
            // broke.
            QCOMPARE(filled.join(QLatin1Char(' ')) + QStringLiteral(" at ") + QString::number(overdue),
                     QStringLiteral("Days%1=100 at %2").arg(band).arg(overdue));
        }
        QCOMPARE(g.TextMatrix(g.Rows() - 1, 1), QStringLiteral("Open"));
        QCOMPARE(g.TextMatrix(g.Rows() - 1, 2), QStringLiteral("35"));

        keys[0] = QStringLiteral("Vender");
        // The arguments keep pointing at this grid, so laying it out again is enough for the
        // supplier run.
        RptTest::MakeGrid(g, keys);
        QVERIFY(RunAnalysis(82, a));
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("Vend"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("70"));  // 45 days: Days3
    }

    // Cash: 100 received before February; in it 50 received, 30 paid and 20 moved to Bank.
    // An account without movements shows zeros; unknown accounts and voided bills count
    // nowhere.
    void bankBalances_data() { TestDb::AddKinds(); }
    void bankBalances()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Insert(db, "Pub_Bank", {{"ID", 1}, {"OrderNo", 2}, {"Name", "Cash"}, {"BANKAccount", "-"}}));
        QVERIFY(
            Insert(db, "Pub_Bank", {{"ID", 2}, {"OrderNo", 1}, {"Name", "Bank"}, {"BANKAccount", "6222"}}));
        QVERIFY(Insert(db, "Pub_Bank", {{"ID", 3}, {"OrderNo", 3}, {"Name", "Idle"}}));
        const QString sfb = QStringLiteral("JXC_SFB");
        QVERIFY(Bill(db, 1, 81, At(2026, 1, 3), {{"InAccount", "Cash"}, {"TotalPrice", 100}}, sfb));
        QVERIFY(Bill(db, 2, 81, At(2026, 2, 3), {{"InAccount", "Cash"}, {"TotalPrice", 50}}, sfb));
        QVERIFY(Bill(db, 3, 71, At(2026, 2, 4), {{"OutAccount", "Cash"}, {"TotalPrice", 30}}, sfb));
        // A single transfer bill counts twice, as money out of Cash and as money into Bank.
        QVERIFY(Bill(db, 4, 62, At(2026, 2, 5),
                     {{"OutAccount", "Cash"}, {"InAccount", "Bank"}, {"TotalPrice", 20}}, sfb));
        QVERIFY(Bill(db, 5, 81, At(2026, 2, 6), {{"InAccount", "Lost"}, {"TotalPrice", 9}}, sfb));
        QVERIFY(
            Bill(db, 6, 81, At(2026, 2, 6), {{"InAccount", "Cash"}, {"TotalPrice", 9}, {"FlagE", -1}}, sfb));
        QVERIFY(Bill(db, 7, 81, At(2026, 3, 1), {{"InAccount", "Cash"}, {"TotalPrice", 9}}, sfb));

        // No grid is set: the balances are read from the result alone.
        RptArgs a;
        a.SetDays(QDate(2026, 2, 1), QDate(2026, 2, 28));
        QVERIFY(RunAnalysis(505, a));
        // Cash: 100 + 50 in - (30 + 20) out = 100. Idle was inserted without an account number,
        // which reads as empty text between the bars.
        QCOMPARE(RptRows::Rows(*a.result, {"AccountName", "BankAccount", "QCMoney", "BQMoneyIn", "BQMoneyOut",
                                           "QMMoney"}),
                 QStringList({"Bank|6222|0|20|0|20", "Cash|-|100|50|50|100", "Idle||0|0|0|0"}));
    }

    // USD and HKD share the base CNY and are added in one group; EUR is not listed and
    // stays as it is.
    void baseCurrencies_data() { TestDb::AddKinds(); }
    void baseCurrencies()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // XS is the factor that turns an amount into the base currency: 10 USD become 70 CNY, 100
        // HKD become 90.
        QVERIFY(Insert(db, "Sys_MoneyTran", {{"ID", 901}, {"Name", "USD"}, {"BaseUnit", "CNY"}, {"XS", 7}}));
        QVERIFY(
            Insert(db, "Sys_MoneyTran", {{"ID", 902}, {"Name", "HKD"}, {"BaseUnit", "CNY"}, {"XS", 0.9}}));
        QVERIFY(RptTest::CreateTable(
            db, "CREATE TABLE TstMoneyRows (CorpCode TEXT(20), MoneyType TEXT(20), "
                "Vender TEXT(50), SumAmount DOUBLE, SumHK DOUBLE, SumCessP DOUBLE, SumPrice DOUBLE)"));
        QVERIFY(Insert(db, "TstMoneyRows",
                       {{"CorpCode", "V1"},
                        {"MoneyType", "USD"},
                        {"Vender", "Vend"},
                        {"SumAmount", 1},
                        {"SumHK", 9},
                        {"SumCessP", 1},
                        {"SumPrice", 10}}));
        QVERIFY(Insert(db, "TstMoneyRows",
                       {{"CorpCode", "V1"},
                        {"MoneyType", "HKD"},
                        {"Vender", "Vend"},
                        {"SumAmount", 2},
                        {"SumHK", 90},
                        {"SumCessP", 10},
                        {"SumPrice", 100}}));
        QVERIFY(Insert(db, "TstMoneyRows",
                       {{"CorpCode", "V1"},
                        {"MoneyType", "EUR"},
                        {"Vender", "Vend"},
                        {"SumAmount", 3},
                        {"SumCessP", 0},
                        {"SumPrice", 5}}));

        RptArgs a;
        // The source rows come from this query instead of from bills. It carries a condition and a
        // closing semicolon, and the analysis has to cope with both.
        a.storedQuery = QStringLiteral("Select * From TstMoneyRows Where SumPrice > 0;");
        FlexGrid g;
        RptTest::MakeGrid(g, {"MoneyType", "SumPriceEx"}, {FlexGrid::dtString, FlexGrid::dtDouble});
        a.grid = &g;
        QVERIFY(RunAnalysis(210, a));
        // CNY adds 1 x 7 + 2 x 0.9 = 8.8, 9 x 7 + 90 x 0.9 = 144 and 70 + 90 = 160. The EUR row
        // was inserted without SumHK, which comes out as 0.
        QCOMPARE(RptRows::Rows(*a.result,
                               {"CorpCode", "MoneyType", "Vender", "SumAmountEx", "SumHKEx", "SumPriceEx"}),
                 QStringList({"V1|CNY|Vend|8.8|144|160", "V1|EUR|Vend|3|0|5"}));
        // The total row adds the groups as they stand, 160 + 5, although their currencies differ.
        QCOMPARE(RptTest::Column(g, 2), QStringList({"160", "5", "165"}));
    }

    // Every goods and money analysis the report tree lists computes on its own grid layout,
    // with its stored query, over a few bills of each kind.
    void listedAnalysesRun_data() { TestDb::AddKinds(); }
    void listedAnalysesRun()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(Bill(db, 1, 31, At(2026, 1, 5), {{"Vender", "Vend"}, {"TotalPrice", 40}}));
        QVERIFY(RptRows::Line(db, 1, 1, 1, "A", 4, 10, {{"Price", 10}, {"SumP", 40}}));
        QVERIFY(Bill(db, 2, 41, At(2026, 2, 5), {{"Customer", "Cust"}, {"TotalPrice", 30}}));
        QVERIFY(RptRows::Line(db, 2, 2, -1, "A", 2, 10, {{"Price", 15}, {"SumP", 30}}));
        // One account is enough for a balance row, since an account without movements is listed
        // too.
        QVERIFY(Insert(db, "Pub_Bank", {{"ID", 1}, {"Name", "Cash"}}));
        QVERIFY(gDbSys);
        RecordsetPtr rows = gDbSys->OpenRecordset(
            "Select GridType, SqlQuery From AnlyList Where ParentID In (8100, 8200) Order By ID");
        QVERIFY(rows);
        // The exact count keeps the loop from passing on an empty list. Adding or removing a
        // report under these two parents means changing it.
        QCOMPARE(rows->RecordCount(), 19);
        for (; !rows->Eof(); rows->MoveNext()) {
            const int type = rows->Value("GridType").toInt();
            FlexGrid g;
            InitGridByType(g, type, false, 0);
            QVERIFY2(g.Cols() > 2, qPrintable(QString::number(type)));
            // Grid and arguments are new in each round, so a result left by the previous analysis
            // cannot satisfy the checks.
            RptArgs a;
            a.grid = &g;
            // The period, the year text and the period number are set for every type alike, so the
            // loop needs no knowledge of which analysis reads which.
            a.SetDays(QDate(2026, 1, 1), QDate(2026, 12, 31));
            a.yearText = QStringLiteral("2026");
            a.period = 2;
            a.keyColumns = RptKeyColumns(false);
            a.storedQuery = rows->Value("SqlQuery").toString();
            // Logging is switched on before the run so that the message below can show what was
            // logged when no result came back.
            RptTest::EnableLog();
            QVERIFY2(RunAnalysis(type, a), qPrintable(QString::number(type)));
            QVERIFY2(a.result, qPrintable(QString::number(type) + QStringLiteral(": ") + RptTest::LogText()));
            // A result alone is not enough: at least one row must stand below the headings.
            QVERIFY2(g.Rows() > g.FixedRows(), qPrintable(QString::number(type)));
        }
    }
};

SPADESK_TEST_MAIN(TstRptMoney)
} // namespace tst_rptmoney
#include "tst_rptmoney.moc"
