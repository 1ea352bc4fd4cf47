// Two tills on one account set, each with its own connection: new bills whose proposed codes
// clash, and a voided, audited or executed bill whose stored flags decide. Nothing is lost or
// undone, and the stock agrees with the stored movements. A bill one till changes while the
// other has it open: tst_ordertillschanged.cpp; one bill changed by both at once:
// tst_ordertillsonebill.cpp; goods moved by both at once: tst_ordertillsmoves.cpp.

#include "OrderTillsTest.h"
#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsBill.h"
#include "mdlParmSet.h"

namespace tst_ordertills
{
using namespace OrderTillsTest;

class TestOrderTills : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Two tills open a new bill each and are proposed the same code; the first saves, then
    // the second. The second bill is inserted under the next free code, which its window shows
    // and names; the first bill keeps its header, lines and stock. The same when the pattern
    // is "yyyy0000", and when the code clashes with a bill of another type in the same table.
    void newBillsShareACode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("otherType");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s same type", engine) << kind << QString() << 31;
            QTest::addRow("%s yyyy0000", engine) << kind << QStringLiteral("yyyy0000") << 31;
            QTest::addRow("%s other type", engine) << kind << QString() << 41;
        }
    }
    void newBillsShareACode()
    {
        QFETCH(QString, pattern);
        QFETCH(int, otherType);
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        DbAdoPtr tillA = env.Connect(), tillB = env.Connect();
        QVERIFY(tillA && tillB);
        RecordingMsgService msgs;
        QStringList codes;
        for (int round = 0; round < kRounds; ++round) {
            Window a(*tillA, 31), b(*tillB, otherType);
            QVERIFY(a.ok && b.ok);
            if (!pattern.isEmpty()) {
                a.ctl.mstrFormat = b.ctl.mstrFormat = pattern;
                a.ctl.DateChanged(QDate(2024, 5, 6));
                b.ctl.DateChanged(QDate(2024, 5, 6));
                QVERIFY2(a.ctl.Order().Code.contains(QStringLiteral("2024")), qPrintable(a.ctl.Order().Code));
            }
            const QString proposed = a.ctl.Order().Code;
            if (otherType != 31) {
                b.ctl.Order().Code = proposed;
                b.ctl.CodeText = proposed;
            }
            QCOMPARE(b.ctl.Order().Code, proposed);

            a.enter({line("G1", 2, 5)});
            QVERIFY2(a.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
            QCOMPARE(a.ctl.Order().Code, proposed);
            b.enter({line("G1", 3, 5)});
            msgs.Clear();
            QVERIFY2(b.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
            const QString got = b.ctl.Order().Code;
            QVERIFY(got.compare(proposed, Qt::CaseInsensitive) != 0);
            QCOMPARE(b.ctl.CodeText, got);
            QVERIFY(msgs.LastText().startsWith(QStringLiteral("已经成功保存到数据库中!")));
            QVERIFY2(msgs.LastText().contains(got), qPrintable(msgs.LastText()));
            QVERIFY(b.ctl.Order().ID != a.ctl.Order().ID);

            // Each bill as its till saved it.
            QCOMPARE(value(db, "Select OrderType From JXC_IOCK Where ID = ?", {a.ctl.Order().ID}), 31.0);
            QCOMPARE(value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ?", {proposed}), 2.0);
            QCOMPARE(value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ?", {got}), 3.0);
            QCOMPARE(value(db, "Select OrderType From JXC_IOCK Where Code = ?", {got}), double(otherType));
            codes << proposed << got;
        }
        QCOMPARE(value(db, "Select Count(*) From JXC_IOCK"), 2.0 * kRounds);
        codes.removeDuplicates();
        QCOMPARE(codes.size(), 2 * kRounds);
        QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        QCOMPARE(stockIn(db, kCK), otherType == 31 ? 5.0 * kRounds : -1.0 * kRounds);
    }

    // Two tills at the same moment save new bills proposed the same code: both are stored,
    // under two codes, with their own lines.
    void newBillsTogether_data() { TestDb::AddKinds(); }
    void newBillsTogether()
    {
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        if (kind == TestDb::Local)
            QSKIP("one writer at a time on a local file");
        for (int round = 0; round < kRounds; ++round) {
            const QString code = QStringLiteral("T%1").arg(round);
            QString stored[3];
            const int passed = Race(env, [&](DbAdo &conn, int till) {
                clsBill b = billOf(31, till);
                b.Header.Code = code;
                const bool ok = b.Save(&conn);
                stored[till] = b.Header.Code;
                return ok;
            });
            QCOMPARE(passed, 2);
            QVERIFY(stored[1].compare(stored[2], Qt::CaseInsensitive) != 0);
            QCOMPARE(value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ?", {stored[1]}), 1.0);
            QCOMPARE(value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ?", {stored[2]}), 2.0);
        }
        QCOMPARE(stockIn(db, kCK), 3.0 * kRounds);
        QCOMPARE(stockIn(db, kCK), movements(db, kCK));
    }

    // The stored flags decide: a voided bill is neither executed, nor its execution withdrawn,
    // nor marked referenced (the commands are off in its window and refused when sent; its
    // lines stay out of stock), and an audited or executed bill is not deleted even by a
    // caller that holds it as it was before.
    void storedFlagsDecide_data() { TestDb::AddKinds(); }
    void storedFlagsDecide()
    {
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        RecordingMsgService msgs;
        Window w(db, 31);
        w.enter({line("G1", 5, 5)});
        QVERIFY(w.ctl.ProcSaveOrder(false));
        QVERIFY(w.ctl.Commands().operEnabled);
        w.ctl.ProcOrder(9, true);
        QCOMPARE(w.ctl.Order().FlagE, -1);
        QVERIFY(!w.ctl.Commands().operEnabled);
        QCOMPARE(stockIn(db, kCK), 0.0);
        const QString stored = headerState(db, w.ctl.Order().ID);
        for (int cmd : {1, 0, 2, 3}) {
            msgs.Clear();
            if (cmd < 2)
                w.ctl.ProcExec(cmd);
            else
                w.ctl.ProcQuoteFlag(cmd - 2);
            QCOMPARE(msgs.LastText(), QStringLiteral("该单据已经作废，无法执行或引用！"));
        }
        w.ctl.ProcAudit(1);
        QCOMPARE(headerState(db, w.ctl.Order().ID), stored);
        QCOMPARE(w.ctl.Order().FlagE, -1);
        QCOMPARE(w.ctl.FlagText(), QStringLiteral("作废"));

        // The model refuses it too, also when the caller still holds the bill as it was.
        clsBill b;
        QVERIFY(b.Load(31, w.ctl.Order().Code, &db));
        b.Header.FlagE = 0;
        QVERIFY(!b.SetFlag(QStringLiteral("FlagE"), 1, &db));
        QVERIFY(b.Refused());
        QCOMPARE(headerState(db, w.ctl.Order().ID), stored);
        QCOMPARE(stockIn(db, kCK), movements(db, kCK));

        for (const QString &flag : {QStringLiteral("audit"), QStringLiteral("exec")}) {
            clsBill made = billOf(31, 2);
            QVERIFY2(made.Save(&db), qPrintable(made.LastError()));
            QVERIFY(flag == QLatin1String("audit") ? made.Audit(1, QString(), &db) : made.SetFlag(QStringLiteral("FlagE"), 1, &db));
            made.Header.CheckFlag = 0;
            made.Header.FlagE = 0;
            QVERIFY(!made.Delete(&db));
            QVERIFY2(made.Refused() && !made.Stale(), qPrintable(made.LastError()));
            QCOMPARE(value(db, "Select Count(*) From JXC_IOCK Where ID = ?", {made.Header.ID}), 1.0);
        }
        QCOMPARE(stockIn(db, kCK), 4.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestOrderTills)
} // namespace tst_ordertills
#include "tst_ordertills.moc"
