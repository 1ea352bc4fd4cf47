// The database an upgrade compares the configuration with, which the sources build: the one
// the installation built is taken as it is, and it is built again when the sources change.

#include "DbAccessTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "SchemaUpgrade.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QFile>
#include <QtTest>

namespace tst_upgradereference
{
using namespace DbAccessTest;

namespace
{
// A copy of this version's sources with the database the installation built from them, kept
// beside them as an installation keeps it: an upgrade from the copy takes that database as it
// is instead of building it again.
bool copySourcesWithReference(const TestEnv &env, const QString &to)
{
    const DbSchema::DatabaseDef def = DbSchema::FindDatabase(TestDb::SourceDbFolder(), "zqcfg.sys");
    if (!copyTree(TestDb::SourceDbFolder(), to))
        return false;
    const QString kept = SchemaUpgrade::ReferencePath(to, def);
    return QDir().mkpath(QFileInfo(kept).absolutePath())
        && QFile::copy(SchemaUpgrade::ReferencePath(env.DataFolder() + QStringLiteral("/db"), def), kept);
}

}  // namespace

class TestUpgradeReference : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The database the sources build, which an upgrade compares with, is built with the
    // installation and kept: an upgrade takes it as it is.
    void installedReferenceIsTaken_data() { TestDb::AddKinds(); }
    void installedReferenceIsTaken()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        const QString sources = env.DataFolder() + QStringLiteral("/db");
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources, "zqcfg.sys");
        const QString reference = SchemaUpgrade::ReferencePath(sources, def);
        QVERIFY2(QFileInfo::exists(reference), qPrintable(reference));
        const QDateTime made = QFileInfo(reference).lastModified();
        const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(cfg.Db(), sources, def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QFileInfo(reference).lastModified(), made);
        QCOMPARE(QDir(sources + "/reference").entryList({"zqcfg.*"}), QStringList(QFileInfo(reference).fileName()));
    }

    // When the sources change, the kept database is built again, also when a file under the
    // new name cannot be trusted (damaged, or built from other sources); the one of the
    // earlier sources goes. The upgrade then adds the row only the new sources ship, and
    // the next one takes the new file as it is.
    void referenceFollowsTheSources_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kept");
        for (int k = 0; k < 2; ++k)
            for (const char *kept : {"earlier sources only", "damaged", "other sources"})
                if (TestDb::KindWanted(k))
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k == 0 ? "sqlite" : "postgres", kept)))
                    << k << QString::fromLatin1(kept);
    }
    void referenceFollowsTheSources()
    {
        QFETCH(int, kind);
        QFETCH(QString, kept);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        QTemporaryDir later;
        QVERIFY(copySourcesWithReference(env, later.path()));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(later.path(), "zqcfg.sys");
        SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString earlier = SchemaUpgrade::ReferencePath(later.path(), def);
        QVERIFY(QFileInfo::exists(earlier));

        QVERIFY(appendTo(later.filePath("config/rows/60_navigator.sql"),
                         "INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (900, 16, 90, '1999K', '新图标', 1, 1);\n"));
        const QString reference = SchemaUpgrade::ReferencePath(later.path(), def);
        QVERIFY(reference != earlier);
        if (kept == "damaged") {
            QFile f(reference);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(8192, 'x')) == 8192);
        } else if (kept == "other sources") {
            QVERIFY(QFile::copy(earlier, reference));
        }
        r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ColumnTexts(db, "Select Name From ListViewPos Where ID = 900"), QStringList("新图标"));
        QCOMPARE(QDir(later.filePath("reference")).entryList({"zqcfg.*"}), QStringList(QFileInfo(reference).fileName()));

        QVERIFY(db.ExecuteSql("Delete From Sys_Upgrade"));
        const QDateTime made = QFileInfo(reference).lastModified();
        r = SchemaUpgrade::Upgrade(db, later.path(), def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QFileInfo(reference).lastModified(), made);
        QVERIFY(SchemaUpgrade::IsCurrent(db, later.path(), def));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestUpgradeReference)
} // namespace tst_upgradereference
#include "tst_upgradereference.moc"
