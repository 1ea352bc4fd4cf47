// A stored stock check's count holds at its own time whatever is saved before it later: an
// earlier check retyped, deleted or voided, a movement back-dated before it, and a check
// saved by another workstation at the same moment, on both engines. The later check's
// difference is taken again in the same save, its worth with it, and the stock after it is
// its count and what moved after it.

#include "BillStoreTest.h"
#include "TestMain.h"
#include "mdlParmSet.h"

#include <QtTest>

#include <future>

namespace tst_stockcheckrepost
{
using namespace BillFixtures;

// A stock-check line as a window hands it over: counted, at a book it showed long ago.
clsMtlPtr counted(const QString &code, double count)
{
    clsMtlPtr m = line(code, count, 2);
    m->Cess = 0;
    m->AmountExec = count;
    m->QMAmount = 0;
    return m;
}

// A bill of the type on 2024-05-06 at the hour, warehouses as given (both the main one when
// not).
clsBill at(int type, int hour, QList<clsMtlPtr> lines, const QString &in = kCK, const QString &out = kCK)
{
    clsBill b = bill(type, 6, std::move(lines));
    b.Header.BillDate = QStringLiteral("2024-05-06 %1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
    b.Header.InCK = in;
    b.Header.OutCK = out;
    return b;
}

bool saved(clsBill &b, DbAdo *db = nullptr)
{
    if (b.Save(db))
        return true;
    qWarning("%s", qPrintable(b.LastError()));
    return false;
}

double difference(DbAdo &db, const QString &check, const QString &code = QStringLiteral("G1"))
{
    return value(db, QStringLiteral("Select Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = ?"), {check, code});
}

double worth(DbAdo &db, const QString &check)
{
    return value(db, QStringLiteral("Select TotalPrice From JXC_IOCK Where Code = ?"), {check});
}

// 45 of G1 received on May 1st into the main warehouse, 10 into the second.
bool received(DbAdo &db)
{
    clsBill in = bill(31, 1, {line("G1", 45, 2)});
    clsBill second = bill(31, 1, {line("G1", 10, 2)});
    second.Header.InCK = kCK2;
    return addGoods(db, 1, "G1") && addGoods(db, 2, "G2") && saved(in) && saved(second);
}

class TestStockCheckRepost : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        BillStoreTest::Start();
        gParmSet().AllowZeroKC = 1;
        gParmSet().MoneyLen = 2;
    }

    // Check A at 14:00 counts 44 (book 45), 3 go out at 16:00, check B at 18:00 counts 40
    // (book 41). Then A changes: retyped, set back to 44 after a retyping, deleted, voided,
    // or dated after B. Whatever A becomes, B's 40 holds at 18:00, and the stock is 40 (or
    // A's 44 where A now counts after B).
    void laterCheckHolds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("bookOfB");
        QTest::addColumn<double>("stock");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s retyped", e) << kind << "retyped" << 27.0 << 40.0;
            QTest::addRow("%s set back to 44", e) << kind << "set back" << 41.0 << 40.0;
            QTest::addRow("%s deleted", e) << kind << "deleted" << 42.0 << 40.0;
            QTest::addRow("%s voided", e) << kind << "voided" << 42.0 << 40.0;
            QTest::addRow("%s dated after B", e) << kind << "dated after" << 42.0 << 44.0;
        }
    }
    void laterCheckHolds()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(double, bookOfB);
        QFETCH(double, stock);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(received(db));
        clsBill a = at(52, 14, {counted("G1", 44), counted("G2", 0)});
        QVERIFY(saved(a));
        clsBill sale = at(41, 16, {line("G1", 3, 5)});
        QVERIFY(saved(sale));
        clsBill b = at(52, 18, {counted("G1", 40)});
        QVERIFY(saved(b));
        QCOMPARE(difference(db, b.Header.Code), -1.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 40.0);

        if (change == QLatin1String("retyped") || change == QLatin1String("set back")) {
            a.Lines[0]->AmountExec = 30;
            QVERIFY(saved(a));
            if (change == QLatin1String("set back")) {
                QCOMPARE(stockOf(db, kCK, "G1"), 40.0);
                a.Lines[0]->AmountExec = 44;
                QVERIFY(saved(a));
            }
        } else if (change == QLatin1String("deleted")) {
            QVERIFY2(a.Delete(), qPrintable(a.LastError()));
        } else if (change == QLatin1String("voided")) {
            QVERIFY2(a.Void(), qPrintable(a.LastError()));
        } else {
            a.Header.BillDate = QStringLiteral("2024-05-06 19:00:00");
            QVERIFY(saved(a));
        }
        QCOMPARE(difference(db, b.Header.Code), 40.0 - bookOfB);
        QCOMPARE(worth(db, b.Header.Code), 2 * (40.0 - bookOfB));
        QCOMPARE(stockOf(db, kCK, "G1"), stock);
        QCOMPARE(value(db, "Select Sum(Amount*IOType) From v_cjkc Where CkName = ? And CLCode = 'G1'", {kCK}), stock);
        // B as loaded before its lines were taken anew is another workstation's change behind
        // it; loaded again and saved as it is, it changes nothing.
        b.Lines[0]->AmountExec = 40;
        QVERIFY(!b.Save() && b.Stale());
        const QString codeOfB = b.Header.Code;
        QVERIFY(b.Load(52, codeOfB));
        QVERIFY(saved(b));
        QCOMPARE(difference(db, b.Header.Code), 40.0 - bookOfB);
        QCOMPARE(stockOf(db, kCK, "G1"), stock);
    }

    // Check B at 18:00 counts 40 of G1 (book 45) and 5 of G2 (book 0); 2 of G1 go out at
    // 20:00. A movement dated 12:00 is saved later (or saved, then deleted): the stock is B's
    // count and what moved after it, and B's difference its count less the book it has now. A
    // movement of another warehouse only, or dated after B, leaves B as it was.
    void backDatedMovement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("hour");
        QTest::addColumn<bool>("thenDeleted");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s receipt", e) << kind << 31 << kCK << QString() << 12 << false;
            QTest::addRow("%s sale", e) << kind << 41 << QString() << kCK << 12 << false;
            QTest::addRow("%s sale deleted", e) << kind << 41 << QString() << kCK << 12 << true;
            QTest::addRow("%s transfer in", e) << kind << 57 << kCK << kCK2 << 12 << false;
            QTest::addRow("%s transfer out", e) << kind << 57 << kCK2 << kCK << 12 << false;
            // At the check's second, but stored after it: it comes after the check.
            QTest::addRow("%s same second", e) << kind << 41 << QString() << kCK << 18 << false;
            QTest::addRow("%s other warehouse", e) << kind << 41 << QString() << kCK2 << 12 << false;
            QTest::addRow("%s after the check", e) << kind << 41 << QString() << kCK << 19 << false;
        }
    }
    void backDatedMovement()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(int, hour);
        QFETCH(bool, thenDeleted);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(received(db));
        clsBill b = at(52, 18, {counted("G1", 40), counted("G2", 5)});
        QVERIFY(saved(b));
        clsBill later = at(41, 20, {line("G1", 2, 5)});
        QVERIFY(saved(later));
        QCOMPARE(stockOf(db, kCK, "G1"), 38.0);

        // 6 of G1 and 1 of G2 into the check's warehouse (sign 1) or out of it (-1).
        clsBill moved = at(type, hour, {line("G1", 6, 2), line("G2", 1, 2)}, in, out);
        QVERIFY(saved(moved));
        if (thenDeleted)
            QVERIFY2(moved.Delete(), qPrintable(moved.LastError()));
        const int sign = thenDeleted ? 0 : (in == kCK ? 1 : 0) - (out == kCK ? 1 : 0);
        const int before = hour < 18 ? sign : 0;
        const int after = hour < 18 ? 0 : sign;
        QCOMPARE(difference(db, b.Header.Code), 40.0 - (45 + 6 * before));
        QCOMPARE(difference(db, b.Header.Code, "G2"), 5.0 - before);
        QCOMPARE(stockOf(db, kCK, "G1"), 38.0 + 6 * after);
        QCOMPARE(stockOf(db, kCK, "G2"), 5.0 + after);
        QCOMPARE(worth(db, b.Header.Code), 2 * (40.0 - (45 + 6 * before) + 5.0 - before));
    }

    // A window holds check B as loaded; another workstation saves a movement before it, which
    // takes B's lines anew (or one after it, which leaves B alone). B's version moves with its
    // lines: its save from the window is refused as changed by someone else, and nothing of
    // it is written.
    void checkLoadedBeforeRepost_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("hour");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s before the check", e) << kind << 12;
            QTest::addRow("%s after the check", e) << kind << 20;
        }
    }
    void checkLoadedBeforeRepost()
    {
        QFETCH(int, kind);
        QFETCH(int, hour);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(received(db));
        clsBill b = at(52, 18, {counted("G1", 40)});
        QVERIFY(saved(b));
        const double versionBefore = value(db, "Select RowVer From JXC_IOCK Where ID = ?", {b.Header.ID});
        DbAdoPtr other = env.Connect();
        QVERIFY(other);
        clsBill sale = at(41, hour, {line("G1", 3, 5)});
        QVERIFY(saved(sale, other.get()));
        other->CloseConnection();
        const bool reposted = hour < 18;
        QCOMPARE(difference(db, b.Header.Code), reposted ? -2.0 : -5.0);
        QCOMPARE(value(db, "Select RowVer From JXC_IOCK Where ID = ?", {b.Header.ID}) != versionBefore, reposted);
        b.Lines[0]->AmountExec = 39;
        if (!reposted) {
            QVERIFY(saved(b));
            return;
        }
        QVERIFY(!b.Save());
        QVERIFY(b.Stale());
        QCOMPARE(difference(db, b.Header.Code), -2.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 40.0);
    }

    // A workstation saving check B holds its header when a back-dated sale is saved on
    // another: the sale does not wait for the check (on the server) and reposts B's lines;
    // B's save then takes its book anew. B's count holds either way, and its worth is its
    // differences.
    void checkSavedMeanwhile_data() { TestDb::AddKinds(); }
    void checkSavedMeanwhile()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(received(db));
        clsBill b = at(52, 18, {counted("G1", 40)});
        QVERIFY(saved(b));
        DbAdoPtr first = env.Connect();
        QVERIFY(first);
        QVERIFY(first->BeginTrans());
        QVERIFY(first->ExecuteSqlParams(QStringLiteral("Update JXC_IOCK Set RowVer = RowVer Where ID = ?"), {b.Header.ID}));
        std::promise<bool> saleDone;
        std::future<bool> sale = saleDone.get_future();
        std::thread second([&] {
            DbAdoPtr conn = env.Connect();
            clsBill s = at(41, 12, {line("G1", 3, 5)});
            saleDone.set_value(conn && s.Save(conn.get()));
            if (conn)
                conn->CloseConnection();
        });
        // The local file has one writer: there the sale waits for the check's save.
        if (kind == TestDb::Server && sale.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            first->RollbackTrans();
            second.join();
            QFAIL("the back-dated sale waited for the check's save");
        }
        b.Lines[0]->AmountExec = 40;
        const bool checkSaved = b.Save(first.get()) && first->CommitTrans();
        second.join();
        QVERIFY2(checkSaved, qPrintable(b.LastError()));
        QVERIFY(sale.get());
        first->CloseConnection();
        QCOMPARE(difference(db, b.Header.Code), -2.0);
        QCOMPARE(worth(db, b.Header.Code), -4.0);
        QCOMPARE(stockOf(db, kCK, "G1"), 40.0);
    }
};

SPADESK_TEST_MAIN(TestStockCheckRepost)
} // namespace tst_stockcheckrepost
#include "tst_stockcheckrepost.moc"
