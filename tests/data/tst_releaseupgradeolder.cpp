// Installations laid out by releases before the previous two follow this version as the
// previous ones do (tst_releaseupgrade.cpp). A new installation's first start lays its layout
// rows out as this version ships them, field for field.

#include "ReleaseLayout.h"
#include "RunState.h"
#include "TestMain.h"
#include "mdlDbSys.h"
#include "mdlSoftParm.h"

#include <QtTest>

namespace tst_releaseupgradeolder
{
using namespace DbAccessTest;

class TestReleaseUpgradeOlder : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The third and fourth release back; the fourth shipped the contact grid (7104) whose
    // list, form and columns this version no longer ships: it goes with them.
    void olderReleaseFollowsFieldByField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("back");
        for (int k = 0; k < 2; ++k)
            if (TestDb::KindWanted(k))
                for (int back : {3, 4})
                    QTest::newRow(qPrintable(QStringLiteral("%1, release -%2").arg(k ? "postgres" : "sqlite").arg(back)))
                        << k << back;
    }
    void olderReleaseFollowsFieldByField()
    {
        QFETCH(int, kind);
        QFETCH(int, back);
        ReleaseLayout::UpgradeRelease(kind, back);
    }

    // A new installation's first start leaves its layout rows as this version ships them.
    void firstStartLaysOutAsShipped_data() { TestDb::AddKinds(); }
    void firstStartLaysOutAsShipped()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        gSoftID = 27;
        InitSoftParm();
        DBSysInit();
        QCOMPARE(ColumnTexts(cfg.Db(), "Select ValueF From SysInfo Order By ID").value(0), QStringLiteral("1"));
        DbAdoPtr ref = ReleaseLayout::openReference(env.DataFolder() + QStringLiteral("/db"));
        QVERIFY(ref);
        const QHash<QString, QHash<QString, QStringList>> laid = ReleaseLayout::rowsOf(cfg.Db()), shipped = ReleaseLayout::rowsOf(*ref);
        for (const char *t : {"griddisp", "gridlist", "orderlist", "orderfield", "dbtbllist", "dbtblfield"}) {
            const QString table = QString::fromLatin1(t);
            QVERIFY2(!shipped.value(table).isEmpty(), t);
            QStringList differ;
            for (auto it = shipped.value(table).constBegin(); it != shipped.value(table).constEnd(); ++it)
                if (laid.value(table).value(it.key()) != it.value())
                    differ << it.key();
            QVERIFY2(differ.isEmpty() && laid.value(table).size() == shipped.value(table).size(),
                     qPrintable(table + QStringLiteral(": ") + differ.mid(0, 10).join(QLatin1Char(' '))));
        }
    }
};

SPADESK_TEST_GUILESS_MAIN(TestReleaseUpgradeOlder)
} // namespace tst_releaseupgradeolder
#include "tst_releaseupgradeolder.moc"
