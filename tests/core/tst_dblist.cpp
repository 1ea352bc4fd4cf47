/*
 * Checks the keyed list of database entries, the settings file name and lazily opened connection
 * of a single entry, and the text key built by clsMtlSL. Entries are held through shared pointers,
 * so a cloned list has its own membership but the same entry objects. State shared between tests
 * is reset before each test; lists, entries and temporary folders are local to their test.
 */
#include "DbAdo.h"
#include "RunState.h"
#include "TestMain.h"
#include "clsDbList.h"
#include "clsMtlSL.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_dblist
{
// The entry is returned as a shared pointer, which lets a test change it through one list and see
// the change through another.
clsDbListPtr db(qint32 id, const QString &name = QString())
{
    auto e = std::make_shared<clsDbList>();
    e->ID = id;
    e->name = name;
    return e;
}

class TestDbList : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void keyedListOfDatabases()
    {
        clsDbLists list;
        QVERIFY(list.Add(db(5, QStringLiteral("first"))));
        QVERIFY(list.Add(db(7)));
        // The key comes from the ID, not the name: a second entry with ID 5 is refused and the
        // first one stays.
        QVERIFY(!list.Add(db(5, QStringLiteral("second"))));
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.Item(QStringLiteral("5k"))->name, QStringLiteral("first"));
        // A number is a position counted from 1, a text is the ID followed by K in either case.
        // Item(2) is therefore the entry with ID 7, and a position or key with no entry gives
        // null.
        QCOMPARE(list.Item(2)->ID, 7);
        QVERIFY(!list.Item(3));
        QVERIFY(!list.Item(QStringLiteral("6K")));

        const clsDbLists copy = list.Clone();
        QCOMPARE(copy.Count(), 2);
        list.Item(1)->name = QStringLiteral("changed");
        QCOMPARE(copy.Item(QStringLiteral("5K"))->name, QStringLiteral("changed"));  // entries are shared
        QVERIFY(list.Remove(QStringLiteral("5K")));
        QCOMPARE(copy.Count(), 2);
        QVERIFY(!list.Remove(4));
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.Clone().Count(), 0);
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("windows path") << QStringLiteral("/srv/Data") << QStringLiteral("C:\\a\\shop.mdb") << QStringLiteral("/srv/Data/shop.cfg");
        QTest::newRow("posix path") << QStringLiteral("/srv/Data") << QStringLiteral("/x/y/店.sys") << QStringLiteral("/srv/Data/店.cfg");
        // Just the last extension is replaced, so a.b.mdb becomes a.b.cfg; a name without one
        // simply gains .cfg.
        QTest::newRow("two dots") << QStringLiteral("d") << QStringLiteral("a.b.mdb") << QStringLiteral("d/a.b.cfg");
        QTest::newRow("bare name") << QStringLiteral("d") << QStringLiteral("shop") << QStringLiteral("d/shop.cfg");
    }
    void fileName()
    {
        QFETCH(QString, province);
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        clsDbList e;
        e.Province = province;
        e.name = name;
        QCOMPARE(e.FileName(), fileName);
    }

    void connectionOpensOnFirstRead()
    {
        QTemporaryDir dir;
        clsDbList e;
        e.Connect = dir.filePath(QStringLiteral("shop.sys"));
        // The file has to exist before DbTool is first called, as the missing file below shows.
        QVERIFY(DbAdo::CreateLocalFile(e.Connect));
        const std::shared_ptr<DbAdo> db = e.DbTool();
        QVERIFY(db);
        QVERIFY(db->IsOpen());
        QCOMPARE(db->DbKind(), int(DbAdo::KindLocal));
        QCOMPARE(db->DataSource(), e.Connect);
        QVERIFY(db->ExecuteSql(QStringLiteral("Create Table T (ID Integer)")));
        QCOMPARE(e.DbTool(), db);

        // A file that is not there: the connection is kept all the same, not open.
        clsDbList missing;
        missing.Connect = dir.filePath(QStringLiteral("none.sys"));
        const std::shared_ptr<DbAdo> closed = missing.DbTool();
        QVERIFY(closed);
        QVERIFY(!closed->IsOpen());
        QVERIFY(!closed->LastError().isEmpty());
        QCOMPARE(missing.DbTool(), closed);

        // A connection handed in replaces the unopened one kept so far.
        missing.SetDbTool(db);
        QCOMPARE(missing.DbTool(), db);
    }

    void mtlSLKey()
    {
        clsMtlSL sl;
        // Colour comes first, then size; unset IDs count as 0.
        QCOMPARE(sl.Key(), QStringLiteral("0_0"));
        sl.ColorID = 3;
        sl.SizeID = 12;
        QCOMPARE(sl.Key(), QStringLiteral("3_12"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDbList)
} // namespace tst_dblist
#include "tst_dblist.moc"
