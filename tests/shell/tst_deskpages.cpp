// Desktop pages: the shipped page of the navigator, saving icon positions (one transaction,
// quoted keys), the report list of a page and its group mapping.

#include "NavCommands.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgCommand.h"
#include "mdlDeskPage.h"

#include <QTest>

namespace tst_deskpages
{
// Compares what the desk page functions load and save with the rows stored in gDbSys. A DeskList
// carries its table name in Tag, so list() starts each layout test, while the report tests load
// into an untagged DeskList. rowCount() goes to the table directly, which keeps a load and a save
// from merely agreeing with each other. Tests that touch the database open the local one first,
// because gDbSys is used straight after; the group mapping and key parsing tests need none.
int rowCount(const QString &table, int page)
{
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select Count(*) From %1 Where CurPage=%2").arg(table).arg(page));
    // -1 marks a failed query, so a comparison with 0 passes only when the table was read and the
    // page is really empty.
    return rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : -1;
}

// hasPicture stays unset here, and a load without it keeps keys that have no known picture, such
// as the made-up 12'3K in saveAndLoad.
DeskList list(const QString &tag)
{
    DeskList d;
    d.Tag = tag;
    return d;
}

class TestDeskPages : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // The shipped pages: icons the navigator knows, with pictures, captions of the vocabulary.
    void shippedPage16_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("least");
        QTest::newRow("采购管理") << 16 << 7;
        for (int page : {2, 3, 4, 6, 7, 8, 9, 10, 11})
            QTest::addRow("page %d", page) << page << 1;
    }
    void shippedPage16()
    {
        QFETCH(int, page);
        QFETCH(int, least);
        TESTDB_OPEN(db, TestDb::Local);
        for (const QString &table : {QStringLiteral("ListViewPos"), QStringLiteral("ListRelViewPos")}) {
            DeskList d = list(table);
            d.hasPicture = &dlgCommand::HasKeyPicture;
            LoadDeskListPage(d, page);
            // Page 11 may have no rows in ListRelViewPos, so its minimum drops from 1 to 0 for
            // that table alone; its ListViewPos still needs one icon.
            QVERIFY(d.items.size() >= (page == 11 && table == QStringLiteral("ListRelViewPos") ? 0 : least));
            QCOMPARE(d.items.size(), rowCount(table, page));  // none skipped
            for (const DeskItem &it : d.items) {
                // The key's leading number is the command id, so 1245K looks up 1245. A null
                // result means an icon with no command behind it.
                const NavCommand *c = FindNavCommand(DeskKeyId(it.key));
                QVERIFY2(c, qPrintable(it.key));
                QCOMPARE(it.text, c->caption);
                QVERIFY(it.placed);
                // A bill icon opens the bill its caption names.
                if (c->kind == NavKind::Bill) {
                    RecordsetPtr rs = gDbSys->OpenRecordsetParams(
                        QStringLiteral("Select Name From OrderList Where OrderType=?"), {c->billType});
                    QVERIFY2(rs && !rs->Eof(), qPrintable(it.key + QLatin1Char(' ') + it.text));
                    QCOMPARE(rs->Fields(0).Text(), it.text);
                }
            }
        }
        // Only page 16 has its report list checked; the other data rows end here.
        if (page != 16)
            return;
        DeskList rpt;
        LoadDeskRptPage(rpt, 16);
        QVERIFY(rpt.items.size() >= 5);
    }

    void saveAndLoad()
    {
        TESTDB_OPEN(db, TestDb::Local);
        // Counted before any save, so the later comparison shows that writing page 99 left page 16
        // alone.
        const int shipped = rowCount(QStringLiteral("ListViewPos"), 16);
        DeskList d = list(QStringLiteral("ListViewPos"));
        // The values after key and text are left and top, as the reload below confirms with 300
        // and 450. The second item has a quote in both key and name, which would break SQL built
        // without quoting.
        d.items << DeskItem{QStringLiteral("1245K"), QStringLiteral("商品资料"), 300, 450, true, {}}
                << DeskItem{QStringLiteral("12'3K"), QStringLiteral("O'Neil"), 1800, 120, true, {}}
                << DeskItem{QStringLiteral("1242K"), QStringLiteral("往来单位"), 0, 0, true, {}};
        QVERIFY(SaveDeskLayout(d, 99));
        // A save must replace the page's rows; if it appended, the count below would be 6 instead
        // of 3.
        QVERIFY(SaveDeskLayout(d, 99));  // unchanged list twice: the same rows
        QCOMPARE(rowCount(QStringLiteral("ListViewPos"), 99), 3);
        RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select [No], [Key] From ListViewPos Where CurPage=99 Order By [No]"));
        QStringList keys;
        // [No] must run 1, 2, 3 in list order. If the query fails, the loop is skipped and the
        // comparison of keys fails instead.
        for (int no = 1; rs && !rs->Eof(); rs->MoveNext(), ++no) {
            QCOMPARE(rs->Fields(0).Value().toInt(), no);
            keys << rs->Fields(1).Text();
        }
        QCOMPARE(keys, (QStringList{QStringLiteral("1245K"), QStringLiteral("12'3K"), QStringLiteral("1242K")}));

        DeskList back = list(QStringLiteral("ListViewPos"));
        LoadDeskListPage(back, 99);
        QCOMPARE(back.items.size(), 3);
        QCOMPARE(back.items.at(1).text, QStringLiteral("O'Neil"));
        QCOMPARE(back.items.at(0).left, 300.0);
        QCOMPARE(back.items.at(0).top, 450.0);
        // Other pages are untouched.
        QCOMPARE(rowCount(QStringLiteral("ListViewPos"), 16), shipped);

        // An empty list leaves the page empty.
        QVERIFY(SaveDeskLayout(list(QStringLiteral("ListViewPos")), 99));
        QCOMPARE(rowCount(QStringLiteral("ListViewPos"), 99), 0);
    }

    // A save that fails half-way keeps every icon of the page as it was.
    void failedSaveLosesNothing()
    {
        TESTDB_OPEN(db, TestDb::Local);
        const int before = rowCount(QStringLiteral("ListRelViewPos"), 16);
        // ABORT undoes only the failing statement and leaves an open SQLite transaction as it was,
        // so earlier changes of the save disappear only if the save rolls back.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral(
            "CREATE TRIGGER refuse_bad BEFORE INSERT ON ListRelViewPos WHEN NEW.Key = 'BADK' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        DeskList d = list(QStringLiteral("ListRelViewPos"));
        // The good icon comes first so that the refusal strikes after the save has already begun
        // writing.
        d.items << DeskItem{QStringLiteral("1242K"), QStringLiteral("往来单位"), 0, 0, true, {}}
                << DeskItem{QStringLiteral("BADK"), QStringLiteral("x"), 0, 0, true, {}};
        QVERIFY(!SaveDeskLayout(d, 16));
        QCOMPARE(rowCount(QStringLiteral("ListRelViewPos"), 16), before);
    }

    void rowsThatCannotBeIcons()
    {
        TESTDB_OPEN(db, TestDb::Local);
        const QString ins = QStringLiteral("Insert Into ListViewPos (CurPage, [No], [Key], [Name], [Left], [Top]) Values (?, ?, ?, ?, ?, ?)");
        // Of these five rows two survive. Row 2 repeats a key, row 3 has a null name and row 4
        // fails the picture test, so only rows 1 and 5 become icons.
        QVERIFY(gDbSys->ExecuteSqlParams(ins, {77, 1, QStringLiteral("1245K"), QStringLiteral("a"), 10, 20}));
        QVERIFY(gDbSys->ExecuteSqlParams(ins, {77, 2, QStringLiteral("1245K"), QStringLiteral("twice"), 10, 20}));
        QVERIFY(gDbSys->ExecuteSqlParams(ins, {77, 3, QStringLiteral("1242K"), QVariant(), 10, 20}));
        QVERIFY(gDbSys->ExecuteSqlParams(ins, {77, 4, QStringLiteral("4711K"), QStringLiteral("no picture"), 10, 20}));
        QVERIFY(gDbSys->ExecuteSqlParams(ins, {77, 5, QStringLiteral("1243K"), QStringLiteral("b"), QVariant(), QVariant()}));
        DeskList d = list(QStringLiteral("ListViewPos"));
        d.hasPicture = &dlgCommand::HasKeyPicture;
        LoadDeskListPage(d, 77);
        QCOMPARE(d.items.size(), 2);
        QCOMPARE(d.items.at(0).text, QStringLiteral("a"));
        // A null position does not drop an icon: row 5 is kept, but marked as not placed.
        QVERIFY(!d.items.at(1).placed);
        // A list whose table does not exist stays empty.
        DeskList bad = list(QStringLiteral("NoSuchTable"));
        LoadDeskListPage(bad, 16);
        QVERIFY(bad.items.isEmpty());
    }

    void reportGroups_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("group");
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("162") << 162 << 2;
        QTest::newRow("161") << 161 << 1;
        // Two pages may share one group: 171 and 172 both give 20.
        QTest::newRow("171") << 171 << 20;
        QTest::newRow("172") << 172 << 20;
        QTest::newRow("145") << 145 << 5;
        QTest::newRow("151") << 151 << 1;
        QTest::newRow("150") << 150 << 10;
        QTest::newRow("131") << 131 << 1;
        // Pages without a mapping return their own number. These sit right beside mapped ones: 131
        // gives 1 but 130 stays 130, and 172 gives 20 but 173 stays 173.
        QTest::newRow("130") << 130 << 130;
        QTest::newRow("156") << 156 << 156;
        QTest::newRow("165") << 165 << 165;
        QTest::newRow("173") << 173 << 173;
    }
    void reportGroups()
    {
        QFETCH(int, page);
        QFETCH(int, group);
        QCOMPARE(DeskRptGroup(page), group);
    }

    void hiddenReports()
    {
        TESTDB_OPEN(db, TestDb::Local);
        // Parent 5 is the group that page 145 maps to. OrderNo runs against the order of
        // insertion, so 90003 with OrderNo 1 must come first although it is added last. The exact
        // counts below need parent 5 to hold no other reports.
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral(
            "Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsHide) Values (90001, 5, 2, '隐藏', 1)")));
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral(
            "Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsHide) Values (90002, 5, 3, '后', 0)")));
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral(
            "Insert Into AnlyList (ID, ParentID, OrderNo, Name, IsHide) Values (90003, 5, 1, '前', 0)")));
        DeskList d;
        LoadDeskRptPage(d, 145);
        QCOMPARE(d.items.size(), 2);
        QCOMPARE(d.items.at(0).key, QStringLiteral("90003K"));
        // The key is the report's ID followed by K, while tag holds the bare number.
        QCOMPARE(d.items.at(0).tag.toInt(), 90003);
        // With the flag on, the hidden report takes its place by OrderNo 2, at index 1. Reloading
        // into the same list must replace its items, or there would be 5 instead of 3.
        gRun().ShowHideRpt = 1;
        LoadDeskRptPage(d, 145);
        QCOMPARE(d.items.size(), 3);
        QCOMPARE(d.items.at(1).text, QStringLiteral("隐藏"));
    }

    void keyIds()
    {
        QCOMPARE(DeskKeyId(QStringLiteral("1245K")), 1245);
        // The number has to lead the key; a key starting with a letter gives 0, the same as an
        // empty one.
        QCOMPARE(DeskKeyId(QStringLiteral("K12")), 0);
        QCOMPARE(DeskKeyId(QString()), 0);
    }
};

SPADESK_TEST_MAIN(TestDeskPages)
} // namespace tst_deskpages
#include "tst_deskpages.moc"
