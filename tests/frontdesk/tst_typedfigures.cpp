// What a front-desk window stores at OK is what it shows: a figure typed into a header field
// counts whether it was left with Enter, with Tab or with neither, and a figure typed and
// then typed back is stored as it was typed back. Driven through the real windows with key
// clicks, by a cashier of the shipped group where the rights matter.

#include "ControlItems.h"
#include "FormPanel.h"
#include "FrontdeskDay.h"
#include "FrontdeskMoneyTest.h"
#include "HotelOrderMode.h"
#include "HotelOrderModeTest.h"
#include "HotelSettle.h"
#include "HotelSettleHooks.h"
#include "HotelSettlePane.h"
#include "HotelSettleTest.h"
#include "MsgService.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "../security/RightsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_typedfigures
{
using namespace FdTest;
using namespace OrderModeTest;
// FdTest's, not the money helpers of the core.
using FdTest::Money;

// The settlement stored equals what the window showed at OK: due, voucher and signed amount.
void StoredAsShown(DbAdo &db, const QMap<QString, QString> &shown)
{
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const double got = Money(db, QStringLiteral("Select %1 From Hotel_SFB Where Coalesce(VoidFlag,0)=0").arg(it.key()));
        QVERIFY2(qAbs(got - Vb::Val(it.value())) < 0.005,
                 qPrintable(it.key() + QStringLiteral(" shown ") + it.value() + QStringLiteral(" stored ") + Vb::NumToText(got)));
    }
}

QMap<QString, QString> Shown(const ModeWindow &m)
{
    QMap<QString, QString> shown;
    for (const char *f : {"SSMoney", "DJQMoney", "QDMoney"})
        shown.insert(QString::fromLatin1(f), m.Field(QString::fromLatin1(f)));
    return shown;
}

class TestTypedFigures : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // 代金券 typed with Enter, Tab or neither, and typed back: the settlement stores the
    // voucher the header shows and the amount due and change that follow it.
    void voucherTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<double>("voucher");
        QTest::addColumn<double>("due");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s 50 with Enter, 0 without", db) << k << 0.0 << "DJQMoney 50 enter;DJQMoney 0 none" << 0.0 << 168.0;
            QTest::addRow("%s 5 with Enter, 0 without, deposit above the bill", db)
                << k << 250.0 << "DJQMoney 5 enter;DJQMoney 0 none" << 0.0 << -82.0;
            QTest::addRow("%s 20 with Enter, 0 without, deposit at the bill", db)
                << k << 168.0 << "DJQMoney 20 enter;DJQMoney 0 none" << 0.0 << 0.0;
            QTest::addRow("%s 50 with Tab, 30 without", db) << k << 0.0 << "DJQMoney 50 tab;DJQMoney 30 none" << 30.0 << 138.0;
            QTest::addRow("%s 50 without", db) << k << 0.0 << "DJQMoney 50 none" << 50.0 << 118.0;
            QTest::addRow("%s 40 with Enter twice", db) << k << 0.0 << "DJQMoney 10 enter;DJQMoney 40 enter" << 40.0 << 128.0;
        }
    }
    void voucherTyped()
    {
        QFETCH(double, deposit);
        QFETCH(QString, steps);
        WINDOW_TEST_OPEN(env);
        SettleTest::SetUp();
        DbAdo &db = *env.Db();
        RegisterHotelSettle();
        QVERIFY(!OpenPlace(db, "101", deposit).isEmpty());
        QVERIFY(RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲")) > 0);
        RecordingMsgService msg;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1166));
        m.mode->RelOperBox()->setChecked(false);
        TypeSteps(m.w, steps);
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        const QMap<QString, QString> shown = Shown(m);
        QTEST(Vb::Val(shown.value("SSMoney")), "due");
        m.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QTEST(Money(db, "Select DJQMoney From Hotel_SFB"), "voucher");
        QTEST(Money(db, "Select SSMoney From Hotel_SFB"), "due");
        StoredAsShown(db, shown);
    }

    // 应收金额 and 找零 are the window's own figures: typing over them changes nothing shown,
    // and the settlement stores what is due.
    void workedOutFiguresNotTyped_data() { TestDb::AddKinds(); }
    void workedOutFiguresNotTyped()
    {
        WINDOW_TEST_OPEN(env);
        SettleTest::SetUp();
        DbAdo &db = *env.Db();
        RegisterHotelSettle();
        QVERIFY(!OpenPlace(db, "101").isEmpty());
        QVERIFY(RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲")) > 0);
        RecordingMsgService msg;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1166));
        m.mode->RelOperBox()->setChecked(false);
        const QString change = m.Field("ZLMoney");
        TypeSteps(m.w, "ZLMoney 7 none;SSMoney 1 none");
        QCOMPARE(Vb::Val(m.Field("SSMoney")), 168.0);
        QCOMPARE(m.Field("ZLMoney"), change);
        m.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Money(db, "Select SSMoney From Hotel_SFB"), 168.0);
    }

    // 签单 signed, a voucher typed with Enter, 签单 unticked: nothing is signed, the window
    // shows it so and settles so. And the signed amount typed back to 0 in the header without
    // Enter: what is due and the change follow it at once, as they are stored.
    void signedThenUndone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("voucher");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s unticked after a voucher", db) << k << "untick" << 10.0;
            QTest::addRow("%s typed back to 0", db) << k << "typed" << 0.0;
        }
    }
    void signedThenUndone()
    {
        QFETCH(QString, how);
        WINDOW_TEST_OPEN(env);
        SettleTest::SetUp();
        DbAdo &db = *env.Db();
        RegisterHotelSettle();
        QVERIFY(!OpenPlace(db, "101").isEmpty());
        QVERIFY(db.ExecuteSqlParams("Update Sys_Users Set Pwd=? Where Name='Admin'", {HashPassword("9")}));
        QVERIFY(RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲")) > 0);
        RecordingMsgService msg;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1166));
        m.mode->RelOperBox()->setChecked(false);
        Sign(m, "50");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(m.Field("QDMoney"), QStringLiteral("50"));
        if (how == QLatin1String("untick")) {
            TypeField(m.w, "DJQMoney", "10", "enter");
            m.w->findChild<QCheckBox *>("chkFkType0")->click();
            QCOMPARE(m.Field("QDMoney"), QStringLiteral("0"));
        } else {
            TypeField(m.w, "BKZFMoney", "200", "enter");
            TypeField(m.w, "QDMoney", "0", "none");
            QCOMPARE(m.Field("SSMoney"), QStringLiteral("168"));
            QCOMPARE(m.Field("ZLMoney"), QStringLiteral("32"));
        }
        const QMap<QString, QString> shown = Shown(m);
        m.w->Button("OK");
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Money(db, "Select QDMoney From Hotel_SFB"), 0.0);
        QCOMPARE(Scalar(db, "Select Coalesce(QDMan,'') From Hotel_SFB").toString(), QString());
        QTEST(Money(db, "Select DJQMoney From Hotel_SFB"), "voucher");
        StoredAsShown(db, shown);
    }

    // A settlement redone by the manager, its 消费金额 typed 1 with Enter and then back to 150
    // without: it is stored at 150.
    void redoTotalTypedBack_data() { TestDb::AddKinds(); }
    void redoTotalTypedBack()
    {
        WINDOW_TEST_OPEN(env);
        SettleTest::SetUp();
        DbAdo &db = *env.Db();
        RegisterHotelSettle();
        QVERIFY(!OpenPlace(db, "101").isEmpty());
        RecordingMsgService msg;
        HotelSettle first;
        QVERIFY(first.Load(db, Place(db, "101"), 27, 0, QStringLiteral("收银员")));
        QVERIFY(first.Ok(db));
        auto payment = std::make_shared<clsHotel>(StoredPayment(db, first.Work().BillCode));
        payment->FlagF = 3;
        payment->IsHotel = 1;
        msg.Clear();
        ModeWindow m;
        QVERIFY(m.Open(payment, 1166));
        m.mode->RelOperBox()->setChecked(false);
        TypeField(m.w, "TotalPrice", "1", "enter");
        TypeField(m.w, "TotalPrice", "150", "none");
        QCOMPARE(m.Field("SSMoney"), QStringLiteral("150"));
        m.w->Button("OK");
        QVERIFY2(!msg.LastText().contains(QStringLiteral("权限")), qPrintable(msg.LastText()));
        QCOMPARE(Money(db, "Select TotalPrice From Hotel_SFB Where Coalesce(VoidFlag,0)=0"), 150.0);
        QCOMPARE(Money(db, "Select SSMoney From Hotel_SFB Where Coalesce(VoidFlag,0)=0"), 150.0);
    }

    // 宾客开单 with 押金 typed and left with Enter, Tab or neither before F8: the 人数 shown
    // (1) is stored, and so is the deposit.
    void openingKeepsGuests_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("leave");
        for (int k : {0, 1})
            for (const char *leave : {"enter", "tab", "none"})
                QTest::addRow("%s %s", k ? "postgres" : "sqlite", leave) << k << QString::fromLatin1(leave);
    }
    void openingKeepsGuests()
    {
        QFETCH(QString, leave);
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        QVERIFY(RightsFixture::LoginShippedCashier(db, QStringLiteral("收银甲")) > 0);
        RecordingMsgService msg;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "101"), 1162));
        m.mode->RelOperBox()->setChecked(false);
        QCOMPARE(m.Field("CusCount"), QStringLiteral("1"));
        TypeField(m.w, "YJMoney", "100", leave);
        QTest::keyClick(m.w, Qt::Key_F8);
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select CusCount From Hotel_BKKD").toInt(), 1);
        QCOMPARE(Money(db, "Select YJMoney From Hotel_BKKD"), 100.0);
    }

    // 快餐外卖: a coke's price still in the grid's editor counts at once in 消费金额 and 找零,
    // and what the sale stores is what they showed.
    void takeAwayShowsTypedPrice_data() { TestDb::AddKinds(); }
    void takeAwayShowsTypedPrice()
    {
        WINDOW_TEST_OPEN(env);
        DbAdo &db = *env.Db();
        RecordingMsgService msg;
        ModeWindow m;
        QVERIFY(m.Open(StoredPlace(db, "301", 0), 1180));
        const clsMtlPtr cola = Drink();
        cola->SetAmount(1);
        m.w->LineEntry()->Lines().InsertMtl(cola, true);
        m.SetField("BKZFMoney", "20");
        FlexGrid &g = m.w->LineGrid();
        QVERIFY(g.BeginEdit(g.Rows() - 1, g.ColIndex(QStringLiteral("CJPrice"))));
        g.SetEditText(QStringLiteral("8"));
        QCOMPARE(m.Field("TotalPrice"), QStringLiteral("8"));
        QCOMPARE(m.Field("ZLMoney"), QStringLiteral("12"));
        g.SetEditText(QStringLiteral("7.5"));
        QCOMPARE(m.Field("TotalPrice"), QStringLiteral("7.5"));
        QCOMPARE(m.Field("ZLMoney"), QStringLiteral("12.5"));
        msg.Clear();
        m.w->Button("Save");
        QCOMPARE(msg.LastText(), QStringLiteral("已经成功保存到数据库中!"));
        QCOMPARE(Money(db, "Select TotalPrice From Hotel_SFB"), 7.5);
        QCOMPARE(Money(db, "Select SSMoney From Hotel_SFB"), 7.5);
    }
};

SPADESK_TEST_MAIN(TestTypedFigures)
}  // namespace tst_typedfigures
#include "tst_typedfigures.moc"
