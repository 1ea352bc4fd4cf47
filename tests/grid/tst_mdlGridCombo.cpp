/*
 * Checks the drop-down lists given to grid columns by their keys, and the batch edit that writes
 * one value to the selected rows. The list test fills the shared type list, runs InitGridComboList
 * and compares the list text of the columns. The batch test puts a scripted dialog in place of the
 * real one, then compares both the table and the grid after each answer. The type list and the
 * installed dialog outlive a single call, so the tests reset them when done.
 */
#include "DbAdo.h"
#include "FlexGrid.h"
#include "GridTestUtil.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGridCombo.h"
#include "mdlSysData.h"

#include <QtTest>

namespace tst_mdlGridCombo
{
// Stands in for the user: answer is what gets chosen, confirm is whether the dialog is accepted,
// and offered keeps the columns the command proposed.
struct FakeDialog : BatchEditDialog
{
    bool confirm = true;
    BatchEditChoice answer;
    QStringList offered;
    bool Ask(const QString &, const QString &, const QStringList &items, BatchEditChoice &choice) override
    {
        offered = items;
        // The choice is filled even when confirm is false, so a cancelled edit is recognised by
        // the return value alone.
        choice = answer;
        return confirm;
    }
};

// Column 0 gets no key, so keys[0] belongs to column 1. Each heading is the key plus 头, which
// makes the offered items read like "Name|Name头".
void layout(FlexGrid &g, const QStringList &keys)
{
    g.SetCols(keys.size() + 1);
    g.SetRows(1);
    for (int i = 0; i < keys.size(); ++i) {
        g.SetColKey(i + 1, keys[i]);
        g.SetTextMatrix(0, i + 1, keys[i] + "头");
    }
}

// Reads the table back in ID order as name/group pairs, so that stored values are checked apart
// from the grid's cells.
QString names(DbAdo &db)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset("Select Name, GroupID From T_Batch Order By ID");
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString() + "/" + rs->Value(1).toString();
    return out.join(',');
}

class TestGridCombo : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void comboLists()
    {
        ResetSysData();
        auto dept = std::make_shared<clsCalcParm>();
        dept->Func = "|财务|前台|";
        gDicTypeList().Append("department", dept);
        auto empty = std::make_shared<clsCalcParm>();
        empty->Func = "|";
        gDicTypeList().Append("emptylist", empty);

        FlexGrid g;
        layout(g, {"Sex", "state", "NewDepartment", "EmptyList", "Plain", "CLCode", "useflag"});
        g.SetColComboList(5, "keep");
        InitGridComboList(g, 0, true);
        QCOMPARE(g.ColComboList(1), QStringLiteral("|男|女|      编辑...|"));
        QCOMPARE(g.ColComboList(2), QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用|      编辑...|"));
        // The stored list keeps its closing bar and the edit entry brings its own, hence the
        // double bar.
        QCOMPARE(g.ColComboList(3), QStringLiteral("|财务|前台||      编辑...|"));
        QCOMPARE(g.ColComboList(4), QStringLiteral("|      编辑...|"));
        // A column without a known list keeps the one it had.
        QCOMPARE(g.ColComboList(5), QStringLiteral("keep"));
        // CLCode ends the pass over the columns, so useflag gets no list.
        QCOMPARE(g.ColComboList(7), QString());  // after the stop key

        FlexGrid h;
        layout(h, {"EmptyList", "Sex"});
        h.SetColComboList(1, "old");
        InitGridComboList(h, 0, false);
        // With no edit entry to add, a list that is only a bar clears the column's old list.
        QCOMPARE(h.ColComboList(1), QString());
        QCOMPARE(h.ColComboList(2), QStringLiteral("|男|女"));
        ResetSysData();
    }

    void batchEdit_data() { TestDb::AddKinds(); }
    void batchEdit()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QVERIFY(db.ExecuteSql("Create Table T_Batch (ID int primary key, Code varchar(20), Name varchar(50), GroupID int)"));
        FlexGrid g;
        layout(g, {"ID", "Code", "Name", "GroupID"});
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into T_Batch Values (%1, 'C%1', 'N%1', 0)").arg(i)));
            // The first field fills column 0, so ID starts in column 1 and Name is column 3.
            g.AddItem(QStringLiteral("%1\t%1\tC%1\tN%1\t0").arg(i));
        }
        // Rows 1 and 2 are selected; row 3 must stay unchanged throughout.
        g.Select(1, 1, 2, 1);
        FakeDialog dlg;
        BatchEdit::Install(&dlg);

        dlg.answer = {"Name|Name头", "O'Neil", -1, {}};
        QVERIFY(GridBatchEdit(g, "T_Batch", "T_Group"));
        // ID and Code are not offered for editing.
        QCOMPARE(dlg.offered, QStringList({"Name|Name头", "GroupID|GroupID头"}));
        // The quote in the name must reach the table intact.
        QCOMPARE(names(db), QStringLiteral("O'Neil/0,O'Neil/0,N3/0"));
        QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("O'Neil"));

        // When an item with data is picked, the table stores the data, 7, while the grid shows the
        // text.
        dlg.answer = {"GroupID|GroupID头", "团队", 1, 7};
        QVERIFY(GridBatchEdit(g, "T_Batch", "T_Group"));
        QCOMPARE(names(db), QStringLiteral("O'Neil/7,O'Neil/7,N3/0"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("团队"));

        // a column that is no field of the table: reported, nothing changed
        g.SetColKey(3, "Missing");
        dlg.answer = {"Missing|x", "z", -1, {}};
        QVERIFY(!GridBatchEdit(g, "T_Batch", ""));
        QVERIFY(tdb.msg.LastText().startsWith(QStringLiteral("批量修改失败")));
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("O'Neil"));

        dlg.confirm = false;
        dlg.answer = {"GroupID|GroupID头", "9", -1, {}};
        QVERIFY(!GridBatchEdit(g, "T_Batch", ""));
        QCOMPARE(names(db), QStringLiteral("O'Neil/7,O'Neil/7,N3/0"));
        // The dialog is a local object, so it is detached before it goes out of scope.
        BatchEdit::Install(nullptr);

        // Without the dialog the command says it is not available and changes nothing.
        tdb.msg.Clear();
        QVERIFY(!GridBatchEdit(g, "T_Batch", ""));
        QVERIFY2(tdb.msg.LastText().contains(QStringLiteral("批量修改")), qPrintable(tdb.msg.LastText()));
        QCOMPARE(names(db), QStringLiteral("O'Neil/7,O'Neil/7,N3/0"));
    }
};

SPADESK_TEST_MAIN(TestGridCombo)
} // namespace tst_mdlGridCombo
#include "tst_mdlGridCombo.moc"
