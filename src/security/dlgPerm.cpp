/*
 * Lets an administrator pick an operator in one tree and edit what is stored for him, either as
 * function and report rights or, after SetGroupSet, as ticks on a group table's tree. Showing the
 * window runs LoadWindow, which fills the trees for the current mode; a click in the operator tree
 * then loads that operator's rights into the grid or the ticks. Toolbar and popup entries arrive
 * as string keys or numeric ids and are handed to PermEditor or to the free functions of the
 * rights and operator modules. mlngCurUserID records whose rights are on display, with -1 for
 * nobody, and ConfirmLeave relies on it when unsaved changes are about to be left.
 */
#include "dlgPerm.h"

#include "DbAdo.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "OperatorTree.h"
#include "TreeCtlView.h"
#include "dlgAddUser.h"
#include "dlgPwd.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "mdlUsers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Turns a comma-separated setting into ids, dropping parts that are not whole numbers: "3, x,7"
// gives 3 and 7. Duplicates and the order are kept, and an empty text gives an empty list.
QList<int> idList(const QString &text)
{
    QList<int> ids;
    for (const QString &p : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// Builds a toolbar from key and caption pairs; a pair with an empty key becomes a separator. The
// callback and the key are captured by value because both the list and the function object passed
// in are gone once the constructor ends, while the actions live on.
QToolBar *makeBar(QWidget *parent, const QList<QPair<QString, QString>> &buttons,
                  const std::function<void(const QString &)> &onClick)
{
    auto *bar = new QToolBar(parent);
    for (const auto &b : buttons) {
        if (b.first.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        const QString key = b.first;
        bar->addAction(b.second, parent, [onClick, key] { onClick(key); });
    }
    return bar;
}
}

// Binds the editor to the grid and the report tree, so those members must stay declared ahead of
// m_editor in the class. No data is read here; that waits for LoadWindow.
dlgPerm::dlgPerm(QWidget *parent) : QDialog(parent), m_editor(grdPage, treeRpt)
{
    setObjectName(QStringLiteral("dlgPerm"));
    setWindowTitle(QStringLiteral("用户权限设置"));
    treeUser.SetName(QStringLiteral("treeUser"));
    treeRole.SetName(QStringLiteral("treeRole"));
    treeRpt.SetName(QStringLiteral("treeRpt"));
    grdPage.SetName(QStringLiteral("grdPage"));
    treeRpt.SetCheckboxes(true);
    treeUser.SetLabelEdit(1);

    m_userView = new TreeCtlView(&treeUser, this);
    m_roleView = new TreeCtlView(&treeRole, this);
    m_rptView = new TreeCtlView(&treeRpt, this);
    m_gridView = new FlexGridView(&grdPage, this);
    Label1 = new QLabel(QStringLiteral("报表查询权限设置"), this);
    Label2 = new QLabel(QStringLiteral("功能权限设置"), this);

    QToolBar *tbrTop = makeBar(this,
                               {{QStringLiteral("AddUser"), QStringLiteral("增加用户")},
                                {QStringLiteral("DelUser"), QStringLiteral("删除用户")},
                                {QStringLiteral("EditPwd"), QStringLiteral("修改密码")}},
                               [this](const QString &k) { tbrTop_ButtonClick(k); });
    QToolBar *tblSel = makeBar(this,
                               {{QStringLiteral("SelAll"), QStringLiteral("全选")},
                                {QStringLiteral("UnSelAll"), QStringLiteral("全清")},
                                {QStringLiteral("UnSel"), QStringLiteral("反选")},
                                {QString(), QString()},
                                {QStringLiteral("Save"), QStringLiteral("保存")},
                                {QStringLiteral("Exit"), QStringLiteral("退出")}},
                               [this](const QString &k) { tblSel_ButtonClick(k); });

    auto *left = new QWidget(this);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    leftLay->addWidget(tbrTop);
    leftLay->addWidget(m_userView, 2);
    leftLay->addWidget(Label2);
    leftLay->addWidget(m_roleView, 1);
    auto *right = new QWidget(this);
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    rightLay->addWidget(Label1);
    rightLay->addWidget(m_rptView);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_gridView);
    split->addWidget(right);
    // Pane 1 is the rights grid, which takes the extra width when the window grows.
    split->setStretchFactor(1, 3);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tblSel);
    lay->addWidget(split);
    resize(900, 560);

    connect(&treeUser, &TreeCtl::NodeClick, this, &dlgPerm::treeUser_NodeClick);
    connect(&treeUser, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    // The row commands of this popup act on the rights grid, which is hidden in group mode, hence
    // the extra test.
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2 && !IsGroupMode())
            ShowPopupMenu(1);
    });
    // A click on the function node that is already current is ignored; another one reloads the
    // selected operator's rights through the editor.
    connect(&treeRole, &TreeCtl::NodeClick, this, [this](const TreeNodePtr &node) {
        const int id = NodeKeyValue(node);
        if (id == mlngCurRoleID)
            return;
        mlngCurRoleID = id;
        if (const TreeNodePtr sel = treeUser.SelectedItem())
            m_editor.LoadPerm(NodeKeyValue(sel));
    });
    // A tick is passed on to the node's direct children, so ticking a folder ticks its reports in
    // one step.
    connect(&treeRpt, &TreeCtl::NodeCheck, this, [](const TreeNodePtr &node) {
        for (TreeNodePtr c = node->Child(); c; c = c->Next())
            c->SetChecked(node->Checked());
    });
    // The editor decides whether a cell may be edited, and its answer travels back to the grid
    // through the cancel reference.
    connect(&grdPage, &FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool &cancel) { cancel = m_editor.CancelEdit(row, col); });
    connect(&grdPage, &FlexGrid::AfterEdit, this, [this](int row, int col) { m_editor.AfterEdit(row, col); });
}

dlgPerm::~dlgPerm() = default;

// Puts the window back into rights mode, so a caller that wants group mode has to call SetGroupSet
// after this and before the window is shown.
void dlgPerm::Init(const QString &strKey, DbAdo *db)
{
    mstrCurTypeCode = ReadSetting(QStringLiteral("TypeCode"), strKey).toString();
    mDbAdo = db;
    mstrGroupTable = QStringLiteral("Anly_");
    mlngGroupSet = 0;
}

void dlgPerm::SetGroupSet(const QString &strGroupName)
{
    mstrGroupTable = strGroupName;
    // This is the offset of the table's data permissions, not the final role number: the rights
    // module adds gSoftID to it. For JXC_CK the offset is 102000, so product 82 stores under role
    // 102082.
    mlngGroupPermRole = GetGroupPermRole(strGroupName);
    mlngGroupSet = 1;
}

// Fills the window for the mode chosen beforehand. Operators, functions and group tables come from
// the account connection, the report list from gDbSys; a tree whose connection is missing is
// simply not loaded.
void dlgPerm::LoadWindow()
{
    LoadFormPos(this);
    mlngCurRoleID = gSoftID;
    // The editor has to know the mode before the rest of the load prepares the grid.
    m_editor.SetGroupMode(IsGroupMode());
    if (gDbAdo) {
        LoadSelfTree(treeUser, *gDbAdo, QStringLiteral("Sys_Users"));
        LoadSelfTree(treeRole, *gDbAdo, QStringLiteral("Sys_Roles"), RoleRootIDs(), 2);
    }
    m_roleView->setVisible(!IsGroupMode());
    Label2->setVisible(!IsGroupMode());
    m_gridView->setVisible(!IsGroupMode());
    if (IsGroupMode()) {
        Label1->setText(QStringLiteral("分组权限设置，如果一个分组都没没有选中则代表有所有分组查看的权限"));
        if (gDbAdo)
            LoadSelfTree(treeRpt, *gDbAdo, mstrGroupTable);
    } else {
        Label1->setText(QStringLiteral("报表查询权限设置"));
        if (gDbSys)
            LoadSelfTree(treeRpt, *gDbSys, QStringLiteral("AnlyList"), idList(gSoftParm().RptStrIndex));
    }
    // No operator is on display yet, so the first click in the tree loads rights whichever node it
    // hits.
    mlngCurUserID = -1;
    m_editor.SetupGrid(gSoftID);
    // Keeps showEvent from loading a second time when the caller has already run LoadWindow.
    m_loaded = true;
}

void dlgPerm::showEvent(QShowEvent *e)
{
    if (!m_loaded)
        LoadWindow();
    QDialog::showEvent(e);
}

void dlgPerm::hideEvent(QHideEvent *e)
{
    SaveFormPos(this);
    // Group mode lasts for one showing. Clearing m_loaded as well makes the next showing read the
    // trees again, in whichever mode is then set.
    mlngGroupSet = 0;
    m_loaded = false;
    QDialog::hideEvent(e);
}

// There is nothing to ask in group mode, before an operator has been loaded, or when the editor
// reports no change. Otherwise Yes saves and No drops the changes. With canStay, a Cancel or a
// failed save returns false and the caller must stay; without it, Cancel is not offered and a
// failed save still lets the caller go on.
bool dlgPerm::ConfirmLeave(bool canStay)
{
    if (IsGroupMode() || mlngCurUserID < 0 || !m_editor.IsChanged())
        return true;
    const int answer = MsgBox(QStringLiteral("用户【") + mstrCurUserName + QStringLiteral("】的权限已经修改，是否保存？"),
                              canStay ? MsgService::YesNoCancel : MsgService::YesNo, MsgService::Question);
    if (answer == MsgService::Yes)
        return m_editor.SavePermission(mlngCurUserID) || !canStay;
    return answer == MsgService::No;
}

// Closing, Escape and "退出" all come here (a dialog's close event rejects it).
void dlgPerm::reject()
{
    if (ConfirmLeave(true))
        QDialog::reject();
}

void dlgPerm::treeUser_NodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const int id = NodeKeyValue(node);
    if (id == mlngCurUserID)
        return;
    // Must come before mlngCurUserID changes: the editor still holds the previous operator's
    // rights, and a save at this point has to go to his id.
    ConfirmLeave(false);
    mlngCurUserID = id;
    mstrCurUserName = node->Text();
    setWindowTitle(QStringLiteral("权限管理[") + node->Text() + QLatin1Char(']'));
    if (IsGroupMode())
        LoadUserGroupPerm(treeUser, treeRpt, mlngGroupPermRole);
    else
        m_editor.LoadPerm(id);
}

// Wraps the global function of the same name. When the deletion leaves no node selected, the
// display is reset to nobody and the grid is cut down to its header rows, so a later ConfirmLeave
// does not offer to save rights for an operator who is gone.
bool dlgPerm::UserDel(TreeCtl &treeIndex, DbAdo &db, const QString &strRelTblName, bool bAllow)
{
    const bool deleted = ::UserDel(treeIndex, db, strRelTblName, bAllow);
    if (deleted && &treeIndex == &treeUser && !treeUser.SelectedItem()) {
        mlngCurUserID = -1;
        grdPage.SetRows(grdPage.FixedRows());
    }
    return deleted;
}

void dlgPerm::SelectPerm(const QString &sSelType)
{
    m_editor.SelectPerm(sSelType);
}

// The global function runs the tree side and calls back for the new entry. The callback returns
// the new id and fills in the name, or returns 0 when the dialog was closed without confirming.
void dlgPerm::ProcUserAdd(bool bGroup)
{
    ::ProcUserAdd(treeUser, bGroup, [this, bGroup](int parentID, QString &name) {
        dlgAddUser dlg(this);
        dlg.Init(parentID);
        dlg.exec();
        if (dlg.ModalResult != 1)
            return 0;
        name = dlg.mstrUserName;
        // A new operator starts with his group's stored rights, so that the window shows
        // what is stored for him (a group without rows leaves the templates in force).
        QString error;
        // Only operators placed under a group get a copy; new groups and top-level operators do
        // not. A failed copy is reported, but the operator stays added because his id is returned
        // all the same.
        if (!bGroup && gDbAdo && parentID > 0 && !CopyGroupPermissions(*gDbAdo, parentID, dlg.mlngUserID, &error))
            MsgBox(QStringLiteral("复制分组权限失败：") + error, MsgService::OKOnly, MsgService::Exclamation);
        return dlg.mlngUserID;
    });
}

void dlgPerm::tbrTop_ButtonClick(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("adduser")) {
        ProcUserAdd(false);
    } else if (k == QLatin1String("deluser")) {
        if (gDbAdo)
            UserDel(treeUser, *gDbAdo, QString(), true);
    } else if (k == QLatin1String("editpwd")) {
        // This check has to pass first, because the dialog is opened with type 1, which does not
        // ask for the old password. The line that reads the selected node also counts on it.
        if (!CanChangePwd(treeUser))
            return;
        dlgPwd dlg(this);
        dlg.Init(gDbAdo.get(), treeUser.SelectedItem()->Text(), 1);
        dlg.exec();
    }
}

void dlgPerm::tblSel_ButtonClick(const QString &key)
{
    const QString k = key.toLower();
    // Selection keys work on the visible data: the ticks of the group tree in group mode, the
    // rights grid otherwise. Nothing is stored until "save".
    if (k == QLatin1String("selall") || k == QLatin1String("unselall") || k == QLatin1String("unsel")) {
        if (IsGroupMode())
            SelectTree(treeRpt, k);
        else
            SelectPerm(k);
    } else if (k == QLatin1String("save")) {
        if (IsGroupMode()) {
            SaveUserGroupPerm(treeUser, treeRpt, mlngGroupPermRole);
        } else {
            const TreeNodePtr sel = treeUser.SelectedItem();
            if (!sel) {
                MsgBox(QStringLiteral("请选定要保存的用户！"), MsgService::OKOnly, MsgService::Exclamation);
                return;
            }
            m_editor.SavePermission(NodeKeyValue(sel));
        }
    } else if (k == QLatin1String("exit")) {
        close();
    }
}

// Runs a popup command by its number; ShowPopupMenu uses the same numbers, so both have to be
// changed together. Commands that need the account connection do nothing without one, and unknown
// numbers are ignored.
void dlgPerm::CmdBars_Execute(int id)
{
    DbAdo *db = gDbAdo.get();
    switch (id) {
    case 5: SelectPerm(QStringLiteral("selall")); break;
    case 6: SelectPerm(QStringLiteral("unselall")); break;
    case 7: SelectPerm(QStringLiteral("selrow")); break;
    case 8: SelectPerm(QStringLiteral("unselrow")); break;
    case 1035: ProcUserAdd(true); break;
    case 1036: ProcUserAdd(false); break;
    case 1037:
        if (db)
            UserDel(treeUser, *db, QString(), true);
        break;
    case 1038:
        if (db)
            RenameUserNode(treeUser, *db);
        break;
    case 1041:
        if (db)
            MoveUserNode(treeUser, *db, 0);
        break;
    case 1042:
        if (db)
            MoveUserNode(treeUser, *db, 1);
        break;
    case 9:
        if (db)
            UpdateTreeGroupFlags(treeUser, *db);
        break;
    case 11:
        // Copying or pasting can leave the editor holding another operator's rights. Taking over
        // its id keeps ConfirmLeave saving to the operator whose rights are loaded.
        if (!IsGroupMode() && ProcPermCopyPaste(treeUser, m_editor))
            mlngCurUserID = m_editor.LoadedUserID();
        break;
    default: break;
    }
}

// Kind 1 is the grid's menu, other values give the operator tree's. An item with group set gets a
// separator in front of it, not behind it. The menu is a local object, which works because exec
// blocks until a choice is made.
void dlgPerm::ShowPopupMenu(int kind)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    struct Item { int id; const char *caption; bool group; };
    static const Item grid[] = {{5, "全选", false}, {6, "全清", false}, {7, "选中选定行", false}, {8, "全清选定行", true}};
    static const Item tree[] = {{1035, "增加分组", false}, {1036, "增加用户", false}, {1037, "删除", false},
                                {1038, "重命名", false},   {1041, "上移", false},     {1042, "下移", false},
                                {9, "更新分组信息", true}, {11, "应用组权限", true}};
    const Item *items = kind == 1 ? grid : tree;
    const int n = kind == 1 ? int(std::size(grid)) : int(std::size(tree));
    for (int i = 0; i < n; ++i) {
        if (items[i].group)
            menu.addSeparator();
        const int id = items[i].id;
        menu.addAction(QString::fromUtf8(items[i].caption), this, [this, id] { CmdBars_Execute(id); });
    }
    menu.exec(QCursor::pos());
}
