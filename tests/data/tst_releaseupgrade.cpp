// Installations laid out by the two previous releases (their rows taken from the releases'
// history the installation's sources keep) follow this version row by row and field by field:
// no row the user left alone differs afterwards, a field the user changed stays while the row's
// other fields follow, and every form gets the record template it ships with. Older releases
// and a new installation's first start: tst_releaseupgradeolder.cpp.

#include "ReleaseLayout.h"
#include "RunState.h"
#include "TestMain.h"

#include <QtTest>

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
};

SPADESK_TEST_GUILESS_MAIN(TestReleaseUpgrade)
} // namespace tst_releaseupgrade
#include "tst_releaseupgrade.moc"
