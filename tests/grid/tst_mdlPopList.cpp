/*
 * Checks the popup pick list in three layers: the SQL text built from what the user typed, the
 * screen position worked out for the popup, and a whole pick under a text box against a local test
 * database. No real window opens. The code under test gets its windows from an installed factory,
 * which hands out a fake whose modal result is scripted in advance. A test therefore sets the
 * script first, then calls ShowPopListByTextBox, then reads the text and name it passed by
 * reference. The factory lives on the test's stack, so it is taken out again before the test
 * returns.
 */
#include "DbAdo.h"
#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlPopList.h"

#include <QLineEdit>
#include <QtTest>

namespace tst_mdlPopList
{
// Owns the widget and grid that the popup code fills, so both live as long as the window object.
struct FakeCodeWindow : PopBillCodeWindow
{
    QWidget w;
    FlexGrid g;
    QList<int> results;
    int shown = 0;
    QWidget *Window() override { return &w; }
    FlexGrid &grdPage() override { return g; }
    // Hands out the scripted results one by one and answers 2, the cancel used below, once they
    // run out, so an unscripted popup is never taken as a choice.
    int ShowModal() override { ++shown; return results.isEmpty() ? 2 : results.takeFirst(); }
};

struct Factory : PopupWindowFactory
{
    QList<int> results;
    int lastShown = 0;
    std::unique_ptr<PopParmsWindow> NewPopParms() override { return nullptr; }
    std::unique_ptr<PopBillCodeWindow> NewPopBillCode() override
    {
        auto w = std::make_unique<FakeCodeWindow>();
        // Each window gets its own copy, so takeFirst uses up the window's list and leaves the
        // factory's script for the next popup.
        w->results = results;
        return w;
    }
};

class TestPopList : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void statements()
    {
        // The typed quote is doubled to stay inside the SQL literal, and the typed percent gets a
        // backslash so that it is matched as a character. Only the outer percents are wildcards.
        QCOMPARE(PopCodeListSql("a'b%"),
                 QStringLiteral("Select * From Pub_CJB where Code Like '%a''b\\%%' Or Name Like '%a''b\\%%' Or SName Like "
                                "'%a''b\\%%' order by Code"));
        // A condition of blanks counts as none, so no dangling And is added.
        QVERIFY(PopListSql(SqlName::Known("T"), "x", "  ").endsWith("'%x%'  ) order by Code"));
        // The condition follows the closing parenthesis and so narrows all the Or matches; without
        // the parentheses And would bind to the last one only.
        QVERIFY(PopListSql(SqlName::Known("T"), "x", "GroupID=2").endsWith("'%x%'  ) And GroupID=2 order by Code"));
        QCOMPARE(GetObjTypeByTable("MeMbEr").toInt(), 3001);
        QCOMPARE(GetObjTypeByTable("pub_vender").toInt(), 3);
        QCOMPARE(GetObjTypeByTable("Pub_TypeDetail").toInt(), 12);
        // A table without an object type gives an invalid variant, which a caller can tell from a
        // type of 0.
        QVERIFY(!GetObjTypeByTable("Pub_CusGroup").isValid());
    }

    // Cell and popup sizes are in twips, 15 to the pixel here, while origin, screen height and
    // result are in pixels. First case: x is 100 + 1500/15 = 200, y is 100 + (600 + 70)/15,
    // rounded to 145. Second case: below would be 925, and 200 pixels of popup pass 768, so the
    // top becomes 500 + (6000 - 3000 + 70)/15, rounded to 705.
    void placement()
    {
        // below the cell, 70 twips lower
        QCOMPARE(PopupPosUnderCell(1500, 300, 600, 3000, QPoint(100, 100), 768, 15, 15), QPoint(200, 145));
        // too low on the screen: above the cell
        QCOMPARE(PopupPosUnderCell(0, 6000, 6300, 3000, QPoint(0, 500), 768, 15, 15), QPoint(0, 705));
        // above would start before the client area: below after all
        QCOMPARE(PopupPosUnderCell(0, 300, 600, 3000, QPoint(0, 700), 768, 15, 15), QPoint(0, 745));
    }

    void listUnderTextBox()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DbAdo &db = *tdb.Db();
        QVERIFY(db.ExecuteSql("Create Table T_Pop (ID int primary key, Code varchar(20), Name varchar(50), SName varchar(20), Kind int)"));
        QVERIFY(db.ExecuteSql("Insert Into T_Pop Values (1, 'B2', '甲''s', 'JS', 1)"));
        QVERIFY(db.ExecuteSql("Insert Into T_Pop Values (2, 'A1', '乙', 'YS', 2)"));
        Factory f;
        PopupWindows::Install(&f);
        QLineEdit box;

        // matched by short name, ordered by code; the chosen row's code and name come back
        f.results = {1};
        // Both rows match "s". The fake leaves the grid's current row alone, so result 1 accepts
        // the first row, which is A1 because of the order by code.
        QString text = "s", name = "old";
        QVERIFY(ShowPopListByTextBox(&box, text, "T_Pop", name, QString()));
        QCOMPARE(text, QStringLiteral("A1"));
        QCOMPARE(name, QStringLiteral("乙"));

        // a quote in the typed text is a character to find
        f.results = {1};
        text = "'s";
        QVERIFY(ShowPopListByTextBox(&box, text, "T_Pop", name, "Kind=1"));
        QCOMPARE(text, QStringLiteral("B2"));

        // cancel: the text becomes the name held; no match: no list, the text stays
        f.results = {2};
        text = "s";
        name = "原名";
        QVERIFY(!ShowPopListByTextBox(&box, text, "T_Pop", name, ""));
        QCOMPARE(text, QStringLiteral("原名"));
        // The script still says cancel, which would turn the text into the name held; the text
        // staying "zz" shows that no popup was asked.
        text = "zz";
        QVERIFY(!ShowPopListByTextBox(&box, text, "T_Pop", name, ""));
        QCOMPARE(text, QStringLiteral("zz"));
        // Install was given the address of a local, which must not be reachable after this
        // function ends.
        PopupWindows::Install(nullptr);
    }
};

SPADESK_TEST_MAIN(TestPopList)
} // namespace tst_mdlPopList
#include "tst_mdlPopList.moc"
