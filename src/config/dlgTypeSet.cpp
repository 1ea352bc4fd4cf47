/*
 * Maintains lists of typed entries in a window with a tree of kinds on the left and, on the right,
 * the chosen kind's entries as a grid or as a tree. An opener calls Init or InitEx, adds SetParm
 * or SetParentInfo where needed, then Load, which fills the kind tree and hands the starting node
 * to SelectKind. SelectKind settles the key, table and grid layout of the kind shown, and the cell
 * handlers, moves and deletes work from that shared state. Popup commands go through WinCmdMsg,
 * and toolbar clicks reach it or procType by way of ButtonClick. ModalResult tells a confirmed
 * pick, 1, from any other end, and only the other ends ask about unfinished rows and save the
 * settings at once.
 */
#include "dlgTypeSet.h"

#include "TypeSetRows.h"

#include "DbAdo.h"
#include "FlexGridView.h"
#include "FormUtils.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "TreeCtlView.h"
#include "TypeSetEx.h"
#include "TypeSetRows.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgGridSet.h"
#include "dlgInputEx.h"
#include "dlgPerm.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlOrderTotals.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSoftParm.h"
#include "mdlString.h"
#include "mdlSysData.h"
#include "mdlSystemFunc.h"

#include <QCloseEvent>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Besides naming the window, this text begins the key under which the divider position is stored,
// so changing it loses the positions already saved.
const QString kWin = QStringLiteral("dlgTypeSet");
// The right number this window asks for itself. refused() tests it together with mlngMsgID, so an
// operator needs both when the opener has set one.
constexpr int kRight = 1182;

// The item a node of the item tree stands for: its ID and the row of its table.
RecordsetPtr rowOf(DbAdo &db, const QString &table, int id)
{
    // A table name cannot be bound as a parameter the way the ID is, so it must pass SqlName::Make
    // before it is joined into the statement. A refused name gives null, and a missing row gives a
    // recordset at Eof, so the caller has to test for both.
    const std::optional<SqlName> t = SqlName::Make(table);
    if (!t)
        return nullptr;
    return db.OpenRecordsetParams(QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where ID=?"), {id});
}
}  // namespace

dlgTypeSet::dlgTypeSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("类别维护"));
    grdPage.SetName(QStringLiteral("grdPage"));
    treeNavigate.SetName(QStringLiteral("treeNavigate"));
    treeRight.SetName(QStringLiteral("treeRight"));
    grdPage.SetRows(grdPage.FixedRows());
    buildUi();
}

dlgTypeSet::~dlgTypeSet()
{
    // Covers a window that is destroyed without closeEvent or done having unloaded it, as after a
    // confirmed pick. The m_unloaded flag keeps the settings from being saved a second time.
    unload();
    // The views go before the grids and trees they show, which are members.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void dlgTypeSet::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("tbrTop"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The order here is the order on the toolbar. The key serves as object name, as key in
    // m_buttons and as the argument of ButtonClick, so the three must stay the same text. The last
    // field is only the starting state: Load shows or hides some buttons by mode.
    const struct
    {
        const char *key;
        const char *caption;
        bool shown;
    } buttons[] = {{"Add", "增加", true},         {"Edit", "修改", false},        {"Delete", "删除", true},
                   {"Export", "导出", true},      {"Top", "顶部", true},          {"Up", "向上", true},
                   {"Down", "向下", true},        {"Bottom", "底部", true},       {"Save", "保存", false},
                   {"PrintPreview", "打印", false}, {"Cancel", "取消", false},      {"Set", "设置", false},
                   {"OK", "确定", false},         {"Select", "选择", false},      {"Exit", "退出", true}};
    for (const auto &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        if (key == QLatin1String("Set"))
            m_bar->addSeparator()->setVisible(false);
        QAction *a = m_bar->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(key);
        a->setVisible(b.shown);
        // The key is captured by value because the lambda outlives this turn of the loop, in which
        // key is a local variable.
        connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
        m_buttons.insert(key, a);
    }
    // The "Add" button's menu: a sibling or a child node of the item tree.
    auto *addMenu = new QMenu(this);
    m_addSibling = addMenu->addAction(QStringLiteral("增加同级"));
    m_addSibling->setObjectName(QStringLiteral("Add"));
    m_addChild = addMenu->addAction(QStringLiteral("增加下级"));
    m_addChild->setObjectName(QStringLiteral("AddChild"));
    // The last argument picks the place of the new node: 0 puts it beside the selected node, 1
    // below it. The connection is tested first because IndexAddDlg takes it by reference.
    connect(m_addSibling, &QAction::triggered, this, [this] {
        if (mDbAdo)
            IndexAddDlg(treeRight, *mDbAdo, 0);
    });
    connect(m_addChild, &QAction::triggered, this, [this] {
        if (mDbAdo)
            IndexAddDlg(treeRight, *mDbAdo, 1);
    });
    m_buttons.value(QStringLiteral("Add"))->setMenu(addMenu);
    lay->addWidget(m_bar);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("elcMain"));
    m_navView = new TreeCtlView(&treeNavigate, m_split);
    // Both views stay in this stack for the life of the window; SelectKind brings one to the front
    // according to m_treeMode.
    m_right = new QStackedWidget(m_split);
    m_gridView = new FlexGridView(&grdPage, m_right);
    m_itemView = new TreeCtlView(&treeRight, m_right);
    m_right->addWidget(m_gridView);
    m_right->addWidget(m_itemView);
    m_split->addWidget(m_navView);
    m_split->addWidget(m_right);
    m_split->setStretchFactor(1, 1);
    lay->addWidget(m_split, 1);
    resize(760, 480);

    connect(&treeNavigate, &TreeCtl::NodeClick, this, [this](const TreeNodePtr &n) { SelectKind(n); });
    connect(&treeNavigate, &TreeCtl::Expand, this, [this](const TreeNodePtr &n) { onNavExpand(n); });
    connect(&treeRight, &TreeCtl::Expand, this, [this](const TreeNodePtr &n) { onItemExpand(n); });
    connect(&treeRight, &TreeCtl::DblClick, this, [this] { onItemDblClick(); });
    // Button 2 opens a popup, and the number passed on selects the case in PopupEntries: 2 for the
    // kind tree, 3 for the item tree and 0 for the grid.
    connect(&treeNavigate, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(2);
    });
    connect(&treeRight, &TreeCtl::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(3);
    });
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    // The three edit signals share the work. BeforeEdit may refuse to open the cell, ValidateEdit
    // writes the typed text and may refuse it, and AfterEdit writes the two columns whose number
    // is read from the finished cell.
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool &cancel) { onBeforeEdit(r, c, cancel); });
    connect(&grdPage, &FlexGrid::ValidateEdit, this,
            [this](int r, int c, bool &cancel) { onValidateEdit(r, c, cancel); });
    connect(&grdPage, &FlexGrid::AfterEdit, this, [this](int r, int c) { onAfterEdit(r, c); });
    connect(&grdPage, &FlexGrid::CellButtonClick, this, [this](int r, int c) { onCellButton(r, c); });
    // Remembers that the user changed a width, so that SelectKind saves the widths of the outgoing
    // layout only when there is something to save.
    connect(&grdPage, &FlexGrid::AfterUserResize, this, [this](int, int) { m_colsResized = true; });
}

// An unknown key gives null, and callers here use the result without testing it, so a key they ask
// for must be in buildUi's table.
QAction *dlgTypeSet::Button(const QString &key) const { return m_buttons.value(key); }

// An empty strKey reopens the kind that unload stored under ObjID. The table name is kept twice
// because SelectKind overwrites m_itemTable with that of the kind, while m_initTable still holds
// what the opener asked for. The connection is kept as a pointer and must stay alive while the
// window is in use.
void dlgTypeSet::Init(const QString &strKey, DbAdo *db, const QString &strTableName, bool bShowNav)
{
    m_kindKey = strKey.isEmpty() ? ReadSetting(QStringLiteral("ObjID"), QString()).toString() : strKey;
    m_showNav = bShowNav;
    m_itemTable = strTableName;
    m_initTable = strTableName;
    m_kindTable = QStringLiteral("Pub_TypeList");
    mDbAdo = db;
    m_typedList = false;
    ModalResult = 2;
}

// Sets the window up from one row of TypeList in the system database instead of from the opener's
// arguments. It returns false when there is no connection or no such row, and then the window has
// no kind table or layout to work with.
bool dlgTypeSet::InitEx(int lTypeID, const QString &strCu)
{
    mDbAdo = gDbSys.get();
    if (!mDbAdo)
        return false;
    RecordsetPtr rs = mDbAdo->OpenRecordsetParams(QStringLiteral("Select * From TypeList Where ID=?"), {lTypeID});
    if (!rs || rs->Eof())
        return false;
    m_kindCode = Vb::CStr(rs->Value(QStringLiteral("Code")));
    m_kindName = Vb::CStr(rs->Value(QStringLiteral("Name")));
    m_itemTable = Vb::CStr(rs->Value(QStringLiteral("TableName")));
    m_kindTable = Vb::CStr(rs->Value(QStringLiteral("TableGroup")));
    m_gridType = int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("GridType")))));
    m_showNav = true;
    // Type 28 is the one case where strCu is used: it names the starting node, and
    // m_reportTemplates makes Load filter the kind tree by RptStrIndex. For other types strCu is
    // ignored.
    if (lTypeID == 28) {
        m_reportTemplates = true;
        m_kindKey = strCu;
    }
    // The layout is built here because SelectKind does not touch it for a typed list: the kinds of
    // such a list share one table and one grid type.
    InitGridByType(grdPage, m_gridType, true, 0);
    m_typedList = true;
    ModalResult = 2;
    return true;
}

// In check mode strNavIndex holds the nodes to tick when Load runs. confirm(true) later overwrites
// the same field with the nodes ticked by the user, so it carries the answer back as well.
void dlgTypeSet::SetParm(bool bShowCheck, const QString &strNavIndex)
{
    m_checkMode = bShowCheck;
    mstrNavIndex = strNavIndex;
    ModalResult = 2;
}

// Picker mode adds the Select button and a matching entry at the head of the grid's popup; both
// end in confirm(false).
void dlgTypeSet::SetParentInfo(QWidget *frmParent, ControlItem *contItem)
{
    m_parentForm.Reset(frmParent);
    m_parentField = contItem;
    m_pickerMode = true;
}

// Must follow Init or InitEx, since it reads the key, table and connection they set. On a refused
// right it returns false before m_loaded is set, so unload later saves nothing for a window that
// never opened.
bool dlgTypeSet::Load()
{
    if (CheckPermDenied(kRight, 1))
        return false;
    // Operation 3 is the right to change. Without it for the opener's number the whole grid is
    // closed to editing, while m_readMode is dealt with further down, where the buttons are hidden
    // too.
    if (mlngMsgID > 0 && IsPermDenied(mlngMsgID, 3))
        grdPage.SetEditable(FlexGrid::edNone);
    else if (!m_readMode)
        grdPage.SetEditable(FlexGrid::edKbdMouse);
    m_showCode = ReadSetting(SettingShowCode(), 1).toInt();
    LoadFormPosEx(this, m_kindKey);
    InitToolbarIcons(m_bar);

    // The toolbar by mode.
    QAction *add = Button(QStringLiteral("Add"));
    // In tree mode 1 the Add button keeps its menu, reduced to the child entry. Otherwise the menu
    // is taken off, so that a click goes straight to ButtonClick.
    if (m_treeMode == 1) {
        Button(QStringLiteral("Edit"))->setVisible(true);
        m_addChild->setVisible(true);
        m_addSibling->setVisible(false);
    } else {
        add->setMenu(nullptr);
    }

    // The tag carries the name of the table behind a tree. IndexAddDlg depends on this, as it
    // reads the table from the tree it is given.
    treeNavigate.SetTag(m_kindTable);
    if (mDbAdo && !m_kindTable.isEmpty()) {
        bool codes = false;
        const QString ids = m_reportTemplates ? gSoftParm().RptStrIndex : gSoftParm().StrIndex;
        LoadIndex(treeNavigate, *mDbAdo, nullptr, 0, codes, ids);
        ExpandNode(treeNavigate);
    }

    TreeNodePtr start = FindKindNode(treeNavigate, m_kindKey);
    if (!start && !m_showNav && !m_kindKey.isEmpty() && gDbAdo) {
        // A kind outside the product's list is shown on its own.
        const std::optional<TypeKind> kind = LoadTypeKind(*gDbAdo, TypeKindNumber(m_kindKey));
        if (kind) {
            m_kindCode = kind->code;
            m_kindName = kind->name;
            if (m_itemTable.isEmpty())
                m_itemTable = kind->table;
        }
        try {
            // If the tree rejects the node it throws before start is assigned. The error is
            // logged, start stays null, and the window opens with no kind selected.
            start = treeNavigate.Nodes().Add({}, TreeNodes::tvwLast, m_kindKey, m_kindName);
            start->SetTag(1);
        } catch (const TreeCtlError &e) {
            WriteErrLog(this, QStringLiteral("Form_Load"), m_kindKey, e.Description());
        }
    }
    // m_loaded is still false here, so SelectKind does not ask about unfinished rows during this
    // first selection.
    if (start) {
        treeNavigate.SetSelectedItem(start);
        SelectKind(start);
    }

    if (m_checkMode) {
        // The boxes are switched on before the ticks are set, and both come after LoadIndex
        // because the ticks need nodes to land on.
        treeNavigate.SetCheckboxes(true);
        SetSelectNodeIndex(treeNavigate, mstrNavIndex);
        Button(QStringLiteral("OK"))->setVisible(true);
    }
    Button(QStringLiteral("Select"))->setVisible(m_pickerMode);
    if (m_readMode) {
        for (const char *k : {"Add", "Edit", "Delete"})
            Button(QString::fromLatin1(k))->setVisible(false);
        grdPage.SetEditable(FlexGrid::edNone);
    }

    // Without the kind tree only the items are seen.
    if (m_showNav) {
        int state = 1;
        // The starting value 1 means the tree is visible, and unload stores 1 or 0 the same way.
        // The key must be put together exactly as in unload, or the saved position is not found
        // again; as it ends in m_kindKey, kinds have positions of their own.
        RegLoadSaveElasticPos(kWin + QStringLiteral("elcMain") + m_kindKey, m_split, 5, 0, state);
        m_navView->setVisible(state == 1);
    } else {
        m_navView->setVisible(false);
    }
    // A divider stored before the window was laid out would leave the entries shut.
    OpenSplitterPanes(m_split, 200, width());
    // Set last on purpose: until now SelectKind asks nothing, and mayClose and unload treat the
    // window as having nothing to keep.
    m_loaded = true;
    return true;
}

// Takes over the code, name, table and grid type recorded for kindNo and rebuilds the grid from
// them. Without a connection or a record for that number, the fields and the grid stay as they
// were.
void dlgTypeSet::loadKindLayout(int kindNo)
{
    if (!gDbAdo)
        return;
    const std::optional<TypeKind> kind = LoadTypeKind(*gDbAdo, kindNo);
    if (!kind)
        return;
    m_kindCode = kind->code;
    m_kindName = kind->name;
    m_itemTable = kind->table;
    m_gridType = kind->gridType;
    InitGridByType(grdPage, m_gridType, true, 0);
}

// Makes node the kind shown: it settles the table and layout first, then loads the entries. A null
// node or a missing connection changes nothing. Since the edit and delete handlers rely on
// m_kindKey, m_itemTable and m_gridType, these have to agree by the time the rows are loaded.
void dlgTypeSet::SelectKind(const TreeNodePtr &node)
{
    if (!node || !mDbAdo)
        return;
    // An unfinished new entry of the kind shown is not dropped unasked; kept, its kind stays.
    if (m_loaded && node->Key() != m_kindKey && !ReleaseListRows(grdPage, {QStringLiteral("Name")})) {
        // The click has already moved the tree's selection, so it is put back on the kind whose
        // rows are still in the grid.
        if (const TreeNodePtr current = treeNavigate.Nodes().Find(m_kindKey))
            treeNavigate.SetSelectedItem(current);
        return;
    }
    try {
        // Taken before m_gridType is overwritten, because the widths now in the grid must be saved
        // under the number of the layout they belong to.
        const int previousGridType = m_gridType;
        m_kindKey = node->Key();
        QString sql;
        if (m_typedList) {
            setWindowTitle(m_kindName + QLatin1Char('[') + node->Text() + QLatin1Char(']'));
            sql = TypeItemsSql(m_itemTable, m_kindKey, true);
        } else {
            setWindowTitle(node->Text());
            grdPage.SetRows(grdPage.FixedRows());
            // Every kind lists its own table in its own layout, whatever was shown before.
            const std::optional<TypeKind> kind =
                gDbAdo ? LoadTypeKind(*gDbAdo, TypeKindNumber(m_kindKey)) : std::nullopt;
            // The kind's own record decides the layout. Without one the layout in use is kept, and
            // when that is still 0, as on a first selection, kTypeDetailGridType is used.
            const int gridType = kind ? kind->gridType : (m_gridType ? m_gridType : kTypeDetailGridType);
            // This has to run before InitGridByType, which sets the grid up for the new layout. A
            // previous type of 0 means no layout was in use yet, so there is nothing to save.
            if (gridType != previousGridType && m_colsResized && previousGridType) {
                SaveGridColWidth(&grdPage, previousGridType);
                m_colsResized = false;
            }
            if (kind) {
                m_kindCode = kind->code;
                m_kindName = kind->name;
                m_itemTable = kind->table;
                m_gridType = kind->gridType;
                InitGridByType(grdPage, m_gridType, true, 0);
            } else if (gridType != previousGridType || grdPage.Cols() <= grdPage.FixedCols()) {
                // With no record for the kind, the grid is rebuilt only when the layout changes or
                // when it has no columns beyond the fixed ones.
                m_gridType = gridType;
                InitGridByType(grdPage, m_gridType, true, 0);
            }
            // An opener that shows one kind without the tree may name a table of its own
            // (subjects, wage items); the shared table is the kind's to decide.
            if (!m_showNav && !m_initTable.isEmpty()
                && m_initTable.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) != 0)
                m_itemTable = m_initTable;
            if (m_itemTable.isEmpty())
                m_itemTable = QStringLiteral("Pub_TypeDetail");
            sql = TypeItemsSql(m_itemTable, m_kindKey, false);
        }
        if (m_treeMode != 0) {
            m_right->setCurrentWidget(m_itemView);
            treeRight.SetTag(m_itemTable);
            // The tree is emptied first so that the roots of the last load do not stay beside the
            // new ones. The null parent asks LoadIndex for the top level, and onItemExpand loads
            // what lies below a node when it is opened.
            ClearTree(treeRight);
            bool codes = true;
            LoadIndex(treeRight, *mDbAdo, nullptr, 0, codes);
        } else {
            m_right->setCurrentWidget(m_gridView);
            if (!sql.isEmpty())
                loadItems(sql);
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"), QString::fromUtf8(e.what()));
    }
}

void dlgTypeSet::loadItems(const QString &sql)
{
    LoadGridBySQL(grdPage, *mDbAdo, sql, true, 0, true);
    // A table without one of these columns gives a negative index and the step is skipped. In the
    // lists, the number after # is stored and the words are shown: choosing 入库类 stores 1 and 出库类
    // stores -1. The "..." entry gives a button, which onCellButton answers.
    const int change = grdPage.ColIndex(QStringLiteral("ChangeType"));
    if (change >= 0)
        grdPage.SetColComboList(change, QStringLiteral("|#0;借入借出|#1;还入还出"));
    const int inOut = grdPage.ColIndex(QStringLiteral("InOutType"));
    if (inOut >= 0)
        grdPage.SetColComboList(inOut, QStringLiteral("|#1;入库类|#-1;出库类"));
    const int file = grdPage.ColIndex(QStringLiteral("FileName"));
    if (file >= 0)
        grdPage.SetColComboList(file, QStringLiteral("..."));
    InitGridComboList(grdPage, m_gridType, false);
    // Comes after the rows are loaded, because the colours are set cell by cell from the numbers
    // in them.
    paintColourSwatches();
}

void dlgTypeSet::paintColourSwatches()
{
    const int col = grdPage.ColIndex(QStringLiteral("BackColor"));
    if (col < 0)
        return;
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r)
        paintColourSwatch(r, col);
}

// The colour cell shows its colour, its number hidden in it. 0 is what a row stores until a
// colour is chosen: it shows in the grid's own colours, not as black; so does an empty cell.
void dlgTypeSet::paintColourSwatch(int row, int col)
{
    const QString text = grdPage.TextMatrix(row, col);
    const qint64 stored = text.trimmed().isEmpty() ? 0 : qint64(Vb::Val(text));
    // -1 tells the grid to use its own colours. An empty cell or the text "0" gives stored 0 and
    // so c = -1, while "255" gives c = 255.
    const qint64 c = stored == 0 ? -1 : stored;
    grdPage.SetCell(FlexGrid::cpForeColor, row, col, c);
    grdPage.SetCell(FlexGrid::cpBackColor, row, col, c);
}

void dlgTypeSet::onNavExpand(const TreeNodePtr &node)
{
    if (!mDbAdo)
        return;
    // The flag is read at each expansion, so nodes opened after the menu's switch follow the new
    // setting.
    bool codes = m_showCode == 1;
    LoadIndex(treeNavigate, *mDbAdo, node, 0, codes);
}

void dlgTypeSet::onItemExpand(const TreeNodePtr &node)
{
    if (!mDbAdo)
        return;
    bool codes = true;
    LoadIndex(treeRight, *mDbAdo, node, 0, codes);
}

void dlgTypeSet::onItemDblClick()
{
    const TreeNodePtr node = treeRight.SelectedItem();
    // Only a node without children counts as a pick; a double click on a group just returns.
    if (!node || node->Children() > 0)
        return;
    ModalResult = 1;
    hide();
    QDialog::done(QDialog::Accepted);
}

bool dlgTypeSet::itemsByKind() const
{
    // True when entries of several kinds lie in one table and ObjID tells them apart. New rows
    // must then be stored with their kind and deletes limited to it; a table used by one kind
    // alone needs neither.
    return m_typedList || m_itemTable.compare(QLatin1String("pub_typedetail"), Qt::CaseInsensitive) == 0;
}

// Gives 0 when the layout has no ID column or the cell is empty, as Val reads empty text as 0.
qint64 dlgTypeSet::rowId(int row) const
{
    const int c = grdPage.ColIndex(QStringLiteral("ID"));
    return c < 0 ? 0 : qint64(Vb::Val(grdPage.TextMatrix(row, c)));
}

void dlgTypeSet::tell(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }

// The operation numbers are shared with procType: 2 is add, 3 is change and 4 is delete. A
// mlngMsgID of 0 or less means the opener brought no right of its own, and only the window's is
// asked.
bool dlgTypeSet::refused(int oper) const
{
    return CheckPermDenied(kRight, oper) || (mlngMsgID > 0 && CheckPermDenied(mlngMsgID, oper));
}

void dlgTypeSet::onBeforeEdit(int row, int col, bool &cancel)
{
    // The key is lowered so that the spelling of a column's name does not matter. The system flag
    // is closed to editing, and the colour columns get the button that leads to onCellButton.
    const QString key = grdPage.ColKey(col).toLower();
    if (key == QLatin1String("issys"))
        cancel = true;
    else if (key == QLatin1String("forecolor") || key == QLatin1String("backcolor"))
        grdPage.SetComboList(QStringLiteral("..."));
    if (m_readMode)
        cancel = true;
    // A new row's cell adds, a stored row's changes.
    if (!cancel && refused(ListRowPending(grdPage, row) ? 2 : 3))
        cancel = true;
}

// Runs while the editor is still open, so the database is written before the grid accepts the
// text. Setting cancel refuses the entry. A stored row takes the branch for its column's type, and
// a pending row goes to StoreListRow as a whole.
void dlgTypeSet::onValidateEdit(int row, int col, bool &cancel)
{
    if (m_itemTable.isEmpty() || !mDbAdo)
        return;
    const QString typed = grdPage.EditText();
    // Unchanged text ends here, so merely passing through a cell causes no write and no question
    // about rights.
    if (typed == grdPage.TextMatrix(row, col))
        return;
    // Asked again at the write: the operator may have changed while the cell was typed in.
    if (refused(ListRowPending(grdPage, row) ? 2 : 3)) {
        cancel = true;
        return;
    }
    const qint64 id = rowId(row);
    const QString key = grdPage.ColKey(col);
    const QString lower = key.toLower();
    const QStringList required{QStringLiteral("Name")};
    if (ListRowPending(grdPage, row)) {
        // A new entry is stored once it has a name, with its kind and its short name.
        const int kindNo = TypeKindNumber(m_kindKey);
        const bool byKind = itemsByKind();
        QVariantMap extra;
        // The short name is derived from the trimmed name and handed over as an extra field, so
        // both are stored in the same step.
        if (key == QLatin1String("Name") && m_gridType == kTypeDetailGridType)
            extra.insert(QStringLiteral("SName"), GetPinyinCode(typed.trimmed()));
        StoreListRow(grdPage, *mDbAdo, row, col, typed, m_itemTable, required,
                     byKind ? QStringLiteral("ObjID") : QString(), kindNo, extra, cancel);
        return;
    }
    // onAfterEdit writes these two, because it takes the chosen number from the cell with
    // ValueMatrix once the edit is finished.
    if (key == QLatin1String("ChangeType") || key == QLatin1String("InOutType"))
        return;
    if (RefuseEmptyRequired(grdPage, row, col, typed, required, cancel))
        return;
    QString error;
    bool ok = true;
    const QString caption = grdPage.TextMatrix(0, col);
    if (lower == QLatin1String("forecolor") || lower == QLatin1String("backcolor")) {
        // A colour typed as its number, or emptied to take the colour away.
        QVariant value;
        // An emptied cell skips the number check and leaves value as an invalid QVariant, which is
        // what the write receives. Otherwise the number must be whole and within 0 to 16777215,
        // which is 2^24 - 1.
        if (!typed.trimmed().isEmpty()) {
            const std::optional<double> n = TakeWholeNumberInput(typed, caption, &error, 0, 16777215);
            if (!n) {
                RefuseListCell(grdPage, row, col, typed, error, cancel);
                return;
            }
            value = qint64(*n);
        }
        ok = WriteTypeItemValue(*mDbAdo, m_itemTable, id, key, value, &error);
    } else if (grdPage.ColDataType(col) == FlexGrid::dtLong || grdPage.ColDataType(col) == FlexGrid::dtDouble) {
        // A column with a list stores the number of the entry chosen.
        const std::optional<QVariant> value = TypeSetExCellValue(
            typed, grdPage.ColDataType(col), grdPage.ColComboList(col),
            NumberInputCaption(caption, QString::number(row - grdPage.FixedRows() + 1)), &error);
        // The message built for a refusal counts data rows from 1: with one fixed row, grid row 3
        // gives 3 - 1 + 1 = 3. Returning here leaves the database untouched.
        if (!value) {
            RefuseListCell(grdPage, row, col, typed, error, cancel);
            return;
        }
        // The editor's text is replaced by the value about to be written, so the cell ends up with
        // the number and not with the text as typed.
        grdPage.SetEditText(Vb::CStr(*value));
        ok = WriteTypeItemValue(*mDbAdo, m_itemTable, id, key, *value, &error);
    } else if (key == QLatin1String("Name") && m_gridType == kTypeDetailGridType) {
        QString initials;
        ok = WriteTypeItemName(*mDbAdo, m_itemTable, id, typed, true, &initials, &error);
        const int s = grdPage.ColIndex(QStringLiteral("SName"));
        // The short name is shown only after the write has succeeded, so the row does not display
        // initials that were not stored.
        if (ok && s >= 0)
            grdPage.SetTextMatrix(row, s, initials);
    } else {
        ok = WriteTypeItemValue(*mDbAdo, m_itemTable, id, key, typed, &error);
    }
    if (!ok) {
        // The cell keeps what is stored, and the user learns why.
        tell(error);
        cancel = true;
    }
}

// Serves only ChangeType and InOutType, and only for rows already stored; a pending row was
// handled by StoreListRow during validation.
void dlgTypeSet::onAfterEdit(int row, int col)
{
    if (m_itemTable.isEmpty() || !mDbAdo)
        return;
    const QString key = grdPage.ColKey(col);
    if ((key != QLatin1String("ChangeType") && key != QLatin1String("InOutType")) || ListRowPending(grdPage, row))
        return;
    QString error;
    if (!WriteTypeItemKind(*mDbAdo, m_itemTable, TypeKindNumber(m_kindKey), rowId(row), key,
                           int(grdPage.ValueMatrix(row, col)), &error))
        tell(error);
}

void dlgTypeSet::onCellButton(int row, int col)
{
    // A cell button is not an edit that onBeforeEdit can be relied on to stop, so read mode and a
    // closed grid are tested here again.
    if (m_itemTable.isEmpty() || !mDbAdo || m_readMode || grdPage.Editable() == FlexGrid::edNone)
        return;
    const QString key = grdPage.ColKey(col);
    const QString lower = key.toLower();
    const qint64 id = rowId(row);
    QString error;
    if (lower == QLatin1String("filename")) {
        const QString path = ShowOpenFileDialog(QString(), QStringLiteral("tab"));
        if (path.isEmpty())
            return;
        // The table receives only the base name taken from the path. The write comes first, so a
        // failure leaves the cell's text as it was.
        if (!WriteTypeItemValue(*mDbAdo, m_itemTable, id, key, TemplateBaseName(path), &error)) {
            tell(error);
            return;
        }
        if (path != grdPage.TextMatrix(row, col))
            grdPage.SetTextMatrix(row, col, path);
    } else if (lower == QLatin1String("forecolor") || lower == QLatin1String("backcolor")) {
        // Black is stored as 0, which is also what a row holds before any colour is chosen,
        // and so shows as no colour; a cancelled picker changes nothing. A colour is taken
        // away by emptying the cell.
        qint64 colour = 0;
        // Kept so that the cell can be put back if the colour is picked but the write then fails.
        const QString before = grdPage.TextMatrix(row, col);
        if (!PickGridColor(grdPage, row, col, colour))
            return;
        if (!WriteTypeItemValue(*mDbAdo, m_itemTable, id, key, colour, &error)) {
            grdPage.SetTextMatrix(row, col, before);
            tell(error);
            return;
        }
        grdPage.SetTextMatrix(row, col, QString::number(colour));
        // Only the background column is shown as a swatch, as in paintColourSwatches; the other
        // colour column keeps its plain number.
        if (lower == QLatin1String("backcolor"))
            paintColourSwatch(row, col);
    }
}

// ---- commands ---------------------------------------------------------------------------

bool dlgTypeSet::adminRefused() const
{
    // True means the command has to stop, and the user has then already been told why.
    if (IsAdministrator())
        return false;
    MsgBox(QStringLiteral("用户") + gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QChar(13)
               + QChar(13) + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
           MsgService::OKOnly, MsgService::Exclamation);
    return true;
}

// Handles two commands behind one administrator check: 5 refreshes Pub_TypeList from the system
// database, and the other, 1034, opens the permissions for the current table. After a refresh the
// user is asked to reopen the window, because the trees already loaded are not read again here.
void dlgTypeSet::runAdminCommand(int id)
{
    if (adminRefused())
        return;
    if (id == 5) {
        if (gDbSys && DBUpdateTableSysToAdo(*gDbSys, QStringLiteral("Pub_TypeList")))
            MsgBox(QStringLiteral("更新成功,请先关闭该窗体然后重新打开查看更新效果！"), MsgService::OKOnly,
                   MsgService::Information);
        return;
    }
    dlgPerm dlg(MainWindow::DialogParent());
    dlg.Init(QString(), gDbAdo.get());
    dlg.SetGroupSet(m_itemTable);
    dlg.exec();
}

// Command numbers come from PopupEntries and ButtonClick, so a number changed here must be changed
// there too. The first three are one less than the operation they start: 1 calls procType(2) to
// add and 3 calls procType(4) to delete. An unknown number does nothing.
void dlgTypeSet::WinCmdMsg(int iMsgID, const QVariant &wParam, const QVariant &lParam)
{
    (void)wParam;
    (void)lParam;
    try {
        switch (iMsgID) {
        case 1:
            procType(2);
            break;
        case 2:
            procType(3);
            break;
        case 3:
            procType(4);
            break;
        // The braces give dlg a scope of its own; without them the later case labels would jump
        // past its initialisation, which C++ does not allow.
        case 4: {
            dlgGridSet dlg(MainWindow::DialogParent());
            dlg.Init(&grdPage, m_gridType, 0, nullptr);
            dlg.exec();
            break;
        }
        case 5:
        case 1034:
            runAdminCommand(iMsgID);
            break;
        case 6:
            if (mDbAdo)
                IndexReName(treeNavigate, *mDbAdo, QString());
            break;
        case 7:
            confirm(false);
            break;
        case 8:
            // Only the flag changes here. onNavExpand reads it at the next expansion, and unload
            // stores it for the next opening.
            m_showCode = m_showCode == 1 ? 0 : 1;
            break;
        // 9 and 10 move within the item tree, 1041 and 1042 within the kind tree. In both pairs
        // the first number passes 0 for up and the second passes 1 for down.
        case 9:
        case 10:
            if (mDbAdo)
                IndexMove(treeRight, *mDbAdo, iMsgID == 9 ? 0 : 1);
            break;
        case 1035:
        case 1036:
            if (mDbAdo)
                IndexAddDlg(treeRight, *mDbAdo, iMsgID == 1035 ? 0 : 1);
            break;
        case 1037:
            ReportNotAvailable(1037, QStringLiteral("删除科目"), kWin);
            break;
        case 1038:
            if (mDbAdo)
                IndexEdit(treeRight, *mDbAdo, QString());
            break;
        case 1041:
        case 1042:
            if (mDbAdo)
                IndexMove(treeNavigate, *mDbAdo, iMsgID == 1041 ? 0 : 1);
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("WinCmdMsg"), QString::number(iMsgID), QString::fromUtf8(e.what()));
    }
}

void dlgTypeSet::ButtonClick(const QString &key)
{
    const bool tree = m_treeMode != 0;
    try {
        if (key == QLatin1String("Add"))
            tree ? WinCmdMsg(1035) : procType(2);
        else if (key == QLatin1String("Edit"))
            tree ? WinCmdMsg(1038) : procType(2);
        else if (key == QLatin1String("Delete"))
            tree ? WinCmdMsg(1037) : procType(4);
        else if (key == QLatin1String("Top") || key == QLatin1String("Up") || key == QLatin1String("Down")
                 || key == QLatin1String("Bottom")) {
            // The tree commands know only a direction, so Top counts as up and Bottom as down. The
            // grid below tells all four moves apart.
            const bool up = key == QLatin1String("Top") || key == QLatin1String("Up");
            if (tree) {
                WinCmdMsg(up ? 1041 : 1042);
            } else if (mDbAdo && !refused(3)) {
                // The last choice needs no test: the outer condition lets only four keys in, so
                // what remains is Bottom.
                const int type = key == QLatin1String("Top")  ? GridMoveTop
                                 : key == QLatin1String("Up") ? GridMoveUp
                                 : key == QLatin1String("Down") ? GridMoveDown
                                                                : GridMoveBottom;
                ProcGridMove(grdPage, type, true, mDbAdo, m_itemTable);
            }
        } else if (key == QLatin1String("Export")) {
            // The same rights as its delete: the dictionaries' command, then the window's.
            if (!tree && !ExportRefused(kRight) && !(mlngMsgID > 0 && ExportRefused(mlngMsgID)))
                ExportGrid(this, grdPage, windowTitle());
        } else if (key == QLatin1String("OK")) {
            confirm(!tree);
        } else if (key == QLatin1String("Select")) {
            confirm(false);
        } else if (key == QLatin1String("Exit")) {
            exitWindow();
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("tbrTop_ButtonClick"), key, QString::fromUtf8(e.what()));
    }
}

// The base class's done is called directly, so neither mayClose nor unload runs and the opener can
// still read the selection. The settings are then saved when the window is destroyed. The ticks
// are read only when takeTicked is set; otherwise mstrNavIndex stays as it was.
void dlgTypeSet::confirm(bool takeTicked)
{
    if (takeTicked)
        mstrNavIndex = GetSelectNodeIndex(treeNavigate);
    ModalResult = 1;
    hide();
    QDialog::done(QDialog::Accepted);
}

void dlgTypeSet::exitWindow()
{
    // Other windows read the units, currencies and business options this window may change.
    if (m_treeMode == 0)
        InitSysParms();
    MainWindow::CloseWindow(this);
}

// oper names both the right that is asked and the action that follows. Exceptions end here in the
// error log, so callers do not learn of a failure.
void dlgTypeSet::procType(int oper)
{
    try {
        if (m_treeMode == 1) {
            if (CheckPermDenied(kRight, oper) || !mDbAdo)
                return;
            if (oper == 2)
                IndexAddDlg(treeRight, *mDbAdo, 0);
            else if (oper == 4)
                GridDelFromDB(grdPage, *mDbAdo, m_itemTable, false, false);
            return;
        }
        if (refused(oper) || !mDbAdo || m_itemTable.isEmpty())
            return;
        const int kindNo = TypeKindNumber(m_kindKey);
        const bool byKind = itemsByKind();
        if (oper == 2) {
            // The new entry comes last, selected, in edit; it is stored once it has a name.
            AddListRow(grdPage, {QStringLiteral("Name")}, {});
        } else if (oper == 4) {
            // When DropListRows reports that it dealt with the request, the command ends and
            // nothing is deleted from the database.
            if (DropListRows(grdPage))
                return;
            // The check for entries in use has to come before GridDelFromDB, since it is what can
            // still stop the delete.
            if (IsNotCanDel(grdPage, kindNo))
                return;
            // In a shared table the extra condition confines the delete to the kind shown: kind 12
            // gives "ObjID=12". A table of the kind's own gets an empty condition.
            GridDelFromDB(grdPage, *mDbAdo, m_itemTable, false, false,
                          byKind ? QStringLiteral("ObjID=") + QString::number(kindNo) : QString());
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("ProcType"), QString::number(oper), QString::fromUtf8(e.what()));
    }
}

// True forbids the delete, and the user has then been told the reason. Only kAssetKeeperKind is
// checked; for other kinds, or without a Name column to look up, the answer is false.
bool dlgTypeSet::IsNotCanDel(FlexGrid &grid, int lCurTypeID)
{
    if (lCurTypeID != kAssetKeeperKind || !mDbAdo)
        return false;
    // Every row about to go is checked, not only the current one.
    QStringList names;
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    if (nameCol < 0)
        return false;
    // The bounds test leaves out the heading rows and any index past the end, so only names of
    // real entries are looked up.
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int r = grid.SelectedRow(i);
        if (r >= grid.FixedRows() && r < grid.Rows())
            names << grid.TextMatrix(r, nameCol);
    }
    // With no usable selected row, the current row is the one to check.
    if (names.isEmpty() && grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows())
        names << grid.TextMatrix(grid.Row(), nameCol);
    // An empty result alone would look like "not in use" even when the lookup failed. The flag
    // keeps the two apart, and a failed lookup refuses the delete.
    bool ok = true;
    const QString inUse = TypeItemInUse(*mDbAdo, lCurTypeID, names, &ok);
    if (!ok) {
        tell(QStringLiteral("不能检查保管员是否还有在保管的资产，没有删除。"));
        return true;
    }
    if (inUse.isEmpty())
        return false;
    tell(KeeperInUseText(inUse));
    return true;
}

// Adds a node in steps that depend on each other: the dialog creates the row, the row is then
// linked to its parent, the node is added to the tree, and the order numbers are rewritten.
// lAddType 1 means below the selected node; any other value means beside it.
void dlgTypeSet::IndexAddDlg(TreeCtl &treeIndex, DbAdo &db, int lAddType)
{
    try {
        // An empty tree has no node to stand beside or below, so a root group is created instead.
        if (treeIndex.Nodes().Count() == 0) {
            AddRootGroup(treeIndex, db);
            return;
        }
        const TreeNodePtr selected = treeIndex.SelectedItem();
        // A sibling shares the selected node's parent. For a selected root that parent is null, as
        // it is when nothing is selected, and both cases end in the refusal below.
        const TreeNodePtr parent = lAddType == 1 ? selected : (selected ? selected->Parent() : nullptr);
        if (!parent) {
            MsgBox(QStringLiteral("该节点为根节点，不能增加同级节点！"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        // The parent is read again from the table, so a node whose row has since gone gets no
        // children.
        RecordsetPtr parentRow = rowOf(db, treeIndex.Tag(), GetNodeKeyID(parent->Key()));
        if (!parentRow || parentRow->Eof())
            return;
        // The tag holds a node's level, and a new node gets its parent's level plus one. A parent
        // at level 4 can still take a child at level 5, but a parent at level 5 is refused.
        const int depth = int(Vb::Val(Vb::CStr(parent->Tag())));
        if (depth == 5) {
            MsgBox(QStringLiteral("当前目录已是最底层，不能在此下面增加目录："));
            return;
        }
        dlgInputEx dlg(MainWindow::DialogParent());
        dlg.SetDbAdo(&db);
        dlg.InitEx(2, m_gridType, int(Vb::Val(Vb::CStr(parentRow->Value(QStringLiteral("ID"))))), &treeIndex,
                   parentRow, 0);
        dlg.exec();
        // Anything but a result of 1 with a recordset means no new row to place, so the tree is
        // left alone.
        if (dlg.mRet() != 1 || !dlg.Ctl().mAdoRs)
            return;
        Recordset &added = *dlg.Ctl().mAdoRs;
        const int newId = int(Vb::Val(Vb::CStr(added.Value(QStringLiteral("ID")))));
        const QString text =
            Vb::CStr(added.Value(QStringLiteral("Code"))) + QLatin1Char('|') + Vb::CStr(added.Value(QStringLiteral("Name")));
        const std::optional<SqlName> t = SqlName::Make(treeIndex.Tag());
        if (!t)
            return;
        const int parentId = GetNodeKeyID(parent->Key());
        // This update is what hangs the new row under its parent. If it fails, the error is logged
        // and no node is added, so the tree does not show a place the table does not hold.
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() + QStringLiteral(" set ParentID=? Where ID=?"),
                                 {parentId, newId})) {
            WriteErrLog(QStringLiteral("mdlIndex"), QStringLiteral("IndexAdd"), QString(), db.LastError());
            return;
        }
        // The key is the ID followed by K, so ID 17 becomes "17K", and GetNodeKeyID gets the
        // number back from it. The text joins code and name with a bar, as in "101|Name".
        const TreeNodePtr node = treeIndex.Nodes().Add(parent, TreeNodes::tvwChild, QString::number(newId) + QLatin1Char('K'),
                                                       text, 1, 2);
        node->SetTag(depth + 1);
        treeIndex.SetSelectedItem(node);
        // Runs after the node is added so that the new entry is among the parent's children when
        // they are numbered.
        RenumberOrderNo(treeIndex, parent, db);
    } catch (const std::exception &e) {
        WriteErrLog(QStringLiteral("mdlIndex"), QStringLiteral("IndexAdd"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgTypeSet::IndexEdit(TreeCtl &treeIndex, DbAdo &db, const QString &sTblChild)
{
    IndexReName(treeIndex, db, sTblChild);
}

// Returns a popup's entries as data and leaves showing them to ShowPopupMenu. After the caption
// come the WinCmdMsg number, whether a separator goes before the entry, and whether it is ticked.
// An unknown menu number gives an empty list.
QList<TypeSetMenuEntry> dlgTypeSet::PopupEntries(int menu) const
{
    QList<TypeSetMenuEntry> e;
    switch (menu) {
    case 0:
        if (m_pickerMode)
            e << TypeSetMenuEntry{QStringLiteral("选择"), 7};
        e << TypeSetMenuEntry{QStringLiteral("增加"), 1} << TypeSetMenuEntry{QStringLiteral("删除"), 3}
          << TypeSetMenuEntry{QStringLiteral("显示隐藏列"), 4, true};
        // The permissions entry appears for this one table only, and the comparison is
        // case-sensitive. Its number leads to runAdminCommand, where the administrator check is
        // made.
        if (m_itemTable == QLatin1String("JXC_CK"))
            e << TypeSetMenuEntry{QStringLiteral("用户仓库权限设置"), 1034};
        break;
    case 2:
        e << TypeSetMenuEntry{QStringLiteral("显示编码"), 8, false, m_showCode != 0}
          << TypeSetMenuEntry{QStringLiteral("重命名"), 6, true} << TypeSetMenuEntry{QStringLiteral("上移"), 1041, true}
          << TypeSetMenuEntry{QStringLiteral("下移"), 1042};
        break;
    case 3:
        e << TypeSetMenuEntry{QStringLiteral("增加同级科目"), 1035} << TypeSetMenuEntry{QStringLiteral("增加下级科目"), 1036}
          << TypeSetMenuEntry{QStringLiteral("删除科目"), 1037} << TypeSetMenuEntry{QStringLiteral("修改科目"), 1038}
          << TypeSetMenuEntry{QStringLiteral("科目上移"), 9, true} << TypeSetMenuEntry{QStringLiteral("科目下移"), 10, true};
        break;
    default:
        break;
    }
    return e;
}

void dlgTypeSet::ShowPopupMenu(int menu)
{
    try {
        QMenu popup(this);
        popup.setObjectName(QStringLiteral("Popup"));
        for (const TypeSetMenuEntry &e : PopupEntries(menu)) {
            if (e.separatorBefore)
                popup.addSeparator();
            QAction *a = popup.addAction(e.caption);
            a->setData(e.id);
            if (e.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
        // exec returns null when the menu is dismissed. The chosen action belongs to popup, a
        // local object, so its number is read before the block ends.
        if (QAction *chosen = popup.exec(QCursor::pos()))
            WinCmdMsg(chosen->data().toInt());
    } catch (const std::exception &e) {
        WriteErrLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"), QString(), QString::fromUtf8(e.what()));
    }
}

// ---- closing ----------------------------------------------------------------------------

void dlgTypeSet::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when a cell is refused or the user keeps an
    // unfinished row.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // Saving comes before the base class hides the window, because unload asks whether the kind
    // tree is visible, and a child of a hidden window is not.
    unload();
    QDialog::closeEvent(event);
}

void dlgTypeSet::done(int r)
{
    // A confirmed pick keeps the window's state for its opener; any other end unloads.
    if (ModalResult != 1) {
        // Returning without calling the base class leaves the dialog open. Escape also arrives
        // here, since QDialog::reject calls done.
        if (!mayClose())
            return;
        unload();
    }
    QDialog::done(r);
}

bool dlgTypeSet::mayClose()
{
    // QDialog::closeEvent gets back to done through reject. By then m_unloaded is set, so the
    // question is not asked a second time.
    if (!m_loaded || m_unloaded)
        return true;
    // A cell still being typed in is written (or refused, and the window stays) first.
    if (grdPage.IsEditing() && !grdPage.CommitEdit())
        return false;
    // The list is asked only after the open cell has been committed, since that commit may give a
    // new row its name and so complete it.
    return ReleaseListRows(grdPage, {QStringLiteral("Name")});
}

void dlgTypeSet::unload()
{
    if (!m_loaded || m_unloaded)
        return;
    // Set before the saving starts, so a second call from done or the destructor returns at once.
    m_unloaded = true;
    SaveFormPosEx(this, m_kindKey);
    // This is the key Init falls back on when it is opened without one.
    WriteSetting(QStringLiteral("ObjID"), m_kindKey);
    WriteSetting(SettingShowCode(), m_showCode);
    // With the kind tree the divider and the tree's visibility are stored; without it the column
    // widths are, provided a layout is in use.
    if (m_showNav)
        RegSaveElasticPos(kWin + QStringLiteral("elcMain") + m_kindKey, m_split, 5, 0, m_navView->isVisible() ? 1 : 0);
    else if (m_gridType)
        SaveGridColWidth(&grdPage, m_gridType);
    InitYHType();
}
