// The sales reports held against the bills: the goods ranking (商品销售排行, run as the shipped
// analysis row asks, its period on the line time) and the business report's totals (客房营业统计
// and 消费结算排行) equal what the stored bills add up to, take-away sales (快餐外卖) included
// and voided bills left out, for a chosen day and after every step of generated days of
// openings, consumption, take-away sales, settlements and voids.

#include "Clock.h"
#include "RptConditions.h"
#include "RptFrontDeskDay.h"
#include "RptQuery.h"
#include "RunState.h"
#include "SeededCases.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlParmSet.h"
#include "mdlRptFrame.h"
#include "mdlRptHotel.h"

#include <QHash>
#include <QSet>
#include <QtTest>

namespace tst_rptsalesbills
{
using namespace RptFrontDeskDay;

const QDate kDay(2024, 3, 10);

void At(const QDate &day, int h, int m) { Clock::SetFixed(QDateTime(day, QTime(h, m))); }

qint64 Cents(double v) { return qRound64(v * 100); }

// What the stored bills of one day add up to, read row by row: a guest bill is sold when a
// payment that stands (not voided, no reversal) settled it (it names the payment, or it is a
// take-away stored under the payment's own code); its lines count on the day of their time,
// its total on the day of its payment.
struct Bills
{
    QHash<QString, qint64> goodsByName;  // goods lines (not room fees) by the line's day
    qint64 goods = 0;
    qint64 lines = 0;     // every line of the bills paid that day
    qint64 payments = 0;  // the payments of that day
    qint64 rooms = 0;     // the stays in rooms (IsHotel 1) paid that day

    static Bills Of(DbAdo &db, const QDate &day)
    {
        Bills b;
        QHash<QString, QDate> paidOn;  // payment code -> its day
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select BillCode, VoidFlag, BillDate, TotalPrice From Hotel_SFB"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            if (Vb::Val(rs->Fields(1).Text()) != 0)
                continue;
            const QDate on = Vb::CDate(rs->Fields(2).Text()).date();
            paidOn.insert(rs->Fields(0).Text(), on);
            if (on == day)
                b.payments += Cents(Vb::Val(rs->Fields(3).Text()));
        }
        QHash<QString, QDate> billPaidOn;
        rs = db.OpenRecordset(QStringLiteral("Select BillCode, RelBillCode, IsHotel, TotalPrice From Hotel_BKKD"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString code = rs->Fields(0).Text(), rel = rs->Fields(1).Text();
            const QString payment = rel.isEmpty() ? code : rel;
            if (!paidOn.contains(payment))
                continue;
            billPaidOn.insert(code, paidOn.value(payment));
            // A take-away started at a room is no stay.
            if (paidOn.value(payment) == day && Vb::Val(rs->Fields(2).Text()) == 1 && !rel.isEmpty())
                b.rooms += Cents(Vb::Val(rs->Fields(3).Text()));
        }
        rs = db.OpenRecordset(QStringLiteral("Select BillCode, IsRoom, CLName, SumP, XFDate From Hotel_XFMX"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString bill = rs->Fields(0).Text();
            if (!billPaidOn.contains(bill))
                continue;
            const qint64 sum = Cents(Vb::Val(rs->Fields(3).Text()));
            if (billPaidOn.value(bill) == day)
                b.lines += sum;
            if (Vb::Val(rs->Fields(1).Text()) == 0 && Vb::CDate(rs->Fields(4).Text()).date() == day) {
                b.goods += sum;
                b.goodsByName[rs->Fields(2).Text()] += sum;
            }
        }
        return b;
    }
};

// The goods ranking of a day as the report window runs its shipped row: the stored query
// with the period of the day on the row's date column. Name -> sales, or why it failed.
bool GoodsRanking(DbAdo &db, const QDate &day, QHash<QString, qint64> *byName, qint64 *total, QString *why)
{
    RecordsetPtr row = gDbSys ? gDbSys->OpenRecordset(QStringLiteral("Select SqlQuery, DateCode, SqlConType From AnlyList Where ID=2162"))
                              : nullptr;
    if (!row || row->Eof()) {
        *why = QStringLiteral("no shipped row 2162");
        return false;
    }
    RptPeriodInput in;
    in.conType = int(Vb::Val(row->Fields(2).Text()));
    in.dateColumn = row->Fields(1).Text();
    in.start = QDateTime(day, QTime(0, 0));
    in.end = QDateTime(day, QTime(23, 59, 59));
    in.now = in.end;
    QString period;
    bool skipAll = false;
    if (!RptPeriodCondition(in, period, &skipAll, why))
        return false;
    const QString sql = BuildAnlySql(row->Fields(0).Text(), period, QString(), nullptr);
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        *why = sql + QStringLiteral(": ") + db.LastError();
        return false;
    }
    *total = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint64 sum = Cents(Vb::Val(rs->Fields(QStringLiteral("SumCount")).Text()));
        if (sum != 0)
            (*byName)[rs->Fields(QStringLiteral("Name")).Text()] += sum;
        *total += sum;
    }
    return true;
}

// The "合计" row's column of a work table, in cents.
qint64 Total(DbAdo &db, const QString &base, const QString &col)
{
    return Cents(Money(db, QStringLiteral("Select ") + col + QStringLiteral(" From ") + RptWorkTable(db, base, 0) +
                               QStringLiteral(" Where Name='合计'")));
}

// Every figure of the day against the bills; empty when all agree, else what differs.
QString Disagreement(DbAdo &db, const QDate &day)
{
    const Bills bills = Bills::Of(db, day);
    QHash<QString, qint64> byName;
    qint64 ranked = 0;
    QString why;
    if (!GoodsRanking(db, day, &byName, &ranked, &why))
        return why;
    QHash<QString, qint64> sold;
    for (auto it = bills.goodsByName.cbegin(); it != bills.goodsByName.cend(); ++it)
        if (it.value() != 0)
            sold.insert(it.key(), it.value());
    QStringList differs;
    if (ranked != bills.goods || byName != sold)
        differs << QStringLiteral("商品销售排行 %1 for %2").arg(ranked).arg(bills.goods);
    QVariantMap parms;
    RptArgs a = DayArgs(db, day, &parms);
    if (!AnlyHotel(a, &why))
        return QStringLiteral("客房营业统计: ") + why;
    if (const qint64 rooms = Total(db, QStringLiteral("Anly_Hotel_BKLY"), QStringLiteral("DaySJSR")); rooms != bills.rooms)
        differs << QStringLiteral("客房营业统计 %1 for %2").arg(rooms).arg(bills.rooms);
    if (!AnlyHotelPHB(a, &why))
        return QStringLiteral("消费结算排行: ") + why;
    const qint64 items = Cents(Money(db, QStringLiteral("Select Sum(SumPrice) From ") + RptWorkTable(db, QStringLiteral("Anly_Hotel_PHB_I"), 0)));
    if (items != bills.lines)
        differs << QStringLiteral("消费结算排行 items %1 for %2").arg(items).arg(bills.lines);
    if (const qint64 modes = Total(db, QStringLiteral("Anly_Hotel_PHB_O"), QStringLiteral("SumPrice")); modes != bills.payments)
        differs << QStringLiteral("消费结算排行 modes %1 for %2").arg(modes).arg(bills.payments);
    return differs.join(QStringLiteral("; "));
}

class TestRptSalesBills : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gParmSet().MoneyLen = 2;
    }

    // A day of a hand tag and a room settled, take-away sales of 5.00 (and of 3.00 started at
    // a free room) and the room's settlement voided (that day or the next): the goods ranking
    // of the day is the hand tag's goods and the take-aways, to the cent, as the bills hold
    // them; the void's day shows nothing of the voided bill either, nor does the room report
    // count a stay.
    void rankingOfADay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("voidAfterDays");
        QTest::addColumn<bool>("storedBefore");  // the take-aways as earlier versions stored them
        for (int kind : {0, 1}) {
            const char *engine = kind ? "postgres" : "sqlite";
            QTest::addRow("%s void that day", engine) << kind << 0 << false;
            QTest::addRow("%s void the next day", engine) << kind << 1 << false;
            QTest::addRow("%s take-aways of an earlier version", engine) << kind << 0 << true;
        }
    }
    void rankingOfADay()
    {
        QFETCH(int, kind);
        QFETCH(int, voidAfterDays);
        QFETCH(bool, storedBefore);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QString error;
        At(kDay, 9, 0);
        QVERIFY2(Open(db, "A01", false, {Goods("D1", 2, 6), Goods("D2", 1, 15.5, 0.8)}, &error), qPrintable(error));
        At(kDay, 9, 30);
        QVERIFY2(Open(db, "101", true, {Goods("D1", 3, 6)}, &error), qPrintable(error));
        At(kDay, 12, 0);
        QVERIFY2(Settle(db, "A01", false, "cash", &error), qPrintable(error));
        At(kDay, 13, 0);
        QVERIFY2(Settle(db, "101", true, "cash", &error), qPrintable(error));
        At(kDay, 14, 0);
        QVERIFY2(TakeAway(db, "A02", false, "WM1", {Goods("D3", 2, 2.5)}, &error), qPrintable(error));
        QCOMPARE(Money(db, "Select TotalPrice From Hotel_SFB Where BillCode='WM1'"), 5.0);
        // One more started with a free room chosen: a sale, not a stay.
        At(kDay, 14, 30);
        QVERIFY2(TakeAway(db, "102", true, "WM2", {Goods("D4", 1, 3)}, &error), qPrintable(error));
        // Earlier versions left a take-away's bill as the place's row had it, not settled.
        if (storedBefore)
            QVERIFY(db.ExecuteSql("Update Hotel_BKKD Set RZState=NULL Where BillCode In ('WM1', 'WM2')"));

        const QDate voidDay = kDay.addDays(voidAfterDays);
        At(voidDay, 16, 0);
        RecordsetPtr b = db.OpenRecordset("Select BillCode, RelBillCode From Hotel_BKKD Where Code='101'");
        QVERIFY(b && !b->Eof());
        QVERIFY2(Void(db, b->Fields(1).Text(), b->Fields(0).Text(), &error), qPrintable(error));

        QHash<QString, qint64> byName;
        qint64 total = 0;
        QVERIFY2(GoodsRanking(db, kDay, &byName, &total, &error), qPrintable(error));
        const QHash<QString, qint64> want{{"D1", 1200}, {"D2", 1240}, {"D3", 500}, {"D4", 300}};
        QCOMPARE(byName, want);
        QCOMPARE(total, 3240);
        QCOMPARE(total, Bills::Of(db, kDay).goods);
        byName.clear();
        QVERIFY2(GoodsRanking(db, voidDay.addDays(voidAfterDays ? 0 : 1), &byName, &total, &error), qPrintable(error));
        QCOMPARE(total, 0);
        QVERIFY(byName.isEmpty());
        if (!storedBefore) {
            const QString differs = Disagreement(db, kDay) + Disagreement(db, voidDay);
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
        }
        // The room's stay voided, the day had none: the take-away at 102 is none either.
        QVariantMap parms;
        RptArgs a = DayArgs(db, kDay, &parms);
        QVERIFY2(AnlyHotel(a, &error), qPrintable(error));
        QCOMPARE(Total(db, "Anly_Hotel_BKLY", "DayFJS"), qint64(0));
        QCOMPARE(parms.value("ldzs").toInt(), 0);
    }

    // Generated days: random openings of rooms and hand tags with goods, consumption added,
    // take-away sales, settlements in cash and voids of settled bills, each a few minutes to
    // hours after the one before. After every step the goods ranking, the room business and
    // the settlement rankings of the step's day and of a day before equal the stored bills.
    void salesEqualTheBills_data() { TestDb::AddKinds(); }
    void salesEqualTheBills()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QStringList rooms, tags;
        for (auto [view, list] : {std::pair{QStringLiteral("v_Hotel"), &rooms}, std::pair{QStringLiteral("v_YL_SP"), &tags}}) {
            RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code From ") + view + QStringLiteral(" Where State=0 Order By Code"));
            for (; rs && !rs->Eof() && list->size() < 4; rs->MoveNext())
                *list << rs->Fields(0).Text();
        }
        QVERIFY(rooms.size() >= 2 && tags.size() >= 3);
        const QList<std::pair<const char *, double>> goods{{"D1", 6}, {"D2", 15.5}, {"D3", 9.9}, {"D4", 2.35}};
        const QList<double> agios{1, 1, 0.8, 0.95};

        SeededCases cases(6);
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            // Each case a fresh week of its own, on the same account set.
            QDateTime now(kDay.addDays(7 * c), QTime(8, 0));
            QDate firstDay = now.date();
            QSet<QString> open;  // places with an open bill ("R"/"T" + code)
            int takeAways = 0;
            for (int step = 0; step < 40; ++step) {
                cases.Step();
                now = now.addSecs(60 * cases.Int(5, 240));
                Clock::SetFixed(now);
                const auto someGoods = [&] {
                    QList<clsMtlPtr> lines;
                    for (int n = cases.Int(1, 2); n > 0; --n) {
                        const auto &[code, price] = cases.Pick(goods);
                        lines << Goods(code, cases.Int(1, 3), price, cases.Pick(agios));
                    }
                    return lines;
                };
                QString error;
                const int what = cases.Int(0, 9);
                if (what <= 2) {
                    const bool room = cases.Chance(0.5);
                    const QString code = cases.Pick(room ? rooms : tags);
                    const QString key = (room ? QStringLiteral("R") : QStringLiteral("T")) + code;
                    if (open.contains(key)) {
                        cases.Note(QStringLiteral("add ") + code);
                        QVERIFY2(AddGoods(db, code, room, someGoods(), &error), cases.Where(error).constData());
                    } else if (Place(db, code, PlaceView(room)).State == 0) {  // a place free to open
                        cases.Note(QStringLiteral("open ") + code);
                        QVERIFY2(Open(db, code, room, someGoods(), &error), cases.Where(error).constData());
                        open.insert(key);
                    }
                } else if (what <= 5 && !open.isEmpty()) {
                    const QString key = cases.Pick(open.values());
                    cases.Note(QStringLiteral("settle ") + key);
                    QVERIFY2(Settle(db, key.mid(1), key.startsWith(QLatin1Char('R')), "cash", &error), cases.Where(error).constData());
                    open.remove(key);
                } else if (what <= 7) {
                    const QString code = QStringLiteral("WM%1-%2").arg(c).arg(++takeAways);
                    cases.Note(QStringLiteral("take-away ") + code);
                    const bool room = cases.Chance(0.3);
                    QVERIFY2(TakeAway(db, cases.Pick(room ? rooms : tags), room, code, someGoods(), &error),
                             cases.Where(error).constData());
                } else {
                    // A settled bill, voided: its payment's code and one guest bill it settled.
                    QList<std::pair<QString, QString>> settled;
                    RecordsetPtr rs = db.OpenRecordset(
                        "Select P.BillCode, B.BillCode From Hotel_SFB P, Hotel_BKKD B Where Coalesce(P.VoidFlag,0)=0 And "
                        "(B.RelBillCode=P.BillCode Or (B.BillCode=P.BillCode And Coalesce(B.RelBillCode,'')=''))");
                    for (; rs && !rs->Eof(); rs->MoveNext())
                        settled.append({rs->Fields(0).Text(), rs->Fields(1).Text()});
                    if (settled.isEmpty())
                        continue;
                    const auto &[payment, bill] = cases.Pick(settled);
                    cases.Note(QStringLiteral("void ") + payment);
                    QVERIFY2(Void(db, payment, bill, &error), cases.Where(error).constData());
                }
                const QDate earlier = firstDay.addDays(cases.Int(0, int(firstDay.daysTo(now.date()))));
                for (const QDate &day : {now.date(), earlier}) {
                    const QString differs = Disagreement(db, day);
                    QVERIFY2(differs.isEmpty(), cases.Where(day.toString(Qt::ISODate) + QStringLiteral(": ") + differs).constData());
                }
            }
            // The places left open are settled, so that the next case finds them free.
            for (const QString &key : std::as_const(open)) {
                QString error;
                QVERIFY2(Settle(db, key.mid(1), key.startsWith(QLatin1Char('R')), "cash", &error), cases.Where(error).constData());
            }
        }
    }
};

SPADESK_TEST_MAIN(TestRptSalesBills)
}  // namespace tst_rptsalesbills
#include "tst_rptsalesbills.moc"
