// The list of tables a backup starts with names every table of its set once: a file the writer
// never makes (a table listed twice with its block twice, a table lacking) is refused naming the
// table before anything is replaced, while a set of an earlier release, backed up by this
// version with the fewer tables it had, still restores.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "Gzip.h"
#include "RunState.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QtTest>

namespace tst_backuplist
{
using namespace BackupTest;

namespace
{
// A block of rows of a backup's text: its table, its header line and its rows (each line with
// its line feed).
struct Block {
    QByteArray table;
    QByteArray header;
    QByteArray rows;
    bool operator==(const Block &) const = default;
};

// The blocks of rows of a backup's text, the two blocks of records left out.
QList<Block> blocksOf(const QByteArray &text)
{
    QList<Block> out;
    bool in = false;
    for (const QByteArray &line : text.split('\n')) {
        if (!in && line.startsWith("COPY \"")) {
            const QByteArray table = line.mid(6, line.indexOf('"', 6) - 6);
            in = true;
            if (!table.startsWith("spadesk_backup_"))
                out.append({table, line, QByteArray()});
            else
                out.append({QByteArray(), QByteArray(), QByteArray()});
        } else if (in && line == "\\.") {
            in = false;
            if (out.last().table.isEmpty())
                out.removeLast();
        } else if (in) {
            out.last().rows += line + '\n';
        }
    }
    return out;
}

// A backup's text holding blocks, listed and recorded as a backup lists and records them (the
// rows and CRC-32 of each block and of the whole), so that only what the list says differs.
QByteArray sealed(const QList<Block> &blocks)
{
    QByteArray text = "-- spadesk data backup 1\n";
    quint32 whole = 0;
    const auto line = [&](const QByteArray &l) {
        text += l + '\n';
        whole = Gzip::Crc32(whole, (l + '\n').constData(), l.size() + 1);
    };
    line("COPY \"spadesk_backup_blocks\" (\"block\", \"name\") FROM stdin;");
    for (qsizetype i = 0; i < blocks.size(); ++i)
        line(QByteArray::number(i + 1) + '\t' + blocks.at(i).table);
    line("\\.");
    text += '\n';
    QByteArray check = "COPY \"spadesk_backup_check\" (\"record\", \"name\", \"rows\", \"crc32\") FROM stdin;\n";
    qint64 all = 0;
    for (const Block &b : blocks) {
        line(b.header);
        text += b.rows;
        whole = Gzip::Crc32(whole, b.rows.constData(), b.rows.size());
        line("\\.");
        text += '\n';
        const quint32 crc = Gzip::Crc32(0, b.rows.constData(), b.rows.size());
        check += "block\t" + b.table + '\t' + QByteArray::number(b.rows.count('\n')) + '\t' +
                 QByteArray::number(crc, 16).rightJustified(8, '0') + '\n';
        all += b.rows.count('\n');
    }
    return text + check + "whole\t" + QByteArray::number(blocks.size()) + '\t' + QByteArray::number(all) + '\t' +
           QByteArray::number(whole, 16).rightJustified(8, '0') + "\n\\.\n\n-- end of backup\n";
}

// The blocks of the tables named, in the order named.
QList<Block> only(const QList<Block> &blocks, const QList<QByteArray> &tables)
{
    QList<Block> out;
    for (const QByteArray &t : tables)
        for (const Block &b : blocks)
            if (b.table.compare(t, Qt::CaseInsensitive) == 0)
                out << b;
    return out;
}
}  // namespace

class TestBackupList : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A backup lists every table of its set once. A list naming a table twice (its block
    // twice, the records sound) or lacking a table of the set is refused naming the table,
    // before a row of it goes in: loaded into the live set itself, it leaves it as it was, and
    // a restore of it replaces nothing. The genuine file restores. Refused files are the
    // genuine one's blocks, listed and recorded again as the writer lists and records them.
    void listNamesEveryTableOnce_data() { TestDb::AddKinds(); }
    void listNamesEveryTableOnce()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("genuine.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));

        const QList<Block> blocks = blocksOf(readBackupText(file));
        QVERIFY(blocks.size() > 100);
        QCOMPARE(sealed(blocks), readBackupText(file)); // the forger writes what the writer writes
        QList<Block> twice = blocks, lacking = blocks;
        const qsizetype info = blocks.indexOf(only(blocks, {"sys_info"}).value(0));
        QVERIFY(info > 0);
        twice.insert(info, blocks.at(info));
        lacking.removeAt(lacking.indexOf(only(blocks, {"equip_group"}).value(0)));
        const QList<Block> required = only(blocks, {"sys_dbinfo", "sys_permission", "sys_roles", "sys_upgrade", "sys_users"});
        QCOMPARE(required.size(), 5);
        QStringList names;
        for (const Block &b : blocks)
            names << QString::fromLatin1(b.table).toLower();
        names.sort();
        const struct {
            const char *name;
            QList<Block> blocks;
            QString error;
        } cases[] = {
            {"a table listed twice", twice,
             QStringLiteral("备份文件格式不正确：第 %1 行列出的表【sys_info】在备份开头列了两次，不能恢复").arg(info + 4)},
            {"a table lacking", lacking, QStringLiteral("备份文件格式不正确：备份开头所列的表中缺少表【Equip_Group】，不能恢复")},
            {"the tables a set must have alone", required, QStringLiteral("缺少表【%1】").arg(names.first())},
        };
        const QString forged = db.Path(QStringLiteral("forged.bak"));
        for (const auto &c : cases) {
            QVERIFY(writeFile(forged, gzipped(sealed(c.blocks))));
            const BackupFile::Loaded loaded = BackupFile::Load(forged, *gDbAdo, db.Path(QString()));
            QVERIFY2(loaded.error.contains(c.error, Qt::CaseInsensitive), qPrintable(c.name + (": " + loaded.error)));
            QCOMPARE(SysInfoCodes(*gDbAdo), (QStringList{"T1", "T2"}));
        }
        gDbAdo->CloseConnection();
        const QString err = DBRestoreDatabase(forged, db.AccountName());
        QVERIFY2(err.contains(cases[2].error, Qt::CaseInsensitive), qPrintable(err));
        DbAdoPtr kept = db.Connect();
        QVERIFY(kept);
        QCOMPARE(SysInfoCodes(*kept), (QStringList{"T1", "T2"}));
        kept->CloseConnection();

        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{"T1"});
    }

    // A file that leaves out a table every release's sets have had is refused naming the
    // table, whatever it records of its sources (no record, an empty one, one of other
    // sources), before anything is replaced: the live set keeps its rows. Without the refusal
    // such a file, consistent in itself, would restore a set whose places, members and log
    // are gone.
    void listLackingATableOfEveryReleaseIsRefused_data() { TestDb::AddKinds(); }
    void listLackingATableOfEveryReleaseIsRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("genuine.bak"));
        QVERIFY(backupThenChange(file));

        const QList<Block> blocks = blocksOf(readBackupText(file));
        const QList<QByteArray> left = {"hotel", "member", "sys_log", "sys_upgrade", "sys_shipped"};
        QList<Block> without;
        for (const Block &b : blocks)
            if (!left.contains(b.table.toLower()))
                without << b;
        QCOMPARE(without.size(), blocks.size() - left.size());
        const Block upgrade = only(blocks, {"sys_upgrade"}).value(0);
        QVERIFY(!upgrade.rows.isEmpty());
        Block empty = upgrade, foreign = upgrade;
        empty.rows.clear();
        foreign.rows.clear();
        for (const QByteArray &row : upgrade.rows.split('\n')) {
            if (row.isEmpty())
                continue;
            QList<QByteArray> values = row.split('\t');
            values.last() = "sources of another program";
            foreign.rows += values.join('\t') + '\n';
        }
        const struct {
            const char *name;
            QList<Block> blocks;
            QString missing;
        } cases[] = {
            {"the four tables a set must have alone",
             only(blocks, {"sys_users", "sys_permission", "sys_roles", "sys_dbinfo"}), QStringLiteral("crm_perm")},
            {"places, members and the log left out, no record", without, QStringLiteral("hotel")},
            {"places, members and the log left out, an empty record", QList<Block>(without) << empty, QStringLiteral("hotel")},
            {"places, members and the log left out, the record of other sources", QList<Block>(without) << foreign,
             QStringLiteral("hotel")},
        };
        const QByteArray before = kind == TestDb::Local ? readFile(db.AccountName()) : QByteArray();
        const QString forged = db.Path(QStringLiteral("forged.bak"));
        for (const auto &c : cases) {
            QVERIFY(writeFile(forged, gzipped(sealed(c.blocks))));
            const QString err = DBRestoreDatabase(forged, db.AccountName());
            QVERIFY2(err.contains(QStringLiteral("【%1】").arg(c.missing), Qt::CaseInsensitive)
                         && err.contains(QStringLiteral("不能恢复")),
                     qPrintable(c.name + (": " + err)));
            if (kind == TestDb::Local)
                QCOMPARE(readFile(db.AccountName()), before);
            DbAdoPtr kept = db.Connect();
            QVERIFY(kept);
            QCOMPARE(SysInfoCodes(*kept), (QStringList{"T1", "T2"}));
            kept->CloseConnection();
        }
    }

    // A set of an earlier release backed up by this version (as before its upgrade) lists the
    // tables it had, fewer than this version's: it restores, the tables it lacked as a new set
    // has them.
    void earlierSetsBackupRestores_data() { TestDb::AddKinds(); }
    void earlierSetsBackupRestores()
    {
        QFETCH(int, kind);
        TESTDB_OPEN_MADE_BY(db, kind, TestDb::PreviousReleaseFolder());
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("earlier.bak"));
        QCOMPARE(BackupFile::Write(*gDbAdo, file), QString());
        gDbAdo->CloseConnection();
        const QList<Block> blocks = blocksOf(readBackupText(file));
        QVERIFY(!blocks.isEmpty() && only(blocks, {"equip_group"}).isEmpty());
        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QVERIFY(SysInfoCodes(*again).contains(QStringLiteral("T1")));
    }

};

SPADESK_TEST_GUILESS_MAIN(TestBackupList)
} // namespace tst_backuplist
#include "tst_backuplist.moc"
