// Technician-service and room-fee lines made from a picker's answer, the technician options
// (run-wide and stored), and a technician going busy only through the conditional claim.

#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "MsgService.h"
#include "dlgFWS.h"
#include "mdlHotel.h"
#include "mdlHotelLines.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>


namespace tst_hotellines
{
clsMtl Pending(int mtlType)
{
    clsMtl m;
    m.Code = QStringLiteral("S1");
    m.name = QStringLiteral("足疗");
    m.MtlType = mtlType;
    m.Price1 = 30;
    m.Price2 = 45;
    m.SetOriginPrice(98);
    m.SetCJPrice(98);
    m.SetAmount(7);
    m.RateType = 5;
    m.CusText1 = QStringLiteral("旧");
    m.XFDate = QStringLiteral("2020-01-01 00:00:00");
    return m;
}

QVariant Scalar(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}

// A technician line as a cashier confirms it: rotation or chosen, through the options.
clsMtlPtr ServiceLine(const QString &tech, bool rotation)
{
    HotelLineChoices c;
    c.technicianOptions = [rotation](clsMtl &line) {
        TechnicianOptions o;
        o.Load();
        o.rotation = rotation;
        return o.Apply(line);
    };
    return MakeHotelLine(Pending(clsMtl::mtService), QStringLiteral("js"), tech, QStringLiteral("技师"), 1, c);
}

class TestHotelLines : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
        gRun().HourMinutes = 50;
    }

    void pendingKind()
    {
        QCOMPARE(PendingKindOf(clsMtl::mtService), QStringLiteral("js"));
        QCOMPARE(PendingKindOf(clsMtl::mtRoom), QStringLiteral("fj"));
        QVERIFY(PendingKindOf(clsMtl::mtGoods).isEmpty());
    }

    // A technician handed back with his rotation place; the options confirm or cancel.
    void technicianLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("parm");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("rotation");
        QTest::addColumn<bool>("made");
        QTest::addColumn<int>("orderNo");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("cost");
        QTest::newRow("rotation place 3") << "js" << QVariant(3) << true << true << true << 3 << "轮单" << 30.0;
        QTest::newRow("place 2.5 halves to even") << "JS" << QVariant(2.5) << true << true << true << 2 << "轮单" << 30.0;
        QTest::newRow("place as text") << "js" << QVariant("3.5") << true << false << true << 4 << "选单" << 45.0;
        QTest::newRow("no place") << "js" << QVariant() << true << false << true << 0 << "选单" << 45.0;
        QTest::newRow("options cancelled") << "js" << QVariant(1) << false << true << false << 0 << "" << 0.0;
        QTest::newRow("no pending kind") << "" << QVariant(1) << true << true << false << 0 << "" << 0.0;
    }
    void technicianLine()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, parm);
        QFETCH(bool, confirm);
        QFETCH(bool, rotation);
        QFETCH(bool, made);
        QFETCH(int, orderNo);
        QFETCH(QString, mode);
        QFETCH(double, cost);
        TestEnv env;
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
        const clsMtl pending = Pending(clsMtl::mtService);
        int asked = 0;
        HotelLineChoices c;
        c.technicianOptions = [&](clsMtl &line) {
            ++asked;
            // The options see the line already carrying the technician and one clock.
            if (line.CodeEx != QStringLiteral("07") || line.Amount() != 1 || line.CusText2 != QStringLiteral("七号"))
                return false;
            TechnicianOptions o;
            o.Load();
            o.rotation = rotation;
            o.amountText = QStringLiteral("2");
            return confirm && o.Apply(line);
        };
        c.rateType = [] { return std::optional<int>(9); };
        clsMtlPtr line = MakeHotelLine(pending, kind, "07", "七号", parm, c);
        QCOMPARE(bool(line), made);
        QCOMPARE(pending.Amount(), 7.0);  // the pending line is never changed
        QCOMPARE(pending.CodeEx, QString());
        if (!line)
            return;
        QCOMPARE(asked, 1);
        QCOMPARE(line->OrderNo, orderNo);
        QCOMPARE(line->CusText1, mode);
        QCOMPARE(line->CostPrice, cost);
        QCOMPARE(line->Amount(), 2.0);
        QCOMPARE(line->Code, QStringLiteral("S1"));
        QCOMPARE(line->MtlType, int(clsMtl::mtService));
        QCOMPARE(line->RateType, 5);
        QCOMPARE(line->IsRoom, 0);
        QCOMPARE(line->XFDate, QStringLiteral("2024-03-10 15:00:00"));
    }

    // A room picked for a fee line: charged by time whatever the goods item said; the rate
    // type chosen, or the pending line's when the choice is cancelled.
    void roomLine_data()
    {
        QTest::addColumn<int>("pendingHourJF");
        QTest::addColumn<int>("rate");  // -1: choice cancelled
        QTest::addColumn<int>("wantRate");
        QTest::newRow("daily item, rate 1") << 0 << 1 << 1;
        QTest::newRow("hourly item, default rate") << 1 << 0 << 0;
        QTest::newRow("rate choice cancelled") << 0 << -1 << 5;
    }
    void roomLine()
    {
        QFETCH(int, pendingHourJF);
        QFETCH(int, rate);
        QFETCH(int, wantRate);
        clsMtl pending = Pending(clsMtl::mtRoom);
        pending.HourJF = pendingHourJF;
        HotelLineChoices c;
        c.rateType = [rate]() -> std::optional<int> {
            if (rate < 0)
                return std::nullopt;
            return rate;
        };
        c.technicianOptions = [](clsMtl &) { return false; };  // never asked for a room
        clsMtlPtr a = MakeHotelLine(pending, QStringLiteral("FJ"), "301", "301", QVariant(), c);
        QVERIFY(a);
        QCOMPARE(a->Code, QStringLiteral("301"));
        QCOMPARE(a->name, QStringLiteral("房间费"));
        QCOMPARE(a->IsRoom, 1);
        QCOMPARE(a->MtlType, int(clsMtl::mtRoom));
        QCOMPARE(a->HourJF, 1);
        QCOMPARE(a->RateType, wantRate);
        QCOMPARE(a->Amount(), 1.0);
        QCOMPARE(a->CJPrice(), 98.0);
        QCOMPARE(a->CusText1, QStringLiteral("旧"));
        QCOMPARE(a->XFDate, QStringLiteral("2024-03-10 15:00:00"));
        // The same room twice: two separate lines.
        clsMtlPtr b = MakeHotelLine(pending, QStringLiteral("fj"), "301", "301", QVariant(), c);
        QVERIFY(b && b != a);
    }

    void technicianOptions()
    {
        TestEnv env;
        TechnicianOptions o;
        o.Load();
        QCOMPARE(o.stopJS, 1);
        QCOMPARE(o.busy, 0);
        QCOMPARE(o.minutesText, QStringLiteral("50"));
        QVERIFY(o.rotation);

        // The busy flag changes the run at once; cancelling stores nothing.
        o.SetBusy(true);
        QCOMPARE(gRun().ChageJSState, 1);
        QCOMPARE(ReadSetting(QStringLiteral("ChageJSState"), 0).toInt(), 0);

        // 40 minutes per clock and counting by time: the run and the next start see them.
        clsMtl line = Pending(clsMtl::mtService);
        o.minutesText = QStringLiteral("40");
        o.stopJS = 0;
        o.rotation = false;
        o.amountText = QStringLiteral("1.5");
        QVERIFY(o.Apply(line));
        QCOMPARE(gRun().HourMinutes, 40);
        QCOMPARE(line.StopJS, 0);
        QCOMPARE(line.Amount(), 1.5);
        QCOMPARE(line.CusText1, QStringLiteral("选单"));
        QCOMPARE(line.CostPrice, 45.0);
        QCOMPARE(ReadSetting(QStringLiteral("HourMinutes"), 0).toInt(), 40);
        QCOMPARE(ReadSetting(QStringLiteral("StopJS"), 1).toInt(), 0);
        QCOMPARE(ReadSetting(QStringLiteral("ChageJSState"), 0).toInt(), 1);

        // The next opening shows what was stored.
        gRun().ChageJSState = 0;
        TechnicianOptions next;
        next.Load();
        QCOMPARE(next.stopJS, 0);
        QCOMPARE(next.busy, 1);
        QCOMPARE(gRun().ChageJSState, 1);
        QCOMPARE(next.minutesText, QStringLiteral("40"));
    }

    // The dialog: rotation and one clock on every opening; ticking busy and cancelling
    // changes the run but stores nothing; a bad clock count is refused with a message.
    void optionsDialog()
    {
        TestEnv env;
        RecordingMsgService msgs;
        clsMtl line = Pending(clsMtl::mtService);
        dlgFWS dlg;
        dlg.Init(line);
        QVERIFY(dlg.optRotation->isChecked());
        QCOMPARE(dlg.txtAmount->text(), QStringLiteral("1"));
        QCOMPARE(dlg.txtHourMinutes->text(), QStringLiteral("50"));
        QVERIFY(dlg.chkStopJS->isChecked());
        QVERIFY(!dlg.chkJSState->isChecked());
        dlg.chkJSState->setChecked(true);
        QCOMPARE(gRun().ChageJSState, 1);
        dlg.cmdCancel_Click();
        QCOMPARE(dlg.mRet, 2);
        QCOMPARE(line.CusText1, QStringLiteral("旧"));
        QCOMPARE(ReadSetting(QStringLiteral("ChageJSState"), 0).toInt(), 0);

        dlg.Init(line);
        dlg.show();
        dlg.optChosen->setChecked(true);
        dlg.txtAmount->setText(QStringLiteral("两个"));
        dlg.cmdOK_Click();
        QCOMPARE(dlg.mRet, 2);
        QVERIFY(msgs.Saw(QStringLiteral("上钟数量必须是大于0的数字！")));
        dlg.txtAmount->setText(QStringLiteral("2"));
        dlg.chkStopJS->setChecked(false);
        dlg.chkJSState->setChecked(true);
        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(dlg.grab().save(shots + QStringLiteral("/dlgFWS.png")));
        dlg.cmdOK_Click();
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(line.CusText1, QStringLiteral("选单"));
        QCOMPARE(line.CostPrice, 45.0);
        QCOMPARE(line.Amount(), 2.0);
        QCOMPARE(line.StopJS, 0);
        QCOMPARE(ReadSetting(QStringLiteral("ChageJSState"), 0).toInt(), 1);
    }

    // Values that would make a service of no clocks or a clock of no minutes are refused,
    // and nothing changes.
    void technicianOptionsRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("clocks not a number") << "abc" << "50";
        QTest::newRow("clocks empty") << "" << "50";
        QTest::newRow("clocks 0") << "0" << "50";
        QTest::newRow("clocks with letters") << "2x" << "50";
        QTest::newRow("clocks nan") << "nan" << "50";
        QTest::newRow("minutes inf") << "1" << "inf";
        QTest::newRow("minutes empty") << "1" << "";
        QTest::newRow("minutes 0") << "1" << "0.4";
    }
    void technicianOptionsRefused()
    {
        QFETCH(QString, amount);
        QFETCH(QString, minutes);
        TestEnv env;
        TechnicianOptions o;
        o.Load();
        o.amountText = amount;
        o.minutesText = minutes;
        clsMtl line = Pending(clsMtl::mtService);
        QString error;
        QVERIFY(!o.Apply(line, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(line.Amount(), 7.0);
        QCOMPARE(line.CusText1, QStringLiteral("旧"));
        QCOMPARE(gRun().HourMinutes, 50);
        QCOMPARE(ReadSetting(QStringLiteral("HourMinutes"), -1).toInt(), -1);
    }

    // With busy on the clock (as loaded at start-up) a confirmed technician line sends its
    // technician through the conditional claim: a second till cannot send him again, and
    // of two tills racing for him exactly one wins. Off: he stays idle.
    void technicianGoesBusy_data() { TestDb::AddKinds(); }
    void technicianGoesBusy()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        for (int i = 1; i <= 4; ++i)
            QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (%1, 'T%1', '20%1')").arg(i)));

        gRun().ChageJSState = 0;
        QString error;
        QVERIFY2(SaveHotelLines(db, "T1", {ServiceLine("01", false)}, HotelLinesSave{}, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='01'").toString(), QStringLiteral("闲"));

        // On, as start-up loads it from the stored setting.
        WriteSetting(QStringLiteral("ChageJSState"), 1);
        gRun().ChageJSState = 1;
        QVERIFY2(SaveHotelLines(db, "T2", {ServiceLine("02", true)}, HotelLinesSave{}, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='02'").toString(), QStringLiteral("忙"));
        QCOMPARE(Scalar(db, "Select OrderNo From YL_JS Where Code='02'").toInt(), 3);
        QVERIFY(!SaveHotelLines(db, "T3", {ServiceLine("02", true)}, HotelLinesSave{}, &error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='T3'").toInt(), 0);

        const clsMtlPtr lines[2] = {ServiceLine("03", false), ServiceLine("03", false)};
        const int sent = Race(env, [&](DbAdo &conn, int n) {
            return SaveHotelLines(conn, n == 1 ? "T3" : "T4", {lines[n - 1]}, HotelLinesSave{});
        });
        QCOMPARE(sent, 1);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where CodeEx='03'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='03'").toString(), QStringLiteral("忙"));
    }

    // A new line whose goods code was emptied is refused, named, and nothing of the bill's
    // lines is written; a stored line is judged no more.
    void lineWithoutGoodsRefused_data() { TestDb::AddKinds(); }
    void lineWithoutGoodsRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (1, 'T1', '201')"));
        auto water = std::make_shared<clsMtl>(Pending(clsMtl::mtGoods));
        water->Code.clear();
        water->name = QStringLiteral("矿泉水");
        QString error;
        QVERIFY(!SaveHotelLines(db, "T1", {std::make_shared<clsMtl>(Pending(clsMtl::mtGoods)), water}, HotelLinesSave{}, &error));
        QCOMPARE(error, QStringLiteral("第2行[矿泉水]没有商品编码，请重新选择商品或者删除该行！"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX").toInt(), 0);
        water->Code = QStringLiteral("S1");
        QVERIFY2(SaveHotelLines(db, "T1", {water}, HotelLinesSave{}, &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where CLCode = 'S1'").toInt(), 1);
    }
};

SPADESK_TEST_MAIN(TestHotelLines)
} // namespace tst_hotellines
#include "tst_hotellines.moc"
