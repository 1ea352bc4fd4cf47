// The shipped operators' group 收银员 across upgrades: an installation and an account set laid
// out by each earlier release, brought to this version, hand cashiers added to the group the
// front-desk rights without voids and discounts; a set an earlier run left with the group
// apart from its rights is mended when it is opened. An upgrade killed at each of its steps:
// tst_upgradekill.cpp.

#include "RunState.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "TestDb.h"
#include "TestMain.h"
#include "UpgradeRightsFixture.h"
#include "mdlDbMng.h"

#include <QtTest>

namespace tst_upgraderights
{
using namespace UpgradeRights;


class TestUpgradeRights : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The installation's template laid out by the release is upgraded at the start; a set made
    // from it afterwards gives a cashier added to 收银员 the group's rights.
    void templateOfEachReleaseThenNewSet_data()
    {
        QTest::addColumn<QString>("release");
        for (const char *r : kReleases)
            QTest::newRow(r) << QString::fromLatin1(r);
    }
    void templateOfEachReleaseThenNewSet()
    {
        QFETCH(QString, release);
        // The template is a file of the installation on either engine.
        if (!TestDb::KindWanted(TestDb::Local))
            QSKIP("the template is tested with the local engine's run");
        TESTDB_OPEN(env, TestDb::Local);
        {
            DbAdo tmpl;
            QVERIFY(openTemplate(tmpl, env.DataFolder()));
            layOut(tmpl, env.DataFolder() + "/db", qPrintable(release));
        }
        QString error;
        QVERIFY2(UpgradeAccountTemplate(&error), qPrintable(error));
        const QString name = env.Path("Work/new.sys");
        QVERIFY2(CreateAccountSet(name, &error), qPrintable(error));
        // The new set is the one open: the rights are read from it.
        gDbAdo = std::make_shared<DbAdo>();
        gDbAdo->SetDataSource(name);
        gDbAdo->SetPassword(QString::fromLatin1(kAccountFilePassword));
        QVERIFY(gDbAdo->OpenConnection());
        cashierHasTheShippedRights(*gDbAdo, QStringLiteral("小王"));
    }

    // The owner set the template's group 宾客开单 to what an earlier release shipped (on a
    // template of this version, or on one an archive build of a later release upgraded and
    // recorded with the owner's row as shipped): two upgrades in a row keep it and name it.
    void ownersTemplateRowKeptAtEachUpgrade_data()
    {
        QTest::addColumn<QString>("archiveBuild");
        QTest::newRow("this version") << QString();
        QTest::newRow("3c55754") << QStringLiteral("3c55754");
    }
    void ownersTemplateRowKeptAtEachUpgrade()
    {
        QFETCH(QString, archiveBuild);
        if (!TestDb::KindWanted(TestDb::Local))
            QSKIP("the template is tested with the local engine's run");
        TESTDB_OPEN(env, TestDb::Local);
        DbAdo tmpl;
        QVERIFY(openTemplate(tmpl, env.DataFolder()));
        if (!archiveBuild.isEmpty())
            upgradedByArchiveBuild(tmpl, env.DataFolder() + "/db", "685e36c", qPrintable(archiveBuild));
        QVERIFY(tmpl.ExecuteSql("Update Sys_Permission Set PermString='AAAAAAAXAX' Where UserID=90001 And RoleID=101"));
        QVERIFY(archiveBuild.isEmpty() ? tmpl.ExecuteSql("Delete From Sys_Upgrade")
                                       : recordShipped(tmpl, 101, QStringLiteral("AAAAAAAXAX")));
        tmpl.CloseConnection();
        for (int upgrade = 1; upgrade <= 2; ++upgrade) {
            EnableLog();
            QString error;
            QVERIFY2(UpgradeAccountTemplate(&error), qPrintable(error));
            QVERIFY(tmpl.OpenConnection());
            QCOMPARE(ColumnTexts(tmpl, "Select PermString From Sys_Permission Where UserID=90001 And RoleID=101"),
                     QStringList("AAAAAAAXAX"));
            QVERIFY(tmpl.ExecuteSql("Delete From Sys_Upgrade"));
            tmpl.CloseConnection();
            const QString log = LogText();
            QVERIFY2(log.contains(QStringLiteral("sys_permission 90001 101: the rights the owner gave the group")) &&
                         !log.contains(QStringLiteral("(was AAAAAAAXAX)")),
                     qPrintable(QStringLiteral("upgrade %1:\n").arg(upgrade) + log));
        }
    }

    // An account set laid out by the release, opened by this version.
    void setOfEachRelease_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("release");
        for (int k = 0; k < 2; ++k)
            if (TestDb::KindWanted(k))
                for (const char *r : kReleases)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k ? "postgres" : "sqlite", r)))
                        << k << QString::fromLatin1(r);
    }
    void setOfEachRelease()
    {
        QFETCH(int, kind);
        QFETCH(QString, release);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        layOut(db, env.DataFolder() + "/db", qPrintable(release));
        QCOMPARE(int(UpgradeAccountSet(db)), int(AccountUpgrade::Upgraded));
        cashierHasTheShippedRights(db, QStringLiteral("小张"));
    }

    // The group as the release that first shipped it gave it its rights (增加消费, 宾客结账 and
    // 宾客开单 whole): a set of that release takes this version's rights, unless the owner
    // changed the row, which stays.
    void groupAsAReleaseShippedItFollows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("owners");
        for (int k = 0; k < 2; ++k)
            if (TestDb::KindWanted(k)) {
                const char *e = k ? "postgres" : "sqlite";
                QTest::newRow(qPrintable(QStringLiteral("%1 as shipped").arg(e))) << k << QString();
                QTest::newRow(qPrintable(QStringLiteral("%1 owner's").arg(e))) << k << QStringLiteral("AAAXAAAXAX");
                // The owner gave the group the deletion of an open bill back after all.
                QTest::newRow(qPrintable(QStringLiteral("%1 owner's deletion").arg(e))) << k << QStringLiteral("AAAAAAXXAX");
            }
    }
    void groupAsAReleaseShippedItFollows()
    {
        QFETCH(int, kind);
        QFETCH(QString, owners);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Update Sys_Permission Set PermString='AAAAAAAXAX' Where UserID=90001 And RoleID In (101, 103, 105)"));
        EnableLog();
        for (int role : {101, 103, 105})
            QVERIFY(recordShipped(db, role, QStringLiteral("AAAAAAAXAX")));
        // That release did not ship the right to delete a settled bill.
        QVERIFY(db.ExecuteSql("Delete From Sys_Permission Where UserID=90001 And RoleID=170"));
        QVERIFY(db.ExecuteSqlParams("Delete From Sys_Shipped Where TableName='sys_permission' And RowKey=?",
                                    {QStringLiteral("90001") + QChar(0x1f) + QStringLiteral("170")}));
        if (!owners.isEmpty())
            QVERIFY(db.ExecuteSqlParams("Update Sys_Permission Set PermString=? Where UserID=90001 And RoleID In (101, 103)",
                                        {owners}));
        QVERIFY(db.ExecuteSql("Delete From Sys_Upgrade"));
        QCOMPARE(int(UpgradeAccountSet(db)), int(AccountUpgrade::Upgraded));
        QCOMPARE(ColumnTexts(db, "Select PermString From Sys_Permission Where UserID=90001 "
                                 "And RoleID In (101, 103, 105, 170) Order By RoleID"),
                 QStringList({owners.isEmpty() ? "AAAXAAAXAX" : owners, owners.isEmpty() ? "AAXAAAAXAX" : owners,
                              "AAXXAAAXAX", "XXXXXXXXXX"}));
        // Only what this version ships is recorded as shipped, for the rows it set as for those
        // the owner keeps: a later upgrade takes neither for an earlier release's.
        const QList<std::pair<int, const char *>> shipped{{101, "AAAXAAAXAX"}, {103, "AAXAAAAXAX"}, {105, "AAXXAAAXAX"}};
        for (const auto &[role, perm] : shipped)
            QCOMPARE(recordedHash(db, role), shippedHash(role, QString::fromLatin1(perm)));
        // The log names each row of the group the upgrade changed, and each it kept.
        const QString log = LogText();
        // (The log's Chinese is not compared: the names around it are.)
        QVERIFY2(log.contains(QStringLiteral("UpgradeChanged")) &&
                     log.contains(QStringLiteral("sys_permission 90001 105: the group ")) &&
                     log.contains(QStringLiteral(" takes this version's rights, AAXXAAAXAX (was AAAAAAAXAX)")),
                 qPrintable(log));
        QCOMPARE(log.contains(QStringLiteral("sys_permission 90001 103: the rights the owner gave the group")),
                 !owners.isEmpty());
        // A cashier added to the group afterwards holds what the group holds.
        gSoftID = 27;
        QVERIFY(LoginShippedCashier(db, QStringLiteral("小赵")) > 2);
        QCOMPARE(IsPermDenied(1162, 4), owners != QStringLiteral("AAAAAAXXAX"));
    }

    // Cashiers added to the group by an earlier release hold copies of its rows: a copy still
    // as shipped follows the group (no 删除 of 宾客开单 any more), a row the owner changed for
    // the cashier stays and the log names it; an operator outside the group keeps his row.
    void cashiersOfAnEarlierReleaseFollow_data() { TestDb::AddKinds(); }
    void cashiersOfAnEarlierReleaseFollow()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        EnableLog();
        QVERIFY(db.ExecuteSql("Delete From Sys_Permission Where UserID=5 And RoleID=101"));
        QVERIFY(db.ExecuteSql("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (5, 101, 'AAAAAAAXAX')"));
        const EarlierCashiers c = upgradeWithEarlierCashiers(db);
        QVERIFY(c.asAdded > 0 && c.owners > 0);
        const auto row101 = [&db](int user) {
            return ColumnTexts(db, qPrintable(QStringLiteral("Select PermString From Sys_Permission "
                                                             "Where UserID=%1 And RoleID=101").arg(user)));
        };
        QCOMPARE(row101(c.asAdded), QStringList("AAAXAAAXAX"));
        QCOMPARE(row101(c.owners), QStringList("AAAAAAXXAX"));
        QCOMPARE(row101(5), QStringList("AAAAAAAXAX"));
        // His other rows were this version's already and stay as they were.
        QCOMPARE(ColumnTexts(db, qPrintable(QStringLiteral("Select Count(*) From Sys_Permission AS P, Sys_Permission AS G "
                                                           "Where P.UserID=%1 And G.UserID=%2 And P.RoleID=G.RoleID "
                                                           "And P.PermString<>G.PermString").arg(c.asAdded).arg(
                                                  ColumnTexts(db, kGroupOf).value(0)))),
                 QStringList("0"));
        const QString log = LogText();
        QVERIFY2(log.contains(QStringLiteral("UpgradeKept")) &&
                     log.contains(QStringLiteral("sys_permission %1 101").arg(c.owners)) &&
                     !log.contains(QStringLiteral("sys_permission %1 101: the rights").arg(c.asAdded)) &&
                     log.contains(QStringLiteral("sys_permission %1 101: ").arg(c.asAdded)) &&
                     log.contains(QStringLiteral(" follows the group, AAAXAAAXAX (was AAAAAAAXAX)")),
                 qPrintable(log));
        gSoftID = 27;
        if (gSoftParm().RoleStrIndex.isEmpty())
            gSoftParm().RoleStrIndex = QStringLiteral("1");
        Login(c.asAdded, QStringLiteral("收银丙"));
        QVERIFY(!IsPermDenied(1162, 1));
        QVERIFY(IsPermDenied(1162, 4));
        Login(c.owners, QStringLiteral("收银丁"));
        QVERIFY(!IsPermDenied(1162, 4));
    }

    // A set of the release before the member grades' right (会员等级), its cashier added to
    // the group then (no row of the right): the upgrade gives the group its row and the
    // cashier the group's, so he is refused the grades, and the log names him; an operator
    // outside the group keeps the template's right, and so does a cashier whose own row the
    // owner set. The group is found by its key, also where the owner renamed it. A group of
    // the owner's own, though copied from it, is the owner's to grant: its cashier keeps the
    // template's right, as every operator outside the shipped group does.
    void cashiersBeforeARightFollowTheGroup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        for (int k = 0; k < 2; ++k)
            if (TestDb::KindWanted(k))
                for (const char *name : {"收银员", "前台收银"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k ? "postgres" : "sqlite", QString::fromUtf8(name))))
                        << k << QString::fromUtf8(name);
    }
    void cashiersBeforeARightFollowTheGroup()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        EnableLog();
        QVERIFY(db.ExecuteSql("Delete From Sys_Permission Where RoleID=172"));
        QVERIFY(db.ExecuteSql("Delete From Sys_Roles Where ID=172"));
        QVERIFY(db.ExecuteSql("Delete From Sys_Shipped Where (TableName='sys_roles' And RowKey='172') Or "
                              "(TableName='sys_permission' And RowKey Like '%172')"));
        gSoftID = 27;
        const int before = LoginShippedCashier(db, QStringLiteral("收银丙"));
        const int owners = LoginShippedCashier(db, QStringLiteral("收银丁"));
        QVERIFY(before > 0 && owners > 0);
        QVERIFY(db.ExecuteSqlParams("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, 172, 'AAAAAAAXAX')",
                                    {owners}));
        const int ownGroup = AddUser(db, 0, QStringLiteral("夜班组"), QString(), QString());
        QVERIFY(ownGroup > 0 && UpdateGroupFlags(db, {ownGroup}) && CopyGroupPermissions(db, 90001, ownGroup));
        const int night = AddUser(db, ownGroup, QStringLiteral("夜班甲"), QString(), QString());
        QVERIFY(night > 0 && CopyGroupPermissions(db, ownGroup, night));
        QVERIFY(RenameUser(db, 90001, name));
        QVERIFY(db.ExecuteSql("Delete From Sys_Upgrade"));
        QCOMPARE(int(UpgradeAccountSet(db)), int(AccountUpgrade::Upgraded));
        QCOMPARE(ColumnTexts(db, "Select Name From Sys_Users Where ID=90001"), QStringList(name));
        QCOMPARE(ColumnTexts(db, qPrintable(QStringLiteral("Select PermString From Sys_Permission Where RoleID=172 "
                                                           "And UserID In (90001, %1) Order By UserID").arg(before))),
                 QStringList({"XXXXXXXXXX", "XXXXXXXXXX"}));
        const QString log = LogText();
        // (The log's Chinese is not compared: the names around it are.)
        QVERIFY2(log.contains(QStringLiteral("UpgradeChanged")) &&
                     log.contains(QStringLiteral("sys_permission %1 172: ").arg(before)) &&
                     log.contains(QStringLiteral(" follows the group, XXXXXXXXXX (held AAAAAAAXAX)")),
                 qPrintable(log));
        if (gSoftParm().RoleStrIndex.isEmpty())
            gSoftParm().RoleStrIndex = QStringLiteral("1");
        Login(before, QStringLiteral("收银丙"));
        QVERIFY(IsPermDenied(1355, 3));
        QVERIFY(!IsPermDenied(1164, 2));
        Login(owners, QStringLiteral("收银丁"));
        QVERIFY(!IsPermDenied(1355, 3));
        Login(5, QStringLiteral("张三"));
        QVERIFY(!IsPermDenied(1355, 3));
        Login(night, QStringLiteral("夜班甲"));
        QVERIFY(!IsPermDenied(1355, 3));
        QVERIFY(IsPermDenied(1166, 4));
    }

    // The owner set the group's 宾客开单 and 宾客结账, and so the copies of a cashier added
    // afterwards, to what an earlier release shipped, on a set whose records show its release
    // shipped them otherwise; another cashier's 宾客开单 is his own grant. All are the owner's:
    // kept at the upgrade and at the next one, and the log names each at both. So they are on
    // a set that a release after 685e36c, built from a source archive, upgraded and recorded
    // with the owner's rows as shipped: its record names a value that release never shipped.
    void ownersRowsLikeAnEarlierReleaseAreKept_data() { ReleaseLayout::addArchiveBuildRows(); }
    void ownersRowsLikeAnEarlierReleaseAreKept()
    {
        QFETCH(int, kind);
        QFETCH(QString, archiveBuild);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        EnableLog();
        const bool byArchive = !archiveBuild.isEmpty();
        if (byArchive)
            upgradedByArchiveBuild(db, env.DataFolder() + "/db", "685e36c", qPrintable(archiveBuild));
        const QString group = ColumnTexts(db, kGroupOf).value(0);
        QVERIFY(db.ExecuteSqlParams("Update Sys_Permission Set PermString='AAAAAAAXAX' Where UserID=? And RoleID=103", {group}));
        QVERIFY(!byArchive || recordShipped(db, 103, QStringLiteral("AAAAAAAXAX")));
        const EarlierCashiers c = upgradeWithEarlierCashiers(db, byArchive, byArchive);
        QVERIFY(c.asAdded > 0 && c.owners > 0);
        const auto rowsOf = [&db](const QString &user) {
            return ColumnTexts(db, qPrintable(QStringLiteral("Select PermString From Sys_Permission Where UserID=%1 "
                                                             "And RoleID In (101, 103) Order By RoleID").arg(user)));
        };
        for (int upgrade = 1; upgrade <= 2; ++upgrade) {
            if (upgrade == 2) {
                QFile::remove(ErrLogPath());
                QVERIFY(db.ExecuteSql("Delete From Sys_Upgrade"));
                QCOMPARE(int(UpgradeAccountSet(db)), int(AccountUpgrade::Upgraded));
            }
            QCOMPARE(rowsOf(group), QStringList({"AAAAAAAXAX", "AAAAAAAXAX"}));
            QCOMPARE(rowsOf(QString::number(c.asAdded)), QStringList({"AAAAAAAXAX", "AAAAAAAXAX"}));
            QCOMPARE(rowsOf(QString::number(c.owners)), QStringList({"AAAAAAXXAX", "AAAAAAAXAX"}));
            const QString log = LogText();
            for (const QString &line :
                 {QStringLiteral("sys_permission %1 101: the rights the owner gave the group").arg(group),
                  QStringLiteral("sys_permission %1 103: the rights the owner gave the group").arg(group),
                  QStringLiteral("sys_permission %1 101: the rights the owner gave").arg(c.asAdded),
                  QStringLiteral("sys_permission %1 103: the rights the owner gave").arg(c.asAdded),
                  QStringLiteral("sys_permission %1 101: the rights the owner gave").arg(c.owners),
                  QStringLiteral("sys_permission %1 103: the rights the owner gave").arg(c.owners)})
                QVERIFY2(log.contains(line), qPrintable(QStringLiteral("upgrade %1: ").arg(upgrade) + line +
                                                        QStringLiteral("\n") + log));
            // (The archive build's other rows follow this version.)
            QVERIFY2(!log.contains(byArchive ? QStringLiteral("(was AAAAAAAXAX)") : QStringLiteral("UpgradeChanged")),
                     qPrintable(log));
        }
        gSoftID = 27;
        if (gSoftParm().RoleStrIndex.isEmpty())
            gSoftParm().RoleStrIndex = QStringLiteral("1");
        Login(c.asAdded, QStringLiteral("收银丙"));
        QVERIFY(!IsPermDenied(1162, 4));
    }

    // A set that an earlier run upgraded but left with the group's rights under the shipped
    // key: the next opening hands them over.
    void currentSetWithoutGroupRightsIsMended_data() { TestDb::AddKinds(); }
    void currentSetWithoutGroupRightsIsMended()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Update Sys_Users Set ID=3 Where ID=90001"));
        QCOMPARE(int(UpgradeAccountSet(db)), int(AccountUpgrade::Current));
        cashierHasTheShippedRights(db, QStringLiteral("小孙"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestUpgradeRights)
} // namespace tst_upgraderights
#include "tst_upgraderights.moc"
