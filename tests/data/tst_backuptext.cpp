// This version's text backups with something put between their blocks of rows or damaged,
// and the backups the previous release wrote: a restore reads only their rows, on either
// engine. Hostile dumps and copies of earlier versions' format are in tst_backupfiles.cpp.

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
#include <QtTest>

namespace tst_backuptext
{
using namespace BackupTest;

namespace
{
// The rows per table (lower case) of a backup the previous release wrote: a local database
// file, or a server's custom-format dump, read as its plain text.
QHash<QString, qint64> rowsInFile(const QString &file, int kind)
{
    QHash<QString, qint64> out;
    if (kind == TestDb::Local) {
        const QString name = QStringLiteral("rowsInFile");
        {
            QSqlDatabase f = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            f.setDatabaseName(file);
            f.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QStringList tables;
            if (f.open())
                tables = f.tables(QSql::Tables);
            for (const QString &t : std::as_const(tables)) {
                QSqlQuery q(f);
                if (q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)) && q.next())
                    out.insert(t.toLower(), q.value(0).toLongLong());
            }
            f.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }
    QProcess p;
    p.start(PgToolPath(QStringLiteral("pg_restore")), {QStringLiteral("--data-only"), QStringLiteral("-f"), QStringLiteral("-"), file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return out;
    QString table;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (table.isEmpty() && line.startsWith("COPY "))
            table = QString::fromUtf8(line.mid(5, line.indexOf(' ', 5) - 5)).section(QLatin1Char('.'), -1).toLower();
        else if (line == "\\.")
            table.clear();
        else if (!table.isEmpty())
            ++out[table];
    }
    return out;
}
} // namespace

class TestBackupText : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A backup of this version with statements put between its blocks of rows: they are never
    // run, on either engine, and the file is refused (nothing but blank lines stands between
    // blocks). A file cut short, a block without its end or a row of the wrong width is
    // refused, and nothing changes.
    void textBackupIsReadAsData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("error");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s: statements between blocks", engine)
                << kind << 0 << QStringLiteral("备份文件格式不正确：第");
            QTest::addRow("%s: a block without its end", engine) << kind << 1 << QStringLiteral("备份文件格式不正确");
            QTest::addRow("%s: cut short", engine) << kind << 2 << QStringLiteral("备份文件不完整，不能恢复！");
            QTest::addRow("%s: a row too wide", engine) << kind << 3 << QStringLiteral("备份文件格式不正确");
            QTest::addRow("%s: a line too long", engine) << kind << 4 << QStringLiteral("备份文件无法读取：第");
        }
    }
    void textBackupIsReadAsData()
    {
        QFETCH(int, kind);
        QFETCH(int, change);
        QFETCH(QString, error);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString schema = schemaOf(*gDbAdo);
        QVERIFY(!schema.isEmpty());
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();

        const QByteArray statements =
            kind == TestDb::Server
                ? QByteArray("ALTER ROLE CURRENT_USER SET statement_timeout = '3600001';\n"
                             "CREATE TABLE evil (x int);\nCREATE VIEW sys_evil AS SELECT 1;\n")
                : QByteArray("CREATE TRIGGER wipe AFTER INSERT ON Sys_Log BEGIN DELETE FROM Sys_Users; END;\n"
                             "CREATE TABLE Evil (X TEXT);\n");
        const QByteArray end("-- end of backup\n");
        QByteArray data = readBackupText(file);
        QVERIFY(data.endsWith(end));
        switch (change) {
        case 0: // after the first block of rows
            data.insert(data.indexOf("\n\\.\n") + 4, statements);
            break;
        case 1:
            data.chop(end.size());
            data += "COPY \"sys_info\" (\"id\", \"code\") FROM stdin;\n5001\tT9\n" + statements;
            break;
        case 2:
            data.truncate(data.lastIndexOf('\n', data.size() / 2) + 1);
            break;
        case 3:
            data.insert(data.size() - end.size(), "COPY \"sys_info\" (\"id\", \"code\") FROM stdin;\n5002\tT8\tx\n\\.\n");
            break;
        case 4: // refused once it is longer than a line may be, not read whole
            break;
        }
        if (change == 4) { // written as it goes: the line alone is larger than the rest of the test
            const qsizetype at = data.indexOf("\n\\.\n") + 4;
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray tabs(1 << 20, '\t');
            QVERIFY(out.write(data.left(at)) == at);
            for (qint64 left = BackupFile::kMaxLine + 1; left > 0; left -= tabs.size())
                QVERIFY(out.write(tabs.constData(), qMin<qint64>(left, tabs.size())) > 0);
            QVERIFY(out.write("\n" + data.mid(at)) > 0);
        } else {
            QVERIFY(writeFile(file, data));
        }

        std::unique_ptr<Admin> admin;
        QString settingsBefore;
        if (kind == TestDb::Server) {
            admin = std::make_unique<Admin>();
            settingsBefore = admin->RoleConfig();
        }
        const auto cleanup = qScopeGuard([&] {
            if (admin)
                admin->Exec(QStringLiteral("ALTER ROLE CURRENT_USER RESET statement_timeout"));
        });
        db.msg.Answer(MsgService::Yes);
        const QString err = DBRestoreDatabase(file, db.AccountName());
        QVERIFY2(error.isEmpty() ? err.isEmpty() : err.startsWith(error), qPrintable(err));

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(schemaOf(*again), schema);
        const QStringList expected = error.isEmpty() ? QStringList{QStringLiteral("T1")}
                                                     : QStringList{QStringLiteral("T1"), QStringLiteral("T2")};
        QCOMPARE(SysInfoCodes(*again), expected);
        if (admin) {
            QCOMPARE(admin->RoleConfig(), settingsBefore);
            QCOMPARE(admin->Scratch(db.AccountName()), QStringLiteral("0"));
        }
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
    }

    // Backups written by the previous release (a copy of the local file; a pg_dump file of the
    // server database) restore as data, their values as they were.
    void previousReleaseBackupRestores_data() { TestDb::AddKinds(); }
    void previousReleaseBackupRestores()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        gDbAdo->CloseConnection();
        const QString packed = TestDb::PreviousReleaseFolder() + QStringLiteral("/../account-%1.bak.qz")
                                                                      .arg(kind == TestDb::Local ? "local" : "server");
        const QString file = db.Path(QStringLiteral("previous.bak"));
        QVERIFY(writeFile(file, qUncompress(readFile(packed))));
        QVERIFY(QFileInfo(file).size() > 0);
        const QHash<QString, qint64> rows = rowsInFile(file, kind);
        QVERIFY(rows.value(QStringLiteral("sys_info")) > 0);
        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());

        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        // Every row of every table the file holds came in.
        for (auto t = rows.constBegin(); t != rows.constEnd(); ++t) {
            if (!again->TableExists(t.key()))
                continue; // a table this version no longer has
            RecordsetPtr n = again->OpenRecordset(QStringLiteral("Select Count(*) From ") + t.key());
            QVERIFY(n && !n->Eof());
            QVERIFY2(n->Value(0).toLongLong() == t.value(), qPrintable(t.key()));
        }
        RecordsetPtr rs = again->OpenRecordset(QStringLiteral("Select Name, Cont From Sys_Info Where Code = 'PREV1'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("前一版\t制表\\反斜杠\n换行"));
        QVERIFY(rs->Value(1).isNull());
        rs = again->OpenRecordset(QStringLiteral("Select Action, TJYear, OccurTime From Sys_Log Where ID = 9001"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("备份前"));
        QCOMPARE(rs->Value(1).toInt(), 2025);
        QCOMPARE(rs->Value(2).toString().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19),
                 QStringLiteral("2025-03-04 05:06:07"));
        rs = again->OpenRecordset(QStringLiteral("Select Data From Pub_TypeDetail Where ID = (Select Min(ID) From Pub_TypeDetail)"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 2.5);
        rs = again->OpenRecordset(QStringLiteral("Select ContB From Pub_CJImg Where ID = 77"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toByteArray(), QByteArray("\x00\x01\\\tPNG", 7));
        QVERIFY(AccountSetProblem(*again, true).isEmpty());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackupText)
} // namespace tst_backuptext
#include "tst_backuptext.moc"
