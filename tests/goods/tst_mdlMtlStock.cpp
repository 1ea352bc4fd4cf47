// Warehouse stock: the check of a bill's lines, the recount into JXC_CKCJB (with two
// workstations recounting at once), the stock text of a goods and the stock-take rows.

#include "GoodsTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlMtlStock.h"

#include <QtTest>
#include <atomic>
#include <thread>

namespace tst_mdlMtlStock
{
using namespace GoodsTest;

namespace
{
// The SQL texts below spell this name out again, so the two must be changed together.
const QString kCK = QStringLiteral("总仓");

// "code:amount:type" separated by ";", all of bill B9.
QList<clsMtlPtr> lines(const QString &spec)
{
    QList<clsMtlPtr> out;
    for (const QString &l : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A missing type comes back from value(2) as an empty string and so becomes 0: "G1:6" is
        // type 0 and "S1:5:1" is type 1. The amount is read with at(1) and must be present.
        const QStringList p = l.split(QLatin1Char(':'));
        out.append(Line(p.at(0), p.at(1).toDouble(), p.value(2).toInt(), QStringLiteral("B9")));
    }
    return out;
}

// -999 means that no stock row was found, which a test must be able to tell from a stock of 0 or
// below. rows gives the number of matching rows, or -1 if the query failed, so a duplicate shows
// up as 2. gg is left as it was when there is no row.
double stockOf(DbAdo &db, const QString &ck, const QString &code, int *rows = nullptr, QString *gg = nullptr)
{
    RecordsetPtr rs = db.OpenRecordsetParams("Select Amount, GG From JXC_CKCJB Where CKName = ? And CLCode = ?", {ck, code});
    if (rows)
        *rows = rs ? rs->RecordCount() : -1;
    if (!rs || rs->Eof())
        return -999;
    if (gg)
        *gg = rs->Value("GG").toString();
    return rs->Value("Amount").toDouble();
}
}  // namespace

class TestMtlStock : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        EnableLog();
    }

    // G1 holds 10 from bill B1 and has 8 out on this bill (B9) stored already, which the
    // check leaves out.
    void check_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("allowZero");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<double>>("after");
        // after holds the expected balance for each line. Lines of the same goods are added up
        // first and all show the final figure: 10 - (6 + 6) = -2 on both, not 4 and then -2. With
        // a return it is 10 - (12 - 3) = 1. Types 1, 2 and 7 still get a balance, 0 - 5 = -5, but
        // are not refused for it.
        for (int kind : {0, 1}) {
            const QString k = kind ? QStringLiteral("postgres: ") : QStringLiteral("sqlite: ");
            // Returns the address because QTestData cannot be copied; a lambda that returned the
            // row plainly would try to copy it.
            auto row = [&](const char *name) { return &QTest::newRow(qPrintable(k + name)); };
            *row("two lines of 6 against 10") << kind << 0 << -1 << "G1:6;G1:6" << false << QList<double>{-2, -2};
            *row("down to exactly 0") << kind << 0 << -1 << "G1:4;g1:6" << true << QList<double>{0, 0};
            *row("negative allowed") << kind << 1 << -1 << "G1:6;G1:6" << true << QList<double>{-2, -2};
            *row("services hold no stock") << kind << 0 << -1 << "S1:5:1" << true << QList<double>{-5};
            *row("rooms hold no stock") << kind << 0 << -1 << "R1:5:2" << true << QList<double>{-5};
            *row("fees hold no stock") << kind << 0 << -1 << "F1:5:7" << true << QList<double>{-5};
            *row("dishes do") << kind << 0 << -1 << "D1:1:3" << false << QList<double>{-1};
            *row("a return brings it back") << kind << 0 << -1 << "G1:12;G1:-3" << true << QList<double>{1, 1};
            *row("in-bound") << kind << 0 << 1 << "G1:3;G2:2" << true << QList<double>{13, 2};
        }
    }
    void check()
    {
        QFETCH(int, kind);
        QFETCH(int, allowZero);
        QFETCH(int, direction);
        QFETCH(QString, spec);
        QFETCH(bool, ok);
        QFETCH(QList<double>, after);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The last argument is the sign of the movement. The opening stock is 10: counting B9's
        // stored 8 would make it 2, and the 50 in the second warehouse must not be mixed in.
        QVERIFY(AddMovement(db, 1, "B1", kCK, "G1", 10, 1));
        QVERIFY(AddMovement(db, 2, "B9", kCK, "G1", 8, -1));
        QVERIFY(AddMovement(db, 3, "B1", QStringLiteral("二仓"), "G1", 50, 1));
        gParmSet().AllowZeroKC = allowZero;
        const QList<clsMtlPtr> bill = lines(spec);
        const MtlStockCheck check = CheckMtlsStock(kCK, bill, direction);
        // failed is separate from ok: it stays false even for bills that are refused for lack of
        // stock.
        QVERIFY(!check.failed);
        QCOMPARE(check.ok, ok);
        QCOMPARE(check.message.isEmpty(), ok);
        for (int i = 0; i < bill.size(); ++i)
            QCOMPARE(bill.at(i)->CurCkSumAmount, after.at(i));
        // CheckMtlsStock returns its text without showing it, while IsValidMtls puts it on screen.
        // One message is expected for the whole bill, even where both lines fall short.
        QCOMPARE(IsValidMtls(kCK, bill, direction), ok);
        QCOMPARE(env.msg.calls.size(), ok ? 0 : 1);
    }

    void limitsAndMessage_data() { TestDb::AddKinds(); }
    void limitsAndMessage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(AddMovement(db, 1, "B1", kCK, "G1", 10, 1));
        // The stock row supplies the limits, 12 above and 3 below, which are copied onto the line
        // when it is checked.
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                              "Values ('总仓', 'G1', 10, 12, 3)"));
        gParmSet().AllowZeroKC = 0;
        auto up = Line("G1", 5, 0, "B9");
        // 10 + 5 = 15 is over the upper limit of 12. Passing a limit sets KCFlag but does not
        // refuse the line.
        QVERIFY(IsValidMtlEx(kCK, up, 1));
        QCOMPARE(up->UpAmount, 12.0);
        QCOMPARE(up->DownAmount, 3.0);
        QCOMPARE(up->KCFlag, 1);
        // 10 - 8 = 2 is under the lower limit of 3, so KCFlag becomes -1; the line still passes
        // because the stock is not negative.
        auto low = Line("G1", 8, 0, "B9");
        QVERIFY(IsValidMtlEx(kCK, low, -1));
        QCOMPARE(low->KCFlag, -1);
        // 10 - 11 = -1 is what refuses the line while AllowZeroKC is 0. The message quotes both
        // the stock before, 10, and the result, -1.
        auto out = Line("G1", 11, 0, "B9");
        out->name = QStringLiteral("果汁");
        QVERIFY(!IsValidMtlEx(kCK, out, -1));
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("  商品[G1  果汁]在仓库 [总仓]中当前库存为 [ 10],将出现负库存-1小于零!\r\r 因为您在系统选项中设置了"
                                "不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！\r\r您可以在【系统选项】中"
                                "的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！"));
        // A warehouse without a stock row has no limits.
        auto other = Line("G1", 100, 0, "B9");
        // A value the check would not set by itself, so that an untouched flag can be told from
        // one reset to 0.
        other->KCFlag = 5;
        QVERIFY(IsValidMtlEx(QStringLiteral("二仓"), other, 1));
        QCOMPARE(other->UpAmount, 0.0);
        QCOMPARE(other->KCFlag, 5);
    }

    void recount_data() { TestDb::AddKinds(); }
    void recount()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(AddMovement(db, 1, "B1", kCK, "G1", 10, 1));
        QVERIFY(AddMovement(db, 2, "B2", kCK, "G1", 3, -1));
        QVERIFY(AddMovement(db, 3, "B2", kCK, "G2", 2, -1));
        // A stale row: the amount is wrong, GG is 0, and it has an upper limit that the recount
        // must not lose.
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, GG) Values ('总仓', 'G1', 99, 50, '0')"));
        // The amounts on these lines play no part, since the recount sums stored movements: G1 is
        // 10 - 3 = 7, G2 is -2, and G3 has none and gives 0. "g1" is the same goods as G1 and gets
        // the same 7.
        const QList<clsMtlPtr> bill = {Line("G1", 1), Line("G2", 1), Line("G3", 1), Line("g1", 2)};
        // The name is trimmed before use. Further down, a look-up under the untrimmed name must
        // find no row.
        QVERIFY(UpdateMtlsCKKC(QStringLiteral(" 总仓 "), bill));
        QCOMPARE(bill[0]->CurCkSumAmount, 7.0);
        QCOMPARE(bill[1]->CurCkSumAmount, -2.0);
        QCOMPARE(bill[2]->CurCkSumAmount, 0.0);
        QCOMPARE(bill[3]->CurCkSumAmount, 7.0);
        int rows = 0;
        QString gg;
        QCOMPARE(stockOf(db, kCK, "G1", &rows, &gg), 7.0);
        // The recount sets GG to 1 on the rows it updates and on those it adds.
        QCOMPARE(gg, QStringLiteral("1"));
        QCOMPARE(stockOf(db, kCK, "G2", &rows), -2.0);
        QCOMPARE(rows, 1);
        QCOMPARE(stockOf(db, kCK, "G3", &rows, &gg), 0.0);
        QCOMPARE(gg, QStringLiteral("1"));
        RecordsetPtr rs = db.OpenRecordset("Select UpAmount From JXC_CKCJB Where CLCode = 'G1'");
        // The row was updated in place. Deleting and inserting it again would have lost the limit.
        QCOMPARE(rs->Value(0).toDouble(), 50.0);
        QCOMPARE(stockOf(db, QStringLiteral(" 总仓 "), "G3", &rows), -999.0);
        QCOMPARE(rows, 0);

        // One line, and the recount inside a transaction that rolls back leaves nothing.
        auto one = Line("G4", 1);
        // The movement is stored before the transaction begins and so outlives the rollback; what
        // has to vanish is the stock row that the recount added.
        QVERIFY(AddMovement(db, 4, "B3", kCK, "G4", 6, 1));
        QVERIFY(db.BeginTrans());
        // No connection is passed, yet the recount takes part in the transaction open on db.
        // Otherwise its row would still be there after RollbackTrans.
        QVERIFY(UpdateMtlCKKC(kCK, one));
        QCOMPARE(one->CurCkSumAmount, 6.0);
        QVERIFY(db.RollbackTrans());
        QCOMPARE(stockOf(db, kCK, "G4", &rows), -999.0);
    }

    // Two workstations save a bill of the same goods at once. The second recount waits for
    // the first bill and then counts its movement: the stock holds both.
    void racingRecounts_data()
    {
        // Two cases, because a row that exists can be locked by an update, whereas with no row yet
        // both sides try to add the same one. The second must wait in either case.
        QTest::addColumn<bool>("rowExists");
        QTest::newRow("stock row present") << true;
        QTest::newRow("stock row added by both") << false;
    }
    void racingRecounts()
    {
        QFETCH(bool, rowExists);
        // Runs on the server engine alone, as the test depends on two open transactions where one
        // waits for the other's lock.
        TESTDB_OPEN(env, TestDb::Server);
        DbAdoPtr a = env.Connect();
        DbAdoPtr watch = env.Connect();
        QVERIFY(a && watch);
        QVERIFY(AddMovement(*a, 1, "B0", kCK, "G1", 10, 1));
        if (rowExists)
            QVERIFY(a->ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'G1', 10)"));

        // This bill stays open across the start of the thread. Its recount has claimed the stock
        // row by then, so the other workstation has to run into the claim.
        QVERIFY(a->BeginTrans());
        QVERIFY(AddMovement(*a, 2, "BA", kCK, "G1", 5, 1));
        QVERIFY(UpdateMtlCKKC(kCK, Line("G1", 5), a.get()));

        // The thread reports through these and not through QVERIFY, which on failure would merely
        // return from the lambda and not from the test. If the connection fails, bOk stays false
        // and the test fails at the end.
        std::atomic<bool> bOk{false};
        std::atomic<double> bSeen{0};
        std::thread b([&] {
            DbAdoPtr conn = env.Connect();
            if (!conn)
                return;
            conn->BeginTrans();
            auto line = Line("G1", 3);
            // The second bill stores its own movement first, because the recount counts what is in
            // the table and not what is on the line.
            const bool moved = AddMovement(*conn, 3, "BB", kCK, "G1", 3, -1);
            const bool counted = UpdateMtlCKKC(kCK, line, conn.get());
            bSeen = line->CurCkSumAmount;
            bOk = moved && counted && conn->CommitTrans();
            conn->CloseConnection();
        });

        // Watches from a third connection until a session is waiting for a lock. Committing the
        // first bill any sooner could let the second run without ever meeting it, and the test
        // would prove nothing.
        const bool waiting = TestDb::WaitForLockWait(*watch);
        QVERIFY(a->CommitTrans());
        b.join();
        // Checked after the join: a failing QVERIFY returns at once, and destroying a std::thread
        // that has not been joined ends the program.
        QVERIFY(waiting);
        QVERIFY(bOk);
        // 10 + 5 - 3 = 12. Had the second recount not waited, it would have missed the uncommitted
        // 5, seen 7 and written that over the first bill's result.
        QCOMPARE(bSeen.load(), 12.0);
        QCOMPARE(stockOf(*watch, kCK, "G1"), 12.0);
    }

    void amountInfo_data() { TestDb::AddKinds(); }
    void amountInfo()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // OrderNo 0 puts this warehouse ahead of the one already in the table, although its row is
        // added later.
        QVERIFY(db.ExecuteSql("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (2, 0, '02', '二仓')"));
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('总仓', 'G1', 7)"));
        // A stock row under a name that JXC_CK does not list. It must appear neither among the
        // names nor in the stock text.
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values ('旧仓', 'G1', 1)"));
        // Every warehouse once in its order (the new one first), none that only stock rows name.
        const QStringList names = MtlWarehouseNames();
        QCOMPARE(names.mid(0, 2), (QStringList{"二仓", "总仓"}));
        QVERIFY(!names.contains(QStringLiteral("旧仓")));
        RecordsetPtr all = db.OpenRecordset("Select ID From JXC_CK");
        QVERIFY(all);
        // Compared with the table's own count, so the test does not depend on how many warehouses
        // a new database starts with.
        QCOMPARE(names.size(), all->RecordCount());
        auto m = Line("G1", 1);
        m->name = QStringLiteral("果汁");
        // A warehouse is shown if it has a stock row for the goods, so the newly added one, which
        // has none, is missing here.
        QCOMPARE(GetCKAmountInfo(m, false), QStringLiteral("G1|果汁\r\n仓库:总仓:当前库存：7\r\n"));
        QVERIFY(db.ExecuteSql("Update JXC_CKCJB Set Amount = 8"));
        // With false the text built earlier is returned again, still saying 7 after the table says
        // 8; true reads the stock afresh.
        QCOMPARE(GetCKAmountInfo(m, false), QStringLiteral("G1|果汁\r\n仓库:总仓:当前库存：7\r\n"));
        QCOMPARE(GetCKAmountInfo(m, true), QStringLiteral("G1|果汁\r\n仓库:总仓:当前库存：8\r\n"));
        // Goods without any stock row give the heading line alone, not a warehouse with 0.
        QCOMPARE(GetCKAmountInfo(Line("G9", 1), false), QStringLiteral("G9|G9\r\n"));
    }

    // The book of a check is every movement up to its moment, by the bills' date and time as
    // stored, a tie broken by the bill's ID: 10 in at 08:00 (bill 1), at 20:00 1 in by bill 5,
    // 100 in by bill 9, 2 sold at the front desk, 300000 by the check itself (bill 7), 1000 in
    // at 21:00 by bill 3 (saved earlier, dated later), and 20000 on a line without a header.
    void stockTakeMoment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("book");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *e = kind == TestDb::Local ? "sqlite" : "postgres";
            // The amounts are chosen so that the total shows which movements were counted: 20000 +
            // 10 + 1 - 2 = 20009. Bill 9 shares the second but has the higher ID, so it falls
            // after the check, and the check leaves out its own 300000.
            QTest::addRow("%s stored check", e) << kind << "PD" << 7 << "2024-05-06 20:00:00" << 20009.0;
            // With no ID to break the tie, everything of that second comes before a new check,
            // which adds 100 and 300000 and gives 320109.
            QTest::addRow("%s new check, after every bill of its second", e)
                << kind << QString() << 0 << "2024-05-06 20:00:00" << 320109.0;
            // 20000 + 10 + 1 + 100 - 2 + 1000 = 21109. Bill 3 is dated the same second but its ID
            // is below 7, so it counts. The check's own lines stay out, whatever date it is given.
            QTest::addRow("%s stored check an hour later", e) << kind << "PD" << 7 << "2024-05-06 21:00:00" << 21109.0;
            // The line without a header has no date to compare and is counted at every moment.
            QTest::addRow("%s before everything dated", e) << kind << "PD" << 7 << "2024-05-06 07:00:00" << 20000.0;
        }
    }
    void stockTakeMoment()
    {
        QFETCH(int, kind);
        QFETCH(QString, bill);
        QFETCH(int, id);
        QFETCH(QString, date);
        QFETCH(double, book);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const struct
        {
            int id;
            const char *code, *date;
            double amount;
        } bills[] = {{1, "B1", "2024-05-06 08:00:00", 10},  {5, "B5", "2024-05-06 20:00:00", 1},
                     {9, "B9", "2024-05-06 20:00:00", 100}, {7, "PD", "2024-05-06 20:00:00", 300000},
                     {3, "B3", "2024-05-06 21:00:00", 1000}};
        for (const auto &b : bills) {
            QVERIFY(db.ExecuteSqlParams("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (?, ?, 31, ?)",
                                        {b.id, QString::fromLatin1(b.code), QString::fromLatin1(b.date)}));
            QVERIFY(AddMovement(db, b.id, QString::fromLatin1(b.code), kCK, "G1", b.amount, 1));
        }
        // No JXC_IOCK row is written for this bill, which is what leaves the movement without a
        // date.
        QVERIFY(AddMovement(db, 20, "B0", kCK, "G1", 20000, 1));
        // Front desk sales sit in a table of their own and take stock out, so the book has to join
        // them to the warehouse movements.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, MtlType, Amount, CJPrice, XFDate) "
                              "Values (1, 'XF1', '总仓', 'G1', 'G1', 0, 2, 5, #2024-05-06 20:00:00#)"));
        QHash<QString, double> books;
        QVERIFY(StockTakeBooks(db, kCK, {"G1"}, StockTakeAt{bill, id, date}, books));
        // The result is keyed by the code in lower case, although "G1" was asked for. value()
        // returns 0 for an absent key, so looking up "G1" here would read as an empty book.
        QCOMPARE(books.value("g1"), book);
    }

    void stockTake_data() { TestDb::AddKinds(); }
    void stockTake()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(AddMovement(db, 1, "B1", kCK, "G1", 10, 1));
        QVERIFY(AddMovement(db, 2, "B1", kCK, "G2", 4, 1));
        // A stale row for G1 and none for G2, to see one corrected and the other added.
        QVERIFY(db.ExecuteSql("Insert Into JXC_CKCJB (CKName, CLCode, Amount, GG) Values ('总仓', 'G1', 1, '0')"));
        FlexGrid g;
        MakeGrid(g, {"Code", "QMAmount", "AmountExec", "Amount"}, 1, 2);
        // G1 taken from the book, not counted: it follows the book. G2 counted 3: that stays.
        auto fromBook = Line("G1", 5);
        // Marks the counted amount as taken from the book, so it moves along when the book
        // changes: both become 10 and the difference 0. The Amount of 5 is overwritten.
        fromBook->BookCounted = true;
        auto counted = Line("G2", 5);
        // A count made by hand is kept. The difference is the count less the book, 3 - 4 = -1.
        counted->AmountExec = 3;
        g.SetRowObject(1, fromBook);
        g.SetRowObject(2, counted);
        QVERIFY(UpdateCKKCAll(g, kCK));
        QCOMPARE(Cell(g, 1, "QMAmount"), QStringLiteral("10"));
        QCOMPARE(Cell(g, 1, "AmountExec"), QStringLiteral("10"));
        QCOMPARE(Cell(g, 1, "Amount"), QStringLiteral("0"));
        QCOMPARE(Cell(g, 2, "QMAmount"), QStringLiteral("4"));
        QCOMPARE(Cell(g, 2, "AmountExec"), QStringLiteral("3"));
        QCOMPARE(Cell(g, 2, "Amount"), QStringLiteral("-1"));
        QCOMPARE(fromBook->Amount(), 0.0);
        // The line holds its book: counted - difference, as its columns show it.
        QCOMPARE(fromBook->QMAmount, 10.0);
        QCOMPARE(fromBook->AmountExec, 10.0);
        QCOMPARE(counted->AmountExec - counted->Amount(), 4.0);
        // No warehouse: no book and no difference shown; the count stays.
        QVERIFY(UpdateCKKCAll(g, QString()));
        QCOMPARE(Cell(g, 2, "QMAmount"), QString());
        QCOMPARE(Cell(g, 2, "Amount"), QString());
        QCOMPARE(Cell(g, 2, "AmountExec"), QStringLiteral("3"));
        // The stock rows were recounted under their claim, a missing one added.
        QString gg;
        int rows = 0;
        QCOMPARE(stockOf(db, kCK, "G1", &rows, &gg), 10.0);
        QCOMPARE(gg, QStringLiteral("1"));
        QCOMPARE(stockOf(db, kCK, "G2", &rows), 4.0);
        QCOMPARE(rows, 1);

        FlexGrid bare;
        // None of the result columns exist here, so the outcome can be read from the line alone;
        // the update must not depend on the columns being shown.
        MakeGrid(bare, {"Code"}, 1, 1);
        auto line = Line("G2", 5);
        line->BookCounted = true;
        QVERIFY(UpdateCKKC(bare, kCK, line, 1));
        QCOMPARE(line->Amount(), 0.0);
        // The last argument is a new count. It replaces the one taken from the book and clears
        // BookCounted, and the difference becomes 6 - 4 = 2.
        QVERIFY(UpdateCKKC(bare, kCK, line, 1, nullptr, {}, 6.0));
        QVERIFY(!line->BookCounted);
        QCOMPARE(line->Amount(), 2.0);
        // A row without goods (the entry row under the lines) is passed over; the lines
        // around it are still counted.
        g.SetRowObject(2, nullptr);
        // Blanked first, so that the 10 checked below must have been written by this call.
        g.SetTextMatrix(1, g.ColIndex(QStringLiteral("QMAmount")), QString());
        QVERIFY(UpdateCKKCAll(g, kCK));
        QCOMPARE(Cell(g, 1, "QMAmount"), QStringLiteral("10"));
    }
};

SPADESK_TEST_MAIN(TestMtlStock)
} // namespace tst_mdlMtlStock
#include "tst_mdlMtlStock.moc"
