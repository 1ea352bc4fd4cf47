// Two tills on one account set, each with its own connection: new bills whose proposed codes
// clash, a bill that one till changes while the other has it open, a voided bill, and
// transfers of the same goods each way at the same moment. Nothing is lost or undone, the
// till that comes second is told and shows the bill as stored, and the stock agrees with the
// stored movements.

#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TillRace.h"
#include "clsBill.h"
#include "mdlParmSet.h"

#include <memory>

namespace
{
constexpr int kRounds = 20;
const QString kCK2 = QStringLiteral("二仓");

// The stock of G1 in a warehouse as its live stored lines move it.
double movements(DbAdo &db, const QString &ck)
{
    const double v = value(db,
                           "Select Sum(Amount*IOType) From JXC_IOCKCJB Where CLCode = 'G1' And CKName = ? "
                           "And (EditFlag Is Null Or EditFlag > -1)",
                           {ck});
    return v == -999 ? 0 : v;
}

double stockIn(DbAdo &db, const QString &ck)
{
    const double v = value(db, "Select Amount From JXC_CKCJB Where CKName = ? And CLCode = 'G1'", {ck});
    return v == -999 ? 0 : v;
}

// A bill of the type with one line of G1 (into ck for an in-bound type, out of it otherwise).
clsBill billOf(int type, double amount, const QString &ck = kCK)
{
    clsBill b;
    b.Header.SetOrderType(type);
    b.Header.InCK = ck;
    b.Header.OutCK = ck;
    b.Header.BillDate = QStringLiteral("2024-05-06 10:00:00");
    b.CodePrefix = QStringLiteral("B") + QString::number(type);
    b.Lines = {line("G1", amount, 5)};
    return b;
}

// A window of till conn showing the stored bill of the type with that code.
std::unique_ptr<Window> openStored(DbAdo &conn, int type, const QString &code)
{
    clsOrder preset;
    preset.SetOrderType(type);
    preset.Code = code;
    return std::make_unique<Window>(conn, type, &preset);
}

// The header columns a command of the other till must leave alone.
QString headerState(DbAdo &db, int id)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        "Select Code, CheckFlag, FlagE, FlagF, Remark, RowVer, TotalPrice From JXC_IOCK Where ID = ? "
        "Union All Select Code, CheckFlag, FlagE, FlagF, Remark, RowVer, TotalPrice From JXC_Order Where ID = ?",
        {id, id});
    if (!rs || rs->Eof())
        return QStringLiteral("(none)");
    QStringList parts;
    for (int i = 0; i < rs->FieldCount(); ++i)
        parts << Vb::CStr(rs->Value(i));
    return parts.join(QLatin1Char('|'));
}
}  // namespace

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

    // Two tills change one stored bill at the same moment: exactly one of them gets through,
    // the other is told the bill changed and writes nothing; the lines are the winner's and
    // the stock agrees with them.
    void oneBillTogether_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::newRow("edit edit") << int(TestDb::Server) << "edit" << "edit";
        QTest::newRow("edit audit") << int(TestDb::Server) << "edit" << "audit";
        QTest::newRow("edit delete") << int(TestDb::Server) << "edit" << "delete";
        QTest::newRow("audit delete") << int(TestDb::Server) << "audit" << "delete";
        QTest::newRow("exec void") << int(TestDb::Server) << "exec" << "void";
    }
    void oneBillTogether()
    {
        QFETCH(QString, one);
        QFETCH(QString, two);
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        for (int round = 0; round < kRounds; ++round) {
            clsBill made = billOf(31, 10);
            QVERIFY2(made.Save(&db), qPrintable(made.LastError()));
            clsBill tills[3];
            for (int t : {1, 2})
                QVERIFY(tills[t].Load(31, made.Header.Code, &db));
            const int passed = Race(env, [&](DbAdo &conn, int till) {
                clsBill &b = tills[till];
                const QString &what = till == 1 ? one : two;
                if (what == QLatin1String("edit")) {
                    b.Lines = {line("G1", till == 1 ? 3 : 4, 5)};
                    return b.Save(&conn);
                }
                if (what == QLatin1String("audit"))
                    return b.Audit(1, QString(), &conn);
                if (what == QLatin1String("exec"))
                    return b.SetFlag(QStringLiteral("FlagE"), 1, &conn);
                if (what == QLatin1String("void"))
                    return b.Void(&conn);
                return b.Delete(&conn);
            });
            QCOMPARE(passed, 1);
            const int loser = tills[1].LastError().isEmpty() ? 2 : 1;
            QVERIFY2(tills[loser].Stale(), qPrintable(tills[loser].LastError()));
            const int winner = 3 - loser;
            const QString &won = winner == 1 ? one : two;
            const double stored = value(db, "Select Sum(Amount) From JXC_IOCKCJB Where BillCode = ? "
                                            "And (EditFlag Is Null Or EditFlag > -1)",
                                        {made.Header.Code});
            if (won == QLatin1String("edit"))
                QCOMPARE(stored, winner == 1 ? 3.0 : 4.0);
            else if (won == QLatin1String("delete") || won == QLatin1String("void"))
                QCOMPARE(stored, 0.0);
            else
                QCOMPARE(stored, 10.0);
            QCOMPARE(value(db, "Select CheckFlag From JXC_IOCK Where Code = ?", {made.Header.Code}) == 1,
                     won == QLatin1String("audit"));
            QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        }
    }

    // One till edits a purchase receipt while another saves a return against it: the return
    // recomputes the receipt, so whichever comes second waits for the first instead of the
    // two waiting for each other. The return always goes through; the edit goes through when
    // it comes first and is told the receipt changed when it comes second.
    void editAndReturnTogether_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("postgres") << int(TestDb::Server);
    }
    void editAndReturnTogether()
    {
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        for (int round = 0; round < kRounds; ++round) {
            clsBill receipt = billOf(31, 10);
            QVERIFY2(receipt.Save(&db), qPrintable(receipt.LastError()));
            clsBill edit;
            QVERIFY(edit.Load(31, receipt.Header.Code, &db));
            bool returned = false;
            const int passed = Race(env, [&](DbAdo &conn, int till) {
                if (till == 1) {
                    edit.Lines = {line("G1", 9, 5)};
                    return edit.Save(&conn);
                }
                clsBill ret = billOf(33, 1);
                ret.Lines.first()->RelBillCode = receipt.Header.Code;
                ret.Lines.first()->RelOrderType = 31;
                returned = ret.Save(&conn);
                return returned;
            });
            QVERIFY2(returned, qPrintable(QStringLiteral("round %1").arg(round)));
            if (passed == 1)
                QVERIFY2(edit.Stale(), qPrintable(edit.LastError()));
            QCOMPARE(value(db, "Select AmountExec From JXC_IOCKCJB Where BillCode = ?", {receipt.Header.Code}), 1.0);
            QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        }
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

    // Transfers of the same goods between two warehouses in opposite directions at the same
    // moment: both are saved (neither waits for the other forever) and each warehouse's stock
    // agrees with its movements.
    void transfersEachWay_data() { TestDb::AddKinds(); }
    void transfersEachWay()
    {
        OPEN_ACCOUNT(env, db);
        gParmSet().AllowZeroKC = 1;
        const bool together = kind == TestDb::Server;
        for (const QString &ck : {kCK, kCK2}) {
            clsBill in = billOf(31, 100, ck);
            QVERIFY2(in.Save(&db), qPrintable(in.LastError()));
        }
        auto transfer = [](DbAdo &conn, int till) {
            clsBill t = billOf(57, till);
            t.Header.OutCK = till == 1 ? kCK : kCK2;
            t.Header.InCK = till == 1 ? kCK2 : kCK;
            return t.Save(&conn);
        };
        DbAdoPtr tillA = env.Connect(), tillB = env.Connect();
        for (int round = 0; round < kRounds; ++round) {
            if (together)
                QCOMPARE(Race(env, transfer), 2);
            else
                QVERIFY(transfer(*tillA, 1) && transfer(*tillB, 2));
        }
        QCOMPARE(stockIn(db, kCK), 100.0 - kRounds + 2.0 * kRounds);
        QCOMPARE(stockIn(db, kCK2), 100.0 + kRounds - 2.0 * kRounds);
        QCOMPARE(stockIn(db, kCK), movements(db, kCK));
        QCOMPARE(stockIn(db, kCK2), movements(db, kCK2));
    }
};

QTEST_GUILESS_MAIN(TestOrderTills)
#include "tst_ordertills.moc"
