// A backup cannot lose rows unseen: it says which blocks it holds and each one's rows, so that
// a file with gzip members taken out is refused naming the table, and a stream cut inside a
// member or damaged is told as incomplete before anything else is said of it. Files made to
// cost work (a database image claiming more than it can hold, a stream of blank lines) are
// refused in seconds, writing little. A local restore copies the installation's kept reference
// only when its schema is the program's own.

#include "BackupFile.h"
#include "BackupProof.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "Gzip.h"
#include "RunState.h"
#include "SchemaUpgrade.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <zlib.h>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace tst_backupwhole
{
using namespace BackupTest;

namespace
{
const QString kIncomplete = QStringLiteral("备份文件不完整，不能恢复！");

struct Member {
    QByteArray packed;
    QByteArray text;
};

// The gzip members of a file, each with its text.
QList<Member> membersOf(const QByteArray &file)
{
    QList<Member> out;
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return out;
    qsizetype at = 0;
    QByteArray buf(1 << 16, Qt::Uninitialized);
    while (at < file.size()) {
        inflateReset(&z);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.constData() + at));
        z.avail_in = uInt(file.size() - at);
        Member m;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buf.data());
            z.avail_out = uInt(buf.size());
            rc = inflate(&z, Z_NO_FLUSH);
            m.text.append(buf.constData(), buf.size() - qsizetype(z.avail_out));
        } while (rc == Z_OK);
        if (rc != Z_STREAM_END)
            break;
        const qsizetype used = file.size() - at - qsizetype(z.avail_in);
        m.packed = file.mid(at, used);
        out << m;
        at += used;
    }
    inflateEnd(&z);
    return out;
}

// Changes the byte in the middle of a file in place, as another process could.
bool changeMiddleByte(const QString &path)
{
    QFile f(path);
    const qint64 middle = QFileInfo(path).size() / 2;
    char c = 0;
    return f.open(QIODevice::ReadWrite) && f.seek(middle) && f.getChar(&c) && f.seek(middle) && f.putChar(char(c ^ 0x20))
           && f.flush();
}

bool exec(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    return false;
}

qint64 count(DbAdo &db, const QString &table)
{
    QSqlQuery q(db.Database());
    return q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next() ? q.value(0).toLongLong() : -1;
}

// The bytes this process handed to write() so far (the kernel's count, every file and thread).
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The set's rows for the member tests: one row of Equip_Group, 6,000 of Sys_Log of about 500
// bytes each (several members of the file).
bool fillSet(DbAdo &db)
{
    const bool server = db.DbKind() == DbAdo::KindServer;
    const auto text = [server](int width) {
        const QString w = QString::number(width);
        return server ? QStringLiteral("lpad(i::text, ") + w + QStringLiteral(", 'x')")
                      : QStringLiteral("printf('%0") + w + QStringLiteral("d', i)");
    };
    return exec(db, QStringLiteral("INSERT INTO Equip_Group (ID, Code, Name) VALUES (9001, 'EG1', 'only-group')")) &&
           exec(db, QStringLiteral("INSERT INTO Sys_Log (ID, BillCode, Action, Operation, LoginUserName, ComputerName, "
                                   "ComputerIP, ComputerUser) WITH RECURSIVE n(i) AS "
                                   "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                                   "SELECT 100000 + i, 'log', %1, %2, %1, %2, %1, %2 FROM n")
                                .arg(text(40), text(90)));
}
}  // namespace

class TestBackupWhole : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A backup with one of its members taken out (the one row of a table, the member of the
    // most lines, one in the middle of a large table) is refused naming the table whose rows
    // are missing; one cut inside a member, or with a byte of a member changed, is refused as
    // incomplete, never with what its broken text looks like. Nothing of either is loaded.
    void lostMembersAreRefused_data() { TestDb::AddKinds(); }
    void lostMembersAreRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(fillSet(*gDbAdo));
        const QString file = db.Path(QStringLiteral("whole.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray whole = readFile(file);
        const QList<Member> members = membersOf(whole);
        QVERIFY(members.size() > 4);

        // The members of rows alone (no header among their lines), and the largest member.
        QList<int> groupRows, logRows;
        int most = -1, largest = 0;
        for (int i = 0; i < members.size(); ++i) {
            const QByteArray &t = members.at(i).text;
            if (members.at(i).packed.size() > members.at(largest).packed.size())
                largest = i;
            if (t.contains("COPY ") || t.startsWith("--"))
                continue;
            if (t.contains("only-group"))
                groupRows << i;
            if (t.contains("\tlog\t"))
                logRows << i;
            if (most < 0 || t.count('\n') > members.at(most).text.count('\n'))
                most = i;
        }
        QCOMPARE(groupRows.size(), 1);
        QVERIFY2(logRows.size() >= 3, qPrintable(QString::number(logRows.size())));
        const auto without = [&](int drop) {
            QByteArray bytes;
            for (int i = 0; i < members.size(); ++i)
                if (i != drop)
                    bytes += members.at(i).packed;
            return bytes;
        };
        qsizetype middle = members.at(largest).packed.size() / 2;
        for (int i = 0; i < largest; ++i)
            middle += members.at(i).packed.size();
        const auto flipped = [&](qsizetype at) {
            QByteArray bytes = whole;
            bytes[at] = char(bytes.at(at) ^ 0x10);
            return bytes;
        };
        const struct {
            const char *name;
            QByteArray bytes;
            const char *table; // named in the refusal
        } cases[] = {
            {"the one row of a table dropped", without(groupRows.first()), "Equip_Group"},
            {"the member of the most lines dropped", without(most), "Sys_Log"},
            {"a member in the middle of a table dropped", without(logRows.at(logRows.size() / 2)), "Sys_Log"},
            {"cut inside a member", whole.left(middle), nullptr},
            {"a byte changed", flipped(middle), nullptr},
            {"another byte changed", flipped(middle + 1001), nullptr},
        };
        QVERIFY(exec(*gDbAdo, QStringLiteral("DELETE FROM Sys_Log")));
        QVERIFY(exec(*gDbAdo, QStringLiteral("DELETE FROM Equip_Group")));
        const QString broken = db.Path(QStringLiteral("broken.bak"));
        for (const auto &c : cases) {
            QVERIFY(writeFile(broken, c.bytes));
            const BackupFile::Loaded loaded = BackupFile::Load(broken, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.startsWith(kIncomplete), qPrintable(c.name + (": " + loaded.error)));
            if (c.table)
                QVERIFY2(loaded.error.contains(QString::fromLatin1(c.table), Qt::CaseInsensitive),
                         qPrintable(c.name + (": " + loaded.error)));
            else
                QCOMPARE(loaded.error, kIncomplete);
            QCOMPARE(count(*gDbAdo, QStringLiteral("Sys_Log")), qint64(0));
            QCOMPARE(count(*gDbAdo, QStringLiteral("Equip_Group")), qint64(0));
        }
    }

    // Files made to cost work: refused in seconds, having written no more than a small
    // multiple of their own size.
    void bombsAreRefusedInSeconds_data() { TestDb::AddKinds(); }
    void bombsAreRefusedInSeconds()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QByteArray head = "-- spadesk data backup 1\n";
        const QByteArray info = "COPY \"sys_info\" (\"id\", \"code\", \"name\") FROM stdin;\n5001\tT5\tx\n\\.\n\n";
        // A database image's first page: 4096-byte pages, as many as the header says.
        const auto image = [](quint32 pages, qsizetype bytes) {
            QByteArray page(4096, '\0');
            page.replace(0, 16, QByteArray("SQLite format 3\0", 16));
            page[16] = 0x10; // page size 4096, big-endian
            page[17] = 0x00;
            for (const int at : {24, 92}) // change counter, and the number it is valid for
                page[at + 3] = 1;
            for (int i = 0; i < 4; ++i)
                page[28 + i] = char(pages >> (8 * (3 - i)));
            return page + QByteArray(bytes - page.size(), '\0');
        };
        const struct {
            const char *name;
            QByteArray text;
            const char *error;
        } cases[] = {
            {"blank lines between blocks", head + info + QByteArray(16 << 20, '\n') + "-- end of backup\n",
             "备份文件格式不正确：第 1005 行处连续的空行过多"},
            {"a header claiming a terabyte", image(1u << 28, 16 << 20), "备份文件无法读取：文件已损坏"},
            {"zeros after a sound header", image(4096, 16 << 20), "备份文件无法读取：文件已损坏"},
        };
        for (const auto &c : cases) {
            const QString file = db.Path(QStringLiteral("bomb.bak"));
            const QByteArray packed = Gzip::Member(c.text);
            QVERIFY(writeFile(file, packed));
            const qint64 before = bytesWritten();
            QElapsedTimer timer;
            timer.start();
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            const qint64 took = timer.elapsed();
            const qint64 wrote = bytesWritten() - before;
            QVERIFY2(loaded.error.startsWith(QString::fromUtf8(c.error)), qPrintable(c.name + (": " + loaded.error)));
            QVERIFY2(took < 10000, qPrintable(QStringLiteral("%1: %2 ms").arg(c.name).arg(took)));
            QVERIFY2(wrote >= 0 && wrote < 8 * packed.size(),
                     qPrintable(QStringLiteral("%1: %2 bytes written for a file of %3").arg(c.name).arg(wrote).arg(packed.size())));
        }
    }

    // A trigger and a view planted in the installation's kept reference never reach a
    // restored set, and the trigger never runs: the reference is built again from the sources.
    // (Only local restores copy the reference.)
    void plantedReferenceIsNotCopied()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(exec(*gDbAdo, QStringLiteral("INSERT INTO Equip_Group (ID, Code, Name) VALUES (9001, 'EG1', 'kept')")));
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();

        const QString dbDir = GetDataFilePath(QStringLiteral("db"));
        const QString reference = SchemaUpgrade::ReferencePath(dbDir, DbSchema::FindDatabase(dbDir, QStringLiteral("tmpzq.sys")));
        QVERIFY(QFileInfo(reference).isFile());
        {
            DbAdo ref;
            ref.SetDataSource(reference);
            QVERIFY(ref.OpenConnection());
            QVERIFY(exec(ref, QStringLiteral("CREATE TRIGGER planted AFTER INSERT ON Sys_Info BEGIN DELETE FROM Equip_Group; END")));
            QVERIFY(exec(ref, QStringLiteral("CREATE VIEW planted_view AS SELECT 1 AS x")));
            ref.CloseConnection();
        }
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(count(*again, QStringLiteral("sqlite_master WHERE name LIKE 'planted%'")), qint64(0));
        QCOMPARE(count(*again, QStringLiteral("Equip_Group WHERE Name = 'kept'")), qint64(1));
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        again->CloseConnection();
        // The reference kept now is the sources' own.
        DbAdo ref;
        ref.SetDataSource(reference);
        QVERIFY(ref.OpenConnection());
        QCOMPARE(count(ref, QStringLiteral("sqlite_master WHERE name LIKE 'planted%'")), qint64(0));
    }

    // A backup's temporary file cut, changed or replaced by another process once it is proven
    // (before it takes its name) is never called made: the earlier backup of that name stays
    // as it was, and no file of the backup is left. A file put in its place with the same bytes
    // is not the file proven either.
    void changedAfterItsProofIsNoBackup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("upgrade");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            // Before an upgrade a local file's pages are written: its proof is another.
            for (const auto &[change, upgrade] : {std::pair{"cut to half", false}, std::pair{"a byte changed", false},
                                                   std::pair{"another file of its bytes", false}, std::pair{"a byte changed", true}})
                QTest::newRow(qPrintable(QStringLiteral("%1: %2%3")
                                                 .arg(kind == TestDb::Local ? QStringLiteral("sqlite") : QStringLiteral("postgres"),
                                                      QLatin1String(change),
                                                      upgrade ? QStringLiteral(", before an upgrade") : QString())))
                    << kind << QString::fromLatin1(change) << upgrade;
        }
    }
    void changedAfterItsProofIsNoBackup()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(bool, upgrade);
        TESTDB_OPEN(db, kind);
        QVERIFY(exec(*gDbAdo, QStringLiteral("INSERT INTO Equip_Group (ID, Code, Name) VALUES (9001, 'EG1', 'only-group')")));
        const QString file = db.Path(QStringLiteral("set.bak"));
        QByteArray earlier;
        if (!upgrade) {
            QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
            earlier = readFile(file);
            QVERIFY(exec(*gDbAdo, QStringLiteral("DELETE FROM Equip_Group")));
        }
        bool changed = false;
        BackupProof::SetHook([&](BackupProof::Stage stage, const QString &part) {
            if (stage != BackupProof::Stage::Proven)
                return;
            const QByteArray bytes = readFile(part);
            if (change.startsWith(QLatin1String("cut"))) {
                changed = QFile::resize(part, bytes.size() / 2);
            } else if (change.startsWith(QLatin1String("a byte"))) {
                changed = changeMiddleByte(part);
            } else {
                const QString other = part + QStringLiteral(".other");
                changed = writeFile(other, bytes) && std::rename(QFile::encodeName(other).constData(),
                                                                 QFile::encodeName(part).constData()) == 0;
            }
        });
        const auto unhook = qScopeGuard([] { BackupProof::SetHook({}); });
        const QString err = upgrade ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY(changed);
        QVERIFY2(err.contains(QStringLiteral("写完后被改动过")), qPrintable(err));
        if (upgrade)
            QVERIFY(!QFileInfo::exists(file));
        else
            QCOMPARE(readFile(file), earlier);
        QVERIFY(noPartFiles(db.Path(QString())));
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part.lock")));
        // Without the other process the same backup is made.
        BackupProof::SetHook({});
        QCOMPARE(upgrade ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(readFile(file) != earlier);
    }

    // Where the backup folder's file system cannot swap two names, the earlier backup keeps a
    // name of its own until the new file is proven under the name it takes: a file changed just
    // before or just after the rename, or a backup killed once the new file has the name, never
    // costs the earlier backup. The refusal says where it is.
    void earlierBackupOutlivesAFailedRename_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("killed");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const QString engine = kind == TestDb::Local ? QStringLiteral("sqlite") : QStringLiteral("postgres");
            QTest::newRow(qPrintable(engine + QStringLiteral(": changed before the rename")))
                << kind << int(BackupProof::Stage::Proven) << false;
            QTest::newRow(qPrintable(engine + QStringLiteral(": changed after the rename")))
                << kind << int(BackupProof::Stage::Renamed) << false;
            QTest::newRow(qPrintable(engine + QStringLiteral(": killed after the rename")))
                << kind << int(BackupProof::Stage::Renamed) << true;
        }
    }
    void earlierBackupOutlivesAFailedRename()
    {
        QFETCH(int, kind);
        QFETCH(int, stage);
        QFETCH(bool, killed);
        TESTDB_OPEN(db, kind);
        QVERIFY(exec(*gDbAdo, QStringLiteral("INSERT INTO Equip_Group (ID, Code, Name) VALUES (9001, 'EG1', 'only-group')")));
        const QString file = db.Path(QStringLiteral("set.bak"));
        const QString aside = BackupProof::AsideName(file);
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray earlier = readFile(file);
        QVERIFY(exec(*gDbAdo, QStringLiteral("DELETE FROM Equip_Group")));
        BackupProof::SetCannotSwap(true);
        const auto unhook = qScopeGuard([] {
            BackupProof::SetHook({});
            BackupProof::SetCannotSwap(false);
        });
        bool changed = false;
        BackupProof::SetHook([&](BackupProof::Stage at, const QString &name) {
            if (int(at) != stage)
                return;
            if (killed)
                _exit(QFileInfo::exists(aside) ? 0 : 3);
            changed = changeMiddleByte(name);
        });
        if (killed) {
            const pid_t child = fork();
            if (child == 0) {
                DBBackupDatabase(file, QString(), *gDbAdo);
                _exit(2);
            }
            QVERIFY(child > 0);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the backup ended with the earlier one kept aside");
            QVERIFY(readFile(file) != earlier);
            QCOMPARE(readFile(aside), earlier);
            // The next backup's clearing of the folder gives the earlier backup its name back.
            ClearBackupLeftovers(db.Path(QString()));
        } else {
            const QString err = DBBackupDatabase(file, QString(), *gDbAdo);
            QVERIFY(changed);
            QVERIFY2(err.contains(QStringLiteral("写完后被改动过")), qPrintable(err));
            QVERIFY2(err.contains(QStringLiteral("之前的备份仍在文件【%1】中").arg(file)), qPrintable(err));
        }
        QCOMPARE(readFile(file), earlier);
        QVERIFY(!QFileInfo::exists(aside));
        QVERIFY(noPartFiles(db.Path(QString())));
        // Without the other process the same backup is made, on the same file system.
        BackupProof::SetHook({});
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(readFile(file) != earlier);
        QVERIFY(!QFileInfo::exists(aside));
    }

    // A local file another program holds open in WAL mode and writes while a backup reads: the
    // backup's check of the values and its copy are of one moment, the one its read transaction
    // holds. A value its restore would refuse that is there at that moment refuses the backup,
    // though the other program mends it meanwhile; one stored after that moment does not, and
    // the backup made is one its restore takes.
    void walFileWrittenDuringABackup_data()
    {
        QTest::addColumn<bool>("upgrade");
        QTest::addColumn<bool>("mended");
        if (!TestDb::KindWanted(TestDb::Local))
            return;
        for (const bool upgrade : {true, false}) {
            const char *backup = upgrade ? "before an upgrade" : "menu backup";
            QTest::addRow("%s, mended meanwhile", backup) << upgrade << true;
            QTest::addRow("%s, stored meanwhile", backup) << upgrade << false;
        }
    }
    void walFileWrittenDuringABackup()
    {
        QFETCH(bool, upgrade);
        QFETCH(bool, mended);
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(exec(*gDbAdo, QStringLiteral("INSERT INTO Equip_Group (ID, Code, Name, OrderNo) VALUES (9001, 'EG1', 'g', 1)")));
        const QString connection = QStringLiteral("other program");
        const auto closeOther = qScopeGuard([&] {
            BackupFile::SetStartHook({});
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        });
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            other.setDatabaseName(gDbAdo->DataSource());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
            // Once it has read in WAL mode the file stays in it while the program has it open.
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Equip_Group")) && q.next());
        }
        const auto store = [&](const char *value) {
            return QSqlQuery(QSqlDatabase::database(connection))
                .exec(QStringLiteral("UPDATE Equip_Group SET OrderNo = %1 WHERE ID = 9001").arg(QLatin1String(value)));
        };
        if (mended)
            QVERIFY(store("1.5"));
        bool wrote = false;
        BackupFile::SetStartHook([&] { wrote = store(mended ? "2" : "1.5"); });
        const QString file = db.Path(QStringLiteral("wal.bak"));
        const QString err = upgrade ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY(wrote);
        if (mended) {
            QVERIFY2(err.contains(QStringLiteral("【1.5】不是整数")), qPrintable(err));
            QVERIFY(!QFileInfo::exists(file));
        } else {
            QCOMPARE(err, QString());
            QCOMPARE(BackupFile::Check(file, *gDbAdo, db.Path(QString())), QString());
        }
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackupWhole)
} // namespace tst_backupwhole
#include "tst_backupwhole.moc"
