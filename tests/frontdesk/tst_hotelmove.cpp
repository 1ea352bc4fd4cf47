// Merge, split and change of place: the places are claimed first (occupied, or the new one
// still free), a refused move leaves everything as it was, and a move to another room type
// charges the old room up to the change and the new room from then at the price set.

#include "Clock.h"
#include "RunState.h"
#include "FrontdeskMoneyTest.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlHotelMove.h"
#include "mdlHotelWrite.h"

#include <QtTest>

namespace tst_hotelmove
{
using namespace FdTest;


bool Open(DbAdo &db, const QStringList &codes, int hourJF = 0)
{
    clsHotel board = Place(db, codes.first());
    clsHotel work = board;
    QList<HotelPlaceRow> rows;
    for (const QString &c : codes) {
        const clsHotel p = Place(db, c);
        HotelPlaceRow r;
        r.Code = c;
        r.GroupName = p.GroupName;
        r.HourJF = hourJF;
        r.OriginPrice = r.Price = hourJF ? p.PriceHour : p.PriceDay;
        rows << r;
    }
    HotelWriteContext ctx;
    ctx.RoomFlag = 1;
    QString error;
    if (!HotelOpen(db, work, board, rows, ctx, nullptr, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

class TestHotelMove : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
    }

    void mergeSplit_data() { TestDb::AddKinds(); }
    void mergeSplit()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Open(db, {"101"}) && Open(db, {"102"}) && Open(db, {"201"}));
        const clsHotel a = Place(db, "101");
        QString error;
        QVERIFY(!HotelMerge(db, a, {"101", "102", "202"}, "Hotel", &error));   // 202 is free
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where ParentID<>0").toInt(), 0);
        QVERIFY2(HotelMerge(db, a, {"101", "102", "201"}, "Hotel", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel Where ParentID=? And ParentCode='101'", {a.ID}).toInt(), 2);
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='101'").toInt(), 0);
        QVERIFY2(HotelSplit(db, {"102"}, "Hotel", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='102'").toInt(), 0);
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='201'").toString(), QStringLiteral("101"));
        // A split for another bill's main place leaves the place in its bill.
        QVERIFY(!HotelSplit(db, {"201"}, "Hotel", &error, Place(db, "102").ID));
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='201'").toString(), QStringLiteral("101"));
        QVERIFY(!HotelMerge(db, a, {"101"}, "Hotel; Drop", &error));

        // A group merged into another brings its own merged places along.
        const clsHotel b = Place(db, "102");
        QVERIFY2(HotelMerge(db, b, {"101"}, "Hotel", &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='101'").toString(), QStringLiteral("102"));
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='201'").toString(), QStringLiteral("102"));
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='201'").toInt(), b.ID);

        // A main place another till has settled meanwhile takes nothing in.
        QVERIFY(Open(db, {"202"}));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=0, BillCode=NULL Where Code='102'"));
        QVERIFY(!HotelMerge(db, b, {"202"}, "Hotel", &error));
        QVERIFY(error.contains("102"));
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='202'").toInt(), 0);
    }

    // The same room type: the bill and its room line follow the room, nothing else changes;
    // the old room is free again and the linked place points to the new one.
    void changeSameType_data() { TestDb::AddKinds(); }
    void changeSameType()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Open(db, {"101", "201"}));
        const clsHotel old = Place(db, "101");
        clsHotel target = Place(db, "102");
        QString error;
        QVERIFY2(HotelChangeRoom(db, old, target, RoomChange(), &error), qPrintable(error));
        QCOMPARE(Scalar(db, "Select Code From Hotel_BKKD Where BillCode=?", {old.BillCode}).toString(), QStringLiteral("102"));
        QCOMPARE(Scalar(db, "Select CLCode From Hotel_XFMX Where BillCode=? And IsRoom=1", {old.BillCode}).toString(),
                 QStringLiteral("102"));
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=?", {old.BillCode}).toInt(), 1);
        RecordsetPtr o = db.OpenRecordset("Select State, BillCode, ParentID, ParentCode From Hotel Where Code='101'");
        QCOMPARE(o->Fields(0).Value().toInt(), 0);
        QVERIFY(o->Fields(1).Value().isNull() && o->Fields(3).Value().isNull());
        QCOMPARE(o->Fields(2).Value().toInt(), 0);
        QCOMPARE(Scalar(db, "Select BillCode From Hotel Where Code='102'").toString(), old.BillCode);
        QCOMPARE(Scalar(db, "Select ParentCode From Hotel Where Code='201'").toString(), QStringLiteral("102"));
        QCOMPARE(Scalar(db, "Select ParentID From Hotel Where Code='201'").toInt(), target.ID);

        // A place taken meanwhile: refused, nothing moves.
        const clsHotel now102 = Place(db, "102");
        clsHotel taken = Place(db, "201");
        QVERIFY(!HotelChangeRoom(db, now102, taken, RoomChange(), &error));
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='102'").toInt(), 1);
        QCOMPARE(Scalar(db, "Select Code From Hotel_BKKD Where BillCode=?", {old.BillCode}).toString(), QStringLiteral("102"));
    }

    // Another room type, hourly: the old room is charged up to the change and stops (or its
    // lines go, when asked), the new "房间费" line carries the price set and starts now; the
    // bill keeps its open time.
    void changeOtherType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("drop");
        QTest::newRow("sqlite keep") << 0 << false;
        QTest::newRow("sqlite delete") << 0 << true;
        QTest::newRow("postgres keep") << 1 << false;
        QTest::newRow("postgres delete") << 1 << true;
    }
    void changeOtherType()
    {
        QFETCH(int, kind);
        QFETCH(bool, drop);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        QVERIFY(Open(db, {"101"}, 1));   // by the hour at 30
        Clock::Advance(3 * 3600);
        const clsHotel old = Place(db, "101");
        clsHotel target = Place(db, "201");
        target.Price = 150;
        target.HourJF = 1;
        RoomChange opt;
        opt.DeleteOldLines = drop;
        QString error;
        QVERIFY2(HotelChangeRoom(db, old, target, opt, &error), qPrintable(error));
        RecordsetPtr b = db.OpenRecordsetParams("Select Code, Name, GroupName, Price, BeginDate From Hotel_BKKD Where BillCode=?",
                                                {old.BillCode});
        QCOMPARE(b->Fields(0).Text(), QStringLiteral("201"));
        QCOMPARE(b->Fields(2).Text(), QStringLiteral("豪华包间"));
        QCOMPARE(b->Fields(3).Value().toDouble(), 150.0);
        // The bill keeps its open time; the new room is charged from the change.
        QCOMPARE(b->Fields(4).Value().toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(15, 0)));
        QCOMPARE(Scalar(db, "Select XFDate From Hotel_XFMX Where BillCode=? And CLName='房间费'", {old.BillCode}).toDateTime(),
                 QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
        QCOMPARE(Scalar(db, "Select CJPrice From Hotel_XFMX Where BillCode=? And CLName='房间费'", {old.BillCode}).toDouble(), 150.0);
        QCOMPARE(Scalar(db, "Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='101'", {old.BillCode}).toInt(),
                 drop ? 0 : 1);
        if (!drop) {
            QCOMPARE(Scalar(db, "Select StopJS From Hotel_XFMX Where CLCode='101'").toInt(), 1);
            const double old3h = Scalar(db, "Select SumP From Hotel_XFMX Where CLCode='101'").toDouble();
            QCOMPARE(old3h, 90.0);
            // Two hours later the old room still stands at three hours; the new one runs.
            Clock::Advance(2 * 3600);
            QVERIFY(CalcHotel(db, old.BillCode));
            QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where CLCode='101'").toDouble(), 90.0);
            QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where CLCode='201'").toDouble(), 300.0);
        }
        QCOMPARE(Scalar(db, "Select State From Hotel Where Code='101'").toInt(), 0);
    }
};

SPADESK_TEST_MAIN(TestHotelMove)
} // namespace tst_hotelmove
#include "tst_hotelmove.moc"
