// The shift handover: the shift's cash sums over [previous handover, now), the pair of
// editable amounts, the successor's log-in, one row per handover, the next shift starting
// exactly where the last one ended, departments, and the handover sheet as a PDF.

#include "Clock.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "TestDb.h"
#include "FakeMainWindow.h"
#include "dlgHotelJBGL.h"
#include "mdlReg.h"
#include "mdlShift.h"
#include "mdlString.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_shift
{
const QDateTime kNow(QDate(2024, 3, 10), QTime(20, 0, 0));

void Deposit(DbAdo &db, int id, double amount, const char *mode, const char *at, const char *dept = "")
{
    QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_YJGL (ID, BillCode, TotalPrice, SKMode, BillDate, OutDepartMent) "
                                "Values (?, ?, ?, ?, ?, ?)",
                                {id, QStringLiteral("Y%1").arg(id), amount, QString::fromUtf8(mode),
                                 QDateTime::fromString(at, Qt::ISODate), QString::fromUtf8(dept)}));
}

void Settle(DbAdo &db, int id, double amount, double signedAmount, const char *mode, const char *at,
            const char *dept = "")
{
    QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_SFB (ID, BillCode, SSMoney, QDMoney, SKMode, BillDate, OutDepartMent) "
                                "Values (?, ?, ?, ?, ?, ?, ?)",
                                {id, QStringLiteral("S%1").arg(id), amount, signedAmount, QString::fromUtf8(mode),
                                 QDateTime::fromString(at, Qt::ISODate), QString::fromUtf8(dept)}));
}

void AddUser(DbAdo &db, int id, const char *name, const QString &pwd)
{
    QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Users (ID, ParentID, OrderNo, Name, UserName, Pwd) Values (?, 1, ?, ?, ?, ?)",
                                {id, id, QString::fromUtf8(name), QString::fromUtf8(name), pwd}));
}

// The window's fixture: the clock at kNow, Admin on duty and 小李 to take over.
void OnDuty(DbAdo &db)
{
    Clock::SetFixed(kNow);
    gUserName = "Admin";
    AddUser(db, 60, "小李", HashPassword("123"));
}

int Count(DbAdo &db, const char *sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : -1;
}

class TestShift : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The worked example: carried 200, cash deposits 300, settlements 1000.
    void sums_data() { TestDb::AddKinds(); }
    void sums()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        ShiftSums s;
        QVERIFY(LoadShift(db, "", kNow, &s));
        QVERIFY(!s.hasPrev);
        QCOMPARE(s.begin, Vb::DateText(kNow));  // no business yet: the shift starts now
        QCOMPARE(s.total, 0.0);

        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BillDate, JJMoney) Values (1, #2024-03-10 08:00:00#, 200)"));
        Deposit(db, 1, 250, "现金", "2024-03-10T09:00:00");
        Deposit(db, 2, 50, "", "2024-03-10T10:00:00");
        Deposit(db, 3, 900, "储值卡扣除", "2024-03-10T10:00:00");   // stored value is not cash
        Deposit(db, 4, 70, "现金", "2024-03-10T07:59:59");         // the previous shift's
        Deposit(db, 5, 80, "现金", "2024-03-10T20:00:00");         // the next shift's
        Settle(db, 1, 600, 0, "现金", "2024-03-10T08:00:00");      // the start belongs to this shift
        Settle(db, 2, 400, 150, "", "2024-03-10T12:00:00");         // no mode is cash
        Settle(db, 3, 500, 0, "储值卡扣除", "2024-03-10T12:00:00");
        QVERIFY(LoadShift(db, "", kNow, &s));
        QVERIFY(s.hasPrev);
        QCOMPARE(s.carried, 200.0);
        QCOMPARE(s.deposits, 300.0);
        QCOMPARE(s.settled, 1300.0);
        QCOMPARE(s.total, 1500.0);
        QCOMPARE(s.signedSum, 150.0);
        QCOMPARE(s.begin.left(19), QStringLiteral("2024-03-10 08:00:00"));
        QCOMPARE(ShiftMessage(s, "Admin", "前台"),
                 QStringLiteral("当班时间：") + s.begin + QStringLiteral("至2024-03-10 20:00:00当班操作员Admin\r当前部门：前台"));

        QCOMPARE(CarriedToNext(1500, 1500), 0.0);
        QCOMPARE(CarriedToNext(1500, 1200), 300.0);
        QCOMPARE(HandedInFor(1500, 100), 1400.0);
    }

    // Every kind of money taken at the desk, by payment mode: the cash row is what the
    // drawer holds, the card's what its terminal took; the stored value and what was put on
    // account are no money taken. A void and its reversal cancel out, a returned bill takes
    // nothing, and a department counts only its own deposits, settlements and top-ups.
    void takings_data() { TestDb::AddKinds(); }
    void takings()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BillDate, JJMoney) Values (1, #2024-03-10 08:00:00#, 0)"));
        Deposit(db, 1, 200, "银行卡", "2024-03-10T09:00:00");
        Deposit(db, 2, 300, "现金", "2024-03-10T09:30:00");
        // A bill of 618 settled in cash after the card deposit of 200: 418 paid in cash.
        Settle(db, 1, 418, 0, "现金", "2024-03-10T11:00:00");
        Settle(db, 2, 506, 0, "银行卡", "2024-03-10T12:00:00");
        Settle(db, 3, 42, 0, "挂账", "2024-03-10T12:30:00");        // the mode on account: owed
        Settle(db, 4, 582, 0, "储值卡扣除", "2024-03-10T13:00:00");
        Settle(db, 5, -60, 0, "现金", "2024-03-10T13:30:00");       // the deposit of 300 over a bill of 240
        Settle(db, 6, 80, 0, "现金", "2024-03-10T14:00:00");
        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set JSState='退单' Where ID=6"));
        Settle(db, 7, 44, 0, "现金", "2024-03-10T14:30:00");         // the tick on account: owed
        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set SSMoney=0, GZMoney=44, JSState='挂账' Where ID=7"));
        Settle(db, 8, 99, 0, "现金", "2024-03-10T15:00:00");         // voided, reversed at 16:00
        Settle(db, 9, -99, 0, "现金", "2024-03-10T16:00:00");
        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set VoidFlag=1 Where ID=8"));
        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set VoidFlag=-1 Where ID=9"));
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode) Values (1, 1, ?, 1000, 0, '现金')",
                                    {QDateTime(QDate(2024, 3, 10), QTime(10, 0))}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode) Values (2, 1, ?, 500, 0, '银行卡')",
                                    {QDateTime(QDate(2024, 3, 10), QTime(10, 30))}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode) Values (3, 1, ?, 700, 0, '现金')",
                                    {QDateTime(QDate(2024, 3, 9), QTime(10, 0))}));   // the day before

        Takings t;
        QString error;
        QVERIFY2(LoadTakings(db, QString(), QDateTime(QDate(2024, 3, 10), QTime(8, 0)), kNow, &t, &error), qPrintable(error));
        QStringList modes;
        for (const TakingsRow &r : t.rows)
            modes << r.mode;
        QCOMPARE(modes, (QStringList{"现金", "银行卡", "储值卡扣除", "挂账"}));
        const TakingsRow *cash = t.Find("");
        QVERIFY(cash);
        QCOMPARE(cash->deposits, 300.0);
        QCOMPARE(cash->settled, 418.0 - 60);
        QCOMPARE(cash->topUps, 1000.0);
        QCOMPARE(cash->onAccount, 44.0);
        QCOMPARE(t.TakenBy("现金"), 300.0 + 418 - 60 + 1000);
        QCOMPARE(t.TakenBy("银行卡"), 200.0 + 506 + 500);
        QCOMPARE(t.TakenBy("储值卡扣除"), 0.0);
        QCOMPARE(t.TakenBy("挂账"), 0.0);
        QCOMPARE(t.StoredValue(), 582.0);
        QCOMPARE(t.OnAccount(), 42.0 + 44);
        QCOMPARE(t.Taken(), 1658.0 + 1206);

        // The handover's cash is the drawer's: the cash row, carried over from 0.
        ShiftSums s;
        QVERIFY(LoadShift(db, "", kNow, &s));
        QCOMPARE(s.deposits, 300.0);
        QCOMPARE(s.settled, 1658.0);
        QCOMPARE(s.total, 1658.0);
        QCOMPARE(s.takings.TakenBy("银行卡"), 1206.0);

        // A department's shift counts the top-ups its till took, not another's nor those
        // stored without a department.
        QVERIFY(db.ExecuteSql("Update Hotel_YJGL Set OutDepartMent='前台'"));
        QVERIFY(db.ExecuteSql("Update Hotel_SFB Set OutDepartMent='前台'"));
        QVERIFY(LoadShift(db, "前台", kNow, &s));
        QCOMPARE(s.settled, 658.0);
        QCOMPARE(s.takings.TakenBy("银行卡"), 706.0);
        QVERIFY(db.ExecuteSql("Update Mem_Pay Set OutDepartMent='前台' Where ID=1"));
        QVERIFY(db.ExecuteSql("Update Mem_Pay Set OutDepartMent='二楼' Where ID=2"));
        QVERIFY(LoadShift(db, "前台", kNow, &s));
        QCOMPARE(s.settled, 1658.0);
        QCOMPARE(s.takings.TakenBy("银行卡"), 706.0);
        QVERIFY(LoadShift(db, "二楼", kNow, &s));
        QCOMPARE(s.settled, 0.0);
        QCOMPARE(s.takings.TakenBy("银行卡"), 500.0);
        QVERIFY(LoadShift(db, "", kNow, &s));
        QCOMPARE(s.settled, 1658.0);
        QCOMPARE(s.takings.TakenBy("银行卡"), 1206.0);
    }

    // Refusals write nothing; a handover writes one row, the next shift starts at its moment.
    void handover_data() { TestDb::AddKinds(); }
    void handover()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        AddUser(db, 60, "小李", HashPassword("123"));
        AddUser(db, 61, "小王", QString());
        Settle(db, 1, 1000, 0, "现金", "2024-03-10T12:00:00");
        ShiftSums shown;
        QVERIFY(LoadShift(db, "", kNow, &shown));
        HandoverInput in;
        in.oper = "Admin";
        in.handedIn = 800;
        in.carried = 200;
        in.remark = "正常";

        in.successor = " admin ";
        QCOMPARE(int(SaveHandover(db, shown, in, kNow).kind), int(HandoverResult::SamePerson));
        in.successor = "小李";
        in.password = "12";
        HandoverResult r = SaveHandover(db, shown, in, kNow);
        QCOMPARE(int(r.kind), int(HandoverResult::BadLogin));
        QCOMPARE(r.message, QStringLiteral("用户小李不存在或者密码错误！请重新输入"));
        in.successor = "小张";
        QCOMPARE(int(SaveHandover(db, shown, in, kNow).kind), int(HandoverResult::BadLogin));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 0);

        // A settlement after the window loaded: the amounts are read again, nothing written.
        Settle(db, 2, 10, 0, "现金", "2024-03-10T20:10:00");
        in.successor = "小李";
        in.password = " 123 ";
        r = SaveHandover(db, shown, in, kNow.addSecs(900));
        QCOMPARE(int(r.kind), int(HandoverResult::Changed));
        QCOMPARE(r.sums.total, 1010.0);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 0);

        // Lines a cleared-away handover of the same number left behind are not this one's.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBMode (ID, JBID, OrderNo, SKMode, SSMoney) Values (90, 1, 1, '银行卡', 77)"));
        shown = r.sums;
        r = SaveHandover(db, shown, in, kNow.addSecs(900));
        QCOMPARE(int(r.kind), int(HandoverResult::Done));
        // The money by payment mode is kept with the handover for its sheet.
        QCOMPARE(r.rowId, 1);
        QStringList modes;
        for (RecordsetPtr m = db.OpenRecordset(LastHandoverModesSql()); m && !m->Eof(); m->MoveNext())
            modes << m->Value("SKMode").toString() + QLatin1Char(' ') + Vb::NumToText(m->Value("SSMoney").toDouble()) +
                         QLatin1Char(' ') + Vb::NumToText(m->Value("SKMoney").toDouble());
        QCOMPARE(modes, (QStringList{"现金 1010 1010", "合计 1010 1010"}));
        QCOMPARE(r.successorId, 60);
        QCOMPARE(r.message, QStringLiteral("交班成功！当前当班人员为[小李]"));
        RecordsetPtr rs = db.OpenRecordset("Select JBMan, BillMan, BBHJMoney, SJMoney, JJMoney, Remark, BillDate, BeginDate From Hotel_JBGL");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("Admin"));
        QCOMPARE(rs->Fields(1).Value().toString(), QStringLiteral("小李"));
        QCOMPARE(rs->Fields(2).Value().toDouble(), 1010.0);
        QCOMPARE(rs->Fields(3).Value().toDouble(), 800.0);
        QCOMPARE(rs->Fields(4).Value().toDouble(), 200.0);
        QCOMPARE(rs->Fields(5).Value().toString(), QStringLiteral("正常"));

        // The next shift starts at the saved moment: a settlement in that very second is its own.
        Settle(db, 3, 5, 0, "现金", "2024-03-10T20:15:00");
        ShiftSums next;
        QVERIFY(LoadShift(db, "", kNow.addSecs(3600), &next));
        QCOMPARE(next.begin.left(19), QStringLiteral("2024-03-10 20:15:00"));
        QCOMPARE(next.carried, 200.0);
        QCOMPARE(next.settled, 5.0);

        // An empty stored password takes an empty box.
        in.handedIn = 5;   // the shift holds the 200 carried over and the 5 taken
        in.oper = "小李";
        in.successor = "小王";
        in.password = "";
        QCOMPARE(int(SaveHandover(db, next, in, kNow.addSecs(3600)).kind), int(HandoverResult::Done));

        // A successor whose password is still in the older scrambled form takes over and
        // keeps it as a hash from then on, as at login.
        AddUser(db, 62, "小赵", EncryptString("456"));
        ShiftSums third;
        QVERIFY(LoadShift(db, "", kNow.addSecs(7200), &third));
        in.handedIn = 0;
        in.oper = "小王";
        in.successor = "小赵";
        in.password = "456";
        QCOMPARE(int(SaveHandover(db, third, in, kNow.addSecs(7200)).kind), int(HandoverResult::Done));
        RecordsetPtr pwd = db.OpenRecordset("Select Pwd From Sys_Users Where ID=62");
        QVERIFY(pwd && !pwd->Eof());
        QVERIFY(IsPasswordHash(pwd->Value(0).toString()));
        QVERIFY(VerifyPassword(pwd->Value(0).toString(), "456"));
    }

    // The first shift starts at the account set's first business (a guest bill, deposit or
    // payment, of the department when one is set), and everything since counts.
    void firstShift_data() { TestDb::AddKinds(); }
    void firstShift()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_BKKD (ID, BillCode, BillDate, OutDepartMent) Values (1, 'K1', ?, '前台')",
                                    {QDateTime(QDate(2024, 3, 1), QTime(9, 30))}));
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_BKKD (ID, BillCode, BillDate, OutDepartMent) Values (2, 'K2', ?, '餐厅')",
                                    {QDateTime(QDate(2024, 2, 1), QTime(9, 30))}));
        Deposit(db, 1, 100, "现金", "2024-03-02T10:00:00", "前台");
        Settle(db, 1, 40, 0, "现金", "2024-03-01T08:15:00", "前台");
        Settle(db, 2, 7, 0, "现金", "2024-03-01T07:00:00", "餐厅");
        ShiftSums s;
        QVERIFY(LoadShift(db, "前台", kNow, &s));
        QCOMPARE(s.begin, QStringLiteral("2024-03-01 08:15:00"));
        QCOMPARE(s.total, 140.0);
        QCOMPARE(ShiftMessage(s, "Admin", QString()),
                 QStringLiteral("当班时间：2024-03-01 08:15:00至2024-03-10 20:00:00当班操作员Admin"));
        QVERIFY(LoadShift(db, "", kNow, &s));
        QCOMPARE(s.begin, QStringLiteral("2024-02-01 09:30:00"));
        QCOMPARE(s.total, 147.0);
    }

    // With a department only its rows count, and its previous handover is its own.
    void department_data() { TestDb::AddKinds(); }
    void department()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, OutDepartMent, BillDate, JJMoney) Values (1, '前台', #2024-03-10 08:00:00#, 100)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, OutDepartMent, BillDate, JJMoney) Values (2, '餐厅', #2024-03-10 09:00:00#, 7)"));
        Settle(db, 1, 40, 0, "现金", "2024-03-10T08:30:00", "前台");
        Settle(db, 2, 90, 0, "现金", "2024-03-10T10:00:00", "餐厅");
        Deposit(db, 1, 20, "现金", "2024-03-10T10:00:00", "前台");
        ShiftSums s;
        QVERIFY(LoadShift(db, "前台", kNow, &s));
        QCOMPARE(s.prevId, 1);
        QCOMPARE(s.total, 160.0);
        QVERIFY(LoadShift(db, "餐厅", kNow, &s));
        QCOMPARE(s.prevId, 2);
        QCOMPARE(s.total, 97.0);
        QVERIFY(LoadShift(db, "", kNow, &s));
        QCOMPARE(s.prevId, 2);
        QCOMPARE(s.total, 7.0 + 90 + 20);   // from 09:00 on, every department
        QVERIFY(LoadShift(db, "前台'; Drop Table Hotel_JBGL; --", kNow, &s));
        QCOMPARE(s.prevId, 0);
    }

    // A shift that paid out more than it held (a bill of the shift before voided, its money
    // given back from the 20 carried over) is short: it hands in the shortfall, never more,
    // and the next shift starts from nothing.
    void shortShift_data() { TestDb::AddKinds(); }
    void shortShift()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        OnDuty(db);
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, OutDepartMent, BillDate, JJMoney) Values (1, '前台', #2024-03-10 08:00:00#, 20)"));
        Settle(db, 1, -111, 0, "现金", "2024-03-10T09:00:00", "前台");
        ShiftSums shown;
        QVERIFY(LoadShift(db, "前台", kNow, &shown));
        QCOMPARE(shown.total, -91.0);
        HandoverInput in;
        in.dept = QStringLiteral("前台");
        in.oper = QStringLiteral("Admin");
        in.successor = QStringLiteral("小李");
        in.password = QStringLiteral("123");
        for (const auto &[handedIn, carried] : {std::pair{-92.0, 0.0}, std::pair{-91.0, -1.0}, std::pair{-91.0, 1.0}}) {
            in.handedIn = handedIn;
            in.carried = carried;
            QCOMPARE(int(SaveHandover(db, shown, in, kNow).kind), int(HandoverResult::BadAmounts));
        }
        in.handedIn = -91;
        in.carried = 0;
        const HandoverResult r = SaveHandover(db, shown, in, kNow);
        QVERIFY2(r.kind == HandoverResult::Done, qPrintable(r.message));
        QVERIFY(LoadShift(db, "前台", kNow.addSecs(60), &shown));
        QCOMPARE(shown.total, 0.0);
    }

    // The window: the field rule, a handover making the successor the operator, a second OK
    // writing nothing, and the sheet of the newest handover as a PDF.
    void window_data() { TestDb::AddKinds(); }
    void window()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        OnDuty(db);
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BillDate, JJMoney) Values (1, #2024-03-10 08:00:00#, 200)"));
        Deposit(db, 1, 300, "现金", "2024-03-10T09:00:00");
        Settle(db, 1, 1000, 0, "现金", "2024-03-10T12:00:00");
        dlgHotelJBGL dlg;
        QCOMPARE(dlg.mRet, 2);
        QCOMPARE(dlg.Field(0)->text(), QStringLiteral("200.00"));
        QCOMPARE(dlg.Field(1)->text(), QStringLiteral("300.00"));
        QCOMPARE(dlg.Field(2)->text(), QStringLiteral("1300.00"));
        QCOMPARE(dlg.Field(3)->text(), QStringLiteral("1500.00"));
        QCOMPARE(dlg.Field(4)->text(), QStringLiteral("1500.00"));
        QCOMPARE(Vb::Val(dlg.Field(6)->text()), 0.0);
        // The cashier types as in any field; the rule follows each figure as it is typed.
        const auto type = [](QLineEdit *field, const char *text) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, QString::fromUtf8(text));
            QCOMPARE(field->text(), QString::fromUtf8(text));
            QTest::keyClick(field, Qt::Key_Return);
        };
        type(dlg.Field(4), "151");
        QCOMPARE(dlg.Field(4)->text(), QStringLiteral("151"));
        QCOMPARE(dlg.Field(6)->text(), QStringLiteral("1349.00"));
        type(dlg.Field(4), "1200");
        QCOMPARE(dlg.Field(6)->text(), QStringLiteral("300.00"));
        // Typed without Enter, and typed back: 转到下班 shows what the handover would store.
        for (const auto &[typed, carried] : {std::pair{"450", "1050.00"}, std::pair{"400", "1100.00"}}) {
            dlg.Field(4)->selectAll();
            QTest::keyClicks(dlg.Field(4), QString::fromLatin1(typed));
            QCOMPARE(dlg.Field(6)->text(), QString::fromLatin1(carried));
        }
        type(dlg.Field(6), "100");
        QCOMPARE(dlg.Field(4)->text(), QStringLiteral("1400.00"));
        QCOMPARE(dlg.Field(6)->text(), QStringLiteral("100"));

        // An amount that is no number is named and nothing is handed over.
        dlg.SetSuccessor("小李", "123");
        env.msg.Clear();
        type(dlg.Field(5), "5a0");
        QCOMPARE(dlg.Field(4)->text(), QStringLiteral("1495.00"));  // as the last number typed (5) left it
        QVERIFY(!dlg.SaveSetting());
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("下放备用金：“5a0”不是有效的数字，请重新输入！"));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 1);
        QCOMPARE(dlg.mRet, 2);
        type(dlg.Field(5), "");
        type(dlg.Field(6), "100");

        dlg.SetSuccessor("小李", "123");
        env.msg.Clear();
        gRun().ComputerAddress = QStringLiteral("10.0.0.7");
        FakeMainWindow main;
        QVERIFY(dlg.SaveSetting());
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(gUserName, QStringLiteral("小李"));
        // The successor's login is counted as his, and his is the logged-in row of the run.
        QCOMPARE(Count(db, "Select Count(*) From Sys_Log Where Action='Login' And FlagL=1 And Resultion='1' "
                           "And LoginUserName='小李'"),
                 1);
        QCOMPARE(main.operatorChanges, 1);  // the main window shows the new operator
        QCOMPARE(gUserID, 60);
        QVERIFY(env.msg.Saw(QStringLiteral("交班成功！当前当班人员为[小李]")));
        QCOMPARE(env.msg.calls.first().icon, int(MsgService::Information));
        QCOMPARE(ReadSetting("UserName", QString()).toString(), QStringLiteral("小李"));
        QVERIFY(dlg.SaveSetting());
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 2);
        RecordsetPtr rs = db.OpenRecordset("Select SJMoney, JJMoney From Hotel_JBGL Where ID=2");
        QCOMPARE(rs->Fields(0).Value().toDouble(), 1400.0);
        QCOMPARE(rs->Fields(1).Value().toDouble(), 100.0);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("handover.pdf");
        QString error;
        QVERIFY2(ExportHandoverPdf(db, qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report/酒店管理/交班管理.tab"), pdf, &error),
                 qPrintable(error));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
    }

    // Enter in an amount finishes it and goes on to the next field, never hands over; petty
    // cash left to the next shift is carried, not handed in; amounts handed in and carried
    // beyond the shift's total are refused, naming the fields, and nothing is written.
    void windowEnterAndAmounts_data() { TestDb::AddKinds(); }
    void windowEnterAndAmounts()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        OnDuty(db);
        Settle(db, 1, 516, 0, "现金", "2024-03-10T12:00:00");
        dlgHotelJBGL dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.SetSuccessor("小李", "123");
        // The department's first shift: nothing carried over shows as an amount too.
        QCOMPARE(dlg.Field(0)->text(), QStringLiteral("0.00"));
        QCOMPARE(dlg.Field(3)->text(), QStringLiteral("516.00"));
        env.msg.Clear();
        dlg.Field(5)->setFocus();
        QTest::keyClicks(dlg.Field(5), "200");
        QTest::keyClick(dlg.Field(5), Qt::Key_Return);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 0);
        QCOMPARE(dlg.mRet, 2);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(dlg.Field(4)->text(), QStringLiteral("316.00"));
        QCOMPARE(dlg.Field(6)->text(), QStringLiteral("200.00"));
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(dlg.Field(6)));
        QTest::keyClick(dlg.Field(6), Qt::Key_Return);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 0);

        // The amounts as the owner found them: all handed in and 200 carried besides.
        dlg.Field(4)->setText("516");
        dlg.Field(6)->setText("200");
        QVERIFY(!dlg.SaveSetting());
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("上交财务金额（516.00）加转到下班金额（200.00）超过了本班合计金额（516.00），请重新输入！"));
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(dlg.Field(4)));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 0);
        dlg.Field(6)->setText("-1");
        env.msg.Clear();
        QVERIFY(!dlg.SaveSetting());
        QCOMPARE(env.msg.LastText(), QStringLiteral("上交财务金额和转到下班金额都不能小于0，请重新输入！"));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_JBGL"), 0);

        dlg.Field(4)->setText("316");
        dlg.Field(6)->setText("200");
        env.msg.Clear();
        QVERIFY(dlg.SaveSetting());
        RecordsetPtr rs = db.OpenRecordset("Select BBHJMoney, SJMoney, JJMoney From Hotel_JBGL");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Fields(0).Value().toDouble(), 516.0);
        QCOMPARE(rs->Fields(1).Value().toDouble(), 316.0);
        QCOMPARE(rs->Fields(2).Value().toDouble(), 200.0);
    }
};

SPADESK_TEST_MAIN(TestShift)
} // namespace tst_shift
#include "tst_shift.moc"
