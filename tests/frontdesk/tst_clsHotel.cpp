// The place object: settlement amounts, prices, elapsed time, tile and detail texts, the
// linked places read from the account set, the copy and the over-time warning.

#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "Money.h"
#include "TestMain.h"
#include "clsHotel.h"
#include "clsMtl.h"
#include "mdlParmSet.h"

#include <QtTest>

namespace tst_clsHotel
{
// Sets the place object's fields directly and compares what its methods derive from them, with
// data tables for money, elapsed time and overtime. The clock is frozen at kNow before each case,
// so start times made by Ago and the expected texts count from one instant. Rounding follows the
// shared gParmSet().MoneyLen, which the money tables set before they compute. The database tests
// open an account set for an engine, then pass rows through the object with Serial, ReadAll and
// GetChildCodeList and compare fields.
const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0, 30));
// Keeps the 30 seconds of kNow, so the distance to the clock is a whole number of minutes: Ago(59)
// is 14:01:30. A negative count gives a time still to come, so Ago(-10) is 15:10:30.
QString Ago(int minutes) { return kNow.addSecs(-60 * minutes).toString("yyyy-MM-dd HH:mm:ss"); }

// QtTest pairs a slot with the table filled by the slot of the same name plus _data. Each QFETCH
// must name a column of that table with the same type, or the case aborts.
class TestClsHotel : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and again before every data row, so no row
    // starts from the clock or run state another row left.
    void init()
    {
        ResetRunState();
        Clock::SetFixed(kNow);
    }

    void newObject()
    {
        clsHotel h;
        QCOMPARE(h.YZDays, 1);
        QCOMPARE(h.Agio, 1.0);
        QCOMPARE(h.CusCount, 1);
        QCOMPARE(h.GetStrState(), QStringLiteral("可供"));
        QCOMPARE(h.SSMoney(), 0.0);
        h.Code = "101";
        // With only a code set, the tile text is the code alone, with no separators for the absent
        // parts.
        QCOMPARE(h.GetCellText(), QStringLiteral("101"));
        // 7 is a state without a text, and the lookup answers with an empty string.
        h.State = 7;
        QCOMPARE(h.GetStrState(), QString());
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("jsState");
        QTest::addColumn<QString>("skMode");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("onAccount");
        QTest::addColumn<int>("returnDeposit");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("change");  // tendered 0
        // Due is total less deposit, 100 - 300 = -200. Change is tendered less due, 0 - (-200) =
        // 200, so an excess deposit comes out as money to hand back.
        QTest::newRow("deposit exceeds total") << "" << "现金" << 100.0 << 300.0 << 0.0 << 0 << -200.0 << 200.0;
        // On account with no amount entered, nothing is due now, although total less deposit would
        // be 50.
        QTest::newRow("on account, nothing put") << "挂账" << "" << 100.0 << 50.0 << 0.0 << 0 << 0.0 << 0.0;
        // An amount put on account is taken off together with the deposit: 100 - 50 - 30 = 20.
        QTest::newRow("on account 30") << "挂账" << "" << 100.0 << 50.0 << 30.0 << 0 << 20.0 << -20.0;
        // When the deposit is handed back it no longer pays for the bill, so only the account part
        // comes off: 100 - 30 = 70.
        QTest::newRow("on account, deposit returned") << "挂账" << "" << 100.0 << 50.0 << 30.0 << 1 << 70.0 << -70.0;
        // The free payment mode alone brings the due amount to zero; the bill state is empty here.
        QTest::newRow("free by mode") << "" << "免费" << 100.0 << 0.0 << 0.0 << 0 << 0.0 << 0.0;
        // A returned bill owes nothing even in cash mode, so the bill state overrides the total of
        // 100.
        QTest::newRow("returned") << "退单" << "现金" << 100.0 << 0.0 << 0.0 << 0 << 0.0 << 0.0;
        // 10.125 has an exact binary form, so this is a true tie. The even neighbour is 10.12,
        // where rounding half up would give 10.13.
        QTest::newRow("half to even") << "" << "现金" << 10.125 << 0.0 << 0.0 << 0 << 10.12 << -10.12;
    }
    // Line pricing and the settlement round money by one rule, at the account set's money
    // decimals: a line of one at an amount on a tie charges what the settlement asks for
    // and gives back as change, and what the rounding every line sum goes through gives.
    void lineAndSettlementAgree_data()
    {
        QTest::addColumn<int>("moneyLen");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // The tie is judged on the decimal number. As a double, 2.675 lies slightly below the tie,
        // and rounding that binary value would give 2.67; the even neighbour is 2.68.
        QTest::newRow("2: 2.675") << 2 << 2.675 << 2.68;
        QTest::newRow("2: 1.005") << 2 << 1.005 << 1.0;
        QTest::newRow("2: 0.125") << 2 << 0.125 << 0.12;
        // Negative amounts mirror the positive ones: the even neighbour is picked, not the larger
        // or the smaller number.
        QTest::newRow("2: -2.675") << 2 << -2.675 << -2.68;
        QTest::newRow("2: -0.125") << 2 << -0.125 << -0.12;
        // With three decimals the tie moves one place right: 2.6755 lies between 2.675 and 2.676,
        // and the last digit 6 is even.
        QTest::newRow("3: 2.6755") << 3 << 2.6755 << 2.676;
        QTest::newRow("3: 1.0005") << 3 << 1.0005 << 1.0;
        QTest::newRow("3: 0.0125") << 3 << 0.0125 << 0.012;
        QTest::newRow("3: -2.6755") << 3 << -2.6755 << -2.676;
        QTest::newRow("1: 0.25") << 1 << 0.25 << 0.2;
        QTest::newRow("0: 2.5") << 0 << 2.5 << 2.0;
        // At zero decimals -1.5 goes to -2 and 2.5 to 2, both even, so one case moves away from
        // zero and the other towards it.
        QTest::newRow("0: -1.5") << 0 << -1.5 << -2.0;
    }
    void lineAndSettlementAgree()
    {
        QFETCH(int, moneyLen);
        QFETCH(double, value);
        QFETCH(double, rounded);
        // The rounding takes its decimals from this shared setting, so it has to be set before the
        // line and the place compute anything.
        gParmSet().MoneyLen = moneyLen;
        clsMtl line;
        // With an amount of one the line sum is just the rounded unit price, which makes it
        // comparable with a bill total of the same value.
        line.SetAmount(1);
        line.SetOriginPrice(value);
        QCOMPARE(line.SumP(), rounded);
        QCOMPARE(line.SumHK(), rounded);
        QCOMPARE(clsMtl::RoundMoney(value), rounded);
        clsHotel h;
        // Cash mode with no deposit and nothing on account leaves the total as the only input to
        // the due amount.
        h.SKMode = QStringLiteral("现金");
        h.TotalPrice = value;
        QCOMPARE(h.SSMoney(), rounded);
        // Nothing is tendered, so the change is the due amount with its sign turned.
        QCOMPARE(h.GetZLMoney(), -rounded);
        QVERIFY(Money::Same(h.SSMoney(), line.SumP()));
        // The text is made from the unrounded value and must show the same rounding, padded to the
        // set decimals: 1.005 at two decimals reads 1.00.
        QCOMPARE(Money::Text(value), QString::number(rounded, 'f', moneyLen));
    }

    void amounts()
    {
        QFETCH(QString, jsState);
        QFETCH(QString, skMode);
        QFETCH(double, total);
        QFETCH(double, deposit);
        QFETCH(double, onAccount);
        QFETCH(int, returnDeposit);
        QFETCH(double, due);
        QFETCH(double, change);
        // Two decimals are what make 10.125 a tie in the last row of the table.
        gParmSet().MoneyLen = 2;
        clsHotel h;
        h.JSState = jsState;
        h.SKMode = skMode;
        h.TotalPrice = total;
        h.YJMoney = deposit;
        h.GZMoney = onAccount;
        // Nonzero keeps the deposit out of the due amount, as the fourth row shows: 70 instead of
        // 20.
        h.mbTYJ = returnDeposit;
        QCOMPARE(h.SSMoney(), due);
        QCOMPARE(h.GetZLMoney(), change);
    }

    void discountAndPrices()
    {
        clsHotel h;
        h.TotalSumHK = 100;
        h.TotalPrice = 120;
        // The discount is the total price less the HK sum: 120 - 100 = 20.
        QCOMPARE(h.YHMoney(), 20.0);
        // HourJF chooses the base price: 1 takes PriceHour, 0 takes PriceDay.
        h.HourJF = 1;
        h.PriceHour = 50;
        h.PriceDay = 300;
        // A factor of 0 counts as no discount. Were it multiplied in, the price would become 0
        // instead of staying 50.
        h.Agio = 0;
        h.UpdatePrice();
        QCOMPARE(h.OriginPrice, 50.0);
        QCOMPARE(h.Price, 50.0);
        h.Agio = 0.8;
        // Price is worked out again from the base price, 50 * 0.8 = 40, so repeated calls do not
        // pile up discounts.
        h.UpdatePrice();
        QCOMPARE(h.Price, 40.0);
        h.HourJF = 0;
        // GetOriginPrice follows the new HourJF at once, with no UpdatePrice call in between.
        QCOMPARE(h.GetOriginPrice(), 300.0);
    }

    void elapsed_data()
    {
        QTest::addColumn<int>("lType");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("text");
        // Type 21 writes days, hours and minutes, and keeps the leading zero parts.
        QTest::newRow("room 59 min") << 21 << Ago(59) << QStringLiteral("0天0小时59分");
        // 2 * 1440 + 125 minutes split into 2 days, 2 hours and 5 minutes.
        QTest::newRow("room 2 days") << 21 << Ago(2 * 1440 + 125) << QStringLiteral("2天2小时5分");
        // Type 22 has no day part, so hours run past 24.
        QTest::newRow("table 26 h") << 22 << Ago(26 * 60) << QStringLiteral("26小时0分");
        // A start later than the clock gives an empty text, not a negative time.
        QTest::newRow("future") << 22 << Ago(-10) << QString();
        // The start is 15:00:00 and the clock 15:00:30. Less than a full minute has passed, which
        // also reads as empty.
        QTest::newRow("seconds only") << 22 << kNow.toString("yyyy-MM-dd HH:mm:00") << QString();
    }
    void elapsed()
    {
        QFETCH(int, lType);
        QFETCH(QString, begin);
        QFETCH(QString, text);
        clsHotel h;
        h.BeginDate = begin;
        QCOMPARE(h.GetYYTime(lType), text);
    }

    void elapsedWithoutBeginStartsNow()
    {
        clsHotel h;
        QCOMPARE(h.GetYYTime(21), QString());
        // Asking for the elapsed time of a place without a start has a side effect: the start is
        // filled in with the clock's time.
        QCOMPARE(h.BeginDate, QStringLiteral("2024-03-10 15:00:30"));
    }

    void billCode()
    {
        clsHotel h;
        h.Code = "A8";
        // The bill code is the place code followed by the clock as yyMMddHHmmss: A8, then 240310,
        // then 150030.
        QCOMPARE(h.GenNewBillCode(), QStringLiteral("A8240310150030"));
        // The same call also stores the new code in the object, replacing any BillCode it held.
        QCOMPARE(h.BillCode, QStringLiteral("A8240310150030"));
    }

    void cellText()
    {
        clsHotel h;
        h.Code = "802";
        h.State = 1;
        h.GroupName = "标准间";
        h.ParentCode = "801";
        h.Customer = "张三";
        const QChar cr(13);
        // Argument 1 adds the state text and the group name after the code; argument 0 leaves out
        // both. The linked main place and the customer appear either way, one part per line.
        QCOMPARE(h.GetCellText(1), QStringList({"802", "开单", "标准间", "主:801", "张三"}).join(cr));
        QCOMPARE(h.GetCellText(0), QStringList({"802", "主:801", "张三"}).join(cr));
    }

    void overTime_data()
    {
        QTest::addColumn<bool>("ktv");
        QTest::addColumn<int>("booked");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("over");
        // The warning starts when fewer than 20 minutes of the booked time remain. At minute 40 of
        // 60 exactly 20 are left, so it is still off; at minute 41 it is on.
        QTest::newRow("minute 40 of 1 h") << true << 1 << 40 << false;
        QTest::newRow("minute 41 of 1 h") << true << 1 << 41 << true;
        // The margin stays 20 minutes for longer bookings: 120 - 101 = 19 left.
        QTest::newRow("minute 101 of 2 h") << true << 2 << 101 << true;
        // Zero booked hours means there is no limit to exceed, however long the place has been
        // open.
        QTest::newRow("no hours booked") << true << 0 << 500 << false;
        QTest::newRow("not an entertainment room") << false << 1 << 500 << false;
    }
    void overTime()
    {
        QFETCH(bool, ktv);
        QFETCH(int, booked);
        QFETCH(int, minutes);
        QFETCH(bool, over);
        clsHotel h;
        h.IsKTV = ktv;
        h.State = 1;
        // For an entertainment room YZDays is read as booked hours, not days.
        h.YZDays = booked;
        h.BeginDate = Ago(minutes);
        QCOMPARE(h.IsOverTime(), over);
    }

    void cloneLeavesRunFieldsFresh()
    {
        clsHotel h;
        h.ID = 5;
        h.Code = "101";
        h.RateType = 3;
        h.IsKTV = true;
        h.TotalPrice = 88;
        h.Custom5 = "x";
        h.GZMoney = 9;
        // The copy takes over only part of the fields; the rest keep the defaults of a new object.
        // A field added to the class needs a decision on which side it belongs.
        auto c = h.Clone();
        QCOMPARE(c->ID, 5);
        QCOMPARE(c->Code, QStringLiteral("101"));
        QCOMPARE(c->TotalPrice, 88.0);
        QCOMPARE(c->Custom5, QStringLiteral("x"));
        QCOMPARE(c->RateType, 3);  // a room charged by a rate type stays so in the bill window
        // The flag falls back to its default, and the on-account amount of 9 likewise returns to
        // 0.
        QVERIFY(!c->IsKTV);
        QCOMPARE(c->GZMoney, 0.0);
    }

    // Linked places six to a line, with no separator after the last; the detail text shows
    // the count only for two or more.
    void linkedPlaces_data() { TestDb::AddKinds(); }
    void linkedPlaces()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        // Repeats the reset after the account set is open, so the test runs on the fixed clock and
        // fresh state whatever opening the set changed.
        init();
        DbAdo &db = *env.Db();
        clsHotel main;
        main.ID = 1;
        main.IsHotel = 1;
        QCOMPARE(main.GetChildCodeList(db), QString());
        // GetChildCodeList also stores the number of linked places in FJCount, so the count is
        // current only after that call.
        QCOMPARE(main.FJCount, 0);

        QVERIFY(db.ExecuteSql("Update Hotel Set ParentID=1, ParentCode='101' Where ID=2"));
        main.State = 1;
        main.Code = "101";
        const QString detail = main.GetDetailText(21, db);
        QVERIFY(detail.contains(QStringLiteral("子房间号:102\r")));
        // A single linked place is listed by code, without the count line.
        QVERIFY(!detail.contains(QStringLiteral("子房间数:")));

        // Six more places, codes 920 to 925, join 102 and make seven, one more than a line holds.
        for (int id = 20; id < 26; ++id)
            QVERIFY(db.ExecuteSqlParams("Insert Into Hotel (ID, Code, Name, ObjID, ParentID) Values (?, ?, ?, 1, 1)",
                                        {id, QString::number(900 + id), QString::number(900 + id)}));
        QString list = main.GetChildCodeList(db);
        QCOMPARE(main.FJCount, 7);
        // Seven codes need exactly one line break, after the sixth.
        QCOMPARE(list.count(QChar(13)), 1);
        QVERIFY(!list.endsWith(QLatin1Char(',')));
        QCOMPARE(list.split(QChar(13)).value(0).count(QLatin1Char(',')), 6);  // six codes and a comma each

        // Six places fill one line exactly, the case where a break or comma could be left over at
        // the end.
        QVERIFY(db.ExecuteSql("Delete From Hotel Where ID=25"));
        list = main.GetChildCodeList(db);
        QCOMPARE(main.FJCount, 6);
        QVERIFY(!list.contains(QChar(13)));
        // Six codes on a single line have five commas between them.
        QCOMPARE(list.count(QLatin1Char(',')), 5);
        QVERIFY(main.GetDetailText(21, db).contains(QStringLiteral("子房间数:6\r\r")));
    }

    // A tile's object filled from the board's view and written back to a guest bill.
    void serial_data() { TestDb::AddKinds(); }
    void serial()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        init();
        DbAdo &db = *env.Db();
        clsHotel h;
        h.Code = "101";
        h.BillCode = "101240310150030";
        h.BeginDate = "2024-03-10 14:00:00";
        h.Customer = "李四";
        h.TotalPrice = 12.5;
        h.YZDays = 2;
        // The condition matches no row, so the recordset brings the columns only and serves for
        // adding a record.
        RecordsetPtr rs = db.OpenRecordset("Select * From Hotel_BKKD Where 1=-1");
        QVERIFY(rs);
        rs->AddNew();
        // False writes the object into the record; true, used further down, reads the record into
        // the object.
        h.Serial(false, *rs);
        // The key and the guest state are set after Serial, so these values hold whatever it wrote
        // there.
        rs->SetValue(QStringLiteral("ID"), 1);
        rs->SetValue(QStringLiteral("RZState"), QStringLiteral("正在消费"));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
        // The view finds the guest bill through the place's BillCode. Without this link the
        // customer and total would not come back below.
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='101240310150030' Where Code='101'"));

        rs = db.OpenRecordset("Select * From v_Hotel Where Code='101'");
        QVERIFY(rs && !rs->Eof());
        clsHotel back;
        back.OrderNo = 42;
        back.Serial(true, *rs);
        QCOMPARE(back.ID, 1);
        QCOMPARE(back.State, 1);
        QCOMPARE(back.Customer, QStringLiteral("李四"));
        QCOMPARE(back.BeginDate, QStringLiteral("2024-03-10 14:00:00"));
        QCOMPARE(back.TotalPrice, 12.5);
        QCOMPARE(back.YZDays, 2);
        // Group name and day price were never set on the written object, so they must come from
        // the place's side of the view.
        QCOMPARE(back.GroupName, QStringLiteral("标准间"));
        QCOMPARE(back.PriceDay, 168.0);
        QCOMPARE(back.IsHotel, 1);
    }

    // Reading a whole recordset at once gives, member for member, the objects that reading
    // row by row gives: over the board's view, and over columns whose values come in other
    // kinds than their members (numbers as texts and texts as numbers, empty and null
    // values, dates and fractions in whole-number members).
    void readAll_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s view", engine) << kind << QStringLiteral("Select * From v_Hotel Order By GroupOrderNo, OrderNo");
            QTest::addRow("%s kinds", engine)
                << kind
                << QStringLiteral("Select Code, '12' As YZDays, ' 3.5kg' As PriceDay, 3.7 As State, -2.5 As XZDays, "
                                  "Null As Agio, Null As Customer, '' As Remark, 'x' As CusCount, 42 As RoomTel, "
                                  "1.25 As Address, BeginDate, BeginDate As BillDate, BeginDate As Tel, "
                                  "TotalPrice As SKMode, RZState From Hotel_BKKD Order By ID");
        }
    }
    void readAll()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // The three bills differ on purpose: the first is well filled, the second has empty texts,
        // and the third leaves most columns null.
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice, YJMoney, YZDays) "
                              "Values (1, 'B1', '201', '王五', #2024-03-10 13:00:00#, '正在消费', 58.5, 200, 2)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
                              "Values (2, 'B2', '202', '', #2024-03-10 13:00:00#, '', 0.1)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, BeginDate) Values (3, 'B3', '203', #2024-03-11 08:05:00#)"));
        QVERIFY(db.ExecuteSql("Update Hotel Set State=1, BillCode='B1' Where Code='201'"));
        RecordsetPtr all = db.OpenRecordset(sql);
        // A second recordset over the same query, because reading moves the position: one is read
        // in bulk, the other is stepped row by row.
        RecordsetPtr one = db.OpenRecordset(sql);
        QVERIFY(all && one);
        const std::vector<clsHotelPtr> rows = clsHotel::ReadAll(*all);
        QCOMPARE(int(rows.size()), one->RecordCount());
        QVERIFY(rows.size() >= 3);
        using H = clsHotel;
        // Member pointers let one loop compare all the listed fields. A new member is checked only
        // once it is added to the list of its type.
        const int H::*ints[] = {
            &H::ID, &H::OrderType, &H::ObjID, &H::OrderNo, &H::ParentID, &H::State,
            &H::ForeColor, &H::YZDays, &H::XZDays, &H::AutoCancel, &H::FlagF, &H::AmountBed,
            &H::CanHourJF, &H::mbTYJ, &H::HourJF, &H::CusCount, &H::InOutType, &H::ZZCXType,
            &H::RateType, &H::IsHotel, &H::FJCount,
        };
        const double H::*doubles[] = {
            &H::ZLMoney, &H::MinConsume, &H::MaxMans, &H::PriceDay, &H::PriceHalf, &H::PriceHour,
            &H::PriceYJ, &H::OriginPrice, &H::Price, &H::TotalSumHK, &H::TotalPrice, &H::YJMoney,
            &H::DJQMoney, &H::mSSMoney, &H::QDMoney, &H::SKMoney, &H::mYHMoney, &H::BKZFMoney,
            &H::Agio, &H::Cess, &H::TotalJF, &H::GZMoney,
        };
        const QString H::*texts[] = {
            &H::ParentCode, &H::BillCode, &H::Code, &H::name, &H::GroupName, &H::RoomTel,
            &H::GateKeyCode, &H::Address, &H::BackColor, &H::BeginDate, &H::EndDate, &H::YDLKDate,
            &H::BillMan, &H::BillDate, &H::RemainTimes, &H::RZState, &H::OutDepartMent, &H::InDepartMent,
            &H::Remark, &H::EmpMan, &H::OrderCaption, &H::InvoiceFlag, &H::JSState, &H::SKMode,
            &H::FKMode, &H::Sex, &H::CusSource, &H::CusType, &H::CusGrade, &H::CusArea,
            &H::Grade, &H::CustomerCode, &H::Customer, &H::CorpName, &H::CusAddress, &H::Tel,
            &H::IDClass, &H::IDNumber, &H::IDCard, &H::AgioType, &H::ChangeType, &H::InvoiceType,
            &H::InCK, &H::OutCK, &H::InAccount, &H::OutAccount, &H::Custom1, &H::Custom2,
            &H::Custom3, &H::Custom4, &H::Custom5,
        };
        for (const clsHotelPtr &h : rows) {
            // A fresh object per row keeps values of the previous row from hiding a column that
            // was not read.
            clsHotel r;
            r.Serial(true, *one);
            one->MoveNext();
            for (const auto m : ints)
                QCOMPARE((*h).*m, r.*m);
            for (const auto m : doubles)
                QCOMPARE((*h).*m, r.*m);
            for (const auto m : texts) {
                QCOMPARE((*h).*m, r.*m);
                // QString treats null and empty as equal, so the difference is compared
                // separately.
                QCOMPARE(((*h).*m).isNull(), (r.*m).isNull());
            }
            QCOMPARE(h->IsKTV, r.IsKTV);
        }
        if (sql.contains("v_Hotel")) {
            // In view order 201 follows 101 to 104, so it sits at index 4, and it is the place
            // tied to bill B1.
            QCOMPARE(rows[4]->TotalPrice, 58.5);
            QCOMPARE(rows[4]->YZDays, 2);
            QCOMPARE(rows[4]->BeginDate, QStringLiteral("2024-03-10 13:00:00"));
        } else {
            QCOMPARE(rows[0]->YZDays, 12);
            // Fractions are cut towards zero, not rounded: 3.7 becomes 3 and -2.5 becomes -2.
            QCOMPARE(rows[0]->State, 3);
            QCOMPARE(rows[0]->XZDays, -2);
            // A text going into a number yields its leading number, past the blank and without the
            // unit: ' 3.5kg' gives 3.5.
            QCOMPARE(rows[0]->PriceDay, 3.5);
            // A null column overwrites the member: Agio becomes 0, not the 1 a new object starts
            // with.
            QCOMPARE(rows[0]->Agio, 0.0);
            QCOMPARE(rows[0]->RoomTel, QStringLiteral("42"));
            // A date column read into a text member takes the form yyyy-MM-dd HH:mm:ss.
            QCOMPARE(rows[2]->BillDate, QStringLiteral("2024-03-11 08:05:00"));
            // Null stays a null text instead of turning into an empty one.
            QVERIFY(rows[2]->Customer.isNull());
        }
    }
};

SPADESK_TEST_MAIN(TestClsHotel)
} // namespace tst_clsHotel
#include "tst_clsHotel.moc"
