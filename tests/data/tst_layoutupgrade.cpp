// An installation laid out by the previous release, its layout rows stored as that layout
// stored them ('' and 0 where this version ships NULL), follows this version's layout rows at
// its start, while the row the user changed stays the user's (moved out of a cell this
// version gives another field). An account set whose backup fails before its upgrade is not
// opened and not changed; one whose upgrade runs out of disk is told so and not changed.

#include "Clock.h"
#include "DbAccessTestUtil.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "SchemaUpgrade.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "mdlBackRestore.h"
#include "mdlDataMends.h"
#include "mdlDbSys.h"
#include "mdlSoftParm.h"

#include <QLockFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_layoutupgrade
{
using namespace DbAccessTest;

namespace
{
const char *const kLayoutTables[] = {"DBTblField", "OrderField", "OrderList", "DBTblList"};

// Every empty value of the layout tables as the earlier layout stored it: '' in a text
// column, 0 in any other.
bool storeEmptiesAsEarlierLayout(DbAdo &db, QString *error)
{
    for (const char *t : kLayoutTables) {
        QSqlQuery info(db.Database());
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromLatin1(t)))) {
            *error = info.lastError().text();
            return false;
        }
        QStringList sets;
        while (info.next()) {
            const QString name = info.value(1).toString();
            if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            const bool text = info.value(2).toString().contains(QRegularExpression(QStringLiteral("TEXT|CHAR|CLOB"),
                                                                                   QRegularExpression::CaseInsensitiveOption));
            sets << QStringLiteral("\"%1\" = Coalesce(\"%1\", %2)").arg(name, text ? QStringLiteral("''") : QStringLiteral("0"));
        }
        QSqlQuery q(db.Database());
        if (!q.exec(QStringLiteral("UPDATE %1 SET ").arg(QString::fromLatin1(t)) + sets.join(QStringLiteral(", ")))) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// The rows of a table by their upgrade key, each as "column=value" texts (ID left out where
// it is not the key).
QHash<QString, QStringList> rowsByKey(DbAdo &db, const QString &table, const QStringList &keys,
                                      const QSet<QString> &columns)
{
    QHash<QString, QStringList> out;
    QSqlQuery q(db.Database());
    q.exec(QStringLiteral("SELECT * FROM ") + table);
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList key, values;
        for (const QString &k : keys)
            key << r.value(k).toString().toLower();
        for (int i = 0; i < r.count(); ++i) {
            const QString name = r.fieldName(i).toLower();
            if ((name == QLatin1String("id") && !keys.contains(name)) || !columns.contains(name))
                continue;
            values << name + QLatin1Char('=') + (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
        }
        values.sort();
        out.insert(key.join(QLatin1Char('/')), values);
    }
    return out;
}
} // namespace

class TestLayoutUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Also where an upgrade of the version before this one already ran and, taking the layout
    // rows for the user's, left them without a record of what was shipped.
    void earlierLayoutFollowsTheVersionUsersRowKept_data()
    {
        QTest::addColumn<bool>("upgradedBefore");
        QTest::newRow("never upgraded") << false;
        QTest::newRow("upgraded, layout rows unrecorded") << true;
    }
    void earlierLayoutFollowsTheVersionUsersRowKept()
    {
        QFETCH(bool, upgradedBefore);
        TestDb env(TestDb::Local, TestDb::PreviousReleaseFolder());
        QVERIFY2(env.Ready(), qPrintable(env.Error()));
        EnableLog();
        DbAdo &db = *gDbSys;
        QString error;
        QVERIFY2(storeEmptiesAsEarlierLayout(db, &error), qPrintable(error));
        if (upgradedBefore) {
            QSqlQuery q(db.Database());
            QVERIFY(q.exec("CREATE TABLE Sys_Shipped (TableName TEXT, RowKey TEXT, RowHash TEXT)"));
            QVERIFY(q.exec("INSERT INTO Sys_Shipped VALUES ('anlylist', '1', 'n:0')"));
        }
        // The previous release placed the ID card in row 5, column 4 of the member form, where
        // this version puts the member discount; the user renamed it.
        QCOMPARE(ColumnTexts(db, "Select Row || ',' || Col From DBTblField Where ObjID = 3001 And Code = 'IDCard'"),
                 QStringList("5,4"));
        QVERIFY(db.ExecuteSql("Update DBTblField Set Title = '身份证' Where ObjID = 3001 And Code = 'IDCard'"));

        UpgradeDbSys(db);

        const QString sources = env.DataFolder() + QStringLiteral("/db");
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources, "zqcfg.sys");
        DbAdo ref;
        ref.SetDataSource(SchemaUpgrade::ReferencePath(sources, def));
        QVERIFY(ref.OpenConnection());
        for (const char *table : kLayoutTables) {
            const QString t = QString::fromLatin1(table);
            QSet<QString> columns;
            for (const QString &c : ref.TableColumns(t))
                columns.insert(c.toLower());
            const QStringList keys = SchemaUpgrade::KeyColumns(ref, t);
            const QHash<QString, QStringList> shipped = rowsByKey(ref, t, keys, columns);
            const QHash<QString, QStringList> upgraded = rowsByKey(db, t, keys, columns);
            QStringList differ;
            for (auto it = shipped.constBegin(); it != shipped.constEnd(); ++it)
                if (upgraded.value(it.key()) != it.value())
                    differ << it.key();
            const QStringList expected = t == QLatin1String("DBTblField") ? QStringList("3001/idcard") : QStringList();
            QVERIFY2(differ == expected, qPrintable(t + QStringLiteral(": ") + differ.join(QLatin1Char(' '))));
        }
        // The user's title stays; the field takes this version's cell, so no two fields of the
        // member form share one; the log says what was kept and why.
        QCOMPARE(ColumnTexts(db, "Select Title || ':' || Row || ',' || Col From DBTblField Where ObjID = 3001 And Code = 'IDCard'"),
                 QStringList("身份证:7,4"));
        QCOMPARE(ColumnTexts(db, "Select Count(*) From DBTblField Where ObjID = 3001 Group By Row, Col Having Count(*) > 1"),
                 QStringList());
        QCOMPARE(ColumnTexts(db, "Select Row || ',' || Col From DBTblField Where ObjID = 3001 And Code = 'YHAgio'"),
                 QStringList("5,4"));
        const QString log = LogText();
        QVERIFY2(log.contains(QStringLiteral("UpgradeKept")) && log.contains(QStringLiteral("3001")), qPrintable(log));
    }

    // A new installation's first start finds its layout rows laid out as shipped (the
    // definitions file, built from the same sources, is not imported over them): the next
    // version takes them for shipped ones, changes them as it ships them and keeps nothing.
    void importedLayoutFollowsTheNextVersion()
    {
        TestDb env(TestDb::Local);
        QVERIFY2(env.Ready(), qPrintable(env.Error()));
        gSoftID = 27;
        InitSoftParm();
        DBSysInit();
        DbAdo &db = *gDbSys;
        QCOMPARE(ColumnTexts(db, "Select Coalesce(GridType, 0) From DBTblField Where ObjID = 4 And Code = 'Code'"),
                 QStringList("4"));
        QTemporaryDir later;
        QVERIFY(copyTree(TestDb::SourceDbFolder(), later.path()));
        QFile rows(later.filePath("definitions/rows/55_forms.sql"));
        QVERIFY(rows.open(QIODevice::Append));
        rows.write("UPDATE DBTblField SET Title = '商品编码' WHERE ObjID = 4 AND Code = 'Code';\n");
        rows.close();
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(later.path(), "zqcfg.sys");

        const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Nothing is the user's: the import's own flag stays set (the import must not run
        // again) without being taken for a change of the user's.
        QCOMPARE(r.kept, QStringList());
        QCOMPARE(ColumnTexts(db, "Select ValueF From SysInfo Where Code = 'DefImport'"), QStringList("1"));
        QCOMPARE(ColumnTexts(db, "Select Title || ':' || GridType From DBTblField Where ObjID = 4 And Code = 'Code'"),
                 QStringList("商品编码:4"));
    }

    // The backup before the upgrade of an older set fails, before it starts (its folder cannot
    // be made) or while it is written beside the upgrade readying itself (another backup holds
    // its file): the set is not opened, the user is told why, and nothing of it changed.
    void failedBackupLeavesTheSetClosed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("whileWritten");
        QTest::addColumn<QString>("told");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s, no folder", engine) << kind << false << QStringLiteral("升级前的备份未能完成：备份文件夹不存在");
            QTest::addRow("%s, while written", engine) << kind << true << QStringLiteral("正在被另一个备份写入");
        }
    }
    void failedBackupLeavesTheSetClosed()
    {
        QFETCH(int, kind);
        QFETCH(bool, whileWritten);
        QFETCH(QString, told);
        TESTDB_OPEN_MADE_BY(env, kind, TestDb::PreviousReleaseFolder());
        const QString folder = env.DataFolder() + QStringLiteral("/Backup");
        QDir(folder).removeRecursively();
        std::unique_ptr<QLockFile> writer;
        if (whileWritten) {
            // The backup's file is being written by another backup: the upgrade's backup learns
            // it only once its thread goes to write it.
            QVERIFY(QDir().mkpath(folder));
            Clock::SetFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
            writer = std::make_unique<QLockFile>(BackupFileName(*env.Db(), folder) + QStringLiteral(".part.lock"));
            QVERIFY(writer->tryLock(0));
        } else {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        DbAdo &old = *env.Db();
        const QStringList tables = ColumnTexts(old, kind == TestDb::Local
                                                   ? "Select name From sqlite_master Order By name"
                                                   : "Select table_name From information_schema.tables "
                                                     "Where table_schema = 'public' Order By table_name");

        DbAdoPtr opened;
        QVERIFY(!DBAdoConnect(opened));
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.LastText().contains(told), qPrintable(env.msg.LastText()));
        QVERIFY(!opened || !opened->IsOpen());
        QCOMPARE(ColumnTexts(old, kind == TestDb::Local ? "Select name From sqlite_master Order By name"
                                                   : "Select table_name From information_schema.tables "
                                                     "Where table_schema = 'public' Order By table_name"),
                 tables);
        QCOMPARE(ColumnTexts(old, "Select Count(*) From Sys_Roles Where Code = '1253'"), QStringList("0"));
    }

    // The upgrade of a set of an earlier version runs out of disk: it is undone whole, the user
    // is told the set stays as it was and that the disk is full, and not one row or record of
    // the set changed: no data mend runs and records itself, no PIN is hashed. The disk is full
    // for the upgrade's records by a trigger that fails as a full disk fails; a mend's record
    // would still fit.
    void upgradeOnFullDiskLeavesTheSetAsItWas_data() { TestDb::AddKinds(); }
    void upgradeOnFullDiskLeavesTheSetAsItWas()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &old = *env.Db();
        QVERIFY(old.ExecuteSql("Insert Into Member (ID, Code, Name, MemGrade, YHAgio, Pwd) "
                               "Values (1, 'M1', '会员1', '金卡会员', 1, '1234')"));
        QVERIFY(old.ExecuteSqlParams("Delete From Sys_Upgrade Where DbKey = ?", {MemberGradeDiscountMendKey()}));
        // Recorded as laid out by other sources: an earlier version's set.
        QVERIFY(old.ExecuteSql("Update Sys_Upgrade Set SourceHash = 'earlier' Where DbKey <> 'program'"));
        QVERIFY2(RefuseWrites(old, "Sys_Upgrade", "INSERT", "NEW.DbKey Not Like 'mend:%'", Refusal::FullDisk),
                 qPrintable(old.LastError()));
        const char *records = "Select DbKey || ':' || SourceHash From Sys_Upgrade Order By DbKey";
        const char *member = "Select MemGrade || ':' || YHAgio || ':' || Pwd From Member Where ID = 1";
        const QStringList recordsBefore = ColumnTexts(old, records);
        const QStringList memberBefore = ColumnTexts(old, member);
        QVERIFY(!recordsBefore.isEmpty() && !memberBefore.isEmpty());

        DbAdoPtr opened;
        QVERIFY(DBAdoConnect(opened));
        QVERIFY2(env.msg.LastText().contains(QStringLiteral("帐套未能升级到本版本，保持原样")) &&
                     env.msg.LastText().contains(QStringLiteral("磁盘已满")),
                 qPrintable(env.msg.LastText()));
        QCOMPARE(ColumnTexts(*opened, records), recordsBefore);
        QCOMPARE(ColumnTexts(*opened, member), memberBefore);
    }

    // The same on a disk that is really full: a set of the previous release on a small disk of
    // its own, the room for its upgrade missing. The opening says the set stays as it was and
    // that the disk is full, and the set's file is as it was, table by table and row by row.
    void upgradeOnRealFullDiskLeavesTheSetAsItWas()
    {
        TESTDB_OPEN_MADE_BY(env, TestDb::Local, TestDb::PreviousReleaseFolder());
        DbAdo &old = *env.Db();
        const QString set = old.DataSource();
        const QString password = old.Password();
        const auto contents = [](DbAdo &db) {
            QStringList all = ColumnTexts(db, "Select type || ':' || name || ':' || coalesce(sql, '') From sqlite_master "
                                              "Order By name");
            for (const QString &table : ColumnTexts(db, "Select name From sqlite_master Where type = 'table'"))
                all << table + QLatin1Char(':') + ColumnTexts(db, "Select Count(*) From \"" + table + "\"").join(',');
            return all.join('\n');
        };
        const QString before = contents(old);
        old.CloseConnection();
        const QString disk = env.DataFolder() + QStringLiteral("/small-disk");
        QVERIFY(QDir().mkpath(disk));
        const QByteArray said = OnSmallDisk(disk, QFileInfo(set).size() + 64 * 1024, [&]() -> QByteArray {
            const QString there = disk + QStringLiteral("/") + QFileInfo(set).fileName();
            if (!QFile::copy(set, there))
                return "SKIP the set does not fit";
            DBSource = there;
            DbAdoPtr opened;
            const bool ok = DBAdoConnect(opened);
            if (opened)
                opened->CloseConnection();
            DbAdo after;
            after.SetDbKind(DbAdo::KindLocal);
            after.SetDataSource(there);
            after.SetPassword(password);
            return QByteArray(ok ? "opened" : "closed") + "\n" + env.msg.LastText().toUtf8() + "\n\x01"
                   + (after.OpenConnection() ? contents(after).toUtf8() : "?");
        });
        if (said.startsWith("SKIP "))
            QSKIP(said.constData() + 5);
        const QString text = QString::fromUtf8(said);
        const QString told = text.section(QChar(1), 0, 0);
        QVERIFY2(told.contains(QStringLiteral("帐套未能升级到本版本，保持原样")) && told.contains(QStringLiteral("磁盘已满")),
                 qPrintable(told));
        QCOMPARE(text.section(QChar(1), 1), before);
    }
};

SPADESK_TEST_GUILESS_MAIN(TestLayoutUpgrade)
} // namespace tst_layoutupgrade
#include "tst_layoutupgrade.moc"
