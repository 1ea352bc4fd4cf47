// Hostile backup files (a dump of an earlier version's format or a copy of a local file,
// carrying statements, triggers or views of their own): a restore reads only their rows, on
// either engine. Text backups with something put between their blocks or damaged, and the
// backups the previous release wrote, are in tst_backuptext.cpp.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "RunState.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_backupfiles
{
using namespace BackupTest;

namespace
{
// A pg_dump custom-format file of a server database, as the backups of earlier versions were.
bool pgDump(const QString &database, const QString &file, const QStringList &extra = {})
{
    DbSchema::ServerLogin login;
    if (!TestDb::ServerLoginFromEnv(login))
        return false;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), login.password);
    p.setProcessEnvironment(env);
    QStringList args{QStringLiteral("-h"), login.host, QStringLiteral("-U"), login.user, QStringLiteral("-w"),
                     QStringLiteral("-Fc"), QStringLiteral("-f"), file, QStringLiteral("-d"), database};
    if (login.port > 0)
        args << QStringLiteral("-p") << QString::number(login.port);
    p.start(PgToolPath(QStringLiteral("pg_dump")), args + extra);
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

quint32 le32(const QByteArray &data, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(data.at(at + i));
    return v;
}
QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// A custom-format dump whose table of contents carries sql after the definition of an entry
// that starts with head (as a hostile file would). A definition is stored as a sign byte and
// a four-byte little-endian length before its text, and the entry's drop statement follows
// the same way; the two keep their joint length (the drop statement, which a restore never
// uses, gives up its room, and the definition its indentation), so that the offsets of the rows after them stay right. With
// cutLastEnd the last block of rows loses its end line ("\."), which an uncompressed dump
// (-Z0) stores as a chunk of its own at the end of the block.
bool craftDump(const QString &from, const QString &to, const QByteArray &head, const QByteArray &sql, bool cutLastEnd)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = in.readAll();
    if (cutLastEnd) {
        const QByteArray endChunk = QByteArray(1, '\0') + le32(5) + QByteArray("\\.\n\n\n");
        const qsizetype at = data.lastIndexOf(endChunk);
        if (at < 0)
            return false;
        data.remove(at, endChunk.size());
    }
    for (qsizetype at = data.indexOf(head); at >= 5; at = data.indexOf(head, at + 1)) {
        if (data.at(at - 5) != 0)
            continue;
        const quint32 len = le32(data, at - 4);
        const qsizetype dropAt = at + len;
        if (dropAt + 5 > data.size() || data.at(dropAt) != 0)
            continue;
        const quint32 dropLen = le32(data, dropAt + 1);
        const QByteArray text = data.mid(at, len).replace("\n    ", "\n") + "\n" + sql + "\n";
        if (text.size() > qsizetype(len + dropLen))
            continue;
        const QByteArray drop(len + dropLen - text.size(), ' ');
        data = data.left(at - 4) + le32(quint32(text.size())) + text + QByteArray(1, '\0') +
               le32(quint32(drop.size())) + drop + data.mid(dropAt + 5 + dropLen);
        QFile out(to);
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
    }
    return false;
}
}  // namespace

class TestBackupFiles : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Hostile dumps of a server account set in the format earlier versions wrote: their table
    // of contents carries statements after a definition (renaming another database of the
    // login, a setting on the login, a function, trigger or view of their own), some written
    // so that a reading of the SQL other than the server's misses them. A restore reads only
    // the rows of the data blocks: none of it runs, the set holds the program's schema alone,
    // and a file cut short is refused leaving no scratch database behind.
    void hostileServerDumpRunsNothing_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("cutLastEnd");
        const QByteArray table("CREATE TABLE public.");
        const QByteArray timeout("ALTER ROLE CURRENT_USER SET statement_timeout = '3600001';");
        QTest::newRow("rename another database")
            << table << QByteArray("ALTER DATABASE %VICTIM RENAME TO %VICTIM_gone;") << false;
        QTest::newRow("setting on the login") << table << timeout << false;
        QTest::newRow("hidden in a comment's end") << table << QByteArray("/* */ ") + timeout << false;
        QTest::newRow("a session of others ended")
            << table << QByteArray("CREATE TABLE public.x (a int CHECK (pg_terminate_backend(a) IS NOT NULL));") << false;
        QTest::newRow("a function and a trigger of its own")
            << table
            << QByteArray("CREATE FUNCTION public.wipe() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                          "DELETE FROM public.sys_users; RETURN NULL; END $$;\nCREATE TRIGGER wipe AFTER INSERT ON "
                          "public.sys_log FOR EACH ROW EXECUTE FUNCTION public.wipe();")
            << false;
        QTest::newRow("a view of its own") << table << QByteArray("CREATE VIEW public.evil AS SELECT 1 AS id;") << false;
        // A type name ending in "e" before a quote: not an E-string to the server, so what
        // follows the backslash runs.
        QTest::newRow("a type name before a quote")
            << table
            << QByteArray("CREATE TABLE public.zz (a name DEFAULT name'x\\');\nALTER DATABASE %VICTIM RENAME TO "
                          "%VICTIM_gone;\nCREATE TABLE public.zy (b text); -- '")
            << false;
        // The last block of rows without its end line, and an entry after it.
        QTest::newRow("a last block without its end") << QByteArray("ALTER TABLE ONLY public.") << timeout << true;
    }
    void hostileServerDumpRunsNothing()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, sql);
        QFETCH(bool, cutLastEnd);
        TESTDB_OPEN(db, TestDb::Server);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString schema = schemaOf(*gDbAdo);
        QVERIFY(!schema.isEmpty());
        gDbAdo->CloseConnection();
        // Every row's set is made alike: the first row's dump in each format serves the rest.
        const QString dump = m_dumps.filePath(cutLastEnd ? QStringLiteral("uncompressed.dump") : QStringLiteral("a.dump"));
        if (!QFileInfo::exists(dump) &&
            !pgDump(db.AccountName(), dump, cutLastEnd ? QStringList{QStringLiteral("-Z0")} : QStringList{})) {
            QFile::remove(dump);
            QFAIL("pg_dump failed");
        }

        Admin admin;
        QVERIFY(admin.db.IsOpen());
        const QString victim = db.AccountName() + QStringLiteral("_victim");
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + victim);
        QVERIFY(admin.Exec(QStringLiteral("CREATE DATABASE ") + victim));
        const QString settingsBefore = admin.RoleConfig();
        const auto cleanup = qScopeGuard([&] {
            admin.Exec(QStringLiteral("ALTER ROLE CURRENT_USER RESET statement_timeout"));
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + victim);
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + victim + QStringLiteral("_gone"));
        });

        const QString crafted = db.Path(QStringLiteral("crafted.bak"));
        QVERIFY(craftDump(dump, crafted, head, QByteArray(sql).replace("%VICTIM", victim.toUtf8()), cutLastEnd));
        db.msg.Answer(MsgService::Yes);
        const QString err = DBRestoreDatabase(crafted, db.AccountName());
        // A block without its end reads the lines after it as its rows, which do not fit.
        QVERIFY2(cutLastEnd ? err.startsWith(QStringLiteral("备份文件格式不正确")) : err.isEmpty(), qPrintable(err));

        QCOMPARE(admin.Value(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(victim)),
                 QStringLiteral("1"));
        QCOMPARE(admin.RoleConfig(), settingsBefore);
        QCOMPARE(admin.Scratch(db.AccountName()), QStringLiteral("1")); // the victim only
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QCOMPARE(schemaOf(*again), schema);
    }

    // Hostile copies of a local account set, as the backups of earlier versions were: a
    // trigger on the log table that deletes the operators, one that refuses every new goods
    // row, a view in place of a table, a table of its own. The restored set holds the
    // program's schema alone, with the file's rows. A view in place of the log leaves the log
    // out, which no set of any release does, and a table no release had is a later version's:
    // either file is refused and the set kept as it was.
    void hostileLocalFileKeepsNothingOfItsOwn_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("lacking");
        QTest::newRow("a trigger on the log table")
            << QStringList{QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Sys_Log BEGIN DELETE FROM Sys_Users; END")}
            << QString();
        QTest::newRow("a trigger refusing goods")
            << QStringList{QStringLiteral("CREATE TRIGGER nogoods BEFORE INSERT ON Pub_CJB BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END")}
            << QString();
        QTest::newRow("a view in place of a table")
            << QStringList{QStringLiteral("DROP TABLE Sys_Log"),
                           QStringLiteral("CREATE VIEW Sys_Log AS SELECT ID, Code AS Action FROM Sys_Info")}
            << QStringLiteral("【Sys_Log】");
        QTest::newRow("a table of its own") << QStringList{QStringLiteral("CREATE TABLE Evil (X TEXT)")}
                                            << QStringLiteral("【Evil】");
    }
    void hostileLocalFileKeepsNothingOfItsOwn()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, lacking);
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString schema = schemaOf(*gDbAdo);
        QVERIFY(!schema.isEmpty());
        gDbAdo->CloseConnection();
        const QString crafted = db.Path(QStringLiteral("crafted.bak"));
        QVERIFY(QFile::copy(db.AccountName(), crafted));
        {
            DbAdo f;
            f.SetDataSource(crafted);
            f.SetPassword(QStringLiteral("tarvel_580972"));
            QVERIFY(f.OpenConnection());
            for (const QString &s : sql) {
                QSqlQuery q(f.Database());
                QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
            }
            f.CloseConnection();
        }
        const QByteArray before = readFile(db.AccountName());
        const QString err = DBRestoreDatabase(crafted, db.AccountName());
        QVERIFY2(lacking.isEmpty() ? err.isEmpty() : err.contains(lacking) && err.contains(QStringLiteral("不能恢复")),
                 qPrintable(err));
        if (!lacking.isEmpty())
            QCOMPARE(readFile(db.AccountName()), before);

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(schemaOf(*again), schema);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        RecordsetPtr users = again->OpenRecordset(QStringLiteral("Select Count(*) From Sys_Users"));
        QVERIFY(users && users->Value(0).toInt() > 0);
        QVERIFY(again->ExecuteSql(QStringLiteral("Insert Into Sys_Log (ID, Action) Values (9101, 'x')")));
        QVERIFY(again->ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (9101, 'G9101', 'g')")));
        RecordsetPtr after = again->OpenRecordset(QStringLiteral("Select Count(*) From Sys_Users"));
        QVERIFY(after);
        QCOMPARE(after->Value(0).toInt(), users->Value(0).toInt());
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
    }

private:
    QTemporaryDir m_dumps;
};

SPADESK_TEST_GUILESS_MAIN(TestBackupFiles)
} // namespace tst_backupfiles
#include "tst_backupfiles.moc"
