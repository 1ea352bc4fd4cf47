// Members saved before the member form showed a discount, on both engines: opening the set
// mends their discount once from their grade. Members' grades and totals: tst_billmembers.cpp.

#include "BillFixtures.h"
#include "BillStoreTest.h"
#include "BillsState.h"
#include "Clock.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsBill.h"
#include "mdlOrderLines.h"
#include "mdlOrderLog.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlOrderTotals.h"
#include "mdlParmSet.h"
#include "mdlRelOrder.h"
#include "RunValues.h"
#include "mdlDbConn.h"
#include "DbClaim.h"


#include <QtTest>

namespace tst_billmembermend
{
using namespace BillFixtures;

class TestBillMemberMend : public QObject
{
    Q_OBJECT
private slots:
    void init() { BillStoreTest::Start(); }

    // Members saved before the member form showed a discount kept 1.00 whatever their grade.
    // Opening the set mends them once: a member at 1.00 (or none) takes the discount of its
    // grade; a discount of its own, a grade at 1.00, an unknown grade and a grade name given
    // twice stay. A discount set back to 1.00 after the mend is the user's and stays.
    void memberGradeDiscountMendedOnce_data() { TestDb::AddKinds(); }
    void memberGradeDiscountMendedOnce()
    {
        QFETCH(int, kind);
        TESTDB_OPEN_MADE_BY(env, kind, TestDb::PreviousReleaseFolder());
        DbAdo &old = *env.Db();
        QVERIFY(old.ExecuteSql("Insert Into Mem_Grade (ID, Code, Name, Agio) Values (11, '11', '双名', 0.7)"));
        QVERIFY(old.ExecuteSql("Insert Into Mem_Grade (ID, Code, Name, Agio) Values (12, '12', '双名', 0.6)"));
        const QList<std::tuple<int, QString, QVariant, double>> members = {
            {1, "金卡会员", 1.0, 0.8},          {2, "银卡会员", 1.0, 0.9}, {3, "金卡会员", 0.85, 0.85},
            {4, "普通会员", 1.0, 1.0},          {5, "不存在", 1.0, 1.0},   {6, "双名", 1.0, 1.0},
            {7, "金卡会员", QVariant(), 0.8},   {8, "", 1.0, 1.0}};
        for (const auto &[id, grade, agio, expected] : members)
            QVERIFY2(old.ExecuteSqlParams("Insert Into Member (ID, Code, Name, MemGrade, YHAgio) Values (?, ?, ?, ?, ?)",
                                          {id, QStringLiteral("M%1").arg(id), QStringLiteral("会员%1").arg(id), grade,
                                           agio.isValid() ? agio : QVariant(QMetaType(QMetaType::Double))}),
                     qPrintable(old.LastError()));
        const auto agioOf = [](DbAdo &db, int id) {
            return value(db, "Select Coalesce(YHAgio, -1) From Member Where ID = ?", {id});
        };

        DbAdoPtr opened;
        QVERIFY(DBAdoConnect(opened));
        for (const auto &[id, grade, agio, expected] : members)
            QVERIFY2(qFuzzyCompare(agioOf(*opened, id), expected),
                     qPrintable(QStringLiteral("member %1 (%2): %3").arg(id).arg(grade).arg(agioOf(*opened, id))));

        QVERIFY(opened->ExecuteSql("Update Member Set YHAgio = 1 Where ID = 1"));
        opened.reset();
        DbAdoPtr again;
        QVERIFY(DBAdoConnect(again));
        QCOMPARE(agioOf(*again, 1), 1.0);
        QCOMPARE(rows(*again, "Sys_Upgrade Where DbKey = 'mend:MemberGradeAgio'"), 1.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillMemberMend)
} // namespace tst_billmembermend
#include "tst_billmembermend.moc"
