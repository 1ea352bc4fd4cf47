// Two tills on one account set, each with its own connection and a window open, pressing OK
// together (PostgreSQL) or one after the other (both engines), round after round: a code both
// windows drew names two rows, a rewrite never undoes another till's lines, a settlement
// sees a deposit taken meanwhile, one shift is handed over once, and the database's totals
// agree with its rows.

#include "Clock.h"
#include "DbErrors.h"
#include "FrontdeskMoneyTest.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbKeys.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QSqlQuery>
#include <QtTest>

namespace
{
using namespace FdTest;

constexpr int kRounds = 20;

double Number(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    return Vb::Val(Vb::CStr(Scalar(db, sql, p)));
}

clsMtlPtr Drink(const QString &name, double price)
{
    clsMtlPtr m = clsMtl::New();
    m->Code = name;
    m->name = name;
    m->SetAmount(1);
    m->SetOriginPrice(price);
    return m;
}

// The rows of each kind: SQLite one after the other; PostgreSQL one after the other and
// together.
void Modes()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("together");
    QTest::newRow("sqlite one after the other") << int(TestDb::Local) << false;
    QTest::newRow("postgres one after the other") << int(TestDb::Server) << false;
    QTest::newRow("postgres together") << int(TestDb::Server) << true;
}

// Runs action for till 1 and till 2: released together on two fresh connections, or one
// after the other on the two connections given. Returns how many succeeded.
int Press(const TestDb &env, bool together, DbAdo &till1, DbAdo &till2, const std::function<bool(DbAdo &, int)> &action)
{
    if (together)
        return Race(env, action);
    return int(action(till1, 1)) + int(action(till2, 2));
}

// Settles the board's bill on place by cash, or puts all that is due on account; board is
// the place as the board held it (for a bill on account its payment row). The payment as
// written, ID 0 when it failed.
clsHotel SettleAt(DbAdo &c, const clsHotel &board, bool onAccount)
{
    clsHotel work = board;
    SettlePrep prep;
    QString error;
    if (!PrepareSettle(c, work, 27, QStringLiteral("收银员"), prep, &error))
        qWarning("%s", qPrintable(error));
    work.SKMode = QStringLiteral("现金");
    if (onAccount) {
        work.JSState = QStringLiteral("挂账");
        work.GZMoney = Vb::Round(work.TotalPrice - work.YJMoney, 2);
    }
    work.BKZFMoney = work.SSMoney();
    if (!SettleHotel(c, work, board, prep, QStringLiteral("收银员"), &error, QStringLiteral("大华公司"))) {
        qWarning("%s", qPrintable(error));
        work.ID = 0;
    }
    return work;
}
}  // namespace

// The account set of the row's engine (env, its connection db) and the two tills' own
// connections c1 and c2; together says whether they press OK at once.
#define TILLS_OPEN(env, db, c1, c2)                                      \
    QFETCH(int, kind);                                                   \
    QFETCH(bool, together);                                              \
    TESTDB_OPEN(env, kind);                                              \
    DbAdo &db = *env.Db();                                               \
    DbAdoPtr c1 = env.Connect(), c2 = env.Connect();                     \
    QVERIFY(c1 && c2)

class TestTills : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    // The code after a code another till stored: its trailing number one up, as wide.
    void nextCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        QTest::newRow("sequence") << "XF2026121201009" << "XF2026121201010";
        QTest::newRow("suffix") << "YJ240310150000-9" << "YJ240310150000-10";
        QTest::newRow("all nines") << "99" << "100";
        QTest::newRow("no digit") << "YD" << "YD-2";
    }
    void nextCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(NextFrontDeskCode(code), next);
    }

    // Two deposits on two guest bills, both windows showing the same deposit code: both are
    // kept under codes of their own, and each bill's deposit is the sum of its deposit rows.
    void depositsUnderOneCode_data() { Modes(); }
    void depositsUnderOneCode()
    {
        TILLS_OPEN(env, db, c1, c2);
        const QString b1 = OpenPlace(db, "101");
        const QString b2 = OpenPlace(db, "102");
        QVERIFY(!b1.isEmpty() && !b2.isEmpty());
        int saved = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString drawn = QStringLiteral("YJ2024031015%1").arg(round, 2, 10, QLatin1Char('0'));
            saved += Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                const clsHotel board = Place(c, till == 1 ? QStringLiteral("101") : QStringLiteral("102"));
                clsHotel work = board;
                work.BillCode = drawn;
                work.YJMoney = till == 1 ? 150 : 50;
                work.SKMode = QStringLiteral("现金");
                QString error;
                return HotelTakeDeposit(c, work, board, &error) && work.BillCode.startsWith(QLatin1String("YJ"));
            });
        }
        QCOMPARE(saved, 2 * kRounds);
        QCOMPARE(Number(db, "Select Count(Distinct BillCode) From Hotel_YJGL"), 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {b1}), 150.0 * kRounds);
        QCOMPARE(Number(db, "Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {b2}), 50.0 * kRounds);
        QCOMPARE(Number(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {b1}), 150.0 * kRounds);
        QCOMPARE(Number(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {b2}), 50.0 * kRounds);
    }

    // Two tills adding consumption to one guest bill, each window holding the bill as loaded:
    // one saves, the other is told the bill changed and saves again after reloading; no line
    // is lost and the bill's total is the sum of its lines.
    void consumptionOnOneBill_data() { Modes(); }
    void consumptionOnOneBill()
    {
        TILLS_OPEN(env, db, c1, c2);
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        const int roomLines = int(Number(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}));
        HotelLinesSave base;
        base.BillMan = QStringLiteral("收银员");
        base.ChangeJSState = false;
        for (int round = 0; round < kRounds; ++round) {
            // Both windows are open on the bill as it now stands.
            QList<clsMtlPtr> lines[3];
            HotelLinesSave opt[3] = {base, base, base};
            QString error[3];
            for (int till : {1, 2}) {
                QVERIFY(ReadHotelBillLines(till == 1 ? *c1 : *c2, bill, QStringLiteral("Hotel_XFMX"), lines[till], opt[till]));
                lines[till] << Drink(QStringLiteral("T%1-%2").arg(till).arg(round), till);
            }
            const clsHotel board = Place(db, QStringLiteral("101"));
            const int saved = Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                return HotelAddConsume(c, board, board, lines[till], opt[till], &error[till]);
            });
            QCOMPARE(saved, 1);
            const int loser = error[1].isEmpty() ? 2 : 1;
            QCOMPARE(error[loser], HotelBillChangedText());
            // The losing window reloads: the stored lines, then its own new line again.
            DbAdo &c = loser == 1 ? *c1 : *c2;
            QList<clsMtlPtr> again;
            QVERIFY(ReadHotelBillLines(c, bill, QStringLiteral("Hotel_XFMX"), again, opt[loser]));
            again << Drink(QStringLiteral("T%1-%2").arg(loser).arg(round), loser);
            QVERIFY2(HotelAddConsume(c, board, board, again, opt[loser], &error[0]), qPrintable(error[0]));
        }
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill})), roomLines + 2 * kRounds);
        QCOMPARE(Number(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}),
                 Number(db, "Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}));
    }

    // A stored line the window did not load (another till's) stays; one it loaded and
    // dropped is deleted by its ID.
    void rewriteKeepsOtherTillsLines_data() { TestDb::AddKinds(); }
    void rewriteKeepsOtherTillsLines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        HotelLinesSave opt;
        opt.BillMan = QStringLiteral("收银员");
        QList<clsMtlPtr> lines;
        QVERIFY(ReadHotelBillLines(db, bill, QStringLiteral("Hotel_XFMX"), lines, opt));
        QCOMPARE(lines.size(), 1);
        QVERIFY(InsertNewIDRow(db, QStringLiteral("Hotel_XFMX"),
                               {{QStringLiteral("BillCode"), bill}, {QStringLiteral("CLName"), QStringLiteral("其他收银台")}}) > 0);
        // The window dropped the room line: SaveHotelLines alone (the version aside) deletes
        // only that one.
        QString error;
        QVERIFY2(SaveHotelLines(db, bill, {Drink(QStringLiteral("茶"), 8)}, opt, &error), qPrintable(error));
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill})), 2);
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where CLName=?", {QStringLiteral("其他收银台")})), 1);
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where IsRoom=1 And BillCode=?", {bill})), 0);
    }

    // A settlement whose window opened before a deposit was taken at another till: it is
    // refused (nothing written, the window told to list the bill again) or, when it came
    // first, the deposit is refused; listed again it deducts the deposit. The payment's
    // deposit is the sum of the bill's deposit rows.
    void settlementSeesNewDeposit_data() { Modes(); }
    void settlementSeesNewDeposit()
    {
        TILLS_OPEN(env, db, c1, c2);
        int staleSeen = 0;
        for (int round = 0; round < kRounds; ++round) {
            QVERIFY(db.ExecuteSql("Update Hotel Set State=0, BillCode=Null Where Code='101'"));
            const QString bill = OpenPlace(db, "101");
            QVERIFY(!bill.isEmpty());
            const clsHotel board = Place(db, QStringLiteral("101"));
            clsHotel work = board;
            SettlePrep prep;
            QString error;
            QVERIFY2(PrepareSettle(*c1, work, 27, QStringLiteral("收银员"), prep, &error), qPrintable(error));
            QCOMPARE(work.YJMoney, 0.0);
            bool stale = false;
            bool settled = false;
            clsHotel paying = work;
            // The deposit (till 1) comes first when they come one after the other.
            const int passed = Press(env, together, *c2, *c1, [&](DbAdo &c, int till) {
                if (till == 1) {
                    clsHotel w = board;
                    w.BillCode = QStringLiteral("YJ%1").arg(round);
                    w.YJMoney = 100;
                    return HotelTakeDeposit(c, w, board, nullptr);
                }
                settled = SettleHotel(c, paying, board, prep, QStringLiteral("收银员"), nullptr, QString(), &stale);
                return settled;
            });
            QCOMPARE(passed, 1);
            if (!settled) {
                QVERIFY(stale);
                ++staleSeen;
                QCOMPARE(Scalar(db, "Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(),
                         QStringLiteral("正在消费"));
                // Listed again, the settlement deducts the deposit.
                work = Place(db, QStringLiteral("101"));
                QVERIFY2(PrepareSettle(*c1, work, 27, QStringLiteral("收银员"), prep, &error), qPrintable(error));
                QCOMPARE(work.YJMoney, 100.0);
                QVERIFY2(SettleHotel(*c1, work, board, prep, QStringLiteral("收银员"), &error), qPrintable(error));
            } else {
                work = paying;
            }
            const double deposits = Number(db, "Select Coalesce(Sum(TotalPrice),0) From Hotel_YJGL Where RelBillCode=?", {bill});
            QCOMPARE(Number(db, "Select YJMoney From Hotel_SFB Where ID=?", {work.ID}), deposits);
            QCOMPARE(Number(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}), deposits);
            QCOMPARE(Number(db, "Select SSMoney From Hotel_SFB Where ID=?", {work.ID}),
                     Number(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}) - deposits);
        }
        if (!together)
            QCOMPARE(staleSeen, kRounds);
    }

    // Two take-aways and two expenses drawn under one code: each is a sale or expense of its
    // own under a code of its own, never refused as saved before.
    void takeAwaysAndExpensesUnderOneCode_data() { Modes(); }
    void takeAwaysAndExpensesUnderOneCode()
    {
        TILLS_OPEN(env, db, c1, c2);
        HotelLinesSave opt;
        opt.BillMan = QStringLiteral("收银员");
        opt.ChangeJSState = false;
        int saved = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString sale = QStringLiteral("WM2024%1").arg(round, 4, 10, QLatin1Char('0'));
            const QString paid = QStringLiteral("FY2024%1").arg(round, 4, 10, QLatin1Char('0'));
            saved += Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                clsHotel work;
                work.BillCode = sale;
                work.RZState = QStringLiteral("已经离店");
                work.TotalPrice = 6;
                work.BKZFMoney = 6;
                clsHotel expense;
                expense.BillCode = paid;
                expense.TotalPrice = 10 * till;
                return HotelTakeAway(c, work, clsHotel(), {Drink(QStringLiteral("可乐"), 6)}, opt, nullptr) &&
                       HotelExpense(c, expense, QStringLiteral("收银员"), {}, QStringLiteral("Hotel_XFMX"), nullptr);
            });
        }
        QCOMPARE(saved, 2 * kRounds);
        QCOMPARE(Number(db, "Select Count(Distinct BillCode) From Hotel_BKKD"), 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_SFB Where OrderCaption='费用开支'"), 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Sum(TotalPrice) From Hotel_SFB Where OrderCaption='费用开支'"), 30.0 * kRounds);
        // Every take-away has its payment and its line under its own code.
        QCOMPARE(Number(db, "Select Count(*) From Hotel_BKKD B Where Exists (Select 1 From Hotel_SFB S Where S.BillCode=B.BillCode)"),
                 2.0 * kRounds);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_XFMX"), 2.0 * kRounds);
    }

    // Two tills handing over the same shift of one department: one handover is saved, the
    // other is told and shown the shift as it now stands.
    void oneHandoverPerShift_data() { Modes(); }
    void oneHandoverPerShift()
    {
        TILLS_OPEN(env, db, c1, c2);
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) Values (60, 1, 60, ?, ?, ?)",
                                    {QStringLiteral("小李"), QStringLiteral("小李"), HashPassword("123")}));
        HandoverInput in;
        in.dept = QStringLiteral("前台");
        in.oper = QStringLiteral("Admin");
        in.successor = QStringLiteral("小李");
        in.password = QStringLiteral("123");
        QDateTime now(QDate(2024, 3, 10), QTime(8, 0, 0));
        for (int round = 0; round < kRounds; ++round) {
            now = now.addSecs(600);
            ShiftSums shown;
            QVERIFY(LoadShift(db, in.dept, now, &shown));
            HandoverResult result[3];
            const int done = Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                result[till] = SaveHandover(c, shown, in, now.addSecs(till));
                return result[till].kind == HandoverResult::Done;
            });
            QCOMPARE(done, 1);
            const int loser = result[1].kind == HandoverResult::Done ? 2 : 1;
            QCOMPARE(int(result[loser].kind), int(HandoverResult::Changed));
            QVERIFY(!result[loser].message.contains(QLatin1String("ERROR")));
        }
        QCOMPARE(Number(db, "Select Count(*) From Hotel_JBGL"), double(kRounds));
    }

    // Two tills of their own departments, each on its own connection, over a short month:
    // every day each takes deposits and settles by cash, the first puts a bill on account
    // that the second is paid the next day, and now one, now the other voids a settlement
    // (its own or the other till's). Each evening each till hands over exactly what went
    // through its drawer, and the takings of each department are that till's.
    void tillsByDepartment_data() { TestDb::AddKinds(); }
    void tillsByDepartment()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        DbAdoPtr c[2] = {env.Connect(), env.Connect()};
        QVERIFY(c[0] && c[1]);
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) Values (60, 1, 60, ?, ?, ?)",
                                    {QStringLiteral("小李"), QStringLiteral("小李"), HashPassword("123")}));
        const QString depts[2] = {QStringLiteral("前厅"), QStringLiteral("二楼")};
        double carried[2] = {0, 0};
        QString owed;   // the payment the first till put on account yesterday
        for (int day = 0; day < 8; ++day) {
            const QDate date = QDate(2024, 3, 1).addDays(day);
            const auto at = [&](int h, int m) { Clock::SetFixed(QDateTime(date, QTime(h, m))); };
            double drawer[2] = {0, 0};
            QString settled[2], guest[2];   // each till's cash settlement of the day and its guest bill
            for (int t : {0, 1}) {
                gRun().CurDept = depts[t];
                DbAdo &till = *c[t];
                const QString room = t == 0 ? QStringLiteral("101") : QStringLiteral("102");
                at(9 + t, 0);
                guest[t] = OpenPlace(till, room);
                QVERIFY(!guest[t].isEmpty());
                at(9 + t, 10);
                clsHotel board = Place(till, room);
                clsHotel work = board;
                work.BillCode = QStringLiteral("YJ%1-%2").arg(day).arg(t);
                work.YJMoney = t == 0 ? 100 : 50;
                work.SKMode = QStringLiteral("现金");
                QString error;
                QVERIFY2(HotelTakeDeposit(till, work, board, &error), qPrintable(error));
                drawer[t] += work.YJMoney;
                at(11 + t, 0);
                const clsHotel paid = SettleAt(till, Place(till, room), false);
                QVERIFY(paid.ID != 0);
                settled[t] = paid.BillCode;
                drawer[t] += Number(db, "Select SSMoney From Hotel_SFB Where ID=?", {paid.ID});
            }
            // The first till puts a stay on account; the second is paid the one of yesterday.
            gRun().CurDept = depts[0];
            at(13, 0);
            QVERIFY(!OpenPlace(*c[0], QStringLiteral("201")).isEmpty());
            at(13, 30);
            const clsHotel onAccount = SettleAt(*c[0], Place(*c[0], QStringLiteral("201")), true);
            QVERIFY(onAccount.ID != 0 && onAccount.GZMoney > 0);
            if (!owed.isEmpty()) {
                gRun().CurDept = depts[1];
                at(14, 0);
                RecordsetPtr rs = c[1]->OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {owed});
                QVERIFY(rs && !rs->Eof());
                clsHotel board;
                board.Serial(true, *rs);
                const clsHotel paid = SettleAt(*c[1], board, false);
                QVERIFY(paid.ID != 0);
                drawer[1] += Number(db, "Select SSMoney From Hotel_SFB Where ID=?", {paid.ID});
            }
            owed = onAccount.BillCode;
            // A void, by the till whose drawer pays it back: the settlement and the deposit.
            if (day % 2 == 1) {
                const int voider = day % 4 == 1 ? 0 : 1;
                const int owner = day % 4 == 3 ? 0 : 1;
                gRun().CurDept = depts[voider];
                at(15, 0);
                const double back = Number(db, "Select SSMoney+YJMoney From Hotel_SFB Where BillCode=?", {settled[owner]});
                HotelWriteContext ctx;
                ctx.BillMan = QStringLiteral("经理");
                QString error;
                QVERIFY2(VoidSettledGuestBill(*c[voider], ctx, settled[owner], guest[owner], &error), qPrintable(error));
                drawer[voider] -= back;
            }
            // Each till's evening: its handover holds its drawer, and so do its takings.
            for (int t : {0, 1}) {
                gRun().CurDept = depts[t];
                at(20, t);
                const QDateTime now = Clock::Now();
                Takings takings;
                QString error;
                QVERIFY2(LoadTakings(*c[t], depts[t], now.addSecs(-12 * 3600), now, &takings, &error), qPrintable(error));
                QCOMPARE(takings.TakenBy(QStringLiteral("现金")), Vb::Round(drawer[t], 2));
                ShiftSums shown;
                QVERIFY2(LoadShift(*c[t], depts[t], now, &shown, &error), qPrintable(error));
                QCOMPARE(shown.carried, carried[t]);
                QCOMPARE(shown.settled, Vb::Round(drawer[t], 2));
                HandoverInput in;
                in.dept = depts[t];
                in.oper = QStringLiteral("Admin");
                in.successor = QStringLiteral("小李");
                in.password = QStringLiteral("123");
                in.carried = 20;   // petty cash left in the drawer
                in.handedIn = shown.total - in.carried;
                const HandoverResult r = SaveHandover(*c[t], shown, in, now);
                QVERIFY2(r.kind == HandoverResult::Done, qPrintable(r.message));
                carried[t] = in.carried;
            }
            // All departments together: both drawers.
            Takings all;
            QVERIFY(LoadTakings(db, QString(), QDateTime(date, QTime(0, 0)), QDateTime(date.addDays(1), QTime(0, 0)), &all));
            QCOMPARE(all.TakenBy(QStringLiteral("现金")), Vb::Round(drawer[0] + drawer[1], 2));
        }
        QCOMPARE(Number(db, "Select Count(*) From Hotel_JBGL"), 16.0);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_SFB Where Coalesce(OutDepartMent,'')=''"), 0.0);
        QCOMPARE(Number(db, "Select Count(*) From Hotel_YJGL Where Coalesce(OutDepartMent,'')=''"), 0.0);
    }

    // An account set made before the code keys gets them when opened; one whose deposits
    // repeat a code keeps its rows and opens all the same, the other keys made.
    void olderSetsGetTheCodeKeys_data() { TestDb::AddKinds(); }
    void olderSetsGetTheCodeKeys()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QSqlQuery q(db.Database());
        for (const char *index : {"ux_Hotel_BKKD_BillCode", "ux_Hotel_YJGL_BillCode", "ux_Hotel_JBGL_Shift"})
            QVERIFY(q.exec(QStringLiteral("DROP INDEX ") + QLatin1String(index)));
        const QString deposit = QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, TotalPrice) Values (?, 'Y1', 10)");
        QVERIFY(db.ExecuteSqlParams(deposit, {1}));
        QVERIFY(db.ExecuteSqlParams(deposit, {2}));
        QString error;
        QVERIFY(!EnsureAccountKeys(db, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(Number(db, "Select Count(*) From Hotel_YJGL Where BillCode='Y1'"), 2.0);
        const QString bill = QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode) Values (?, 'B1')");
        QVERIFY(db.ExecuteSqlParams(bill, {1}));
        QVERIFY(!db.ExecuteSqlParams(bill, {2}));
        QCOMPARE(UserDbMessage(db), QStringLiteral("要保存的编号已被其他记录使用，本次操作没有保存，请刷新后再试！"));
    }

    // A guest's name holding a NUL character is refused with a clear message; nothing changes.
    void nulTextRefused_data() { TestDb::AddKinds(); }
    void nulTextRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        const clsHotel board = Place(db, QStringLiteral("101"));
        clsHotel work = board;
        work.Customer = QStringLiteral("张") + QChar(0) + QStringLiteral("三");
        QString error;
        QVERIFY(!HotelSaveGuest(db, work, board, &error));
        QCOMPARE(error, kDbNulTextMessage);
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {bill}).toString(), board.Customer);
    }
};

QTEST_MAIN(TestTills)
#include "tst_tills.moc"
