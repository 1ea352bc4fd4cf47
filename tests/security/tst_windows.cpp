// The windows over the rights logic, driven through their members.

#include "FlexGrid.h"
#include "RightsFixture.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgPerm.h"
#include "dlgPwd.h"
#include "dlgSysInfo.h"
#include "dlgSysLog.h"
#include "mdlRights.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_windows
{
using namespace RightsFixture;

// Drives the rights, information, log and password windows by calling their members directly, then
// checks the last message text and what the action left behind. Each slot opens its own local test
// database after init() has reset the run state, so no slot relies on another. A message box is
// answered by setting the reply on env.msg before the call that asks. Where one window object is
// reused within a slot, the later steps build on the state the earlier ones left.
class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init() { ResetRunState(); }
    void permWindowSavesRightsThatTakeEffect();
    void adminOnlyWindows();
    void passwordDialog();
};

void TestWindows::permWindowSavesRightsThatTakeEffect()
{
    TESTDB_OPEN(env, TestDb::Local);
    DbAdo &db = *env.Db();
    gSoftID = 27;
    gSoftParm().RoleStrIndex = QStringLiteral("1");
    Login(2, QStringLiteral("Admin"));
    dlgPerm w;
    w.LoadWindow();
    QVERIFY(!w.IsGroupMode());
    QVERIFY(w.treeUser.Nodes().Find(QStringLiteral("2K")));
    QVERIFY(w.treeRole.Nodes().Find(QStringLiteral("10K")));

    // Admin takes away his own "压缩数据" (1188, a function in a nested folder) and saves.
    w.treeUser.UserClickNode(w.treeUser.Nodes().Item(QStringLiteral("2K")));
    FlexGrid &g = w.grdPage;
    int row = -1;
    // The search starts at row 2, so rows 0 and 1 can't match; a missing function leaves row at -1
    // and the check below stops the test.
    for (int r = 2; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == QLatin1String("1188"))
            row = r;
    QVERIFY(row > 0);
    QVERIFY(FlexGrid::TextIsTrue(g.TextMatrix(row, g.ColIndex(QStringLiteral("R1")))));
    g.SetTextMatrix(row, g.ColIndex(QStringLiteral("R1")), QStringLiteral("False"));
    // Editing the grid alone changes no right: 1188 is still allowed here and is refused only
    // after Save, with no new login in between.
    QVERIFY(!IsPermDenied(1188, 1));
    w.tblSel_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功保存！"));
    QVERIFY(IsPermDenied(1188, 1));
    QVERIFY(CheckPermDenied(1188, 1));
    QVERIFY(env.msg.LastText().startsWith(QStringLiteral("用户Admin没有对该操作的权限")));

    // A change not saved is not dropped unasked: Cancel stays, Yes saves, and once saved
    // (or unchanged) closing asks nothing.
    const int r1 = g.ColIndex(QStringLiteral("R1"));
    // Shown first, because isVisible() below can tell a refused close only on a visible window.
    w.show();
    g.SetTextMatrix(row, r1, QStringLiteral("True"));
    env.msg.Clear();
    env.msg.Answer(MsgService::Cancel);
    QVERIFY(!w.close());
    QCOMPARE(env.msg.LastText(), QStringLiteral("用户【Admin】的权限已经修改，是否保存？"));
    QVERIFY(w.isVisible());
    env.msg.Answer(MsgService::Yes);
    QVERIFY(w.close());
    // Yes stored the "True" put back above, which undoes the earlier removal.
    QVERIFY(!IsPermDenied(1188, 1));
    env.msg.Clear();
    w.show();
    QVERIFY(w.close());
    QVERIFY(env.msg.calls.isEmpty());

    // Group mode for one showing: the customer groups' tree and the group-data store.
    w.SetGroupSet(QStringLiteral("Pub_CusGroup"));
    w.LoadWindow();
    QVERIFY(w.IsGroupMode());
    QCOMPARE(w.treeRpt.Tag(), QStringLiteral("Pub_CusGroup"));
    Q_UNUSED(db);
}

void TestWindows::adminOnlyWindows()
{
    TESTDB_OPEN(env, TestDb::Local);
    DbAdo &db = *env.Db();
    LoadTree(db);
    Login(5, QStringLiteral("张三"));
    dlgSysInfo info;
    QVERIFY(!info.LoadWindow());
    QCOMPARE(env.msg.LastText(), AdminOnlyText());
    // The refusal names the menu where rights are set, as the program has it.
    QVERIFY(env.msg.LastText().contains(QStringLiteral("【文件】-【用户设置】")));
    QVERIFY(!env.msg.LastText().contains(QStringLiteral("【用户管理】")));

    // Position n of the mask stands for operation n, A allowing and X refusing, so this row grants
    // operation 1 alone.
    AddPerm(db, 5, 105, QStringLiteral("AXXXXXXXXX"));
    AddPerm(db, 5, 106, QStringLiteral("AXXXXXXXXX"));
    InitUserRights(0);
    QVERIFY(info.LoadWindow());
    QCOMPARE(info.grdPage.Rows(), 14);

    dlgSysLog log;
    log.Init(110);
    log.LoadWindow();
    QCOMPARE(log.cmbRsCount->currentText(), QStringLiteral("500"));
    // The 0 entered here does not survive: after showing and hiding, the stored count is 1.
    log.cmbRsCount->setCurrentText(QStringLiteral("0"));
    log.show();
    log.hide();
    QCOMPARE(SysLogModel::StoredCount(), 1);
}

void TestWindows::passwordDialog()
{
    TESTDB_OPEN(env, TestDb::Local);
    DbAdo &db = *env.Db();
    dlgPwd dlg;
    dlg.Init(&db, QStringLiteral("Admin"), 0);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("修改密码 - Admin"));
    QVERIFY(dlg.lblNote2->isHidden());
    // No old password is entered, since Admin ships with an empty one.
    dlg.txtPwdNew->setText(QStringLiteral("abc"));
    dlg.txtPwdCheck->setText(QStringLiteral("abd"));
    dlg.cmdOK_Click();
    QCOMPARE(dlg.ModalResult, 0);
    QCOMPARE(env.msg.LastText(), QStringLiteral("校验密码必须和新密码一致！"));
    // Only the check text is corrected; the new password is still in its box after the refusal.
    dlg.txtPwdCheck->setText(QStringLiteral("abc"));
    dlg.cmdOK_Click();
    QCOMPARE(dlg.ModalResult, 1);
    QCOMPARE(env.msg.LastText(), QStringLiteral("修改密码成功！"));
}

SPADESK_TEST_MAIN(TestWindows)
} // namespace tst_windows
#include "tst_windows.moc"
