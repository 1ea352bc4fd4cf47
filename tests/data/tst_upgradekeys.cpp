// Layout rows are matched by their table's key: a grid the user changed keeps the user's field
// and takes this version's others, and the upgrade's log names it; the installation's own state
// (the flag its first start sets) is neither this version's nor named as the user's change.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "SchemaUpgrade.h"
#include "SchemaUpgradeHistory.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_upgradekeys
{
using namespace DbAccessTest;

namespace
{
// Adds to the history of the sources in dir that every release shipped the grid row key with
// these values.
bool addShippedVersion(const QString &dir, const QString &table, const QString &key, const QStringList &fields)
{
    QFile f(dir + QStringLiteral("/shipped-releases.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    int releases = 0;
    for (const QString &l : std::as_const(lines))
        releases += l.startsWith(QLatin1String("release\t"));
    const qsizetype at = lines.indexOf(QStringLiteral("table\tzqcfg\t") + table);
    if (at < 0 || releases == 0)
        return false;
    lines.insert(at + 1, QStringList{QStringLiteral("row"), key, QStringLiteral("0-%1").arg(releases - 1),
                                     SchemaUpgradeHistory::Short(SchemaUpgrade::HashOfFields(fields))}
                                 .join(QLatin1Char('\t')) +
                             QLatin1Char('\t') + fields.join(QLatin1Char('\t')));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(lines.join(QLatin1Char('\n')).toUtf8()) > 0;
}
} // namespace

class TestUpgradeKeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The releases shipped the goods stock grid (21) under another name; the user gave it a row
    // height of 400, and the first start set the definitions' flag. The upgrade takes this
    // version's name, keeps the height, keeps the flag, and names the grid alone.
    void userChangedGridTakesThisVersionsOtherFields_data() { TestDb::AddKinds(); }
    void userChangedGridTakesThisVersionsOtherFields()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        QTemporaryDir sources;
        QVERIFY(copyTree(TestDb::SourceDbFolder(), sources.path()));
        QStringList released;
        for (const SchemaUpgrade::ShippedRow &r : SchemaUpgrade::RowsOf(db))
            if (r.table == QLatin1String("gridlist") && r.key == QLatin1String("21"))
                released = r.fields;
        QVERIFY(released.contains(QStringLiteral("chinesename=商品库存")));
        released.replaceInStrings(QStringLiteral("chinesename=商品库存"), QStringLiteral("chinesename=库存"));
        QVERIFY(addShippedVersion(sources.path(), QStringLiteral("gridlist"), QStringLiteral("21"), released));

        QVERIFY(db.ExecuteSql("Update GridList Set ChineseName='库存', RowHeight=400 Where GridType=21"));
        QVERIFY(db.ExecuteSql("Update SysInfo Set ValueF=1 Where Code='DefImport'"));
        // An installation of the releases, which kept no records of its rows.
        QVERIFY(db.ExecuteSql("Drop Table Sys_Shipped") && db.ExecuteSql("Drop Table Sys_Upgrade"));

        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources.path(), "zqcfg.sys");
        const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, sources.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ColumnTexts(db, "Select ChineseName || ':' || RowHeight From GridList Where GridType=21"),
                 QStringList("商品库存:400"));
        QCOMPARE(ColumnTexts(db, "Select Count(*) From GridList Where GridType=21"), QStringList("1"));
        QCOMPARE(ColumnTexts(db, "Select ValueF From SysInfo Where Code='DefImport'"), QStringList("1"));
        QVERIFY2(r.kept.contains(QStringLiteral("gridlist 21: the user's changes kept, this version's chinesename taken")),
                 qPrintable(r.kept.join('\n')));
        QVERIFY2(r.kept.filter(QStringLiteral("sysinfo")).isEmpty(), qPrintable(r.kept.join('\n')));
        QVERIFY2(r.skipped.isEmpty(), qPrintable(r.skipped.join('\n')));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestUpgradeKeys)
} // namespace tst_upgradekeys
#include "tst_upgradekeys.moc"
