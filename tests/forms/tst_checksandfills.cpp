// Required fields, the next date from a period, the employee fill by code and the tree key
// test.

#include "Clock.h"
#include "ControlItems.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "TreeCtl.h"
#include "mdlControl.h"

#include <QtTest>

namespace tst_checksandfills
{
// A bare host window with a field collection on it. The host is declared first and so destroyed
// last, after the collection that refers to it.
struct Form
{
    QWidget host;
    ControlItems items;
    Form()
    {
        host.setObjectName("dlgTest");
        items.SetForm(&host);
    }
    // Adds a field, with a label if a caption is given, and returns its item, found again by code.
    // Each code should be used once per form, as the lookup goes by that name.
    ControlItem *add(int kind, const QString &code, const QString &caption = QString(), int notNull = 0)
    {
        // Labels are not counted as items, so rows lie 400 apart with or without captions: the
        // first field is at 0, the third at 800.
        int top = items.Count() * 400;
        if (!caption.isEmpty())
            items.AddCtrl(FieldKind::Label, code, caption, 0, top, 1000, 300);
        items.AddCtrl(kind, code, caption, 1000, top, 2000, 300, 0, 0, notNull);
        return items.GetItem(code);
    }
};

class TestChecksAndFills : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and again for each data row, so no row starts
    // with run state left by another.
    void init() { ResetRunState(); }

    void requiredFields();
    void nextDate_data();
    void nextDate();
    void employeeByCode_data() { TestDb::AddKinds(); }
    void employeeByCode();
    void treeKeys();
};

// Works through the required fields one at a time: each step fills the field just reported and
// expects the next one. The star in a caption is dropped from the message.
void TestChecksAndFills::requiredFields()
{
    TestEnv env;
    Form f;
    ControlItem *name = f.add(FieldKind::Text, "Name", "名称*", 1);
    ControlItem *unit = f.add(FieldKind::Combo, "Unit", "单位*", 1);
    f.add(FieldKind::Date, "BillDate", "日期*", 1);  // never reported
    // Required too, yet never ticked here: the check that passes further down shows that a check
    // box is not reported.
    f.add(FieldKind::Check, "IsUse", "启用", 1);
    f.host.show();
    // Blanks alone count as empty.
    name->SetText("   ");
    // Only the first empty field, in creation order, is reported and focused.
    QVERIFY(!CheckNotNullCtrls(f.items));
    QCOMPARE(env.msg.calls.size(), 1);
    QCOMPARE(env.msg.LastText(), QStringLiteral("名称不能为空"));
    QCOMPARE(env.msg.calls.last().icon, int(MsgService::Exclamation));
    // Some platforms give a test window no focus; the focus can then not be checked, and the
    // message alone decides.
    QVERIFY(name->txtBox->hasFocus() || !QGuiApplication::focusWindow());

    name->SetText("可乐");
    QString message;
    // Returns the item and its message to the caller; CheckNotNullCtrls is the one that shows it.
    QCOMPARE(FirstEmptyRequired(f.items, &message), unit);
    QCOMPARE(message, QStringLiteral("单位不能为空"));
    unit->SetText("瓶");  // typed text without a chosen entry counts
    QVERIFY(CheckNotNullCtrls(f.items));

    // A hidden required field is still reported, and the focus request does no harm.
    unit->SetText("");
    unit->SetVisible(false);
    QVERIFY(!CheckNotNullCtrls(f.items));
}

// An empty "next" means that no date is to be computed: period 0, a missing or unknown unit, or a
// start that is no date.
void TestChecksAndFills::nextDate_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("next");
    // A day the target month lacks becomes its last day: 31 January plus one month gives 28
    // February.
    QTest::newRow("month end") << "2013-01-31" << "月" << "1" << "2013-02-28";
    QTest::newRow("years") << "2012-02-29" << "年" << "1" << "2013-02-28";
    QTest::newRow("days") << "2013-01-31" << "日" << "3" << "2013-02-03";
    // Three hours from 22:00 pass midnight, so the day changes and the result keeps its time; the
    // date-only rows expect no time.
    QTest::newRow("hours") << "2013-01-31 22:00:00" << "小时" << "3" << "2013-02-01 01:00:00";
    // Halves round to the even number: 2.5 becomes 2 and gives 3 January, 3.5 becomes 4 and gives
    // 5 January.
    QTest::newRow("2.5 counts 2") << "2013-01-01" << "日" << "2.5" << "2013-01-03";
    QTest::newRow("3.5 counts 4") << "2013-01-01" << "日" << "3.5" << "2013-01-05";
    QTest::newRow("period 0") << "2013-01-01" << "日" << "0" << "";
    QTest::newRow("no unit") << "2013-01-01" << "" << "1" << "";
    QTest::newRow("other unit") << "2013-01-01" << "周" << "1" << "";
    QTest::newRow("no date") << "abc" << "日" << "1" << "";
}

void TestChecksAndFills::nextDate()
{
    QFETCH(QString, start);
    QFETCH(QString, unit);
    QFETCH(QString, period);
    QFETCH(QString, next);
    Form f;
    f.add(FieldKind::Text, "DateL")->SetText(start);
    f.add(FieldKind::Combo, "PeriodUnit")->SetText(unit);
    f.add(FieldKind::Text, "Period")->SetText(period);
    // Starts empty, so an expected empty text holds when nothing is written to it.
    ControlItem *n = f.add(FieldKind::Text, "DateN");
    CalcNextDateCtrl(f.items);
    QCOMPARE(n->Text(), next);

    // Without a "DateN" field nothing happens.
    Form g;
    g.add(FieldKind::Text, "DateL")->SetText(start);
    CalcNextDateCtrl(g.items);
}

void TestChecksAndFills::employeeByCode()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    // The doubled quote is SQL escaping; the stored code is E'01, the same text the lookups pass.
    QVERIFY(gDbAdo->ExecuteSql("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (901, 'E''01', '张三', '足浴部')"));
    Form f;
    ControlItem *emp = f.add(FieldKind::Text, "EmpMan");
    ControlItem *dept = f.add(FieldKind::Combo, "DepartMent");
    // The code is looked up as typed, quotes included.
    QVERIFY(FillEmpByCode(f.items, "E'01"));
    QCOMPARE(emp->Text(), QStringLiteral("张三"));
    QCOMPARE(dept->Text(), QStringLiteral("足浴部"));
    // A marker value, to show that a failed lookup leaves the name as it was.
    emp->SetText("x");
    // Pasted unescaped into a quoted condition, this text would match every employee; taken as a
    // plain code it matches none.
    QVERIFY(!FillEmpByCode(f.items, "nobody' Or '1'='1"));
    QCOMPARE(emp->Text(), QStringLiteral("x"));

    Form g;  // no department field: the name still comes
    // The field name is in lower case on purpose: the fill finds it regardless of letter case.
    ControlItem *only = g.add(FieldKind::Text, "empman");
    QVERIFY(FillEmpByCode(g.items, "E'01"));
    QCOMPARE(only->Text(), QStringLiteral("张三"));
}

void TestChecksAndFills::treeKeys()
{
    TreeCtl tree;
    tree.Nodes().Add({}, TreeNodes::tvwLast, "K12", "甲");
    tree.Nodes().Add("K12", TreeNodes::tvwChild, "K13", "乙");
    // K13 is a child of K12, so the test covers nodes below the top level; the next line shows
    // that letter case counts in keys.
    QVERIFY(TreeNodeExists("K13", &tree));
    QVERIFY(!TreeNodeExists("k13", &tree));
    QVERIFY(!TreeNodeExists("K14", &tree));
    // K12 is in the tree above, so the false answer comes from the null tree alone.
    QVERIFY(!TreeNodeExists("K12", nullptr));
}

SPADESK_TEST_MAIN(TestChecksAndFills)
} // namespace tst_checksandfills
#include "tst_checksandfills.moc"
