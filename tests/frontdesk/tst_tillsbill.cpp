// Two tills on one guest bill, each with its own connection and the bill's window open,
// pressing OK together (PostgreSQL) or one after the other (both engines): no line of the bill
// is lost, a rewrite never undoes another till's lines, the last unit is returned once, and
// text the database cannot hold is refused. Codes both windows drew: tst_tills.cpp.

#include "Clock.h"
#include "DbErrors.h"
#include "FrontdeskMoneyTest.h"
#include "PasswordHash.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillsTest.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbKeys.h"
#include "mdlHotelVoid.h"
#include "mdlHotelWrite.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QSqlQuery>
#include <QtTest>

namespace tst_tillsbill
{
using namespace TillsTest;

class TestTillsBill : public QObject
{
    Q_OBJECT
private slots:
    void init() { StartTills(); }

    // Two tills adding consumption to one guest bill, each window holding the bill as loaded:
    // one saves, the other is told the bill changed and saves again after reloading; no line
    // is lost and the bill's total is the sum of its lines.
    void consumptionOnOneBill_data() { Modes(); }
    void consumptionOnOneBill()
    {
        TILLS_OPEN(env, db, c1, c2);
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        const int roomLines = int(Number(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}));
        HotelLinesSave base;
        base.BillMan = QStringLiteral("收银员");
        base.ChangeJSState = false;
        for (int round = 0; round < kRounds; ++round) {
            // Both windows are open on the bill as it now stands.
            QList<clsMtlPtr> lines[3];
            HotelLinesSave opt[3] = {base, base, base};
            QString error[3];
            for (int till : {1, 2}) {
                QVERIFY(ReadHotelBillLines(till == 1 ? *c1 : *c2, bill, QStringLiteral("Hotel_XFMX"), lines[till], opt[till]));
                lines[till] << Drink(QStringLiteral("T%1-%2").arg(till).arg(round), till);
            }
            const clsHotel board = Place(db, QStringLiteral("101"));
            const int saved = Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                return HotelAddConsume(c, board, board, lines[till], opt[till], &error[till]);
            });
            QCOMPARE(saved, 1);
            const int loser = error[1].isEmpty() ? 2 : 1;
            QCOMPARE(error[loser], HotelBillChangedText());
            // The losing window reloads: the stored lines, then its own new line again.
            DbAdo &c = loser == 1 ? *c1 : *c2;
            QList<clsMtlPtr> again;
            QVERIFY(ReadHotelBillLines(c, bill, QStringLiteral("Hotel_XFMX"), again, opt[loser]));
            again << Drink(QStringLiteral("T%1-%2").arg(loser).arg(round), loser);
            QVERIFY2(HotelAddConsume(c, board, board, again, opt[loser], &error[0]), qPrintable(error[0]));
        }
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill})), roomLines + 2 * kRounds);
        QCOMPARE(Number(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}),
                 Number(db, "Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}));
    }

    // Two tills returning the last beer of a bill, each window holding the bill with its one
    // beer (the bill's version aside, so that only the lines judge): one return is stored, the
    // other refused as more than the bill holds, judged on the lines stored when it saves.
    void lastUnitReturnedOnce_data() { Modes(); }
    void lastUnitReturnedOnce()
    {
        TILLS_OPEN(env, db, c1, c2);
        const QString bill = OpenPlace(db, "101");
        QVERIFY(!bill.isEmpty());
        const clsHotel board = Place(db, QStringLiteral("101"));
        HotelLinesSave base;
        base.BillMan = QStringLiteral("收银员");
        base.ChangeJSState = false;
        for (int round = 0; round < kRounds / 4; ++round) {
            QList<clsMtlPtr> stored;
            HotelLinesSave loaded = base;
            QString error[3];
            QVERIFY(ReadHotelBillLines(db, bill, QStringLiteral("Hotel_XFMX"), stored, loaded));
            stored << Drink(QStringLiteral("啤酒"), 15);
            QVERIFY2(HotelAddConsume(db, board, board, stored, loaded, &error[0]), qPrintable(error[0]));
            QList<clsMtlPtr> lines[3];
            HotelLinesSave opt[3] = {base, base, base};
            for (int till : {1, 2}) {
                QVERIFY(ReadHotelBillLines(till == 1 ? *c1 : *c2, bill, QStringLiteral("Hotel_XFMX"), lines[till], opt[till]));
                opt[till].LoadedVersion.reset();
                clsMtlPtr back = Drink(QStringLiteral("啤酒"), 15);
                back->SetAmount(-1);
                lines[till] << back;
            }
            const int saved = Press(env, together, *c1, *c2, [&](DbAdo &c, int till) {
                return HotelAddConsume(c, board, board, lines[till], opt[till], &error[till]);
            });
            QCOMPARE(saved, 1);
            const int loser = error[1].isEmpty() ? 2 : 1;
            QVERIFY2(error[loser].startsWith(QStringLiteral("[啤酒]的退单数量超过了该账单的消费数量")), qPrintable(error[loser]));
            QCOMPARE(Number(db, "Select Sum(Amount) From Hotel_XFMX Where BillCode=? And CLCode=?", {bill, QStringLiteral("啤酒")}),
                     0.0);
        }
        QCOMPARE(Number(db, "Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}),
                 Number(db, "Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}));
    }

    // A stored line the window did not load (another till's) stays; one it loaded and
    // dropped is deleted by its ID.
    void rewriteKeepsOtherTillsLines_data() { TestDb::AddKinds(); }
    void rewriteKeepsOtherTillsLines()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        HotelLinesSave opt;
        opt.BillMan = QStringLiteral("收银员");
        QList<clsMtlPtr> lines;
        QVERIFY(ReadHotelBillLines(db, bill, QStringLiteral("Hotel_XFMX"), lines, opt));
        QCOMPARE(lines.size(), 1);
        QVERIFY(InsertNewIDRow(db, QStringLiteral("Hotel_XFMX"),
                               {{QStringLiteral("BillCode"), bill}, {QStringLiteral("CLName"), QStringLiteral("其他收银台")}}) > 0);
        // The window dropped the room line: SaveHotelLines alone (the version aside) deletes
        // only that one.
        QString error;
        QVERIFY2(SaveHotelLines(db, bill, {Drink(QStringLiteral("茶"), 8)}, opt, &error), qPrintable(error));
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {bill})), 2);
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where CLName=?", {QStringLiteral("其他收银台")})), 1);
        QCOMPARE(int(Number(db, "Select Count(*) From Hotel_XFMX Where IsRoom=1 And BillCode=?", {bill})), 0);
    }

    // A guest's name holding a NUL character is refused with a clear message; nothing changes.
    void nulTextRefused_data() { TestDb::AddKinds(); }
    void nulTextRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QString bill = OpenPlace(db, "101");
        const clsHotel board = Place(db, QStringLiteral("101"));
        clsHotel work = board;
        work.Customer = QStringLiteral("张") + QChar(0) + QStringLiteral("三");
        QString error;
        QVERIFY(!HotelSaveGuest(db, work, board, &error));
        QCOMPARE(error, kDbNulTextMessage);
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD Where BillCode=?", {bill}).toString(), board.Customer);
    }
};

SPADESK_TEST_MAIN(TestTillsBill)
} // namespace tst_tillsbill
#include "tst_tillsbill.moc"
