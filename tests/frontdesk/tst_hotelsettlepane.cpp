// The settle pane of a guest bill: what it shows when it opens (a deposit above the bill
// gives change, not a negative payment), its OK by cash, member card (read from the reader on
// the pane's tick, with the member's discount) and on account, a settlement opened again, a
// short payment refused with nothing written and the pane kept as typed, and the receipt that
// follows a settlement (to the print window, to PDF, and a print that fails without undoing
// the settlement).

#include "CardReader.h"
#include "FakeCardReader.h"
#include "FormHosts.h"
#include "FrontdeskMoneyTest.h"
#include "HotelSettle.h"
#include "HotelSettlePane.h"
#include "HotelSettleTest.h"
#include "Money.h"
#include "MsgService.h"
#include "Recordset.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "mdlICCard.h"
#include "mdlParmSet.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace tst_hotelsettlepane
{
using namespace FdTest;
using namespace SettleTest;

constexpr int kOrderType = 2105;

bool Open(DbAdo &db, HotelSettle &s)
{
    QString error;
    const bool ok = s.Load(db, Place(db, "101"), 27, kOrderType, "收银员", &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

// A stay with that deposit and its settle window.
bool StayAndOpen(DbAdo &db, double deposit, HotelSettle &s)
{
    return Stay(db, deposit) && Open(db, s);
}

// A stay without deposit settled by cash through its settle window: the payment row, empty
// when it failed.
clsHotel SettledOnce(DbAdo &db)
{
    HotelSettle s;
    if (!StayAndOpen(db, 0, s) || !s.Ok(db))
        return clsHotel();
    return StoredPayment(db, s.Work().BillCode);
}

// The member of card 12345 with a discount of 0.8, the drink D1 (whose discount flag is
// drinkFlag), and room 101 stayed in: the room at 168 and two drinks at 6, a deposit of 50.
bool MemberAndStay(DbAdo &db, int drinkFlag)
{
    return AddMember(db, 500) && db.ExecuteSql("Update Member Set YHAgio=0.8 Where ID=1")
           && db.ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, AgioFlag) Values (1, 'D1', 'D1', %1)")
                                .arg(drinkFlag))
           && Stay(db, 50);
}

// A card reader on the till (no card on it yet); null when the card module did not open it.
std::shared_ptr<FakeCardReader> UseFakeReader()
{
    auto reader = std::make_shared<FakeCardReader>();
    CardReaders::Use(reader);
    LoadICCardKey();
    return OpenICCardReader() ? reader : nullptr;
}

class TestHotelSettlePane : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        ResetICCardState();
    }

    void cleanup()
    {
        ResetICCardState();
        CardReaders::Use(nullptr);
    }

    // The window opens with the amount due as the money paid; a deposit above the bill shows
    // nothing to pay and the difference as change, and settles so. The payment mode starts at
    // cash, or at the mode the deposits were all taken by, so that a card deposit's change
    // goes back to the card.
    void opensWithDue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("depositMode");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("mode");
        QTest::newRow("sqlite no deposit") << 0 << 0.0 << "" << "180" << "180" << "0" << "现金";
        QTest::newRow("sqlite deposit above the bill") << 0 << 210.0 << "" << "-30" << "0" << "30" << "现金";
        QTest::newRow("postgres deposit above the bill") << 1 << 210.0 << "" << "-30" << "0" << "30" << "现金";
        for (int k : {0, 1})
            QTest::newRow(k ? "postgres card deposit" : "sqlite card deposit")
                << k << 210.0 << "银行卡" << "-30" << "0" << "30" << "银行卡";
        QTest::newRow("sqlite deposits by two modes") << 0 << 210.0 << "two" << "-30" << "0" << "30" << "现金";
    }
    void opensWithDue()
    {
        QFETCH(int, kind);
        QFETCH(double, deposit);
        QFETCH(QString, depositMode);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        HotelSettle s;
        QVERIFY(Stay(db, deposit));
        if (depositMode == "two")
            QVERIFY(db.ExecuteSql("Update Hotel_YJGL Set SKMode='银行卡' Where ID=(Select Min(ID) From Hotel_YJGL)") &&
                    db.ExecuteSql("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode) "
                                  "Select 9901, 'YJ9901', RelBillCode, 0, '现金' From Hotel_YJGL"));
        else if (!depositMode.isEmpty())
            QVERIFY(db.ExecuteSqlParams("Update Hotel_YJGL Set SKMode=?", {depositMode}));
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        QTEST(pane.DueEdit()->text(), "due");
        QTEST(pane.PaidEdit()->text(), "paid");
        QTEST(pane.ChangeEdit()->text(), "change");
        QCOMPARE(pane.FlagLabel()->text(), QStringLiteral("消费金额：180"));
        QTEST(pane.PayModeBox()->currentText(), "mode");
        QCOMPARE(pane.OkButton()->text(), QStringLiteral("结账"));
        QCOMPARE(pane.BillList()->topLevelItemCount(), 1);
        // The bill's total with the set's money decimals, whatever they are.
        QCOMPARE(pane.BillList()->topLevelItem(0)->text(3), QStringLiteral("180.00"));
        gParmSet().MoneyLen = 0;
        pane.Refresh();
        QCOMPARE(pane.BillList()->topLevelItem(0)->text(3), QStringLiteral("180"));
        gParmSet().MoneyLen = 2;
        pane.Refresh();
        QCOMPARE(pane.LineList()->rowCount(), 2);
        QVERIFY(!pane.RelOperBox()->isChecked());   // no stored choice yet
        QVERIFY(!pane.KindBox(clsPayKinds::TYJ)->isEnabled());

        RecordingMsgService msg;
        QVERIFY(pane.Settle());
        QVERIFY(msg.calls.isEmpty());
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), 180.0 - deposit);
        QTEST(Scalar(db, "Select SKMode From Hotel_SFB").toString(), "mode");
        QCOMPARE(Count(db, "Select State From Hotel Where Code='101'"), 0);
        QCOMPARE(ReadSetting(HotelSettle::RelOperSetting(), -1).toInt(), 0);
    }

    // A payment mode that will not hold the settlement (money given back goes the way the
    // deposits came) is told in the pane before OK, and the settlement is stored as told; a
    // mode that holds it shows nothing. Money given back takes nothing from the guest: what
    // is typed as paid then leaves the change at what goes back, as stored, on a first
    // settlement and on one done again.
    void payModeNotice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<QString>("depositMode");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("redo");
        QTest::addColumn<QString>("paid");  // typed into 实收金额; empty: nothing typed
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("notice");
        const QString toCash = QStringLiteral("应退宾客30元以[现金]退还，本单付款方式记为[现金]，而不是所选的[银行卡]！");
        for (int k : {0, 1}) {
            const char *e = k ? "postgres" : "sqlite";
            QTest::addRow("%s card over a cash deposit", e) << k << 210.0 << "" << "银行卡" << false << "" << "现金" << "30"
                                                            << toCash;
            QTest::addRow("%s cash over a card deposit", e)
                << k << 210.0 << "银行卡" << "现金" << false << "" << "银行卡" << "30"
                << QStringLiteral("应退宾客30元以[银行卡]退还，本单付款方式记为[银行卡]，而不是所选的[现金]！");
            QTest::addRow("%s card paid over a cash deposit", e)
                << k << 210.0 << "" << "银行卡" << false << "10" << "现金" << "30" << toCash;
            QTest::addRow("%s redone by card paid over a cash deposit", e)
                << k << 210.0 << "" << "银行卡" << true << "10" << "现金" << "30" << toCash;
        }
        QTest::newRow("sqlite card with nothing to give back")
            << 0 << 0.0 << "" << "银行卡" << false << "200" << "银行卡" << "20" << "";
        QTest::newRow("sqlite cash over a cash deposit") << 0 << 210.0 << "" << "现金" << false << "" << "现金" << "30" << "";
    }
    void payModeNotice()
    {
        QFETCH(int, kind);
        QFETCH(double, deposit);
        QFETCH(QString, depositMode);
        QFETCH(QString, chosen);
        QFETCH(bool, redo);
        QFETCH(QString, paid);
        QFETCH(QString, change);
        QFETCH(QString, notice);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        HotelSettle s;
        QVERIFY(Stay(db, deposit));
        if (!depositMode.isEmpty())
            QVERIFY(db.ExecuteSqlParams("Update Hotel_YJGL Set SKMode=?", {depositMode}));
        QVERIFY(Open(db, s));
        RecordingMsgService msg;
        HotelSettle again;
        if (redo) {
            QVERIFY(s.Ok(db));
            QString error;
            QVERIFY2(again.Load(db, StoredPayment(db, s.Work().BillCode), 27, kOrderType, "收银员", &error),
                     qPrintable(error));
        }
        HotelSettlePane pane(redo ? again : s, db);
        pane.show();
        pane.PayModeBox()->setCurrentText(chosen);
        QCOMPARE(pane.PayModeBox()->currentText(), chosen);
        if (!paid.isEmpty()) {
            pane.PaidEdit()->selectAll();
            QTest::keyClicks(pane.PaidEdit(), paid);
        }
        QCOMPARE(pane.ChangeEdit()->text(), change);
        QCOMPARE(pane.PayModeNoteLabel()->text(), notice);
        QCOMPARE(pane.PayModeNoteLabel()->isVisible(), !notice.isEmpty());
        msg.Clear();
        QVERIFY2(pane.Settle(), qPrintable(msg.LastText()));
        // A settlement done again tells the cashier what his shift books of it.
        QVERIFY2(msg.calls.size() == (redo ? 1 : 0), qPrintable(msg.LastText()));
        const char *live = "Select %1 From Hotel_SFB Where Coalesce(VoidFlag,0)=0";
        QTEST(Scalar(db, QString::fromLatin1(live).arg("SKMode")).toString(), "stored");
        // The change shown is what the stored payment gives back, or what was paid over it.
        const double due = Scalar(db, QString::fromLatin1(live).arg("SSMoney")).toDouble();
        const double handed = paid.isEmpty() ? due : paid.toDouble();
        QCOMPARE(Money::Text(change.toDouble()), Money::Text(due < 0 ? -due : handed - due));
    }

    // A bill with nothing on it (no line of value, no deposit) is no payment: settling it
    // says so and writes nothing; the place stays as it was. A line at 0 is no value.
    void emptyBillIsNoPayment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("zeroLine");
        for (int k : {0, 1}) {
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s no line", db) << k << false;
            QTest::addRow("%s one line at 0", db) << k << true;
        }
    }
    void emptyBillIsNoPayment()
    {
        QFETCH(int, kind);
        QFETCH(bool, zeroLine);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        const clsHotel board = Place(db, "101");
        clsHotel work = board;
        HotelWriteContext ctx;
        ctx.BillMan = "收银员";
        QString error;
        QVERIFY2(HotelOpen(db, work, board, {PlaceRow(board)}, ctx, nullptr, &error), qPrintable(error));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_XFMX"), 0);
        if (zeroLine) {
            const clsHotel open = Place(db, "101");
            clsMtlPtr drink = clsMtl::New();
            drink->Code = drink->name = "D1";
            drink->SetAmount(0);
            drink->SetOriginPrice(6);
            HotelLinesSave opt;
            opt.BillMan = "收银员";
            QVERIFY2(HotelAddConsume(db, open, open, {drink}, opt, &error), qPrintable(error));
            QCOMPARE(Count(db, "Select Count(*) From Hotel_XFMX"), 1);
        }
        HotelSettle s;
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        RecordingMsgService msg;
        QVERIFY(!pane.Settle());
        QCOMPARE(msg.LastText(), NothingToSettleText());
        QVERIFY(NothingWritten(db));
    }

    // OK by cash, by member card read from the reader on the window's tick, and on account:
    // one payment row with the kind and the card's part, the place freed, the card charged
    // exactly what it paid.
    void settleBy_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("jsState");
        QTest::addColumn<QString>("skMode");
        QTest::addColumn<double>("cardPart");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("owed");
        QTest::addColumn<double>("collected");
        for (int k : {0, 1}) {
            const char *e = k == 0 ? "sqlite " : "postgres ";
            QTest::newRow(QByteArray(e).append("cash").constData())
                << k << "cash" << "已结账" << "现金" << 0.0 << 500.0 << 0.0 << 130.0;
            QTest::newRow(QByteArray(e).append("card").constData())
                << k << "card" << "已结账" << "储值卡扣除" << 130.0 << 370.0 << 0.0 << 130.0;
            QTest::newRow(QByteArray(e).append("on account").constData())
                << k << "account" << "挂账" << "现金" << 0.0 << 500.0 << 130.0 << 0.0;
            // The payment mode that is on account books it as owed, as the box does.
            QTest::newRow(QByteArray(e).append("pay mode on account").constData())
                << k << "mode" << "挂账" << "挂账" << 0.0 << 500.0 << 130.0 << 0.0;
        }
    }
    void settleBy()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(AddMember(db, 500));
        QVERIFY(Stay(db, 50));
        const auto reader = UseFakeReader();
        QVERIFY(reader);

        HotelSettle s;
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        QVERIFY(pane.Timer()->isActive());
        QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("130"));
        RecordingMsgService msg;
        if (how == "card") {
            pane.PollCard();   // no card yet
            QVERIFY(pane.CardEdit()->text().isEmpty());
            reader->PutCard("00000000000000000000000000012345");
            pane.PollCard();
            QCOMPARE(pane.CardEdit()->text(), QStringLiteral("12345"));
            QCOMPARE(s.Work().Customer, QStringLiteral("会员甲"));
            QCOMPARE(s.Work().CusGrade, QStringLiteral("金卡"));
            QCOMPARE(s.Work().Tel, QStringLiteral("13900000000"));  // the member list's own column
            QVERIFY(pane.Timer()->isActive());
            pane.PayModeBox()->setCurrentText("储值卡扣除");
        } else if (how == "account") {
            pane.KindBox(clsPayKinds::GZ)->click();
            QVERIFY(pane.GZFrame()->isVisibleTo(&pane));
            QCOMPARE(pane.GZMoneyEdit()->text(), QStringLiteral("130"));
            QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("0"));
            QCOMPARE(pane.DueEdit()->text(), QStringLiteral("0"));
            QVERIFY(pane.KindBox(clsPayKinds::TYJ)->isEnabled());
        } else if (how == "mode") {
            pane.PayModeBox()->setCurrentText("挂账");
            QVERIFY(pane.KindBox(clsPayKinds::GZ)->isChecked());
            QCOMPARE(pane.GZMoneyEdit()->text(), QStringLiteral("130"));
            QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("0"));
        }
        QVERIFY(msg.calls.isEmpty());
        const bool onAccount = how == "account" || how == "mode";
        if (onAccount) {
            // Nobody named and a guest without a name: nothing goes on account.
            QVERIFY(!pane.Settle());
            QVERIFY(msg.Saw(QStringLiteral("请输入挂账单位/个人，挂账必须有人欠款！")));
            QVERIFY(NothingWritten(db));
            msg.calls.clear();
            s.Debtor = QStringLiteral("大华公司");
        }
        QVERIFY(pane.Settle());
        QVERIFY(msg.calls.isEmpty());
        QVERIFY(s.Settled());
        QVERIFY(!pane.Timer()->isActive());

        RecordsetPtr pay = db.OpenRecordset("Select JSState, SKMode, CZKMoney, TotalPrice, BillCode From Hotel_SFB");
        QVERIFY(pay && !pay->Eof());
        QTEST(pay->Fields(0).Text(), "jsState");
        QTEST(pay->Fields(1).Text(), "skMode");
        QTEST(pay->Fields(2).Value().toDouble(), "cardPart");
        QCOMPARE(pay->Fields(3).Value().toDouble(), 180.0);
        QCOMPARE(pay->Fields(4).Text(), s.Work().BillCode);
        QTEST(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), "balance");
        QTEST(Scalar(db, "Select GZMoney From Hotel_SFB").toDouble(), "owed");
        QTEST(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), "collected");
        QCOMPARE(Count(db, "Select Count(*) From v_HotelGZ"), onAccount ? 1 : 0);
        if (onAccount)
            QCOMPARE(Scalar(db, "Select Customer From Hotel_SFB").toString(), QStringLiteral("大华公司"));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_BKKD Where RZState='已经离店'"), 1);
        QCOMPARE(Count(db, "Select State From Hotel Where Code='101'"), 0);
    }

    // A member's discount (0.8) reaches the lines being settled: the room line and goods that
    // take discounts are priced at it (a line already cheaper keeps its own), the amount due
    // follows, the card pays the discounted total and the settled lines are stored so. A
    // second reading of the card gives the same figures, not a discount on the discount. A
    // bill opened with the member's card is settled at the discount without the card again.
    void memberDiscount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("drinkFlag");     // the drink's goods may be discounted
        QTest::addColumn<double>("roomAgio");   // the room line's own discount
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("roomSum");
        QTest::addColumn<double>("drinkSum");
        for (int k : {0, 1}) {
            const char *e = k == 0 ? "sqlite " : "postgres ";
            auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(QByteArray(e).append(name).constData());
            };
            // Room 168 and two drinks at 6, a deposit of 50.
            row("typed, every line discounted") << k << "typed" << 1 << 1.0 << 144.0 << 134.4 << 9.6;
            row("read, drink without discount") << k << "card" << 0 << 1.0 << 146.4 << 134.4 << 12.0;
            row("typed, room cheaper already") << k << "typed" << 1 << 0.5 << 93.6 << 84.0 << 9.6;
            row("picked from the members") << k << "picked" << 1 << 1.0 << 144.0 << 134.4 << 9.6;
            row("the bill opened with the card") << k << "opened" << 1 << 1.0 << 144.0 << 134.4 << 9.6;
        }
    }
    void memberDiscount()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(int, drinkFlag);
        QFETCH(double, roomAgio);
        QFETCH(double, total);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(MemberAndStay(db, drinkFlag));
        if (roomAgio != 1)
            QVERIFY(db.ExecuteSql(QStringLiteral("Update Hotel_XFMX Set Agio=%1, CJPrice=%2, Price=%2 Where IsRoom=1")
                                      .arg(roomAgio)
                                      .arg(168 * roomAgio)));
        const auto reader = UseFakeReader();
        QVERIFY(reader);
        if (how == "opened")
            QVERIFY(db.ExecuteSql("Update Hotel_BKKD Set CustomerCode='12345', Customer='会员甲'"));

        HotelSettle s;
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        const double before = how == "opened" ? 168 + 12 : s.Work().TotalPrice;
        const QString since = pane.LineList()->item(0, 5)->text();
        QVERIFY(!since.isEmpty());
        Clock::SetFixed(Clock::Now().addSecs(600));  // the card comes a while later
        RecordingMsgService msg;
        for (int reading = 0; reading < 2; ++reading) {
            if (how == "picked") {
                gFormServices().PickObjects = [](QWidget *host, int listType, int, const QString &) {
                    if (listType == 3)
                        QMetaObject::invokeMethod(host, "SetControlText", Q_ARG(QString, QStringLiteral("12345")),
                                                  Q_ARG(QString, QStringLiteral("会员甲")), Q_ARG(int, 1));
                };
                pane.PickMember();
                gFormServices().PickObjects = nullptr;
            } else if (how == "opened") {
                QCOMPARE(pane.CardEdit()->text(), QStringLiteral("12345"));
            } else if (how == "typed") {
                pane.CardEdit()->setText("12345");
                QTest::keyClick(pane.CardEdit(), Qt::Key_Return);
            } else {
                reader->PutCard("00000000000000000000000000012345");
                pane.PollCard();
                reader->TakeCard();
                pane.PollCard();
            }
            QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
            QCOMPARE(s.Work().Customer, QStringLiteral("会员甲"));
            QCOMPARE(s.Work().TotalPrice, total);
            QCOMPARE(pane.DueEdit()->text(), Vb::NumToText(total - 50));
            QCOMPARE(pane.PaidEdit()->text(), Vb::NumToText(total - 50));
        }
        QVERIFY(total < before);
        QCOMPARE(pane.LineList()->item(0, 5)->text(), since);  // discounted, not consumed anew
        QCOMPARE(pane.BillList()->topLevelItem(0)->text(3), Money::Text(total));
        pane.PayModeBox()->setCurrentText("储值卡扣除");
        QVERIFY(pane.Settle());
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));

        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), total);
        QCOMPARE(Scalar(db, "Select CZKMoney From Hotel_SFB").toDouble(), total - 50);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 500 - (total - 50));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD").toDouble(), total);
        QTEST(Scalar(db, "Select SumP From Hotel_XFMX Where IsRoom=1").toDouble(), "roomSum");
        QTEST(Scalar(db, "Select SumP From Hotel_XFMX Where CLCode='D1'").toDouble(), "drinkSum");
        QCOMPARE(Count(db, "Select Count(*) From Hotel_XFMX Where StopJS=1"), 2);
    }

    // The card field emptied after the card was read (or with the card the bill was opened
    // with) drops the member: his discount goes, the lines, the bill and what is due are the
    // guest's again, and so is what OK stores. A second card of a member without a discount
    // of his own replaces the first one's member, his discount too.
    void memberCardCleared_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (int k : {0, 1}) {
            const char *e = k == 0 ? "sqlite " : "postgres ";
            for (const char *how : {"read, cleared", "opened with it, cleared", "second card"})
                QTest::newRow(QByteArray(e).append(how).constData()) << k << QString::fromLatin1(how);
        }
    }
    void memberCardCleared()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(MemberAndStay(db, 1));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (2, '67890', '会员乙', 0, '可用')"));
        const bool opened = how.startsWith(QLatin1String("opened"));
        if (opened)
            QVERIFY(db.ExecuteSql("Update Hotel_BKKD Set CustomerCode='12345', Customer='会员甲'"));
        HotelSettle s;
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        const QString guest = s.Work().Customer, grade = s.Work().CusGrade;
        RecordingMsgService msg;
        const auto typeCard = [&](const char *code) {
            pane.CardEdit()->setText(QString::fromLatin1(code));
            QTest::keyClick(pane.CardEdit(), Qt::Key_Return);
        };
        if (!opened)
            typeCard("12345");
        QCOMPARE(s.Work().TotalPrice, 144.0);
        QCOMPARE(pane.DueEdit()->text(), QStringLiteral("94"));
        QString member;
        if (how == QLatin1String("second card")) {
            typeCard("67890");
            member = QStringLiteral("67890");
            QCOMPARE(s.Work().Customer, QStringLiteral("会员乙"));
        } else {
            pane.CardEdit()->selectAll();
            QTest::keyClick(pane.CardEdit(), Qt::Key_Backspace);
            QCOMPARE(pane.CardEdit()->text(), QString());
            QCOMPARE(s.Work().Customer, guest);
            QCOMPARE(s.Work().CusGrade, grade);
        }
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(s.Work().CustomerCode, member);
        QCOMPARE(s.Work().TotalPrice, 180.0);
        QCOMPARE(pane.DueEdit()->text(), QStringLiteral("130"));
        QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("130"));
        QCOMPARE(pane.BillList()->topLevelItem(0)->text(3), Money::Text(180));
        QCOMPARE(pane.LineList()->item(0, 3)->text(), QStringLiteral("168.00"));
        QVERIFY(pane.Settle());
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select Coalesce(CustomerCode, '') From Hotel_SFB").toString(), member);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 180.0);
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), 130.0);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_BKKD").toDouble(), 180.0);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where IsRoom=1").toDouble(), 168.0);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where CLCode='D1'").toDouble(), 12.0);
        QCOMPARE(Scalar(db, "Select TotalJE From Member Where ID=1").toDouble(), 500.0);
    }

    // A card number typed and not entered is read at OK as Enter reads it. When it changes
    // a figure shown, nothing is stored: the new figures are shown, the cashier is told, and
    // the next OK stores them. The same figures (the same member, a member without a
    // discount of his own) settle at once; an unknown number is refused as Enter refuses it;
    // a number typed and emptied again leaves the guest as he was.
    void memberCardTypedNotEntered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");  // the card entered before
        QTest::addColumn<QString>("typed");  // the card typed, not entered (empty: typed and emptied)
        QTest::addColumn<QString>("refusal");  // what the first OK says; empty: it settles
        QTest::addColumn<QString>("member");   // the card stored
        QTest::addColumn<double>("due");
        const QString moved = QStringLiteral("会员卡已变更，折扣和应收金额已重新计算，请核对后再结账！");
        for (int k : {0, 1}) {
            const QByteArray e = k == 0 ? "sqlite " : "postgres ";
            const auto row = [&](const char *name) { return &QTest::newRow((e + name).constData()); };
            *row("another member") << k << "" << "12345" << moved << "12345" << 94.0;
            *row("member over member") << k << "67890" << "12345" << moved << "12345" << 94.0;
            *row("member without discount over member") << k << "12345" << "67890" << moved << "67890" << 130.0;
            *row("same figures") << k << "" << "67890" << "" << "67890" << 130.0;
            *row("same member") << k << "12345" << "12345" << "" << "12345" << 94.0;
            *row("unknown") << k << "12345" << "99999" << QStringLiteral("编号99999不存在，请重新输入!") << "" << 0.0;
            *row("typed then emptied") << k << "" << "" << "" << "" << 130.0;
        }
    }
    void memberCardTypedNotEntered()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, member);
        QFETCH(double, due);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(MemberAndStay(db, 1));
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, UseFlag) Values (2, '67890', '会员乙', 0, '可用')"));
        HotelSettle s;
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        RecordingMsgService msg;
        QLineEdit *card = pane.CardEdit();
        if (!first.isEmpty()) {
            card->setText(first);
            QTest::keyClick(card, Qt::Key_Return);
        }
        const QString shownDue = pane.DueEdit()->text();
        card->selectAll();
        QTest::keyClicks(card, typed.isEmpty() ? QStringLiteral("12345") : typed);
        if (typed.isEmpty()) {
            card->selectAll();
            QTest::keyClick(card, Qt::Key_Backspace);
        }
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        const bool settles = refusal.isEmpty();
        const bool settled = pane.Settle();
        QCOMPARE(msg.LastText(), refusal);
        QCOMPARE(settled, settles);
        if (!settles) {
            QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), 0);
            QCOMPARE(Count(db, "Select Count(*) From Hotel_BKKD Where RZState='已经离店'"), 0);
            if (member.isEmpty()) {
                // Unknown: the bill keeps the member it had, and what it showed.
                QCOMPARE(pane.DueEdit()->text(), shownDue);
                QCOMPARE(s.Work().CustomerCode, first);
                return;
            }
            // The figures the card gave are shown, and the next OK stores them.
            QCOMPARE(pane.DueEdit()->text(), Vb::NumToText(due));
            QCOMPARE(pane.PaidEdit()->text(), Vb::NumToText(due));
            msg.Clear();
            QVERIFY(pane.Settle());
            QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        }
        QCOMPARE(Scalar(db, "Select Coalesce(CustomerCode, '') From Hotel_SFB").toString(), member);
        QCOMPARE(Scalar(db, "Select SSMoney From Hotel_SFB").toDouble(), due);
        QCOMPARE(Scalar(db, "Select SumP From Hotel_XFMX Where IsRoom=1").toDouble(), due == 94.0 ? 134.4 : 168.0);
        if (member == QLatin1String("67890"))
            QCOMPARE(Scalar(db, "Select Customer From Hotel_SFB").toString(), QStringLiteral("会员乙"));
    }

    // The on-account box takes digits and a point only; once its number is above the bill
    // each further key deletes instead; the amounts follow what is left.
    void onAccountBox()
    {
        TESTDB_OPEN(env, TestDb::Local);
        SetUp();
        DbAdo &db = *env.Db();
        HotelSettle s;
        QVERIFY(StayAndOpen(db, 50, s));
        HotelSettlePane pane(s, db);
        QLineEdit *gz = pane.GZMoneyEdit();
        QVERIFY(!pane.GZFrame()->isVisibleTo(&pane));
        pane.KindBox(clsPayKinds::GZ)->click();
        QCOMPARE(gz->text(), QStringLiteral("130"));
        gz->selectAll();
        QTest::keyClicks(gz, "1x2-0");
        QCOMPARE(gz->text(), QStringLiteral("120"));
        QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("10"));   // 180 - 50 - 120
        QTest::keyClicks(gz, "0");
        QCOMPARE(gz->text(), QStringLiteral("1200"));
        QTest::keyClicks(gz, "5");   // above the bill: deletes
        QCOMPARE(gz->text(), QStringLiteral("120"));
        QCOMPARE(s.Work().GZMoney, 120.0);
        QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("10"));
        pane.KindBox(clsPayKinds::GZ)->click();
        QVERIFY(!pane.GZFrame()->isVisibleTo(&pane));
        QCOMPARE(gz->text(), QStringLiteral("0"));
        QCOMPARE(pane.PaidEdit()->text(), QStringLiteral("130"));
    }

    // On account: what is still due is proposed (never below 0, a deposit above the bill
    // leaves nothing to put on account), the box shows the whole amount, and the cashier
    // names who owes (the guest proposed, or a party), kept on the payment row while the
    // guest bill keeps its guest. Typed amounts that are no number settle nothing.
    void onAccountDebtor_data() { TestDb::AddKinds(); }
    void onAccountDebtor()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C01', '大华公司')"));
        {
            HotelSettle s;
            QVERIFY(StayAndOpen(db, 210, s));
            HotelSettlePane pane(s, db);
            pane.KindBox(clsPayKinds::GZ)->click();
            QCOMPARE(pane.GZMoneyEdit()->text(), QStringLiteral("0"));
            RecordingMsgService msg;
            QVERIFY(!pane.Settle());
            QVERIFY(msg.Saw(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!")));
            QVERIFY(NothingWritten(db));
            QVERIFY(db.ExecuteSql("Delete From Hotel_YJGL"));
            QVERIFY(db.ExecuteSql("Delete From Hotel_XFMX"));
            QVERIFY(db.ExecuteSql("Delete From Hotel_BKKD"));
            QVERIFY(db.ExecuteSql("Update Hotel Set State=0, BillCode=Null Where Code='101'"));
        }
        QVERIFY(Stay(db, 50));
        QVERIFY(db.ExecuteSql("Update Hotel_BKKD Set Customer='张三'"));
        HotelSettle s;
        QVERIFY(Open(db, s));
        HotelSettlePane pane(s, db);
        pane.show();
        RecordingMsgService msg;
        // The money paid is a number or the settlement is refused by its name.
        pane.PaidEdit()->selectAll();
        QTest::keyClicks(pane.PaidEdit(), "12x");
        QVERIFY(!pane.Settle());
        QVERIFY2(msg.LastText().startsWith(QStringLiteral("宾客支付：“12x”")), qPrintable(msg.LastText()));
        QVERIFY(NothingWritten(db));

        pane.KindBox(clsPayKinds::GZ)->click();
        QCOMPARE(pane.GZMoneyEdit()->text(), QStringLiteral("130"));
        QCoreApplication::processEvents();
        const QFontMetrics fm(pane.GZMoneyEdit()->font());
        QVERIFY(pane.GZMoneyEdit()->width() > fm.horizontalAdvance(QStringLiteral("1000000.00")));
        QCOMPARE(pane.GZManBox()->currentText(), QStringLiteral("张三"));
        QVERIFY(pane.GZManBox()->findText(QStringLiteral("大华公司")) >= 0);
        pane.GZManBox()->setCurrentIndex(pane.GZManBox()->findText(QStringLiteral("大华公司")));
        msg.Clear();
        QVERIFY(pane.Settle());
        QVERIFY2(msg.calls.isEmpty(), qPrintable(msg.LastText()));
        QCOMPARE(Scalar(db, "Select Customer From Hotel_SFB").toString(), QStringLiteral("大华公司"));
        QCOMPARE(Scalar(db, "Select JSState From Hotel_SFB").toString(), QStringLiteral("挂账"));
        QCOMPARE(Scalar(db, "Select GZMoney From Hotel_SFB").toDouble(), 130.0);
        QCOMPARE(Scalar(db, "Select Customer From Hotel_BKKD").toString(), QStringLiteral("张三"));
    }

    // A settlement opened again (from its payment row) keeps its code, may correct its total,
    // cannot go on account (not by the payment mode either) and replaces its payment row
    // instead of adding one.
    void redo_data() { TestDb::AddKinds(); }
    void redo()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        RecordingMsgService msg;
        const clsHotel payment = SettledOnce(db);
        const QString code = payment.BillCode;
        QVERIFY(!code.isEmpty());
        HotelSettle again;
        QString error;
        QVERIFY2(again.Load(db, payment, 27, kOrderType, "收银员", &error), qPrintable(error));
        QVERIFY(again.Prep().TotalEditable);
        QVERIFY(!again.Kinds().Enabled(clsPayKinds::GZ));
        QCOMPARE(again.Work().BillCode, code);
        QCOMPARE(again.Prep().Caption, QStringLiteral("结账单号：") + code);
        clsHotel typed = again.Work();
        typed.TotalPrice = 150;
        again.TakeHeader(typed);
        again.SetPaidText("150");
        // It cannot be put on account by its payment mode either: refused, nothing changed.
        again.SetPayMode(QStringLiteral("挂账"));
        QVERIFY(!again.Ok(db));
        QCOMPARE(msg.LastText(), QStringLiteral("该账单不能挂账，请选择其他付款方式！"));
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB").toDouble(), 180.0);
        msg.Clear();
        again.SetPayMode(QStringLiteral("现金"));
        QVERIFY(again.Ok(db));
        // The cashier is told what his shift books of it: the 30.00 given back.
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.LastText(), QStringLiteral("重新结账完成：原结账收付的款项仍记在原结账的班次，本班只记差额：退还[现金]30.00元。"));
        // The settlement keeps its code on the new payment; the first stays beside it, voided
        // and reversed.
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)=0"), 1);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), 3);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {code}).toDouble(), 150.0);
        QCOMPARE(Scalar(db, "Select Sum(SSMoney) From Hotel_SFB").toDouble(), 150.0);
    }

    // One settlement opened again at two tills, each on its own connection: the first OK
    // does it again; the second is refused, naming the other till's redo and its cashier,
    // and writes nothing (the first till's payment is neither voided nor reversed).
    void redoneAtTwoTills_data() { TestDb::AddKinds(); }
    void redoneAtTwoTills()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        DbAdoPtr other = env.Connect();
        QVERIFY(other);
        RecordingMsgService msg;
        const clsHotel payment = SettledOnce(db);
        const QString code = payment.BillCode;
        QVERIFY(!code.isEmpty());
        HotelSettle first, second;
        QString error;
        QVERIFY2(first.Load(db, payment, 27, kOrderType, "收银甲", &error), qPrintable(error));
        QVERIFY2(second.Load(*other, payment, 27, kOrderType, "收银乙", &error), qPrintable(error));
        for (HotelSettle *till : {&first, &second}) {
            clsHotel typed = till->Work();
            typed.TotalPrice = till == &first ? 150 : 170;
            till->TakeHeader(typed);
            till->SetPaidText(till == &first ? "150" : "170");
            till->SetPayMode(QStringLiteral("现金"));
        }
        QVERIFY(first.Ok(db));
        const int rows = Count(db, "Select Count(*) From Hotel_SFB");
        QCOMPARE(rows, 3);
        msg.Clear();
        QVERIFY(!second.Ok(*other));
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.LastText(), QStringLiteral("该结账单[") + code +
                                     QStringLiteral("]已被其他收银台（收银甲）重新结账，本次没有结账，请刷新后再试！"));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), rows);
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB Where Coalesce(VoidFlag,0)=0"), 1);
        QCOMPARE(Scalar(db, "Select TotalPrice From Hotel_SFB Where BillCode=?", {code}).toDouble(), 150.0);
        QCOMPARE(Scalar(db, "Select Sum(SSMoney) From Hotel_SFB").toDouble(), 150.0);
    }

    // Refusals write nothing and keep the window as typed; the same window settles once the
    // cashier corrects it.
    void refusedKeepsWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("sqlite short payment") << 0 << "short" << "付款金额不足!";
        QTest::newRow("postgres short payment") << 1 << "short" << "付款金额不足!";
        QTest::newRow("sqlite free without reason") << 0 << "free" << "请在备注处输入免费或退单的原因!";
        QTest::newRow("sqlite card balance short") << 0 << "card" << "卡内余额为[";
        QTest::newRow("postgres stale window") << 1 << "stale" << "其他收银台";
    }
    void refusedKeepsWindow()
    {
        QFETCH(int, kind);
        QFETCH(QString, case_);
        QFETCH(QString, message);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(AddMember(db, 100));
        HotelSettle s;
        QVERIFY(StayAndOpen(db, 0, s));
        HotelSettlePane pane(s, db);
        pane.RelOperBox()->setChecked(true);
        if (case_ == "short") {
            pane.PaidEdit()->clear();
            QTest::keyClicks(pane.PaidEdit(), "179.99");
            QCOMPARE(pane.ChangeEdit()->text(), QStringLiteral("-0.01"));
        } else if (case_ == "free") {
            pane.KindBox(clsPayKinds::MF)->click();
            QVERIFY(pane.KindBox(clsPayKinds::TYJ)->isChecked());
        } else if (case_ == "card") {
            pane.CardEdit()->setText("12345");
            QTest::keyClick(pane.CardEdit(), Qt::Key_Return);
            pane.PayModeBox()->setCurrentText("储值卡扣除");
        } else {
            // Another till adds a drink after this window opened.
            QVERIFY(db.ExecuteSql("Update Hotel_XFMX Set Amount=3, SumP=18 Where CLCode='D1'"));
        }
        const QString paid = pane.PaidEdit()->text();
        const QString mode = pane.PayModeBox()->currentText();
        const QString jsState = s.Work().JSState;
        const QString code = s.Work().BillCode;
        RecordingMsgService msg;
        bool printed = false;
        gFormServices().PrintRecord = [&](QWidget *, const QString &, Recordset &, Recordset &,
                                          const QMap<QString, QString> &, int, int) { return printed = true; };
        QVERIFY(!pane.Settle());
        QVERIFY2(msg.LastText().contains(message), qPrintable(msg.LastText()));
        QVERIFY(!printed);
        QVERIFY(NothingWritten(db));
        QVERIFY(!s.Settled());
        QCOMPARE(pane.PaidEdit()->text(), paid);
        QCOMPARE(pane.PayModeBox()->currentText(), mode);
        QCOMPARE(s.Work().JSState, jsState);
        QCOMPARE(s.Work().BillCode, code);

        if (case_ == "short") {
            pane.PaidEdit()->clear();
            QTest::keyClicks(pane.PaidEdit(), "200");
            QCOMPARE(pane.ChangeEdit()->text(), QStringLiteral("20"));
            msg.Clear();
            QVERIFY(pane.Settle());
            QVERIFY(msg.calls.isEmpty());
            QVERIFY(printed);
            QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), 1);
            QCOMPARE(Scalar(db, "Select BillCode From Hotel_SFB").toString(), code);
        }
    }

    // The receipt: the print window gets the payment row and its lines; in PDF it holds the
    // payment code and the total; a print that fails says so and the settlement stays.
    void receipt_data() { TestDb::AddKinds(); }
    void receipt()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        SetUp();
        DbAdo &db = *env.Db();
        HotelSettle s;
        QVERIFY(StayAndOpen(db, 50, s));
        HotelSettlePane pane(s, db);
        pane.RelOperBox()->setChecked(true);
        pane.PaidEdit()->clear();
        QTest::keyClicks(pane.PaidEdit(), "150");

        QString templ, mainCode, paid;
        QStringList lines;
        gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                          const QMap<QString, QString> &parms, int openType, int) {
            templ = path;
            mainCode = main.Value("BillCode").toString();
            for (detail.MoveFirst(); !detail.Eof(); detail.MoveNext())
                lines << detail.Value("CLName").toString();
            paid = parms.value("bkzfmoney") + "/" + parms.value("zlmoney") + "/" + parms.value("placecodes");
            Q_UNUSED(openType);
            return false;   // the print window failed
        };
        RecordingMsgService msg;
        QVERIFY(pane.Settle());
        QCOMPARE(templ, SettleReceiptTemplate());
        QVERIFY(templ.endsWith("/酒店管理/宾客结账.tab"));
        QCOMPARE(mainCode, s.Work().BillCode);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.contains("D1"));
        QCOMPARE(paid, QStringLiteral("150/20/101"));
        QVERIFY(msg.Saw("结账已经完成，但结账单没有打印。"));
        QCOMPARE(Count(db, "Select Count(*) From Hotel_SFB"), 1);
        QCOMPARE(ReadSetting(HotelSettle::RelOperSetting(), 0).toInt(), 1);

        // The sheet holds the payment's code; its PDF the place and the amounts.
        ReportSheet sheet;
        QString error;
        QVERIFY2(FillSettleReceipt(db, SettleReceiptTemplate(), s.Work(), s.Prep(), sheet, &error), qPrintable(error));
        QCOMPARE(sheet.Text(3, 1), QStringLiteral("单号：") + s.Work().BillCode);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("receipt.pdf");
        QVERIFY2(ExportSettleReceiptPdf(db, SettleReceiptTemplate(), s.Work(), s.Prep(), pdf, &error),
                 qPrintable(error));
        const QString text = PdfText(pdf);
        for (const char *want : {"宾客结账单", "101", "主房间费", "180.00", "130.00", "现金"})
            QVERIFY2(text.contains(QString::fromUtf8(want)), qPrintable(text));
        // The code reads whole, its digits too: it is what the receipt is searched by.
        QVERIFY2(text.contains(s.Work().BillCode), qPrintable(s.Work().BillCode + QStringLiteral(" not in: ") + text));

        // The next settle window starts with the stored choice.
        QVERIFY(Stay(db, 0));
        HotelSettle next;
        QVERIFY(Open(db, next));
        QVERIFY(next.RelOper);
    }
};

SPADESK_TEST_MAIN(TestHotelSettlePane)
} // namespace tst_hotelsettlepane
#include "tst_hotelsettlepane.moc"
