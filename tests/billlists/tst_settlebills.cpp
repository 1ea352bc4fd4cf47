// Settling receivables and payables into receipt and payment bills, on both engines: groups
// by party, one transaction per run, the conditional claim of each settled bill against a
// second workstation, refused amounts, each line's own bill date, and a receipt that takes
// nothing of the settled bill's audit, void or settled state.

#include "DbAdo.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "mdlSettleBills.h"

#include <QtTest>

namespace tst_settlebills
{
// A sales out-bill (41) or purchase in-bill (31) of party, audited by 审核人, with the rest unpaid.
bool addBill(DbAdo &db, int id, int type, const QString &code, const QString &party, const QString &date, double total,
             double settled = 0)
{
    return db.ExecuteSqlParams(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, CustomerCode, Customer, Vender, BillDate, TotalPrice,"
                       " YSFMoney, YUSFK, YTMoney, CheckFlag, AuthMan, FlagE, FlagF) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1,"
                       " '审核人', 0, 1)"),
        {id, code, type, QStringLiteral("C-") + party, party, party, date, total, settled, settled});
}

SettleRow row(int id, const QString &code, const QString &party, const QString &date, double total, double amount,
              double settled = 0)
{
    SettleRow r;
    r.id = id;
    r.code = code;
    r.party = party;
    r.customerCode = QStringLiteral("C-") + party;
    r.billDate = date;
    r.total = total;
    r.settled = settled;
    r.amount = amount;
    return r;
}

double num(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    if (!rs || rs->Eof())
        return -999;
    return Vb::Val(Vb::CStr(rs->Value(0)));
}

QString text(DbAdo &db, const QString &sql, const QVariantList &p = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, p);
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    return Vb::CStr(rs->Value(0));
}

class TestSettleBills : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gRun().OperatorName = QStringLiteral("张三");
    }

    void groupsByParty_data() { TestDb::AddKinds(); }
    void groupsByParty()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        // A, A, B, A: three receipts (the last A is not next to the first two).
        QVERIFY(addBill(db, 1, 41, "S1", "甲", "2024-05-01 09:00:00", 100));
        QVERIFY(addBill(db, 2, 41, "S2", "甲", "2024-05-03 10:00:00", 50, 20));
        QVERIFY(addBill(db, 3, 41, "S3", "乙", "2024-05-04 11:00:00", 80));
        QVERIFY(addBill(db, 4, 41, "S4", "甲", "2024-05-05 12:00:00", 10));
        QVERIFY(addBill(db, 5, 41, "S5", "乙", "2024-05-02 12:00:00", 10));
        // S5 has no amount: it does not part S1 from S2.
        const QList<SettleRow> rows{row(1, "S1", "甲", "2024-05-01 09:00:00", 100, 100),
                                    row(5, "S5", "乙", "2024-05-02 12:00:00", 10, 0),
                                    row(2, "S2", "甲", "2024-05-03 10:00:00", 50, 30, 20),
                                    row(3, "S3", "乙", "2024-05-04 11:00:00", 80, 25),
                                    row(4, "S4", "甲", "2024-05-05 12:00:00", 10, 10)};
        QCOMPARE(SettleTotal(rows), 165.0);

        SettleResult res;
        QString error;
        QVERIFY2(SettleBills(db, SettleMode::Of(1404), rows, gRun().OperatorName, res, &error), qPrintable(error));
        QCOMPARE(res.codes.size(), 3);
        QCOMPARE(num(db, "Select Count(*) From JXC_SFB Where OrderType = 81"), 3.0);
        const QString first = res.codes.at(0);
        QCOMPARE(num(db, "Select TotalPrice From JXC_SFB Where Code = ?", {first}), 130.0);
        QCOMPARE(text(db, "Select Remark From JXC_SFB Where Code = ?", {first}), QStringLiteral("直接生成[S1]"));
        QCOMPARE(text(db, "Select OldCode From JXC_SFB Where Code = ?", {first}), QStringLiteral("S1"));
        QCOMPARE(text(db, "Select InAccount From JXC_SFB Where Code = ?", {first}), QStringLiteral("现金"));
        QCOMPARE(text(db, "Select BillMan From JXC_SFB Where Code = ?", {first}), QStringLiteral("张三"));
        // Nothing of the settled bill's audit, void or settled state.
        QCOMPARE(num(db, "Select Coalesce(CheckFlag,0) + Coalesce(FlagF,0) + Coalesce(YSFMoney,0) + Coalesce(YUSFK,0)"
                         " From JXC_SFB Where Code = ?", {first}), 0.0);
        QCOMPARE(text(db, "Select Coalesce(AuthMan,'') From JXC_SFB Where Code = ?", {first}), QString());
        // Each line keeps its own bill's date.
        QCOMPARE(num(db, "Select Count(*) From JXC_SFDetail Where BillCode = ?", {first}), 2.0);
        QVERIFY(text(db, "Select RelBillDate From JXC_SFDetail Where RelBillCode = 'S2'").startsWith("2024-05-03"));
        QVERIFY(text(db, "Select RelBillDate From JXC_SFDetail Where RelBillCode = 'S1'").startsWith("2024-05-01"));
        QCOMPARE(num(db, "Select BCSFMoney From JXC_SFDetail Where RelBillCode = 'S2'"), 30.0);
        QCOMPARE(num(db, "Select WSFMoney From JXC_SFDetail Where RelBillCode = 'S2'"), 30.0);
        // The settled bills' money.
        QCOMPARE(num(db, "Select YSFMoney From JXC_IOCK Where ID = 1"), 100.0);
        QCOMPARE(num(db, "Select YSFMoney From JXC_IOCK Where ID = 2"), 50.0);
        QCOMPARE(num(db, "Select YSFMoney From JXC_IOCK Where ID = 3"), 25.0);
        QCOMPARE(num(db, "Select YSFMoney From JXC_IOCK Where ID = 4"), 10.0);
    }

    void payables_data() { TestDb::AddKinds(); }
    void payables()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, 31, "P1", "丙", "2024-05-01 09:00:00", 70));
        SettleResult res;
        QString error;
        QVERIFY2(SettleBills(db, SettleMode::Of(1405), {row(1, "P1", "丙", "2024-05-01 09:00:00", 70, 70)}, "张三", res,
                             &error),
                 qPrintable(error));
        QCOMPARE(num(db, "Select OrderType From JXC_SFB Where Code = ?", {res.codes.value(0)}), 71.0);
        QCOMPARE(text(db, "Select OutAccount From JXC_SFB Where Code = ?", {res.codes.value(0)}), QStringLiteral("现金"));
        QCOMPARE(num(db, "Select YSFMoney From JXC_IOCK Where ID = 1"), 70.0);
    }

    // Refused runs write nothing.
    void refused_data()
    {
        TestDb::AddKinds();
    }
    void refused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, 41, "S1", "甲", "2024-05-01 09:00:00", 100));
        QVERIFY(addBill(db, 2, 41, "S2", "乙", "2024-05-02 09:00:00", 100));
        const SettleMode m = SettleMode::Of(1404);
        SettleResult res;
        QString error;
        // A negative amount, an amount above the rest, no amount at all.
        QVERIFY(!SettleBills(db, m, {row(1, "S1", "甲", "", 100, 10), row(2, "S2", "乙", "", 100, -5)}, "张三", res, &error));
        QVERIFY(error.contains("大于0"));
        QVERIFY(!SettleBills(db, m, {row(1, "S1", "甲", "", 100, 100.01)}, "张三", res, &error));
        QVERIFY(!SettleBills(db, m, {row(1, "S1", "甲", "", 100, 0)}, "张三", res, &error));
        QVERIFY(error.startsWith("请设置需要收款的内容"));
        QVERIFY(!SettleBills(db, SettleMode::Of(1076), {row(1, "S1", "甲", "", 100, 1)}, "张三", res, &error));

        // The second group's header cannot be saved: the first group's receipt and claims go too.
        QVERIFY(RefuseWrites(db, "JXC_SFB", "INSERT", "NEW.Customer = '乙'"));
        QVERIFY(!SettleBills(db, m, {row(1, "S1", "甲", "", 100, 40), row(2, "S2", "乙", "", 100, 60)}, "张三", res, &error));
        QVERIFY(res.codes.isEmpty());
        QCOMPARE(num(db, "Select Count(*) From JXC_SFB"), 0.0);
        QCOMPARE(num(db, "Select Count(*) From JXC_SFDetail"), 0.0);
        QCOMPARE(num(db, "Select Sum(YSFMoney) From JXC_IOCK"), 0.0);
    }

    // Two workstations with the same list: the second run finds the rest gone and writes nothing.
    void secondStation_data() { TestDb::AddKinds(); }
    void secondStation()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &a = *env.Db();
        DbAdoPtr b = env.Connect();
        QVERIFY(b);
        QVERIFY(addBill(a, 1, 41, "S1", "甲", "2024-05-01 09:00:00", 100));
        QVERIFY(addBill(a, 2, 41, "S2", "乙", "2024-05-01 09:00:00", 100));
        const QList<SettleRow> listed{row(1, "S1", "甲", "", 100, 100), row(2, "S2", "乙", "", 100, 60)};
        const SettleMode m = SettleMode::Of(1404);
        SettleResult res;
        QString error;
        QVERIFY2(SettleBills(a, m, {listed.at(0)}, "张三", res, &error), qPrintable(error));
        // Station b still shows S1 unpaid: its run (S2 first in its own group, then S1) is refused whole.
        QVERIFY(!SettleBills(*b, m, {listed.at(1), listed.at(0)}, "李四", res, &error));
        QVERIFY(error.contains("S1"));
        QCOMPARE(num(a, "Select Count(*) From JXC_SFB"), 1.0);
        QCOMPARE(num(a, "Select YSFMoney From JXC_IOCK Where ID = 1"), 100.0);
        QCOMPARE(num(a, "Select YSFMoney From JXC_IOCK Where ID = 2"), 0.0);
        // Part of a rest is still there for a smaller amount.
        QVERIFY2(SettleBills(*b, m, {listed.at(1)}, "李四", res, &error), qPrintable(error));
        QVERIFY(!SettleBills(a, m, {row(2, "S2", "乙", "", 100, 41)}, "张三", res, &error));
        QVERIFY2(SettleBills(a, m, {row(2, "S2", "乙", "", 100, 40, 60)}, "张三", res, &error), qPrintable(error));
        QCOMPARE(num(a, "Select YSFMoney From JXC_IOCK Where ID = 2"), 100.0);
    }

    // Two workstations settling the whole rest of one bill at the same moment: one wins.
    void together_data() { TestDb::AddKinds(); }
    void together()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(addBill(db, 1, 41, "S1", "甲", "2024-05-01 09:00:00", 100));
        const QList<SettleRow> listed{row(1, "S1", "甲", "", 100, 100)};
        const int won = Race(env, [&](DbAdo &conn, int) {
            SettleResult res;
            QString error;
            return SettleBills(conn, SettleMode::Of(1404), listed, QStringLiteral("张三"), res, &error);
        });
        QCOMPARE(won, 1);
        QCOMPARE(num(db, "Select YSFMoney From JXC_IOCK Where ID = 1"), 100.0);
        QCOMPARE(num(db, "Select Count(*) From JXC_SFB"), 1.0);
        QCOMPARE(num(db, "Select Count(*) From JXC_SFDetail"), 1.0);
    }
};

SPADESK_TEST_MAIN(TestSettleBills)
} // namespace tst_settlebills
#include "tst_settlebills.moc"
