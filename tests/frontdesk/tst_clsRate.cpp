// Timed fees: the day rule, hour charging, timed services and time-of-day rate types as
// hand-computed cases, then the recomputation of a guest bill's lines on both engines.

#include "Clock.h"
#include "Recordset.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsRate.h"

#include <QtTest>

namespace tst_clsRate
{
// Gives the charging functions hand-worked start and end times and compares the days, hours, units
// and fees they return. Most take both times as arguments; the bill recomputation runs against the
// fixed clock instead. That last test stores lines of one bill, loads the rate list, lets
// UpdateHotelPrice and UpdateTimedPrice rewrite the lines, and reads them back by id. The rate
// list must be loaded after its rows are inserted, since one line is priced from it.
QDateTime At(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm"); }

// Hourly prices by time of day: 10 before 08:00, 20 until 12:00, 30 until 18:00 and 40 until
// midnight. Time is charged in started pieces of 12 minutes, and the points are seconds since
// midnight.
clsRate TieredRate()
{
    clsRate r;
    r.ID = 1;
    r.JFPiece = 12;
    r.Price0 = 10;
    r.Price1 = 20;
    r.Price2 = 30;
    r.Price3 = 40;
    r.PointTimeA = 8 * 3600;
    r.PointTimeB = 12 * 3600;
    r.PointTimeC = 18 * 3600;
    return r;
}

class TestClsRate : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Defaults: check-in limit 06:00, check-out limits 12:30 and 18:30 with the grace.
    void dayRule_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("underOneDay");  // chkJF0
        QTest::addColumn<int>("halfIsWhole");  // chkJF3
        QTest::addColumn<double>("days");
        QTest::newRow("next morning") << At("2013-01-05 14:00") << At("2013-01-06 11:00") << 0 << 0 << 1.0;
        QTest::newRow("12:29 adds nothing") << At("2013-01-05 14:00") << At("2013-01-06 12:29") << 0 << 0 << 1.0;
        // One midnight makes one day, and reaching 12:30 itself already adds the half: 1 + 0.5.
        QTest::newRow("12:30 adds half") << At("2013-01-05 14:00") << At("2013-01-06 12:30") << 0 << 0 << 1.5;
        QTest::newRow("13:00 half as whole") << At("2013-01-05 14:00") << At("2013-01-06 13:00") << 0 << 1 << 2.0;
        // The second limit also includes its own minute: from 18:30 the added half is a whole day.
        QTest::newRow("exactly 18:30") << At("2013-01-05 14:00") << At("2013-01-06 18:30") << 0 << 0 << 2.0;
        QTest::newRow("18:31") << At("2013-01-05 14:00") << At("2013-01-06 18:31") << 0 << 0 << 2.0;
        // No midnight is passed, so only the check-out limits count: 16:00 is past 12:30 but
        // before 18:30, which gives a half.
        QTest::newRow("same afternoon") << At("2013-01-05 14:00") << At("2013-01-05 16:00") << 0 << 0 << 0.5;
        // The first option lifts a stay below one day to a full day.
        QTest::newRow("same afternoon, one day least") << At("2013-01-05 14:00") << At("2013-01-05 16:00") << 1 << 0 << 1.0;
        QTest::newRow("same afternoon, half as whole") << At("2013-01-05 14:00") << At("2013-01-05 16:00") << 0 << 1 << 1.0;
        QTest::newRow("same day to 20:00") << At("2013-01-05 14:00") << At("2013-01-05 20:00") << 0 << 0 << 1.0;
        // Arriving before 06:00 costs a day by itself; leaving at 11:00 adds nothing to it.
        QTest::newRow("early start") << At("2013-01-05 05:00") << At("2013-01-05 11:00") << 0 << 0 << 1.0;
        // The grace is for leaving late, not for charging an arrival after 06:00 a day.
        QTest::newRow("06:15 is no early start") << At("2013-01-05 06:15") << At("2013-01-05 11:00") << 0 << 0 << 0.0;
        // Midnights are counted, not 24-hour spans: two of them give 2 days, and 12:40 adds a half
        // that the option turns into a whole, 3 in all.
        QTest::newRow("across midnight twice") << At("2013-01-05 23:50") << At("2013-01-07 12:40") << 0 << 1 << 3.0;
    }
    void dayRule()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(int, underOneDay);
        QFETCH(int, halfIsWhole);
        QFETCH(double, days);
        JFOptions o;
        // Only these two options vary; the limits stay at their defaults, which the expected days
        // rely on.
        o.chkJF[0] = underOneDay;
        o.chkJF[3] = halfIsWhole;
        QCOMPARE(DayRuleDays(start, now, o), days);
    }

    void hourAndTimed_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("hours");  // grace 5
        QTest::addColumn<int>("units");     // clocks of 50 minutes, grace 5, at least 1
        // Both rules charge at least one unit, even for a time shorter than the grace.
        QTest::newRow("3 min") << 3 << 1.0 << 1;
        QTest::newRow("54 min") << 54 << 1.0 << 1;
        // 55 = 50 + 5: a rest equal to the grace is still free, so it remains one clock.
        QTest::newRow("55 min") << 55 << 1.0 << 1;
        // The rest of 9 minutes is over the grace and starts a second clock, while the hour count
        // is still in its first hour.
        QTest::newRow("59 min") << 59 << 1.0 << 2;
        QTest::newRow("60 min") << 60 << 1.0 << 2;
        QTest::newRow("124 min") << 124 << 2.0 << 3;
        QTest::newRow("125 min") << 125 << 2.0 << 3;
        // Two hours and 6 minutes exceed the grace by one minute and start the third hour; 125
        // minutes did not.
        QTest::newRow("126 min") << 126 << 3.0 << 3;
        QTest::newRow("140 min") << 140 << 3.0 << 3;
    }
    void hourAndTimed()
    {
        QFETCH(int, minutes);
        QFETCH(double, hours);
        QFETCH(int, units);
        // A start at 23:30 takes the longer spans over midnight, so the result must come from full
        // date and time.
        const QDateTime start = At("2024-01-01 23:30");
        QCOMPARE(GetDiffHour(start, start.addSecs(60 * minutes), 5), hours);
        QCOMPARE(TimedUnits(start, start.addSecs(60 * minutes), 50, 5, 1), units);
    }

    void timedServiceEdges()
    {
        const QDateTime start = At("2024-01-01 14:00");
        // Not started yet: nothing, however far ahead.
        QCOMPARE(TimedUnits(start, start.addSecs(-60), 50, 5, 1), 0);
        QCOMPARE(TimedUnits(start, start.addSecs(-3 * 3600), 50, 5, 1), 0);
        // A unit of 0 minutes counts as an hour.
        QCOMPARE(TimedUnits(start, start.addSecs(70 * 60), 0, 5, 1), 2);
        // With the unit taken as 60 minutes, 64 leaves a rest of 4 within the grace, so one unit;
        // 70 leaves 10, so two.
        QCOMPARE(TimedUnits(start, start.addSecs(64 * 60), 0, 5, 1), 1);
    }

    void timeTexts()
    {
        // The date part is ignored; only the time of day counts.
        QCOMPARE(GetTimeSeconds("2024-01-01 13:10:05"), 13 * 3600 + 10 * 60 + 5);
        QCOMPARE(GetTimeSeconds("08:00:00"), 8 * 3600);
        // A part that is not a number counts as 0, leaving 30 * 60 = 1800.
        QCOMPARE(GetTimeSeconds("xx:30:00"), 1800);
        // The end of a day is written as 24:00:00 and does not wrap to 00:00:00.
        QCOMPARE(FormatSeconds(86400), QStringLiteral("24:00:00"));
        QCOMPARE(FormatSeconds(41400), QStringLiteral("11:30:00"));
        QCOMPARE(MinutesOfDay("18:30"), 18 * 60 + 30);
    }

    void rate_data()
    {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("fee");
        QTest::addColumn<int>("pieces");
        // 30 minutes at 20 round up to three pieces, 0.6 h, for 12. 70 minutes at 30 round up to
        // six pieces, 1.2 h, for 36. Together 48.
        QTest::newRow("two tiers") << At("2024-01-01 11:30") << At("2024-01-01 13:10") << 48.0 << 2;
        // Two hours at 40 and one at 10 after midnight: 80 + 10.
        QTest::newRow("over midnight") << At("2024-01-01 22:00") << At("2024-01-02 01:00") << 90.0 << 2;
        // An end at exactly midnight opens no piece on the next day.
        QTest::newRow("ends at midnight") << At("2024-01-01 22:00") << At("2024-01-02 00:00") << 80.0 << 1;
        // One hour at 40 on the first evening, then all four bands of the full day: 8 * 10, 4 *
        // 20, 6 * 30 and 6 * 40.
        QTest::newRow("a whole day between") << At("2024-01-01 23:00") << At("2024-01-03 00:00")
                                             << 40.0 + (80 + 80 + 180 + 240) << 5;
        // A started piece is charged in full: 0.2 h * 20 = 4.
        QTest::newRow("5 minutes is a piece") << At("2024-01-01 09:00") << At("2024-01-01 09:05") << 4.0 << 1;
        // Ending on the band limit leaves no empty piece for the following band.
        QTest::newRow("boundary exactly") << At("2024-01-01 07:00") << At("2024-01-01 08:00") << 10.0 << 1;
    }
    void rate()
    {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(double, fee);
        QFETCH(int, pieces);
        clsRate r = TieredRate();
        QCOMPARE(r.GetSumPrice(begin, end), fee);
        // GetSumPrice also rewrites Remark with one entry per charged band, so the entries can be
        // counted only after the call above.
        QCOMPARE(r.Remark.split(QChar(13)).size(), pieces);
    }

    void rateRemarkAndPiece()
    {
        clsRate r = TieredRate();
        r.GetSumPrice(At("2024-01-01 11:30"), At("2024-01-01 13:10"));
        QCOMPARE(r.Remark, QStringLiteral("[开始:11:30:00 结束:12:00:00(：0.6*20=12)]\r[开始:12:00:00 结束:13:10:00(1.2*30=36)]"));
        // A piece length of 0 falls back to 12 minutes, and the call stores that value in the
        // object.
        r.JFPiece = 0;
        QCOMPARE(r.GetDiffHourEx(0, 30 * 60), 0.6);
        QCOMPARE(r.JFPiece, 12);
        QCOMPARE(r.GetDiffHourEx(0, 70 * 60), 1.2);
        // 60 minutes are exactly five pieces, so rounding up adds none.
        QCOMPARE(r.GetDiffHourEx(0, 60 * 60), 1.0);
    }

    // Lines are recomputed one by one by id: a stopped line and an hour line of the same
    // room keep their own values; a stopped service is never touched.
    void recomputeBill_data() { TestDb::AddKinds(); }
    void recomputeBill()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        ResetRunState();
        DbAdo &db = *env.Db();
        // Every running line is charged up to this instant, so moving it changes all the
        // recomputed amounts below.
        Clock::SetFixed(At("2013-01-06 13:00"));
        // Each line starts with amount 1 and a sum equal to its price, so an untouched line is
        // recognised by keeping both.
        const char *insert = "Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, HourJF, RateType, "
                             "StopJS, XFDate, Amount, Price, SumP) Values (?, 'B1', ?, 'x', ?, ?, ?, ?, ?, ?, 1, ?, ?)";
        // An invalid QVariant is bound as SQL NULL, which must count as not stopped.
        const QVariant nullStop;
        auto add = [&](int id, const char *code, int mtlType, int isRoom, int hourJF, int rateType, QVariant stop,
                       const char *start, double price) {
            QVERIFY2(db.ExecuteSqlParams(insert, {id, code, mtlType, isRoom, hourJF, rateType, stop,
                                                  At(start), price, price}),
                     qPrintable(db.LastError()));
        };
        add(1, "101", 6, 1, 0, 0, 0, "2013-01-05 14:00", 100);   // by day: 1.5 days
        add(2, "101", 6, 1, 1, 0, 0, "2013-01-06 10:40", 30);    // by hour, same room: 3 hours
        add(3, "101", 6, 1, 0, 0, 1, "2013-01-01 14:00", 100);   // stopped: kept
        add(4, "102", 6, 1, 0, 1, nullStop, "2013-01-06 11:30", 0);  // rate type, StopJS NULL
        add(5, "102", 6, 1, 2, 0, 0, "2013-01-01 14:00", 7);     // neither rule: kept
        add(6, "S1", 1, 0, 0, 0, 0, "2013-01-06 12:00", 80);     // service: 60 min -> 2 clocks
        add(7, "S1", 1, 0, 0, 0, 1, "2013-01-06 08:00", 80);     // stopped service: kept
        add(8, "S2", 1, 0, 0, 0, 0, "2013-01-06 14:00", 80);     // starts later: nothing

        RecordsetPtr shippedRates = db.OpenRecordset("Select ID From YL_RateList");
        QVERIFY(shippedRates);
        // Counting the rates already present keeps the size check below independent of how many
        // the template holds.
        const int shipped = shippedRates->RecordCount();
        // The piece length is stored as 0 here, so this rate relies on the fallback to 12 minutes.
        QVERIFY(db.ExecuteSql("Insert Into YL_RateList (ID, Code, Name, JFPiece, Price0, Price1, Price2, Price3, "
                              "PointTimeA, PointTimeB, PointTimeC, OrderNo) Values "
                              "(9, '9', 'r', 0, 10, 20, 30, 40, '08:00:00', '12:00:00', '18:00:00', 1)"));
        QVERIFY(InitRateList(db));
        QCOMPARE(int(RateList().size()), shipped + 2);   // the default, the template's and this one
        QCOMPARE(RateList().front()->name, QStringLiteral("缺省计费"));
        QVERIFY(db.ExecuteSql("Update Hotel_XFMX Set RateType=9 Where ID=4"));

        JFOptions o;
        QString error;
        // Recomputes the room lines of the bill; the timed service lines are left to the next
        // call, here with clocks of 50 minutes.
        QVERIFY2(UpdateHotelPrice(db, "B1", o, &error), qPrintable(error));
        QVERIFY2(UpdateTimedPrice(db, "B1", o, 50, &error), qPrintable(error));

        RecordsetPtr rs = db.OpenRecordset("Select ID, Amount, Price, SumP, Remark From Hotel_XFMX Order By ID");
        QVERIFY(rs);
        QHash<int, QList<double>> got;
        QHash<int, QString> remark;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int id = rs->Fields("ID").Value().toInt();
            got[id] = {rs->Fields("Amount").Value().toDouble(), rs->Fields("Price").Value().toDouble(),
                       rs->Fields("SumP").Value().toDouble()};
            remark[id] = rs->Fields("Remark").Text();
        }
        QCOMPARE(got[1], QList<double>({1.5, 100, 150}));
        // 10:40 to 13:00 is 140 minutes, three started hours at 30.
        QCOMPARE(got[2], QList<double>({3, 30, 90}));
        QCOMPARE(got[3], QList<double>({1, 100, 100}));
        // The fee of 12 + 30 = 42 is kept as the sum. The 90 minutes count as 2 hours, and the
        // price is the average 42 / 2 = 21.
        QCOMPARE(got[4], QList<double>({2, 21, 42}));   // 11:30 to 13:00: 0.6 h at 20, 1 h at 30
        QVERIFY(remark[4].startsWith(QStringLiteral("[开始:11:30:00")));
        QCOMPARE(got[5], QList<double>({1, 7, 7}));
        QCOMPARE(got[6], QList<double>({2, 80, 160}));
        QCOMPARE(got[7], QList<double>({1, 80, 80}));
        // A service that starts after the clock gets amount and sum 0 but keeps its price.
        QCOMPARE(got[8], QList<double>({0, 80, 0}));

        // An empty bill code is refused, with a reason in the error text.
        QVERIFY(!UpdateHotelPrice(db, QString(), o, &error));
        QVERIFY(!error.isEmpty());
    }
};

SPADESK_TEST_MAIN(TestClsRate)
} // namespace tst_clsRate
#include "tst_clsRate.moc"
