// Header fields of the bill window: the front desk's discount, day and money fields acting
// on the working place (a small place of the test's own), the drop-down choices acting on
// the bill and its lines, and the staff lookup.

#include "Clock.h"
#include "OrderWindowFixture.h"

#include "RunState.h"
#include "TestMain.h"

#include <cmath>

namespace tst_orderfields
{
// A working place with the fields the header reads; it works out the amount due and the
// change as the front desk's place does.
class FakePlace : public OrderHotelMode
{
public:
    QMap<QString, QVariant> values;  // by lower-cased field name
    int Command() const override { return 1164; }
    int LineKind() const override { return 1; }
    QVariant PlaceValue(const QString &field) const override { return values.value(field.toLower()); }
    void SetPlaceValue(const QString &field, const QVariant &value) override
    {
        if (values.contains(field.toLower()))
            values[field.toLower()] = value;
    }
    void Load(dlgOrder &) override {}
    bool Ok(dlgOrder &) override { return true; }
    bool Save(dlgOrder &) override { return true; }
    double num(const char *f) const { return values.value(QString::fromLatin1(f).toLower()).toDouble(); }
    double DueMoney() const override { return num("TotalPrice") - num("YJMoney") - num("DJQMoney"); }
    double ChangeMoney() const override { return std::round((num("BKZFMoney") - DueMoney()) * 100) / 100; }
};

std::shared_ptr<FakePlace> place()
{
    auto p = std::make_shared<FakePlace>();
    for (const char *f : {"Agio", "HourJF", "PriceHour", "PriceDay", "OriginPrice", "Price", "YZDays", "XZDays", "PriceYJ",
                          "TotalPrice", "YJMoney", "BKZFMoney", "DJQMoney", "BeginDate"})
        p->values.insert(QString::fromLatin1(f).toLower(), 0);
    p->values["agio"] = 1;
    p->values["pricehour"] = 100;
    p->values["priceday"] = 300;
    p->values["priceyj"] = 200;
    p->values["totalprice"] = 450;
    return p;
}

class TestBw21Fields : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Enter in the front desk's fields: what the place holds and the header shows after it.
    void hotelEnter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hourJF");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("placeAfter");  // "field=value;..." of the place
        QTest::addColumn<QString>("shown");       // "field=text;..." of the header
        QTest::addRow("days 3") << "yzdays" << "3" << 0 << 1 << "yzdays=3;yjmoney=600;totalprice=450" << "YJMoney=600;YDLKDate=2024-05-09 10:00:00";
        QTest::addRow("days 2.5 to even") << "yzdays" << "2.5" << 0 << 1 << "yzdays=2;yjmoney=400" << "YJMoney=400;YDLKDate=2024-05-08 10:00:00";
        QTest::addRow("days 3.5 to even") << "YZDays" << "3.5" << 0 << 1 << "yzdays=4;yjmoney=800" << "YJMoney=800;YDLKDate=2024-05-10 10:00:00";
        QTest::addRow("days empty") << "yzdays" << "" << 0 << 1 << "yzdays=0;yjmoney=0;totalprice=450" << "YJMoney=0;YDLKDate=2024-05-06 10:00:00";
        QTest::addRow("more days") << "xzdays" << "1" << 0 << 1 << "xzdays=1;yzdays=0;yjmoney=200" << "YJMoney=200;YDLKDate=2024-05-07 10:00:00";
        QTest::addRow("discount by hour") << "agio" << "0.8" << 1 << 1 << "agio=0.8;originprice=100;price=80" << "Price=80";
        QTest::addRow("discount by day") << "agio" << "0.8" << 0 << 1 << "agio=0.8;originprice=300;price=240" << "Price=240";
        QTest::addRow("discount 85 refused") << "agio" << "85" << 0 << -1 << "agio=1;price=0" << "";
        QTest::addRow("discount 0 refused") << "agio" << "0" << 0 << -1 << "agio=1;price=0" << "";
        QTest::addRow("paid") << "bkzfmoney" << "500" << 0 << 1 << "bkzfmoney=500" << "ZLMoney=50;SSMoney=450";
        QTest::addRow("voucher") << "djqmoney" << "50" << 0 << 1 << "djqmoney=50" << "ZLMoney=-400;SSMoney=400";
        QTest::addRow("total by hand") << "totalprice" << "700" << 0 << 1 << "totalprice=700" << "TotalPrice=700;PriceYJ=200";
        QTest::addRow("begin time") << "begindate" << "2024-05-06 23:50:00" << 0 << 1 << "" << "RemainTimes=2024-05-07 00:18:48";
        QTest::addRow("begin time no date") << "begindate" << "abc" << 0 << 1 << "" << "";
        QTest::addRow("other field") << "remark" << "x" << 0 << 0 << "" << "";
    }
    void hotelEnter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, hourJF);
        QFETCH(int, result);
        QFETCH(QString, placeAfter);
        QFETCH(QString, shown);
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        login();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        RecordingMsgService msgs;
        Window w(db, 41);
        QVERIFY(w.ok);
        auto p = place();
        p->values["hourjf"] = hourJF;
        w.ctl.HotelMode = p;
        QMap<QString, QString> header;
        w.ctl.ShowFieldText = [&](const QString &f, const QString &t) { header[f] = t; };
        w.ctl.HeaderFieldNames = [] { return QStringList{QStringLiteral("TotalPrice"), QStringLiteral("PriceYJ"), QStringLiteral("Remark")}; };
        auto ln = clsMtl::New();
        ln->SetAgio(1);
        w.ctl.Lines = {ln};

        QCOMPARE(w.ctl.HotelFieldEnter(field, typed), result);
        for (const QString &pair : placeAfter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(QLatin1Char('='));
            QVERIFY2(qFuzzyCompare(1 + p->values.value(kv[0]).toDouble(), 1 + kv[1].toDouble()),
                     qPrintable(kv[0] + QStringLiteral(" = ") + p->values.value(kv[0]).toString()));
        }
        QMap<QString, QString> expected;
        for (const QString &pair : shown.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            expected.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QCOMPARE(header, expected);
        if (field == QLatin1String("agio"))
            QCOMPARE(ln->Agio(), result == 1 ? 0.8 : 1.0);  // the lines follow the place's discount
    }

    // The guest typed at the front desk: a member by name, a party by code, or the one
    // chosen in the list when the text finds none; the guest's discount prices the place and
    // the lines. Nothing chosen, or outside the front desk: nothing taken.
    void hotelGuest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");  // the list's answer; "" cancels it
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("guest");   // "code/name/tel/grade/agio/price" of the place after
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s member by name", engine)
                << kind << "customer" << "王五" << "" << true << "M01/王五/139/金卡/0.8/240";
            QTest::addRow("%s member chosen", engine)
                << kind << "Customer" << "王" << "M01" << true << "M01/王五/139/金卡/0.8/240";
            QTest::addRow("%s list cancelled", engine) << kind << "customer" << "赵" << "" << true << "////1/0";
            QTest::addRow("%s party by code", engine)
                << kind << "vender" << "V01" << "" << true << "V01/供应商甲///1/0";
            QTest::addRow("%s not at the front desk", engine) << kind << "customer" << "王五" << "" << false << "";
        }
    }
    void hotelGuest()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(bool, front);
        QFETCH(QString, guest);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        login();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, Tel, MemGrade, YHAgio) Values (71, 'M01', '王五', '139', '金卡', 0.8)"));
        QVERIFY(db.ExecuteSql("Insert Into Pub_Vender (ID, Code, Name) Values (72, 'V01', '供应商甲')"));
        Window w(db, 41);
        QVERIFY(w.ok);
        auto p = place();
        for (const char *f : {"CustomerCode", "Customer", "Tel", "CusGrade"})
            p->values.insert(QString::fromLatin1(f).toLower(), QString());
        if (front)
            w.ctl.HotelMode = p;
        QMap<QString, QString> header;
        w.ctl.ShowFieldText = [&](const QString &f, const QString &t) { header[f] = t; };
        auto ln = clsMtl::New();
        ln->SetAgio(1);
        w.ctl.Lines = {ln};
        int asked = 0;
        const bool taken = w.ctl.HotelGuestEnter(field, typed, [&](const QString &, QString &code, const QString &) {
            ++asked;
            code = picked;
            return !picked.isEmpty();
        });
        QCOMPARE(taken, front && !guest.startsWith(QLatin1Char('/')));
        QCOMPARE(asked, front && (typed == QStringLiteral("王") || typed == QStringLiteral("赵")) ? 1 : 0);
        if (!front)
            return;
        auto text = [&](const char *f) { return p->values.value(QString::fromLatin1(f).toLower()).toString(); };
        QCOMPARE(QStringList({text("CustomerCode"), text("Customer"), text("Tel"), text("CusGrade"), text("Agio"),
                              text("Price")}).join(QLatin1Char('/')),
                 guest);
        QCOMPARE(ln->Agio(), p->values.value(QStringLiteral("agio")).toDouble());
        if (taken)
            QCOMPARE(header.value(QStringLiteral("Customer")), guest.section(QLatin1Char('/'), 1, 1));
    }

    // Outside the front desk the place's fields change nothing; the discount is the bill's.
    void ordinaryEnter()
    {
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo &db = *env.Db();
        login();
        Window w(db, 41);
        int shown = 0;
        w.ctl.ShowFieldText = [&](const QString &, const QString &) { ++shown; };
        for (const char *f : {"yzdays", "xzdays", "bkzfmoney", "djqmoney", "totalprice"})
            QCOMPARE(w.ctl.HotelFieldEnter(QString::fromLatin1(f), QStringLiteral("3")), 1);
        QCOMPARE(w.ctl.HotelFieldEnter(QStringLiteral("agio"), QStringLiteral("0.8")), 0);
        QCOMPARE(shown, 0);
    }

    // Drop-down choices on both engines: discount types and member grades by their own
    // tables, invoice kinds, change types, payment kinds, hourly charging, the staff lookup.
    void choices_data() { TestDb::AddKinds(); }
    void choices()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY2(db.ExecuteSqlParams("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name, Agio, Remark, InOutType) Values "
                                    "(90005, 40, 'Z1', '九折', 0.9, '饮料:0.8;', 0), (90006, 40, 'Z2', '坏折', 85, '', 0), "
                                    "(90007, 41, 'C1', '报损', 1, '', -1), (90008, 32, 'E01', '王五', 1, '', 0)",
                                    {}), qPrintable(db.LastError()));
        QVERIFY(db.ExecuteSqlParams("Insert Into Mem_Grade (ID, Code, Name, Agio, Remark) Values (90005, 'VIP', '贵宾', 0.7, '')", {}));
        Window w(db, 41);
        QVERIFY(w.ok);
        auto g1 = line("G1", 1, 10);
        w.enter({g1});
        QMap<QString, QString> header;
        w.ctl.ShowFieldText = [&](const QString &f, const QString &t) { header[f] = t; };
        QMap<QString, bool> hidden;
        w.ctl.HideLineColumn = [&](const QString &key, bool h) { hidden[key] = h; };

        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("agiotype"), QStringLiteral("九折"), 90005));
        QCOMPARE(w.ctl.Order().Agio, 0.9);
        QCOMPARE(w.ctl.Order().Remark, QStringLiteral("饮料:0.8;"));
        QCOMPARE(w.ctl.Order().AgioType, QStringLiteral("九折"));
        QCOMPARE(g1->Agio(), 0.9);
        QCOMPARE(header.value("Agio"), QStringLiteral("0.9"));
        // A dictionary discount that is no factor is refused; the bill keeps its discount.
        QVERIFY(!w.ctl.HeaderChoice(QStringLiteral("agiotype"), QStringLiteral("坏折"), 90006));
        QCOMPARE(w.ctl.Order().Agio, 0.9);
        QVERIFY(msgs.LastText().contains(QStringLiteral("折扣")));
        // A member grade is read from the grade table, not the dictionary row of that id.
        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("MemGrade"), QStringLiteral("贵宾"), 90005));
        QCOMPARE(w.ctl.Order().Agio, 0.7);
        QCOMPARE(g1->Agio(), 0.7);
        // A discount type without a row is no discount.
        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("agiotype"), QStringLiteral("无"), 99));
        QCOMPARE(w.ctl.Order().Agio, 1.0);

        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("invoicetype"), QStringLiteral("增值税发票"), 2));
        QCOMPARE(w.ctl.Order().Cess, 17.0);
        QCOMPARE(g1->Cess, 17.0);
        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("invoicetype"), QStringLiteral("普通发票"), 1));
        QCOMPARE(w.ctl.Order().Cess, 0.0);
        QCOMPARE(g1->Cess, 0.0);

        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("changetype"), QStringLiteral("报损"), 90007));
        QCOMPARE(w.ctl.Order().ChangeType, QStringLiteral("报损"));
        QCOMPARE(w.ctl.Order().InOutType, -1);
        QCOMPARE(header.value("InOutType"), QStringLiteral("出仓类"));
        QVERIFY(!w.ctl.HeaderChoice(QStringLiteral("changetype"), QStringLiteral("无"), 99));

        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("sktype"), QStringLiteral("预收款"), 1));
        QCOMPARE(hidden, (QMap<QString, bool>{{"YSFMoney", true}, {"YTMoney", true}, {"WSFMoney", true}}));
        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("sktype"), QStringLiteral("应收款"), 0));
        QCOMPARE(hidden, (QMap<QString, bool>{{"YSFMoney", false}, {"YTMoney", false}, {"WSFMoney", false}}));

        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("moneytype"), QStringLiteral("美元"), 0));
        QCOMPARE(g1->MoneyType, QStringLiteral("美元"));

        // Staff: found by code in dictionary 32 only; the name becomes the bill's.
        QCOMPARE(w.ctl.FindEmployee(QStringLiteral("E01")), QStringLiteral("王五"));
        QCOMPARE(w.ctl.FindEmployee(QStringLiteral("Z1")), QString());
        QCOMPARE(w.ctl.FindEmployee(QStringLiteral("E01' Or '1'='1")), QString());
        w.ctl.SetEmpMan(QStringLiteral("王五"));
        QCOMPARE(w.ctl.Order().EmpMan, QStringLiteral("王五"));

        // At the front desk: the grade's discount goes to the place too, the staff name does
        // not go to the bill, and hourly charging prices the place by the hour.
        auto p = place();
        p->values["agio"] = 0;
        w.ctl.HotelMode = p;
        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("hourjf"), QStringLiteral("1"), 1));
        QCOMPARE(p->values["price"].toDouble(), 100.0);
        QCOMPARE(p->values["agio"].toDouble(), 1.0);
        QVERIFY(w.ctl.HeaderChoice(QStringLiteral("memgrade"), QStringLiteral("贵宾"), 90005));
        QCOMPARE(p->values["agio"].toDouble(), 0.7);
        w.ctl.SetEmpMan(QStringLiteral("赵六"));
        QCOMPARE(w.ctl.Order().EmpMan, QStringLiteral("王五"));
    }
};

SPADESK_TEST_MAIN(TestBw21Fields)
} // namespace tst_orderfields
#include "tst_orderfields.moc"
