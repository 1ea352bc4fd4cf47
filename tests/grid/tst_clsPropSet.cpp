/*
 * Checks the tab editor clsPropSet: which TabPropInfo rows it lists, what Apply and ok write, and
 * when the object that opened it is told to rebuild its tabs. addTabs fills the table before the
 * editor loads, and tabs reads module 27 back as one string in OrderNo order, so a single
 * comparison covers captions, visibility and order.
 */
#include "DbAdo.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsPropSet.h"
#include "mdlGrid.h"

#include <QtTest>

namespace tst_clsPropSet
{
class Opener : public QObject
{
    Q_OBJECT
public:
    int rebuilt = 0;
    // Q_INVOKABLE lets the method be called by name through a plain QObject pointer; the counter
    // shows how often that happened.
    Q_INVOKABLE void InitTabPropEx() { ++rebuilt; }
};

bool addTabs()
{
    bool ok = true;
    const QList<QStringList> rows = {{"1", "27", "1", "基本信息", "1"}, {"2", "27", "2", "联系人", "1"},
                                     {"3", "27", "3", "附件", "0"},     {"4", "0", "1", "其他", "1"}};
    for (const QStringList &r : rows)
        ok = gDbSys->ExecuteSql(QStringLiteral("Insert Into TabPropInfo (ID, SoftID, OrderNo, TabCaption, TabVisible) "
                                               "Values (%1, %2, %3, '%4', %5)")
                                    .arg(r[0], r[1], r[2], r[3], r[4]))
             && ok;
    InitGridDispFromDB();
    return ok;
}

QString tabs()
{
    QStringList out;
    RecordsetPtr rs = gDbSys->OpenRecordset("Select TabCaption, TabVisible From TabPropInfo Where SoftID=27 Order By OrderNo");
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString() + ":" + rs->Value(1).toString();
    return out.join(',');
}

bool edit(FlexGrid &g, int row, const char *key, const QString &text)
{
    if (!g.BeginEdit(row, g.ColIndex(QString::fromUtf8(key))))
        return false;
    g.SetEditText(text);
    return g.CommitEdit();
}

class TestPropSet : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void editsAndApplies()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        QVERIFY(addTabs());
        Opener opener;
        clsPropSet s;
        s.Init(&opener, 112, 27);
        s.Load();
        FlexGrid &g = s.grdPage;
        // One header row plus the three rows of module 27.
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(2, g.ColIndex("TabCaption")), QStringLiteral("联系人"));

        // apply before any edit writes nothing but rebuilds the opener's tabs
        QVERIFY(gDbSys->ExecuteSql("Update TabPropInfo Set TabCaption='改' Where ID=3"));
        QVERIFY(!s.ToolbarCommand("Apply"));
        QCOMPARE(opener.rebuilt, 1);
        QCOMPARE(s.ModalResult, 1);
        QCOMPARE(tabs(), QStringLiteral("基本信息:1,联系人:1,改:0"));

        QVERIFY(!g.BeginEdit(1, g.ColIndex("ID")));
        QVERIFY(edit(g, 1, "TabCaption", "客户's 信息"));
        // Clearing the cell does not hide the tab: the row is expected back as visible.
        QVERIFY(edit(g, 2, "TabVisible", ""));
        QVERIFY(edit(g, 3, "TabVisible", "1"));
        QVERIFY(s.IsChangeGrid);
        QVERIFY(s.ToolbarCommand("ok"));
        // Only the visibility of row 3 was edited, yet its caption is written from the grid too
        // and replaces the one changed directly.
        QCOMPARE(tabs(), QStringLiteral("客户's 信息:1,联系人:1,附件:1"));
        QCOMPARE(opener.rebuilt, 2);

        // a move is stored at once; cancel does not undo it
        g.SetRow(1);
        s.ToolbarCommand("bottom");
        QVERIFY(s.ToolbarCommand("cancel"));
        QCOMPARE(s.ModalResult, 2);
        QCOMPARE(tabs(), QStringLiteral("联系人:1,附件:1,客户's 信息:1"));

        // module id 0 lists its own rows
        clsPropSet z;
        z.Init(nullptr, 112);
        z.Load();
        QCOMPARE(z.grdPage.Rows(), 2);
        // With no opener there is nobody to notify, and Apply must still succeed.
        QVERIFY(z.Apply());
    }
};

SPADESK_TEST_MAIN(TestPropSet)
} // namespace tst_clsPropSet
#include "tst_clsPropSet.moc"
