#pragma once
// The typed list editor "类型设置": the groups of a two-level master list in one pane (a grid,
// or a tree in tree display) and the items of the current group in a grid beside it. Which
// tables and grid layouts it uses comes from one TypeList row. Every committed change is
// written at once, one cell or one command at a time; there is no save step. A row the user
// adds is stored once its code and name are typed (until then it is only in the grid), and a
// refused cell stays in edit with what was typed.
//
// An opener calls Init (false: no such list), optionally SetParm, then Load, then shows the
// window. Each opening starts afresh: Init forgets the group of an earlier list.
#include "FlexGrid.h"
#include "OperRights.h"
#include "TreeCtl.h"
#include "TypeSetEx.h"
#include "dlgTypeSet.h"

#include <QDialog>

class DbAdo;
class FlexGridView;
class QAction;
class QSplitter;
class QStackedWidget;
class QToolBar;
class TreeCtlView;

class dlgTypeSetEx : public QDialog
{
    Q_OBJECT
public:
    explicit dlgTypeSetEx(QWidget *parent = nullptr);
    ~dlgTypeSetEx() override;

    int ModalResult = 0;
    bool mbChange = false;
    DbAdo *mDbAdo = nullptr;
    int mlngCurTypeID = 0;

    FlexGrid grdLeft;
    FlexGrid grdPage[2];
    TreeCtl treeGroup;

    // Configures the window from TypeList row lTypeID. db holds the edited tables (nullptr:
    // the account set). False when there is no such row (or its table names are not plain
    // names: *error says so); the window is then not to be shown.
    bool Init(int lTypeID, DbAdo *db = nullptr, int lShowType = 0, QString *error = nullptr);
    void SetParm(int lShowType) { m_showType = lShowType; }
    // Lays the window out for its display and loads the groups.
    void Load();

    // The current display's item grid.
    FlexGrid &ItemGrid() { return grdPage[m_pane]; }
    const TypeListDef &Def() const { return m_def; }
    int ShowType() const { return m_showType; }
    QString KeyList() const { return m_keyList; }
    QString PlaceKey() const;

    // The group of a grid row (grid display) or of a node (tree display) becomes current;
    // false when the user kept an unfinished new item of the group shown (it stays current).
    bool SelectGroupRow(int row);
    bool SelectGroupNode(const TreeNodePtr &node);
    void LoadGridInfo(int id);

    // Toolbar buttons by key: tbrTop (index 0 or 1) and tbrGroup.
    void TopButtonClick(int index, const QString &key);
    void GroupButtonClick(const QString &key);
    // The context menus' commands by id.
    void WinCmdMsg(int id);
    QList<TypeSetMenuEntry> PopupEntries(int kind) const;
    void ShowPopupMenu(int kind);

    void AddItem(bool fromToolbar);
    void AddSame();
    // With checkState an occupied place (State above 0) is refused, before and in the delete.
    void DeleteItems(bool checkState);
    // Grid display: the selected groups with their items; a group with an occupied place
    // stays (checked in the delete itself).
    void DeleteGroups();
    void AutoFillGrid();

    QAction *TopButton(int index, const QString &key) const;
    QAction *GroupButton(const QString &key) const;
    QSplitter *Splitter() const { return m_split; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void buildUi();
    void setItemLists(FlexGrid &grid);
    void onItemBeforeEdit(int row, int col, bool &cancel);
    void onItemValidate(int row, int col, bool &cancel);
    void onGroupValidate(int row, int col, bool &cancel);
    void onGroupCollapse(int row, int state);
    // The cells a new item must have before it is stored.
    QStringList itemRequired() const;
    // A new item belongs to the current group; a list without groups stores none.
    QString itemParentField() const { return grouped() ? QStringLiteral("ObjID") : QString(); }
    QVariant itemParentValue() const { return grouped() ? QVariant(mlngCurTypeID) : QVariant(); }
    bool needGroup();
    // The list has groups (a group table); without, its items are one list.
    bool grouped() const { return !m_def.tableGroup.isEmpty(); }
    QVariantMap newItemValues() const;
    // Asks and hands back the selected rows' IDs (refusing system rows); false when none.
    bool confirmDelete(FlexGrid &g, QList<qint64> &ids, QList<int> &rows);
    // Removes the grid rows (ascending) and renumbers the rest, OrderNo of table too.
    void removeAndRenumber(FlexGrid &g, const QList<int> &rows, const QString &table);
    void restorePane();
    QString paneName(bool tree) const;
    void unload();
    // The one question before the window goes: cells being typed in are taken and unfinished
    // new rows are given up or kept (false: the window stays).
    bool mayClose();
    void tell(const QString &text);
    // The list's right for that operation, asked for the operator logged in now (the window
    // may have been opened by another before 切换用户 or 交班换人): false, the refusal shown,
    // when he may not.
    bool allowed(RightOp op) const;
    // A discount typed over a stored one: written with a log row naming the operator, in one
    // transaction.
    bool writeDiscount(FlexGrid &g, int row, int col, qint64 id, const QVariantMap &values, QString *error);

    TypeListDef m_def;
    CalcParmDict m_dict;
    QString m_keyList;
    QString m_groupName;
    bool m_itemHasGroupName = false;
    bool m_allGroups = false;
    int m_showType = 0;
    int m_pane = 0;
    bool m_configured = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_keepingGroup = false;  // the group's row is being put back after a kept new item

    QToolBar *m_tbrGroup = nullptr;
    QToolBar *m_tbrTop[2] = {nullptr, nullptr};
    QSplitter *m_split = nullptr;
    QStackedWidget *m_left = nullptr;
    QStackedWidget *m_items = nullptr;
    FlexGridView *m_leftView = nullptr;
    TreeCtlView *m_treeView = nullptr;
    FlexGridView *m_pageView[2] = {nullptr, nullptr};
};
