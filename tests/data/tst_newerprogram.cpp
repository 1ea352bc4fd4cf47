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
#include <QScopeGuard>
#include <QtTest>

namespace tst_newerprogram
{
using namespace DbAccessTest;

// A version later than any this program can be.
const char kNewer[] = "2099-01-02 03:04:05 0123456789";
const char kOlder[] = "2001-01-02 03:04:05 9876543210";
// This program, for the tests that need not be the build's own version (later than any set
// the fixture holds).
const char kMine[] = "2098-06-07 08:09:10 0123abcdef";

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

    // A record this program cannot read (not of its form, a long one, another date form, this
    // program's id in capitals) is refused as such: the message quotes its first 40 characters
    // and names no version to upgrade to; nothing of the set changes.
    void unreadableRecordIsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("record");
        const QString mine = QString::fromLatin1(kMine);
        const QString capitals = mine.left(20) + mine.mid(20).toUpper();
        QString slashes = mine;
        slashes.replace(QLatin1Char('-'), QLatin1Char('/'));
        const QList<std::pair<const char *, QString>> records{
            {"garbage", QStringLiteral("garbage")},
            {"another date form", slashes},
            {"the id in capitals", capitals},
            {"a commit id too long", mine.left(20) + QString(41, QLatin1Char('a'))},
            {"100 KB with line breaks", QStringLiteral("x\n\ty").repeated(25 * 1024)},
        };
        for (int k = 0; k < 2; ++k)
            if (TestDb::KindWanted(k))
                for (const auto &[name, record] : records)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k ? "postgres" : "sqlite", name))) << k << record;
    }
    void unreadableRecordIsRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, record);
        TESTDB_OPEN(env, kind);
        ProgramVersion::SetCurrent(QString::fromLatin1(kMine));
        const auto restore = qScopeGuard([] { ProgramVersion::SetCurrent(QString()); });
        {
            DbAdoPtr opened;
            QVERIFY(DBAdoConnect(opened));
            QVERIFY(opened->ExecuteSqlParams("Update Sys_Upgrade Set SourceHash=? Where DbKey='program'", {record}));
            opened->CloseConnection();
        }
        env.Db()->CloseConnection();
        const QStringList before = contentsOf(env);
        env.msg.Clear();
        DbAdoPtr refused;
        QVERIFY(!DBAdoConnect(refused));
        QCOMPARE(env.msg.calls.size(), 1);
        const QString text = env.msg.LastText();
        const auto shown = [&record](int n) {
            return record.left(n).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        };
        QVERIFY2(text.contains(QStringLiteral("读不懂其版本")) && text.contains(QStringLiteral("“") + shown(40)) &&
                     (record.size() <= 40 || !text.contains(shown(41))) && !text.contains(QStringLiteral("升级到版本")) &&
                     text.size() < 300,
                 qPrintable(text.left(400)));
        QCOMPARE(contentsOf(env), before);
        QCOMPARE(backups(), QStringList());
    }

    // A program built from sources that named no version takes every recorded program for a
    // newer one, and upgrades no set (it could not record itself there): both are refused with
    // the set unchanged. A set of its own sources that records no program opens.
    void programWithoutVersionWritesNoSet_data() { TestDb::AddKinds(); }
    void programWithoutVersionWritesNoSet()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(Exec(*env.Db(), "Delete From Sys_Upgrade Where DbKey='program'"));
        QVERIFY(Exec(*env.Db(), QStringLiteral("Insert Into Sys_Upgrade (DbKey, SourceHash) Values ('program', '%1')").arg(kOlder)));
        env.Db()->CloseConnection();
        ProgramVersion::SetCurrent(QStringLiteral(""));
        const auto restore = qScopeGuard([] { ProgramVersion::SetCurrent(QString()); });
        const auto refusedSaying = [&env](const QString &words) {
            const QStringList before = contentsOf(env);
            env.msg.Clear();
            DbAdoPtr refused;
            if (DBAdoConnect(refused))
                return QStringLiteral("opened");
            const QString text = env.msg.LastText();
            if (env.msg.calls.size() != 1 || !text.contains(words) || !text.contains(QStringLiteral("没有任何改动")))
                return text;
            return contentsOf(env) == before && backups().isEmpty() ? QString() : QStringLiteral("changed");
        };
        QString problem = refusedSaying(QStringLiteral("不能判断该版本是否比自己新"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QVERIFY(env.Db()->OpenConnection());
        QVERIFY(Exec(*env.Db(), "Delete From Sys_Upgrade Where DbKey='program'"));
        const QStringList sources = ColumnTexts(*env.Db(), "Select SourceHash From Sys_Upgrade Where DbKey='tmpzq'");
        QVERIFY(Exec(*env.Db(), "Update Sys_Upgrade Set SourceHash='n:sources of an earlier program' Where DbKey='tmpzq'"));
        env.Db()->CloseConnection();
        problem = refusedSaying(QStringLiteral("不能在其中记录自己，因此不升级它"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QVERIFY(env.Db()->OpenConnection());
        QVERIFY(Exec(*env.Db(), QStringLiteral("Update Sys_Upgrade Set SourceHash='%1' Where DbKey='tmpzq'").arg(sources.value(0))));
        env.Db()->CloseConnection();
        env.msg.Clear();
        DbAdoPtr opened;
        QVERIFY(DBAdoConnect(opened));
        QCOMPARE(env.msg.calls.size(), 0);
        QCOMPARE(ProgramVersion::Recorded(*opened), QString());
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
