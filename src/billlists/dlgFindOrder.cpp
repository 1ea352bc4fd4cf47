/*
 * Finds bills by type, period and filter and shows them in one grid that also serves three special
 * modes: settling receivables or payables (message ids 1404 and 1405), picking goods lines for an
 * open bill window, and auditing a project's documents. An opener first calls Init, InitEx or
 * InitAuth, hands over the message id where there is one, and then calls Load, which arranges
 * controls and columns from those fields. A search collects the controls' values, lets
 * BuildFindOrderSql turn them into a bound statement and loads the result into the grid. Closing
 * asks about unsettled amounts and then stores the options.
 */
#include "dlgFindOrder.h"
#include "dlgFindOrderPrivate.h"

#include "AppInfo.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FindOrderAttach.h"
#include "FindOrderLines.h"
#include "OrderDftRpt.h"
#include "ReportSheet.h"
#include "SumGridLink.h"
#include "mdlOrderPrint.h"
#include "dlgGridSet.h"
#include "mdlAttach.h"
#include "mdlGridRow.h"
#include "mdlOrderStore.h"
#include "clsMtl.h"
#include "mdlMtl.h"
#include "mdlDoc.h"
#include "mdlSoftParm.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsOrder.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridTotal.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSqlConvert.h"
#include "mdlSystemFunc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QSet>
#include <QCursor>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

using namespace FindOrderDialog;

namespace
{
// The columns a list needs when its bill type has no list layout of its own: money columns
// numeric (the sum row adds them), the audit flag a tick, each wide enough for its caption.
void defaultColumns(FlexGrid &g, bool captions)
{
    struct Col {
        const char *key;
        const char *caption;
        int type;
        int width;
    };
    static const Col cols[] = {
        {"Code", "单据编号", FlexGrid::dtString, 1600},     {"BillDate", "单据日期", FlexGrid::dtDate, 1100},
        {"CustomerCode", "往来编号", FlexGrid::dtString, 1000}, {"Customer", "客户", FlexGrid::dtString, 1800},
        {"Vender", "供应商", FlexGrid::dtString, 1800},         {"TotalPrice", "金额", FlexGrid::dtDouble, 1100},
        {"YSFMoney", "已收付金额", FlexGrid::dtDouble, 1300},   {"YTMoney", "已退金额", FlexGrid::dtDouble, 1100},
        {"BillMan", "制单人", FlexGrid::dtString, 900},         {"CheckFlag", "审核", FlexGrid::dtBoolean, 600},
        {"ID", "ID", FlexGrid::dtString, 600}};
    const int n = int(std::size(cols));
    // The list has its caption row; the totals grid its one row of sums.
    g.SetRows(1);
    g.SetFixedRows(captions ? 1 : 0);
    // Nothing of the layout laid before (hidden or narrow columns) stays.
    g.SetCols(0);
    // Column 0 gets no key. The eleven entries follow it, which makes twelve columns: entry i
    // lands in column i + 1, so Code is column 1 and ID column 11.
    g.SetCols(n + 1);
    for (int i = 0; i < n; ++i) {
        const Col &c = cols[i];
        g.SetColKey(i + 1, QString::fromUtf8(c.key));
        g.SetColDataType(i + 1, c.type);
        if (c.type == FlexGrid::dtDouble)
            g.SetColFormat(i + 1, QStringLiteral("0.00"));
        else if (c.type == FlexGrid::dtDate)
            g.SetColFormat(i + 1, QStringLiteral("yyyy-MM-dd"));
        // ID stays in the grid though unseen, so the bill's ID can still be looked up by its
        // column key.
        g.SetColHidden(i + 1, qstrcmp(c.key, "ID") == 0);
        g.SetColWidth(i + 1, c.width);
        // Row 0 of the totals grid is its row of sums, so a caption written there would take the
        // place of a sum.
        if (captions)
            g.SetTextMatrix(0, i + 1, QString::fromUtf8(c.caption));
    }
}

// Returns the column with this key and appends it only when the layout lacks it, so a second call
// changes nothing. A new column takes the old count as its index: with 12 columns it becomes
// column 12 and the count 13. The caption is written only where a fixed row exists, which spares
// the totals grid's row of sums.
int addColumn(FlexGrid &g, const QString &key, const QString &caption, int type)
{
    int c = g.ColIndex(key);
    if (c >= 0)
        return c;
    c = g.Cols();
    g.SetCols(c + 1);
    g.SetColKey(c, key);
    g.SetColDataType(c, type);
    if (g.FixedRows() > 0)
        g.SetTextMatrix(0, c, caption);
    return c;
}
}  // namespace

// Builds the controls for all modes at once; the buttons and panes that belong to single modes
// start hidden. The combos are connected through activated, which Qt sends only for a choice made
// by the user, so code that fills or sets a combo has to call the matching handler itself, as Load
// does with typeChosen.
dlgFindOrder::dlgFindOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("查找订单"));
    auto *box = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrTop"));
    actBuild = bar->addAction(QStringLiteral("生成"), this, [this] { ProcBuildOrder(); });
    actBuild->setObjectName(QStringLiteral("Build"));
    actBuild->setToolTip(QStringLiteral("自动生成收付款单"));
    actBuild->setVisible(false);
    actInsert = bar->addAction(QStringLiteral("插入"), this, [this] { InsertSelLines(); });
    actInsert->setObjectName(QStringLiteral("Add"));
    actInsert->setVisible(false);
    actAudit = bar->addAction(QStringLiteral("审核"), this, [this] { AuditRow(); });
    actAudit->setObjectName(QStringLiteral("Audit"));
    actAudit->setVisible(false);
    bar->addAction(QStringLiteral("查找"), this, [this] { LoadRsOrderToGrid(); })->setObjectName(QStringLiteral("FindOrder"));
    bar->addAction(QStringLiteral("查看"), this, [this] { ProcSeeOrder(); })->setObjectName(QStringLiteral("Find"));
    cmbFile = new QComboBox(bar);
    cmbFile->setObjectName(QStringLiteral("cmbFile"));
    cmbFile->setToolTip(QStringLiteral("报表文件"));
    // A widget placed on a toolbar is shown and hidden through the action addWidget returns, not
    // through the widget itself; Load uses actFile for that.
    actFile = bar->addWidget(cmbFile);
    connect(cmbFile, qOverload<int>(&QComboBox::activated), this, [this] { cmbFile_Click(); });
    actPrint = bar->addAction(QStringLiteral("套打"), this, [this] { PrintOrderList(1, 0); });
    actPrint->setObjectName(QStringLiteral("PrintPreview"));
    auto *printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打印所有"), this, [this] { PrintOrderList(1, 0); });
    printMenu->addAction(QStringLiteral("打印选中"), this, [this] { PrintOrderList(0, 0); });
    printMenu->addAction(QStringLiteral("报表设置"), this, [this] { PrintOrderList(0, 1); });
    actPrint->setMenu(printMenu);
    if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(actPrint)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    // The export service is looked up at each click, so it may be registered after this window is
    // built; while there is none, the user gets a message instead.
    actExport = bar->addAction(QStringLiteral("导出"), this, [this] {
        if (const auto &exportGrid = gFormServices().ExportGrid)
            exportGrid(this, grdPage, windowTitle());
        else
            ReportNotAvailable(0, QStringLiteral("导出"), kName);
    });
    actSet = bar->addAction(QStringLiteral("设置"), this, [] {
        DictionaryRequest r;
        r.showNav = true;
        if (OpenWith(gOpeners().records.Dictionary, r).status == OpenResult::NotAvailable)
            ReportNotAvailable(0, QStringLiteral("设置"), kName);
    });
    auto *setMenu = new QMenu(this);
    setMenu->addAction(QStringLiteral("设置显示订单"), this, [this] { SetOrderList(); });
    actSet->setMenu(setMenu);
    if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(actSet)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addAction(QStringLiteral("退出"), this, [this] { close(); })->setObjectName(QStringLiteral("Exit"));
    actExport->setObjectName(QStringLiteral("Export"));
    actSet->setObjectName(QStringLiteral("Set"));
    // Each button shows the picture of its key.
    InitToolbarIcons(bar);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    box->addWidget(bar);

    auto *band = new QHBoxLayout;
    lblType = new QLabel(QStringLiteral("单据类型"), this);
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    dtpStart = new QDateEdit(this);
    dtpEnd = new QDateEdit(this);
    dtpStart->setCalendarPopup(true);
    dtpEnd->setCalendarPopup(true);
    cmbAutdit = new QComboBox(this);
    cmbAutdit->addItems({QStringLiteral("所有"), QStringLiteral("已审核"), QStringLiteral("未审核")});
    cmbUserID = new QComboBox(this);
    cmbUserID->setEditable(true);
    txtCode = new QLineEdit(this);
    chkShowWSF = new QCheckBox(QStringLiteral("仅显示未收付"), this);
    chkShowDel = new QCheckBox(QStringLiteral("显示作废"), this);
    band->addWidget(lblType);
    band->addWidget(cmbType, 1);
    band->addWidget(new QLabel(QStringLiteral("日期"), this));
    band->addWidget(dtpStart);
    band->addWidget(new QLabel(QStringLiteral("至"), this));
    band->addWidget(dtpEnd);
    band->addWidget(new QLabel(QStringLiteral("审核"), this));
    band->addWidget(cmbAutdit);
    band->addWidget(new QLabel(QStringLiteral("制单人"), this));
    band->addWidget(cmbUserID);
    band->addWidget(new QLabel(QStringLiteral("单号"), this));
    band->addWidget(txtCode);
    band->addWidget(chkShowWSF);
    band->addWidget(chkShowDel);
    cmdSql = new QPushButton(QStringLiteral("设置过滤条件"), this);
    cmdSql->setObjectName(QStringLiteral("cmdSql"));
    band->addWidget(cmdSql);
    box->addLayout(band);
    m_band = band;
    frameLine = new FormPanel(this);
    frameLine->setObjectName(QStringLiteral("frameLine"));
    frameLine->SetOwnButtons(true);
    frameLine->SetEvents(this);
    frameLine->hide();
    box->addWidget(frameLine);
    connect(cmdSql, &QPushButton::clicked, this, [this] { cmdSql_Click(); });

    frameHT = new QWidget(this);
    auto *ht = new QHBoxLayout(frameHT);
    ht->setContentsMargins(0, 0, 0, 0);
    cmbProject = new QComboBox(frameHT);
    cmbProject->setObjectName(QStringLiteral("cmbProject"));
    ht->addWidget(new QLabel(QStringLiteral("请选择项目"), frameHT));
    ht->addWidget(cmbProject, 1);
    auto *authTemp = new QPushButton(QStringLiteral("编辑审核模板"), frameHT);
    auto *allow = new QPushButton(QStringLiteral("允许项目结算"), frameHT);
    ht->addWidget(authTemp);
    ht->addWidget(allow);
    box->addWidget(frameHT);
    frameHT->hide();
    // Because only a user's choice arrives here, Load can fill the project combo and set it to no
    // entry without loading a project.
    connect(cmbProject, qOverload<int>(&QComboBox::activated), this,
            [this] { LoadAuditProject(cmbProject->currentData().toInt()); });
    connect(allow, &QPushButton::clicked, this, [this] { AllowSettlement(); });
    connect(authTemp, &QPushButton::clicked, this, [] {
        DictionaryRequest r;
        r.typeKey = QStringLiteral("308K");
        r.modal = true;
        const OpenResult res = OpenWith(gOpeners().records.Dictionary, r);
        if (res.status == OpenResult::NotAvailable)
            ReportNotAvailable(0, QStringLiteral("编辑审核模板"), kName);
    });

    auto *split = new QSplitter(Qt::Vertical, this);
    auto *listPane = new QWidget(split);
    auto *listBox = new QVBoxLayout(listPane);
    listBox->setContentsMargins(0, 0, 0, 0);
    m_page = new FlexGridView(&grdPage, listPane);
    m_sum = new FlexGridView(&grdSum, listPane);
    m_sum->setMaximumHeight(60);
    listBox->addWidget(m_page, 1);
    listBox->addWidget(m_sum);
    frameProp = new QWidget(split);
    auto *propBox = new QVBoxLayout(frameProp);
    propBox->setContentsMargins(0, 0, 0, 0);
    auto *propBar = new QToolBar(frameProp);
    propBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    propBar->addAction(QStringLiteral("增加"), this, [this] { WinCmdMsg(1124); });
    propBar->addAction(QStringLiteral("修改"), this, [this] { WinCmdMsg(1125); });
    propBar->addAction(QStringLiteral("删除"), this, [this] { WinCmdMsg(1126); });
    propBar->addAction(QStringLiteral("查看"), this, [this] { WinCmdMsg(1131); });
    propBox->addWidget(propBar);
    m_prop = new FlexGridView(&grdProp, frameProp);
    propBox->addWidget(m_prop, 1);
    frameProp->hide();
    box->addWidget(split, 1);
    m_page->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_page, &QWidget::customContextMenuRequested, this, [this] { showPopupMenu(0); });
    m_prop->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_prop, &QWidget::customContextMenuRequested, this, [this] { showPopupMenu(3); });
    // Setting cancel for each cell keeps the property grid read-only; its rows are changed through
    // the bar above it.
    connect(&grdProp, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    LinkSumGrid(this, grdPage, grdSum, m_sum);
    connect(&grdPage, &FlexGrid::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { rowChanged(oldRow, newRow); });
    resize(900, 560);

    connect(cmbType, qOverload<int>(&QComboBox::activated), this, [this] { typeChosen(); });
    connect(txtCode, &QLineEdit::returnPressed, this, [this] { LoadRsOrderToGrid(); });
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool &cancel) { beforeEdit(r, c, cancel); });
    connect(&grdPage, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { validateEdit(r, c, cancel); });
    // In the settlement lists SFKFlag and BCSFMoney are cells to tick or type in, so a double
    // click there must not open the bill. On any other column it inserts the line into the bill
    // window in related-lines mode and opens the bill otherwise.
    connect(&grdPage, &FlexGrid::DblClick, this, [this] {
        const QString key = grdPage.ColKey(grdPage.Col());
        if (key.compare(QLatin1String("SFKFlag"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("BCSFMoney"), Qt::CaseInsensitive) == 0)
            return;
        if (mlngRelMode == 1)
            InsertLine(grdPage.Row());
        else
            ProcSeeOrder();
    });
}

dlgFindOrder::~dlgFindOrder() = default;

void dlgFindOrder::Init(int lngOrderType)
{
    // A bill finder of its own takes the place of the open bill window (which may ask about
    // its changes; kept, it stays open beside the finder).
    MainWindow::UnloadDlg(QStringLiteral("dlgOrder"));
    setUp(lngOrderType);
}

// Common start of the three Init methods. It puts the window back into plain mode and clears the
// message id, so a mode flag, a special table or a message id has to be set after this call or it
// is lost. Types below 10 take property grid 516, all others 517: type 31 gives 517.
void dlgFindOrder::setUp(int lngOrderType)
{
    mlngOrderType = lngOrderType;
    mstrTableName = GetOrderTable(lngOrderType);
    mlngMsgID = 0;
    mlngRelMode = 0;
    mlngAuthMode = 0;
    mlngPropGridType = lngOrderType < 10 ? 516 : 517;
}

// Unlike Init this leaves the bill window open, since that window is the opener kept in
// mfrmParent.
void dlgFindOrder::InitEx(dlgOrder *opener, int lngOrderType)
{
    setUp(lngOrderType);
    mfrmParent.Reset(opener);
    mlngRelMode = 1;
}

void dlgFindOrder::InitAuth()
{
    // The table that setUp derives from the number 4089 is replaced on the next line, so the order
    // of the two matters.
    setUp(4089);
    mstrTableName = QStringLiteral("HT_Auth");
    mlngAuthMode = 1;
}

// Returns the grid type of a bill type's list and, as a side effect, fills the parent path and the
// report file name. Without a system database or a matching row the answer is 31 and the two
// fields are not written.
int dlgFindOrder::GetOrderListInfo(int orderType)
{
    if (!gDbSys)
        return 31;
    RecordsetPtr rs = gDbSys->OpenRecordsetParams(
        QStringLiteral("Select GridType, ParentPath, RptFileName From OrderList Where ID=?"), {orderType});
    if (!rs || rs->Eof())
        return 31;
    mstrParentPath = rs->Fields(QStringLiteral("ParentPath")).Text();
    mstrRptFile = rs->Fields(QStringLiteral("RptFileName")).Text();
    // Value(0) reads GridType by position, so GridType must stay first in the select list.
    return int(Vb::Val(Vb::CStr(rs->Value(0))));
}

void dlgFindOrder::layoutGrids()
{
    // Widths given to the columns of the layout shown so far are kept before another
    // layout replaces it.
    if (m_laidGridType != 0 && m_laidGridType != mlngGridType && m_ownLayout)
        SaveGridColWidth(&grdPage, m_laidGridType);
    m_laidGridType = mlngGridType;
    InitGridByType(grdPage, mlngGridType, true, 0);
    InitGridByType(grdSum, mlngGridType, false, 0);
    m_ownLayout = grdPage.ColIndex(QStringLiteral("Code")) >= 0 || grdPage.ColIndex(QStringLiteral("BillCode")) >= 0;
    if (!m_ownLayout) {
        defaultColumns(grdPage, true);
        defaultColumns(grdSum, false);
    }
    // A layout without OrderCaption is replaced by the eleven document columns, again from column
    // 1 on. Only the list needs them, since Load hides the sum grid in audit mode.
    if (mlngAuthMode == 1 && grdPage.ColIndex(QStringLiteral("OrderCaption")) < 0) {
        static const QList<QPair<QString, QString>> cols{
            {QStringLiteral("OrderCaption"), QStringLiteral("资料")},   {QStringLiteral("NeedAuth"), QStringLiteral("需审核")},
            {QStringLiteral("AuthResult"), QStringLiteral("评审意见")}, {QStringLiteral("AuthMan"), QStringLiteral("审核人")},
            {QStringLiteral("AuthDate"), QStringLiteral("审核日期")},   {QStringLiteral("BillCode"), QStringLiteral("单据编号")},
            {QStringLiteral("BillMan"), QStringLiteral("上传人")},      {QStringLiteral("FileName"), QStringLiteral("文件")},
            {QStringLiteral("ID"), QStringLiteral("ID")},               {QStringLiteral("OrderID"), QStringLiteral("资料ID")},
            {QStringLiteral("TableName"), QStringLiteral("表名")}};
        grdPage.SetRows(1);
        grdPage.SetFixedRows(1);
        grdPage.SetCols(int(cols.size()) + 1);
        for (int i = 0; i < cols.size(); ++i) {
            grdPage.SetColKey(i + 1, cols[i].first);
            grdPage.SetTextMatrix(0, i + 1, cols[i].second);
        }
    }
    // Unpaid amount, settle tick and the amount to settle now go into both grids, so that each sum
    // can stand under its column. In the list they are typed in, which is why editing is switched
    // on; beforeEdit can still cancel an edit cell by cell.
    if (mlngMsgID == 1404 || mlngMsgID == 1405) {
        for (FlexGrid *g : {&grdPage, &grdSum}) {
            addColumn(*g, QStringLiteral("WSFMoney"), QStringLiteral("未收付金额"), FlexGrid::dtDouble);
            addColumn(*g, QStringLiteral("SFKFlag"), QStringLiteral("收付款"), FlexGrid::dtBoolean);
            addColumn(*g, QStringLiteral("BCSFMoney"), QStringLiteral("本次收付款金额"), FlexGrid::dtDouble);
        }
        grdPage.SetEditable(2);
    }
    m_page->Refresh();
    m_sum->Refresh();
}

// Fills the type combo with the bill types this operator can list and selects mlngOrderType, or
// the first entry when that type is not among them. If nothing is offered the index stays at -1,
// which Load and LoadRsOrderToGrid both test for.
void dlgFindOrder::loadOrderList()
{
    cmbType->clear();
    if (!gDbSys)
        return;
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From OrderList where IsHide=0 Order By SoftID,ID"));
    if (!rs) {
        WriteErrLog(kName, QStringLiteral("LoadOrderList"), QString(), gDbSys->LastError());
        return;
    }
    int selected = -1;
    QSet<int> listed;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int type = int(Vb::Val(rs->Fields(QStringLiteral("OrderType")).Text()));
        // A type is noted as listed only after it has passed the tests below, so when its first
        // row is rejected a later row of the same type can still supply the entry.
        if (listed.contains(type))
            continue;
        // A bill type whose bills are kept in tables of their own (the front desk's guest
        // bills, deposits and settlements) has none in the table the finder lists: its list
        // would always be empty.
        const QString own = rs->Fields(QStringLiteral("TableName")).Text().trimmed();
        // An empty TableName passes, as does one equal to the finder's own table for the type in
        // upper or lower case.
        if (!own.isEmpty() && own.compare(GetOrderTable(type), Qt::CaseInsensitive) != 0)
            continue;
        // A bill type the operator may not browse is not offered.
        int right = int(Vb::Val(rs->Fields(QStringLiteral("MsgID")).Text()));
        // The row's own MsgID decides the right; when it is 0 or less, GetOrderMsgID supplies one.
        // If that is not positive either, the type has no right to test and is offered.
        if (right <= 0)
            right = GetOrderMsgID(type);
        if (right > 0 && IsPermDenied(right, 1))
            continue;
        listed.insert(type);
        cmbType->addItem(rs->Fields(QStringLiteral("Name")).Text(), type);
        if (type == mlngOrderType)
            selected = cmbType->count() - 1;
    }
    // A remembered type no longer offered (hidden, no right, another product's) opens on the first.
    if (selected < 0 && cmbType->count() > 0)
        selected = 0;
    cmbType->setCurrentIndex(selected);
}

// Switches the window to the type now selected in the combo, either after a user's choice or when
// called by Load. GetOrderListInfo has to run before the last two calls because it supplies the
// grid type and the report file name. No bills are read here; that waits for a search.
void dlgFindOrder::typeChosen()
{
    if (cmbType->currentIndex() < 0)
        return;
    mlngOrderType = cmbType->currentData().toInt();
    mstrTableName = GetOrderTable(mlngOrderType);
    // Another bill type has other filter fields: the line is hidden until asked for again.
    mbShowFilterLine = false;
    cmdSql->setText(QStringLiteral("设置过滤条件"));
    InitDynamicControl();
    mlngGridType = GetOrderListInfo(mlngOrderType);
    layoutGrids();
    loadReportFiles();
}

// Rebuilds the filter line from nothing each time. The old fields are cleared even when the line
// is only being hidden, so what was typed there is gone when it is shown again.
void dlgFindOrder::InitDynamicControl()
{
    frameLine->ClearFields();
    frameLine->setVisible(mbShowFilterLine);
    // A bill type without filter fields shows an empty line.
    // The bill header's layout rows; a field locked in the bill takes a value here.
    if (!mbShowFilterLine || !gDbSys || !frameLine->BuildBillHeader(*gDbSys, mlngOrderType))
        return;
    ControlItems &items = frameLine->Items();
    items.LockAll(false);
    items.EnalbleAll(true);
    for (ControlItem &i : items) {
        // Nothing is required of a filter; a date field filters nothing (the period does),
        // so it is not offered.
        i.NotNull = 0;
        // With NotNull cleared the star at the end of a caption has lost its meaning and is cut
        // off: "客户*" becomes "客户". A field may have no label item, hence the null tests.
        ControlItem *label = items.GetLableItem(i.FieldName);
        auto *text = label ? qobject_cast<QLabel *>(label->mCtrl.data()) : nullptr;
        if (text && text->text().endsWith(QLatin1Char('*')))
            text->setText(text->text().chopped(1));
        if (i.ControlType == FieldKind::Date) {
            i.SetVisible(false);
            if (label)
                label->SetVisible(false);
        }
    }
}

void dlgFindOrder::cmdSql_Click()
{
    // The flag is turned first because InitDynamicControl reads it to choose between building and
    // clearing. The button's caption names what the next click will do.
    mbShowFilterLine = !mbShowFilterLine;
    cmdSql->setText(mbShowFilterLine ? QStringLiteral("隐藏过滤条件") : QStringLiteral("设置过滤条件"));
    InitDynamicControl();
}

// Collects one entry for each text, combo or date field of the filter line, and none while the
// line is hidden, so hidden conditions cannot narrow a search unnoticed.
QList<FindOrderFieldFilter> dlgFindOrder::filterValues() const
{
    QList<FindOrderFieldFilter> out;
    if (!mbShowFilterLine)
        return out;
    for (const ControlItem &i : frameLine->Items()) {
        FindOrderFieldFilter f;
        f.field = i.FieldName;
        f.caption = frameLine->Items().LabelCaption(i.FieldName);
        // Date fields were only made invisible and are still among the items, so they come through
        // marked as DatePicker. Buttons, labels and other kinds carry no value and are skipped.
        if (i.ControlType == FieldKind::Text)
            f.kind = FindOrderFieldFilter::TextBox;
        else if (i.ControlType == FieldKind::Combo)
            f.kind = FindOrderFieldFilter::ComboBox;
        else if (i.ControlType == FieldKind::Date)
            f.kind = FindOrderFieldFilter::DatePicker;
        else
            continue;
        f.text = i.Text();
        if (i.cmbBox) {
            const int idx = i.cmbBox->currentIndex();
            // An editable combo can keep its index while the user types something else, so the
            // entry's data counts only if its text is still the text shown. With an entry "Red"
            // holding 7 selected, typing "Re" leaves the index but gives hasData false, and only
            // the text goes on. An entry added without data also counts as having none.
            f.hasData = idx >= 0 && i.cmbBox->itemText(idx) == f.text && i.cmbBox->itemData(idx).isValid();
            if (f.hasData)
                f.data = i.cmbBox->itemData(idx);
        }
        out << f;
    }
    return out;
}

// Opens the picker that belongs to a button of the filter line. The field's name is stored before
// the picker opens, because SetControlText receives only a code, a text and an ID and needs
// mstrPickField to know where the text goes. Names are compared in lower case, so their spelling
// in the layout does not matter.
void dlgFindOrder::Click(ControlItem &item)
{
    if (item.ControlType != FieldKind::Button)
        return;
    const QString field = item.FieldName.toLower();
    if (field == QLatin1String("vender")) {
        mstrPickField = QStringLiteral("Vender");
        PickVender(this, 0);
    } else if (field == QLatin1String("customer")) {
        mstrPickField = QStringLiteral("Customer");
        // The bath-house product keeps its members' customers in a list of their own.
        if (gSoftID == 22)
            PickObjects(this, 3, 0);
        else
            PickCustomer(this, 0);
    } else if (field == QLatin1String("clcode")) {
        mstrPickField = QStringLiteral("clcode");
        PickGoods(this);
    }
}

void dlgFindOrder::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    Q_UNUSED(sCode)
    Q_UNUSED(lID)
    if (!mbShowFilterLine || mstrPickField.isEmpty())
        return;
    // The line may have been rebuilt for a bill type without this field; GetItem then finds
    // nothing and the answer is dropped.
    if (ControlItem *i = frameLine->Items().GetItem(mstrPickField))
        i->SetText(sText);
}

void dlgFindOrder::SetMtl(const FlexRowObjectPtr &line)
{
    // The cast gives null for a null pointer and for a row that is not a clsMtl, and both are
    // ignored. A goods row always goes to clcode, whatever mstrPickField holds.
    const auto mtl = std::dynamic_pointer_cast<clsMtl>(line);
    if (!mtl || !mbShowFilterLine)
        return;
    if (ControlItem *i = frameLine->Items().GetItem(QStringLiteral("clcode")))
        i->SetText(mtl->Code);
}

// Does nothing: the finder has a single goods filter, which SetMtl fills, and no rows that picked
// goods could be added to.
void dlgFindOrder::InsertMtl(const FlexRowObjectPtr &line, bool bAddRow)
{
    Q_UNUSED(line)
    Q_UNUSED(bAddRow)
}

// Takes no rows from the source grid, and false tells the caller so.
bool dlgFindOrder::InsertRelOrderInfo(const FlexGrid &src)
{
    Q_UNUSED(src)
    return false;
}

// Brings the window into the state its mode needs and must run after Init and the message id,
// before the window is shown. Saved options come first, then one branch per mode; the message id
// is tested before the audit and related-lines flags. In each branch the saved placement is read
// last, because its name contains the grid type chosen on the way.
void dlgFindOrder::Load()
{
    // A stored index outside the three entries is pulled to the nearest one: 7 becomes 2 and -1
    // becomes 0.
    cmbAutdit->setCurrentIndex(qBound(0, ReadSetting(QStringLiteral("AuditListIndex"), 0).toInt(), 2));
    chkShowWSF->setChecked(ReadSetting(QStringLiteral("chkShowWSF"), 0).toInt() != 0);
    chkShowDel->setChecked(ReadSetting(QStringLiteral("chkShowDel"), 0).toInt() != 0);
    cmbUserID->clear();
    cmbUserID->addItem(QStringLiteral("所有"));
    if (gDbAdo) {
        if (RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Name From Sys_Users Where ParentID<>0 Order By OrderNo")))
            for (; !rs->Eof(); rs->MoveNext())
                cmbUserID->addItem(rs->Fields(QStringLiteral("Name")).Text());
    }
    cmbUserID->setCurrentText(QString());
    dtpEnd->setDate(QDate::currentDate());
    // Thirty days back from today: on 31 March the period starts on 1 March.
    dtpStart->setDate(QDate::currentDate().addDays(-30));
    // The tick restored above has no effect while the box is hidden, since LoadRsOrderToGrid
    // applies it only to a box on show. The settlement modes show it again below.
    chkShowWSF->setVisible(false);

    // Ties the window to one bill type. The combo is hidden but keeps its single entry, because
    // LoadRsOrderToGrid goes on reading the type from it. The related-lines branch uses this too
    // and afterwards hides the unpaid box and 生成 again.
    const auto single = [this](const QString &caption, const QString &entry, int type) {
        setWindowTitle(caption);
        mlngOrderType = type;
        cmbType->clear();
        cmbType->addItem(entry, type);
        cmbType->setCurrentIndex(0);
        cmbType->setVisible(false);
        lblType->setVisible(false);
        chkShowWSF->setVisible(true);
        actBuild->setVisible(true);
    };
    if (mlngMsgID == 1404)
        single(QStringLiteral("应收管理"), QStringLiteral("销售出库单"), 41);
    else if (mlngMsgID == 1405)
        single(QStringLiteral("应付管理"), QStringLiteral("采购入库单"), 31);
    else if (mlngAuthMode == 1) {
        setWindowTitle(QStringLiteral("查找订单"));
        // The band is a layout and cannot be hidden itself, so its widgets are hidden one by one;
        // an item that is no widget returns null and is passed over.
        for (int i = 0; i < m_band->count(); ++i)
            if (QWidget *wd = m_band->itemAt(i)->widget())
                wd->hide();
        m_sum->hide();
        frameHT->show();
        // The project band and the list's context menu (查看, 审核) carry this mode: the
        // toolbar, whose finding, printing and exporting serve bills, goes.
        actPrint->setVisible(false);
        actFile->setVisible(false);
        if (auto *bar = findChild<QToolBar *>(QStringLiteral("tbrTop")))
            bar->hide();
        cmbProject->clear();
        if (gDbAdo)
            if (RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select ID, Code, Name From HTB Order By Code")))
                for (; !rs->Eof(); rs->MoveNext())
                    cmbProject->addItem(rs->Fields(QStringLiteral("Code")).Text() + QLatin1Char(' ')
                                            + rs->Fields(QStringLiteral("Name")).Text(),
                                        int(Vb::Val(rs->Fields(QStringLiteral("ID")).Text())));
        // Qt selects the first entry as soon as an empty combo is filled; resetting to -1 leaves
        // the choice of project to the user.
        cmbProject->setCurrentIndex(-1);
        mlngGridType = 4089;
        layoutGrids();
        LoadFormPosEx(this, PlacementSuffix());
        return;
    } else if (mlngRelMode == 1) {
        single(QStringLiteral("查找订单"), QStringLiteral("相关订单"), mlngOrderType);
        chkShowWSF->setVisible(false);
        actBuild->setVisible(false);
        actInsert->setVisible(true);
        actPrint->setVisible(false);
        actFile->setVisible(false);
        // The goods lines of earlier bills of the bill window's type, one row per line.
        const bool purchase = mlngOrderType == 31 || mlngOrderType == 36;
        // Types 31 and 36 read the purchase view with grid 204, all others the sales view with
        // grid 319. A later search leaves this table as set here.
        mstrTableName = purchase ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
        mlngGridType = purchase ? 204 : 319;
        layoutGrids();
        LoadFormPosEx(this, PlacementSuffix());
        return;
    } else
        loadOrderList();
    // With a type selected, typeChosen lays out grids, filter line and report files. With none on
    // offer, only the grids are laid out, for the type given to Init, so that the window still has
    // columns.
    if (cmbType->currentIndex() >= 0) {
        typeChosen();
    } else {
        mlngGridType = GetOrderListInfo(mlngOrderType);
        layoutGrids();
    }
    LoadFormPosEx(this, PlacementSuffix());
}

// Runs the search and returns true once the list has been loaded. In bill mode each refusal or
// failure returns before LoadGridByRs, so the rows found earlier stay on view. In audit mode it
// reloads the current project instead and reports whether there is one.
bool dlgFindOrder::LoadRsOrderToGrid()
{
    if (mlngAuthMode == 1) {
        LoadAuditProject(m_project.id);
        return m_project.id > 0;
    }
    if (cmbType->currentIndex() < 0) {
        warn(QStringLiteral("请选择要查找的订单类型!"));
        cmbType->setFocus();
        return false;
    }
    mlngOrderType = cmbType->currentData().toInt();
    // The right is tested again here because the settlement and related-lines modes never pass
    // through loadOrderList, where types without a right are left out.
    const int right = GetOrderMsgID(mlngOrderType);
    if (right != 0 && IsPermDenied(right, 1)) {
        warn(QStringLiteral("用户") + gRun().OperatorName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！")
             + QString(2, QChar(13)) + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
        return false;
    }
    // The related-lines mode keeps its view of goods lines.
    if (mlngRelMode != 1)
        mstrTableName = GetOrderTable(mlngOrderType);
    FindOrderFilter f;
    f.table = mstrTableName;
    f.orderType = mlngOrderType;
    f.start = dtpStart->date();
    f.end = dtpEnd->date();
    f.auditIndex = cmbAutdit->currentIndex();
    f.maker = cmbUserID->currentText();
    f.code = txtCode->text();
    // isHidden is true only for a box hidden on purpose. isVisible would also be false while the
    // window itself is not yet shown, and a search run then would lose the condition.
    f.unpaidOnly = chkShowWSF->isChecked() && !chkShowWSF->isHidden();
    f.voided = chkShowDel->isChecked();
    f.ordered = mlngMsgID != 0;
    FieldFilters = filterValues();
    f.fields = FieldFilters;
    // The columns depend on mstrTableName and on the grid's keys, so this must follow the choice
    // of the table above.
    f.columns = listColumns();
    FindOrderSql q;
    QString why;
    if (!BuildFindOrderSql(f, q, &why)) {
        warn(why);
        return false;
    }
    if (!gDbAdo)
        return false;
    LastQuery = q;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(q.sql, q.params);
    if (!rs) {
        WriteErrLog(kName, QStringLiteral("LoadRsOrderToGrid"), q.sql, gDbAdo->LastError());
        warn(QStringLiteral("查找单据失败，请检查数据库后再试！"));
        return false;
    }
    LoadGridByRs(grdPage, *rs, true, 0, true);
    m_page->WidenToValues({QStringLiteral("Code")});
    // Unpaid amounts are worked out before the sums so that the sum row can include them. A plain
    // search, with message id 0, skips both.
    if (mlngMsgID != 0 && mlngRelMode != 1) {
        updateWSFMoney();
        recalcSum();
    }
    m_page->Refresh();
    return true;
}

QStringList dlgFindOrder::listColumns()
{
    // The list reads the columns its grid shows and the bill's ID, not every column of a wide
    // bill table: nothing else of the result is kept. The table's columns are read once.
    if (!gDbAdo)
        return {};
    // The map leads from the lower-case name to the database's own spelling and is kept until the
    // table changes. A table name that fails the check leaves it empty, which ends in an empty
    // result.
    if (m_columnsOf.compare(mstrTableName, Qt::CaseInsensitive) != 0) {
        m_columnsOf = mstrTableName;
        m_tableColumns.clear();
        if (!SqlCheckedName(mstrTableName).isEmpty())
            for (const QString &c : gDbAdo->TableColumns(mstrTableName))
                m_tableColumns.insert(c.toLower(), c);
    }
    QStringList cols;
    bool plain = true;
    const auto add = [&](const QString &key) {
        const QString real = m_tableColumns.value(key.toLower());
        if (real.isEmpty() || cols.contains(real, Qt::CaseInsensitive))
            return;
        plain = plain && !SqlCheckedName(real).isEmpty();
        cols << real;
    };
    // ID goes in first, even if the grid does not show it. A grid with Code and Customer over a
    // table that has only ID and Code gives ID, Code; keys unknown to the table and repeated ones
    // are dropped. An empty list stands for all columns.
    add(QStringLiteral("ID"));
    for (int c = grdPage.FixedCols(); c < grdPage.Cols(); ++c)
        add(grdPage.ColKey(c));
    // A grid whose keys name none of the table's columns, or a column that is no plain name,
    // reads them all.
    return cols.size() > 1 && plain ? cols : QStringList();
}

// Grid type followed by the mode digit: grid 319 gives "3191" in related-lines mode and "3190"
// otherwise, so each layout and mode remembers its own placement.
QString dlgFindOrder::PlacementSuffix() const
{
    return QString::number(mlngGridType) + QString::number(mlngRelMode);
}

void dlgFindOrder::saveOptions()
{
    // Both closeEvent and done come here during one closing; the flag lets the first call write
    // and turns the second into nothing.
    if (mbSaved)
        return;
    mbSaved = true;
    SaveFormPosEx(this, PlacementSuffix());
    // The widths the user gave the list's columns open the next list of this layout (the
    // stand-in columns of a bill type without a layout are not written into another's).
    if (m_laidGridType != 0 && m_ownLayout)
        SaveGridColWidth(&grdPage, m_laidGridType);
    WriteSetting(QStringLiteral("AuditListIndex"), cmbAutdit->currentIndex());
    WriteSetting(QStringLiteral("chkShowWSF"), chkShowWSF->isChecked() ? 1 : 0);
    WriteSetting(QStringLiteral("chkShowDel"), chkShowDel->isChecked() ? 1 : 0);
    // The bill type the list offers, never the audit list's own number: the audit mode has
    // no bill-type entry and leaves the remembered type as it was.
    if (cmbType->currentIndex() >= 0)
        WriteSetting(QStringLiteral("OrderListIndex"), cmbType->currentData().toInt());
}

// True means the window may go. It asks only in a settlement mode whose rows hold a total above 0
// to settle now; a total of 0 or any other mode closes without a question.
bool dlgFindOrder::mayClose()
{
    if (SettleTotal(SettleRows()) <= 0 || !SettleMode::Of(mlngMsgID).Valid())
        return true;
    return MsgBox(QStringLiteral("列表中的本次收付款金额还没有生成收付款单，关闭后将不再保留，是否关闭？"), MsgService::YesNo,
                  MsgService::Question, QString())
           == MsgService::Yes;
}

void dlgFindOrder::closeEvent(QCloseEvent *e)
{
    if (!m_closing && !mayClose()) {
        e->ignore();
        return;
    }
    // Set before the base handler runs, because QDialog::closeEvent rejects the dialog, which
    // leads into done; without the flag the user would be asked twice.
    m_closing = true;
    saveOptions();
    QDialog::closeEvent(e);
    // If the close was refused after all, the flag is taken back so that the next attempt asks
    // again.
    if (!e->isAccepted())
        m_closing = false;
}

// Esc and the dialog's own buttons ask the same question as closing the window.
void dlgFindOrder::done(int r)
{
    // Arriving from closeEvent, the flag is already set and the question is skipped; a No here
    // returns before the dialog is finished.
    if (!m_closing && !mayClose())
        return;
    m_closing = true;
    saveOptions();
    QDialog::done(r);
}

// Installs the two ways into the finder: goods lines for an open bill window, and the general
// search. It has to run before either is used. Both create the window, call its Init method, then
// Load, and only then show it; WA_DeleteOnClose makes the window free itself, so no pointer is
// kept here.
void RegisterFindOrderOpener()
{
    dlgOrder::GoodsLinesFinder = [](dlgOrder &bill) {
        const int type = bill.Logic().mlngOrderType;
        if (!gDbAdo) {
            warn(QStringLiteral("没有打开的帐套。"));
            return;
        }
        // Tested before an open finder is closed, so a bill type without goods lines costs the
        // user nothing but a message.
        if (!HasBillGoodsLines(type)) {
            warn(QStringLiteral("该类型单据无相关单据信息"));
            return;
        }
        // One finder at a time: the open one closes (saving its options) first.
        if (QWidget *open = MainWindow::FindWindow(kName); open && !MainWindow::CloseWindow(open))
            return;
        auto *w = new dlgFindOrder;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->InitEx(&bill, type);
        w->Load();
        MainWindow::ShowInWorkspace(w);
        w->show();
    };
    gOpeners().bills.FindBills = [](const FindBillsRequest &r) {
        // Only the absence of an open account set is handed back as a failure. A user who chooses
        // to keep the finder already open ends the request with an ordinary result.
        if (!gDbAdo)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套。"));
        // One finder at a time: the open one closes (saving its options) first.
        if (QWidget *open = MainWindow::FindWindow(kName); open && !MainWindow::CloseWindow(open))
            return OpenResult{};
        auto *w = new dlgFindOrder;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A request for neither the audit list nor a given type opens on the type saveOptions
        // stored last, or on 41 when nothing is stored.
        if (r.mode == FindBillsRequest::Audit)
            w->InitAuth();
        else if (r.mode == FindBillsRequest::OfType)
            w->Init(r.orderType);
        else
            w->Init(int(Vb::Val(ReadSetting(QStringLiteral("OrderListIndex"), 41).toString())));
        // This has to stand between Init, whose setUp clears the id, and Load, which uses it to
        // choose the settlement modes.
        w->SetMsgID(r.msgId);
        if (r.beforeShow)
            r.beforeShow();
        w->Load();
        MainWindow::ShowInWorkspace(w);
        w->show();
        return OpenResult{};
    };
}
