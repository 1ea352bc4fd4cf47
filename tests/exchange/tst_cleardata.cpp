#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "clsOrder.h"
#include "clsPerm.h"
#include "dlgClearData.h"
#include "mdlClearData.h"
#include "mdlDbConn.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"
#include "mdlMemPayImp.h"
#include "mdlMtlStock.h"
#include "mdlOrderStock.h"
#include "mdlOrderTotals.h"
#include "mdlParmSet.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QDir>
#include <QListWidget>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <functional>
#include <thread>

namespace tst_cleardata
{
int Count(const QString &table)
{
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Count(*) As N From ") + table);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

void FillLookups()
{
    for (const char *t : {"Pub_Customer", "Pub_Vender"})
        for (int id = 1; id <= 2; ++id)
            QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into %1 (ID, Code, Name) Values (%2, 'C%2', 'N%2')")
                                           .arg(QLatin1String(t))
                                           .arg(id)));
}

bool SetTableList(const QString &text)
{
    return gDbSys->ExecuteSqlParams(QStringLiteral("Update SoftParm Set TableList=? Where SoftID=?"), {text, gSoftID});
}

// A member who topped up 500 and paid 120 of a member bill and 30 of a front-desk bill by
// card; a customer with a sale of 100 and a receipt of 30; a vendor with a purchase of 50;
// goods G1 bought 10 at 5, sold 3 on a bill and 2 at the front desk (stock 5).
void FillHistory()
{
    const char *rows[] = {
        "Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员')",
        "Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 7, 500, 200)",
        "Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, SKMode, TotalJF, BillDate) "
        "Values (1, 'H1', 46, 7, -1, 120, '储值卡扣除', 12, '2026-01-05')",
        "Insert Into Hotel_SFB (ID, BillCode, CustomerCode, TotalPrice, CZKMoney, SKMode) "
        "Values (1, 'KD1', 'M7', 50, 30, '储值卡扣除')",
        "Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '乙客户')",
        "Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '甲供应商')",
        "Insert Into JXC_IOCK (ID, Code, OrderType, CustomerCode, Customer, InOutType, TotalPrice, BillDate) "
        "Values (2, 'S1', 41, 'C1', '乙客户', -1, 100, '2026-01-03')",
        "Insert Into JXC_SFB (ID, Code, OrderType, CustomerCode, Customer, TotalPrice, BillDate) "
        "Values (1, 'R1', 81, 'C1', '乙客户', 30, '2026-01-04')",
        "Insert Into JXC_IOCK (ID, Code, OrderType, CustomerCode, Vender, InOutType, TotalPrice, BillDate) "
        "Values (3, 'P1', 31, 'V1', '甲供应商', 1, 50, '2026-01-01')",
        "Insert Into Pub_CJB (ID, Code, Name, MtlType, CostPrice) Values (1, 'G1', 'G1', 0, 0)",
        "Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, CostPrice, OrderNo) "
        "Values (1, 'P1', '总仓', 'G1', 10, 1, 5, 1)",
        "Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, CostPrice, OrderNo) "
        "Values (2, 'S1', '总仓', 'G1', 3, -1, 5, 1)",
        "Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Amount, MtlType, IsRoom, XFDate) "
        "Values (1, 'KD1', '总仓', 'G1', 'G1', 2, 0, 0, '2026-01-06')",
        "Insert Into JXC_CKCJB (CKName, CLCode, Amount, GG) Values ('总仓', 'G1', 0, '1')",
    };
    for (const char *sql : rows)
        QVERIFY2(gDbAdo->ExecuteSql(QString::fromUtf8(sql)), qPrintable(gDbAdo->LastError()));
}

// Every stored total of the fixture, recounted the way a bill, a payment or a stock move
// recounts its own member, party and goods.
void RecountOne()
{
    DbAdo &db = *gDbAdo;
    QVERIFY(UpdateMemberTotals(QStringLiteral("Mem_Pay"), 7, db));
    for (int type : {41, 31}) {
        clsOrder o;
        o.SetOrderType(type);
        o.CustomerCode = type == 41 ? QStringLiteral("C1") : QStringLiteral("V1");
        o.Customer = QStringLiteral("乙客户");
        o.Vender = QStringLiteral("甲供应商");
        QVERIFY(UpdateCrmInfoByOrder(o, db));
    }
    clsMtlPtr g = clsMtl::New();
    g->Code = QStringLiteral("G1");
    QVERIFY(UpdateMtlCKKC(QStringLiteral("总仓"), g, &db));
    QVERIFY(CalcMtlCostPrice({QStringLiteral("G1")}, db));
}

QStringList StoredTotals()
{
    QStringList out;
    for (const char *sql : {"Select TotalJE, TotalJF, TotalXF, TotalXFCZK From Member",
                            "Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer",
                            "Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender",
                            "Select CKName, Amount From JXC_CKCJB", "Select CostPrice From Pub_CJB"}) {
        RecordsetPtr rs = gDbAdo->OpenRecordset(QString::fromUtf8(sql));
        for (; rs && !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i)
                out << QString::number(Vb::Val(Vb::CStr(rs->Value(i))), 'f', 2);
        out << QStringLiteral("|");
    }
    return out;
}

double Value(const QString &sql)
{
    RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -9999;
}

// A till opens room 101 at its day price.
bool OpenRoom(DbAdo &db, QString *error)
{
    const clsHotelPtr h =
        GetHotelByCode(db, QStringLiteral("101"), QStringLiteral("v_Hotel"), QStringLiteral("Code"));
    if (!h)
        return false;
    clsHotel work = *h;
    HotelWriteContext ctx;
    ctx.BillMan = QStringLiteral("收银员");
    ctx.RoomFlag = 1;
    HotelPlaceRow r;
    r.Code = h->Code;
    r.Name = h->name;
    r.GroupName = h->GroupName;
    r.OriginPrice = r.Price = h->PriceDay;
    return HotelOpen(db, work, *h, {r}, ctx, nullptr, error);
}

// Runs first on a connection of its own, held at the clearing's "checked" step (when
// clearing is true) or inside its transaction once it ran (otherwise), while second runs on
// another connection; released once second waits. Whether second waited.
bool HoldWhile(const TestDb &env, int kind, bool clearing, const std::function<void(DbAdo &)> &first,
               const std::function<void(DbAdo &)> &second)
{
    QSemaphore reached, release;
    DbAdoPtr a = env.Connect(), b = env.Connect(), watch = env.Connect();
    if (!a || !b || !watch)
        return false;
    if (clearing)
        SetClearDataStepHook([&](const char *step) {
            if (QByteArray(step) == "checked") {
                reached.release();
                release.acquire();
            }
        });
    std::thread one([&] {
        if (clearing) {
            first(*a);
            return;
        }
        a->BeginTrans();
        first(*a);
        reached.release();
        release.acquire();
        a->CommitTrans();
    });
    bool waited = reached.tryAcquire(1, 30000);
    std::thread two([&] { second(*b); });
    if (kind == TestDb::Server)
        waited = waited && TestDb::WaitForLockWait(*watch);
    else
        QThread::msleep(300); // the file's write lock: the second waits in its busy time-out
    release.release();
    one.join();
    two.join();
    SetClearDataStepHook({});
    return waited;
}

class TestClearData : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void parseGroups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("firstTables");
        QTest::newRow("one group") << "客户:Pub_Customer|Pub_Vender;" << QStringList{"客户"}
                                   << QStringList{"Pub_Customer", "Pub_Vender"};
        QTest::newRow("no final ;") << "甲:A;乙:B" << QStringList{"甲"} << QStringList{"A"};
        QTest::newRow("empty name skipped") << "甲:A||B;" << QStringList{"甲"} << QStringList{"A", "B"};
        QTest::newRow("no colon") << "A|B;" << QStringList{""} << QStringList{"A", "B"};
        QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    }
    void parseGroups()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, firstTables);
        const QList<ClearGroup> groups = ParseClearGroups(text);
        QStringList got;
        for (const ClearGroup &g : groups)
            got << g.name;
        QCOMPARE(got, captions);
        QCOMPARE(groups.isEmpty() ? QStringList{} : ClearGroupTables(groups.first().Func), firstTables);
    }

    // Clearing backs the account set up first, then empties the chosen groups' tables and
    // only then reports success; Cancel at the question changes nothing.
    void clearsChosenGroups_data() { TestDb::AddKinds(); }
    void clearsChosenGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        FillLookups();
        QVERIFY(SetTableList(QStringLiteral("客户:Pub_Customer;供应商:Pub_Vender;")));
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;

        // Only an administrator clears data; anyone else is told where rights are set.
        {
            auto p = std::make_shared<clsPerm>();
            p->UserID = gUserID;
            p->MsgID = 1073;
            p->PermString = QStringLiteral("XAAAAAAAAA");
            gPermDict.insert(p->Key(), p);
            dlgDBClear refused;
            QVERIFY(!refused.Init(gDbAdo));
            QCOMPARE(db.msg.LastText(), AdminOnlyText());
            gPermDict.clear();
        }

        dlgDBClear dlg;
        QVERIFY(dlg.Init(gDbAdo));
        QCOMPARE(dlg.lstTable->count(), 2);
        dlg.cmdOK_Click();
        QCOMPARE(db.msg.LastText(), QStringLiteral("请先选择要清除的数据！"));
        dlg.lstTable->item(0)->setSelected(true);

        db.msg.Answer(MsgService::Cancel);
        dlg.cmdOK_Click();
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 2);
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

        db.msg.Answer(MsgService::OK);
        dlg.cmdOK_Click();
        QCOMPARE(db.msg.LastText(), QStringLiteral("清除数据成功！"));
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 0);
        QCOMPARE(Count(QStringLiteral("Pub_Vender")), 2);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    // The shipped groups name tables of the account set only; clearing one of them (after
    // its backup) empties exactly its tables and leaves the other groups' rows.
    void shippedGroups_data() { TestDb::AddKinds(); }
    void shippedGroups()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;
        dlgDBClear dlg;
        QVERIFY(dlg.Init(gDbAdo));
        QStringList captions;
        for (int i = 0; i < dlg.lstTable->count(); ++i)
            captions << dlg.lstTable->item(i)->text();
        QCOMPARE(captions, (QStringList{"业务单据", "前台单据", "库存数据", "会员充值", "操作日志"}));
        // However small the window was left, every group is in sight: none is chosen unseen.
        dlg.resize(dlg.width(), 1);
        dlg.show();
        for (int i = 0; i < dlg.lstTable->count(); ++i)
            QVERIFY2(dlg.lstTable->viewport()->rect().contains(dlg.lstTable->visualItemRect(dlg.lstTable->item(i))),
                     qPrintable(captions.at(i)));
        dlg.hide();
        QStringList all;
        for (const ClearGroup &g : dlg.mGroups)
            all += ClearGroupTables(g.Func);
        QCOMPARE(CheckClearTables(*gDbAdo, all), QString());
        QVERIFY(!all.contains(QStringLiteral("Member"), Qt::CaseInsensitive));
        for (const QString &t : all) {
            const QString sql = t == QLatin1String("Sys_Log") ? QStringLiteral("Insert Into Sys_Log (BillCode) Values ('x')")
                                                              : QStringLiteral("Insert Into %1 (ID) Values (1)").arg(t);
            QVERIFY2(gDbAdo->ExecuteSql(sql), qPrintable(t));
        }

        const int members = captions.indexOf(QStringLiteral("会员充值"));
        const QStringList cleared = ClearGroupTables(dlg.mGroups.at(members).Func);
        QCOMPARE(cleared, QStringList{"Mem_Pay"});
        dlg.lstTable->item(members)->setSelected(true);
        db.msg.Answer(MsgService::OK);
        dlg.cmdOK_Click();
        // The question and the result say that the members' balances are recounted.
        QCOMPARE(db.msg.calls.size(), 2);
        QVERIFY(db.msg.calls.first().text.contains(QStringLiteral("\n清除后，会员的储值余额")));
        QVERIFY(db.msg.LastText().startsWith(QStringLiteral("清除数据成功！\n会员的储值余额、积分和消费额已")));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        for (const QString &t : all)
            QVERIFY2(Count(t) == (cleared.contains(t) ? 0 : 1) || (t == QLatin1String("Sys_Log") && Count(t) >= 1), qPrintable(t));
    }

    // Guest bills are not emptied while a place has a bill open or a reservation: the board
    // would show bills that exist nowhere. Free places let the clearing run.
    void busyPlacesKeepGuestBills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("cleared");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s open bill", k) << kind << 1 << false;
            QTest::addRow("%s reserved", k) << kind << 2 << false;
            QTest::addRow("%s free", k) << kind << 0 << true;
        }
    }
    void busyPlacesKeepGuestBills()
    {
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(bool, cleared);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode) Values (1, 'KD1')")));
        QVERIFY(gDbAdo->ExecuteSqlParams(
            QStringLiteral("Insert Into Hotel (ID, Code, Name, State, BillCode) Values (901, 'T901', 'T901', ?, 'KD1')"),
            {state}));
        const QString why = ClearTables(*gDbAdo, {QStringLiteral("Hotel_XFMX"), QStringLiteral("Hotel_BKKD")});
        QCOMPARE(why.isEmpty(), cleared);
        QCOMPARE(Count(QStringLiteral("Hotel_BKKD")), cleared ? 0 : 1);
        if (!cleared)
            QVERIFY2(why.contains(QStringLiteral("未清除任何数据")) && why.contains(QStringLiteral("台位")), qPrintable(why));
    }

    // A till opens a place while the front desk's bills are cleared: pressed together, and with
    // the clearing held once it found every place free. Each waits for the other's write: a
    // place in use keeps its guest bill and its room line; a clearing that ran left none of
    // the rows it emptied, and the till that waited for it opened on the emptied tables.
    void tillOpensWhileClearing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("held");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s together", k) << kind << false;
            QTest::addRow("%s clearing held", k) << kind << true;
        }
    }
    void tillOpensWhileClearing()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(db, kind);
        const QStringList tables{QStringLiteral("Hotel_XFMX"), QStringLiteral("Hotel_BKKD"),
                                 QStringLiteral("Hotel_YJGL")};
        // An earlier stay's rows, for the clearing to empty.
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, RZState) Values (1, 'KD0', '已经离店')")));
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, SumP) Values (1, 'KD0', 'X', 5)")));
        QString cleared = QStringLiteral("not run"), openError;
        bool opened = false;
        if (held) {
            const bool waited = HoldWhile(
                db, kind, true, [&](DbAdo &c) { cleared = ClearTables(c, tables); },
                [&](DbAdo &c) { opened = OpenRoom(c, &openError); });
            QVERIFY(waited);
            QCOMPARE(cleared, QString());
            QVERIFY2(opened, qPrintable(openError));
        } else {
            QMutex m;
            Race(db, [&](DbAdo &c, int till) {
                QString why;
                const bool ok = till == 1 ? OpenRoom(c, &why) : (why = ClearTables(c, tables)).isEmpty();
                QMutexLocker lock(&m);
                if (till == 1) {
                    opened = ok;
                    openError = why;
                } else {
                    cleared = why;
                }
                return ok;
            });
            QVERIFY2(opened, qPrintable(openError));
            QVERIFY2(cleared.isEmpty() || cleared.contains(QStringLiteral("台位")), qPrintable(cleared));
        }
        const QString bill = Vb::CStr(
            gDbAdo->OpenRecordset(QStringLiteral("Select BillCode From Hotel Where Code='101'"))->Value(0));
        QCOMPARE(Value(QStringLiteral("Select State From Hotel Where Code='101'")), 1.0);
        QCOMPARE(Value(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode='") + bill +
                       QStringLiteral("'")),
                 1.0);
        QVERIFY(Value(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='") + bill +
                      QStringLiteral("'")) >= 1);
        QCOMPARE(Value(QStringLiteral("Select Count(*) From Hotel_BKKD Where BillCode='KD0'")),
                 cleared.isEmpty() ? 0.0 : 1.0);
    }

    // Member payments cleared while an import books one: pressed together, or the clearing
    // waits for the import (held once it wrote, before it commits) and empties its payment
    // too, or the import waits for the clearing (held once it checked) and books on the
    // emptied table. Either way each member's balance is what its payments left back.
    void paymentImportWhileClearing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("held");  // 0 none, 1 the import, 2 the clearing
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s together", k) << kind << 0;
            QTest::addRow("%s import held", k) << kind << 1;
            QTest::addRow("%s clearing held", k) << kind << 2;
        }
    }
    void paymentImportWhileClearing()
    {
        QFETCH(int, kind);
        QFETCH(int, held);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员')")));
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 7, 500, 0)")));
        QVERIFY(UpdateMemberTotals(QStringLiteral("Mem_Pay"), 7, *gDbAdo));
        QCOMPARE(Value(QStringLiteral("Select TotalJE From Member Where ID=7")), 500.0);
        MemPayImport req;
        req.table = QStringLiteral("Mem_Pay");
        req.tableGroup = QStringLiteral("Member");
        req.parentId = 7;
        req.keys =
            QStringList{QStringLiteral("ObjCode"), QStringLiteral("PayDate"), QStringLiteral("JFValue")};
        req.rows = {{"M7", "2026-01-05", "80"}};
        req.rowNumbers = {2};
        QString cleared = QStringLiteral("not run");
        MemPayResult booked;
        const auto clear = [&](DbAdo &c) { cleared = ClearTables(c, {QStringLiteral("Mem_Pay")}); };
        const auto import = [&](DbAdo &c) { booked = ImportMemberPayments(c, req); };
        if (held == 0) {
            QMutex m;
            Race(db, [&](DbAdo &c, int till) {
                // Each till its own result, kept apart from the other's thread.
                if (till == 1) {
                    const MemPayResult r = ImportMemberPayments(c, req);
                    QMutexLocker lock(&m);
                    booked = r;
                    return r.error.isEmpty();
                }
                const QString why = ClearTables(c, {QStringLiteral("Mem_Pay")});
                QMutexLocker lock(&m);
                cleared = why;
                return why.isEmpty();
            });
        } else {
            QVERIFY(held == 2 ? HoldWhile(db, kind, true, clear, import) : HoldWhile(db, kind, false, import, clear));
        }
        QCOMPARE(cleared, QString());
        QCOMPARE(booked.error, QString());
        QCOMPARE(booked.imported, 1);
        const double left =
            Value(QStringLiteral("Select Coalesce(Sum(JFValue),0) From Mem_Pay Where ObjID=7"));
        if (held != 0)
            QCOMPARE(left, held == 2 ? 80.0 : 0.0);
        else
            QVERIFY2(left == 0.0 || left == 80.0, qPrintable(QString::number(left)));
        QCOMPARE(Value(QStringLiteral("Select TotalJE From Member Where ID=7")), left);
        QCOMPARE(Value(QStringLiteral("Select Count(*) From Mem_Pay")), left == 0.0 ? 0.0 : 1.0);
    }

    // Clearing a group recounts, in the same run, every stored total its tables feed: the
    // totals then equal a fresh recount of what is left, so no later bill or payment moves a
    // member's balance, a party's amount or a goods' stock by surprise. The stock table is
    // only emptied together with every movement it is counted from.
    void totalsFollowRemainingHistory_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<double>("balance");   // the member's TotalJE afterwards
        QTest::addColumn<double>("owed");      // the customer's TotalWSFMoney afterwards
        QTest::addColumn<double>("stock");     // G1 in 总仓 afterwards (-9999: no row)
        QTest::addColumn<bool>("refused");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s bills", k) << kind << QStringList{"业务单据"} << 470.0 << 0.0 << -2.0 << false;
            QTest::addRow("%s front desk", k) << kind << QStringList{"前台单据"} << 380.0 << 70.0 << 7.0 << false;
            QTest::addRow("%s top-ups", k) << kind << QStringList{"会员充值"} << -150.0 << 70.0 << 5.0 << false;
            QTest::addRow("%s log", k) << kind << QStringList{"操作日志"} << 350.0 << 70.0 << 5.0 << false;
            QTest::addRow("%s stock alone", k) << kind << QStringList{"库存数据"} << 350.0 << 70.0 << 5.0 << true;
            QTest::addRow("%s stock with bills only", k) << kind << QStringList{"业务单据", "库存数据"} << 350.0 << 70.0
                                                         << 5.0 << true;
            QTest::addRow("%s everything", k) << kind << QStringList{"业务单据", "前台单据", "库存数据", "会员充值"} << 0.0
                                              << 0.0 << -9999.0 << false;
        }
    }
    void totalsFollowRemainingHistory()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, groups);
        QFETCH(double, balance);
        QFETCH(double, owed);
        QFETCH(double, stock);
        QFETCH(bool, refused);
        TESTDB_OPEN(db, kind);
        gParmSet().GoodsPriceCalcType = 1;
        FillHistory();
        RecountOne();
        QCOMPARE(Value(QStringLiteral("Select TotalJE From Member")), 350.0);
        QCOMPARE(Value(QStringLiteral("Select Amount From JXC_CKCJB")), 5.0);
        QCOMPARE(Value(QStringLiteral("Select CostPrice From Pub_CJB")), 5.0);
        const QStringList before = StoredTotals();

        QStringList tables;
        for (const ClearGroup &g : ParseClearGroups(
                 gDbSys->OpenRecordsetParams(QStringLiteral("Select TableList From SoftParm Where SoftID=?"), {gSoftID})
                     ->Value(0)
                     .toString()))
            if (groups.contains(g.name))
                tables += ClearGroupTables(g.Func);
        const QString why = ClearTables(*gDbAdo, tables);
        QCOMPARE(why.isEmpty(), !refused);
        if (refused) {
            QVERIFY2(why.contains(QStringLiteral("库存")) && why.contains(QStringLiteral("未清除任何数据")), qPrintable(why));
            QCOMPARE(StoredTotals(), before);
            QCOMPARE(Count(QStringLiteral("Mem_Pay")), 1);
            return;
        }
        const QStringList after = StoredTotals();
        QCOMPARE(Value(QStringLiteral("Select TotalJE From Member")), balance);
        QCOMPARE(Value(QStringLiteral("Select TotalWSFMoney From Pub_Customer")), owed);
        QCOMPARE(Value(QStringLiteral("Select Amount From JXC_CKCJB")), stock);
        RecountOne();
        // The recount of the member, the party and the goods finds nothing to change (the
        // stock row a recount adds back for a goods without movements holds 0).
        if (stock == -9999.0)
            QCOMPARE(Value(QStringLiteral("Select Amount From JXC_CKCJB")), 0.0);
        else
            QCOMPARE(StoredTotals(), after);
        QCOMPARE(Value(QStringLiteral("Select TotalJE From Member")), balance);
        QCOMPARE(Value(QStringLiteral("Select TotalWSFMoney From Pub_Customer")), owed);
    }

    // A stock check kept by the clearing keeps its count: G1 counted 4 on January 7th (book
    // 5) after the front desk sold 2. Clearing the front desk's bills takes those 2 out of
    // its book, so its difference becomes 4 - 7 and the stock stays 4. Clearing the bills
    // clears the check with them: the stock is what the front desk left.
    void keptCheckKeepsItsCount_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("difference");  // -9999: the check is gone
        QTest::addColumn<double>("stock");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s front desk", k) << kind << "前台单据" << -3.0 << 4.0;
            QTest::addRow("%s bills", k) << kind << "业务单据" << -9999.0 << -2.0;
            QTest::addRow("%s log", k) << kind << "操作日志" << -1.0 << 4.0;
        }
    }
    void keptCheckKeepsItsCount()
    {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(double, difference);
        QFETCH(double, stock);
        TESTDB_OPEN(db, kind);
        gParmSet().AllowZeroKC = 1;
        FillHistory();
        RecountOne();
        clsBill check;
        check.Header.SetOrderType(52);
        check.Header.OrderCaption = QStringLiteral("盘点单");
        check.Header.BillDate = QStringLiteral("2026-01-07 10:00:00");
        check.Header.InCK = check.Header.OutCK = QStringLiteral("总仓");
        check.CodePrefix = QStringLiteral("PD-");
        clsMtlPtr counted = clsMtl::New();
        counted->Code = counted->name = QStringLiteral("G1");
        counted->MtlType = clsMtl::mtGoods;
        counted->SetAgio(1);
        counted->SetCJPrice(5);
        counted->SetAmount(4);
        counted->AmountExec = 4;
        check.Lines = {counted};
        QVERIFY2(check.Save(gDbAdo.get()), qPrintable(check.LastError()));
        const QString diff = QStringLiteral("Select Amount From JXC_IOCKCJB Where BillCode='%1'").arg(check.Header.Code);
        QCOMPARE(Value(diff), -1.0);
        QCOMPARE(Value(QStringLiteral("Select Amount From JXC_CKCJB")), 4.0);

        QStringList tables;
        for (const ClearGroup &g : ParseClearGroups(
                 gDbSys->OpenRecordsetParams(QStringLiteral("Select TableList From SoftParm Where SoftID=?"), {gSoftID})
                     ->Value(0)
                     .toString()))
            if (g.name == group)
                tables += ClearGroupTables(g.Func);
        QVERIFY(!tables.isEmpty());
        const QString why = ClearTables(*gDbAdo, tables);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(Value(diff), difference);
        QCOMPARE(Value(QStringLiteral("Select Amount From JXC_CKCJB")), stock);
        // What the rows hold is what a recount of the movements left gives.
        RecountOne();
        QCOMPARE(Value(QStringLiteral("Select Amount From JXC_CKCJB")), stock);
    }

    // A table that fails or is not in the account set leaves every table as it was and says
    // so; success is never reported then.
    void failureChangesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tableList");
        QTest::addColumn<bool>("refuse");
        for (int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *k = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s unknown table", k) << kind << "全部:Pub_Customer|No_Such_Table|Pub_Vender;" << false;
            QTest::addRow("%s bad name", k) << kind << "全部:Pub_Customer|Pub_Vender;Drop Table X;" << false;
            QTest::addRow("%s delete fails", k) << kind << "全部:Pub_Customer|Pub_Vender;" << true;
        }
    }
    void failureChangesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, tableList);
        QFETCH(bool, refuse);
        TESTDB_OPEN(db, kind);
        FillLookups();
        if (refuse)
            QVERIFY(RefuseWrites(*gDbAdo, QStringLiteral("Pub_Vender"), QStringLiteral("DELETE"),
                                 QStringLiteral("OLD.ID = 2")));
        QVERIFY(SetTableList(tableList));
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        gRun().DftPathBackup = folder;

        dlgDBClear dlg;
        QVERIFY(dlg.Init(gDbAdo));
        for (int i = 0; i < dlg.lstTable->count(); ++i)
            dlg.lstTable->item(i)->setSelected(true);
        db.msg.SetDefaultAnswer(MsgService::OK);
        dlg.cmdOK_Click();
        QVERIFY(!db.msg.Saw(QStringLiteral("清除数据成功！")));
        QVERIFY2(db.msg.LastText().contains(QStringLiteral("未清除任何数据")), qPrintable(db.msg.LastText()));
        QCOMPARE(Count(QStringLiteral("Pub_Customer")), 2);
        QCOMPARE(Count(QStringLiteral("Pub_Vender")), 2);
    }
};

SPADESK_TEST_MAIN(TestClearData)
} // namespace tst_cleardata
#include "tst_cleardata.moc"
