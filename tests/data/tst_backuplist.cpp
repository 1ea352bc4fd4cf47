// The list of tables a backup starts with names every table of its set once: a file the writer
// never makes (a table listed twice with its block twice, a table lacking) is refused naming the
// table before anything is replaced, while a set of an earlier release, backed up by this
// version with the fewer tables it had, still restores. A file lacking a table or a column of
// the set restores only as a backup of the release its record names, judged by the history of
// what each release's sets had.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "Gzip.h"
#include "RunState.h"
#include "SchemaCatchUp.h"
#include "ShippedTables.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"

#include <QDir>
#include <QProcess>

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
// The blocks with columns of a table left out, header and rows; empty when the table's block
// lacks one of them.
QList<Block> withoutColumns(QList<Block> blocks, const QByteArray &table, const QList<QByteArray> &columns)
{
    for (Block &b : blocks) {
        if (b.table.toLower() != table)
            continue;
        const qsizetype open = b.header.indexOf('('), close = b.header.lastIndexOf(')');
        QList<QByteArray> names = b.header.mid(open + 1, close - open - 1).split(',');
        QList<qsizetype> gone;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (columns.contains(names.at(i).trimmed().toLower().replace('"', "")))
                gone.prepend(i);
        if (gone.size() != columns.size())
            return {};
        const auto drop = [&](QList<QByteArray> values) {
            for (const qsizetype i : gone)
                values.removeAt(i);
            return values;
        };
        b.header = b.header.left(open + 1) + drop(names).join(',') + b.header.mid(close);
        QByteArray rows;
        for (const QByteArray &row : b.rows.split('\n'))
            if (!row.isEmpty())
                rows += drop(row.split('\t')).join('\t') + '\n';
        b.rows = rows;
    }
    return blocks;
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

    // A file that leaves out a table or a column of this version's set is refused naming the
    // first, unless its own record names a release whose sets lacked exactly that: with no
    // record, an empty one, one of other sources or one of a release whose sets had it, it is
    // refused before anything is replaced. The live set keeps every row (its backup's blocks
    // as they were; a local file byte for byte). Loaded, such a file would empty the places of
    // the set, blank every member's PIN or the log's texts.
    void lackingAPartOfTheSetIsRefused_data() { TestDb::AddKinds(); }
    void lackingAPartOfTheSetIsRefused()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral(
            "Insert Into Member (ID, Code, Name, Pwd) Values (7001, 'M1', '会员一', 'pin-hash')")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into YL_Hotel (ID, Code, Name) Values (7001, 'R1', '包房一')")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral(
            "Insert Into Sys_Log (ID, Operation, Resultion, Action) Values (9001, '登录', '成功', '备份前')")));
        const QString file = db.Path(QStringLiteral("genuine.bak"));
        QVERIFY(backupThenChange(file));

        const QList<Block> blocks = blocksOf(readBackupText(file));
        const Block upgrade = only(blocks, {"sys_upgrade"}).value(0);
        QVERIFY(!upgrade.rows.isEmpty());
        const auto withRecord = [&](QList<Block> bs, const QByteArray &value) {
            for (Block &b : bs) {
                if (b.table.toLower() != "sys_upgrade")
                    continue;
                b.rows.clear();
                if (value.isNull())
                    continue; // an empty record
                for (const QByteArray &row : upgrade.rows.split('\n'))
                    if (!row.isEmpty())
                        b.rows += row.left(row.lastIndexOf('\t')) + '\t' + value + '\n';
            }
            return bs;
        };
        const auto without = [&](const QList<QByteArray> &tables) {
            QList<Block> out;
            for (const Block &b : blocks)
                if (!tables.contains(b.table.toLower()))
                    out << b;
            return out;
        };
        const QList<Block> noPlaces = without({"yl_hotel"});
        const QList<Block> noPins = withoutColumns(blocks, "member", {"pwd"});
        const QList<Block> noLogTexts = withoutColumns(blocks, "sys_log", {"operation", "resultion", "id"});
        QVERIFY(!noPins.isEmpty() && !noLogTexts.isEmpty());
        // The sources a set of the first releases recorded (none) and of a release whose sets had
        // the places already.
        const QByteArray earlier = "705a626a5e4dc4830b2ca06e1bf967ea2a389b49";
        const struct {
            const char *name;
            QList<Block> blocks;
            QString missing;
        } cases[] = {
            {"the four tables a set must have alone",
             only(blocks, {"sys_users", "sys_permission", "sys_roles", "sys_dbinfo"}), QStringLiteral("crm_perm")},
            {"places, members and the log left out, no record",
             without({"hotel", "member", "sys_log", "sys_upgrade", "sys_shipped"}), QStringLiteral("hotel")},
            {"places, members and the log left out, an empty record",
             withRecord(without({"hotel", "member", "sys_log", "sys_shipped"}), QByteArray()), QStringLiteral("hotel")},
            {"places, members and the log left out, the record of other sources",
             withRecord(without({"hotel", "member", "sys_log", "sys_shipped"}), "sources of another program"),
             QStringLiteral("hotel")},
            {"the rooms left out, no record", without({"yl_hotel", "sys_upgrade"}), QStringLiteral("yl_hotel")},
            {"the rooms left out, an empty record", withRecord(noPlaces, QByteArray()), QStringLiteral("yl_hotel")},
            {"the rooms left out, a record of other sources", withRecord(noPlaces, "sources of another program"),
             QStringLiteral("yl_hotel")},
            {"the rooms left out, this version's record", noPlaces, QStringLiteral("yl_hotel")},
            {"the rooms left out, an earlier release's record", withRecord(noPlaces, earlier), QStringLiteral("yl_hotel")},
            {"the members' PINs left out", noPins, QStringLiteral("member】的列【pwd")},
            {"the members' PINs left out, an earlier release's record", withRecord(noPins, earlier),
             QStringLiteral("member】的列【pwd")},
            {"the log's texts and numbers left out", noLogTexts, QStringLiteral("sys_log】的列【id")},
        };
        const QByteArray fileBefore = kind == TestDb::Local ? readFile(db.AccountName()) : QByteArray();
        const QString live = db.Path(QStringLiteral("live.bak"));
        const auto liveBlocks = [&] {
            DbAdoPtr c = db.Connect();
            const QString err = c ? DBBackupDatabase(live, QString(), *c) : QStringLiteral("no connection");
            if (c)
                c->CloseConnection();
            return err.isEmpty() ? blocksOf(readBackupText(live)) : QList<Block>();
        };
        const QList<Block> rowsBefore = liveBlocks();
        QVERIFY(!only(rowsBefore, {"yl_hotel"}).value(0).rows.isEmpty());
        QVERIFY(only(rowsBefore, {"member"}).value(0).rows.contains("pin-hash"));
        const QString forged = db.Path(QStringLiteral("forged.bak"));
        for (const auto &c : cases) {
            QVERIFY(writeFile(forged, gzipped(sealed(c.blocks))));
            const QString err = DBRestoreDatabase(forged, db.AccountName());
            QVERIFY2(err.contains(QStringLiteral("【%1】").arg(c.missing), Qt::CaseInsensitive)
                         && err.contains(QStringLiteral("不能恢复")),
                     qPrintable(c.name + (": " + err)));
            if (kind == TestDb::Local)
                QCOMPARE(readFile(db.AccountName()), fileBefore);
            DbAdoPtr kept = db.Connect();
            QVERIFY(kept);
            QCOMPARE(SysInfoCodes(*kept), (QStringList{"T1", "T2"}));
            kept->CloseConnection();
        }
        QVERIFY(liveBlocks() == rowsBefore);
    }

    // A set of an earlier release backed up by this version (as before its upgrade) lists the
    // tables it had, fewer than this version's: it restores, the tables it lacked as a new set
    // has them, and its next opening upgrades it. The same file lacking more than its release's
    // sets did (a table, a column) is refused naming what it lacks beyond them.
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
        // Its own record kept, it lacking more than its release's sets did is refused all the same.
        QList<Block> noRooms;
        for (const Block &b : blocks)
            if (b.table.toLower() != "yl_hotel")
                noRooms << b;
        const QList<Block> noPins = withoutColumns(blocks, "member", {"pwd"});
        QVERIFY(noRooms.size() == blocks.size() - 1 && !noPins.isEmpty());
        const QString forged = db.Path(QStringLiteral("forged.bak"));
        for (const auto &[forgery, missing] : {std::pair{noRooms, QStringLiteral("yl_hotel】")},
                                               std::pair{noPins, QStringLiteral("member】的列【pwd】")}}) {
            QVERIFY(writeFile(forged, gzipped(sealed(forgery))));
            const QString err = DBRestoreDatabase(forged, db.AccountName());
            QVERIFY2(err.contains(missing, Qt::CaseInsensitive), qPrintable(err));
        }
        db.msg.Answer(MsgService::Yes);
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        // The set opens as its release's sets do: upgraded once, then current.
        QVERIFY(DBAdoConnect(gDbAdo));
        QVERIFY2(db.msg.LastText().startsWith(QStringLiteral("帐套已升级到本版本")), qPrintable(db.msg.LastText()));
        QVERIFY(SysInfoCodes(*gDbAdo).contains(QStringLiteral("T1")));
        QCOMPARE(int(UpgradeAccountSet(*gDbAdo)), int(AccountUpgrade::Current));
    }

    // The history a restore judges a file by records every release: its sets' record and the
    // tables and columns they had. A release left out would have its sets' backups refused (and
    // the check of the history against the releases fails, naming it, where the sources have
    // their git history).
    void historyRecordsEveryRelease()
    {
        TestEnv env;
        const ShippedTables::History h = ShippedTables::Load(GetDataFilePath(QStringLiteral("db")), QStringLiteral("tmpzq"));
        QVERIFY(h.releases.size() > 10);
        for (int r = 0; r < h.releases.size(); ++r) {
            int records = 0;
            for (auto it = h.records.constBegin(); it != h.records.constEnd(); ++it)
                records += it->count(r);
            QVERIFY2(records == 1, qPrintable(h.releases.at(r)));
            for (const char *table : {"sys_users", "member", "hotel"})
                QVERIFY2(h.tables.value(QString::fromLatin1(table)).contains(r), qPrintable(h.releases.at(r) + table));
            QVERIFY2(h.columns.value(QStringLiteral("member")).value(QStringLiteral("code")).contains(r),
                     qPrintable(h.releases.at(r)));
        }
        const QString source = QDir(qEnvironmentVariable("SPADESK_RESOURCES")).absoluteFilePath(QStringLiteral(".."));
        QProcess git;
        git.start(QStringLiteral("git"), {QStringLiteral("-C"), source, QStringLiteral("cat-file"), QStringLiteral("-e"),
                                          h.releases.first() + QStringLiteral("^{commit}")});
        if (!git.waitForFinished(30000) || git.exitCode() != 0)
            return; // a tree without the history: the form is all there is to check
        QProcess check;
        check.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/shipped-tables"), QStringLiteral("--check")});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackupList)
} // namespace tst_backuplist
#include "tst_backuplist.moc"
