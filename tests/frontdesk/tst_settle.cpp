// Settlement: what the settle window lists, and the one transaction that closes a stay:
// payment row, closed bills with totals equal to their settled lines, freed places and
// technicians, the deposit refund, the card debit of exactly the card's part and the member
// totals. Refusals and lost races leave nothing; a process killed in the middle of a
// settlement leaves the whole settlement or none of it.

#include "Clock.h"
#include "RunState.h"
#include "FrontdeskMoneyTest.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsPayKinds.h"
#include "MsgService.h"
#include "mdlDbConn.h"
#include "mdlHotel.h"
#include "mdlHotelCheck.h"
#include "mdlHotelWrite.h"
#include "mdlMember.h"
#include "mdlParmSet.h"
#include "mdlSettle.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace tst_settle
{
using namespace FdTest;


clsMtlPtr Goods(const char *code, double amount, double price, int mtlType = 0, const char *tech = "")
{
    clsMtlPtr m = clsMtl::New();
    m->Code = QString::fromUtf8(code);
    m->name = QString::fromUtf8(code);
    m->MtlType = mtlType;
    m->SetAmount(amount);
    m->SetOriginPrice(price);
    m->CodeEx = QString::fromUtf8(tech);
    m->CusText1 = mtlType == 1 ? QStringLiteral("轮单") : QString();
    m->StopJS = mtlType == 1 ? 1 : 0;   // clocks as booked, not counted by time
    return m;
}

// A stay: 101 (main, deposit) and 102 linked, a drink on 102, a service with technician 01 on
// 101. Returns false when any step failed.
bool Stay(DbAdo &db, double deposit, const QString &customer = QString())
{
    clsHotel board = Place(db, "101");
    clsHotel work = board;
    work.YJMoney = deposit;
    work.CustomerCode = customer;
    HotelWriteContext ctx;
    ctx.RoomFlag = 1;
    ctx.BillMan = "收银员";
    QString error;
    if (!HotelOpen(db, work, board, {PlaceRow(board), PlaceRow(Place(db, "102"))}, ctx, nullptr, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    HotelLinesSave opt;
    opt.BillMan = "收银员";
    opt.ChangeJSState = true;
    auto add = [&](const QString &code, const clsMtlPtr &m) {
        const clsHotel b = Place(db, code);
        QList<clsMtlPtr> lines;
        RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_XFMX Where BillCode=?", {b.BillCode});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            clsMtlPtr l = clsMtl::New();
            l->Serial(true, *rs);
            l->IsSaved = true;
            lines << l;
        }
        lines << m;
        return HotelAddConsume(db, b, b, lines, opt, &error);
    };
    if (!add("102", Goods("D1", 2, 6)) || !add("101", Goods("S1", 1, 100, 1, "01"))) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

struct Settle
{
    clsHotel board;
    clsHotel work;
    SettlePrep prep;
};

bool Prepare(DbAdo &db, const QString &code, Settle &s, QString *error)
{
    s.board = Place(db, code);
    s.work = s.board;
    return PrepareSettle(db, s.work, 27, "收银员", s.prep, error);
}


// The killed process: settles the stay of 101 by card, stopping at the step named.
int SettleChild(const QString &file, const QString &stopAt)
{
    Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    DbAdo db;
    db.SetDbKind(0);
    db.SetDataSource(file);
    db.SetPassword(QString::fromLatin1(kAccountFilePassword));
    if (!db.OpenConnection())
        return 2;
    Settle s;
    QString error;
    if (!Prepare(db, "101", s, &error))
        return 3;
    s.work.SKMode = "储值卡扣除";
    s.work.CustomerCode = "M1";
    s.work.BKZFMoney = s.work.SSMoney();
    SetSettleStepHook([&](const char *step) {
        if (stopAt == QLatin1String(step)) {
            std::printf("AT %s\n", step);
            std::fflush(stdout);
            QThread::sleep(60);
        }
    });
    return SettleHotel(db, s.work, s.board, s.prep, "收银员", &error) ? 0 : 4;
}

class TestSettle : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gParmSet().MoneyLen = 2;
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    // The settle window of a linked place lists the main place first, its linked places after
    // it, each with its total as it stands now, and all their lines; the totals cover them
    // all; a payment code is reserved.
    void prepare_data() { TestDb::AddKinds(); }
    void prepare()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 50));
        // Totals stored before the last lines: the list shows them as computed now.
        QVERIFY(db.ExecuteSql("Update Hotel_BKKD Set TotalPrice=0"));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "102", s, &error), qPrintable(error));
        QCOMPARE(s.prep.Bills.size(), 2);
        QCOMPARE(s.prep.Bills[0]->Code, QStringLiteral("101"));
        QCOMPARE(s.prep.Bills[1]->Code, QStringLiteral("102"));
        QCOMPARE(s.prep.Bills[0]->TotalPrice, 168.0 + 100);
        QCOMPARE(s.prep.Bills[1]->TotalPrice, 168.0 + 12);
        QCOMPARE(s.prep.Lines.size(), 4);
        QCOMPARE(s.work.TotalPrice, 168.0 + 168 + 12 + 100);
        QCOMPARE(s.work.YJMoney, 50.0);
        QVERIFY(s.work.BillCode.startsWith("JZ"));
        QVERIFY(s.prep.AllowOnAccount);
        QVERIFY(s.prep.Caption.startsWith("消费金额："));
    }

    // A hand tag whose ID is also a room's: settling the tag lists and closes the tag's bill
    // only; the room's stay stays open.
    void handTagSharingARoomsId_data() { TestDb::AddKinds(); }
    void handTagSharingARoomsId()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        const clsHotel room = Place(db, "401");
        clsHotelPtr tag = GetHotelByCode(db, QStringLiteral("A01"), QStringLiteral("v_YL_SP"), QStringLiteral("Code"));
        QVERIFY(tag);
        QCOMPARE(tag->ID, room.ID);
        QCOMPARE(tag->IsHotel, 0);
        QString error;
        HotelWriteContext ctx;
        ctx.BillMan = "收银员";
        {
            clsHotel work = room;
            ctx.RoomFlag = 1;
            QVERIFY2(HotelOpen(db, work, room, {PlaceRow(room)}, ctx, nullptr, &error), qPrintable(error));
        }
        {
            clsHotel work = *tag;
            ctx.RoomFlag = 0;
            ctx.PlaceTable = QStringLiteral("YL_SP");
            QVERIFY2(HotelOpen(db, work, *tag, {PlaceRow(*tag)}, ctx, nullptr, &error), qPrintable(error));
        }
        tag = GetHotelByCode(db, QStringLiteral("A01"), QStringLiteral("v_YL_SP"), QStringLiteral("Code"));
        HotelLinesSave opt;
        opt.BillMan = "收银员";
        QVERIFY2(HotelAddConsume(db, *tag, *tag, {Goods("D1", 2, 6)}, opt, &error), qPrintable(error));

        Settle s;
        s.board = *tag;
        s.work = s.board;
        QVERIFY2(PrepareSettle(db, s.work, 27, "收银员", s.prep, &error), qPrintable(error));
        QCOMPARE(s.prep.Bills.size(), 1);
        QCOMPARE(s.prep.Bills[0]->Code, QStringLiteral("A01"));
        QCOMPARE(s.work.TotalPrice, 12.0);
        s.work.BKZFMoney = s.work.SSMoney();
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select State From YL_SP Where Code='A01'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='401'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select RZState From Hotel_BKKD Where Code='401'").toString(), QStringLiteral("正在消费"));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 12.0);
    }

    // Cash for a linked stay with a member discount given on one line in the window.
    void settleCash_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("jf8");
        QTest::addColumn<int>("state");
        QTest::newRow("sqlite free") << 0 << "0" << 0;
        QTest::newRow("sqlite cleaning") << 0 << "5" << 3;
        QTest::newRow("postgres free") << 1 << "0" << 0;
        QTest::newRow("postgres not a number") << 1 << "x" << 0;
    }
    void settleCash()
    {
        QFETCH(int, kind);
        QFETCH(QString, jf8);
        QFETCH(int, state);
        TESTDB_OPEN(env, kind);
        init();
        gParmSet().txtJF[8] = jf8;
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 50));
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("忙"));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        // The drink at 80 %: the window edits the line and its total.
        for (const clsMtlPtr &m : s.prep.Lines)
            if (m->Code == "D1") {
                m->SetAgio(0.8);
                m->IsSaved = false;
            }
        s.work.TotalPrice = 168 + 168 + 9.6 + 100;
        s.work.BKZFMoney = 400;
        QCOMPARE(s.work.GetZLMoney(), 400 - (445.6 - 50));
        RecordingMsgService msg;
        QVERIFY(CheckSettle(db, s.work, "0", QString()));   // the payment mode becomes cash
        QVERIFY(msg.calls.isEmpty());
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));

        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 1);
        RecordsetPtr pay = db.OpenRecordset("Select JSState, SKMode, TotalPrice, SSMoney, YJMoney From Hotel_SFB");
        QCOMPARE(pay->Fields(0).Text(), QStringLiteral("已结账"));
        QCOMPARE(pay->Fields(1).Text(), QStringLiteral("现金"));
        QCOMPARE(pay->Fields(2).Value().toDouble(), 445.6);
        QCOMPARE(pay->Fields(3).Value().toDouble(), 395.6);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='已经离店' And JSState='已结账' And RelBillCode=?",
                        {s.work.BillCode}).toInt(), 2);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where Code='102'").toDouble(), 177.6);
        QCOMPARE(Scalar(db, "Select Sum(TotalPrice) From Hotel_BKKD").toDouble(), 445.6);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where Coalesce(StopJS,0)<>1").toInt(), 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where Code In ('101','102') And State=? And BillCode Is Null "
                            "And ParentID=0", {state}).toInt(), 2);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));

        // Settling the same stay again (a stale window) is refused and writes nothing.
        clsHotel again = s.work;
        again.JSState.clear();
        again.BillCode = "JZ-AGAIN";
        QVERIFY(!SettleHotel(db, again, s.board, s.prep, "收银员", &error));
        QVERIFY(error.contains("其他收银台"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 1);
    }

    // At three money decimals the settlement keeps them, as the lines do: a drink at 0.0135
    // charges 0.014, and the bills and the payment store 436.014, not its cents.
    void settleAtThreeDecimals_data() { TestDb::AddKinds(); }
    void settleAtThreeDecimals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        gParmSet().MoneyLen = 3;
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 0));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        for (const clsMtlPtr &m : s.prep.Lines)
            if (m->Code == "D1") {
                m->SetAmount(1);
                m->SetOriginPrice(0.0135);
                m->IsSaved = false;
                QCOMPARE(m->SumP(), 0.014);  // a tie at three decimals, to the even digit
            }
        s.work.TotalPrice = 168 + 168 + 100 + 0.014;
        s.work.BKZFMoney = s.work.SSMoney();
        QVERIFY(CheckSettle(db, s.work, "0", QString()));
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 436.014);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where Code='102'").toDouble(), 168.014);
        QCOMPARE(Scalar(db, "Select Sum(TotalPrice) From Hotel_BKKD").toDouble(), 436.014);
    }

    // The card pays exactly the amount due after the deposit; a card that does not cover it
    // refuses and leaves the stay open.
    void settleCard_data() { TestDb::AddKinds(); }
    void settleCard()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (1, 'M1', '会员', 300, '可用')"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 300, 0)"));
        QVERIFY(Stay(db, 50));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        s.work.SKMode = "储值卡扣除";
        s.work.CustomerCode = "M1";
        s.work.BKZFMoney = s.work.SSMoney();   // 448 - 50
        QVERIFY(!SettleHotel(db, s.work, s.board, s.prep, "收银员", &error));
        QVERIFY(error.contains("余额不足"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 300.0);

        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (2, 1, 200, 0)"));
        QVERIFY(db.ExecuteSql("Update Member Set TotalJE=500 Where ID=1"));
        Settle t;
        QVERIFY2(Prepare(db, "101", t, &error), qPrintable(error));
        t.work.SKMode = "储值卡扣除";
        t.work.CustomerCode = "M1";
        t.work.BKZFMoney = t.work.SSMoney();
        QVERIFY2(SettleHotel(db, t.work, t.board, t.prep, "收银员", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select CZKMoney From Hotel_SFB").toDouble(), 398.0);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 102.0);
        QCOMPARE(Scalar(db, "Select TotalXFCZK From Member Where ID=1").toDouble(), 398.0);
        QCOMPARE(Scalar(db, "Select TotalXF From Member Where ID=1").toDouble(), 448.0);
        QCOMPARE(Scalar(db, "Select CustomerCode From Hotel_BKKD Where Code='102'").toString(), QStringLiteral("M1"));
    }

    // Free with the deposit returned: the refund row is written; returned: the main bill's
    // lines go, the payment says "退单".
    void freeAndReturn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("box");
        QTest::newRow("sqlite free") << 0 << int(clsPayKinds::MF);
        QTest::newRow("sqlite returned") << 0 << int(clsPayKinds::TD);
        QTest::newRow("postgres free") << 1 << int(clsPayKinds::MF);
        QTest::newRow("postgres returned") << 1 << int(clsPayKinds::TD);
    }
    void freeAndReturn()
    {
        QFETCH(int, kind);
        QFETCH(int, box);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 50));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        clsPayKinds kinds(s.work);
        kinds.SetTick(box, true);
        QVERIFY(kinds.Ticked(clsPayKinds::TYJ));
        QCOMPARE(kinds.HeaderSSMoney(), 0.0);
        s.work.Remark = "投诉";
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Sum(TotalPrice) From Hotel_YJGL").toDouble(), 0.0);
        QCOMPARE(Scalar(db, "Select SKMode From Hotel_YJGL Where TotalPrice<0").toString(), QStringLiteral("现金"));
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where Code='101'").toDouble(), 0.0);
        const QString word = box == clsPayKinds::MF ? QStringLiteral("免费") : QStringLiteral("退单");
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB").toString(), word);
        QCOMPARE(Scalar(db, "Select JSState From Hotel_BKKD Where Code='102'").toString(), word);
        const int mainLines = Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {s.board.BillCode}).toInt();
        QCOMPARE(mainLines, box == clsPayKinds::TD ? 0 : 2);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where Code='101'").toDouble(), box == clsPayKinds::TD ? 0.0 : 268.0);
    }

    // Consumption added at another till after the window opened: the settlement refuses.
    void staleTotal_data() { TestDb::AddKinds(); }
    void staleTotal()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 0));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, Price, SumP) "
                                    "Values (900, ?, 'D2', '啤酒', 1, 10, 10)",
                                    {s.board.BillCode}));
        s.work.BKZFMoney = 1000;
        QVERIFY(!SettleHotel(db, s.work, s.board, s.prep, "收银员", &error));
        QVERIFY(error.contains("458"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'").toInt(), 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where StopJS=1 And MtlType<>1").toInt(), 0);
    }

    // On account now, paid by card later: the earlier payment turns settled and the member
    // is charged.
    void onAccountThenCard_data() { TestDb::AddKinds(); }
    void onAccountThenCard()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'M1', '会员', 1000)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 1000, 0)"));
        QVERIFY(Stay(db, 0));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        clsPayKinds kinds(s.work);
        kinds.SetTick(clsPayKinds::GZ, true);
        QCOMPARE(kinds.GZText(), QStringLiteral("448"));
        kinds.SetGZText("400");
        s.work.BKZFMoney = s.work.SSMoney();   // 48 in cash now
        QCOMPARE(s.work.BKZFMoney, 48.0);
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB").toString(), QStringLiteral("挂账"));
        const QString first = s.work.BillCode;

        // The payment on account, opened again for payment by card.
        RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {first});
        QVERIFY(rs && !rs->Eof());
        Settle p;
        p.board.Serial(true, *rs);
        p.work = p.board;
        QVERIFY2(PrepareSettle(db, p.work, 27, "收银员", p.prep, &error), qPrintable(error));
        QVERIFY(!p.prep.AllowOnAccount);
        QCOMPARE(p.prep.Bills.size(), 2);
        QVERIFY(p.work.BillCode != first);
        QCOMPARE(p.work.TotalPrice, 400.0);   // what is still owed
        p.work.SKMode = "储值卡扣除";
        p.work.CustomerCode = "M1";
        p.work.BKZFMoney = p.work.SSMoney();
        QCOMPARE(p.work.BKZFMoney, 400.0);
        QVERIFY2(SettleHotel(db, p.work, p.board, p.prep, "收银员", &error), qPrintable(error));
        // The row that put it on account stays as written and names the payment that paid it.
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB Where BillCode=?", {first}).toString(), QStringLiteral("挂账"));
        QCOMPARE(Scalar(db, "Select GZPayCode From Hotel_SFB Where BillCode=?", {first}).toString(), p.work.BillCode);
        QCOMPARE(Scalar(db, "Select SKMode From Hotel_SFB Where BillCode=?", {p.work.BillCode}).toString(),
                 QStringLiteral("储值卡扣除"));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 600.0);
        // Paid once: a second attempt finds nothing on account.
        QVERIFY(!SettleHotel(db, p.work, p.board, p.prep, "收银员", &error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 600.0);
    }

    // A settlement done again: what its card paid goes back to the card, and the card pays
    // the new settlement's part only while its balance covers it.
    void settledAgainMovesTheCard_data() { TestDb::AddKinds(); }
    void settledAgainMovesTheCard()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'M1', '会员', 1000)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 1000, 0)"));
        QVERIFY(Stay(db, 0));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        s.work.SKMode = "储值卡扣除";
        s.work.CustomerCode = "M1";
        s.work.BKZFMoney = s.work.SSMoney();
        const double due = s.work.SSMoney();
        QVERIFY(due > 0);
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 1000 - due);
        const QString code = s.work.BillCode;

        auto again = [&](const QString &mode, double total) {
            RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {code});
            if (!rs || rs->Eof())
                return false;
            Settle p;
            p.board.Serial(true, *rs);
            p.work = p.board;
            p.work.FlagF = 3;
            if (!PrepareSettle(db, p.work, 27, "收银员", p.prep, &error) || !p.prep.TotalEditable)
                return false;
            p.work.TotalPrice = total;
            p.work.SKMode = mode;
            p.work.BKZFMoney = p.work.SSMoney();
            return SettleHotel(db, p.work, p.board, p.prep, "收银员", &error);
        };
        // Done again in cash: the card has its money back.
        QVERIFY2(again("现金", due), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 1000.0);
        // By card again: charged once more.
        QVERIFY2(again("储值卡扣除", due), qPrintable(error));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 1000 - due);
        QCOMPARE(Scalar(db, "Select CZKMoney From Hotel_SFB Where BillCode=?", {code}).toDouble(), due);
        // A total beyond what the card holds is refused; the earlier settlement stands.
        QVERIFY(!again("储值卡扣除", 5000));
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 1000 - due);
        QCOMPARE(Scalar(db, "Select CZKMoney From Hotel_SFB Where BillCode=?", {code}).toDouble(), due);
    }

    // A settlement gives the guest back no more than he paid in on the bills: a drink edited
    // in the window to fewer than the bill holds (below 0) is refused as a return beyond the
    // bill; settled again at a total below the deposit, the difference goes back, and at a
    // total that would give back more than the deposit (a bill below 0) it is refused, the
    // earlier settlement standing.
    void moneyBackNeverBeyondPaidIn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("total");  // the total settled again
        QTest::addColumn<QString>("refused");  // the start of the message; empty: settled
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s drink edited below 0", db) << k << "edit" << 50.0 << 0.0 << "[D1]的退单数量超过";
            QTest::addRow("%s again below 0 without deposit", db) << k << "again" << 0.0 << -15.0 << "退还宾客的金额（15.00）";
            QTest::addRow("%s again below the deposit", db) << k << "again" << 50.0 << 10.0 << "";
            QTest::addRow("%s again beyond the deposit", db) << k << "again" << 50.0 << -15.0 << "退还宾客的金额（65.00）";
        }
    }
    void moneyBackNeverBeyondPaidIn()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(double, deposit);
        QFETCH(double, total);
        QFETCH(QString, refused);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, deposit));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        if (how == QLatin1String("edit")) {
            for (const clsMtlPtr &m : s.prep.Lines)
                if (m->Code == "D1") {
                    m->SetAmount(-5);
                    m->IsSaved = false;
                }
            s.work.TotalPrice = 168 + 168 + 100 - 30;
            s.work.BKZFMoney = s.work.SSMoney();
            QVERIFY(!SettleHotel(db, s.work, s.board, s.prep, "收银员", &error));
            QVERIFY2(error.startsWith(refused), qPrintable(error));
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 0);
            QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'").toInt(), 2);
            QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where CLCode='D1'").toDouble(), 2.0);
            return;
        }
        s.work.BKZFMoney = s.work.SSMoney();
        QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        const QString code = s.work.BillCode;
        const double paid = Scalar(db, "Select SSMoney From Hotel_SFB Where BillCode=?", {code}).toDouble();
        RecordsetPtr rs = db.OpenRecordsetParams("Select * From Hotel_SFB Where BillCode=?", {code});
        QVERIFY(rs && !rs->Eof());
        Settle p;
        p.board.Serial(true, *rs);
        p.work = p.board;
        p.work.FlagF = 3;
        QVERIFY2(PrepareSettle(db, p.work, 27, "收银员", p.prep, &error) && p.prep.TotalEditable, qPrintable(error));
        p.work.TotalPrice = total;
        p.work.SKMode = "现金";
        p.work.BKZFMoney = 0;
        const bool done = SettleHotel(db, p.work, p.board, p.prep, "收银员", &error);
        if (refused.isEmpty()) {
            QVERIFY2(done, qPrintable(error));
            QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB Where BillCode=? And Coalesce(VoidFlag,0)=0", {code}).toDouble(),
                     total - deposit);
            return;
        }
        QVERIFY(!done);
        QVERIFY2(error.startsWith(refused), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 1);
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB Where BillCode=?", {code}).toDouble(), paid);
    }

    // A deposit given back at the desk is at most what the guest paid in: 100 of a deposit of
    // 100 leaves none; 150 is refused with nothing written.
    void depositBackNeverBeyondPaidIn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("back");
        QTest::addColumn<bool>("refused");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s all of it", db) << k << 100.0 << false;
            QTest::addRow("%s more than it", db) << k << 150.0 << true;
        }
    }
    void depositBackNeverBeyondPaidIn()
    {
        QFETCH(int, kind);
        QFETCH(double, back);
        QFETCH(bool, refused);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 100));
        const QString bill = Place(db, "101").BillCode;
        HotelDeposit d;
        d.BillCode = "TYJ-1";
        d.Amount = -back;
        d.BillMan = "收银员";
        QString error;
        const bool done = HotelAddYJ(db, bill, d, nullptr, &error);
        QCOMPARE(done, !refused);
        if (refused)
            QVERIFY2(error.startsWith(QStringLiteral("退还的押金超过了该账单已收的押金（100.00）")), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_YJGL Where RelBillCode=?", {bill}).toInt(), refused ? 1 : 2);
        QCOMPARE(Scalar(db, "Select YJMoney From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), refused ? 100.0 : 0.0);
    }

    // Two tills settle the same stay: exactly one payment.
    void settleRace()
    {
        TESTDB_OPEN(env, TestDb::Server);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Stay(db, 0));
        Settle s;
        QString error;
        QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
        s.work.BKZFMoney = 1000;
        const int passed = Race(env, [&](DbAdo &c, int till) {
            clsHotel work = s.work;
            work.BillCode = QStringLiteral("JZ%1").arg(till);
            return SettleHotel(c, work, s.board, s.prep, "收银员");
        });
        QCOMPARE(passed, 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Count(Distinct RelBillCode) From Hotel_BKKD").toInt(), 1);
    }

    // Two tills settle two stays by one card that covers only one of them.
    void cardRace()
    {
        TESTDB_OPEN(env, TestDb::Server);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'M1', '会员', 500)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 0)"));
        HotelWriteContext ctx;
        ctx.RoomFlag = 1;
        Settle s[2];
        for (int i = 0; i < 2; ++i) {
            clsHotel b = Place(db, i == 0 ? "201" : "202");
            clsHotel w = b;
            QVERIFY(HotelOpen(db, w, b, {PlaceRow(b)}, ctx));
            QString error;
            QVERIFY2(Prepare(db, b.Code, s[i], &error), qPrintable(error));
            s[i].work.SKMode = "储值卡扣除";
            s[i].work.CustomerCode = "M1";
            s[i].work.BKZFMoney = s[i].work.SSMoney();
            QCOMPARE(s[i].work.BKZFMoney, 388.0);
        }
        // 388 each from 500: one fits.
        const int passed = Race(env, [&](DbAdo &c, int till) {
            clsHotel work = s[till - 1].work;
            return SettleHotel(c, work, s[till - 1].board, s[till - 1].prep, "收银员");
        });
        QCOMPARE(passed, 1);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 112.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where Code In ('201','202') And State=1").toInt(), 1);
    }

    // The process dies at a step of the settlement: afterwards the file holds none of it;
    // let run to the end it holds all of it.
    void killed_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("after the claim") << "claimed";
        QTest::newRow("after the card debit") << "card";
        QTest::newRow("after the payment row") << "payment";
        QTest::newRow("after the member totals") << "member";
        QTest::newRow("not killed") << "";
    }
    void killed()
    {
        QFETCH(QString, step);
        TESTDB_OPEN(env, TestDb::Local);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'M1', '会员', 1000)"));
        QVERIFY(db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 1000, 0)"));
        QVERIFY(Stay(db, 50));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"tst_settle", "--settle-child", env.AccountName(), step});
        QVERIFY(child.waitForStarted());
        if (!step.isEmpty()) {
            QVERIFY2(child.waitForReadyRead(30000), qPrintable(child.readAllStandardError()));
            QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QStringLiteral("AT ") + step);
            child.kill();   // SIGKILL
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitCode(), 0);
        }
        const bool whole = step.isEmpty();
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_SFB").toInt(), whole ? 1 : 0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_BKKD Where RZState='正在消费'").toInt(), whole ? 0 : 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where State=1").toInt(), whole ? 0 : 2);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where StopJS=1 And MtlType<>1").toInt(), whole ? 3 : 0);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), whole ? 1000.0 - 398 : 1000.0);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), whole ? QStringLiteral("闲") : QStringLiteral("忙"));
        // The file is sound and takes the settlement afterwards.
        Settle s;
        QString error;
        if (!whole) {
            QVERIFY2(Prepare(db, "101", s, &error), qPrintable(error));
            s.work.BKZFMoney = 1000;
            QVERIFY2(SettleHotel(db, s.work, s.board, s.prep, "收银员", &error), qPrintable(error));
        }
    }
};

int runSettle(int argc, char **argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--settle-child") {
        QCoreApplication app(argc, argv);
        return SettleChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestSettle t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

SPADESK_TEST_RUNNER(runSettle)
} // namespace tst_settle

#include "tst_settle.moc"
