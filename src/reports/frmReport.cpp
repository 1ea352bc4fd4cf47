/*
 * Builds and runs the statistics window: a tree of analyses on the left, and on the right the
 * condition fields, the options and the result as a chart or a grid. Init records which analysis,
 * definition table and tree roots to use, and Load then reads the settings, fills the tree and
 * brings up the analysis, so a window goes through Init, Load and show in that order. Toolbar
 * buttons and menus send a text key to RunCommand. View options travel between Load and closeEvent
 * through the settings, while the subtotal and total switches and the edited query go back to the
 * analysis's own definition row. The openers at the end set up an open window again or create a
 * new one.
 */
#include "frmReport.h"
#include "frmReportPrivate.h"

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

using namespace frmReportDetail;

namespace
{
// Only the two definition tables are ever named in SQL.
QString checkedTable(const QString &table)
{
    // A table name cannot be bound as an SQL parameter, so it is mapped to one of two literals
    // here. Whatever is not AnlyListEx in some letter case, an empty name included, becomes
    // AnlyList.
    return table.compare(QStringLiteral("AnlyListEx"), Qt::CaseInsensitive) == 0 ? QStringLiteral("AnlyListEx")
                                                                                   : QStringLiteral("AnlyList");
}

// A root list of ids "0,27": only whole numbers pass.
QString checkedIdList(const QString &list)
{
    // Each piece is parsed and written again from the number, so only digits, a minus sign and
    // commas can come out: "0, 27,x" gives "0,27". Empty input gives an empty list.
    QStringList ids;
    for (const QString &p : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Text that is no number and values beyond the range of int both leave ok false, and the
        // piece is dropped without a message.
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}
}  // namespace

frmReport::frmReport(QWidget *parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kWin));
    // Closing destroys the window, so closeEvent is where its placement and options are saved, and
    // openReport can create it without keeping a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_session = RptNewSession();
    // The pickers are held as callables, so they can be replaced on a window without touching the
    // code that calls them. FieldEnter also copes with popList being unset.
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

// Only records the request; Load does the reading. It puts the caption, debug flag and reminder
// flag back to their defaults, so a window that is set up a second time does not keep those from
// the previous request.
void frmReport::Init(int lAnlyType, const QString &strTablName, const QString &strRptIndex, bool bShowNav)
{
    m_anlyType = lAnlyType;
    // The name kept here is later joined into the Update statements as plain text, which is why it
    // must pass checkedTable first.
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
    // With this mode the button itself still emits clicked, here a plain "Find", and only its
    // arrow opens the preset periods. The print and settings buttons below work the same way.
    find->setPopupMode(QToolButton::MenuButtonPopup);
    auto *presets = new QMenu(find);
    const QList<QPair<const char *, const char *>> presetItems = {
        {"当日报表", "DayCur"},   {"昨天报表", "DayPre"},     {"前天报表", "DayPrePre"},
        {"最近3天", "DayThree"},  {"最近一周", "Week"},       {"本月至今", "MonthCur"},
        {"上月报表", "MonthOne"}, {"本年度上半年", "HalfYear"}, {"本年度下半年", "halfyearnext"},
        {"本年至今", "Year"},     {"建账至今", "AllDate"}};
    for (const auto &p : presetItems) {
        // The key is copied into the lambda because both this variable and the preset list are
        // gone by the time the menu entry is used.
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
    // Six condition slots in two rows of three, each taking a label column and an input column
    // below the date and year rows. Slot 4 lands on row 2 + 4/3 = 3, with its label in column (4 %
    // 3) * 2 = 2 and its box in column 3. They start hidden.
    for (int i = 0; i < 6; ++i) {
        lblField[i] = new QLabel(cond);
        cmbField[i] = new QComboBox(cond);
        // Must come before the lineEdit() call below: a combo box that is not editable has no line
        // edit and returns null.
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
        // The clicked signal comes from the user's action and not from setChecked, so putting a
        // stored value into the box does not write it back. Without an open configuration database
        // or a loaded analysis, only the copy in memory changes.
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
        // Popup menu 0 belongs to the grid; the tree asks for menu 1.
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(&grdPage, &FlexGrid::DblClick, this, [this] { ProcSeeOrder(); });
    // Only the codes and names of a result may be put into edit mode (to be copied).
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int, int col, bool &cancel) {
        // The comparison is case-sensitive, so a column whose key is "code" stays locked while
        // "Code" can be opened. Columns not listed here are cancelled before editing begins.
        static const QStringList editable = {"Code", "BillCode", "Name", "CLCode", "CLName", "BY1", "BY2"};
        cancel = !editable.contains(grdPage.ColKey(col));
    });
    // The order of these two calls fixes the page numbers: the chart is page 0 and the grid is
    // page 1.
    tabRpt->addTab(msChartRpt, QStringLiteral("图解式"));
    tabRpt->addTab(m_gridView, QStringLiteral("列表式"));
    rightLay->addWidget(tabRpt, 1);
    txtSql = new QPlainTextEdit(right);
    txtSql->setMaximumHeight(80);
    // Routes the editor's events through eventFilter, which stores an edited query when the focus
    // leaves the box.
    txtSql->installEventFilter(this);
    rightLay->addWidget(txtSql);

    split->addWidget(left);
    split->addWidget(right);
    // Gives the extra width to the right pane when the window grows, so the tree keeps its size.
    split->setStretchFactor(1, 1);
    resize(1000, 640);
}

// Brings the window to the state recorded by Init and the setters. It also runs on a window that
// is already open, when openReport reuses it, so whatever is added here must bear being repeated:
// options and dates are set again from the settings and the clock.
void frmReport::Load()
{
    // Lets showEvent restore the pane width and closeEvent save. A window that was never loaded
    // writes nothing, as its boxes would not reflect the stored settings.
    m_loaded = true;
    setWindowTitle(m_caption);
    m_dayStart = ReadSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
    chkShowRemind->setVisible(m_remind);
    chkShowRemind->setChecked(ReadSetting(QStringLiteral("ShowRemind") + QString::number(gSoftID), 0).toInt() == 1);
    chkShowZero->setChecked(ReadSetting(settingName("ShowZero"), 0).toInt() != 0);
    chkQMShowZero->setChecked(ReadSetting(settingName("QMShowZero"), 0).toInt() != 0);
    chkShowSizeColor->setChecked(ReadSetting(settingName("ShowSizeColor"), 0).toInt() != 0);
    chkUnitHB->setChecked(ReadSetting(settingName("UnitHB"), 0).toInt() != 0);
    // Starts unticked on every load; saveOptions does not keep this box.
    chkShowUnExec->setChecked(false);
    // Fuzzy search is on when nothing has been stored yet, unlike the options above, which default
    // to off.
    chkSqlLike->setChecked(ReadSetting(settingName("SqlLike"), 1).toInt() != 0);
    m_showHidden = ReadSetting(QStringLiteral("ShowHideRpt"), 0).toInt();
    txtSql->setVisible(m_debug == 1);
    treeGroup->parentWidget()->setVisible(m_showNav);

    // The business day may start after midnight. With a day start of 06:00:00 on 10 May, the range
    // runs from 10 April 06:00:00 to 11 May 05:59:59, so the whole current business day is
    // included. A setting that does not parse counts as midnight, and the range then ends today at
    // 23:59:59.
    const QTime t = QTime::fromString(m_dayStart, QStringLiteral("HH:mm:ss"));
    const QDate today = QDate::currentDate();
    dtpStart->setDateTime(QDateTime(today.addDays(-30), t.isValid() ? t : QTime(0, 0)));
    dtpEnd->setDateTime(QDateTime(today.addDays(1), t.isValid() ? t : QTime(0, 0)).addSecs(-1));
    txtYear->setValue(today.year());

    // The tree has to exist before the steps below: the counts are written on its nodes, and
    // findNode looks for the analysis among them.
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
    // An id of zero or less selects no node. The result is loaded at once only in reminder mode,
    // and only for a node that has a parent; on a top-level node the window opens without running
    // a query here.
    if (QTreeWidgetItem *node = m_anlyType > 0 ? findNode(m_anlyType) : nullptr) {
        treeGroup->setCurrentItem(node);
        if (m_remind && node->parent())
            LoadRsToGrid(m_def.id);
    }
    // Uses the same suffix as the save in closeEvent; the two must stay equal or the placement
    // would not be found again.
    LoadFormPosEx(this, placementSuffix());
}

void frmReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tree's width is restored once the panes have their sizes.
    if (m_loaded && m_showNav && !m_panesRestored) {
        // Done once in the window's life, so a later show keeps the width the user has set.
        // closeEvent saves the width only when this flag is set, which keeps a width that was
        // never restored from replacing the stored one.
        m_panesRestored = true;
        int state = 1;
        RegLoadSaveElasticPos(settingName("elcMain"), m_split, 5, 0, state);
    }
}

bool frmReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSql && event->type() == QEvent::FocusOut)
        StoreEditedQuery();
    // The event is passed on even after the query was stored; the editor still has to handle its
    // own loss of focus.
    return QWidget::eventFilter(watched, event);
}

// Writes the query text back to the definition row of the current analysis. Leaving the box
// without having changed it costs no database call.
void frmReport::StoreEditedQuery()
{
    if (!gDbSys || m_def.id <= 0 || !txtSql->document()->isModified())
        return;
    // The query text is bound as a parameter, so quotes inside it reach the column unchanged. A
    // failed update is logged and does not interrupt the user.
    if (!gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral("  Set SqlQuery =? Where ID=?"),
                                  {txtSql->toPlainText(), m_def.id}))
        WriteErrLog(this, QStringLiteral("txtSql_Validate"), QString(), gDbSys->LastError());
    txtSql->document()->setModified(false);
}

// Handles Enter in a condition slot. For a customer or vendor whose typed text is not an exact
// name, it opens a pop-up list and puts the chosen name in the box; slots holding other conditions
// ignore the key.
void frmReport::FieldEnter(int index)
{
    if (index < 0 || index > 5 || !gDbAdo)
        return;
    // The slot number says nothing about its meaning; the "key" property on the box tells which
    // condition it holds at the moment.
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
    // Limits both the lookup and the list to the groups the permission filter lets through. An
    // empty filter becomes " 1=1", because the text after "And " must be a condition for the
    // statement to stay valid.
    QString filter = GetPermInFilter(groupTable, QStringLiteral("GroupID"), 0);
    if (filter.trimmed().isEmpty())
        filter = QStringLiteral(" 1=1");
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select * From ") + table
                                                      + QStringLiteral(" Where Name=? And ") + filter,
                                                  {text});
    // Stops in two cases: the query failed and gave no recordset, or a row was found, which means
    // the typed name already exists and there is nothing to pick.
    if (!rs || !rs->Eof())
        return;
    // The list takes its text by reference, so it gets a copy. The box changes only when a name
    // comes back; a cancelled list leaves what the user typed.
    QString picked = text;
    QString name;
    if (popList && popList(cmbField[index], picked, table, name, filter) && !name.isEmpty())
        cmbField[index]->setEditText(name);
}
// Counterpart of the reads in Load: a key changed on one side must be changed on the other. The
// subtotal and total boxes are absent because a click already stores them in the definition.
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
    // Remembers the analysis shown last. The key is written without settingName, so windows of
    // either mode write the same entry.
    WriteSetting(QStringLiteral("TipAnlyType"), m_def.id);
    WriteSetting(settingName("SqlLike"), chkSqlLike->isChecked() ? 1 : 0);
}

void frmReport::closeEvent(QCloseEvent *event)
{
    if (m_loaded) {
        SaveFormPosEx(this, placementSuffix());
        // A window opened without its tree, or closed before it was ever shown, has no meaningful
        // tree width to keep.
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
    // Walks all widgets and not just top-level ones, since a window placed in the workspace may be
    // a child of another widget. Hidden ones are skipped, which also leaves out a window that was
    // just closed and still waits for its deletion.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<frmReport *>(w); r && r->IsRemind() == remind && !r->isModal() && !r->isHidden())
            return r;
    return nullptr;
}

void configure(frmReport *w, const ReportRequest &req)
{
    // Init has to be the first call, because it resets the caption and the flags that the setters
    // below may change. An empty tree index falls back to the one in the program's parameters, and
    // an empty caption leaves the default from Init.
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

// Opens a report in one of four ways: in a window already open, as a modal dialog, as a window
// without an owner, or in the workspace. It fails only when the configuration database is not
// open; an analysis that Load cannot find still counts as opened.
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
            // Load reads the caption, table and analysis that configure records, so the two cannot
            // be swapped.
            configure(open, req);
            open->Load();
            open->raise();
            open->activateWindow();
            return OpenResult{};
        }
    }
    // Nothing here keeps the pointer; the window deletes itself on closing.
    auto *w = new frmReport;
    configure(w, req);
    // Must precede every show below: showEvent restores the tree width only on a loaded window.
    w->Load();
    if (req.modal) {
        // Over the window that asked for it (the shift handover), which waits for it.
        w->setParent(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainWindow::DialogParent(),
                     Qt::Dialog);
        // Modality has to be set while the window is hidden to take effect, and setParent has just
        // hidden it, so show comes last. As show does not block, this function returns while the
        // dialog is still open.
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
    // Other windows reach the report window through these two entries, so this must run before the
    // first of them is used.
    gOpeners().reports.Report = [](const ReportRequest &r) { return openReport(r); };
    gOpeners().reports.ReportById = [](int reportId, bool fromNavigator) {
        ReportRequest r;
        // A negative id means no particular report: -1 opens with analysis 0 and the tree. Id 27
        // asked for outside the navigator opens analysis 27 without the tree, unless Load finds
        // that it is a group or missing and shows the tree after all.
        r.anlyType = reportId < 0 ? 0 : reportId;
        r.treeIndex = gSoftParm().RptStrIndex;
        r.showNav = reportId < 0 || fromNavigator;
        r.debug = gRun().ShowDebug;
        return openReport(r);
    };
}
