// An account set records the newest program that laid it out or opened it: a program older
// than that refuses to open it, names both versions and writes nothing (the set, on either
// engine, and the account-set template); a set of an older program is opened and records this
// one.

#include "DbAccessTestUtil.h"
#include "ProgramVersion.h"
#include "RunState.h"
#include "SchemaCatchUp.h"
#include "SchemaUpgrade.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbConn.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace tst_newerprogram
{
using namespace DbAccessTest;

// A version later than any this program can be.
const char kNewer[] = "2099-01-02 03:04:05 0123456789";
const char kOlder[] = "2001-01-02 03:04:05 9876543210";

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Everything the set holds: the file's bytes, or every row of the server's database with the
// upgrade's records.
QStringList contentsOf(const TestDb &env)
{
    if (env.DbKind() == TestDb::Local)
        return {QString::fromLatin1(fileHash(env.AccountName()).toHex())};
    DbAdoPtr db = env.Connect();
    if (!db)
        return {QStringLiteral("not opened")};
    QStringList out = ColumnTexts(*db, "Select DbKey || '=' || SourceHash From Sys_Upgrade Order By 1");
    for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(*db))
        out << r.table + QLatin1Char('/') + r.key + QLatin1Char('/') + r.hash;
    out << ColumnTexts(*db, "Select Count(*) From Sys_Shipped");
    return out;
}

QStringList backups()
{
    return QDir(GetDataFilePath(QStringLiteral("Backup"))).entryList(QDir::Files);
}

class TestNewerProgram : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void versionsCompareByTime_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("a day later") << "2026-12-16 12:42:34 685e36c2c8" << "2026-12-15 10:11:35 3c19445142" << 1;
        QTest::newRow("a second earlier") << "2026-12-15 10:11:34 ffffffffff" << "2026-12-15 10:11:35 0000000000" << -1;
        QTest::newRow("one time, two commits") << "2026-12-15 10:11:35 aaaaaaaaaa" << "2026-12-15 10:11:35 bbbbbbbbbb" << 0;
        QTest::newRow("none recorded") << "" << "2026-12-15 10:11:35 3c19445142" << -1;
        QTest::newRow("a form not known") << "7.0 build 12" << "2099-01-01 00:00:00 0123456789" << 1;
        QTest::newRow("no time of day") << "2026-12-15 3c19445142" << "2026-12-16 12:42:34 685e36c2c8" << 1;
    }
    void versionsCompareByTime()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(qBound(-1, ProgramVersion::Compare(a, b), 1), order);
        QCOMPARE(qBound(-1, ProgramVersion::Compare(b, a), 1), -order);
    }

    // A set this program opened records it. Forged to record a newer program that laid it out
    // from other sources (the upgrade this program would run), the opening is refused with one
    // message naming both versions and asking for this workstation's program to be upgraded;
    // nothing of the set changes and no backup is made. Recording an older program of this
    // line instead, it opens, without a word, and records this one.
    void setOfANewerProgramIsRefusedUnchanged_data() { TestDb::AddKinds(); }
    void setOfANewerProgramIsRefusedUnchanged()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        const QString mine = ProgramVersion::Current();
        QVERIFY2(!mine.isEmpty(), "the test build knows its version");
        DbAdoPtr opened;
        QVERIFY(DBAdoConnect(opened));
        QCOMPARE(env.msg.calls.size(), 0);
        QCOMPARE(ProgramVersion::Recorded(*opened), mine);
        const QStringList sources = ColumnTexts(*opened, "Select SourceHash From Sys_Upgrade Where DbKey='tmpzq'");
        QCOMPARE(sources.size(), 1);
        QVERIFY(Exec(*opened, QStringLiteral("Update Sys_Upgrade Set SourceHash='%1' Where DbKey='program'").arg(kNewer)));
        QVERIFY(Exec(*opened, "Update Sys_Upgrade Set SourceHash='n:sources of the newer program' Where DbKey='tmpzq'"));
        opened->CloseConnection();
        env.Db()->CloseConnection();
        const QStringList before = contentsOf(env);

        DbAdoPtr refused;
        QVERIFY(!DBAdoConnect(refused));
        QCOMPARE(env.msg.calls.size(), 1);
        const QString text = env.msg.LastText();
        QVERIFY2(text.contains(QString::fromLatin1(kNewer)) && text.contains(mine) &&
                     text.contains(QStringLiteral("请将本工作站的程序升级")),
                 qPrintable(text));
        QCOMPARE(contentsOf(env), before);
        QCOMPARE(backups(), QStringList());

        QVERIFY(env.Db()->OpenConnection());
        QVERIFY(Exec(*env.Db(), QStringLiteral("Update Sys_Upgrade Set SourceHash='%1' Where DbKey='program'").arg(kOlder)));
        QVERIFY(Exec(*env.Db(), QStringLiteral("Update Sys_Upgrade Set SourceHash='%1' Where DbKey='tmpzq'").arg(sources[0])));
        env.msg.Clear();
        DbAdoPtr again;
        QVERIFY(DBAdoConnect(again));
        QCOMPARE(env.msg.calls.size(), 0);
        QCOMPARE(ColumnTexts(*again, "Select SourceHash From Sys_Upgrade Where DbKey='program'"), QStringList(mine));
        QCOMPARE(backups(), QStringList());
    }

    // The account-set template a newer program laid out is not upgraded at the start: the
    // refusal names both versions and the file stays as it was. One of an older program of
    // this line records this one.
    void templateOfANewerProgramStaysAsItIs()
    {
        TestEnv env;
        const QString path = env.DataFolder() + "/tmpzq.sys";
        {
            DbAdo db;
            db.SetDataSource(path);
            db.SetPassword(QString::fromLatin1(kAccountFilePassword));
            QVERIFY(db.OpenConnection());
            QVERIFY(Exec(db, QStringLiteral("Insert Into Sys_Upgrade (DbKey, SourceHash) Values ('program', '%1')").arg(kNewer)));
            QVERIFY(Exec(db, "Update Sys_Upgrade Set SourceHash='n:sources of the newer program' Where DbKey='tmpzq'"));
        }
        const QByteArray before = fileHash(path);
        QString error;
        QVERIFY(!UpgradeAccountTemplate(&error));
        QVERIFY2(error.contains(QString::fromLatin1(kNewer)) && error.contains(ProgramVersion::Current()) &&
                     error.contains(QStringLiteral("帐套模板")),
                 qPrintable(error));
        QCOMPARE(fileHash(path), before);

        DbAdo db;
        db.SetDataSource(path);
        db.SetPassword(QString::fromLatin1(kAccountFilePassword));
        QVERIFY(db.OpenConnection());
        QVERIFY(Exec(db, QStringLiteral("Update Sys_Upgrade Set SourceHash='%1' Where DbKey='program'").arg(kOlder)));
        db.CloseConnection();
        QVERIFY2(UpgradeAccountTemplate(&error), qPrintable(error));
        QVERIFY(db.OpenConnection());
        QCOMPARE(ProgramVersion::Recorded(db), ProgramVersion::Current());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestNewerProgram)
} // namespace tst_newerprogram
#include "tst_newerprogram.moc"
