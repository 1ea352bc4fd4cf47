// Installations laid out by the two previous releases (their rows taken from the releases'
// history the installation's sources keep) follow this version row by row and field by field:
// no row the user left alone differs afterwards, a field the user changed stays while the row's
// other fields follow, and every form gets the record template it ships with; what a row's
// record stands for. Older releases and a new installation's first start:
// tst_releaseupgradeolder.cpp.

#include "ReleaseLayout.h"
#include "RunState.h"
#include "TestMain.h"

#include <QDir>
#include <QtTest>

#include <algorithm>

namespace tst_releaseupgrade
{
using namespace DbAccessTest;

class TestReleaseUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The previous releases, each laid out as its history says (the configuration as built or
    // as its first start imported the definitions file): the user changed a tab's caption and
    // the member form's caption; the upgrade takes every other field of this version.
    void earlierReleaseFollowsFieldByField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("back");
        for (int back = 1; back <= 2; ++back) {
            QTest::newRow(qPrintable(QStringLiteral("sqlite, release -%1").arg(back))) << int(TestDb::Local) << back;
            QTest::newRow(qPrintable(QStringLiteral("postgres, release -%1").arg(back))) << int(TestDb::Server) << back;
        }
    }
    void earlierReleaseFollowsFieldByField()
    {
        QFETCH(int, kind);
        QFETCH(int, back);
        ReleaseLayout::UpgradeRelease(kind, back);
    }

    // The goods ranking (商品销售排行) as the last release that shipped another query had it,
    // its rows and their records laid out as that release lays them out, only renamed by the
    // owner: the upgrade takes this version's query (take-aways counted, voided bills left
    // out) and keeps the name, and the log names the query taken. That release and this
    // version ship no other row differently: the records tell the installation's release.
    void renamedRankingTakesTheNewQuery_data() { TestDb::AddKinds(); }
    void renamedRankingTakesTheNewQuery()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        CONFIGDB_OPEN(cfg, env);
        DbAdo &db = cfg.Db();
        const QString sources = env.DataFolder() + QStringLiteral("/db");
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(sources, "zqcfg.sys");
        const SchemaUpgradeHistory::History h = SchemaUpgradeHistory::Load(sources, def.Key());
        int release = -1;
        for (const SchemaUpgradeHistory::Version &v : h.tables.value("anlylist").rows.value("2162"))
            if (!v.fields.isEmpty() && v.hash != QLatin1String("-"))
                for (int r : v.releases)
                    release = std::max(release, r);
        QVERIFY2(release >= 0, "no release shipped another version of the goods ranking");
        ReleaseLayout::upgradedByArchiveBuild(db, sources, def.Key(), qPrintable(h.releases[release]));
        if (QTest::currentTestFailed())
            return;
        const char *query = "Select SqlQuery From AnlyList Where ID = 2162";
        DbAdoPtr ref = ReleaseLayout::openReference(sources);
        QVERIFY(ref);
        QVERIFY(ColumnTexts(db, query) != ColumnTexts(*ref, query));
        QVERIFY(db.ExecuteSql("Update AnlyList Set Name = '我的商品排行' Where ID = 2162"));

        const SchemaUpgrade::Report r = SchemaUpgrade::Upgrade(db, sources, def, SchemaUpgrade::Rows::MergeShipped);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(ColumnTexts(db, query), ColumnTexts(*ref, query));
        QCOMPARE(ColumnTexts(db, "Select Name From AnlyList Where ID = 2162"), QStringList("我的商品排行"));
        const QStringList logged = r.kept.filter(QStringLiteral("anlylist 2162:"));
        QVERIFY2(logged.size() == 1 && logged.first().contains(QStringLiteral("sqlquery")) && logged.first().contains("taken"),
                 qPrintable(r.kept.join('\n')));
    }

    // A field the user and this version both changed keeps the user's value; a field only
    // this version changed or added follows it.
    void fieldChangedOnBothSidesStaysTheUsers()
    {
        const QHash<QString, QString> base{{"caption", "a"}, {"ordertype", "47"}, {"width", "1"}};
        const QHash<QString, QString> mine{{"caption", "mine"}, {"ordertype", "47"}, {"width", "2"}};
        const QHash<QString, QString> theirs{{"caption", "a"}, {"ordertype", "46"}, {"width", "3"}, {"tip", "new"}};
        const SchemaUpgradeHistory::Merge m = SchemaUpgradeHistory::MergeFields(base, mine, theirs);
        QCOMPARE(m.take, QStringList({"ordertype", "tip"}));
        QCOMPARE(m.both, QStringList("width"));
    }

    // A row's record stands for the version it holds: the owner's value where the releases that
    // wrote it never shipped that version of a row they shipped. Releases: 0 shipped the row
    // with an old caption, 1 and 2 as this version ships it; 2 did not ship the row "gone".
    void recordStandsForWhatItsReleaseShipped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("recordedBy");
        QTest::addColumn<bool>("owners");
        QTest::addColumn<QString>("base"); // the caption of the merge's base; empty: none known
        QTest::newRow("this version's") << "k" << "n:22222222" << "2" << false << "new";
        QTest::newRow("an earlier release's, recorded by it") << "k" << "n:11111111" << "0" << false << "old";
        QTest::newRow("an earlier release's, recorded by a later one") << "k" << "n:11111111" << "1-2" << true << "new";
        QTest::newRow("the owner's own, recorded by a release") << "k" << "n:33333333" << "2" << true << "new";
        QTest::newRow("no release named") << "k" << "n:33333333" << "" << false << "";
        QTest::newRow("exact form, release named") << "k" << "33333333" << "0" << false << "old";
        QTest::newRow("exact form, no release named") << "k" << "33333333" << "" << false << "";
        QTest::newRow("a row the release did not ship") << "gone" << "n:11111111" << "2" << false << "old";
    }
    void recordStandsForWhatItsReleaseShipped()
    {
        QFETCH(QString, key);
        QFETCH(QString, recorded);
        QFETCH(QString, recordedBy);
        QFETCH(bool, owners);
        QFETCH(QString, base);
        using namespace SchemaUpgradeHistory;
        History h;
        h.releases = {"a", "b", "c"};
        h.tables["t"].rows["k"] = {Version{"11111111", {0}, {"caption=old"}}, Version{"22222222", {1, 2}, {}}};
        h.tables["t"].rows["gone"] = {Version{"11111111", {0}, {"caption=old"}}, Version{"-", {2}, {}}};
        const QList<int> by = ReleasesOf(recordedBy);
        QCOMPARE(OwnersRecord(h, "t", key, recorded, by, "22222222"), owners);
        QHash<QString, QString> found;
        const bool known = BaseOfRecord(h, "t", key, recorded, by, {{"caption", "mine"}}, {"caption=new"}, "22222222", &found);
        QCOMPARE(known ? found.value("caption") : QString(), base);
    }

    // The sources a set of 3c55754 records name it, and 7793fe7, which shipped the same
    // account sets.
    void recordedSourcesNameTheirReleases()
    {
        const QString sources = QDir(qEnvironmentVariable("SPADESK_RESOURCES")).filePath(QStringLiteral("db"));
        const SchemaUpgradeHistory::History h = SchemaUpgradeHistory::Load(sources, QStringLiteral("tmpzq"));
        const QString recorded = ReleaseLayout::recordedSources(sources, QStringLiteral("tmpzq"), "3c55754");
        QVERIFY(!recorded.isEmpty());
        QList<int> by = SchemaUpgradeHistory::RecordedBy(h, sources, QStringLiteral("tmpzq"), recorded);
        std::sort(by.begin(), by.end());
        QCOMPARE(by, QList<int>({ReleaseLayout::releaseIndex(h, "7793fe7"), ReleaseLayout::releaseIndex(h, "3c55754")}));
        QCOMPARE(SchemaUpgradeHistory::RecordedBy(h, sources, QStringLiteral("tmpzq"), QStringLiteral("0123")), QList<int>());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestReleaseUpgrade)
} // namespace tst_releaseupgrade
#include "tst_releaseupgrade.moc"
