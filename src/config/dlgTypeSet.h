#pragma once
// The category dictionary editor "类别维护": the kinds of the dictionaries in a tree on the
// left, the items of the chosen kind in a grid (or, for hierarchies such as subjects, in a
// tree) on the right. Items are edited in place and written at once, one cell at a time.
//
// The same window serves as a picker. An opener calls Init (or InitEx), then any of the
// setters, then Load (false: the operator may not use it, already told); then it shows the
// window. A confirmed pick sets ModalResult to 1 and hides the window, which keeps its state
// so that the opener can read grdPage's current row, treeRight's selected node or
// mstrNavIndex before it deletes the window.
#include "FlexGrid.h"
#include "TreeCtl.h"
#include "TypeSet.h"

#include <QDialog>
#include "Guarded.h"

class ControlItem;
class DbAdo;
class FlexGridView;
class QAction;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TreeCtlView;

// One entry of a right-button menu: a rule before it when separatorBefore.
struct TypeSetMenuEntry
{
    QString caption;
    int id = 0;
    bool separatorBefore = false;
    bool checked = false;
};

class dlgTypeSet : public QDialog
{
    Q_OBJECT
public:
    explicit dlgTypeSet(QWidget *parent = nullptr);
    ~dlgTypeSet() override;

    // 2 after Init, InitEx or SetParm; 1 once the user confirmed a pick.
    int ModalResult = 0;
    DbAdo *mDbAdo = nullptr;
    QString mstrNavIndex;  // ticked kinds: "3,12"
    int mlngMsgID = 0;     // the opener's command, a second right (0 none)

    FlexGrid grdPage;
    TreeCtl treeNavigate;
    TreeCtl treeRight;

    void Init(const QString &strKey, DbAdo *db, const QString &strTableName = QString(), bool bShowNav = false);
    // A typed list of the configuration database by its TypeList ID (28: report templates,
    // strCu the analysis' key). False when TypeList has no such row.
    bool InitEx(int lTypeID, const QString &strCu = QString());
    void SetMsgID(int lMsgID) { mlngMsgID = lMsgID; }
    void SetParm(bool bShowCheck, const QString &strNavIndex);
    void SetReadMode() { m_readMode = true; }
    void SetGridShowTree(int lGridShowTree) { m_treeMode = lGridShowTree; }
    void SetParentInfo(QWidget *frmParent, ControlItem *contItem = nullptr);

    // Lays the window out for its mode and shows the start kind. False when the operator
    // lacks the editor's right (the refusal was shown); the window must then not be shown.
    bool Load();

    Q_INVOKABLE void WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());
    // A toolbar button by key ("Add", "Delete", "OK", ...).
    void ButtonClick(const QString &key);
    // True when a selected row must not be deleted (told to the user).
    bool IsNotCanDel(FlexGrid &grid, int lCurTypeID);
    void IndexAddDlg(TreeCtl &treeIndex, DbAdo &db, int lAddType = 0);
    void IndexEdit(TreeCtl &treeIndex, DbAdo &db, const QString &sTblChild = QString());

    // The entries of the right-button menu (0 item grid, 2 kind tree, 3 item tree).
    QList<TypeSetMenuEntry> PopupEntries(int menu) const;
    void ShowPopupMenu(int menu);

    // A click on a kind node, as the user's.
    void SelectKind(const TreeNodePtr &node);

    QString KindKey() const { return m_kindKey; }
    QString ItemTable() const { return m_itemTable; }
    int GridType() const { return m_gridType; }
    int ShowCode() const { return m_showCode; }
    bool PickerMode() const { return m_pickerMode; }
    QAction *Button(const QString &key) const;
    FlexGridView *GridView() const { return m_gridView; }
    TreeCtlView *NavView() const { return m_navView; }
    TreeCtlView *ItemTreeView() const { return m_itemView; }
    QString SettingShowCode() const { return QStringLiteral("dlgTypeSetShowCode"); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

private:
    void buildUi();
    void procType(int oper);
    void confirm(bool takeTicked);
    void exitWindow();
    void unload();
    // The one question before the window goes (Esc, the close box, 退出): a cell being typed
    // in is taken and an unfinished new entry is given up or kept (false: the window stays).
    bool mayClose();
    void loadKindLayout(int kindNo);
    void loadItems(const QString &sql);
    void paintColourSwatches();
    void paintColourSwatch(int row, int col);
    void onBeforeEdit(int row, int col, bool &cancel);
    void onValidateEdit(int row, int col, bool &cancel);
    void onAfterEdit(int row, int col);
    void onCellButton(int row, int col);
    void onNavExpand(const TreeNodePtr &node);
    void onItemExpand(const TreeNodePtr &node);
    void onItemDblClick();
    void runAdminCommand(int id);
    bool adminRefused() const;
    // The items of a kind are its rows (ObjID) of a shared table.
    bool itemsByKind() const;
    qint64 rowId(int row) const;
    void tell(const QString &text);
    // Whether operation oper (2 add, 3 change, 4 delete) is refused to the operator logged in
    // now, who may not be the one who opened the window: the dictionaries' right, then the
    // window's own (told).
    bool refused(int oper) const;

    QString m_kindKey;
    QString m_itemTable;
    QString m_initTable;  // the table the opener named
    QString m_kindTable = QStringLiteral("Pub_TypeList");
    int m_gridType = 0;
    QString m_kindCode, m_kindName;
    bool m_showNav = false;
    bool m_colsResized = false;
    bool m_typedList = false;
    bool m_reportTemplates = false;
    bool m_checkMode = false;
    Guarded<QWidget> m_parentForm;
    ControlItem *m_parentField = nullptr;
    bool m_pickerMode = false;
    int m_treeMode = 0;
    int m_showCode = 1;
    bool m_readMode = false;
    bool m_loaded = false;
    bool m_unloaded = false;

    QToolBar *m_bar = nullptr;
    QSplitter *m_split = nullptr;
    QStackedWidget *m_right = nullptr;
    FlexGridView *m_gridView = nullptr;
    TreeCtlView *m_navView = nullptr;
    TreeCtlView *m_itemView = nullptr;
    QHash<QString, QAction *> m_buttons;
    QAction *m_addSibling = nullptr;
    QAction *m_addChild = nullptr;
};
