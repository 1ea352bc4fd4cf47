// An account set the previous release made, opened by this version on both engines: the
// upgrade when it is opened, and the stock and cost its bills give afterwards. The bill
// model itself: tst_billstore.cpp.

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

#include <QFileInfo>

#include <QtTest>

namespace tst_billupgrade
{
using namespace BillFixtures;
using namespace BillStoreTest;

class TestBillUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init() { BillStoreTest::Start(); }

    // An account set the previous release made: before the upgrade a purchase with
    // moving-average cost fails on its old stock view; opening it with this version backs it
    // up, brings it up to date and says so in one line; then the purchase saves, a desk sale
    // reaches the stock, the administrator has the rights shipped since, and the next
    // opening finds it current.
    void previousReleaseSetUpgradesWhenOpened_data() { TestDb::AddKinds(); }
    void previousReleaseSetUpgradesWhenOpened()
    {
        QFETCH(int, kind);
        TESTDB_OPEN_MADE_BY(env, kind, TestDb::PreviousReleaseFolder());
        DbAdo &old = *env.Db();
        gParmSet().GoodsPriceCalcType = 1;
        gParmSet().AllowZeroKC = 1;
        QVERIFY(addGoods(old, 1, "G1"));
        QVERIFY(old.ExecuteSql("Update Pub_CJB Set CostPrice = 0 Where Code = 'G1'"));
        clsBill before = bill(31, 1, {line("G1", 10, 5)});
        QVERIFY(!before.Save());
        QCOMPARE(rows(old, "Sys_Roles Where Code = '1253'"), 0.0);

        DbAdoPtr opened;
        QVERIFY(DBAdoConnect(opened));
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("帐套已升级到本版本，升级前的备份：")), qPrintable(env.msg.LastText()));
        QVERIFY(QFileInfo::exists(env.msg.LastText().section(QStringLiteral("："), 1)));
        gDbAdo = opened;
        DbAdo &db = *opened;

        clsBill purchase = bill(31, 1, {line("G1", 10, 5)});
        QVERIFY2(purchase.Save(), qPrintable(purchase.LastError()));
        QCOMPARE(stockOf(db, kCK, "G1"), 10.0);
        QCOMPARE(costOf(db, "G1"), 5.0);
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, CKName, CLCode, CLName, Amount, MtlType, IsRoom) "
                              "Values (1, 'XF1', '总仓', 'G1', 'G1', 2, 0, 0)"));
        QCOMPARE(value(db, "Select Sum(Amount * IOType) From v_cjkcYL Where CkName = '总仓' And CLCode = 'G1'"), 8.0);
        QCOMPARE(rows(db, "Sys_Roles Where Code = '1253'"), 1.0);
        QCOMPARE(rows(db, "Sys_Permission Where UserID = 1 And RoleID = (Select ID From Sys_Roles Where Code = '1253')"), 1.0);

        env.msg.Clear();
        DbAdoPtr again;
        QVERIFY(DBAdoConnect(again));
        QCOMPARE(env.msg.calls.size(), 0);
        QCOMPARE(rows(*again, "Sys_Roles Where Code = '1253'"), 1.0);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBillUpgrade)
} // namespace tst_billupgrade
#include "tst_billupgrade.moc"
