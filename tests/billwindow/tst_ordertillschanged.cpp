// Two tills on one account set, each with its own connection, both showing one stored bill:
// till B changes it first, then till A tries its own command. A writes nothing, is told and
// shows the bill as stored. New bills, stored flags and the other races: tst_ordertills*.cpp.

#include "OrderTillsTest.h"
#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsBill.h"
#include "mdlParmSet.h"

namespace tst_ordertillschanged
{
using namespace OrderTillsTest;

class TestOrderTillsChanged : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Both tills show one stored bill; till B changes it first, then till A tries its own
    // command. A writes nothing: it is told another till changed the bill and shows the bill
    // as stored. An audit of an order keeps the prepayment bill it made.
    void changedByTheOtherTill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");  // what till B does
        QTest::addColumn<QString>("then");   // what till A then tries
        const QList<std::tuple<int, const char *, const char *>> cases = {
            {31, "edit", "edit"},  {31, "audit", "edit"}, {1, "audit", "edit"},    {31, "exec", "edit"},
            {31, "edit", "audit"}, {31, "edit", "exec"},  {31, "edit", "delete"}, {31, "edit", "void"},
            {31, "delete", "edit"}, {31, "void", "exec"},
        };
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            for (const auto &[type, first, then] : cases)
                QTest::addRow("%s %d %s then %s", kind == TestDb::Local ? "sqlite" : "postgres", type, first, then)
                    << kind << type << QString::fromLatin1(first) << QString::fromLatin1(then);
        }
    }
    void changedByTheOtherTill()
    {
        QFETCH(int, type);
        QFETCH(QString, first);
        QFETCH(QString, then);
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        DbAdoPtr tillA = env.Connect(), tillB = env.Connect();
        QVERIFY(tillA && tillB);
        RecordingMsgService msgs;
        QString code;
        {
            Window made(db, type);
            made.enter({line("G1", 10, 5)});
            made.header = [](clsOrder &o) { o.YUSFK = 20; };
            QVERIFY2(made.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
            code = made.ctl.Order().Code;
        }
        auto a = openStored(*tillA, type, code);
        auto b = openStored(*tillB, type, code);
        const int id = a->ctl.Order().ID;
        QVERIFY(id != 0);
        QCOMPARE(b->ctl.Order().ID, id);

        auto act = [&](Window &w, const QString &what, double amount) {
            if (what == QLatin1String("edit")) {
                w.header = [](clsOrder &o) {
                    o.YUSFK = 20;
                    o.Remark = QStringLiteral("改");
                };
                w.enter({line("G1", amount, 5)});
                w.ctl.ProcSaveOrder(false);
            } else if (what == QLatin1String("audit")) {
                w.ctl.ProcAudit(1);
            } else if (what == QLatin1String("exec")) {
                w.ctl.ProcExec(1);
            } else if (what == QLatin1String("quote")) {
                w.ctl.ProcQuoteFlag(1);
            } else if (what == QLatin1String("delete")) {
                w.ctl.ProcOrder(4, true);
            } else if (what == QLatin1String("void")) {
                w.ctl.ProcOrder(9, true);
            }
        };
        act(*b, first, 12);
        const QString stored = headerState(db, id);
        const double lines = value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ?", {code})
                             + value(db, "Select Sum(Amount) From JXC_OrderCJB Where BillCode = ?", {code});
        const double stock = stockIn(db, kCK);
        const double prepaid = value(db, "Select Count(*) From JXC_SFB Where RelBillCode = ?", {code});
        QCOMPARE(prepaid, type == 1 && first == QLatin1String("audit") ? 1.0 : 0.0);

        msgs.Clear();
        act(*a, then, 7);
        QVERIFY2(msgs.Saw(QStringLiteral("该单据已被其他用户修改！\n已重新读取该单据，请核对后再操作。"))
                     || msgs.Saw(QStringLiteral("该单据已被其他用户作废！\n已重新读取该单据，请核对后再操作。"))
                     || msgs.Saw(QStringLiteral("该单据已被其他用户删除！")),
                 qPrintable(msgs.LastText()));
        QCOMPARE(headerState(db, id), stored);
        QCOMPARE(value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ?", {code})
                     + value(db, "Select Sum(Amount) From JXC_OrderCJB Where BillCode = ?", {code}),
                 lines);
        QCOMPARE(stockIn(db, kCK), stock);
        QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        QCOMPARE(value(db, "Select Count(*) From JXC_SFB Where RelBillCode = ?", {code}), prepaid);
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where OrderType = 31") + value(db, "Select Count(*) From JXC_Order"),
                 first == QLatin1String("delete") ? 0.0 : 1.0);

        // Till A now shows the bill as stored, and its next command goes through.
        QVERIFY(!a->ctl.mbChanged);
        if (first == QLatin1String("delete")) {
            QVERIFY(!a->ctl.HasOrder());
            return;
        }
        QCOMPARE(a->ctl.Order().RowVer, b->ctl.Order().RowVer);
        QCOMPARE(a->ctl.Order().CheckFlag, b->ctl.Order().CheckFlag);
        QCOMPARE(a->ctl.Order().FlagE, b->ctl.Order().FlagE);
        QCOMPARE(a->ctl.Lines.size(), 1);
        QCOMPARE(a->ctl.Lines.first()->Amount(), first == QLatin1String("edit") ? 12.0 : 10.0);
        if (first == QLatin1String("edit")) {
            msgs.Clear();
            act(*a, then, 7);
            QVERIFY2(!msgs.LastText().contains(QStringLiteral("其他用户")), qPrintable(msgs.LastText()));
            QVERIFY(headerState(db, id) != stored);
        }
    }
};

SPADESK_TEST_GUILESS_MAIN(TestOrderTillsChanged)
} // namespace tst_ordertillschanged
#include "tst_ordertillschanged.moc"
