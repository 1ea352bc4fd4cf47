/*
 * Runs the window that edits a two-level list: groups on the left, in a grid or a tree, and the
 * items of the current group in a grid on the right. A successful Init reads the list's definition
 * and picks the database; Load then lays out the panes, fills the groups and shows the first
 * items. Choosing a group settles an unfinished new item, sets mlngCurTypeID and reloads the item
 * grid, and later adds, deletes and refills go by that id. Typed cells are checked and written
 * from the grids' validate signals, while a new row stays pending until its code and name are
 * there. Toolbars and right-button menus end in the same command methods. Both ways of closing ask
 * mayClose first and then let unload store the window's place.
 */
#include "dlgTypeSetEx.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "FormUtils.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SqlName.h"
#include "TreeCtlView.h"
#include "TypeSetRows.h"
#include "VbRuntime.h"
#include "dlgGridSet.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridOutline.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlOrderLog.h"
#include "mdlReg.h"
#include "mdlString.h"
#include "mdlSystemFunc.h"

#include <QCloseEvent>
#include <QHash>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Serves as the window's object name and as the start of the names under which paneName stores the
// divider, so a changed text would lose the positions saved so far.
const QString kWin = QStringLiteral("dlgTypeSetEx");

// One toolbar button as data. The key becomes the action's object name, by which TopButton and
// GroupButton find it, and is also the text handed to the click handler.
struct ButtonDef
{
    const char *key;
    const char *caption;
    const char *tip;
    bool shown0;  // tbrTop(0), or tbrGroup
    bool shown1;  // tbrTop(1)
};

// Buttons marked false are still created, just hidden, so code can find them by key and show them
// later. AddSame is the exception: it is left out of the second copy altogether.
const ButtonDef kTopButtons[] = {
    {"Add", "增加", "增加", true, false},       {"AddSame", "类似", "", false, false},
    {"Edit", "修改", "修改", true, true},       {"Delete", "删除", "删除", true, true},
    {"Export", "导出", "导出到Excel", true, true}, {"Top", "顶部", "", true, true},
    {"Up", "向上", "", true, true},             {"Down", "向下", "", true, true},
    {"Bottom", "底部", "", false, false},       {"Save", "保存", "", false, false},
    {"PrintPreview", "打印", "", false, false}, {"Cancel", "取消", "", false, false},
    {"Set", "设置", "", true, true},            {"Exit", "退出", "", true, true}};

// This bar is built once, as copy 0, so its second flag is not consulted. Load changes the
// visibility itself when the groups are shown as a tree.
const ButtonDef kGroupButtons[] = {
    {"Add", "增加", "增加", false, false},      {"GroupAddChild", "下级", "增加子结点", false, false},
    {"Edit", "修改", "修改", true, false},      {"Delete", "删除", "删除", true, false},
    {"Export", "导出", "导出到Excel", true, false}, {"Top", "顶部", "", true, false},
    {"Up", "向上", "", true, false},            {"Down", "向下", "", true, false},
    {"Bottom", "底部", "", false, false},       {"Save", "保存", "", false, false},
    {"PrintPreview", "打印", "", false, false}, {"Cancel", "取消", "", false, false},
    {"Set", "设置", "", true, false},           {"Exit", "退出", "", true, false}};

// The item toolbar's move keys, compared exactly.
int topMoveType(const QString &key)
{
    static const QHash<QString, int> types = {{QStringLiteral("Top"), GridMoveTop},   {QStringLiteral("First"), GridMoveTop},
                                              {QStringLiteral("Up"), GridMoveUp},     {QStringLiteral("Down"), GridMoveDown},
                                              {QStringLiteral("Bottom"), GridMoveBottom}, {QStringLiteral("Last"), GridMoveBottom}};
    // An unknown key gives 0, which TopButtonClick reads as "not a move". A move constant equal to
    // 0 could therefore not be dispatched from here.
    return types.value(key);
}

// The group toolbar's, in lower case.
int moveType(const QString &k)
{
    if (k == QLatin1String("top") || k == QLatin1String("first"))
        return GridMoveTop;
    if (k == QLatin1String("up"))
        return GridMoveUp;
    if (k == QLatin1String("down"))
        return GridMoveDown;
    if (k == QLatin1String("bottom") || k == QLatin1String("last"))
        return GridMoveBottom;
    // Zero means that the key is no move key; GroupButtonClick then does nothing with it.
    return 0;
}

// A column with that key at a position above 0.
int colOf(const FlexGrid &g, const char *key)
{
    const int c = g.ColIndex(QLatin1String(key));
    // Column 0 holds the row number that removeAndRenumber writes, so a key found there counts as
    // missing, just like one that is not found.
    return c > 0 ? c : -1;
}
}  // namespace

dlgTypeSetEx::dlgTypeSetEx(QWidget *parent) : QDialog(parent)
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("类型设置"));
    grdLeft.SetName(QStringLiteral("grdLeft"));
    grdPage[0].SetName(QStringLiteral("grdPage"));
    grdPage[1].SetName(QStringLiteral("grdPage"));
    treeGroup.SetName(QStringLiteral("treeGroup"));
    buildUi();
}

dlgTypeSetEx::~dlgTypeSetEx()
{
    // Covers a window that is deleted without having been closed. After a normal close, or when
    // Load did not get as far as setting m_loaded, this call does nothing.
    unload();
    // The views go before the grids and the tree they show, which are members.
    delete m_split;
}

// Builds both displays at once, since the display type is not known before Init. Load later picks
// the left view and the item pane, and m_pane tells which item grid counts.
void dlgTypeSetEx::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("elcMain"));

    // Makes one toolbar from a table. Copy 1 takes the second visibility flag, other copies the
    // first. The handler and the key are captured by value in the connection, because both the
    // loop variable and the reference are gone when a button is clicked.
    const auto makeBar = [this](QWidget *parent, const char *name, const ButtonDef *defs, std::size_t n, int copy,
                                const std::function<void(const QString &)> &click) {
        auto *bar = new QToolBar(parent);
        bar->setObjectName(QLatin1String(name));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        for (std::size_t i = 0; i < n; ++i) {
            const QString key = QString::fromLatin1(defs[i].key);
            if (copy == 1 && key == QLatin1String("AddSame"))
                continue;  // not on the second copy
            QAction *a = bar->addAction(QString::fromUtf8(defs[i].caption));
            a->setObjectName(key);
            // Without a tip the action keeps Qt's default tool tip, which is derived from its
            // caption.
            if (*defs[i].tip)
                a->setToolTip(QString::fromUtf8(defs[i].tip));
            a->setVisible(copy == 1 ? defs[i].shown1 : defs[i].shown0);
            connect(a, &QAction::triggered, this, [click, key] { click(key); });
        }
        return bar;
    };

    // The group pane: its toolbar over the group grid or the group tree.
    auto *leftBox = new QWidget(m_split);
    auto *leftLay = new QVBoxLayout(leftBox);
    leftLay->setContentsMargins(0, 0, 0, 0);
    m_tbrGroup = makeBar(leftBox, "tbrGroup", kGroupButtons, std::size(kGroupButtons), 0,
                         [this](const QString &k) { GroupButtonClick(k); });
    leftLay->addWidget(m_tbrGroup);
    m_left = new QStackedWidget(leftBox);
    // The views point at grids and a tree that are members of this window, while the views
    // themselves belong to the splitter. That is why the destructor has to delete the splitter
    // itself.
    m_leftView = new FlexGridView(&grdLeft, m_left);
    m_treeView = new TreeCtlView(&treeGroup, m_left);
    m_left->addWidget(m_leftView);
    m_left->addWidget(m_treeView);
    leftLay->addWidget(m_left, 1);

    // The item pane: one toolbar and item grid per display.
    m_items = new QStackedWidget(m_split);
    for (int i = 0; i < 2; ++i) {
        auto *box = new QWidget(m_items);
        auto *boxLay = new QVBoxLayout(box);
        boxLay->setContentsMargins(0, 0, 0, 0);
        m_tbrTop[i] = makeBar(box, "tbrTop", kTopButtons, std::size(kTopButtons), i,
                              [this, i](const QString &k) { TopButtonClick(i, k); });
        boxLay->addWidget(m_tbrTop[i]);
        m_pageView[i] = new FlexGridView(&grdPage[i], box);
        boxLay->addWidget(m_pageView[i], 1);
        m_items->addWidget(box);

        FlexGrid *g = &grdPage[i];
        // The handlers work on ItemGrid() and not on the grid that sent the signal. Without the
        // test against m_pane, an event of the copy not on display would be applied to the same
        // row and column of the other grid.
        connect(g, &FlexGrid::BeforeEdit, this, [this, i](int r, int c, bool &cancel) {
            if (i == m_pane)
                onItemBeforeEdit(r, c, cancel);
        });
        connect(g, &FlexGrid::ValidateEdit, this, [this, i](int r, int c, bool &cancel) {
            if (i == m_pane)
                onItemValidate(r, c, cancel);
        });
        connect(g, &FlexGrid::MouseDown, this, [this, i](int button, int, double, double) {
            if (button == 2 && i == m_pane)
                ShowPopupMenu(0);
        });
    }
    m_split->addWidget(leftBox);
    m_split->addWidget(m_items);
    // Extra width goes to the item pane when the window grows.
    m_split->setStretchFactor(1, 1);
    lay->addWidget(m_split, 1);
    resize(820, 500);

    // A move within the same row does not reload the items. When SelectGroupRow refuses, the row
    // is put back, which raises this signal again; m_keepingGroup stops that second pass. Going
    // from row 3 to row 5 with an unfinished item kept, for example, sets row 3 again without
    // asking the same question twice.
    connect(&grdLeft, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int oldCol, int newRow, int) {
        if (newRow == oldRow || m_keepingGroup || SelectGroupRow(newRow))
            return;
        // An unfinished new item kept: its group stays current.
        m_keepingGroup = true;
        grdLeft.SetRow(oldRow);
        grdLeft.SetCol(oldCol);
        m_keepingGroup = false;
    });
    connect(&grdLeft, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { onGroupValidate(r, c, cancel); });
    connect(&grdLeft, &FlexGrid::AfterCollapse, this, [this](int r, int state) { onGroupCollapse(r, state); });
    connect(&grdLeft, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(1);
    });
    connect(&treeGroup, &TreeCtl::NodeClick, this, [this](const TreeNodePtr &n) { SelectGroupNode(n); });
    // Child nodes are read when their parent is opened, so a large tree does not have to be loaded
    // in one go. The flag that LoadIndex fills in is not needed here.
    connect(&treeGroup, &TreeCtl::Expand, this, [this](const TreeNodePtr &n) {
        if (!mDbAdo || !n)
            return;
        bool codes = false;
        LoadIndex(treeGroup, *mDbAdo, n, 0, codes);
    });
}

QAction *dlgTypeSetEx::TopButton(int index, const QString &key) const
{
    if (index < 0 || index > 1)
        return nullptr;
    // QToolBar::addAction makes the bar the parent of the action, so a search among direct
    // children by object name finds it. The result is null for an unknown key, and for AddSame on
    // the second bar; callers must allow for that.
    return m_tbrTop[index]->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

QAction *dlgTypeSetEx::GroupButton(const QString &key) const
{
    return m_tbrGroup->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

void dlgTypeSetEx::tell(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }

bool dlgTypeSetEx::allowed(RightOp op) const
{
    // A list whose definition carries no positive message id has no right attached to it, so
    // adding, changing and deleting are open to whoever has the window.
    if (m_def.msgId <= 0)
        return true;
    switch (op) {
    case RightOp::Add:
        return !AddRefused(m_def.msgId);
    case RightOp::Delete:
        return !DeleteRefused(m_def.msgId);
    // Whatever is neither an add nor a delete is judged by the right to change.
    default:
        return !ChangeRefused(m_def.msgId);
    }
}

// Stores a changed discount and its log line in one transaction, so that neither stands without
// the other. It must run while the grid cell still holds the old text: both the log line and the
// comparison with the database take the old value from there. On false, nothing was committed and
// *error tells why.
bool dlgTypeSetEx::writeDiscount(FlexGrid &g, int row, int col, qint64 id, const QVariantMap &values, QString *error)
{
    DbTransaction tx(*mDbAdo);
    if (!tx.IsActive()) {
        *error = UserDbMessage(*mDbAdo);
        return false;
    }
    const int codeCol = g.ColIndex(QStringLiteral("Code"));
    const int nameCol = g.ColIndex(QStringLiteral("Name"));
    const QString name = nameCol >= 0 ? g.TextMatrix(row, nameCol) : QString();
    const QString key = g.ColKey(col);
    // The log text names the list, the row, the column caption, the old and the new number. With
    // 90 in the cell and 80 typed it ends in "由90改为80". A blank cell reads as 0 in this text,
    // although the comparison below treats it as null.
    const QString operation = m_def.name + QStringLiteral("[") + name + QStringLiteral("]") + g.TextMatrix(0, col) +
                              QStringLiteral("由") + Vb::NumToText(Vb::Val(g.TextMatrix(row, col))) +
                              QStringLiteral("改为") + Vb::NumToText(Vb::Val(Vb::CStr(values.value(key))));
    // Written only over the discount this window read: another manager's change meanwhile is
    // shown, not overwritten.
    const QString shown = g.TextMatrix(row, col).trimmed();
    QVariantMap current;
    // The value expected in the database is the one on screen. A blank cell is passed as null and
    // not as 0, so that "no discount" and "a discount of 0" stay apart.
    if (!WriteTypeSetExCellsIf(*mDbAdo, m_def.tableName, id, values,
                               {{key, shown.isEmpty() ? QVariant() : QVariant(Vb::Val(shown))}}, error, &current)) {
        // The key is present in current when the stored value no longer matched the screen.
        // Otherwise the write failed for another reason and the text already in *error stands.
        if (current.contains(key)) {
            const QVariant now = current.value(key);
            *error = m_def.name + QStringLiteral("[") + name + QStringLiteral("]") + g.TextMatrix(0, col) +
                     QStringLiteral("已被其他操作员改为") + (now.isNull() ? QStringLiteral("空") : Vb::NumToText(Vb::Val(Vb::CStr(now)))) +
                     QStringLiteral("，本次没有保存，请核对后再改！");
            // The cell takes the value stored now, so a second attempt compares with that and can
            // succeed.
            g.SetTextMatrix(row, col, now.isNull() ? QString() : Vb::CStr(now));
        }
        return false;
    }
    // A log line that cannot be written fails the discount too, since the function returns before
    // the commit.
    if (!AddLogInfoEx(codeCol >= 0 ? g.TextMatrix(row, codeCol) : QString(), operation, QStringLiteral("修改折扣"), 1,
                      mDbAdo)) {
        // A message that is already there is kept; the database's own text just fills a gap.
        if (error->isEmpty())
            *error = UserDbMessage(*mDbAdo);
        return false;
    }
    if (!tx.Commit()) {
        *error = UserDbMessage(*mDbAdo);
        return false;
    }
    return true;
}

// ---- configuration and loading ------------------------------------------------------------

bool dlgTypeSetEx::Init(int lTypeID, DbAdo *db, int lShowType, QString *error)
{
    // Every opening starts from nothing: no group of an earlier list may receive items.
    mlngCurTypeID = 0;
    m_groupName.clear();
    m_configured = false;
    // Without the configuration database there is no definition to read. *error is left untouched
    // in this case, so the caller cannot count on a text.
    if (!gDbSys)
        return false;
    try {
        const std::optional<TypeListDef> def = LoadTypeListDef(*gDbSys, lTypeID, error);
        if (!def)
            return false;
        m_def = *def;
        // The dictionary is renewed before the key list is made from it, so codes of an earlier
        // list cannot match. onItemValidate later looks typed codes up in it.
        m_dict = CalcParmDict();
        m_keyList = TypeSetExKeyList(m_def.gridTypeCmb, m_dict);
        m_showType = lShowType;
        // A null db means the program's own connection. The pointer is borrowed in both cases, so
        // the connection has to outlive this window.
        mDbAdo = db ? db : gDbAdo.get();
        m_configured = mDbAdo != nullptr;
        // The table is asked once whether its items carry a copy of the group's name. New items
        // and group renames rely on this flag; naming the column for a table without it would make
        // the statement fail.
        m_itemHasGroupName = m_configured && !m_def.tableName.isEmpty() &&
                             mDbAdo->TableColumns(m_def.tableName).contains(QStringLiteral("GroupName"), Qt::CaseInsensitive);
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("Init"), QString(), QString::fromUtf8(e.what()));
        return false;
    }
    return m_configured;
}

// The window's place is stored by layout number, so lists of different layouts keep different
// places: grid type 12 is stored under "12".
QString dlgTypeSetEx::PlaceKey() const { return QString::number(m_def.gridType); }

// Attaches the drop-down lists to the item columns that the layout really has. The columns must
// exist by then, so Load calls this after its layout step.
void dlgTypeSetEx::setItemLists(FlexGrid &grid)
{
    for (const char *key : {"Code", "TypeF", "State", "DataType", "Alignment"}) {
        const int c = colOf(grid, key);
        if (c < 0)
            continue;
        // The first letter is enough to recognise Code, the one key of this loop that starts with
        // C. Another key with that letter would get the code list by mistake.
        const QString list = *key == 'C' ? m_keyList : TypeSetExColumnList(QLatin1String(key));
        // An empty list is not set, so a list that the layout itself gave the column is kept.
        if (!list.isEmpty())
            grid.SetColComboList(c, list);
    }
}

// Needs a successful Init and does nothing without one. Columns come first, then the groups, the
// drop-down lists, the saved placement and last the items of the first group.
void dlgTypeSetEx::Load()
{
    if (!m_configured)
        return;
    // Runs one stage and logs its exception, so that a failing stage, such as a missing icon or an
    // unreadable placement, does not keep the later stages from running.
    const auto step = [this](const char *what, const std::function<void()> &f) {
        try {
            f();
        } catch (const std::exception &e) {
            WriteErrLog(this, QStringLiteral("Form_Load"), QLatin1String(what), QString::fromUtf8(e.what()));
        }
    };
    step("icons", [this] {
        InitToolbarIcons(m_tbrGroup);
        InitToolbarIcons(m_tbrTop[0]);
        InitToolbarIcons(m_tbrTop[1]);
    });
    step("layout", [this] {
        for (FlexGrid &g : grdPage) {
            InitGridByType(g, m_def.gridType, true, 0);
            g.SetEditable(FlexGrid::edKbdMouse);
        }
    });
    // Display 0 shows the groups in a grid, with item pane 0; other values show them as a tree,
    // with item pane 1.
    if (m_showType == 0) {
        m_pane = 0;
        m_left->setCurrentWidget(m_leftView);
        step("groups", [this] {
            InitGridByType(grdLeft, m_def.gridTypeG, true, 0);
            grdLeft.SetEditable(FlexGrid::edKbdMouse);
            const QString sql = TypeSetExGroupsSql(m_def.tableGroup);
            if (!sql.isEmpty())
                LoadGridBySQL(grdLeft, *mDbAdo, sql);
        });
    } else {
        m_pane = 1;
        m_left->setCurrentWidget(m_treeView);
        step("tree", [this] {
            // This tag is the one place where the tree is given its group table; the LoadIndex,
            // IndexAdd and IndexReName calls pass no table name. It is therefore set before the
            // first load.
            treeGroup.SetTag(m_def.tableGroup);
            GroupButton(QStringLiteral("GroupAddChild"))->setVisible(true);
            GroupButton(QStringLiteral("Edit"))->setVisible(true);
            // Moving and exporting work on the group grid, which is not on display here, so their
            // buttons go.
            for (const char *k : {"Top", "Up", "Down", "Bottom", "Export"})
                GroupButton(QLatin1String(k))->setVisible(false);
            if (!m_def.tableGroup.isEmpty()) {
                bool codes = false;
                LoadIndex(treeGroup, *mDbAdo, nullptr, 0, codes);
                ExpandNode(treeGroup);
            }
        });
    }
    m_items->setCurrentIndex(m_pane);
    step("lists", [this] {
        setItemLists(grdPage[0]);
        setItemLists(grdPage[1]);
        if (m_showType == 0)
            InitGridComboList(grdLeft, m_def.gridTypeG, false);
    });
    setWindowTitle(m_def.name);
    step("placement", [this] {
        LoadFormPosEx(this, PlaceKey());
        restorePane();
    });
    // From here on unload has a placement to save and mayClose has rows to ask about. Clearing
    // m_unloaded lets the same window be loaded and closed again.
    m_loaded = true;
    m_unloaded = false;
    // A list without groups shows all its items beside no group pane.
    if (!grouped()) {
        // The toolbar's parent is the box that also holds the group grid and tree, so the whole
        // left side disappears. The query is told that the list has no groups, and the id 0
        // selects none.
        m_tbrGroup->parentWidget()->hide();
        const QString sql = TypeSetExItemsSql(m_def.tableName, 0, true, false, false);
        if (!sql.isEmpty())
            LoadGridBySQL(ItemGrid(), *mDbAdo, sql);
        return;
    }
    // The first group's items show at once in grid display.
    if (m_showType == 0 && grdLeft.Rows() > grdLeft.FixedRows()) {
        // Setting another row raises AfterRowColChange, which loads the items. If the grid already
        // stands on the first data row, no row change would be reported, hence the direct call in
        // the other branch.
        if (grdLeft.Row() != grdLeft.FixedRows())
            grdLeft.SetRow(grdLeft.FixedRows());
        else
            SelectGroupRow(grdLeft.FixedRows());
    }
}

// Gives the name under which the divider is stored, one for each display. For grid type 12 the
// ending is "12W0" for the tree and "12H1" for the grid.
QString dlgTypeSetEx::paneName(bool tree) const
{
    return kWin + QStringLiteral("elcMain") + QString::number(m_def.gridType) + (tree ? QStringLiteral("W0") : QStringLiteral("H1"));
}

void dlgTypeSetEx::restorePane()
{
    int state = 1;
    // The state goes in as 1 and is still 1 afterwards when no divider was stored, which the test
    // below relies on.
    RegLoadSaveElasticPos(paneName(m_showType != 0), m_split, 5, 0, state);
    // A first opening has no stored divider: the groups take a third and the items the rest,
    // so that neither pane starts shut.
    if (state == 1)
        OpenSplitterPanes(m_split, 280, 840);
}

// Makes the group in a grid row current and shows its items. False means just one thing: the user
// kept an unfinished new item, and the caller must put the old row back. A row out of range, the
// tree display and a failed load all give true, since nothing holds the selection then.
bool dlgTypeSetEx::SelectGroupRow(int row)
{
    if (m_showType != 0 || row < grdLeft.FixedRows() || row >= grdLeft.Rows())
        return true;
    // This comes before mlngCurTypeID changes, because an unfinished item belongs to the group
    // that is still current.
    if (!ReleaseListRows(ItemGrid(), itemRequired()))
        return false;
    try {
        const int idCol = grdLeft.ColIndex(QStringLiteral("ID"));
        if (idCol < 0)
            return true;
        const int nameCol = grdLeft.ColIndex(QStringLiteral("Name"));
        m_groupName = nameCol >= 0 ? grdLeft.TextMatrix(row, nameCol) : QString();
        // A group not stored yet has no items; the node of all groups lists every item and
        // takes no new one.
        const qint64 id = qint64(Vb::Val(grdLeft.TextMatrix(row, idCol)));
        const bool pending = ListRowPending(grdLeft, row);
        m_allGroups = !pending && TypeSetExIsAllGroups(*mDbAdo, m_def.tableGroup, id);
        // Both special cases leave 0 here, which makes needGroup refuse new items. A stored group
        // with ID 7 gives 7; a pending row or the node of all groups gives 0.
        mlngCurTypeID = pending || m_allGroups ? 0 : int(id);
        // The grid is cut back to its header rows, so the items of the group before do not seem to
        // belong to the new one.
        if (pending) {
            ItemGrid().SetRows(ItemGrid().FixedRows());
            return true;
        }
        const QString sql = TypeSetExItemsSql(m_def.tableName, mlngCurTypeID, true, m_allGroups);
        if (!sql.isEmpty())
            LoadGridBySQL(ItemGrid(), *mDbAdo, sql);
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("grdLeft_AfterRowColChange"), QString(), QString::fromUtf8(e.what()));
    }
    return true;
}

// The tree's counterpart of SelectGroupRow, with the same meaning of the result, except that it
// puts the old node back by itself.
bool dlgTypeSetEx::SelectGroupNode(const TreeNodePtr &node)
{
    if (!node)
        return true;
    // Node keys are the group's ID followed by the letter K. Val stops reading at the letter, so
    // "12K" gives 12.
    const int id = int(Vb::Val(node->Key()));
    // A click on the current group reloads nothing, so a row still being filled in is not
    // disturbed.
    if (id == mlngCurTypeID)
        return true;
    if (!ReleaseListRows(ItemGrid(), itemRequired())) {
        // An unfinished new item kept: its group stays current.
        if (const TreeNodePtr current = treeGroup.Nodes().Find(QString::number(mlngCurTypeID) + QLatin1Char('K')))
            treeGroup.SetSelectedItem(current);
        return false;
    }
    mlngCurTypeID = id;
    m_groupName = node->Text();
    LoadGridInfo(id);
    return true;
}

void dlgTypeSetEx::LoadGridInfo(int id)
{
    try {
        // The false marks the tree display; DeleteItems passes the same value for it when it
        // reloads, so both show the items in the same way.
        const QString sql = TypeSetExItemsSql(m_def.tableName, id, false);
        if (!sql.isEmpty())
            LoadGridBySQL(ItemGrid(), *mDbAdo, sql);
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("LoadGridInfo"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgTypeSetEx::onGroupCollapse(int row, int state)
{
    if (row < grdLeft.FixedRows() || !mDbAdo)
        return;
    try {
        const FlexNode node = grdLeft.GetNode(row);
        // Rows are read on opening a node, not on closing it.
        if (state == FlexGrid::olExpanded && node) {
            const FlexNode first = node.GetNode(FlexGrid::ntFirstChild);
            // The employees of a group are read just while its first child row carries the data
            // -1. Other child rows do not start this load.
            if (first && Vb::Val(grdLeft.RowData(first.Row()).toString()) == -1)
                LoadGridChild(grdLeft, *mDbAdo, SqlName::Known("RS_Employee"), node, SqlName::Known("GroupID"));
            // The table name comes from the configuration, so it has to pass SqlName::Make; if it
            // does not, no child groups are read. The names above are fixed in the code.
            if (const std::optional<SqlName> t = SqlName::Make(m_def.tableGroup))
                LoadGridIndex(grdLeft, *mDbAdo, *t, node);
        }
    } catch (const std::exception &) {
        // The outline goes on as it is.
    }
    mbChange = true;
}

// ---- commands ------------------------------------------------------------------------------

QVariantMap dlgTypeSetEx::newItemValues() const
{
    // A place shows the name of its group on the board.
    QVariantMap v;
    if (m_itemHasGroupName)
        v.insert(QStringLiteral("GroupName"), m_groupName);
    return v;
}

// The columns that must be filled before a new item is stored, and that may not be emptied later.
// Adding, storing, validating and closing share this list. For groups the same two names are
// written out in GroupButtonClick, onGroupValidate and mayClose, and have to be changed together.
QStringList dlgTypeSetEx::itemRequired() const
{
    return {QStringLiteral("Code"), QStringLiteral("Name")};
}

// An ungrouped list passes although its group id is 0. In a grouped one 0 means that no group is
// chosen, that it is not stored yet, or that the node of all groups is current.
bool dlgTypeSetEx::needGroup()
{
    if (mlngCurTypeID > 0 || !grouped())
        return true;
    tell(QStringLiteral("请先选定分组！"));
    return false;
}

void dlgTypeSetEx::AddItem(bool fromToolbar)
{
    (void)fromToolbar;  // a new place is free, from the menu as from the toolbar
    // needGroup stands last because it speaks to the user; when an earlier condition already rules
    // the add out, its message would mislead.
    if (!mDbAdo || m_def.tableName.isEmpty() || !allowed(RightOp::Add) || !needGroup())
        return;
    // The new item comes last, selected, and is stored once its code and name are typed.
    AddListRow(ItemGrid(), itemRequired(), {{QStringLiteral("State"), QStringLiteral("0")}});
}

// Adds an item numbered after an existing one and tries to store it at once, without waiting for
// typing.
void dlgTypeSetEx::AddSame()
{
    if (!mDbAdo || m_def.tableName.isEmpty() || !allowed(RightOp::Add) || !needGroup())
        return;
    FlexGrid &g = ItemGrid();
    const int codeCol = colOf(g, "Code");
    const int nameCol = colOf(g, "Name");
    // Numbered after the current item, else after the last one of the group.
    int last = g.Row() >= g.FixedRows() && !ListRowPending(g, g.Row()) ? g.Row() : -1;
    // Searches upwards while no stored row was found, passing pending ones. With rows 1 to 4, row
    // 4 current and pending, last starts at -1, row 4 is skipped and row 3 is taken. In an empty
    // group it stays -1 and the new row gets no code or name.
    for (int r = g.Rows() - 1; r >= g.FixedRows() && last < 0; --r)
        if (!ListRowPending(g, r))
            last = r;
    // A State of 0 is a free item: DeleteItems takes a value above 0 as occupied.
    QVariantMap shown{{QStringLiteral("State"), QStringLiteral("0")}};
    if (last >= 0) {
        if (codeCol > 0)
            shown.insert(QStringLiteral("Code"), GetNextCode(g.TextMatrix(last, codeCol)));
        if (nameCol > 0)
            shown.insert(QStringLiteral("Name"), GetNextCode(g.TextMatrix(last, nameCol)));
    }
    const int row = AddListRow(g, itemRequired(), shown);
    bool cancel = false;
    // The column is -1 because no cell is being typed in. When storing fails, the row is left in
    // the grid for the user to complete.
    if (StoreListRow(g, *mDbAdo, row, -1, QString(), m_def.tableName, itemRequired(), itemParentField(), itemParentValue(),
                        newItemValues(), cancel)) {
        // A cell editor that may have been opened on the new row is closed first, as its values
        // are already stored; then the whole row is selected.
        g.CancelEdit();
        g.Select(row, g.FixedCols(), row, g.Cols() - 1);
    }
}

// Deletes the selected items. With checkState, one occupied item refuses the whole selection,
// first by the states on screen and then once more in the database.
void dlgTypeSetEx::DeleteItems(bool checkState)
{
    if (!mDbAdo || m_def.tableName.isEmpty() || !allowed(RightOp::Delete))
        return;
    FlexGrid &g = ItemGrid();
    // Rows that were not stored yet have no record to delete, so they are dropped from the grid
    // without a question and the command ends.
    if (DropListRows(g))
        return;
    const int stateCol = colOf(g, "State");
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    if (idCol < 0)
        return;
    const int nameCol = g.ColIndex(QStringLiteral("Name"));
    // The first two characters of the name column's caption serve as the noun: a caption "台位名称"
    // gives "该台位已处于占用状态，无法删除！".
    const QString busyText = QStringLiteral("该") + (nameCol >= 0 ? g.TextMatrix(0, nameCol).left(2) : QString())
                             + QStringLiteral("已处于占用状态，无法删除！");
    const bool claimFree = checkState && stateCol > 0;
    const int n = g.SelectedRows();
    // This early look spares the user a confirmation that could not succeed. It judges by the
    // grid, which may be out of date, so it does not replace the check made with the deletion.
    for (int i = 0; i < n; ++i) {
        const int r = g.SelectedRow(i);
        if (r < g.FixedRows())
            continue;
        if (claimFree && Vb::Val(g.TextMatrix(r, stateCol)) > 0) {
            tell(busyText);
            return;
        }
    }
    QList<qint64> ids;
    QList<int> dataRows;
    if (!confirmDelete(g, ids, dataRows))
        return;
    QString error;
    qint64 busy = 0;
    // A nonzero busy means that an item was in use; otherwise error holds the reason.
    if (!DeleteTypeSetExItems(*mDbAdo, m_def.tableName, ids, claimFree, &error, &busy)) {
        tell(busy ? busyText : error);
        // Another workstation may have changed the list: show what is stored now.
        LoadGridBySQL(g, *mDbAdo, TypeSetExItemsSql(m_def.tableName, mlngCurTypeID, m_showType == 0, m_allGroups, grouped()));
        return;
    }
    removeAndRenumber(g, dataRows, m_def.tableName);
}

// Asks the user and collects what may be deleted. One system row among the selected ones refuses
// them all. On true, ids and rows have the same length and order, so rows[i] shows the record
// ids[i].
bool dlgTypeSetEx::confirmDelete(FlexGrid &g, QList<qint64> &ids, QList<int> &rows)
{
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    const int sysCol = g.ColIndex(QStringLiteral("IsSys"));
    // Without an IsSys column the loop does not run at all, and no row counts as system data.
    for (int i = 0; sysCol >= 0 && i < g.SelectedRows(); ++i) {
        const int r = g.SelectedRow(i);
        if (r >= g.FixedRows() && FlexGrid::TextIsTrue(g.TextMatrix(r, sysCol))) {
            tell(QStringLiteral("不能删除系统初始化数据！"));
            return false;
        }
    }
    QString title;
    QList<int> chosen;
    if (idCol < 0 || !ShowDelMsg(g, title, 0, chosen))
        return false;
    for (const int r : chosen) {
        const qint64 id = qint64(Vb::Val(g.TextMatrix(r, idCol)));
        // Header rows and rows without a stored ID are left out. If nothing remains the result is
        // false, and the caller stops without a further message.
        if (r >= g.FixedRows() && id > 0) {
            ids << id;
            rows << r;
        }
    }
    return !ids.isEmpty();
}

// Takes deleted rows off the grid and numbers the remaining ones from the top, on screen and in
// the database. The rows must come in ascending order.
void dlgTypeSetEx::removeAndRenumber(FlexGrid &g, const QList<int> &rows, const QString &table)
{
    // Removal goes from the bottom up, because each removal shifts the rows below it. For rows 2
    // and 4, taking 2 first would turn row 4 into row 3 and the wrong line would go.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        g.RemoveItem(*it);
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    std::vector<std::pair<qint64, int>> orders;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        g.SetTextMatrix(r, 0, QString::number(r));
        orders.emplace_back(qint64(Vb::Val(g.TextMatrix(r, idCol))), r);
    }
    // The deletion is already done at this point, so a failure to store the new order is logged
    // and does not undo it.
    if (!orders.empty() && !SaveOrderNos(*mDbAdo, table, orders))
        WriteErrLog(this, QStringLiteral("SaveOrderNos"), table, mDbAdo->LastError());
}

void dlgTypeSetEx::DeleteGroups()
{
    // Both tables are needed, because the items are handled together with their groups.
    if (!mDbAdo || m_showType != 0 || m_def.tableGroup.isEmpty() || m_def.tableName.isEmpty() ||
        !allowed(RightOp::Delete))
        return;
    FlexGrid &g = grdLeft;
    if (DropListRows(g))
        return;
    QList<qint64> ids;
    QList<int> dataRows;
    if (!confirmDelete(g, ids, dataRows))
        return;
    // A group whose places are in use keeps them, and stays.
    const bool checkState = colOf(ItemGrid(), "State") > 0;
    QString error;
    qint64 busy = 0;
    if (!DeleteTypeSetExGroups(*mDbAdo, m_def.tableGroup, m_def.tableName, ids, checkState, &error, &busy)) {
        tell(busy ? QStringLiteral("该分组中有已处于占用状态的项目，无法删除！") : error);
        return;
    }
    removeAndRenumber(g, dataRows, m_def.tableGroup);
    // Removing the rows may already have moved the grid to another group. If the current id still
    // is a deleted one, it is cleared along with its items, so that nothing can be added to a
    // group that is gone.
    if (ids.contains(mlngCurTypeID)) {
        mlngCurTypeID = 0;
        ItemGrid().SetRows(ItemGrid().FixedRows());
    }
}

void dlgTypeSetEx::AutoFillGrid()
{
    if (!mDbAdo || !gDbSys || !allowed(RightOp::Change) || !needGroup())
        return;
    // The generated data overwrites what the group holds, hence the question; any answer but OK
    // leaves it as it is.
    if (MsgBox(QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"),
               MsgService::OKCancel, MsgService::Question) != MsgService::OK)
        return;
    QString error;
    if (!AutoFillWageItems(*mDbAdo, *gDbSys, mlngCurTypeID, m_def.gridTypeCmb, &error))
        tell(error);
    // Reloaded after a failure too, so the grid shows what is really stored.
    LoadGridBySQL(ItemGrid(), *mDbAdo,
                  QStringLiteral("Select * From GZ_ZTDetail Where ObjID=") + QString::number(mlngCurTypeID));
}

// Carries out a key of the item toolbar. Keys are compared exactly, unlike those of the group
// toolbar, and a key not listed here has no effect.
void dlgTypeSetEx::TopButtonClick(int index, const QString &key)
{
    (void)index;  // both copies act on the current display's item grid
    if (!mDbAdo)
        return;
    FlexGrid &g = ItemGrid();
    if (key == QLatin1String("Add")) {
        AddItem(true);
    } else if (key == QLatin1String("AddSame")) {
        AddSame();
    } else if (key == QLatin1String("Delete")) {
        DeleteItems(true);
    } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
        // The export is a hook that the program may not have set; then the button does nothing.
        if (gFormServices().ExportGrid)
            gFormServices().ExportGrid(this, g, windowTitle());
    } else if (key == QLatin1String("Exit")) {
        // Goes through closeEvent, so an unfinished row can still keep the window open.
        close();
    } else if (const int mt = topMoveType(key)) {
        if (allowed(RightOp::Change))
            ProcGridMove(g, mt, true, mDbAdo, m_def.tableName);
    }
}

// Carries out a key of the group toolbar, also for the group menu. Case does not matter. Grid and
// tree each have their own set of commands, while exit is common to both and so is tested first.
void dlgTypeSetEx::GroupButtonClick(const QString &key)
{
    if (!mDbAdo)
        return;
    QString k = key.toLower();
    try {
        if (k == QLatin1String("exit")) {
            close();
            return;
        }
        if (m_showType == 0) {
            // Older spellings are folded into one key here, so the branches below need to test a
            // single name.
            if (k == QLatin1String("del"))
                k = QStringLiteral("delete");
            if (k == QLatin1String("excel"))
                k = QStringLiteral("export");
            if (k == QLatin1String("add")) {
                // Stored once it has a code and a name, like a new item.
                if (allowed(RightOp::Add))
                    AddListRow(grdLeft, {QStringLiteral("Code"), QStringLiteral("Name")}, {});
            } else if (k == QLatin1String("delete")) {
                DeleteGroups();
            } else if (k == QLatin1String("export")) {
                if (gFormServices().ExportGrid)
                    gFormServices().ExportGrid(this, grdLeft, windowTitle());
            } else if (const int mt = moveType(k)) {
                if (allowed(RightOp::Change))
                    ProcGridMove(grdLeft, mt, true, mDbAdo, m_def.tableGroup);
            }
        } else {
            // The last argument tells where the node goes: 0 for a plain add, 1 for a child of the
            // selected node.
            if ((k == QLatin1String("add") || k == QLatin1String("groupadd")) && allowed(RightOp::Add))
                IndexAdd(treeGroup, *mDbAdo, 0);
            else if ((k == QLatin1String("groupaddchild") || k == QLatin1String("addchild")) && allowed(RightOp::Add))
                IndexAdd(treeGroup, *mDbAdo, 1);
            else if ((k == QLatin1String("edit") || k == QLatin1String("groupedit")) && allowed(RightOp::Change))
                IndexReName(treeGroup, *mDbAdo, QString());
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("tbrGroup_ButtonClick"), QString(), QString::fromUtf8(e.what()));
    }
}

// The ids given here are the ones WinCmdMsg switches on, so both have to change together. Kind 0
// is the item grid's menu; other kinds give the group's, numbered from 11.
QList<TypeSetMenuEntry> dlgTypeSetEx::PopupEntries(int kind) const
{
    QList<TypeSetMenuEntry> e;
    if (kind == 0) {
        e << TypeSetMenuEntry{QStringLiteral("增加"), 1} << TypeSetMenuEntry{QStringLiteral("删除"), 3}
          << TypeSetMenuEntry{QStringLiteral("显示隐藏列"), 5, true};
        if (m_def.gridType == kWageItemGridType)
            e << TypeSetMenuEntry{QStringLiteral("自动填充数据"), 4, true};
    } else {
        e << TypeSetMenuEntry{QStringLiteral("增加"), 11} << TypeSetMenuEntry{QStringLiteral("删除"), 12}
          << TypeSetMenuEntry{QStringLiteral("显示隐藏列"), 14, true};
    }
    return e;
}

void dlgTypeSetEx::ShowPopupMenu(int kind)
{
    try {
        QMenu popup(this);
        popup.setObjectName(QStringLiteral("Popup"));
        for (const TypeSetMenuEntry &e : PopupEntries(kind)) {
            if (e.separatorBefore)
                popup.addSeparator();
            popup.addAction(e.caption)->setData(e.id);
        }
        // A menu closed without a choice returns null, and no command runs.
        if (QAction *chosen = popup.exec(QCursor::pos()))
            WinCmdMsg(chosen->data().toInt());
    } catch (const std::exception &e) {
        WriteErrLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgTypeSetEx::WinCmdMsg(int id)
{
    switch (id) {
    case 1:
        AddItem(false);
        break;
    case 3:
        // An occupied place cannot go from the menu either: its bill or reservation would
        // be left without it.
        DeleteItems(true);
        break;
    case 4:
        // Tested again although the menu already hides the entry for other lists, because the
        // command can also arrive without the menu.
        if (m_def.gridType == kWageItemGridType)
            AutoFillGrid();
        break;
    case 5:
    case 14: {
        dlgGridSet dlg(MainWindow::DialogParent());
        // Command 5 sets up the item grid and 14 the group grid. Each is passed with its own
        // layout number, since the two grids have different columns.
        if (id == 5)
            dlg.Init(&ItemGrid(), m_def.gridType, 0, nullptr);
        else
            dlg.Init(&grdLeft, m_def.gridTypeG, 0, nullptr);
        dlg.exec();
        break;
    }
    case 11:
        GroupButtonClick(QStringLiteral("Add"));
        break;
    case 12:
        GroupButtonClick(QStringLiteral("Delete"));
        break;
    default:
        break;
    }
}

// ---- in-grid edits -------------------------------------------------------------------------

void dlgTypeSetEx::onItemBeforeEdit(int row, int col, bool &cancel)
{
    FlexGrid &g = ItemGrid();
    // The ID column stays closed to typing, because writes and deletions find their record through
    // it.
    if (g.ColKey(col).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        cancel = true;
    // A new row is stored as its cells are typed: adding; a stored one's cell: changing.
    else if (!allowed(ListRowPending(g, row) ? RightOp::Add : RightOp::Change))
        cancel = true;
}

// Checks a typed item cell and writes it before the grid takes it over. Leaving with cancel false
// lets the text into the cell; cancel true keeps the editor's text out. The order matters: convert
// the value, check the right, then handle a pending row apart from a stored one.
void dlgTypeSetEx::onItemValidate(int row, int col, bool &cancel)
{
    FlexGrid &g = ItemGrid();
    if (m_def.tableName.isEmpty() || !mDbAdo)
        return;
    // During validation the typed text is in the editor and the cell still holds the old one.
    // Equal texts mean no change and no write.
    const QString typed = g.EditText();
    if (typed == g.TextMatrix(row, col))
        return;
    const QString key = g.ColKey(col);
    const qint64 id = qint64(Vb::Val(g.TextMatrix(row, g.ColIndex(QStringLiteral("ID")))));
    QString error;
    // The row number in the message counts from the first data row: with one header row, grid row
    // 3 gives 3 - 1 + 1 = 3.
    const std::optional<QVariant> value = TypeSetExCellValue(
        typed, g.ColDataType(col), g.ColComboList(col),
        NumberInputCaption(g.TextMatrix(0, col), QString::number(row - g.FixedRows() + 1)), &error);
    if (!value) {
        RefuseListCell(g, row, col, typed, error, cancel);
        return;
    }
    // Asked again at the write: the operator may have changed while the cell was typed in.
    if (!allowed(ListRowPending(g, row) ? RightOp::Add : RightOp::Change)) {
        cancel = true;
        return;
    }
    // A code that is a column key of the list's layout brings that column's caption as name.
    const clsCalcParmPtr entry = key == QLatin1String("Code") ? m_dict.Item(typed) : nullptr;
    const int nameCol = g.ColIndex(QStringLiteral("Name"));
    // The name that belongs to a known code is put in before storing, so typing such a code can
    // complete both required cells and store the row at once. The rest of the method is for stored
    // rows.
    if (ListRowPending(g, row)) {
        if (entry && nameCol >= 0)
            g.SetTextMatrix(row, nameCol, entry->name);
        StoreListRow(g, *mDbAdo, row, col, typed, m_def.tableName, itemRequired(), itemParentField(), itemParentValue(),
                        newItemValues(), cancel);
        return;
    }
    if (RefuseEmptyRequired(g, row, col, typed, itemRequired(), cancel))
        return;
    // The changed cell and the values that follow from it go into one write, so code and name
    // cannot come apart.
    QVariantMap values{{key, *value}};
    if (entry)
        values.insert(QStringLiteral("Name"), entry->name);
    // A place charged by the hour may be charged by the hour.
    if (key.compare(QLatin1String("HourJF"), Qt::CaseInsensitive) == 0 && value->toInt() == 1
        && mDbAdo->TableColumns(m_def.tableName).contains(QStringLiteral("CanHourJF"), Qt::CaseInsensitive))
        values.insert(QStringLiteral("CanHourJF"), 1);
    // A discount changed is what every bill it applies to is charged: the log names who.
    const bool written = IsDiscountKey(key) ? writeDiscount(g, row, col, id, values, &error)
                                            : WriteTypeSetExCells(*mDbAdo, m_def.tableName, id, values, &error);
    // The typed text is refused as well, so the grid does not show a value that the database
    // lacks.
    if (!written) {
        // The cell keeps what is stored, and the user learns why.
        tell(error);
        cancel = true;
        return;
    }
    // The name on screen changes after the write has succeeded; earlier, a failure would leave a
    // name that is not stored.
    if (entry && nameCol >= 0)
        g.SetTextMatrix(row, nameCol, entry->name);
    // A number chosen from a list is kept as its stored number.
    if (g.ColDataType(col) == FlexGrid::dtLong || g.ColDataType(col) == FlexGrid::dtDouble)
        g.SetEditText(Vb::CStr(*value));
}

// The group grid's counterpart of onItemValidate, with the same order of checks. It differs in
// that a new name may also have to reach the items, and that a newly stored group becomes current.
void dlgTypeSetEx::onGroupValidate(int row, int col, bool &cancel)
{
    if (m_def.tableName.isEmpty() || m_def.tableGroup.isEmpty() || !mDbAdo)
        return;
    const QString typed = grdLeft.EditText();
    if (typed == grdLeft.TextMatrix(row, col))
        return;
    QString error;
    const std::optional<QVariant> value = TypeSetExCellValue(
        typed, grdLeft.ColDataType(col), grdLeft.ColComboList(col),
        NumberInputCaption(grdLeft.TextMatrix(0, col), QString::number(row - grdLeft.FixedRows() + 1)),
        &error);
    if (!value) {
        RefuseListCell(grdLeft, row, col, typed, error, cancel);
        return;
    }
    const QStringList required{QStringLiteral("Code"), QStringLiteral("Name")};
    if (!allowed(ListRowPending(grdLeft, row) ? RightOp::Add : RightOp::Change)) {
        cancel = true;
        return;
    }
    if (ListRowPending(grdLeft, row)) {
        QVariantMap extra;
        // A group added in the grid has no parent, so it is stored at the top level.
        extra.insert(QStringLiteral("ParentID"), 0);
        // The row was pending when it was selected, so mlngCurTypeID is still 0 although the group
        // now has an ID. Selecting it again sets the id; the zero timer lets the grid finish the
        // running edit first, and with this window as its context it does not fire once the window
        // is destroyed.
        if (StoreListRow(grdLeft, *mDbAdo, row, col, typed, m_def.tableGroup, required, QString(), QVariant(), extra, cancel))
            QTimer::singleShot(0, this, [this, row] { SelectGroupRow(row); });
        return;
    }
    if (RefuseEmptyRequired(grdLeft, row, col, typed, required, cancel))
        return;
    const qint64 id = qint64(Vb::Val(grdLeft.TextMatrix(row, grdLeft.ColIndex(QStringLiteral("ID")))));
    const QString key = grdLeft.ColKey(col);
    // The rename gets both tables and the flag, because the items may carry a copy of the group's
    // name. Other columns concern the group's own record.
    const bool ok = key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0
                        ? RenameTypeSetExGroup(*mDbAdo, m_def.tableGroup, m_def.tableName, id, typed, m_itemHasGroupName, &error)
                        : WriteTypeSetExCell(*mDbAdo, m_def.tableGroup, id, key, *value, &error,
                                             QStringLiteral("grdLeft_ValidateEdit"));
    if (!ok) {
        tell(error);
        cancel = true;
        return;
    }
    // The items shown carry the group's new name too.
    if (m_itemHasGroupName && key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && id == mlngCurTypeID) {
        // Items added from now on take their group name from this field.
        m_groupName = typed;
        FlexGrid &g = ItemGrid();
        if (const int c = g.ColIndex(QStringLiteral("GroupName")); c >= 0)
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                g.SetTextMatrix(r, c, typed);
    }
}

// ---- closing -------------------------------------------------------------------------------

void dlgTypeSetEx::closeEvent(QCloseEvent *event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    unload();
    // QDialog's handler rejects a visible dialog, which leads into done(). By then m_unloaded is
    // set, so neither the questions nor the saving happen twice.
    QDialog::closeEvent(event);
}

// Esc reaches this method through reject() without a close event, so the same question and the
// same saving are needed here. Returning before the base call keeps the dialog open.
void dlgTypeSetEx::done(int r)
{
    if (!mayClose())
        return;
    unload();
    QDialog::done(r);
}

// False keeps the window open. Open cells are committed before the pending rows are looked at,
// since the last typed cell may be what completes a new row. If the item question already keeps
// the window, the groups are not asked about.
bool dlgTypeSetEx::mayClose()
{
    // Nothing is left to ask before Load has finished or after unload has run.
    if (!m_loaded || m_unloaded)
        return true;
    // A cell still being typed in is written (or refused, and the window stays) first.
    for (FlexGrid *g : {&grdLeft, &grdPage[0], &grdPage[1]})
        if (g->IsEditing() && !g->CommitEdit())
            return false;
    static const QStringList groupRequired{QStringLiteral("Code"), QStringLiteral("Name")};
    return ReleaseListRows(ItemGrid(), itemRequired()) && (m_showType != 0 || ReleaseListRows(grdLeft, groupRequired));
}

void dlgTypeSetEx::unload()
{
    if (!m_loaded || m_unloaded)
        return;
    // Set before the work starts, so a call that comes in during the commits or the saving returns
    // at once.
    m_unloaded = true;
    // A cell still being typed in is written (or refused) before the window goes.
    for (FlexGrid *g : {&grdLeft, &grdPage[0], &grdPage[1]})
        if (g->IsEditing())
            g->CommitEdit();
    // The group is not stored under "ObjID": the category dictionary keeps its start kind
    // there, and a group id would send it to a kind of that number.
    SaveFormPosEx(this, PlaceKey());
    // The divider is stored under both names whichever display was used, so the list opens with
    // the same division in the other one.
    RegSaveElasticPos(paneName(true), m_split, 5, 0, 1);
    RegSaveElasticPos(paneName(false), m_split, 5, 0, 1);
}
