// The wage table of a month: the wage items that make its columns, values typed into it,
// wage data taken over from another month, and the wage item choice that picks the month
// and the items.

#include "FlexGrid.h"
#include "ModuleTestUtil.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgImpSet.h"
#include "frmWageTable.h"
#include "mdlGrid.h"
#include "mdlWageTable.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

namespace tst_wagetable
{
using namespace ModuleTest;

namespace
{
// Wage set 1 with items: JBGZ and JJ (wage items), SFGZ (computed), EmpMan (text), a
// retired item (IsUse 0), one naming no column of the table; two months of two employees,
// the second month closed.
bool wageFixture(DbAdo &db)
{
    return Exec(db, QStringLiteral("Insert Into GZ_ZTB (ID, OrderNo, Code, Name) Values (1, 1, '01', '员工工资'), (2, 2, '02', '空帐套')")) &&
           Exec(db, QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E1', '张三'), (2, 'E2', '李四'), (3, 'E3', '王五')")) &&
           Exec(db, QStringLiteral(
                        "Insert Into GZ_ZTDetail (ID, ObjID, OrderNo, Code, Name, TypeF, IsUse, DataType, Format, Alignment) Values "
                        "(1, 1, 1, 'EmpMan', '姓名', 2, 1, 8, '', 1), (2, 1, 2, 'jbgz', '基本工资', 0, 1, 5, '0.00', 7), "
                        "(3, 1, 3, 'JJ', '奖金', 0, 1, 5, '0.00', 7), (4, 1, 4, 'SFGZ', '实发工资', 1, 1, 5, '0.00', 7), "
                        "(5, 1, 5, 'BT', '补贴', 0, 0, 5, '0.00', 7), (6, 1, 6, 'NoSuch', '无此列', 0, 1, 5, '0.00', 7)")) &&
           Exec(db, QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, IsJZ) Values "
                                   "(1, 1, '2024年1月', 2024, 1, 0), (2, 1, '2024年2月', 2024, 2, 0), (3, 1, '2023年12月', 2023, 12, 1)")) &&
           Exec(db, QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID, JBGZ, JJ, EmpMan) Values "
                                   "(1, 1, 1, 3000, 200, '张三'), (2, 1, 2, 3500, 0, '李四'), "
                                   "(3, 2, 1, 0, 0, ''), (4, 2, 2, 0, 0, ''), (5, 2, 3, 100, 50, ''), (6, 3, 1, 2800, 0, '')"));
}

QStringList codes(const QList<WageItem> &items)
{
    QStringList out;
    for (const WageItem &i : items)
        out << i.Code;
    return out;
}
}  // namespace

class TestWageTable : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The columns are the used items that name a column of the wage table, spelled as the
    // table spells them; the choice of wage items offers kind 0 only.
    void items_data() { TestDb::AddKinds(); }
    void items()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        QVERIFY(wageFixture(db));
        const QList<WageItem> used = WageItemsOf(db, 1, true);
        // Letter case as the engine keeps the table's names: "jbgz" finds column JBGZ.
        QCOMPARE(codes(used).join(',').toLower(), QStringLiteral("empman,jbgz,jj,sfgz"));
        QCOMPARE(codes(used), codes(WageItemsOf(db, 1, true)));
        QVERIFY(used.at(1).IsNumber() && !used.at(0).IsNumber());
        QCOMPARE(used.at(1).Name, QStringLiteral("基本工资"));
        QCOMPARE(WageItemsOf(db, 1, false).size(), 5);  // with the retired 补贴
        QCOMPARE(WageItemsOf(db, 1, true, true).size(), 2);
        QVERIFY(WageItemsOf(db, 2, true).isEmpty());
    }

    // A typed value is written at once; a number item refuses a text naming the item, a
    // closed month refuses every value; nothing is written then.
    void typedValues_data() { TestDb::AddKinds(); }
    void typedValues()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        QVERIFY(wageFixture(db));
        frmWageTable w(&db, 1, 2, QStringLiteral("2024年2月"));
        QCOMPARE(w.windowTitle(), QStringLiteral("工资表 - 2024年2月"));
        QCOMPARE(w.grdPage->rowCount(), 3);
        QCOMPARE(w.grdPage->columnCount(), 6);
        QCOMPARE(w.grdPage->item(2, 1)->text(), QStringLiteral("王五"));
        QCOMPARE(w.grdPage->item(2, 3)->text(), QStringLiteral("100.00"));

        w.grdPage->item(0, 3)->setText(QStringLiteral("3200.5"));
        QVERIFY2(fx.msg.calls.isEmpty(), qPrintable(fx.msg.LastText()));
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=3")).toDouble(), 3200.5);
        QCOMPARE(w.grdPage->item(0, 3)->text(), QStringLiteral("3200.50"));
        w.grdPage->item(0, 3)->setText(QStringLiteral("三千"));
        QVERIFY(fx.msg.LastText().contains(QStringLiteral("基本工资")));
        QCOMPARE(w.grdPage->item(0, 3)->text(), QStringLiteral("3200.50"));
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=3")).toDouble(), 3200.5);
        w.grdPage->item(0, 2)->setText(QStringLiteral("张三"));
        QCOMPARE(Text(db, QStringLiteral("Select EmpMan From GZ_GZDetail Where ID=3")), QStringLiteral("张三"));

        // Closed meanwhile at another workstation: the write is refused.
        QVERIFY(Exec(db, QStringLiteral("Update GZ_GZZT Set IsJZ=1 Where ID=2")));
        w.grdPage->item(1, 3)->setText(QStringLiteral("10"));
        QCOMPARE(fx.msg.LastText(), QStringLiteral("该月份已结账，不能修改。"));
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=4")).toDouble(), 0.0);
        // Opened again it is read-only and offers no import.
        w.Reload();
        QVERIFY(w.ReadOnly());
        QVERIFY(!(w.grdPage->item(1, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(!w.tbrTop->findChild<QAction *>(QStringLiteral("Import"))->isEnabled());
    }

    // Taking data over copies the chosen items employee by employee in one go; an employee
    // the source month lacks keeps his values; the same month or a closed one is refused.
    void takeOver_data() { TestDb::AddKinds(); }
    void takeOver()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        QVERIFY(wageFixture(db));
        int changed = -1;
        QString error;
        QVERIFY2(TakeOverWageData(db, 1, 2, {QStringLiteral("JBGZ")}, &changed, &error), qPrintable(error));
        QCOMPARE(changed, 2);
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=3")).toDouble(), 3000.0);
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=4")).toDouble(), 3500.0);
        QCOMPARE(Value(db, QStringLiteral("Select JJ From GZ_GZDetail Where ID=3")).toDouble(), 0.0);  // not chosen
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=5")).toDouble(), 100.0);

        QVERIFY(!TakeOverWageData(db, 2, 2, {QStringLiteral("JJ")}, &changed, &error));
        QVERIFY(!TakeOverWageData(db, 1, 3, {QStringLiteral("JJ")}, &changed, &error));
        QCOMPARE(error, QStringLiteral("该月份已结账，不能修改。"));
        QCOMPARE(Value(db, QStringLiteral("Select JJ From GZ_GZDetail Where ID=6")).toDouble(), 0.0);
        QVERIFY(!TakeOverWageData(db, 1, 2, {QStringLiteral("ID"), QStringLiteral("NoSuch")}, &changed, &error));
        QCOMPARE(error, QStringLiteral("请选择要导入的工资项目！"));
        QCOMPARE(Value(db, QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=2")).toInt(), 3);
    }

    // The wage item choice: the sets with the one chosen last, the months of the chosen set,
    // its wage items ticked or not; OK needs a month; the table takes the ticked items over.
    void itemChoice_data() { TestDb::AddKinds(); }
    void itemChoice()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(fx, kind);
        DbAdo &db = *fx.Db();
        QVERIFY(wageFixture(db));
        InitGridDispFromDB();
        {
            dlgImpSet empty;
            empty.Init(8003);
            empty.Load();
            QCOMPARE(empty.windowTitle(), QStringLiteral("工资帐套导入设置"));
            empty.cmbZT->setCurrentIndex(1);  // a set without months or items
            QCOMPARE(empty.cmbGZZT->count(), 0);
            QCOMPARE(empty.grdPage.Rows(), empty.grdPage.FixedRows());
            empty.RunCommand(QStringLiteral("ok"));
            QCOMPARE(fx.msg.LastText(), QStringLiteral("请选择要导入的工资帐套！"));
            QCOMPARE(empty.mRet, 0);
            empty.RunCommand(QStringLiteral("cancel"));
            QCOMPARE(empty.mRet, 2);
        }
        dlgImpSet set;
        set.Init(8003);
        set.Load();
        QCOMPARE(set.cmbZT->currentIndex(), 1);  // remembered
        set.cmbZT->setCurrentIndex(0);
        QCOMPARE(set.cmbGZZT->count(), 3);
        // Every wage item of kind 0: JBGZ, JJ, the retired BT and the one naming no column.
        QCOMPARE(set.grdPage.Rows() - set.grdPage.FixedRows(), 4);
        set.WinCmdMsg(3);
        QVERIFY(set.ChosenCodes().isEmpty());
        set.WinCmdMsg(2);
        QCOMPARE(set.ChosenCodes().size(), 4);
        set.WinCmdMsg(3);
        const int use = set.grdPage.ColIndex(QStringLiteral("IsUse"));
        const int row = set.grdPage.FindRow(QStringLiteral("JJ"), set.grdPage.FixedRows(), set.grdPage.ColIndex(QStringLiteral("Code")));
        QVERIFY(use > 0 && row > 0);
        set.grdPage.SetTextMatrix(row, use, QStringLiteral("True"));
        QCOMPARE(set.ChosenCodes(), QStringList{QStringLiteral("JJ")});
        set.cmbGZZT->setCurrentIndex(set.cmbGZZT->findData(1));  // 2024年1月
        set.RunCommand(QStringLiteral("ok"));
        QCOMPARE(set.mRet, 1);
        QCOMPARE(set.mlngGZZTID, 1);
        QCOMPARE(Value(db, QStringLiteral("Select Count(*) From GZ_GZDetail Where JJ<>0")).toInt(), 2);  // nothing written

        frmWageTable table(&db, 1, 2, QStringLiteral("2024年2月"));
        QVERIFY(table.TakeOver(set.mlngGZZTID, set.ChosenCodes()));
        QCOMPARE(Value(db, QStringLiteral("Select JJ From GZ_GZDetail Where ID=3")).toDouble(), 200.0);
        QCOMPARE(Value(db, QStringLiteral("Select JBGZ From GZ_GZDetail Where ID=3")).toDouble(), 0.0);
        QCOMPARE(table.grdPage->item(0, 4)->text(), QStringLiteral("200.00"));
    }
};

SPADESK_TEST_MAIN(TestWageTable)
} // namespace tst_wagetable
#include "tst_wagetable.moc"
