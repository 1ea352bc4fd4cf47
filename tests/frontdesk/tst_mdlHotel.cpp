// Guest bills: bill types per command, the rewrite of a bill's lines by line id with its
// totals, and the state changes that two tills race for (exactly one wins).

#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "clsHotel.h"
#include "mdlHotel.h"

#include <QtTest>

#include <functional>

namespace tst_mdlHotel
{
// Builds one unsaved bill line for the tests. The code doubles as the name, and both prices get
// the same value, so a stored total can be checked as amount times price. For a service line,
// codeEx carries the technician's code and mode the way he was sent, 轮单 (in turn) or 选单 (chosen);
// goods leave both empty.
clsMtlPtr Line(const char *code, int mtlType, double amount, double price, const char *codeEx = "",
               const char *mode = "")
{
    clsMtlPtr m = clsMtl::New();
    m->Code = QString::fromUtf8(code);
    m->name = QString::fromUtf8(code);
    m->MtlType = mtlType;
    m->SetAmount(amount);
    m->SetOriginPrice(price);
    m->SetCJPrice(price);
    m->CodeEx = QString::fromUtf8(codeEx);
    m->CusText1 = QString::fromUtf8(mode);
    return m;
}

// First field of the first row. A failed query and an empty result both give an invalid QVariant,
// which converts to 0 or an empty string, so a comparison tells something only when the expected
// value is neither. That holds for the checks below.
QVariant Scalar(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}


class TestMdlHotel : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each data row, so no row inherits run state or a moved clock from
    // the one before.
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    // The type depends on all three inputs: command 1180 on module 27 gives 2209 with the room
    // flag and 2609 without it. A command with no type gives 0.
    void orderType_data()
    {
        QTest::addColumn<int>("msg");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("type");
        QTest::newRow("open room") << 1162 << 1 << 27 << 2102;
        QTest::newRow("settle on 27") << 1166 << 0 << 27 << 2605;
        QTest::newRow("take-away room") << 1180 << 1 << 27 << 2209;
        QTest::newRow("take-away 27") << 1180 << 0 << 27 << 2609;
        QTest::newRow("expenses tables") << 1194 << 0 << 22 << 2213;
        QTest::newRow("change room 24") << 1171 << 0 << 24 << 2410;
        QTest::newRow("no such command") << 1170 << 1 << 27 << 0;
    }
    void orderType()
    {
        QFETCH(int, msg);
        QFETCH(int, room);
        QFETCH(int, module);
        QFETCH(int, type);
        QCOMPARE(GetHotelOrderType(msg, room, module), type);
    }

    // A rewrite keeps the ids of lines still listed, deletes the dropped one, numbers the new
    // one, renumbers OrderNo and stores the totals; a failing rewrite leaves the bill as it was.
    void rewriteLines_data() { TestDb::AddKinds(); }
    void rewriteLines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // QtTest has already run this slot for the row; the second call resets the run state and
        // the clock again once the database is open.
        init();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (1, 'B1', '101')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (2, 'B2', '102')"));
        // A line of another bill, which the rewrites of B1 must leave alone; it is counted again
        // further down.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, Price, SumP) "
                              "Values (50, 'B2', 'X', 'other bill', 1, 5, 5)"));
        HotelLinesSave opt;
        opt.BillMan = QStringLiteral("收银员");
        QString error;
        QList<clsMtlPtr> lines{Line("G1", 0, 2, 10), Line("G2", 0, 1, 8), Line("G3", 0, 3, 1)};
        QVERIFY2(SaveHotelLines(db, "B1", lines, opt, &error), qPrintable(error));
        // The save writes the new ids back into the caller's line objects. The next rewrite
        // recognises the lines by these ids, so the same objects must be passed again.
        const int id1 = lines[0]->ID;
        const int id3 = lines[2]->ID;
        QVERIFY(id1 > 0 && lines[1]->ID > 0 && id3 > 0);
        // 2 x 10 + 1 x 8 + 3 x 1 = 31.
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode='B1'").toDouble(), 31.0);

        for (auto &m : lines)
            m->IsSaved = true;
        // G1 grows to 5, G2 is dropped and G4 goes in front, which moves G1 to index 1 and G3 to
        // index 2.
        lines[0]->SetAmount(5);
        lines.removeAt(1);
        lines.prepend(Line("G4", 0, 1, 100));
        QVERIFY2(SaveHotelLines(db, "B1", lines, opt, &error), qPrintable(error));
        RecordsetPtr rs = db.OpenRecordset("Select ID, CLCode, OrderNo, PrintFlag, Amount, BillMan From Hotel_XFMX "
                                           "Where BillCode='B1' Order By OrderNo");
        QVERIFY(rs);
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext())
            got << QStringLiteral("%1:%2:%3:%4").arg(rs->Fields("CLCode").Text(), rs->Fields("OrderNo").Text(),
                                                     rs->Fields("PrintFlag").Text(), rs->Fields("Amount").Text());
        // OrderNo follows the position in the list, not the id. G1 and G3, marked as saved above,
        // carry PrintFlag 1; the new G4 carries 0.
        QCOMPARE(got, QStringList({"G4:1:0:1", "G1:2:1:5", "G3:3:1:3"}));
        QCOMPARE(Scalar(db, "Select ID From Hotel_XFMX Where CLCode='G1'").toInt(), id1);
        QCOMPARE(Scalar(db, "Select ID From Hotel_XFMX Where CLCode='G3'").toInt(), id3);
        QCOMPARE(Scalar(db, "Select BillMan From Hotel_XFMX Where CLCode='G4'").toString(), QStringLiteral("收银员"));
        // 1 x 100 + 5 x 10 + 3 x 1 = 153; the dropped G2 no longer counts.
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD Where BillCode='B1'").toDouble(), 153.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='B2'").toInt(), 1);

        // No bill code: refused, nothing written.
        QVERIFY(!SaveHotelLines(db, QString(), lines, opt, &error));
        QVERIFY(!error.isEmpty());

        // A technician already busy: the whole rewrite is refused and rolled back.
        QVERIFY(db.ExecuteSql("Update YL_JS Set JSState='忙' Where Code='01'"));
        opt.ChangeJSState = true;
        QList<clsMtlPtr> withService = lines;
        withService << Line("S1", 1, 1, 80, "01", "选单");
        // The copied list shares its line objects with the first one, so G1 now has amount 9 in
        // both. Only the database can show whether the change was undone.
        withService[1]->SetAmount(9);
        QVERIFY(!SaveHotelLines(db, "B1", withService, opt, &error));
        QVERIFY(error.contains("01"));
        // G1 keeps its stored 5 although its own change was valid: one refused technician undoes
        // the other lines of the rewrite too.
        QCOMPARE(Scalar(db, "Select Amount From Hotel_XFMX Where ID=" + QString::number(id1)).toDouble(), 5.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode='B1'").toInt(), 3);
    }

    // Technicians A, B, C (places 1-3): A sent in turn goes last; a chosen one keeps his place.
    void rotation_data() { TestDb::AddKinds(); }
    void rotation()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The rotation as text, code and state of each technician in OrderNo order.
        auto order = [&]() {
            QStringList s;
            RecordsetPtr rs = db.OpenRecordset("Select Code, JSState From YL_JS Order By OrderNo");
            for (; rs && !rs->Eof(); rs->MoveNext())
                s << rs->Fields(0).Text() + rs->Fields(1).Text();
            return s.join(' ');
        };
        QCOMPARE(order(), QStringLiteral("01闲 02闲 03闲"));
        QVERIFY(SetJSBusy(db, "01", "轮单", true));
        QCOMPARE(order(), QStringLiteral("02闲 03闲 01忙"));
        QVERIFY(SetJSBusy(db, "03", "选单", true));
        QCOMPARE(order(), QStringLiteral("02闲 03忙 01忙"));
        QVERIFY(!SetJSBusy(db, "03", "选单", true));   // already busy
        // Going idle does not move a technician: 01 keeps the place behind 03.
        QVERIFY(SetJSIdle(db, "01"));
        // With false as the last argument the technician still takes his turn and goes last, but
        // his state stays 闲.
        QVERIFY(SetJSBusy(db, "02", "轮单", false));
        QCOMPARE(order(), QStringLiteral("03忙 01闲 02闲"));
    }

    // Two tills open one place, two tills send one technician: exactly one succeeds each time.
    void races_data() { TestDb::AddKinds(); }
    void races()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // A till wins only when both its claim and its commit succeed; a refused claim never
        // reaches the commit. The bill code carries the till's number, and since either till may
        // win, only its first letter is checked below.
        const int opened = Race(env, [](DbAdo &c, int till) {
            DbTransaction tx(c);
            return ClaimPlaceForBill(c, "101", QStringLiteral("T%1").arg(till)) && tx.Commit();
        });
        QCOMPARE(opened, 1);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 1);
        QVERIFY(Scalar(db, "Select BillCode From Hotel Where Code='101'").toString().startsWith('T'));

        // Occupied, cleaning or under repair: never claimed; reserved: claimed.
        QVERIFY(!ClaimPlaceForBill(db, "101", "X"));
        QVERIFY(!ClaimPlaceForBill(db, "103", "X"));
        QVERIFY(!ClaimPlaceForBill(db, "104", "X"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=2 Where Code='102'"));
        QVERIFY(ClaimPlaceForBill(db, "102", "X"));

        // Each till writes to a bill of its own on a different place, so technician 02 is what the
        // two saves compete for.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (1, 'T1', '201')"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code) Values (2, 'T2', '202')"));
        const int sent = Race(env, [](DbAdo &c, int till) {
            HotelLinesSave opt;
            opt.ChangeJSState = true;
            return SaveHotelLines(c, QStringLiteral("T%1").arg(till), {Line("S1", 1, 1, 80, "02", "轮单")}, opt);
        });
        QCOMPARE(sent, 1);
        QCOMPARE(Scalar(db, "Select JSState From YL_JS Where Code='02'").toString(), QStringLiteral("忙"));
        // Counted over both bills: the losing till must not leave its service line behind.
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where CodeEx='02'").toInt(), 1);
        // Sent in turn, 02 moves from place 2 to the last of three, and the losing save does not
        // disturb that.
        QCOMPARE(Scalar(db, "Select OrderNo From YL_JS Where Code='02'").toInt(), 3);
    }
};

SPADESK_TEST_MAIN(TestMdlHotel)
} // namespace tst_mdlHotel
#include "tst_mdlHotel.moc"
