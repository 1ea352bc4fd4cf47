// Technician-service and room-fee lines made from the pending item, the technician options
// with their run-wide values, and the quantity edit that insists on a reason.

#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "clsHotel.h"
#include "dlgEditAmount.h"
#include "dlgFWS.h"
#include "dlgHotel.h"
#include "mdlHotelLines.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

class TestHotelLines : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void serviceLine_data()
    {
        QTest::addColumn<QVariant>("place");
        QTest::addColumn<bool>("rotation");
        QTest::addColumn<int>("orderNo");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("mode");
        QTest::newRow("in turn, place 3") << QVariant(3) << true << 3 << 20.0 << "轮单";
        QTest::newRow("chosen, place 2.5") << QVariant(QStringLiteral("2.5")) << false << 2 << 30.0 << "选单";
    }
    void serviceLine()
    {
        QFETCH(QVariant, place);
        QFETCH(bool, rotation);
        QFETCH(int, orderNo);
        QFETCH(double, cost);
        QFETCH(QString, mode);
        TestEnv env;
        init();
        clsMtl pending;
        pending.Code = "S1";
        pending.name = "足疗";
        pending.MtlType = clsMtl::mtService;
        pending.Price1 = 20;
        pending.Price2 = 30;
        clsMtlPtr m = MakeServiceLine(pending, "07", "7号技师", place);
        QCOMPARE(m->OrderNo, orderNo);
        QCOMPARE(m->CodeEx, QStringLiteral("07"));
        QCOMPARE(m->CusText2, QStringLiteral("7号技师"));
        QCOMPARE(m->Code, QStringLiteral("S1"));
        FWSChoice c = LoadFWSChoice();
        QVERIFY(c.Rotation);
        QCOMPARE(c.StopJS, 1);
        c.Rotation = rotation;
        c.AmountText = "2";
        c.MinutesText = "40";
        c.StopJS = 0;
        c.BusyOnClock = 1;
        ApplyFWSChoice(*m, c);
        QCOMPARE(m->CusText1, mode);
        QCOMPARE(m->CostPrice, cost);
        QCOMPARE(m->Amount(), 2.0);
        QCOMPARE(m->StopJS, 0);
        QCOMPARE(gRun().HourMinutes, 40);
        QCOMPARE(ReadSetting("HourMinutes").toInt(), 40);
        QVERIFY(ChangeJSStateFlag());
        QCOMPARE(pending.Amount(), 0.0);   // the pending item stays as it was
    }

    // The busy flag holds from the stored setting, before the options were ever opened.
    void busyFlagFromStart()
    {
        TestEnv env;
        init();
        WriteSetting("ChageJSState", 1);
        ResetChangeJSStateFlag();
        QVERIFY(ChangeJSStateFlag());
        SetChangeJSStateFlag(false);
        QVERIFY(!ChangeJSStateFlag());
    }

    void roomLine()
    {
        clsMtl pending;
        pending.Code = "R1";
        pending.name = "包房";
        pending.RateType = 4;
        clsMtlPtr a = MakeRoomFeeLine(pending, "301");
        QCOMPARE(a->Code, QStringLiteral("301"));
        QCOMPARE(a->name, QStringLiteral("房间费"));
        QCOMPARE(a->IsRoom, 1);
        QCOMPARE(a->HourJF, 1);
        QCOMPARE(a->RateType, 4);
        QCOMPARE(MakeRoomFeeLine(pending, "301", 1)->RateType, 1);
    }

    void pickerColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 1800.0 << 1;
        QTest::newRow("nothing") << 0.0 << 1;
        QTest::newRow("1.5 to 2") << 3000.0 << 2;
        QTest::newRow("2.5 to 2") << 4200.0 << 2;
        QTest::newRow("wide") << 6000.0 << 4;
    }
    void pickerColumns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(PickerColumns(width), columns);
    }

    void pick()
    {
        QString why;
        QVERIFY(!CanPickPlace(nullptr, &why));
        QVERIFY(why.isEmpty());
        clsHotel h;
        h.State = 3;
        QVERIFY(!CanPickPlace(&h, &why));
        QCOMPARE(why, QStringLiteral("该房间为非可供状态，请选择可供的房间！"));
        h.State = 0;
        QVERIFY(CanPickPlace(&h, &why));
    }

    void amountEdit_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("result");
        QTest::newRow("no reason") << "5" << "" << false << 3.0;
        QTest::newRow("digits then letters") << "12ab" << "多点" << true << 12.0;
        QTest::newRow("no number") << "abc" << "退一份" << true << 0.0;
    }
    void amountEdit()
    {
        QFETCH(QString, amount);
        QFETCH(QString, reason);
        QFETCH(bool, ok);
        QFETCH(double, result);
        TestEnv env;
        init();
        clsMtlPtr line = clsMtl::New();
        line->SetAmount(3);
        line->Remark = "旧";
        dlgEditAmount dlg;
        dlg.Init(line);
        QCOMPARE(dlg.txtAmount->text(), QStringLiteral("3"));
        dlg.txtAmount->setText(amount);
        dlg.txtRemark->setText(reason);
        dlg.accept();
        QCOMPARE(dlg.mRet, ok ? 1 : 2);
        QCOMPARE(line->Amount(), result);
        QCOMPARE(line->Remark, ok ? reason : QStringLiteral("旧"));
        if (!ok)
            QVERIFY(env.msg.Saw("修改原因不能为空"));
    }

    // The options dialog: cancelled, the line stays as it was but a clicked busy flag holds
    // for the run; confirmed "选单" with 40 minutes per clock.
    void optionsDialog()
    {
        TestEnv env;
        init();
        gRun().HourMinutes = 50;
        clsMtlPtr m = clsMtl::New();
        m->Price2 = 35;
        m->SetAmount(1);
        dlgFWS dlg;
        dlg.Init(m);
        QVERIFY(dlg.optRotation->isChecked());
        QCOMPARE(dlg.txtHourMinutes->text(), QStringLiteral("50"));
        dlg.chkJSState->click();
        dlg.reject();
        QCOMPARE(dlg.mRet, 2);
        QVERIFY(ChangeJSStateFlag());
        QCOMPARE(m->CusText1, QString());
        dlg.Init(m);
        dlg.optChosen->setChecked(true);
        dlg.txtAmount->setText("3");
        dlg.txtHourMinutes->setText("40");
        dlg.accept();
        QCOMPARE(dlg.mRet, 1);
        QCOMPARE(m->CusText1, QStringLiteral("选单"));
        QCOMPARE(m->CostPrice, 35.0);
        QCOMPARE(m->Amount(), 3.0);
        QCOMPARE(gRun().HourMinutes, 40);
    }

    void pickerTotals()
    {
        QCOMPARE(PickerTotalsText({}, "房间"), QString());
        const QString cr2(2, QChar(13));
        QCOMPARE(PickerTotalsText({{0, 5}, {1, 1}, {3, 1}, {4, 1}}, "房间"),
                 "房间总数:8" + cr2 + "当前可供:5" + cr2 + "当前占用:1" + cr2 + "当前预订:0" + cr2 + "当前清理:1" + cr2 +
                     "当前停用:0" + cr2 + "上座率:12.5%");
    }

    // The picker lists every place under "所有", refuses a place being cleaned and hands an
    // available one to the opener; a narrow grid still has one column.
    void picker_data() { TestDb::AddKinds(); }
    void picker()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        QStringList picked;
        dlgHotel dlg(*env.Db());
        dlg.grdPage->resize(60, 200);
        dlg.Init("v_Hotel", "Hotel_Group", "房间", [&](const QString &code, const QString &) { picked << code; });
        QCOMPARE(dlg.mlngCurObjID, -1);
        QCOMPARE(dlg.grdPage->rowCount(), 0);
        QVERIFY(!dlg.ProcAdd());   // nothing current
        dlg.ChooseGroup(0);
        QVERIFY(dlg.grdPage->columnCount() >= 1);
        QCOMPARE(dlg.grdPage->rowCount() * dlg.grdPage->columnCount() >= 8, true);
        QVERIFY(dlg.lblTotalMsg->text().startsWith("房间总数:8"));
        auto cellOf = [&](const QString &code) {
            for (int r = 0; r < dlg.grdPage->rowCount(); ++r)
                for (int c = 0; c < dlg.grdPage->columnCount(); ++c)
                    if (QTableWidgetItem *it = dlg.grdPage->item(r, c); it && it->text().contains(code))
                        return std::pair<int, int>(r, c);
            return std::pair<int, int>(-1, -1);
        };
        auto [r3, c3] = cellOf("103");
        dlg.grdPage->setCurrentCell(r3, c3);
        QVERIFY(!dlg.ProcAdd());
        QVERIFY(env.msg.Saw("该房间为非可供状态，请选择可供的房间！"));
        auto [r1, c1] = cellOf("101");
        dlg.grdPage->setCurrentCell(r1, c1);
        QVERIFY(dlg.ProcAdd());
        QCOMPARE(picked, QStringList{"101"});
        dlg.ChooseGroup(3);
        QCOMPARE(dlg.grdPage->rowCount() * dlg.grdPage->columnCount() >= 2, true);
    }
};

QTEST_MAIN(TestHotelLines)
#include "tst_hotellines.moc"
