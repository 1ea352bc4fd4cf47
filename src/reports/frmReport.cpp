#include "frmReport.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGridView.h"
#include "ComboFill.h"
#include "RptConditions.h"
#include "RptQuery.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "WindowOpeners.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "FormUtils.h"
#include "GoodsPick.h"
#include "Picker.h"
#include "frmGoods.h"
#include "frmPreview.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridNav.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlPopList.h"
#include "mdlRptFrame.h"
#include "mdlRptPrint.h"
#include "mdlRpt.h"
#include "mdlSoftParm.h"
#include "VbRuntime.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidgetItemIterator>

namespace
{
const char *const kWin = "frmReport";

QString settingName(const char *option)
{
    return QString::fromLatin1(kWin) + QString::fromLatin1(option);
}

// Only the two definition tables are ever named in SQL.
QString checkedTable(const QString &table)
{
    return table.compare(QStringLiteral("AnlyListEx"), Qt::CaseInsensitive) == 0 ? QStringLiteral("AnlyListEx")
                                                                                   : QStringLiteral("AnlyList");
}

// A root list of ids "0,27": only whole numbers pass.
QString checkedIdList(const QString &list)
{
    QStringList ids;
    for (const QString &p : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

int intOf(const RecordsetPtr &rs, const QString &field, int keep)
{
    if (!rs->HasField(field))
        return keep;
    return int(rs->Value(field).toString().trimmed().toDouble());
}

QString textOf(const RecordsetPtr &rs, const QString &field, const QString &keep)
{
    if (!rs->HasField(field))
        return keep;
    return rs->Value(field).toString();
}

int nodeId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

bool isPreset(const QString &k)
{
    static const QStringList keys = {"daycur", "daypre", "dayprepre", "daythree", "week", "monthcur",
                                     "monthone", "halfyear", "halfyearnext", "year", "alldate"};
    return keys.contains(k);
}
}  // namespace

frmReport::frmReport(QWidget *parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kWin));
    setAttribute(Qt::WA_DeleteOnClose);
    m_session = RptNewSession();
    openPicker = [](QObject *opener, const PickerRequest &r) { return OpenPicker(opener, r); };
    openGoodsPicker = [](GoodsPickReceiver *receiver) { OpenGoodsPicker(receiver, nullptr, true, true); };
    popList = [](QWidget *under, QString &text, const QString &table, QString &name, const QString &where) {
        return ShowPopListByTextBox(under, text, table, name, where);
    };
    buildUi();
}

frmReport::~frmReport()
{
    // The grid's view goes before the grid it shows (a member, destroyed before the child
    // widgets): a window destroyed while shown would otherwise repaint a gone grid.
    delete m_gridView;
}

void frmReport::Init(int lAnlyType, const QString &strTablName, const QString &strRptIndex, bool bShowNav)
{
    m_anlyType = lAnlyType;
    m_table = checkedTable(strTablName);
    m_rootList = checkedIdList(strRptIndex);
    m_showNav = bShowNav;
    m_caption = QStringLiteral("报表统计");
    m_debug = 0;
    m_remind = false;
}

void frmReport::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    m_toolbar = new QToolBar(this);
    auto *find = new QToolButton(m_toolbar);
    find->setText(QStringLiteral("查询"));
    find->setPopupMode(QToolButton::MenuButtonPopup);
    auto *presets = new QMenu(find);
    const QList<QPair<const char *, const char *>> presetItems = {
        {"当日报表", "DayCur"},   {"昨天报表", "DayPre"},     {"前天报表", "DayPrePre"},
        {"最近3天", "DayThree"},  {"最近一周", "Week"},       {"本月至今", "MonthCur"},
        {"上月报表", "MonthOne"}, {"本年度上半年", "HalfYear"}, {"本年度下半年", "halfyearnext"},
        {"本年至今", "Year"},     {"建账至今", "AllDate"}};
    for (const auto &p : presetItems) {
        const QString key = QString::fromLatin1(p.second);
        presets->addAction(QString::fromUtf8(p.first), this, [this, key] { RunCommand(key); });
    }
    find->setMenu(presets);
    connect(find, &QToolButton::clicked, this, [this] { RunCommand(QStringLiteral("Find")); });
    m_toolbar->addWidget(find);
    m_toolbar->addSeparator();
    QAction *exp = m_toolbar->addAction(QStringLiteral("导出"), this, [this] { RunCommand(QStringLiteral("Export")); });
    exp->setToolTip(QStringLiteral("导出到Excel"));
    auto *print = new QToolButton(m_toolbar);
    print->setText(QStringLiteral("打印"));
    print->setPopupMode(QToolButton::MenuButtonPopup);
    auto *printMenu = new QMenu(print);
    printMenu->addAction(QStringLiteral("报表设置"), this, [this] { RunCommand(QStringLiteral("RptDesign")); });
    print->setMenu(printMenu);
    connect(print, &QToolButton::clicked, this, [this] { RunCommand(QStringLiteral("PrintPreview")); });
    m_toolbar->addWidget(print);
    auto *set = new QToolButton(m_toolbar);
    set->setText(QStringLiteral("设置"));
    set->setPopupMode(QToolButton::MenuButtonPopup);
    auto *setMenu = new QMenu(set);
    setMenu->addAction(QStringLiteral("设置缺省报表"), this, [this] { RunCommand(QStringLiteral("dftrpt")); });
    setMenu->addAction(QStringLiteral("设置提前提醒天数"), this, [this] { RunCommand(QStringLiteral("settipdays")); });
    setMenu->addAction(QStringLiteral("设置班次时间"), this, [this] { RunCommand(QStringLiteral("setbc")); });
    set->setMenu(setMenu);
    connect(set, &QToolButton::clicked, this, [this] { RunCommand(QStringLiteral("Set")); });
    m_toolbar->addWidget(set);
    m_toolbar->addAction(QStringLiteral("退出"), this, [this] { RunCommand(QStringLiteral("Exit")); });
    root->addWidget(m_toolbar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    m_split = split;
    root->addWidget(split, 1);

    auto *left = new QWidget(split);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    treeGroup = new QTreeWidget(left);
    treeGroup->setHeaderHidden(true);
    treeGroup->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(treeGroup, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { onNodeClicked(item); });
    connect(treeGroup, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(1); });
    leftLay->addWidget(treeGroup, 1);
    chkShowRemind = new QCheckBox(QStringLiteral("启动时自动显示提醒内容"), left);
    leftLay->addWidget(chkShowRemind);

    auto *right = new QWidget(split);
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("报表文件："), right));
    cmbFile = new QComboBox(right);
    cmbFile->setEditable(true);
    fileRow->addWidget(cmbFile, 1);
    rightLay->addLayout(fileRow);

    auto *cond = new QWidget(right);
    auto *condLay = new QGridLayout(cond);
    condLay->setContentsMargins(4, 4, 4, 4);
    m_dateBox = new QWidget(cond);
    auto *dateLay = new QHBoxLayout(m_dateBox);
    dateLay->setContentsMargins(0, 0, 0, 0);
    dtpStart = new QDateTimeEdit(m_dateBox);
    dtpEnd = new QDateTimeEdit(m_dateBox);
    for (QDateTimeEdit *d : {dtpStart, dtpEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        d->setCalendarPopup(true);
    }
    dateLay->addWidget(new QLabel(QStringLiteral("起始日期："), m_dateBox));
    dateLay->addWidget(dtpStart);
    dateLay->addWidget(new QLabel(QStringLiteral("终止日期："), m_dateBox));
    dateLay->addWidget(dtpEnd);
    dateLay->addStretch();
    condLay->addWidget(m_dateBox, 0, 0, 1, 6);
    m_yearBox = new QWidget(cond);
    auto *yearLay = new QHBoxLayout(m_yearBox);
    yearLay->setContentsMargins(0, 0, 0, 0);
    yearLay->addWidget(new QLabel(QStringLiteral("年份："), m_yearBox));
    txtYear = new QSpinBox(m_yearBox);
    txtYear->setRange(1900, 9999);
    yearLay->addWidget(txtYear);
    m_periodLabel = new QLabel(QStringLiteral("时期："), m_yearBox);
    yearLay->addWidget(m_periodLabel);
    cmbPeriod = new QComboBox(m_yearBox);
    yearLay->addWidget(cmbPeriod);
    yearLay->addStretch();
    condLay->addWidget(m_yearBox, 1, 0, 1, 6);
    for (int i = 0; i < 6; ++i) {
        lblField[i] = new QLabel(cond);
        cmbField[i] = new QComboBox(cond);
        cmbField[i]->setEditable(true);
        cmbField[i]->setMinimumContentsLength(10);
        cmdField[i] = new QToolButton(cond);
        cmdField[i]->setText(QStringLiteral("..."));
        connect(cmdField[i], &QToolButton::clicked, this, [this, i] { OpenFieldPicker(i); });
        connect(cmbField[i]->lineEdit(), &QLineEdit::returnPressed, this, [this, i] { FieldEnter(i); });
        auto *slot = new QHBoxLayout;
        slot->setSpacing(0);
        slot->addWidget(cmbField[i], 1);
        slot->addWidget(cmdField[i]);
        condLay->addWidget(lblField[i], 2 + i / 3, (i % 3) * 2);
        condLay->addLayout(slot, 2 + i / 3, (i % 3) * 2 + 1);
        lblField[i]->hide();
        cmbField[i]->hide();
        cmdField[i]->hide();
    }
    rightLay->addWidget(cond);

    auto *opts = new QHBoxLayout;
    chkShowXJ = new QCheckBox(QStringLiteral("显示小计"), right);
    chkShowZJ = new QCheckBox(QStringLiteral("显示总计"), right);
    chkShowZero = new QCheckBox(QStringLiteral("本期发生额为0不显示"), right);
    chkQMShowZero = new QCheckBox(QStringLiteral("不显示期末数量为0的商品"), right);
    chkShowSizeColor = new QCheckBox(QStringLiteral("按颜色尺寸统计"), right);
    chkUnitHB = new QCheckBox(QStringLiteral("单位合并汇总"), right);
    chkShowUnExec = new QCheckBox(QStringLiteral("仅显示未执行数量"), right);
    chkSqlLike = new QCheckBox(QStringLiteral("模糊查询"), right);
    for (QCheckBox *c :
         {chkShowXJ, chkShowZJ, chkShowZero, chkQMShowZero, chkUnitHB, chkShowSizeColor, chkShowUnExec, chkSqlLike})
        opts->addWidget(c);
    opts->addStretch();
    rightLay->addLayout(opts);
    // Shown only for the analyses they belong to.
    chkUnitHB->hide();
    chkShowUnExec->hide();
    // The subtotal and total boxes are kept in the definition of the analysis.
    connect(chkShowXJ, &QCheckBox::clicked, this, [this](bool on) {
        m_def.showXJ = on ? 1 : 0;
        if (gDbSys && m_def.id > 0)
            gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set ShowXJ = ? Where ID=?"),
                                     {m_def.showXJ, m_def.id});
    });
    connect(chkShowZJ, &QCheckBox::clicked, this, [this](bool on) {
        m_def.showZJ = on ? 1 : 0;
        if (gDbSys && m_def.id > 0)
            gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set ShowZJ = ? Where ID=?"),
                                     {m_def.showZJ, m_def.id});
    });

    tabRpt = new QTabWidget(right);
    msChartRpt = new QChartView(tabRpt);
    m_gridView = new FlexGridView(&grdPage, tabRpt);
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(&grdPage, &FlexGrid::DblClick, this, [this] { ProcSeeOrder(); });
    // Only the codes and names of a result may be put into edit mode (to be copied).
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int, int col, bool &cancel) {
        static const QStringList editable = {"Code", "BillCode", "Name", "CLCode", "CLName", "BY1", "BY2"};
        cancel = !editable.contains(grdPage.ColKey(col));
    });
    tabRpt->addTab(msChartRpt, QStringLiteral("图解式"));
    tabRpt->addTab(m_gridView, QStringLiteral("列表式"));
    rightLay->addWidget(tabRpt, 1);
    txtSql = new QPlainTextEdit(right);
    txtSql->setMaximumHeight(80);
    txtSql->installEventFilter(this);
    rightLay->addWidget(txtSql);

    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    resize(1000, 640);
}

void frmReport::Load()
{
    m_loaded = true;
    setWindowTitle(m_caption);
    m_dayStart = ReadSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
    chkShowRemind->setVisible(m_remind);
    chkShowRemind->setChecked(ReadSetting(QStringLiteral("ShowRemind") + QString::number(gSoftID), 0).toInt() == 1);
    chkShowZero->setChecked(ReadSetting(settingName("ShowZero"), 0).toInt() != 0);
    chkQMShowZero->setChecked(ReadSetting(settingName("QMShowZero"), 0).toInt() != 0);
    chkShowSizeColor->setChecked(ReadSetting(settingName("ShowSizeColor"), 0).toInt() != 0);
    chkUnitHB->setChecked(ReadSetting(settingName("UnitHB"), 0).toInt() != 0);
    chkShowUnExec->setChecked(false);
    chkSqlLike->setChecked(ReadSetting(settingName("SqlLike"), 1).toInt() != 0);
    m_showHidden = ReadSetting(QStringLiteral("ShowHideRpt"), 0).toInt();
    txtSql->setVisible(m_debug == 1);
    treeGroup->parentWidget()->setVisible(m_showNav);

    const QTime t = QTime::fromString(m_dayStart, QStringLiteral("HH:mm:ss"));
    const QDate today = QDate::currentDate();
    dtpStart->setDateTime(QDateTime(today.addDays(-30), t.isValid() ? t : QTime(0, 0)));
    dtpEnd->setDateTime(QDateTime(today.addDays(1), t.isValid() ? t : QTime(0, 0)).addSecs(-1));
    txtYear->setValue(today.year());

    loadTree();
    // The reminders that find rows carry their mark where counts were taken for this window:
    // in click mode (the plan commands) and in the reminder window.
    if (m_clickSql || m_remind)
        AddTreeNodeCounts(*treeGroup);
    const bool found = InitAnlyInfo(m_anlyType);
    // A window without its tree must still have an analysis to show: a group or a missing
    // analysis opens with the tree.
    if (!m_showNav && (!found || (findNode(m_anlyType) && findNode(m_anlyType)->childCount() > 0))) {
        m_showNav = true;
        treeGroup->parentWidget()->setVisible(true);
        setWindowTitle(m_caption);
    }
    if (QTreeWidgetItem *node = m_anlyType > 0 ? findNode(m_anlyType) : nullptr) {
        treeGroup->setCurrentItem(node);
        if (m_remind && node->parent())
            LoadRsToGrid(m_def.id);
    }
    LoadFormPosEx(this, placementSuffix());
}

void frmReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tree's width is restored once the panes have their sizes.
    if (m_loaded && m_showNav && !m_panesRestored) {
        m_panesRestored = true;
        int state = 1;
        RegLoadSaveElasticPos(settingName("elcMain"), m_split, 5, 0, state);
    }
}

bool frmReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSql && event->type() == QEvent::FocusOut)
        StoreEditedQuery();
    return QWidget::eventFilter(watched, event);
}

void frmReport::StoreEditedQuery()
{
    if (!gDbSys || m_def.id <= 0 || !txtSql->document()->isModified())
        return;
    if (!gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral("  Set SqlQuery =? Where ID=?"),
                                  {txtSql->toPlainText(), m_def.id}))
        WriteErrLog(this, QStringLiteral("txtSql_Validate"), QString(), gDbSys->LastError());
    txtSql->document()->setModified(false);
}

void frmReport::FieldEnter(int index)
{
    if (index < 0 || index > 5 || !gDbAdo)
        return;
    const QString key = cmbField[index]->property("key").toString().toLower();
    QString table, groupTable;
    if (key == QLatin1String("customer")) {
        table = QStringLiteral("Pub_Customer");
        groupTable = QStringLiteral("Pub_CusGroup");
    } else if (key == QLatin1String("vender")) {
        table = QStringLiteral("Pub_Vender");
        groupTable = QStringLiteral("Pub_VenGroup");
    } else {
        return;
    }
    const QString text = cmbField[index]->currentText();
    QString filter = GetPermInFilter(groupTable, QStringLiteral("GroupID"), 0);
    if (filter.trimmed().isEmpty())
        filter = QStringLiteral(" 1=1");
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select * From ") + table
                                                      + QStringLiteral(" Where Name=? And ") + filter,
                                                  {text});
    if (!rs || !rs->Eof())
        return;
    QString picked = text;
    QString name;
    if (popList && popList(cmbField[index], picked, table, name, filter) && !name.isEmpty())
        cmbField[index]->setEditText(name);
}

void frmReport::loadTree()
{
    treeGroup->clear();
    if (!gDbSys)
        return;
    QString sql = QStringLiteral("Select ID, Name From ") + m_table + QStringLiteral(" Where ParentID=0");
    if (!m_rootList.isEmpty()) {
        // The root list names the product's report groups; the group of the analysis the
        // window was opened on is shown too, so that an opener's analysis is never cut off.
        QString roots = m_rootList;
        const int top = topGroupOf(m_anlyType);
        if (top > 0 && !roots.split(QLatin1Char(',')).contains(QString::number(top)))
            roots += QLatin1Char(',') + QString::number(top);
        sql += QStringLiteral(" And ID In (") + roots + QLatin1Char(')');
    }
    if (m_remind)
        sql += QStringLiteral(" And IsTip=1");
    sql += QStringLiteral(" Order By OrderNo");
    RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(this, QStringLiteral("Form_Load"), sql, gDbSys->LastError());
        return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        auto *item = new QTreeWidgetItem(treeGroup, {rs->Value(QStringLiteral("Name")).toString()});
        item->setData(0, Qt::UserRole, rs->Value(QStringLiteral("ID")).toInt());
        loadChildren(item, nodeId(item), 1);
    }
    if (m_showHidden)
        for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
    treeGroup->expandAll();
}

int frmReport::topGroupOf(int id) const
{
    int current = id;
    for (int depth = 0; current > 0 && depth < 10; ++depth) {
        RecordsetPtr rs = gDbSys->OpenRecordsetParams(QStringLiteral("Select ParentID From ") + m_table
                                                          + QStringLiteral(" Where ID=?"),
                                                      {current});
        if (!rs || rs->Eof())
            return 0;
        const int parent = int(rs->Value(0).toString().toDouble());
        if (parent == 0)
            return current;
        current = parent;
    }
    return 0;
}

void frmReport::loadChildren(QTreeWidgetItem *parent, int parentId, int depth)
{
    if (depth > 8)
        return;
    QString sql = QStringLiteral("Select ID, Name, IsHide From ") + m_table + QStringLiteral(" Where ParentID=")
                  + QString::number(parentId);
    if (m_remind)
        sql += QStringLiteral(" And IsTip=1");
    if (!m_showHidden)
        sql += QStringLiteral(" And (IsHide=0 Or IsHide Is Null)");
    sql += QStringLiteral(" Order By OrderNo");
    RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    if (!rs)
        return;
    QList<QPair<QTreeWidgetItem *, int>> added;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto *item = new QTreeWidgetItem(parent, {rs->Value(QStringLiteral("Name")).toString()});
        item->setData(0, Qt::UserRole, rs->Value(QStringLiteral("ID")).toInt());
        item->setData(0, Qt::UserRole + 1, rs->Value(QStringLiteral("IsHide")).toInt());
        added << qMakePair(item, nodeId(item));
    }
    rs.reset();
    for (const auto &a : added)
        loadChildren(a.first, a.second, depth + 1);
}

QTreeWidgetItem *frmReport::findNode(int id) const
{
    for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
        if (nodeId(*it) == id)
            return *it;
    return nullptr;
}

bool frmReport::InitAnlyInfo(int lAnlyType)
{
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordsetParams(QStringLiteral("Select * From ") + m_table
                                                                + QStringLiteral(" Where ID=?"),
                                                            {lAnlyType})
                             : nullptr;
    if (!rs || rs->Eof()) {
        if (rs == nullptr && gDbSys)
            WriteErrLog(this, QStringLiteral("InitAnlyInfo"), QString(), gDbSys->LastError());
        tabRpt->setCurrentWidget(m_gridView);
        tabRpt->tabBar()->hide();
        m_dateBox->hide();
        m_yearBox->hide();
        return false;
    }
    AnlyDef d = m_def;
    d.id = intOf(rs, QStringLiteral("ID"), d.id);
    d.gridType = intOf(rs, QStringLiteral("GridType"), 0);
    d.sqlQuery = textOf(rs, QStringLiteral("SqlQuery"), QString());
    d.sqlConType = rs->HasField(QStringLiteral("SqlConType")) && !rs->Value(QStringLiteral("SqlConType")).isNull()
                       ? intOf(rs, QStringLiteral("SqlConType"), -1)
                       : -1;
    d.rptFileName = textOf(rs, QStringLiteral("RptFileName"), QString());
    d.tblName = textOf(rs, QStringLiteral("TblName"), QString());
    d.dateCode = textOf(rs, QStringLiteral("DateCode"), QString());
    d.name = textOf(rs, QStringLiteral("Name"), QString());
    d.buildType = intOf(rs, QStringLiteral("BuildType"), 0);
    d.isTip = intOf(rs, QStringLiteral("IsTip"), 0);
    d.chartType = rs->HasField(QStringLiteral("ChartType")) ? rs->Value(QStringLiteral("ChartType")).toString().toDouble() : 0;
    d.showXJ = intOf(rs, QStringLiteral("ShowXJ"), 0);
    d.showZJ = intOf(rs, QStringLiteral("ShowZJ"), 1);
    d.tipDays = intOf(rs, QStringLiteral("TipDays"), 0);
    if (d.tipDays == 0)
        d.tipDays = 30;
    m_def = d;
    m_anlyType = d.id;

    chkShowXJ->setChecked(d.showXJ != 0);
    chkShowZJ->setChecked(d.showZJ != 0);
    // The boxes belong to the stock summaries and ledgers: known by the analysis' id, or by
    // its grid type where an analysis of another id shows one of them (the ledgers 8101 to
    // 8103 lay out the grids 413, 405 and 415).
    const auto oneOf = [&d](std::initializer_list<int> ids) {
        for (int v : ids)
            if (d.id == v || d.gridType == v)
                return true;
        return false;
    };
    const bool stock = oneOf({73, 74, 75, 76, 420});
    const bool detail = oneOf({405, 413, 415, 1604});
    chkQMShowZero->setVisible(stock);
    chkUnitHB->setVisible(stock);
    chkShowUnExec->setVisible(d.id == 202);
    chkShowSizeColor->setVisible(stock || detail);
    chkShowZero->setVisible(detail);
    chkShowXJ->setVisible(!detail);
    chkShowZJ->setVisible(!detail);
    if (!m_showNav)
        setWindowTitle(d.name);

    cmbFile->clear();
    cmbFile->setEditText(d.rptFileName);
    if (RecordsetPtr files = gDbSys->OpenRecordsetParams(
            QStringLiteral("Select * From AnlyDftRptFile Where ObjID=? Order By OrderNo"), {d.id})) {
        for (; !files->Eof(); files->MoveNext())
            cmbFile->addItem(files->Value(QStringLiteral("FileName")).toString(), files->Value(QStringLiteral("ID")));
        if (cmbFile->count() > 0) {
            const int pos = ReadSetting(settingName("cmbFile") + QString::number(d.gridType), 0).toInt();
            cmbFile->setCurrentIndex(qBound(0, pos, cmbFile->count() - 1));
        }
    }
    if (cmbFile->currentText().isEmpty())
        cmbFile->setEditText(QStringLiteral("默认报表"));

    showConditionLayout();
    const bool chart = d.chartType != 0;
    tabRpt->tabBar()->setVisible(chart);
    if (!chart)
        tabRpt->setCurrentWidget(m_gridView);
    if (d.isTip == 1 && (d.sqlConType == 0 || d.sqlConType == 2 || d.sqlConType == 3 || d.sqlConType == 4)) {
        dtpStart->setDateTime(QDateTime::currentDateTime());
        dtpEnd->setDateTime(QDateTime::currentDateTime().addDays(d.tipDays));
    }
    clearResult();
    InitGridByType(grdPage, d.gridType, true, 0);
    txtSql->setPlainText(d.sqlQuery);
    txtSql->document()->setModified(false);
    initQueryFields();
    return true;
}

void frmReport::showConditionLayout()
{
    const int p = m_def.sqlConType;
    m_dateBox->setVisible(p == 0 || p == 2 || p == 3 || p == 4);
    m_yearBox->setVisible(p == 1 || p == 5 || p == 6);
    const QString fmt = p == 3 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    dtpStart->setDisplayFormat(fmt);
    dtpEnd->setDisplayFormat(fmt);
    if (p == 2)
        dtpStart->setDateTime(QDateTime(QDate::currentDate(), QTime::fromString(m_dayStart, QStringLiteral("HH:mm:ss"))));
    if (p == 4)
        dtpStart->setDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    m_periodLabel->setVisible(p == 1 || p == 6);
    cmbPeriod->setVisible(p == 1 || p == 6);
    cmbPeriod->clear();
    if (p == 1)
        for (int m = 1; m <= 12; ++m)
            cmbPeriod->addItem(QString::number(m) + QStringLiteral("月"), m);
    if (p == 6)
        for (int q = 1; q <= 4; ++q)
            cmbPeriod->addItem(QString::number(q) + QStringLiteral("季度"), q);
    // The period a user most often looks at: the current month or quarter.
    const int month = QDate::currentDate().month();
    cmbPeriod->setCurrentIndex(p == 1 ? month - 1 : p == 6 ? (month - 1) / 3 : -1);
}

void frmReport::initQueryFields()
{
    if (m_def.gridType == 0)
        return;
    for (int i = 0; i < 6; ++i) {
        lblField[i]->hide();
        cmbField[i]->hide();
        cmdField[i]->hide();
        cmbField[i]->setProperty("key", QString());
    }
    const clsGridDispPtr page = gGridDispCol.Page(m_def.gridType);
    if (!page)
        return;
    // The group table of a group slot: the one its caption names (customers, vendors, goods;
    // the first caption naming one decides), else the product's, else the goods groups.
    m_groupTable.clear();
    for (const clsGridColPtr &c : page->Columns()) {
        if (c->SQLFlag != 1 || !m_groupTable.isEmpty())
            continue;
        if (c->Caption.contains(QStringLiteral("客户")))
            m_groupTable = QStringLiteral("Pub_CusGroup");
        if (c->Caption.contains(QStringLiteral("供应商")))
            m_groupTable = QStringLiteral("Pub_VenGroup");
        if (c->Caption.contains(QStringLiteral("商品")))
            m_groupTable = QStringLiteral("Pub_CJGroup");
    }
    if (m_groupTable.isEmpty())
        m_groupTable = gSoftParm().TableGroup.trimmed();
    if (m_groupTable.isEmpty())
        m_groupTable = QStringLiteral("Pub_CJGroup");
    int i = 0;
    for (const clsGridColPtr &c : page->Columns()) {
        if (i > 5)
            break;
        if (c->SQLFlag != 1)
            continue;
        lblField[i]->setText(c->Caption);
        lblField[i]->show();
        cmbField[i]->show();
        cmbField[i]->setEnabled(true);
        cmbField[i]->clear();
        cmbField[i]->addItem(QStringLiteral("所有"));
        if (c->Key.compare(QStringLiteral("groupid"), Qt::CaseInsensitive) == 0) {
            // The groups by name, each keeping its ID for the condition.
            const QString table = SqlCheckedName(m_groupTable);
            if (gDbAdo && !table.isEmpty()) {
                if (RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From ") + table
                                                            + QStringLiteral("  Order By OrderNo"))) {
                    for (; !rs->Eof(); rs->MoveNext())
                        cmbField[i]->addItem(rs->Value(QStringLiteral("Name")).toString(),
                                             rs->Value(QStringLiteral("ID")).toInt());
                }
            }
        } else {
            LoadCmbList(cmbField[i], c->Key, false, m_def.gridType);
        }
        cmbField[i]->setCurrentIndex(0);
        // The operator statistics of one's own work: an operator who is no administrator sees
        // his own name only.
        static const QList<int> ownWork = {305, 306, 317, 318};
        if (c->Key.compare(QStringLiteral("empman"), Qt::CaseInsensitive) == 0 && ownWork.contains(m_def.id)
            && !IsAdministrator()) {
            cmbField[i]->clear();
            cmbField[i]->addItem(gRun().OperatorName);
            cmbField[i]->setCurrentIndex(0);
            cmbField[i]->setEnabled(false);
        }
        cmbField[i]->setProperty("key", c->Key);
        cmbField[i]->setProperty("caption", c->Caption);
        cmbField[i]->setProperty("dataType", c->DataType);
        static const QStringList picked = {"CLCode", "CLName", "Vender", "Customer", "ProjName"};
        cmdField[i]->setVisible(picked.contains(c->Key));
        ++i;
    }
}

bool frmReport::BuildAnlyCondition(QString &text, QString *error)
{
    text.clear();
    m_fields.clear();
    RptPeriodInput in;
    in.conType = m_def.sqlConType;
    // A computed analysis takes its period from the pickers themselves; only one that names a
    // date column gets the period as a condition too.
    if (m_def.buildType == 1 && m_def.dateCode.trimmed().isEmpty())
        in.conType = -1;
    in.dateColumn = m_def.dateCode;
    in.start = dtpStart->dateTime();
    in.end = dtpEnd->dateTime();
    in.year = txtYear->value();
    in.period = cmbPeriod->currentIndex() >= 0 ? cmbPeriod->currentData().toInt() : 0;
    in.dayStart = m_dayStart;
    in.now = QDateTime::currentDateTime();
    in.tipDays = m_def.tipDays;
    bool skipAll = false;
    QString period;
    if (!RptPeriodCondition(in, period, &skipAll, error))
        return false;
    if (skipAll)
        return true;
    QVector<RptFieldSlot> fieldSlots;
    const clsGridDispPtr page = gGridDispCol.Page(m_def.gridType);
    for (int i = 0; i < 6; ++i) {
        if (!cmbField[i]->isVisibleTo(this))
            continue;
        RptFieldSlot s;
        s.key = cmbField[i]->property("key").toString();
        // A key must be a searchable column of the report's own grid layout.
        if (!page || !page->Contains(s.key) || page->Item(s.key)->SQLFlag != 1)
            continue;
        s.caption = cmbField[i]->property("caption").toString();
        s.dataType = cmbField[i]->property("dataType").toInt();
        s.text = cmbField[i]->currentText();
        const int idx = cmbField[i]->findText(s.text);
        if (idx >= 0)
            s.data = cmbField[i]->itemData(idx);
        fieldSlots << s;
    }
    RptFieldRules rules;
    rules.like = chkSqlLike->isChecked();
    rules.barcodeRange = gRun().AutoCalcCMtlAmount == 1;
    rules.administrator = IsAdministrator();
    rules.curDept = gRun().CurDept;
    rules.operatorName = gRun().OperatorName;
    rules.anlyId = m_def.id;
    rules.onlyUnexecuted = chkShowUnExec->isChecked();
    // A computed analysis reads views of goods lines that know the goods' code, not its group.
    rules.goodsGroupByCode = m_def.buildType == 1 && m_groupTable.compare(QStringLiteral("Pub_CJGroup"), Qt::CaseInsensitive) == 0;
    QString fields;
    QString warning;
    if (!RptFieldCondition(fieldSlots, rules, fields, error, &warning))
        return false;
    if (!warning.isEmpty())
        MsgBox(warning, MsgService::OKOnly, MsgService::Exclamation);
    m_fields = fields;
    text = period + fields;
    return true;
}

void frmReport::clearResult()
{
    m_result.reset();
    m_printValues.clear();
    m_query.clear();
    grdPage.SetRows(grdPage.FixedRows());
    if (QChart *old = msChartRpt->chart())
        old->removeAllSeries();
}

void frmReport::LoadRsToGrid(int lAnlyType)
{
    clearResult();
    if (!CheckRptPermission(lAnlyType))
        return;
    QString cond;
    QString error;
    if (!BuildAnlyCondition(cond, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    Progress::WaitPointer(true);
    if (m_def.buildType == 1) {
        RptArgs a;
        a.grid = &grdPage;
        a.periodStart = dtpStart->dateTime();
        a.periodEnd = dtpEnd->dateTime().addSecs(1);  // the end picker holds the last second
        a.yearText = QString::number(txtYear->value());
        a.period = cmbPeriod->currentIndex() >= 0 ? cmbPeriod->currentData().toInt() : 0;
        a.periodQuarter = m_def.sqlConType == 6;
        a.keyColumns = RptKeyColumns(chkShowSizeColor->isChecked());
        // The routines apply the period themselves and take the field conditions.
        a.condition = m_fields;
        a.dateCondition = cond;
        a.storedQuery = BuildAnlySql(m_def.sqlQuery, cond, GetGridOrderSql(m_def.gridType, false),
                                     [](const QString &t) { return GetTableGroupField(t); });
        a.subTotal = chkShowXJ->isChecked() ? 1 : 0;
        a.total = chkShowZJ->isChecked() ? 1 : 0;
        a.sizeColor = chkShowSizeColor->isChecked() ? 1 : 0;
        a.hideZeroClosing = chkQMShowZero->isChecked() ? 1 : 0;
        a.hideNoMovement = chkShowZero->isChecked() ? 1 : 0;
        a.session = m_session;
        a.params = &m_printValues;
        if (!RunAnalysis(m_def.gridType, a)) {
            Progress::WaitPointer(false);
            MsgBox(QStringLiteral("“") + m_def.name + QStringLiteral("”：此报表在当前版本中不可用。"),
                   MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        if (a.failed) {
            // The routine wrote its own line with the engine's text; the window says that
            // the run failed, never with rows of an earlier run or silence.
            Progress::WaitPointer(false);
            WriteErrLog(this, QStringLiteral("LoadRsToGrid"),
                        QStringLiteral("lAnlyType=") + QString::number(lAnlyType) + QStringLiteral(" , Err.Description"), a.error);
            WriteErrLog(this, QStringLiteral("LoadRsToGrid"), QStringLiteral("SQL=") + a.storedQuery + QStringLiteral(" ,  Err.Description"),
                        a.error);
            m_printValues.clear();
            MsgBox(QStringLiteral("“") + m_def.name + QStringLiteral("”统计失败，详情已写入错误日志。"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return;
        }
        m_result = a.result;
        if (m_def.chartType > 0)
            drawChart();
    } else if (!m_def.sqlQuery.trimmed().isEmpty() && gDbAdo) {
        m_query = BuildAnlySql(m_def.sqlQuery, cond, GetGridOrderSql(m_def.gridType, false),
                               [](const QString &t) { return GetTableGroupField(t); });
        RptArgs a;
        a.grid = &grdPage;
        QString err;
        if (!RptLoadResult(a, *gDbAdo, m_query, chkShowXJ->isChecked(), chkShowZJ->isChecked(), &err)) {
            grdPage.SetRows(grdPage.FixedRows());
            WriteErrLog(this, QStringLiteral("LoadRsToGrid"), QStringLiteral("SQL=") + m_query, err);
            Progress::WaitPointer(false);
            MsgBox(QStringLiteral("“") + m_def.name + QStringLiteral("”查询失败，详情已写入错误日志。"),
                   MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        m_result = a.result;
        if (m_def.chartType > 0)
            drawChart();
    }
    Progress::WaitPointer(false);
}

void frmReport::drawChart()
{
    // One slice per result row, numbered in the legend with its name and count, and its
    // share as a percentage outside the slice. A total row ("合计") is no slice of its own.
    auto *chart = new QChart;
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setTitle(m_def.name);
    auto *series = new QPieSeries(chart);
    QStringList legend;
    QString failure;
    if (m_result) {
        if (!m_result->HasField(QStringLiteral("SumCount")) || !m_result->HasField(QStringLiteral("Name")))
            failure = QStringLiteral("结果没有 Name 或 SumCount 列");
        const int keep = m_result->AbsolutePosition();
        m_result->MoveFirst();
        for (int i = 1; failure.isEmpty() && !m_result->Eof(); m_result->MoveNext()) {
            const QString name = m_result->Value(QStringLiteral("Name")).toString();
            if (name.trimmed() == QStringLiteral("合计"))
                continue;
            const QString countText = Vb::CStr(m_result->Value(QStringLiteral("SumCount")));
            QPieSlice *slice = series->append(name, Vb::Val(countText));
            slice->setLabelPosition(QPieSlice::LabelOutside);
            QFont f = slice->labelFont();
            f.setPointSizeF(10);
            slice->setLabelFont(f);
            legend << QString::number(i) + QStringLiteral(". ") + name + QLatin1Char('[') + countText + QLatin1Char(']');
            ++i;
        }
        if (keep > 0)
            m_result->Move(keep);
    }
    chart->addSeries(series);
    const double sum = series->sum();
    const QList<QPieSlice *> slices = series->slices();
    for (int i = 0; i < slices.size(); ++i) {
        slices[i]->setLabel(QString::number(sum != 0 ? slices[i]->value() * 100.0 / sum : 0.0, 'f', 2) + QLatin1Char('%'));
        slices[i]->setLabelVisible(true);
    }
    // The legend shows the numbered entries (a slice's own label is its percentage).
    const QList<QLegendMarker *> markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < legend.size(); ++i)
        markers[i]->setLabel(legend.at(i));
    if (!failure.isEmpty())
        WriteErrLog(this, QStringLiteral("LoadCharToGrid"), QString(), failure);
    QChart *old = msChartRpt->chart();
    msChartRpt->setChart(chart);
    delete old;
}

void frmReport::onNodeClicked(QTreeWidgetItem *item)
{
    if (!item || item->childCount() > 0 || nodeId(item) == m_def.id)
        return;
    SaveGridColWidth(&grdPage, m_def.gridType);
    WriteSetting(settingName("cmbFile") + QString::number(m_def.id), cmbFile->currentIndex());
    InitAnlyInfo(nodeId(item));
    if (m_remind || m_clickSql)
        LoadRsToGrid(m_def.id);
}

bool frmReport::reportChosen()
{
    // A window opened on no analysis has none to run or design until one is picked (that is
    // no missing right), nor has a group.
    QTreeWidgetItem *node = treeGroup->currentItem();
    if ((node && node->childCount() > 0) || m_def.id <= 0) {
        MsgBox(QStringLiteral("请选择 要查询的报表！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    return true;
}

void frmReport::RunCommand(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("find")) {
        if (reportChosen())
            LoadRsToGrid(m_def.id);
    } else if (k == QLatin1String("export")) {
        if (!ExportRefused(PrintRight()))
            ExportGrid(this, grdPage, windowTitle());
    } else if (k == QLatin1String("printpreview")) {
        if (!PrintRefused(PrintRight()))
            printPreview(0);
    } else if (k == QLatin1String("rptdesign")) {
        // The print window opens on the design page of the analysis' own template.
        if (reportChosen())
            printPreview(1);
    } else if (k == QLatin1String("set") || k == QLatin1String("dftrpt")) {
        // The report templates: all their groups, or the default ones of this analysis.
        DictionaryRequest r;
        r.typeListId = 28;
        if (k == QLatin1String("dftrpt"))
            r.typeListKey = QString::number(m_def.id) + QLatin1Char('K');
        ReportOpenResult(OpenWith(gOpeners().records.Dictionary, r), 0,
                         k == QLatin1String("dftrpt") ? QStringLiteral("设置缺省报表") : QStringLiteral("设置"),
                         QStringLiteral("frmReport"));
    } else if (k == QLatin1String("setbc")) {
        setDayStart();
    } else if (k == QLatin1String("settipdays")) {
        setTipDays();
    } else if (k == QLatin1String("exit")) {
        MainWindow::CloseWindow(this);
    } else if (isPreset(k)) {
        QDateTime s, e;
        const QTime t = QTime::fromString(m_dayStart, QStringLiteral("HH:mm:ss"));
        RptPresetRange(k, QDate::currentDate(), t.isValid() ? t : QTime(0, 0), s, e);
        const int p = m_def.sqlConType;
        if (p == 0 || p == 2 || p == 3 || p == 4) {
            dtpStart->setDateTime(s);
            dtpEnd->setDateTime(e);
        }
        RunCommand(QStringLiteral("find"));
    }
}

void frmReport::setDayStart()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("设置班次时间"), QStringLiteral("请输入班次开始时间："),
                                               QLineEdit::Normal, m_dayStart, &ok)
                             .trimmed();
    if (!ok)
        return;
    if (!QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid()) {
        MsgBox(QStringLiteral("输入的不是有效的时间格式，请重新输入！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    m_dayStart = text;
    WriteSetting(QStringLiteral("DayTimeStart"), text);
}

void frmReport::setTipDays()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("提醒设置"), QStringLiteral("请输入相应提前提醒天数"),
                                               QLineEdit::Normal, QString::number(m_def.tipDays), &ok)
                             .trimmed();
    if (!ok || text.isEmpty())
        return;
    bool num = false;
    const int days = text.toInt(&num);
    if (!num || days < 0 || days > 36500) {
        MsgBox(QStringLiteral("“提前提醒天数”必须是0到36500之间的整数"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    m_def.tipDays = days;
    if (gDbSys)
        gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set TipDays=? Where ID=?"),
                                 {days, m_def.id});
}

void frmReport::HideTickedReports()
{
    if (!gDbSys)
        return;
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
        nodes << *it;
    for (int i = nodes.size() - 1; i >= 0; --i) {
        QTreeWidgetItem *n = nodes.at(i);
        const bool ticked = m_showHidden && n->checkState(0) == Qt::Checked;
        gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set IsHide = ? Where ID=?"),
                                 {ticked ? 1 : 0, nodeId(n)});
        if (ticked)
            delete n;
    }
}

void frmReport::ToggleHiddenReports()
{
    m_showHidden = m_showHidden ? 0 : 1;
    loadTree();
    if (m_showHidden) {
        for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
            (*it)->setCheckState(0, (*it)->data(0, Qt::UserRole + 1).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    WriteSetting(QStringLiteral("ShowHideRpt"), m_showHidden);
}

bool frmReport::printPeriod(QDateTime &start, QDateTime &end) const
{
    const int p = m_def.sqlConType;
    if (p < 0 || p == 5 || p == 6)
        return false;
    start = dtpStart->dateTime();
    end = dtpEnd->dateTime();
    return true;
}

bool frmReport::PrintParams(ReportParams &params, QString *error) const
{
    params = ReportParams();
    QString twice;
    auto add = [&](const QString &key, const QVariant &value) {
        if (!twice.isEmpty() || params.Add(key, value))
            return;
        twice = key;
    };
    for (auto it = m_printValues.cbegin(); it != m_printValues.cend(); ++it)
        add(it.key(), it.value());
    QDateTime start, end;
    const bool period = printPeriod(start, end);
    add(QStringLiteral("begindate"), period ? Vb::DateText(start) : QString());
    add(QStringLiteral("enddate"), period ? QVariant(end) : QVariant());
    add(QStringLiteral("billman"), gUserName);
    for (int i = 0; i < 6; ++i) {
        if (!cmbField[i] || !cmbField[i]->isVisibleTo(this))
            continue;
        const QString key = cmbField[i]->property("key").toString().toLower();
        const QString text = cmbField[i]->currentText();
        // A condition whose key is taken already is left out.
        if (!key.isEmpty() && !text.isEmpty() && text != QStringLiteral("所有") && !params.Contains(key))
            params.Add(key, text);
    }
    if (gDbAdo) {
        if (RecordsetPtr info = gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Info "))) {
            for (; !info->Eof(); info->MoveNext())
                add(QStringLiteral("l_") + Vb::CStr(info->Value(QStringLiteral("Code"))).toLower(),
                    Vb::CStr(info->Value(QStringLiteral("Cont"))));
        }
    }
    if (twice.isEmpty())
        return true;
    const QString why = QStringLiteral("打印参数【") + twice + QStringLiteral("】重复");
    WriteErrLog(const_cast<frmReport *>(this), QStringLiteral("ProcPrintPreview"), QString(), why);
    if (error)
        *error = why;
    return false;
}

RecordsetPtr frmReport::PrintParamRow() const
{
    if (!gDbAdo)
        return nullptr;
    QDateTime start, end;
    const bool period = printPeriod(start, end);
    const QDateTime today(Clock::Now().date(), QTime(0, 0));
    // A row of literals: nothing is read from or written to a table.
    return gDbAdo->OpenRecordset(QStringLiteral("Select ") + SqlDate(period && start.isValid() ? start : today) +
                                 QStringLiteral(" As BeginDate, ") + SqlDate(period ? end : today) +
                                 QStringLiteral(" As EndDate, ") + SqlText(gUserName) + QStringLiteral(" As BillMan"));
}

QString frmReport::RptFilePath() const
{
    // The folder of the group above the analysis.
    QString group;
    if (QTreeWidgetItem *node = findNode(m_def.id))
        group = node->parent() ? node->parent()->text(0) : node->text(0);
    QString file = cmbFile->currentText().trimmed();
    if (file.isEmpty() || file == QStringLiteral("默认报表"))
        file = m_def.rptFileName.isEmpty() ? m_def.name : m_def.rptFileName;
    return frmPreview::ReportFilePath(gRun().DftPathRpt, group, file);
}

QImage frmReport::ChartPicture() const
{
    // A chart page never shown yet has no size of its own: it is laid out at a printable one.
    if (msChartRpt->width() < 320 || msChartRpt->height() < 240)
        msChartRpt->resize(msChartRpt->size().expandedTo(QSize(800, 600)));
    QImage picture(msChartRpt->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    msChartRpt->render(&painter);
    return picture;
}

int frmReport::PrintRight() const { return m_msgId != 0 ? m_msgId : kRightReportWindow; }

void frmReport::ProcPrintChart()
{
    const QString path = RptFilePath();
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    auto *preview = new frmPreview(MainWindow::DialogParent());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->Init(0, path, QString());
    preview->SetPrintPicture(ChartPicture());
    preview->SetPrintRight(PrintRight());
    preview->show();
}

void frmReport::printPreview(int viewType)
{
    if (viewType == 0 && tabRpt->currentWidget() == msChartRpt && !tabRpt->tabBar()->isHidden()) {
        ProcPrintChart();
        return;
    }
    QString path = RptFilePath();
    const QString file = cmbFile->currentText().trimmed();
    const bool ownTemplate = file.isEmpty() || file == QStringLiteral("默认报表");
    // Few analyses ship a template of their own: without one the result grid is printed
    // through the generic template, which builds the sheet from the grid. A file the user
    // chose by name is never replaced (its absence is reported), nor is the design page
    // given the generic template in place of the analysis' own.
    if (ownTemplate && viewType == 0 && !QFileInfo::exists(path)) {
        const QString generic = QDir(gRun().DftPathRpt).filePath(QStringLiteral("通用报表.tab"));
        if (QFileInfo::exists(generic))
            path = generic;
    }
    ReportParams params;
    if (!PrintParams(params))
        return;
    params.Add(QStringLiteral("title"), m_def.name);
    auto *preview = new frmPreview(MainWindow::DialogParent());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The parameter row is the main recordset, the result the detail: a template of the
    // analysis repeats its detail band once per result row.
    preview->Init(viewType, path, QString(), PrintParamRow(), m_result);
    preview->SetParms(params, m_def.name, &grdPage);
    preview->SetPrintRight(PrintRight());
    preview->show();
}

void frmReport::saveOptions()
{
    // The reminder switch is offered in reminder mode only, and holds from now on: the main
    // window's timer reads the run's copy. A report window keeps its hands off it, so that
    // closing one opened earlier never undoes the switch.
    if (m_remind) {
        gRun().ShowRemind = chkShowRemind->isChecked() ? 1 : 0;
        WriteSetting(QStringLiteral("ShowRemind") + QString::number(gSoftID), gRun().ShowRemind);
    }
    WriteSetting(settingName("ShowZero"), chkShowZero->isChecked() ? 1 : 0);
    WriteSetting(settingName("QMShowZero"), chkQMShowZero->isChecked() ? 1 : 0);
    WriteSetting(settingName("UnitHB"), chkUnitHB->isChecked() ? 1 : 0);
    WriteSetting(settingName("ShowSizeColor"), chkShowSizeColor->isChecked() ? 1 : 0);
    WriteSetting(QStringLiteral("TipAnlyType"), m_def.id);
    WriteSetting(settingName("SqlLike"), chkSqlLike->isChecked() ? 1 : 0);
}

void frmReport::closeEvent(QCloseEvent *event)
{
    if (m_loaded) {
        SaveFormPosEx(this, placementSuffix());
        if (m_showNav && m_panesRestored)
            RegSaveElasticPos(settingName("elcMain"), m_split, 5, 0, 1);
        saveOptions();
    }
    QWidget::closeEvent(event);
}

// ---- openers ----

namespace
{
// The open statistics window of the kind asked for: the shared one of the report openers, or
// the one reminder window. A modal window (the handover's) is never shared.
frmReport *openWindowOf(bool remind)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmReport *>(w); r && r->IsRemind() == remind && !r->isModal() && !r->isHidden())
            return r;
    return nullptr;
}

void configure(frmReport *w, const ReportRequest &req)
{
    w->Init(req.anlyType, req.listTable, req.treeIndex.isEmpty() ? gSoftParm().RptStrIndex : req.treeIndex,
            req.showNav);
    w->SetParm(req.debug);
    if (req.remind)
        w->SetRemindFlag();
    if (req.clickSql)
        w->SetClickSql();
    if (!req.caption.isEmpty())
        w->SetCaption(req.caption);
    w->SetMsgID(req.msgId);
}

OpenResult openReport(const ReportRequest &req)
{
    if (!gDbSys)
        return OpenResult::Fail(QStringLiteral("配置数据库未打开"));
    // Click mode marks the reminders of the branch it opens on: they are counted first.
    if (req.clickSql)
        CountRemindRows(0, req.treeIndex);
    if (!req.modal) {
        // An open window (the shared one, or the one reminder window) is set up again on
        // what this opener names and brought to the front: it shows the report asked for,
        // and the timer's reminder never piles up a window per tick.
        if (frmReport *open = openWindowOf(req.remind)) {
            configure(open, req);
            open->Load();
            open->raise();
            open->activateWindow();
            return OpenResult{};
        }
    }
    auto *w = new frmReport;
    configure(w, req);
    w->Load();
    if (req.modal) {
        // Over the window that asked for it (the shift handover), which waits for it.
        w->setParent(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainWindow::DialogParent(),
                     Qt::Dialog);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    } else if (req.ownerless) {
        w->show();
    } else {
        MainWindow::ShowInWorkspace(w);
    }
    return OpenResult{};
}
}  // namespace

void RegisterReportWindow()
{
    gOpeners().reports.Report = [](const ReportRequest &r) { return openReport(r); };
    gOpeners().reports.ReportById = [](int reportId, bool fromNavigator) {
        ReportRequest r;
        r.anlyType = reportId < 0 ? 0 : reportId;
        r.treeIndex = gSoftParm().RptStrIndex;
        r.showNav = reportId < 0 || fromNavigator;
        r.debug = gRun().ShowDebug;
        return openReport(r);
    };
}
