// The manager of reservations and guest bills without its window, on both engines: its
// list configuration and modes, the list query with its filter, the detail-cell write, the
// deletion of reservations with the freeing of their places (and the upkeep's expiry by
// the same rule), and the place object a list row opens.

#include "DbAdo.h"
#include "OrderMng.h"
#include "Recordset.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlHotelUpkeep.h"

#include <QtTest>

namespace tst_ordermng
{
bool addPlace(DbAdo &db, int id, const QString &code, int state, const QString &billCode = QString())
{
    return db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel (ID, Code, Name, State, BillCode) Values (?, ?, ?, ?, ?)"),
                               {id, code, code, state, billCode.isEmpty() ? QVariant() : QVariant(billCode)});
}

bool addBooking(DbAdo &db, int id, const QString &code, const QString &billCode, const QDateTime &billDate,
                const QString &customer = QStringLiteral("张三"))
{
    return db.ExecuteSqlParams(QStringLiteral("Insert Into Hotel_Order (ID, Code, BillCode, BillDate, BeginDate, RemainTimes, "
                                              "Customer, CusCount) Values (?, ?, ?, ?, ?, ?, ?, 2)"),
                               {id, code, billCode, billDate, billDate, billDate.addDays(1), customer});
}

int count(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    return rs && !rs->Eof() ? int(Vb::Val(Vb::CStr(rs->Value(0)))) : -1;
}

int stateOf(DbAdo &db, const QString &code)
{
    return count(db, QStringLiteral("Select State From Hotel Where Code=?"), {code});
}

QStringList codes(DbAdo &db, const OrderMngSql &q)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordsetParams(q.Sql, q.Params);
    if (!rs)
        return {QStringLiteral("<failed: ") + db.LastError() + QLatin1Char('>')};
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(QStringLiteral("BillCode")).Text();
    return out;
}

const QStringList kListKeys{QStringLiteral("ID"), QStringLiteral("BillCode"), QStringLiteral("Code"),
                            QStringLiteral("Customer"), QStringLiteral("CusCount")};

class TestOrderMng : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }

    // The installed lists: reservations, bills on account and settled bills, each in its mode.
    void configAndModes_data() { TestDb::AddKinds(); }
    void configAndModes()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        const struct { int id; OrderMngConfig::Mode mode; const char *source; } lists[] = {
            {34, OrderMngConfig::Booking, "Hotel_Order"}, {44, OrderMngConfig::Booking, "Hotel_Order"},
            {33, OrderMngConfig::Bill, "v_HotelGZ"},      {43, OrderMngConfig::Bill, "v_HotelGZ"},
            {36, OrderMngConfig::History, "v_HotelHistory"}, {46, OrderMngConfig::History, "v_HotelHistory"}};
        for (const auto &l : lists) {
            OrderMngConfig c;
            QVERIFY2(LoadOrderMngConfig(*gDbSys, l.id, c), qPrintable(QString::number(l.id)));
            QCOMPARE(c.ModeOf(), l.mode);
            QCOMPARE(c.TableGroup, QString::fromLatin1(l.source));
            // Every list source and detail table is there to read.
            OrderMngSql q;
            OrderMngFilter f{QDate(2024, 1, 1), QDate(2024, 1, 2), {}, OrderMngFilter::None, {}};
            QVERIFY(BuildOrderMngSql(c, f, {}, q, nullptr));
            QVERIFY2(env.Db()->OpenRecordsetParams(q.Sql, q.Params), qPrintable(env.Db()->LastError()));
            if (!c.TableName.isEmpty())
                QVERIFY(env.Db()->TableColumns(c.TableName).join(QLatin1Char(',')).contains(c.ChildKey, Qt::CaseInsensitive));
        }
        OrderMngConfig none;
        QVERIFY(!LoadOrderMngConfig(*gDbSys, 999999, none));
        QCOMPARE(none.ListId, 999999);
        QVERIFY(!none.Loaded);

        QCOMPARE(OrderMngPlaceTable(21, 0), QStringLiteral("Hotel"));
        QCOMPARE(OrderMngPlaceTable(22, 1), QStringLiteral("ZQ_Table"));
        QCOMPARE(OrderMngPlaceTable(24, 0), QStringLiteral("YL_Hotel"));
        QCOMPARE(OrderMngPlaceTable(29, 1), QStringLiteral("Hotel"));
        QCOMPARE(OrderMngPlaceTable(29, 0), QStringLiteral("YL_SP"));
        QCOMPARE(OrderMngPlaceTable(27, 0), QStringLiteral("Hotel"));
    }

    // The date range takes whole days; the field part compares by value or by containment,
    // with the typed text bound (a quote finds its row instead of breaking the statement).
    void listQuery_data() { TestDb::AddKinds(); }
    void listQuery()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QDate day(2024, 5, 10);
        QVERIFY(addBooking(db, 9001, "T1", "YD1", QDateTime(day, QTime(0, 0))));
        QVERIFY(addBooking(db, 9002, "T2", "YD2", QDateTime(day.addDays(1), QTime(23, 59, 59)), QStringLiteral("O'Neil")));
        QVERIFY(addBooking(db, 9003, "T3", "YD3", QDateTime(day.addDays(2), QTime(0, 0))));
        QVERIFY(addBooking(db, 9004, "T4", "YD4", QDateTime(day.addDays(-1), QTime(23, 59, 59))));
        OrderMngConfig c;
        c.ListId = 34;
        c.TableGroup = QStringLiteral("Hotel_Order");
        OrderMngSql q;
        QString why;

        OrderMngFilter f{day, day.addDays(1), {}, OrderMngFilter::None, {}};
        QVERIFY(BuildOrderMngSql(c, f, kListKeys, q, &why));
        QCOMPARE(codes(db, q), QStringList({"YD2", "YD1"}));  // newest first
        f.Start = day.addDays(3);
        QVERIFY(BuildOrderMngSql(c, f, kListKeys, q, &why));
        QCOMPARE(codes(db, q), QStringList());

        f = {day.addDays(-5), day.addDays(5), QStringLiteral("customer"), OrderMngFilter::Contains, QStringLiteral("'Nei")};
        QVERIFY(BuildOrderMngSql(c, f, kListKeys, q, &why));
        QCOMPARE(codes(db, q), QStringList({"YD2"}));
        f = {day.addDays(-5), day.addDays(5), QStringLiteral("ID"), OrderMngFilter::Equal, 9003};
        QVERIFY(BuildOrderMngSql(c, f, kListKeys, q, &why));
        QCOMPARE(codes(db, q), QStringList({"YD3"}));

        // A field the list does not have is refused, whatever it holds.
        f.Key = QStringLiteral("1=1 Or Code");
        QVERIFY(!BuildOrderMngSql(c, f, QStringList(kListKeys) << f.Key, q, &why));
        f.Key = QStringLiteral("Remark");
        QVERIFY(!BuildOrderMngSql(c, f, kListKeys, q, &why));
        QVERIFY(why.contains(QStringLiteral("Remark")));

        // A stored select takes the condition after its own, without an order.
        c.TableGroup = QStringLiteral("Select * From Hotel_Order Where CusCount=2 ");
        f = {day, day, {}, OrderMngFilter::None, {}};
        QVERIFY(BuildOrderMngSql(c, f, kListKeys, q, &why));
        QVERIFY(q.Sql.startsWith(QStringLiteral("select * from hotel_order where cuscount=2 And BillDate")));
        QVERIFY(!q.Sql.contains(QStringLiteral("Order By")));
        QCOMPARE(codes(db, q), QStringList({"YD1"}));
        // The history list names its source; a select there is no name.
        c.ListId = 36;
        QVERIFY(!BuildOrderMngSql(c, f, kListKeys, q, &why));
    }

    // Detail cells go into the detail table by ID with bound values, the key checked against
    // the grid's columns; ID, OrderNo, unknown keys, an empty code and a number that is none
    // are refused with nothing written.
    void cellWrite_data() { TestDb::AddKinds(); }
    void cellWrite()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Name, Remark, TotalPrice, CusCount) "
                              "Values (9101, 'KD1', 'T1', 'T1', 'r', 10, 1)"));
        const QStringList keys{"ID", "OrderNo", "Code", "Name", "Remark", "CusCount", "FlagF", "TotalPrice"};
        const auto write = [&](const char *key, int type, const QString &text, const QString &name = QString()) {
            OrderMngCellEdit e;
            e.Key = QLatin1String(key);
            e.DataType = type;
            e.Id = 9101;
            e.Text = text;
            e.Data = text;
            e.Name = name;
            QString why;
            const bool ok = WriteOrderMngCell(db, QStringLiteral("Hotel_BKKD"), keys, e, &why);
            return ok ? QString() : why.isEmpty() ? QStringLiteral("<no reason>") : why;
        };
        const auto value = [&](const char *col) {
            RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ") + QLatin1String(col) + QStringLiteral(" From Hotel_BKKD Where ID=9101"));
            return rs ? Vb::CStr(rs->Value(0)) : QString();
        };

        QCOMPARE(write("Remark", 8, QStringLiteral("it's; --")), QString());
        QCOMPARE(value("Remark"), QStringLiteral("it's; --"));
        QCOMPARE(write("CusCount", 3, QStringLiteral("3")), QString());
        QCOMPARE(value("CusCount").toInt(), 3);
        QCOMPARE(write("FlagF", 11, QStringLiteral("1")), QString());
        QCOMPARE(value("FlagF").toInt(), 1);
        QCOMPARE(write("FlagF", 11, QStringLiteral("yes")), QString());
        QCOMPARE(value("FlagF").toInt(), 0);
        QCOMPARE(write("Code", 8, QStringLiteral("T2"), QStringLiteral("二号")), QString());
        QCOMPARE(value("Code") + value("Name"), QStringLiteral("T2二号"));
        QCOMPARE(write("Code", 8, QStringLiteral("T3")), QString());
        QCOMPARE(value("Code") + value("Name"), QStringLiteral("T3二号"));

        for (const auto &[key, type, text] : std::initializer_list<std::tuple<const char *, int, QString>>{
                 {"Code", 8, QStringLiteral("  ")},
                 {"CusCount", 3, QStringLiteral("1; Delete From Hotel_BKKD")},
                 {"TotalPrice", 5, QStringLiteral("inf")},
                 {"ID", 3, QStringLiteral("5")},
                 {"OrderNo", 3, QStringLiteral("5")},
                 {"BillCode", 8, QStringLiteral("X")},
                 {"Remark=Null, Name", 8, QStringLiteral("X")}}) {
            QVERIFY2(!write(key, type, text).isEmpty(), key);
        }
        QCOMPARE(value("Code") + value("Remark") + value("CusCount") + value("BillCode") + value("TotalPrice"),
                 QStringLiteral("T3it's; --3KD110"));
    }

    // Deleting reservations frees a reserved place only while no other reservation holds
    // it, in the same transaction; a reservation another till changed stops the whole delete.
    void deleteBookings_data() { TestDb::AddKinds(); }
    void deleteBookings()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        QVERIFY(addPlace(db, 9001, "T1", 2, "YD1"));
        QVERIFY(addPlace(db, 9002, "T2", 2, "YD2"));
        QVERIFY(addPlace(db, 9003, "T3", 1, "KD3"));
        QVERIFY(addBooking(db, 9001, "T1", "YD1", now));
        QVERIFY(addBooking(db, 9002, "T2", "YD2", now));
        QVERIFY(addBooking(db, 9012, "T2", "YD12", now.addDays(3)));
        QVERIFY(addBooking(db, 9003, "T3", "YD3", now));
        QString why;
        QVERIFY2(DeleteOrderMngBookings(db, "Hotel_Order", "Hotel",
                                        {{9001, "T1", "YD1"}, {9002, "T2", "YD2"}, {9003, "T3", "YD3"}}, &why),
                 qPrintable(why));
        QCOMPARE(count(db, "Select Count(*) From Hotel_Order Where ID In (9001, 9002, 9003)"), 0);
        QCOMPARE(stateOf(db, "T1"), 0);
        QCOMPARE(stateOf(db, "T2"), 2);  // still reserved for YD12
        QCOMPARE(stateOf(db, "T3"), 1);  // a guest is in: not touched

        // The last reservation goes: the place is free. A list without a place table frees none.
        QVERIFY(addBooking(db, 9004, "T1", "YD4", now));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=2 Where Code='T1'"));
        QVERIFY(DeleteOrderMngBookings(db, "Hotel_Order", QString(), {{9004, "T1", "YD4"}}, &why));
        QCOMPARE(stateOf(db, "T1"), 2);
        QVERIFY(DeleteOrderMngBookings(db, "Hotel_Order", "Hotel", {{9012, "T2", "YD12"}}, &why));
        QCOMPARE(stateOf(db, "T2"), 0);

        // Changed since it was listed (another place now): nothing of the delete stays.
        QVERIFY(addBooking(db, 9005, "T1", "YD5", now));
        QVERIFY(addBooking(db, 9006, "T2", "YD6", now));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=2 Where Code In ('T1', 'T2')"));
        QVERIFY(db.ExecuteSql("Update Hotel_Order Set Code='T3' Where ID=9006"));
        QVERIFY(!DeleteOrderMngBookings(db, "Hotel_Order", "Hotel", {{9005, "T1", "YD5"}, {9006, "T2", "YD6"}}, &why));
        QVERIFY(why.contains(QStringLiteral("YD6")));
        QCOMPARE(count(db, "Select Count(*) From Hotel_Order Where ID In (9005, 9006)"), 2);
        QCOMPARE(stateOf(db, "T1"), 2);
    }

    // The upkeep's expiry of self-cancelling reservations follows the same rule.
    void upkeepKeepsHeldPlace_data() { TestDb::AddKinds(); }
    void upkeepKeepsHeldPlace()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        QVERIFY(addPlace(db, 9001, "T1", 2, "YD1"));
        QVERIFY(addPlace(db, 9002, "T2", 2, "YD2"));
        // Two self-cancelling reservations that ran out an hour ago.
        QVERIFY(addBooking(db, 9001, "T1", "YD1", now.addDays(-2)));
        QVERIFY(addBooking(db, 9002, "T2", "YD2", now.addDays(-2)));
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Update Hotel_Order Set RemainTimes=?, AutoCancel=1 Where ID In (9001, 9002)"),
                                    {now.addSecs(-3600)}));
        QVERIFY(addBooking(db, 9003, "T2", "YD3", now.addDays(2)));
        QString why;
        QVERIFY2(UpdateHotelOrder(db, "Hotel", &why), qPrintable(why));
        QCOMPARE(count(db, "Select Count(*) From Hotel_Order Where ID In (9001, 9002)"), 0);
        QCOMPARE(stateOf(db, "T1"), 0);
        QCOMPARE(stateOf(db, "T2"), 2);
    }

    // A list row as the bill window gets it: a place with an open bill is not opened again,
    // a reservation keeps its code (FlagF 3), a bill on account pays only what is on account.
    void placeOfRow_data() { TestDb::AddKinds(); }
    void placeOfRow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addPlace(db, 9001, "T1", 1, "KD1"));
        QVERIFY(addPlace(db, 9002, "T2", 2, "YD2"));
        QVERIFY(addBooking(db, 9001, "T1", "YD1", QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch())));
        QVERIFY(addBooking(db, 9002, "T2", "YD2", QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch())));
        QString why;
        QVERIFY(!OrderMngPlace(db, "Hotel", "Hotel_Order", "T1", "YD1", {}, 1162, 0, &why));
        QCOMPARE(why, QStringLiteral("T1已经开单,不能重复开单！"));
        clsHotelPtr p = OrderMngPlace(db, "Hotel", "Hotel_Order", "T2", "YD2", {}, 1162, 1, &why);
        QVERIFY2(p, qPrintable(why));
        QCOMPARE(p->BillCode, QStringLiteral("YD2"));
        QCOMPARE(p->FlagF, 0);
        QCOMPARE(p->IsHotel, 1);
        QCOMPARE(p->OrderCaption, QStringLiteral("预定入住"));
        p = OrderMngPlace(db, "Hotel", "Hotel_Order", "T1", "YD1", {}, 1163, 0, &why);
        QVERIFY(p);
        QCOMPARE(p->FlagF, 3);
        QVERIFY(!OrderMngPlace(db, "Hotel", "Hotel_Order", "T2", "YD9", {}, 1163, 0, &why));
        QVERIFY(why.contains(QStringLiteral("YD9")));

        QVERIFY(db.ExecuteSql("Insert Into Hotel_SFB (ID, BillCode, TotalPrice, YJMoney, GZMoney, JSState) "
                              "Values (9001, 'JZ1', 300, 50, 120, '挂账')"));
        p = OrderMngPlace(db, "Hotel", "v_HotelGZ", "T1", "JZ1", QStringLiteral("120"), 1166, 0, &why);
        QVERIFY2(p, qPrintable(why));
        QCOMPARE(p->YJMoney, 180.0);
        QCOMPARE(p->JSState, QStringLiteral("挂账"));
        p = OrderMngPlace(db, "Hotel", "v_HotelGZ", "T1", "JZ1", {}, 1166, 0, &why);
        QCOMPARE(p->YJMoney, 50.0);
        // The bill names its place by the place's own kind, not by the window's mode: a room
        // stays a room in a hand-tag window and a hand tag stays one in a room window.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, RelBillCode, Code, IsHotel) Values (9001, 'KD1', 'JZ1', 'T1', 1)"));
        p = OrderMngPlace(db, "Hotel", "v_HotelGZ", "T1", "JZ1", {}, 1166, 0, &why);
        QCOMPARE(p->IsHotel, 1);
        QVERIFY(db.ExecuteSql("Update Hotel_BKKD Set IsHotel=0 Where ID=9001"));
        p = OrderMngPlace(db, "Hotel", "v_HotelGZ", "T1", "JZ1", {}, 1166, 1, &why);
        QCOMPARE(p->IsHotel, 0);
    }
};

SPADESK_TEST_MAIN(TestOrderMng)
} // namespace tst_ordermng
#include "tst_ordermng.moc"
