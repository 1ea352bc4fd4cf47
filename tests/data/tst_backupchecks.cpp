// A backup file is checked whole before anything is loaded, on either engine: it must be one
// of the known formats by its structure and end as its format ends (a file cut short is
// refused whatever its first line says, packed or not), nothing may stand outside its blocks
// or after its end, and every value must be one the server takes for its column. Restores of
// backups cut short are in tst_backupcut.cpp.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "RunState.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace tst_backupchecks
{
using namespace BackupTest;

namespace
{
const QByteArray kHead = "-- spadesk data backup 1\n";
const QByteArray kTail = "-- end of backup\n";
// A sound block of rows: the marker row T5.
const QByteArray kInfo = "COPY \"sys_info\" (\"id\", \"code\", \"name\") FROM stdin;\n5001\tT5\tx\n\\.\n\n";

}  // namespace

class TestBackupChecks : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Hand-made files whose structure is wrong: refused with the line named, nothing loaded.
    // A sound one of each text format loads.
    void structureIsChecked_data() { TestDb::AddKinds(); }
    void structureIsChecked()
    {
        QFETCH(int, kind);
        const QByteArray dumpHead = "--\n-- PostgreSQL database dump\n--\n\nSET x = 0;\n";
        const QByteArray dumpInfo = "COPY public.sys_info (id, code, name) FROM stdin;\n5001\tT5\tx\n\\.\n\n";
        const QByteArray dumpTail = "--\n-- PostgreSQL database dump complete\n--\n\n\\unrestrict abc\n";
        const QList<std::tuple<const char *, QByteArray, const char *>> cases{
            {"sound", kHead + kInfo + kTail, ""},
            {"rows after an early end of block",
             kHead + "COPY \"sys_info\" (\"id\", \"code\", \"name\") FROM stdin;\n5001\tT5\tx\n\\.\n5002\tT6\ty\n\\.\n" + kTail,
             "备份文件格式不正确：第 5 行不在任何表的数据中"},
            {"a block after the end", kHead + kTail + kInfo, "备份文件格式不正确：第 3 行在备份的结束行之后"},
            {"a statement between blocks", kHead + kInfo + "DELETE FROM sys_users;\n" + kTail,
             "备份文件格式不正确：第 6 行不在任何表的数据中"},
            {"an unknown version", "-- spadesk data backup 7\n" + kInfo + kTail, "备份文件的格式版本【7】"},
            {"no signature", kInfo + kTail, "备份文件无法读取：文件不是"},
            {"a sound plain dump", dumpHead + dumpInfo + dumpTail, ""},
            {"a plain dump cut short", dumpHead + dumpInfo, "备份文件不完整，不能恢复！"},
            {"a plain dump's block after its end", dumpHead + dumpTail + dumpInfo, "备份文件格式不正确：第 11 行在备份的结束行之后"},
            {"packed, with bytes after the stream", "gzip" + kHead + kInfo + kTail, "备份文件不完整，不能恢复！"},
            {"packed, cut short", "gzip" + kHead + kInfo, "备份文件不完整，不能恢复！"},
            {"packed and whole", "gzip" + kHead + kInfo + kTail, ""},
            {"a byte-order mark, cut short", "\xEF\xBB\xBF" + kHead + kInfo, "备份文件不完整，不能恢复！"},
        };
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("made.bak"));
        for (const auto &[name, data, expected] : cases) {
            QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code Like 'T%'")));
            QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
            const QString error = QString::fromUtf8(expected);
            // "gzip": packed, the stream cut short or followed by other bytes as the row says.
            QByteArray bytes = data;
            if (data.startsWith("gzip")) {
                bytes = gzipped(data.mid(4));
                if (!error.isEmpty() && data.endsWith(kTail))
                    bytes += "trailing";
                else if (!error.isEmpty())
                    bytes.chop(6); // its length and check sum lost
            }
            QVERIFY(writeFile(file, bytes));
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QVERIFY2(error.isEmpty() ? loaded.error.isEmpty() : loaded.error.startsWith(error),
                     qPrintable(name + (": " + loaded.error)));
            QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{error.isEmpty() ? QStringLiteral("T5") : QStringLiteral("T1")});
        }
    }

    // Each value the server refuses for its column is refused on either engine, naming the
    // table, the row (by its ID) and the column; nothing of the file is loaded.
    void wrongValuesAreRefused_data() { TestDb::AddKinds(); }
    void wrongValuesAreRefused()
    {
        QFETCH(int, kind);
        const QByteArray detail = "COPY \"pub_typedetail\" (\"id\", \"objid\", \"data\") FROM stdin;\n";
        const QByteArray info = "COPY \"sys_info\" (\"id\", \"code\", \"name\") FROM stdin;\n";
        const QByteArray log = "COPY \"sys_log\" (\"id\", \"occurtime\") FROM stdin;\n";
        const QByteArray img = "COPY \"pub_cjimg\" (\"id\", \"contb\") FROM stdin;\n";
        // The sound block of Sys_Info comes first: its row is the table's first.
        const QList<std::tuple<const char *, QByteArray, const char *>> cases{
            {"text in a number", detail + "1\t1\tabc\n", "表【Pub_TypeDetail】中 ID 为 1 的行的【Data】列：【abc】不是有限的数值"},
            {"text in an integer key", info + "abc\tT9\tx\n", "表【Sys_Info】第 2 行的【ID】列：【abc】不是整数"},
            {"1e20 in an integer key", info + "1e20\tT9\tx\n", "【1e20】不是整数"},
            {"a full-width blank after an integer key", info + "12\xe3\x80\x80\tT9\tx\n", "【12　】不是整数：其中的全角空格（U+3000）不是数字"},
            {"a whole number past the key's range", info + "99999999999999999999\tT9\tx\n", "超出范围"},
            {"1e400", detail + "1\t1\t1e400\n", "数值【1e400】超出范围"},
            {"NaN", detail + "1\t1\tNaN\n", "【NaN】不是有限的数值"},
            {"Infinity", detail + "1\t1\t-Infinity\n", "不是有限的数值"},
            {"2025-02-30", log + "1\t2025-02-30 10:00:00\n", "【2025-02-30 10:00:00】不是有效的日期时间"},
            {"notadate", log + "1\tnotadate\n", "【notadate】不是有效的日期时间"},
            {"milliseconds", log + "1\t2025-01-02 10:00:00.5\n", "含有毫秒"},
            {"\\xZZ1", img + "1\t\\\\xZZ1\n", "不是 \\x 加成对的十六进制数字"},
            {"an odd hex digit", img + "1\t\\\\x0a1\n", "不是 \\x 加成对的十六进制数字"},
            {"invalid UTF-8", info + "9\tT9\tab\xff\xfe\n", "表【Sys_Info】中 ID 为 9 的行的【Name】列：不是有效的 UTF-8 文字"},
            {"an encoded surrogate", info + "9\tT9\t\xed\xa0\x80\n", "不是有效的 UTF-8 文字"},
            {"a NUL", info + "9\tT9\ta\\000b\n", "含有空字符（NUL）"},
        };
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("made.bak"));
        for (const auto &[name, block, expected] : cases) {
            // The sound block first: a refusal later in the file undoes it too.
            QVERIFY(writeFile(file, kHead + kInfo + block + "\\.\n" + kTail));
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.contains(QString::fromUtf8(expected), Qt::CaseInsensitive),
                     qPrintable(name + (": " + loaded.error)));
            QVERIFY2(loaded.error.startsWith(QStringLiteral("备份文件中表【")), qPrintable(loaded.error));
            QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T1")});
        }
    }

    // A local database file of an earlier version is checked the same way, its values as
    // they are typed in the file: a text or a fraction in an integer column, bytes that are
    // not UTF-8 in a text column.
    void localFileValuesAreChecked_data() { TestDb::AddKinds(); }
    void localFileValuesAreChecked()
    {
        QFETCH(int, kind);
        const QList<std::pair<const char *, const char *>> cases{
            {"'abc', 'T9', 'x'", "【abc】不是整数"},
            {"2.5, 'T9', 'x'", "【2.5】不是整数"},
            {"1e20, 'T9', 'x'", "不是整数"},
            {"9, 'T9', CAST(X'61FF' AS TEXT)", "的【Name】列：不是有效的 UTF-8 文字"},
            {"9, 'T9', 'a' || char(55296) || 'b'", "不是有效的 UTF-8 文字"},
        };
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        int n = 0;
        for (const auto &[values, expected] : cases) {
            const QString file = db.Path(QStringLiteral("old%1.sys").arg(++n));
            QString err;
            QVERIFY2(DbAdo::CreateLocalFile(file, &err), qPrintable(err));
            {
                DbAdo f;
                f.SetDataSource(file);
                QVERIFY(f.OpenConnection());
                QSqlQuery q(f.Database());
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE Sys_Info (ID INT PRIMARY KEY, Code TEXT, Name TEXT)")));
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Sys_Info VALUES (5001, 'T5', 'sound')")));
                QVERIFY2(q.exec(QStringLiteral("INSERT INTO Sys_Info VALUES (%1)").arg(QLatin1String(values))),
                         qPrintable(q.lastError().text()));
                f.CloseConnection();
            }
            const BackupFile::Loaded loaded = BackupFile::Load(file, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.contains(QString::fromUtf8(expected), Qt::CaseInsensitive),
                     qPrintable(values + (": " + loaded.error)));
            QVERIFY2(loaded.error.contains(QStringLiteral("第 2 行")), qPrintable(loaded.error));
            QCOMPARE(SysInfoCodes(*gDbAdo), QStringList{QStringLiteral("T1")});
        }
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackupChecks)
} // namespace tst_backupchecks
#include "tst_backupchecks.moc"
