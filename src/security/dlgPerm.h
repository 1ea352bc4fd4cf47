#pragma once
// The operators-and-rights window: the operator tree, the function tree, the rights grid
// and the report tree (rights mode), or the tree of a group table whose ticks are the
// selected operator's data permissions (group mode, after SetGroupSet). The logic lives in
// PermEditor, OperatorTree and the rights module; the window wires controls to it.

#include "FlexGrid.h"
#include "PermEditor.h"
#include "TreeCtl.h"

#include <QDialog>

class DbAdo;
class FlexGridView;
class QLabel;
class QToolBar;
class TreeCtlView;

class dlgPerm : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPerm(QWidget *parent = nullptr);
    ~dlgPerm() override;

    int ModalResult = 0;
    DbAdo *mDbAdo = nullptr;
    QString mstrCurTypeCode;

    void Init(const QString &strKey, DbAdo *db);
    // Group mode for the next showing, over a group table.
    void SetGroupSet(const QString &strGroupName);
    bool UserDel(TreeCtl &treeIndex, DbAdo &db, const QString &strRelTblName, bool bAllow = true);
    void SelectPerm(const QString &sSelType);

    // The window's load (also run when it is shown).
    void LoadWindow();
    bool IsGroupMode() const { return mlngGroupSet == 1; }

    TreeCtl treeUser;
    TreeCtl treeRole;
    TreeCtl treeRpt;
    FlexGrid grdPage;

public slots:
    void tbrTop_ButtonClick(const QString &key);
    void tblSel_ButtonClick(const QString &key);
    void CmdBars_Execute(int id);
    void treeUser_NodeClick(const TreeNodePtr &node);

    // Before the rights shown are left (closing, another operator): unsaved changes are
    // saved, dropped or (when the window may stay) kept after a question. False: stay.
    bool ConfirmLeave(bool canStay);

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void reject() override;

private:
    void ProcUserAdd(bool bGroup);
    void ShowPopupMenu(int kind);

    PermEditor m_editor;
    TreeCtlView *m_userView;
    TreeCtlView *m_roleView;
    TreeCtlView *m_rptView;
    FlexGridView *m_gridView;
    QLabel *Label1;
    QLabel *Label2;
    int mlngCurUserID = -1;
    QString mstrCurUserName;
    int mlngCurRoleID = 0;
    int mlngGroupSet = 0;
    int mlngGroupPermRole = 0;
    QString mstrGroupTable = QStringLiteral("Anly_");
    bool m_loaded = false;
};
