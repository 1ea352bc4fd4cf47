// Gifts and returns of the lines of room 101's bill, through 增加消费: a gift covers the line
// as its authoriser saw it (more of it, in the same window or a later one, is refused to the
// cashier, nothing written) and is logged with the save that stores it, never by a window
// closed unsaved; a line saved below 0, or fewer of a stored line, is a return whoever enters
// it, asked its reason and logged with the operator, goods, quantity and money, and a line
// saved at 0 is a gift logged the same way.

#include "CashierDeskTest.h"
#include "HotelOrderMode.h"
#include "TestMain.h"
#include "mdlHotelReturns.h"

#include <QAction>

#include <cmath>

namespace tst_cashierdesk_lines
{
using namespace FdTest;
using namespace CashierDesk;

const QDate kDay(2024, 3, 10);

// What a refused save must leave as it was: the bill's lines, its total, the drinks' stock
// and the return log.
QStringList AsStored(Day &d, const QString &bill)
{
    return QStringList{Scalar(d.db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}).toString(),
                       Vb::NumToText(d.BillTotal(bill)), Vb::NumToText(d.LinesTotal(bill)),
                       Scalar(d.db, "Select Sum(Amount) From JXC_CKCJB Where CLCode In ('Y01','Y02')").toString(),
                       LogOf(d.db, QStringLiteral("退单")).join(QLatin1Char('\n'))};
}

class TestCashierDeskLines : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // 收银甲 has 可乐 (2 at 5.00, stored) given by Admin's authorisation in 增加消费: saved, it
    // is stored at 0.00 and logged once (also when a print stored it first); typed to 10 in
    // that window, or to 20 in a later 增加消费, it is refused by the settlement's right with
    // the bill as stored, and so is typed to 1 (one taken back is a return, gift or not); the
    // window closed without saving logs nothing.
    void giftCoversWhatTheAuthoriserSaw_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("after");  // what follows the gift
        QTest::addColumn<double>("amount");  // the cokes stored in the end
        QTest::addColumn<double>("sum");
        QTest::addColumn<int>("logged");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s saved", db) << k << "save" << 2.0 << 0.0 << 1;
            QTest::addRow("%s saved for a print, then by OK", db) << k << "print" << 2.0 << 0.0 << 1;
            QTest::addRow("%s more in the same window", db) << k << "more" << 2.0 << 10.0 << 0;
            QTest::addRow("%s fewer in the same window", db) << k << "fewer" << 2.0 << 10.0 << 0;
            QTest::addRow("%s more in a later window", db) << k << "more later" << 2.0 << 0.0 << 1;
            QTest::addRow("%s closed unsaved", db) << k << "close" << 2.0 << 10.0 << 0;
        }
    }
    void giftCoversWhatTheAuthoriserSaw()
    {
        QFETCH(int, kind);
        QFETCH(QString, after);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        const int cola = RowOfCode(w, QStringLiteral("Y01"));
        QVERIFY(cola >= 0);
        GiftAs(d, w, cola, QStringLiteral("Admin"), QStringLiteral("9"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        if (after == QLatin1String("save")) {
            CONFIRM(d, w, 0);
        } else if (after == QLatin1String("print")) {
            auto *mode = dynamic_cast<HotelOrderMode *>(w->Logic().HotelMode.get());
            QVERIFY(mode);
            QVERIFY2(mode->SaveLinesForPrint(*w), qPrintable(env.msg.LastText()));
            CONFIRM(d, w, 0);
        } else if (after == QLatin1String("more") || after == QLatin1String("fewer")) {
            TypeCell(w, cola, "Amount", after == QLatin1String("more") ? QStringLiteral("10") : QStringLiteral("1"));
            OkRefused(d, w);
        } else if (after == QLatin1String("more later")) {
            CONFIRM(d, w, 0);
            dlgOrder *later = d.Command("101", 1164, QStringLiteral("consume-101-later"));
            QVERIFY(later);
            TypeCell(later, RowOfCode(later, QStringLiteral("Y01")), "Amount", QStringLiteral("20"));
            OkRefused(d, later);
        } else {
            env.msg.Answer(MsgService::No);
            w->close();
            QVERIFY(!BillWindow());
        }
        const QVariantList code{bill};
        QTEST(Scalar(db, "Select Amount From Hotel_XFMX Where BillCode=? And CLCode='Y01'", code).toDouble(), "amount");
        QTEST(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", code), "sum");
        QFETCH(int, logged);
        const QStringList log = LogOf(db, QStringLiteral("赠单"));
        QCOMPARE(log.size(), logged);
        if (logged)
            QCOMPARE(log.first(), QStringLiteral("收银甲 | 赠单可乐 数量2 金额10.00（授权人：Admin）"));
        CHECK_TOTALS(d);
    }

    // The two cokes given by Admin's authorisation and stored at 0.00, their goods sold for
    // nothing by the goods list or not in it: a third one typed in a later 增加消费 is still
    // more of a gift, whatever the list holds. Refused to 收银甲 with nothing written; saved by
    // Admin under his own authority, at 0.00, and logged with the save.
    void raisedGiftWithoutListPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("goods");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            for (const char *goods : {"at 0", "unlisted"}) {
                QTest::addRow("%s cashier, goods %s", db, goods) << k << false << QString::fromLatin1(goods);
                QTest::addRow("%s manager, goods %s", db, goods) << k << true << QString::fromLatin1(goods);
            }
        }
    }
    void raisedGiftWithoutListPrice()
    {
        QFETCH(int, kind);
        QFETCH(bool, admin);
        QFETCH(QString, goods);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        GiftAs(d, w, RowOfCode(w, QStringLiteral("Y01")), QStringLiteral("Admin"), QStringLiteral("9"));
        CONFIRM(d, w, 0);
        const QString given = QStringLiteral("收银甲 | 赠单可乐 数量2 金额10.00（授权人：Admin）");
        QCOMPARE(LogOf(db, QStringLiteral("赠单")), QStringList{given});
        // The cokes came in at 5.00 typed: the goods list has no price of them.
        QCOMPARE(Scalar(db, "Select Count(*) From Pub_CJB Where Code='Y01'").toInt(), 0);
        if (goods == QLatin1String("at 0"))
            QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, MtlType, SalePrice, Price1, Price2, CostPrice) "
                                  "Values (99001, 'Y01', '可乐', 0, 0, 0, 0, 0)"));
        if (admin) {
            RightsFixture::Login(2, QStringLiteral("Admin"));
            gRun().OperatorName = gUserName;
        }
        dlgOrder *later = d.Command("101", 1164, QStringLiteral("consume-101-later"));
        QVERIFY(later);
        TypeCell(later, RowOfCode(later, QStringLiteral("Y01")), "Amount", QStringLiteral("3"));
        const QVariantList code{bill};
        if (!admin) {
            OkRefused(d, later);
            QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where BillCode=? And CLCode='Y01'", code).toDouble(), 2.0);
            QCOMPARE(LogOf(db, QStringLiteral("赠单")), QStringList{given});
            return;
        }
        CONFIRM(d, later, 0);
        QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where BillCode=? And CLCode='Y01'", code).toDouble(), 3.0);
        QCOMPARE(Money(db, "Select SumP From Hotel_XFMX Where BillCode=? And CLCode='Y01'", code), 0.0);
        QCOMPARE(LogOf(db, QStringLiteral("赠单")),
                 (QStringList{given, QStringLiteral("Admin | 赠单可乐 数量1 金额0.00（授权人：Admin）")}));
        CHECK_TOTALS(d);
    }

    // A sale line's price comes down to 0.00 at most: a new coke typed to a 成交价 of −5 or
    // −200, or to a 折扣 of −1, is refused with the reason and nothing is stored or logged;
    // the save itself refuses such a line whatever window handed it over.
    void linePriceBelowZeroRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s 成交价 -5", db) << k << "CJPrice" << "-5";
            QTest::addRow("%s 成交价 -200", db) << k << "CJPrice" << "-200";
            QTest::addRow("%s 折扣 -1", db) << k << "Agio" << "-1";
        }
    }
    void linePriceBelowZeroRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill, true);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        const double total = d.BillTotal(bill);
        const auto logged = [&] { return Scalar(db, "Select Count(*) From Sys_Log Where Action In ('折扣','赠单','退单')").toInt(); };
        const int logs = logged();
        w->LineEntry()->Lines().InsertMtl(Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 1, 5), true);
        TypeCell(w, NewRowOfCode(w, QStringLiteral("Y01")), column.toLatin1().constData(), typed);
        env.msg.Clear();
        w->Button("OK");
        const QString refused = QStringLiteral("[可乐]的成交价不能小于0！价格最低为0（赠送），退还宾客的款项请用数量为负数的退单。");
        QCOMPARE(env.msg.LastText(), refused);
        QCOMPARE(BillWindow(), w);
        QCOMPARE(d.BillTotal(bill), total);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='Y01'", {bill}).toInt(), 1);
        QCOMPARE(logged(), logs);
        // The save, handed such a line by any other way, stores nothing of it.
        QList<clsMtlPtr> lines = StoredLines(db, bill);
        clsMtlPtr below = Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 1, 5);
        below->SetCJPrice(-5);
        lines << below;
        HotelLinesSave opt;
        opt.BillMan = gRun().OperatorName;
        QString error;
        QVERIFY(!HotelAddConsume(db, Place(db, "101"), Place(db, "101"), lines, opt, &error));
        QCOMPARE(error, refused);
        QCOMPARE(d.BillTotal(bill), total);
    }

    // Admin in 增加消费 on the two stored cokes: a new coke line typed to −2, one coke fewer,
    // or 消费退单 of the cokes is a return: OK asks its reason and the save logs it; without a
    // reason nothing is written and the window stays. A new 啤酒 typed to 0.00 is a gift the
    // save logs under his own authority; one typed to half its price, or the cokes typed to
    // a discount of 0.6, a discount logged the same way.
    void managerLinesAreLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");  // answered when asked; empty: not answered
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<double>("lower");  // what the bill comes to less
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s new line below 0", db) << k << "negative" << "客人退回" << "退单"
                                                     << "Admin | 退单可乐 数量2 金额10.00 原因：客人退回" << 10.0;
            QTest::addRow("%s stored line fewer", db) << k << "fewer" << "点错" << "退单"
                                                      << "Admin | 退单可乐 数量1 金额5.00 原因：点错" << 5.0;
            QTest::addRow("%s 消费退单", db) << k << "return" << "变质" << "退单"
                                             << "Admin | 退单可乐 数量2 金额10.00 原因：变质" << 10.0;
            QTest::addRow("%s no reason", db) << k << "negative" << "" << "退单" << "" << 0.0;
            QTest::addRow("%s new line at 0", db) << k << "free" << "" << "赠单"
                                                  << "Admin | 赠单啤酒 数量1 金额8.00（授权人：Admin）" << 0.0;
            QTest::addRow("%s new line at half", db) << k << "half" << "" << "折扣"
                                                     << "Admin | 折扣啤酒 数量1 金额4.00 原金额8.00（授权人：Admin）" << -4.0;
            QTest::addRow("%s stored line cheaper", db) << k << "cheaper" << "" << "折扣"
                                                        << "Admin | 折扣可乐 数量2 金额6.00 原金额10.00（授权人：Admin）" << 4.0;
        }
    }
    void managerLinesAreLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QFETCH(QString, action);
        QFETCH(QString, logged);
        QFETCH(double, lower);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill, true);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        const double total = d.BillTotal(bill);
        const int cola = RowOfCode(w, QStringLiteral("Y01"));
        QVERIFY(cola >= 0);
        if (how == QLatin1String("negative")) {
            w->LineEntry()->Lines().InsertMtl(Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 1, 5), true);
            TypeCell(w, NewRowOfCode(w, QStringLiteral("Y01")), "Amount", QStringLiteral("-2"));
        } else if (how == QLatin1String("free") || how == QLatin1String("half")) {
            w->LineEntry()->Lines().InsertMtl(Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 1, 8), true);
            const bool free = how == QLatin1String("free");
            TypeCell(w, RowOfCode(w, QStringLiteral("Y02")), free ? "CJPrice" : "Agio",
                     free ? QStringLiteral("0") : QStringLiteral("0.5"));
        } else if (how == QLatin1String("cheaper")) {
            TypeCell(w, cola, "Agio", QStringLiteral("0.6"));
        } else if (how == QLatin1String("fewer")) {
            TypeCell(w, cola, "Amount", QStringLiteral("1"));
        } else {
            w->LineGrid().SetRow(cola);
            w->findChild<QAction *>("AddLike")->trigger();
        }
        env.msg.Clear();
        if (!reason.isEmpty())
            env.msg.AnswerInput(reason);
        w->Button("OK");
        const bool asked = action == QStringLiteral("退单");
        QCOMPARE(env.msg.calls.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("请输入退单原因！")), qPrintable(env.msg.LastText()));
        QCOMPARE(BillWindow() == nullptr, !logged.isEmpty());
        QCOMPARE(d.BillTotal(bill), total - lower);
        QCOMPARE(LogOf(db, action), logged.isEmpty() ? QStringList() : QStringList{logged});
        CHECK_TOTALS(d);
    }

    // Admin in 增加消费 on room 101 (two cokes at 5.00, stored): a return of more than the bill
    // holds of its goods, net of what was returned before, is refused at OK naming the goods
    // before its reason is asked, nothing written and the window kept: a new 啤酒 line at −2
    // on a bill of one beer, the 消费退单 twin of the cokes typed to −100, the stored cokes
    // lowered to 1 after both were returned by a line of −2.
    void returnsBoundedByTheBill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("named");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s two beers back of one", db) << k << "beer" << "[啤酒]的退单数量超过了该账单的消费数量（可退1）";
            QTest::addRow("%s 消费退单 typed to -100", db) << k << "twin" << "[可乐]的退单数量超过了该账单的消费数量（可退2）";
            QTest::addRow("%s stored line lowered below the returned", db)
                << k << "lowered" << "[可乐]的退单数量超过了该账单的消费数量（可退0）";
        }
    }
    void returnsBoundedByTheBill()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(QString, named);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill, true);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        OrderLines &entry = w->LineEntry()->Lines();
        // What the bill holds before the return: one beer more, or both cokes returned.
        if (how == QLatin1String("beer")) {
            entry.InsertMtl(Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 1, 8), true);
            CONFIRM(d, w, 0);
        } else if (how == QLatin1String("lowered")) {
            entry.InsertMtl(Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 1, 5), true);
            TypeCell(w, NewRowOfCode(w, QStringLiteral("Y01")), "Amount", QStringLiteral("-2"));
            env.msg.AnswerInput(QStringLiteral("点错"));
            CONFIRM(d, w, 1);
        }
        if (how != QLatin1String("twin")) {
            w = d.Command("101", 1164, QStringLiteral("consume-101-return"));
            QVERIFY(w);
        }
        const auto stored = [&] { return AsStored(d, bill); };
        const QStringList before = stored();
        OrderLines &lines = w->LineEntry()->Lines();
        if (how == QLatin1String("beer")) {
            lines.InsertMtl(Goods("Y02", QStringLiteral("啤酒"), clsMtl::mtGoods, 1, 8), true);
            TypeCell(w, NewRowOfCode(w, QStringLiteral("Y02")), "Amount", QStringLiteral("-2"));
        } else if (how == QLatin1String("twin")) {
            w->LineGrid().SetRow(RowOfCode(w, QStringLiteral("Y01")));
            w->findChild<QAction *>("AddLike")->trigger();
            TypeCell(w, NewRowOfCode(w, QStringLiteral("Y01")), "Amount", QStringLiteral("-100"));
        } else {
            const FlexGrid &g = w->LineGrid();
            int sold = -1;
            for (int r = g.FixedRows(); r < g.Rows() && sold < 0; ++r)
                if (const clsMtlPtr l = lines.LineAt(r); l && l->Code == QLatin1String("Y01") && l->Amount() > 0)
                    sold = r;
            TypeCell(w, sold, "Amount", QStringLiteral("1"));
        }
        env.msg.Clear();
        env.msg.AnswerInput(QStringLiteral("客人退回"));
        w->Button("OK");
        // Told before any reason is asked.
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().startsWith(named), qPrintable(env.msg.LastText()));
        QCOMPARE(BillWindow(), w);
        QCOMPARE(stored(), before);
        CHECK_TOTALS(d);
    }

    // A goods' lines before and after a save, "quantity@price" or "quantity=money" each: a
    // return gives back at most what the bill charged for the units returned, the units kept
    // judged at the lowest prices charged; the refusal names the most that can still go back.
    void returnJudgedByThePricesCharged_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("most");  // empty: the save stands
        QTest::newRow("the dearer unit back") << "1@5,3@1" << "1@5,3@1,-1@5" << "";
        QTest::newRow("then a cheap one back for more") << "1@5,3@1,-1@5" << "1@5,3@1,-1@5,-1@3" << "1.00";
        QTest::newRow("then a cheap one at its price") << "1@5,3@1,-1@5" << "1@5,3@1,-1@5,-1@1" << "";
        QTest::newRow("the gift kept") << "2@5,1@0" << "2@5,1@0,-2@5" << "";
        QTest::newRow("the gift paid back") << "2@5,1@0" << "2@5,1@0,-3@5" << "10.00";
        QTest::newRow("one coke at 10 of two at 5") << "2@5" << "2@5,-1@10" << "5.00";
        QTest::newRow("a stored line lowered") << "2@5" << "1@5" << "";
        QTest::newRow("a third of 10.00 at 3.34") << "3=10" << "3=10,-1=3.34" << "";
        QTest::newRow("a third of 10.00 at 3.35") << "3=10" << "3=10,-1=3.35" << "3.34";
        QTest::newRow("sold and returned in one save") << "" << "2@5,-1@10" << "5.00";
        QTest::newRow("a bill stored beyond, more sold") << "2@5,-1@10" << "2@5,-1@10,1@8" << "";
        QTest::newRow("a bill stored beyond, the last back at 0") << "2@5,-1@10" << "2@5,-1@10,-1@0" << "";
        QTest::newRow("a bill stored beyond, more money back") << "2@5,-1@10" << "2@5,-1@10,-1@1" << "0.00";
        QTest::newRow("a member's discount on every line") << "3@5,-1@5" << "3@4.4,-1@4.4" << "";
    }
    void returnJudgedByThePricesCharged()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, most);
        const auto held = [](const QString &lines) {
            HeldByGoods out;
            for (const QString &l : lines.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const bool each = l.contains(QLatin1Char('@'));
                const QStringList p = l.split(each ? QLatin1Char('@') : QLatin1Char('='));
                const double amount = p[0].toDouble();
                const double money = each ? amount * p[1].toDouble() : (amount < 0 ? -1 : 1) * p[1].toDouble();
                out[QStringLiteral("Y01")].Hold(QStringLiteral("可乐"), amount, std::llround(money * 100));  // in cents;
            }
            return out;
        };
        const QString why = ReturnBeyondBill(held(before), held(after));
        if (most.isEmpty())
            QVERIFY2(why.isEmpty(), qPrintable(why));
        else
            QCOMPARE(why, QStringLiteral("[可乐]的退单金额超过了该账单为退回商品收取的金额（最多可退") + most +
                              QStringLiteral("），本次没有保存！要少收留下的商品，请打折或赠送。"));
    }

    // On the manager's 2 cokes at 5.00, one coke returned with its 成交价 typed: at 10 it gives
    // back more than the coke was charged, refused with the most that can be given back before
    // any reason is asked, nothing written, whether by a new line, by 消费退单's twin, or by
    // lines saved past the window (the saving transaction judges them itself); at 5 it is a
    // return, stored and logged.
    void returnAboveItsChargedPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("price");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            for (const char *how : {"line", "twin", "saved"}) {
                QTest::addRow("%s %s at 10", db, how) << k << how << "10";
                QTest::addRow("%s %s at 5", db, how) << k << how << "5";
            }
        }
    }
    void returnAboveItsChargedPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(QString, price);
        TESTDB_OPEN(env, kind);
        Day d(env, kDay);
        const CloseBills closeBills;
        DbAdo &db = d.db;
        QString bill;
        dlgOrder *w = TwoCokesOn101(d, bill, true);
        QVERIFY2(w, qPrintable(env.msg.LastText()));
        const auto stored = [&] { return AsStored(d, bill); };
        const QStringList before = stored();
        const double total = d.BillTotal(bill);
        const bool refused = price == QLatin1String("10");
        const QString named = QStringLiteral("[可乐]的退单金额超过了该账单为退回商品收取的金额（最多可退5.00），本次没有保存！");
        if (how == QLatin1String("saved")) {
            w->close();
            const clsHotel board = Place(db, QStringLiteral("101"));
            QList<clsMtlPtr> lines;
            HotelLinesSave opt;
            opt.BillMan = gRun().OperatorName;
            QVERIFY(ReadHotelBillLines(db, bill, QStringLiteral("Hotel_XFMX"), lines, opt));
            clsMtlPtr back = Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, -1, 5);
            back->SetCJPrice(price.toDouble());
            lines << back;
            QString error;
            QCOMPARE(HotelAddConsume(db, board, board, lines, opt, &error), !refused);
            if (refused) {
                QVERIFY2(error.startsWith(named), qPrintable(error));
                QCOMPARE(stored(), before);
            } else {
                QCOMPARE(d.BillTotal(bill), total - 5);
            }
            CHECK_TOTALS(d);
            return;
        }
        if (how == QLatin1String("twin")) {
            w->LineGrid().SetRow(RowOfCode(w, QStringLiteral("Y01")));
            w->findChild<QAction *>("AddLike")->trigger();
        } else {
            w->LineEntry()->Lines().InsertMtl(Goods("Y01", QStringLiteral("可乐"), clsMtl::mtGoods, 1, 5), true);
        }
        const int row = NewRowOfCode(w, QStringLiteral("Y01"));
        QVERIFY(row >= 0);
        TypeCell(w, row, "Amount", QStringLiteral("-1"));
        TypeCell(w, row, "CJPrice", price);
        env.msg.Clear();
        env.msg.AnswerInput(QStringLiteral("客人退回"));
        w->Button("OK");
        if (refused) {
            // Told before any reason is asked.
            QCOMPARE(env.msg.calls.size(), 1);
            QVERIFY2(env.msg.LastText().startsWith(named), qPrintable(env.msg.LastText()));
            QCOMPARE(BillWindow(), w);
            QCOMPARE(stored(), before);
        } else {
            QVERIFY2(!BillWindow(), qPrintable(env.msg.LastText()));
            QCOMPARE(d.BillTotal(bill), total - 5);
            QCOMPARE(LogOf(db, QStringLiteral("退单")).size(), 1);
            QVERIFY2(LogOf(db, QStringLiteral("退单")).first().contains(QStringLiteral("退单可乐 数量1 金额5.00")),
                     qPrintable(LogOf(db, QStringLiteral("退单")).first()));
        }
        CHECK_TOTALS(d);
    }
};

SPADESK_TEST_MAIN(TestCashierDeskLines)
} // namespace tst_cashierdesk_lines
#include "tst_cashierdesk_lines.moc"
