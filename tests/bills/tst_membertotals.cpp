// A member's totals on both engines when other owners' bills carry the same object id: a
// customer's sales bills leave the member alone, the member's own bills count.

#include "BillFixtures.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlOrderTotals.h"

#include <QtTest>

namespace tst_membertotals
{
using namespace BillFixtures;

namespace
{
// TotalXF, TotalXFCZK, TotalJE and TotalJF of member 1.
QList<double> totals(DbAdo &db)
{
    QList<double> out;
    for (const char *column : {"TotalXF", "TotalXFCZK", "TotalJE", "TotalJF"})
        out << value(db, QStringLiteral("Select %1 From Member Where ID = 1").arg(QLatin1String(column)));
    return out;
}
}  // namespace

class TestMemberTotals : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void ownBillsOnly_data() { TestDb::AddKinds(); }
    void ownBillsOnly()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        const char *rows[] = {
            "Insert Into Member (ID, Code, Name) Values (1, 'M1', '会员')",
            "Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '乙客户')",
            "Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 0)",
            // the customer's sale and return, paid the way a member bill is
            "Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, CustomerCode, Customer, InOutType, TotalPrice, SKMode, TotalJF) "
            "Values (1, 'S1', 41, 1, 'C1', '乙客户', -1, 100, '储值卡扣除', 7)",
            "Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, CustomerCode, Customer, InOutType, TotalPrice, SKMode) "
            "Values (2, 'S2', 42, 1, 'C1', '乙客户', 1, 40, '储值卡扣除')",
        };
        for (const char *sql : rows)
            QVERIFY2(db.ExecuteSql(QString::fromUtf8(sql)), qPrintable(db.LastError()));
        const QList<double> untouched{0, 0, 500, 0};
        QString error;
        QVERIFY2(UpdateMemberTotalsByCode(QStringLiteral("jxc_iock"), QStringLiteral("M1"), db, &error), qPrintable(error));
        QCOMPARE(totals(db), untouched);
        QVERIFY(UpdateMemberTotals(QStringLiteral("Mem_Pay"), 1, db));
        QCOMPARE(totals(db), untouched);

        // The member's consumption bill paid by card and a points bill; recounting twice
        // gives the same totals.
        QVERIFY(db.ExecuteSql(QStringLiteral(
            "Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, SKMode, TotalJF) "
            "Values (3, 'H1', 47, 1, -1, 30, '储值卡扣除', 0)")));
        QVERIFY(db.ExecuteSql(QStringLiteral(
            "Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, InOutType, TotalPrice, SKMode, TotalJF) "
            "Values (4, 'H2', 46, 1, -1, 20, '现金', 12)")));
        const QList<double> counted{50, 30, 470, 12};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(UpdateMemberTotals(QStringLiteral("jxc_iock"), 1, db, QStringLiteral("Member")));
            QCOMPARE(totals(db), counted);
        }
        QVERIFY2(UpdateMemberTotalsByCode(QStringLiteral("jxc_iock"), QStringLiteral("M1"), db, &error), qPrintable(error));
        QCOMPARE(totals(db), counted);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestMemberTotals)
} // namespace tst_membertotals
#include "tst_membertotals.moc"
