// The pick-list dialog: rows of a query with the tick column, one tick at a time, and a
// confirmation only with exactly one ticked row.

#include "FlexGrid.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgWzdList.h"

#include <QTest>

namespace tst_wzdlist
{
class TestWzdList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void pick()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Create Table T_Pick (BillCode varchar(20), Code varchar(20), IsSel int)")));
        for (const char *b : {"B1", "B2", "B3"})
            QVERIFY(gDbAdo->ExecuteSqlParams(QStringLiteral("Insert Into T_Pick Values (?, 'R1', 1)"),
                                             {QString::fromLatin1(b)}));
        dlgWzdList dlg;
        dlg.Init(0, QStringLiteral("Select * From T_Pick Where Code='R1'"), QStringLiteral("预订单"));
        QCOMPARE(dlg.ModalResult, 2);
        FlexGrid &g = *dlg.grdPage;
        g.SetCols(3);
        g.SetColKey(0, QStringLiteral("IsSel"));
        g.SetColKey(1, QStringLiteral("BillCode"));
        g.SetColKey(2, QStringLiteral("Code"));
        g.SetFixedCols(0);
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("预订单选择"));
        QCOMPARE(g.Rows() - g.FixedRows(), 3);
        // Ticks start cleared, whatever the query returned.
        for (int r = 1; r < g.Rows(); ++r)
            QCOMPARE(g.TextMatrix(r, 0), QStringLiteral("False"));

        // Nothing ticked: the warning, still 2.
        dlg.ProcOpenFile();
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选择一个预定信息开单！"));
        QCOMPARE(dlg.ModalResult, 2);

        bool cancel = false;
        dlg.grdPage_BeforeEdit(1, 1, cancel);
        QVERIFY(cancel);
        cancel = false;
        dlg.grdPage_BeforeEdit(1, 0, cancel);
        QVERIFY(!cancel);

        // A tick, numeric or the word, clears the other rows.
        g.SetTextMatrix(1, 0, QStringLiteral("-1"));
        dlg.grdPage_AfterEdit(1, 0);
        g.SetTextMatrix(3, 0, QStringLiteral("True"));
        dlg.grdPage_AfterEdit(3, 0);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("False"));
        QCOMPARE(clsWzdList::TickedRow(g), 3);

        // Two ticks set behind the rules' back do not confirm.
        g.SetTextMatrix(2, 0, QStringLiteral("True"));
        env.msg.Clear();
        dlg.tbrTop_ButtonClick(QStringLiteral("ok"));
        QCOMPARE(dlg.ModalResult, 2);
        QCOMPARE(env.msg.calls.size(), 1);

        g.SetTextMatrix(2, 0, QStringLiteral("False"));
        dlg.tbrTop_ButtonClick(QStringLiteral("OK"));
        QCOMPARE(dlg.ModalResult, 1);
        QCOMPARE(dlg.PickedText(QStringLiteral("BillCode")), QStringLiteral("B3"));
    }

    // A query without rows: confirming always warns; the frame leaves 2.
    void emptyQuery()
    {
        TESTDB_OPEN(env, TestDb::Local);
        dlgWzdList dlg;
        dlg.Init(0, QStringLiteral("Select ID As BillCode From Sys_Users Where ID < 0"), QStringLiteral("x"));
        dlg.grdPage->SetCols(2);
        dlg.grdPage->SetColKey(1, QStringLiteral("IsSel"));
        dlg.Form_Load();
        dlg.ProcOpenFile();
        QCOMPARE(dlg.ModalResult, 2);
        dlg.show();
        dlg.close();
        QCOMPARE(dlg.ModalResult, 2);
        QCOMPARE(dlg.PickedRow(), -1);
    }
};

SPADESK_TEST_MAIN(TestWzdList)
} // namespace tst_wzdlist
#include "tst_wzdlist.moc"
