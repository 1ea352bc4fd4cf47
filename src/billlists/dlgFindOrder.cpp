#include "dlgFindOrder.h"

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

namespace
{
const QString kName = QStringLiteral("dlgFindOrder");

void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation, QString());
}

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
    g.SetCols(n + 1);
    for (int i = 0; i < n; ++i) {
        const Col &c = cols[i];
        g.SetColKey(i + 1, QString::fromUtf8(c.key));
        g.SetColDataType(i + 1, c.type);
        if (c.type == FlexGrid::dtDouble)
            g.SetColFormat(i + 1, QStringLiteral("0.00"));
        else if (c.type == FlexGrid::dtDate)
            g.SetColFormat(i + 1, QStringLiteral("yyyy-MM-dd"));
        g.SetColHidden(i + 1, qstrcmp(c.key, "ID") == 0);
        g.SetColWidth(i + 1, c.width);
        if (captions)
            g.SetTextMatrix(0, i + 1, QString::fromUtf8(c.caption));
    }
}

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
    connect(&grdProp, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    LinkSumGrid(this, grdPage, grdSum, m_sum);
    connect(&grdPage, &FlexGrid::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { rowChanged(oldRow, newRow); });
    resize(900, 560);

    connect(cmbType, qOverload<int>(&QComboBox::activated), this, [this] { typeChosen(); });
    connect(txtCode, &QLineEdit::returnPressed, this, [this] { LoadRsOrderToGrid(); });
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool &cancel) { beforeEdit(r, c, cancel); });
    connect(&grdPage, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { validateEdit(r, c, cancel); });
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

void dlgFindOrder::setUp(int lngOrderType)
{
    mlngOrderType = lngOrderType;
    mstrTableName = GetOrderTable(lngOrderType);
    mlngMsgID = 0;
    mlngRelMode = 0;
    mlngAuthMode = 0;
    mlngPropGridType = lngOrderType < 10 ? 516 : 517;
}

void dlgFindOrder::InitEx(dlgOrder *opener, int lngOrderType)
{
    setUp(lngOrderType);
    mfrmParent.Reset(opener);
    mlngRelMode = 1;
}

void dlgFindOrder::InitAuth()
{
    setUp(4089);
    mstrTableName = QStringLiteral("HT_Auth");
    mlngAuthMode = 1;
}

void dlgFindOrder::LoadAuditProject(int id)
{
    if (!gDbAdo)
        return;
    AuditProject p;
    if (::LoadAuditProject(*gDbAdo, id, p))
        m_project = p;
    if (m_project.id <= 0)
        return;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(AuditListSql(), AuditListParams(m_project));
    if (!rs) {
        WriteErrLog(kName, QStringLiteral("LoadAuditProject"), QString(), gDbAdo->LastError());
        warn(QStringLiteral("读取项目的审核资料失败，请稍后再试！"));
        return;
    }
    LoadGridByRs(grdPage, *rs, true, 0, true);
    m_page->Refresh();
}

void dlgFindOrder::AuditRow()
{
    if (mlngAuthMode != 1 || CheckPermDenied(mlngMsgID, 5))
        return;
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows()) {
        MsgBox(QStringLiteral("请选中要审核的内容！"));
        return;
    }
    const auto cell = [&](const char *key) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : grdPage.TextMatrix(row, c);
    };
    QString result = cell("AuthResult");
    // The review is chosen from the drop-down of review texts (同意 among them) or typed.
    const bool answered = AskReview ? AskReview(result)
                                    : MsgService::Instance().Input(QStringLiteral("请输入评审意见"), QString(), result);
    if (!answered)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QString why;
    if (!gDbAdo
        || !::AuditRow(*gDbAdo, int(Vb::Val(cell("ID"))), cell("TableName"), int(Vb::Val(cell("OrderID"))), result,
                       gRun().OperatorName, now, &why)) {
        warn(why.isEmpty() ? QStringLiteral("没有打开的帐套。") : why);
        return;
    }
    const auto set = [&](const char *key, const QString &text) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        if (c >= 0)
            grdPage.SetTextMatrix(row, c, text);
    };
    set("AuthMan", gRun().OperatorName);
    set("AuthDate", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    set("AuthResult", result);
    m_page->Refresh();
}

void dlgFindOrder::AllowSettlement()
{
    if (mlngAuthMode != 1 || CheckPermDenied(mlngMsgID, 5) || !gDbAdo)
        return;
    if (m_project.name.isEmpty() && m_project.id <= 0) {
        warn(QStringLiteral("还未选择项目，请先选择项目！"));
        return;
    }
    bool ok = false;
    const QString first = FirstUnapproved(*gDbAdo, m_project, &ok);
    if (ok && !first.isEmpty()) {
        warn(QStringLiteral("[") + first.trimmed() + QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！"));
        return;
    }
    if (MsgBox(QStringLiteral("是否要对项目【") + m_project.name + QStringLiteral("】进行项目结算,单击是将结算！"), MsgService::YesNo)
        != MsgService::Yes)
        return;
    QString blocking, why;
    if (!CompleteProject(*gDbAdo, m_project, &blocking, &why))
        warn(why);
}

bool dlgFindOrder::mayInsert()
{
    if (mlngRelMode != 1)
        return false;
    if (!mfrmParent) {
        warn(QStringLiteral("引用单据的单据窗口已经关闭！"));
        return false;
    }
    if (mfrmParent->Logic().mbLocked) {
        warn(QStringLiteral("该单据当前不能修改，不能引用商品！"));
        return false;
    }
    return gDbAdo != nullptr;
}

bool dlgFindOrder::insertRow(int row, QStringList &missing)
{
    if (row < grdPage.FixedRows() || row >= grdPage.Rows() || !mfrmParent)
        return false;
    const auto cell = [&](const char *key) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : grdPage.TextMatrix(row, c);
    };
    const QString code = cell("CLCode").trimmed();
    // The goods as they are now (sales side), at the price of the earlier line.
    clsMtlPtr m = code.isEmpty() ? clsMtlPtr() : GetMtlFromDBByCode(code, 2, QStringLiteral("Code"), gDbAdo.get());
    if (!m || m->Code.isEmpty()) {
        const QString name = code.isEmpty() ? cell("CLName") : code;
        if (!missing.contains(name))
            missing << name;
        return false;
    }
    m->SalePrice = Vb::Val(cell("Price"));
    m->SetAmount(Vb::Val(cell("Amount")));
    mfrmParent->InsertMtl(m, true);
    return true;
}

void dlgFindOrder::InsertLine(int row)
{
    if (row < grdPage.FixedRows() || row >= grdPage.Rows() || !mayInsert())
        return;
    QStringList missing;
    insertRow(row, missing);
    if (!missing.isEmpty())
        warn(QStringLiteral("以下商品已不在商品资料中，未能引用：") + missing.join(QStringLiteral("、")));
}

void dlgFindOrder::InsertSelLines()
{
    if (!mayInsert())
        return;
    QList<int> rows;
    for (int i = 0; i < grdPage.SelectedRows(); ++i)
        if (const int r = grdPage.SelectedRow(i); r >= grdPage.FixedRows() && r < grdPage.Rows())
            rows << r;
    if (rows.isEmpty() && grdPage.Row() >= grdPage.FixedRows() && grdPage.Row() < grdPage.Rows())
        rows << grdPage.Row();
    QStringList missing;
    for (int r : std::as_const(rows)) {
        if (!mfrmParent)
            return;
        insertRow(r, missing);
    }
    if (!missing.isEmpty())
        warn(QStringLiteral("以下商品已不在商品资料中，未能引用：") + missing.join(QStringLiteral("、")));
}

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
        if (listed.contains(type))
            continue;
        // A bill type the operator may not browse is not offered.
        int right = int(Vb::Val(rs->Fields(QStringLiteral("MsgID")).Text()));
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

namespace
{
// The template chosen last in the finder, kept per bill type.
QString reportFileSetting(int orderType) { return kName + QStringLiteral("cmbFile") + QString::number(orderType); }
}  // namespace

void dlgFindOrder::loadReportFiles()
{
    cmbFile->clear();
    const QStringList files = gDbSys ? OrderDftRptFiles(*gDbSys, mlngOrderType, kName) : QStringList();
    if (files.isEmpty()) {
        // The bill type's own template is the only choice.
        if (!mstrRptFile.isEmpty()) {
            cmbFile->addItem(mstrRptFile);
            cmbFile->setCurrentIndex(0);
        }
        return;
    }
    cmbFile->addItems(files);
    // Until the user chooses, the list starts on a template that its batch print can fill.
    int index = Vb::CInt(ReadSetting(reportFileSetting(mlngOrderType), -1));
    if (index < 0)
        index = qMax(0, FindOrderGroupedTemplate(FindOrderReportFolder(), mstrParentPath, files));
    if (index >= 0 && index < files.size()) {
        cmbFile->setCurrentIndex(index);
        mstrRptFile = files[index];
    } else {
        cmbFile->setCurrentIndex(-1);
    }
}

void dlgFindOrder::cmbFile_Click()
{
    if (cmbFile->currentIndex() < 0)
        return;
    WriteSetting(reportFileSetting(mlngOrderType), cmbFile->currentIndex());
    mstrRptFile = cmbFile->currentText();
}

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
    mbShowFilterLine = !mbShowFilterLine;
    cmdSql->setText(mbShowFilterLine ? QStringLiteral("隐藏过滤条件") : QStringLiteral("设置过滤条件"));
    InitDynamicControl();
}

QList<FindOrderFieldFilter> dlgFindOrder::filterValues() const
{
    QList<FindOrderFieldFilter> out;
    if (!mbShowFilterLine)
        return out;
    for (const ControlItem &i : frameLine->Items()) {
        FindOrderFieldFilter f;
        f.field = i.FieldName;
        f.caption = frameLine->Items().LabelCaption(i.FieldName);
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
            f.hasData = idx >= 0 && i.cmbBox->itemText(idx) == f.text && i.cmbBox->itemData(idx).isValid();
            if (f.hasData)
                f.data = i.cmbBox->itemData(idx);
        }
        out << f;
    }
    return out;
}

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
    if (ControlItem *i = frameLine->Items().GetItem(mstrPickField))
        i->SetText(sText);
}

void dlgFindOrder::SetMtl(const FlexRowObjectPtr &line)
{
    const auto mtl = std::dynamic_pointer_cast<clsMtl>(line);
    if (!mtl || !mbShowFilterLine)
        return;
    if (ControlItem *i = frameLine->Items().GetItem(QStringLiteral("clcode")))
        i->SetText(mtl->Code);
}

void dlgFindOrder::InsertMtl(const FlexRowObjectPtr &line, bool bAddRow)
{
    Q_UNUSED(line)
    Q_UNUSED(bAddRow)
}

bool dlgFindOrder::InsertRelOrderInfo(const FlexGrid &src)
{
    Q_UNUSED(src)
    return false;
}

void dlgFindOrder::Load()
{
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
    dtpStart->setDate(QDate::currentDate().addDays(-30));
    chkShowWSF->setVisible(false);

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
        mstrTableName = purchase ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
        mlngGridType = purchase ? 204 : 319;
        layoutGrids();
        LoadFormPosEx(this, PlacementSuffix());
        return;
    } else
        loadOrderList();
    if (cmbType->currentIndex() >= 0) {
        typeChosen();
    } else {
        mlngGridType = GetOrderListInfo(mlngOrderType);
        layoutGrids();
    }
    LoadFormPosEx(this, PlacementSuffix());
}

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
    f.unpaidOnly = chkShowWSF->isChecked() && !chkShowWSF->isHidden();
    f.voided = chkShowDel->isChecked();
    f.ordered = mlngMsgID != 0;
    FieldFilters = filterValues();
    f.fields = FieldFilters;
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
    add(QStringLiteral("ID"));
    for (int c = grdPage.FixedCols(); c < grdPage.Cols(); ++c)
        add(grdPage.ColKey(c));
    // A grid whose keys name none of the table's columns, or a column that is no plain name,
    // reads them all.
    return cols.size() > 1 && plain ? cols : QStringList();
}

double dlgFindOrder::cellNumber(int row, const char *key) const
{
    const int c = grdPage.ColIndex(QLatin1String(key));
    return c < 0 ? 0 : Vb::Val(grdPage.TextMatrix(row, c));
}

void dlgFindOrder::updateWSFMoney()
{
    const int w = grdPage.ColIndex(QStringLiteral("WSFMoney"));
    const int t = grdPage.ColIndex(QStringLiteral("SFKFlag"));
    const int b = grdPage.ColIndex(QStringLiteral("BCSFMoney"));
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r) {
        const double rest = Vb::Round(cellNumber(r, "TotalPrice") - cellNumber(r, "YSFMoney") - cellNumber(r, "YTMoney"), 2);
        if (w >= 0) {
            grdPage.SetTextMatrix(r, w, Vb::NumToText(rest));
            if (rest > 0)
                grdPage.SetCell(6, r, w, 255);
        }
        if (t >= 0)
            grdPage.SetTextMatrix(r, t, QStringLiteral("False"));
        if (b >= 0)
            grdPage.SetTextMatrix(r, b, QString());
    }
}

void dlgFindOrder::recalcSum()
{
    SetGridTotalRow(grdPage, grdSum);
    m_sum->Refresh();
}

void dlgFindOrder::beforeEdit(int row, int col, bool &cancel)
{
    Q_UNUSED(row)
    const QString key = grdPage.ColKey(col).toLower();
    cancel = !(key == QLatin1String("sfkflag") || key == QLatin1String("bcsfmoney"));
}

void dlgFindOrder::validateEdit(int row, int col, bool &cancel)
{
    const QString key = grdPage.ColKey(col).toLower();
    const int b = grdPage.ColIndex(QStringLiteral("BCSFMoney"));
    const double rest = cellNumber(row, "WSFMoney");
    if (key == QLatin1String("bcsfmoney")) {
        const QString typed = grdPage.EditText().trimmed();
        if (typed.isEmpty()) {
            recalcSum();
            return;
        }
        if (rest <= 0) {
            warn(QStringLiteral("无未收付款金额不能收付！"));
            grdPage.SetEditText(QString());
            return;
        }
        QString why;
        const std::optional<double> v = TakeNumberInput(typed, QStringLiteral("本次收付款金额"), &why);
        if (!v || *v <= 0) {
            warn(v ? QStringLiteral("【本次收付款金额】必须大于0！") : why);
            cancel = true;
            return;
        }
        if (Vb::Round(*v, 2) > rest + 0.005) {
            warn(QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"));
            cancel = true;
            return;
        }
        grdPage.SetEditText(Vb::NumToText(Vb::Round(*v, 2)));
        grdPage.SetTextMatrix(row, col, grdPage.EditText());
        recalcSum();
    } else if (key == QLatin1String("sfkflag") && b >= 0) {
        const QString v = grdPage.EditText();
        const bool ticked = v == QLatin1String("1") || v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                            || v == QLatin1String("-1");
        if (ticked && rest <= 0) {
            warn(QStringLiteral("无未收付款金额不能收付！"));
            cancel = true;
            grdPage.SetTextMatrix(row, b, QString());
        } else {
            grdPage.SetTextMatrix(row, b, ticked ? Vb::NumToText(rest) : QString());
        }
        recalcSum();
    }
}

QList<SettleRow> dlgFindOrder::SettleRows() const
{
    const SettleMode mode = SettleMode::Of(mlngMsgID);
    const int party = grdPage.ColIndex(mode.partyColumn.isEmpty() ? QStringLiteral("Customer") : mode.partyColumn);
    const int code = grdPage.ColIndex(QStringLiteral("Code"));
    const int cc = grdPage.ColIndex(QStringLiteral("CustomerCode"));
    const int date = grdPage.ColIndex(QStringLiteral("BillDate"));
    const int b = grdPage.ColIndex(QStringLiteral("BCSFMoney"));
    QList<SettleRow> rows;
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r) {
        SettleRow s;
        s.id = int(cellNumber(r, "ID"));
        s.code = code < 0 ? QString() : grdPage.TextMatrix(r, code);
        s.party = party < 0 ? QString() : grdPage.TextMatrix(r, party);
        s.customerCode = cc < 0 ? QString() : grdPage.TextMatrix(r, cc);
        s.billDate = date < 0 ? QString() : grdPage.TextMatrix(r, date);
        s.total = cellNumber(r, "TotalPrice");
        s.settled = cellNumber(r, "YSFMoney");
        s.returned = cellNumber(r, "YTMoney");
        s.amount = b < 0 ? 0 : Vb::Round(Vb::Val(grdPage.TextMatrix(r, b)), 2);
        rows << s;
    }
    return rows;
}

void dlgFindOrder::ProcBuildOrder()
{
    const SettleMode mode = SettleMode::Of(mlngMsgID);
    if (!mode.Valid()) {
        ReportNotAvailable(0, QStringLiteral("生成"), kName);
        return;
    }
    const QList<SettleRow> rows = SettleRows();
    const double total = SettleTotal(rows);
    if (MsgBox(QStringLiteral("本次") + mode.verb + QStringLiteral("额为:") + Vb::NumToText(total) + QStringLiteral("是否确认")
                   + mode.verb + QStringLiteral("？"),
               MsgService::OKCancel, MsgService::Question, QString())
        != MsgService::OK)
        return;
    if (!gDbAdo)
        return;
    SettleResult res;
    QString why;
    if (!SettleBills(*gDbAdo, mode, rows, gRun().OperatorName, res, &why)) {
        warn(why);
        return;
    }
    if (MsgBox(QStringLiteral("已经成功生成") + mode.verb + QStringLiteral("单，是否查看生成的") + mode.verb + QStringLiteral("单"),
               MsgService::YesNo, MsgService::Question, QString())
        == MsgService::Yes) {
        showGenerated(mode.newType, res.codes.value(res.codes.size() - 1), res.lastId);
    }
    LoadRsOrderToGrid();
}

std::function<void(dlgOrder &)> dlgFindOrder::RunGenerated;

void dlgFindOrder::showGenerated(int orderType, const QString &code, int id)
{
    // The open bill window closes first (it may ask about its own changes and stay); the new
    // bill is then shown modally, and the list is read again once it is closed.
    if (!MainWindow::UnloadDlg(QStringLiteral("dlgOrder")))
        return;
    clsOrder o;
    o.SetOrderType(orderType);
    o.Code = code;
    o.ID = id;
    // The bill window deletes itself when closed (exec deletes it on return).
    QPointer<dlgOrder> w = new dlgOrder(MainWindow::DialogParent());
    if (!w->Logic().Init(&o, orderType, 0)) {
        delete w.data();
        warn(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(orderType));
        return;
    }
    w->Logic().SetMsgID(GetOrderMsgID(orderType));
    w->LoadWindow();
    if (RunGenerated) {
        RunGenerated(*w);
        delete w.data();
    } else {
        w->exec();
    }
}

void dlgFindOrder::ProcSeeOrder()
{
    const int row = grdPage.SelectedRows() > 0 ? grdPage.SelectedRow(0) : grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    if (mlngAuthMode == 1) {
        // An audit row names its document (table and row id) and the document's form: the
        // document opens for viewing, not as a bill of the audit list's number.
        if (grdPage.Row() != row)
            grdPage.SetRow(row);
        const int doc = grdPage.ColIndex(QStringLiteral("OrderID"));
        if (doc < 0 || int(Vb::Val(grdPage.TextMatrix(row, doc))) <= 0) {
            warn(QStringLiteral("该项目还没有上传此资料！"));
            return;
        }
        ObjectEditFind(&grdPage, gDbAdo.get(), mlngMsgID);
        return;
    }
    int c = grdPage.ColIndex(QStringLiteral("Code"));
    if (c <= 0)
        c = grdPage.ColIndex(QStringLiteral("BillCode"));
    if (c < 0)
        return;
    clsOrder o;
    o.Code = grdPage.TextMatrix(row, c);
    o.SetOrderType(mlngOrderType);
    auto *w = new dlgOrder;
    if (!w->Logic().Init(&o, mlngOrderType, 0)) {
        delete w;
        warn(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(mlngOrderType));
        return;
    }
    w->Logic().SetMsgID(GetOrderMsgID(mlngOrderType));
    w->Logic().SetSeeMode(2);
    w->LoadWindow();
    MainWindow::ShowInWorkspace(w);
}

std::function<int(QWidget *, DbAdo &, const QString &, int)> dlgFindOrder::AttachFiles;
std::function<QString(const FlexGrid &, const QString &, const QString &)> dlgFindOrder::OpenFile;

void dlgFindOrder::rowChanged(int oldRow, int newRow)
{
    if (oldRow == newRow || mlngAuthMode == 1 || mlngRelMode == 1)
        return;
    const int c = grdPage.ColIndex(QStringLiteral("ID"));
    if (c <= 0 || newRow < grdPage.FixedRows() || newRow >= grdPage.Rows())
        return;
    mlngCurID = int(Vb::Val(grdPage.TextMatrix(newRow, c)));
    if (mlngCurID > 0)
        LoadProp(mlngCurID);
}

void dlgFindOrder::LoadProp(int id)
{
    InitGridByType(grdProp, mlngPropGridType, true, 0);
    // Rows are deleted from the grid (which asks that it be editable); cells are never edited.
    grdProp.SetEditable(FlexGrid::edKbdMouse);
    const QString table = BillAttachTable(mstrTableName);
    if (table.isEmpty() || !gDbAdo) {
        m_prop->Refresh();
        return;
    }
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select * From ") + table
                                                      + QStringLiteral(" Where ObjID=? Order By ID"),
                                                  {id});
    if (!rs)
        WriteErrLog(kName, QStringLiteral("LoadProp"), QString(), gDbAdo->LastError());
    else
        LoadGridByRs(grdProp, *rs, true, 0, true);
    m_prop->Refresh();
}

void dlgFindOrder::ShowAttachments()
{
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    const int c = grdPage.ColIndex(QStringLiteral("ID"));
    if (c > 0)
        mlngCurID = int(Vb::Val(grdPage.TextMatrix(row, c)));
    LoadProp(mlngCurID);
    frameProp->show();
}

void dlgFindOrder::WinCmdMsg(int iMsgID)
{
    if (mlngAuthMode == 1 || mlngRelMode == 1 || !gDbAdo)
        return;
    const QString table = BillAttachTable(mstrTableName);
    if (table.isEmpty())
        return;
    // The bill whose attachments are shown, as stored now.
    clsOrder bill;
    bill.SetOrderType(mlngOrderType);
    const bool hasBill = mlngCurID > 0 && GetOrderInfoByID(bill, mlngOrderType, mlngCurID, *gDbAdo) && bill.ID > 0;
    const int row = grdProp.Row();
    const bool hasRow = row >= grdProp.FixedRows() && row < grdProp.Rows();
    const auto cell = [&](const char *key) {
        const int c = grdProp.ColIndex(QLatin1String(key));
        return c < 0 || !hasRow ? QString() : grdProp.TextMatrix(row, c);
    };
    switch (iMsgID) {
    case 1124:
        if (!hasBill) {
            warn(QStringLiteral("未选定左边单据内容，无法上传附件"));
            return;
        }
        if (!AttachFiles) {
            ReportNotAvailable(iMsgID, QStringLiteral("增加"), kName);
            return;
        }
        if (AttachFiles(this, *gDbAdo, table, mlngCurID) > 0)
            LoadProp(mlngCurID);
        return;
    case 1125: {
        const int id = int(Vb::Val(cell("ID")));
        if (!hasBill || id <= 0)
            return;
        const QString old = cell("FileName");
        QString name = old;
        if (!MsgService::Instance().Input(QStringLiteral("请输入附件名称"), QString(), name) || name.trimmed().isEmpty()
            || name == old)
            return;
        // Renamed only while the row is still the one shown.
        if (!gDbAdo->ExecuteSqlParams(QStringLiteral("Update ") + table
                                          + QStringLiteral(" Set FileName=? Where ID=? And ObjID=? And Coalesce(FileName,'')=?"),
                                      {name.trimmed(), id, mlngCurID, old})) {
            WriteErrLog(kName, QStringLiteral("WinCmdMsg"), QString(), gDbAdo->LastError());
            warn(QStringLiteral("附件名称没有保存，请稍后再试！"));
            return;
        }
        if (gDbAdo->RowsAffected() != 1)
            warn(QStringLiteral("该附件已被其他用户修改或删除，请重新查看！"));
        LoadProp(mlngCurID);
        return;
    }
    case 1126:
        if (GridDelFromDB(grdProp, *gDbAdo, table, true, false) > 0)
            m_prop->Refresh();
        return;
    case 1131: {
        if (!hasBill || !hasRow)
            return;
        const QString rel = mstrParentPath.isEmpty() ? bill.Code : mstrParentPath + QLatin1Char('/') + bill.Code;
        if (OpenFile) {
            OpenFile(grdProp, rel, table);
            return;
        }
        AttachedFile f;
        f.FilePath = cell("FilePath");
        f.RelPath = cell("RelPath").isEmpty() ? rel : cell("RelPath");
        f.ID = int(Vb::Val(cell("ID")));
        OpenAttachFileEx(f, table, gDbAdo.get());
        return;
    }
    default:
        return;
    }
}

QList<QPair<QString, int>> dlgFindOrder::PopupEntries(int kind) const
{
    if (kind == 3)
        return {{QStringLiteral("插入"), 1124},
                {QStringLiteral("修改"), 1125},
                {QStringLiteral("删除"), 1126},
                {QStringLiteral("查看"), 1131},
                {QStringLiteral("显示隐藏列"), 1127}};
    QList<QPair<QString, int>> e;
    if (mlngRelMode == 1)
        e << qMakePair(QStringLiteral("插入"), 7);
    e << qMakePair(QStringLiteral("查看"), 1);
    // The column settings belong to the list's own layout, not to the one it stands in for.
    if (m_ownLayout)
        e << qMakePair(QStringLiteral("显示隐藏列"), 4);
    if (mlngRelMode == 1)
        return e;
    if (mlngMsgID == 1404)
        e << qMakePair(QStringLiteral("生成收款单"), 5);
    if (mlngMsgID == 1405)
        e << qMakePair(QStringLiteral("生成付款单"), 6);
    if (mlngAuthMode == 1)
        e << qMakePair(QStringLiteral("审核"), 9);
    else
        e << qMakePair(QStringLiteral("附件管理"), 8);
    return e;
}

void dlgFindOrder::CmdBars_Execute(int id)
{
    switch (id) {
    case 1:
        ProcSeeOrder();
        return;
    case 4:
        if (m_ownLayout)
            dlgGridSet::ShowFor(MainWindow::DialogParent(), &grdPage, mlngGridType);
        return;
    case 5:
    case 6:
        ProcBuildOrder();
        return;
    case 7:
        InsertSelLines();
        return;
    case 8:
        ShowAttachments();
        return;
    case 9:
        AuditRow();
        return;
    case 1127:
        dlgGridSet::ShowFor(MainWindow::DialogParent(), &grdProp, mlngPropGridType);
        return;
    default:
        WinCmdMsg(id);
    }
}

void dlgFindOrder::showPopupMenu(int kind)
{
    QMenu menu(this);
    for (const auto &entry : PopupEntries(kind)) {
        const int id = entry.second;
        menu.addAction(entry.first, this, [this, id] { CmdBars_Execute(id); });
    }
    menu.exec(QCursor::pos());
}

void dlgFindOrder::PrintOrderList(int selectAll, int mode)
{
    if (mlngAuthMode == 1 || mlngRelMode == 1)
        return;
    const QString path = FindOrderTemplatePath(FindOrderReportFolder(), mstrParentPath, mstrRptFile);
    const bool missing = mstrRptFile.trimmed().isEmpty() || !QFileInfo::exists(path);
    if (missing)
        warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    const auto &service = gFormServices().PrintRecord;
    if (!service) {
        ReportNotAvailable(0, mode == 1 ? QStringLiteral("报表设置") : QStringLiteral("套打"), kName);
        return;
    }
    Recordset none;
    if (mode == 1) {
        // The design page creates the template when it is missing.
        service(this, path, none, none, {}, 1, 0);
        return;
    }
    // Nothing can print without its template.
    if (missing)
        return;
    // The bills print under their bill type's print right, as in the bill window.
    const int right = GetOrderMsgID(mlngOrderType);
    if (right != 0 && CheckPermDenied(right, 7))
        return;
    // The lines of every chosen bill fill one grouped report; a report that prints one
    // bill's header over its lines cannot hold several bills.
    ReportSheet sheet;
    if (sheet.Load(path) && sheet.IsMainDetail()) {
        warn(QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"));
        return;
    }
    if (selectAll == 1)
        for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r)
            grdPage.SetIsSelected(r, true);
    m_page->Refresh();
    const int code = grdPage.ColIndex(QStringLiteral("Code")) > 0 ? grdPage.ColIndex(QStringLiteral("Code"))
                                                                   : grdPage.ColIndex(QStringLiteral("BillCode"));
    QStringList codes;
    for (int i = 0; i < grdPage.SelectedRows(); ++i) {
        const int r = grdPage.SelectedRow(i);
        if (r >= grdPage.FixedRows() && r < grdPage.Rows() && code >= 0 && !grdPage.TextMatrix(r, code).trimmed().isEmpty()
            && !codes.contains(grdPage.TextMatrix(r, code)))
            codes << grdPage.TextMatrix(r, code);
    }
    if (codes.isEmpty()) {
        warn(QStringLiteral("请选中要打印的单据！"));
        return;
    }
    if (!gDbAdo)
        return;
    Progress::On(QStringLiteral("开始套打"));
    const FindOrderSql q = BatchPrintLinesSql(codes);
    RecordsetPtr lines = gDbAdo->OpenRecordsetParams(q.sql, q.params);
    if (!lines) {
        Progress::Off();
        WriteErrLog(kName, QStringLiteral("PrintOrderList"), q.sql, gDbAdo->LastError());
        warn(QStringLiteral("读取要打印的单据失败，请稍后再试！"));
        return;
    }
    PrintParms parms;
    BuildRptParm(parms, clsOrder(), mlngOrderType, QString(), gDbAdo.get());
    // Who printed the list.
    parms.insert(QStringLiteral("billman"), gUserName);
    Progress::Off();
    service(this, path, none, *lines, parms, 0, 0);
}

std::function<bool(QList<HiddenOrderType> &types)> dlgFindOrder::AskHiddenTypes;
std::function<bool(QString &text)> dlgFindOrder::AskReview;

void dlgFindOrder::SetOrderList()
{
    if (!gDbSys)
        return;
    QList<HiddenOrderType> types;
    if (!LoadHiddenOrderTypes(*gDbSys, types)) {
        warn(QStringLiteral("读取单据类型失败，请稍后再试！"));
        return;
    }
    bool confirmed = false;
    if (AskHiddenTypes) {
        confirmed = AskHiddenTypes(types);
    } else {
        QDialog dlg(this);
        dlg.setWindowTitle(QStringLiteral("隐藏下拉订单列表"));
        auto *layout = new QVBoxLayout(&dlg);
        layout->addWidget(new QLabel(QStringLiteral("选择不想显示的订单形式"), &dlg));
        auto *list = new QListWidget(&dlg);
        for (const HiddenOrderType &t : std::as_const(types)) {
            auto *item = new QListWidgetItem(t.name, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(t.hidden ? Qt::Checked : Qt::Unchecked);
        }
        layout->addWidget(list, 1);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        layout->addWidget(buttons);
        confirmed = dlg.exec() == QDialog::Accepted;
        for (int i = 0; confirmed && i < types.size(); ++i)
            types[i].hidden = list->item(i)->checkState() == Qt::Checked;
    }
    if (!confirmed)
        return;
    QString why;
    if (!SaveHiddenOrderTypes(*gDbSys, types, &why)) {
        WriteErrLog(kName, QStringLiteral("tbrTop_ButtonMenuClick"), QString(), why);
        warn(QStringLiteral("隐藏的单据类型没有保存，请稍后再试！"));
    }
}

QString dlgFindOrder::PlacementSuffix() const
{
    return QString::number(mlngGridType) + QString::number(mlngRelMode);
}

void dlgFindOrder::saveOptions()
{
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
    m_closing = true;
    saveOptions();
    QDialog::closeEvent(e);
    if (!e->isAccepted())
        m_closing = false;
}

// Esc and the dialog's own buttons ask the same question as closing the window.
void dlgFindOrder::done(int r)
{
    if (!m_closing && !mayClose())
        return;
    m_closing = true;
    saveOptions();
    QDialog::done(r);
}

void RegisterFindOrderOpener()
{
    dlgOrder::GoodsLinesFinder = [](dlgOrder &bill) {
        const int type = bill.Logic().mlngOrderType;
        if (!gDbAdo) {
            warn(QStringLiteral("没有打开的帐套。"));
            return;
        }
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
        if (!gDbAdo)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套。"));
        // One finder at a time: the open one closes (saving its options) first.
        if (QWidget *open = MainWindow::FindWindow(kName); open && !MainWindow::CloseWindow(open))
            return OpenResult{};
        auto *w = new dlgFindOrder;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (r.mode == FindBillsRequest::Audit)
            w->InitAuth();
        else if (r.mode == FindBillsRequest::OfType)
            w->Init(r.orderType);
        else
            w->Init(int(Vb::Val(ReadSetting(QStringLiteral("OrderListIndex"), 41).toString())));
        w->SetMsgID(r.msgId);
        if (r.beforeShow)
            r.beforeShow();
        w->Load();
        MainWindow::ShowInWorkspace(w);
        w->show();
        return OpenResult{};
    };
}
