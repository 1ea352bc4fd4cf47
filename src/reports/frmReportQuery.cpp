// The statistics window's analysis: the chosen report's definition, its condition fields,
// the query they build, and the result grid with its chart.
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
// Turns a stored report definition into a filled result grid and, where one is set, a pie chart.
// InitAnlyInfo reads one definition row into m_def and from it sets up the option boxes, period
// pickers, grid columns and condition combos. LoadRsToGrid later reads those controls back through
// BuildAnlyCondition, runs either a computed routine or the stored query into grdPage, and keeps
// the recordset in m_result, which drawChart and the print preview use. A definition must
// therefore be loaded before a run, and clearResult empties the previous result at both points.
int intOf(const RecordsetPtr &rs, const QString &field, int keep)
{
    // Only an absent column gives the keep value. A column that is there but NULL or empty gives
    // 0.
    if (!rs->HasField(field))
        return keep;
    // Text goes through a double and is cut, not rounded: "3.7" gives 3, and text that is no
    // number gives 0.
    return int(rs->Value(field).toString().trimmed().toDouble());
}

// As with intOf, keep stands in for an absent column only; a NULL comes back as an empty string.
QString textOf(const RecordsetPtr &rs, const QString &field, const QString &keep)
{
    if (!rs->HasField(field))
        return keep;
    return rs->Value(field).toString();
}
}  // namespace

// Loads the definition with this ID and rebuilds the whole condition area for it. Returns false,
// with the period boxes and the chart tab hidden, when there is no such row.
bool frmReport::InitAnlyInfo(int lAnlyType)
{
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordsetParams(QStringLiteral("Select * From ") + m_table
                                                                + QStringLiteral(" Where ID=?"),
                                                            {lAnlyType})
                             : nullptr;
    // A null recordset on an open connection is a failed query and is logged; an empty one only
    // means the ID is not in the table. Both leave before m_def is touched, so it keeps its former
    // content.
    if (!rs || rs->Eof()) {
        if (rs == nullptr && gDbSys)
            WriteErrLog(this, QStringLiteral("InitAnlyInfo"), QString(), gDbSys->LastError());
        tabRpt->setCurrentWidget(m_gridView);
        tabRpt->tabBar()->hide();
        m_dateBox->hide();
        m_yearBox->hide();
        return false;
    }
    // Filled as a copy and assigned in one go below. Members not read from the row keep their
    // former values.
    AnlyDef d = m_def;
    d.id = intOf(rs, QStringLiteral("ID"), d.id);
    d.gridType = intOf(rs, QStringLiteral("GridType"), 0);
    d.sqlQuery = textOf(rs, QStringLiteral("SqlQuery"), QString());
    // NULL must become -1 here, which intOf alone would turn into 0. Type 0 is a real period type
    // that shows the date pickers, while -1 matches no layout and makes printPeriod report that
    // there is no period.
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
    // Totals are on when the column is absent, unlike subtotals, which default to off.
    d.showZJ = intOf(rs, QStringLiteral("ShowZJ"), 1);
    // Absent, empty and 0 all end as 30 days.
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
    // Hiding a box does not uncheck it: LoadRsToGrid passes on the checked state of hidden boxes
    // too, here the values just set from the definition.
    chkShowXJ->setVisible(!detail);
    chkShowZJ->setVisible(!detail);
    if (!m_showNav)
        setWindowTitle(d.name);

    cmbFile->clear();
    // This text lasts only if the file list below stays empty; once there are entries, the chosen
    // one replaces it.
    cmbFile->setEditText(d.rptFileName);
    // gDbSys cannot be null here, since without it rs would be null and the function would have
    // returned above.
    if (RecordsetPtr files = gDbSys->OpenRecordsetParams(
            QStringLiteral("Select * From AnlyDftRptFile Where ObjID=? Order By OrderNo"), {d.id})) {
        for (; !files->Eof(); files->MoveNext())
            cmbFile->addItem(files->Value(QStringLiteral("FileName")).toString(), files->Value(QStringLiteral("ID")));
        if (cmbFile->count() > 0) {
            // The choice is remembered per grid type, so analyses sharing a grid share it; grid
            // 413 uses the setting "frmReportcmbFile413". A remembered position beyond the list is
            // pulled back: 5 with three files selects the last, index 2.
            const int pos = ReadSetting(settingName("cmbFile") + QString::number(d.gridType), 0).toInt();
            cmbFile->setCurrentIndex(qBound(0, pos, cmbFile->count() - 1));
        }
    }
    // RptFilePath and printPreview compare with this exact text to know that no file was chosen,
    // and then use the definition's template name or the analysis' name. It must be changed in all
    // three places together.
    if (cmbFile->currentText().isEmpty())
        cmbFile->setEditText(QStringLiteral("默认报表"));

    showConditionLayout();
    const bool chart = d.chartType != 0;
    tabRpt->tabBar()->setVisible(chart);
    // Hiding the tab bar does not change the page, so without this the user could be left on the
    // chart with no tab to go back by.
    if (!chart)
        tabRpt->setCurrentWidget(m_gridView);
    // Must follow showConditionLayout, which sets the start picker for types 2 and 4 and would
    // overwrite this one. With 30 tip days the period runs from now to the same time 30 days
    // ahead.
    if (d.isTip == 1 && (d.sqlConType == 0 || d.sqlConType == 2 || d.sqlConType == 3 || d.sqlConType == 4)) {
        dtpStart->setDateTime(QDateTime::currentDateTime());
        dtpEnd->setDateTime(QDateTime::currentDateTime().addDays(d.tipDays));
    }
    // The old rows go before the columns change, and m_result with them, so a preview cannot pair
    // the former analysis' rows with the new definition.
    clearResult();
    InitGridByType(grdPage, d.gridType, true, 0);
    txtSql->setPlainText(d.sqlQuery);
    // Loading the text is not an edit: the modified flag should tell only of changes made
    // afterwards.
    txtSql->document()->setModified(false);
    initQueryFields();
    return true;
}

// Shows the period controls that fit the definition's type: date pickers for 0, 2, 3 and 4, a year
// for 1, 5 and 6, nothing for other values. printPeriod splits the types the same way, so a new
// type has to be added in both.
void frmReport::showConditionLayout()
{
    const int p = m_def.sqlConType;
    m_dateBox->setVisible(p == 0 || p == 2 || p == 3 || p == 4);
    m_yearBox->setVisible(p == 1 || p == 5 || p == 6);
    const QString fmt = p == 3 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    dtpStart->setDisplayFormat(fmt);
    dtpEnd->setDisplayFormat(fmt);
    // If m_dayStart does not parse as a time, the start is midnight, as QDateTime pairs a valid
    // date with an invalid time that way.
    if (p == 2)
        dtpStart->setDateTime(QDateTime(QDate::currentDate(), QTime::fromString(m_dayStart, QStringLiteral("HH:mm:ss"))));
    // A start this early leaves the end picker as the only practical limit.
    if (p == 4)
        dtpStart->setDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    m_periodLabel->setVisible(p == 1 || p == 6);
    cmbPeriod->setVisible(p == 1 || p == 6);
    // Emptied for every type. Type 5 has a year only, so its combo stays empty and the readers of
    // the period get 0.
    cmbPeriod->clear();
    // The number is stored as item data, and that is what the query and the printing read; the
    // text is for display.
    if (p == 1)
        for (int m = 1; m <= 12; ++m)
            cmbPeriod->addItem(QString::number(m) + QStringLiteral("月"), m);
    if (p == 6)
        for (int q = 1; q <= 4; ++q)
            cmbPeriod->addItem(QString::number(q) + QStringLiteral("季度"), q);
    // The period a user most often looks at: the current month or quarter.
    const int month = QDate::currentDate().month();
    // In August the month list gets index 7 and the quarter list (8 - 1) / 3 = 2, the third
    // quarter.
    cmbPeriod->setCurrentIndex(p == 1 ? month - 1 : p == 6 ? (month - 1) / 3 : -1);
}

// Binds the searchable columns of the grid layout, those with SQLFlag 1, to the six condition
// slots in column order. Key, caption and data type are kept as properties of the combo, where
// BuildAnlyCondition reads them back; PrintParams uses the key as well.
void frmReport::initQueryFields()
{
    if (m_def.gridType == 0)
        return;
    // All slots are hidden and their keys blanked first, so a layout with fewer conditions keeps
    // none of the previous analysis: hidden combos are skipped when conditions and print
    // parameters are collected.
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
        // The three tests are not exclusive, so within one caption the last match wins: one naming
        // both 客户 and 商品 gives Pub_CJGroup.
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
    // i counts filled slots, not columns, so columns that are not searchable use none up.
    // Searchable columns after the sixth get no slot.
    for (const clsGridColPtr &c : page->Columns()) {
        if (i > 5)
            break;
        if (c->SQLFlag != 1)
            continue;
        lblField[i]->setText(c->Caption);
        lblField[i]->show();
        cmbField[i]->show();
        // Undoes the lock that an own-work statistic may have left on this slot.
        cmbField[i]->setEnabled(true);
        cmbField[i]->clear();
        // Stands for no restriction; PrintParams leaves out a field showing this text.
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
        // Replaces the list filled above and locks it. The combo stays visible, so the operator's
        // name is still read as a condition.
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
        // This match is case-sensitive, unlike the comparisons with groupid and empman above.
        cmdField[i]->setVisible(picked.contains(c->Key));
        ++i;
    }
}

// Builds the condition as period plus fields, and keeps the field part alone in m_fields for the
// computed analyses. Both are emptied first, so a false return, with its reason in error, leaves
// no condition of an earlier run.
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
    // A success with an empty condition: the field combos are not read either.
    if (skipAll)
        return true;
    QVector<RptFieldSlot> fieldSlots;
    const clsGridDispPtr page = gGridDispCol.Page(m_def.gridType);
    for (int i = 0; i < 6; ++i) {
        // isVisibleTo asks whether the combo would show along with the window, so this also works
        // while the window itself is hidden.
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
        // The data is looked up by the text shown. Text matching no entry leaves s.data as it was
        // created, and of two entries with the same name the first one's ID is taken.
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
    // A warning does not stop the run; the condition built is still used.
    if (!warning.isEmpty())
        MsgBox(warning, MsgService::OKOnly, MsgService::Exclamation);
    m_fields = fields;
    text = period + fields;
    return true;
}

// Drops everything the last run left for display and printing. Print values that stayed behind
// would be added to the parameters of the next preview.
void frmReport::clearResult()
{
    m_result.reset();
    m_printValues.clear();
    m_query.clear();
    // Keeps the heading rows and removes only the data rows.
    grdPage.SetRows(grdPage.FixedRows());
    if (QChart *old = msChartRpt->chart())
        old->removeAllSeries();
}

// Runs the analysis held in m_def; lAnlyType serves only the permission check and the log. The
// result is cleared first, so a refused or failed run shows an empty grid rather than old figures.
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
    // Set only now, so the messages above appear with the normal pointer. Each exit below must
    // reset it, and does so before its own message box.
    Progress::WaitPointer(true);
    if (m_def.buildType == 1) {
        RptArgs a;
        a.grid = &grdPage;
        a.periodStart = dtpStart->dateTime();
        // An end of 31 May 23:59:59 becomes 1 June 00:00:00, the first moment after the period.
        a.periodEnd = dtpEnd->dateTime().addSecs(1);  // the end picker holds the last second
        a.yearText = QString::number(txtYear->value());
        a.period = cmbPeriod->currentIndex() >= 0 ? cmbPeriod->currentData().toInt() : 0;
        // Tells how to read a.period: 3 is March, or the third quarter when this is set.
        a.periodQuarter = m_def.sqlConType == 6;
        a.keyColumns = RptKeyColumns(chkShowSizeColor->isChecked());
        // The routines apply the period themselves and take the field conditions.
        a.condition = m_fields;
        // Despite its name this holds the period and the field conditions together, while
        // a.condition above holds the fields alone.
        a.dateCondition = cond;
        a.storedQuery = BuildAnlySql(m_def.sqlQuery, cond, GetGridOrderSql(m_def.gridType, false),
                                     [](const QString &t) { return GetTableGroupField(t); });
        a.subTotal = chkShowXJ->isChecked() ? 1 : 0;
        a.total = chkShowZJ->isChecked() ? 1 : 0;
        a.sizeColor = chkShowSizeColor->isChecked() ? 1 : 0;
        a.hideZeroClosing = chkQMShowZero->isChecked() ? 1 : 0;
        a.hideNoMovement = chkShowZero->isChecked() ? 1 : 0;
        a.session = m_session;
        // The routine writes straight into the member, from which PrintParams takes the first
        // print parameters.
        a.params = &m_printValues;
        // False means that there is no routine to run for this grid type; a routine that ran and
        // failed is told by a.failed below.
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
            // The routine may have stored some values before it failed; they must not reach a
            // preview.
            m_printValues.clear();
            MsgBox(QStringLiteral("“") + m_def.name + QStringLiteral("”统计失败，详情已写入错误日志。"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return;
        }
        // Set only after a successful run, so after a failure m_result stays empty from
        // clearResult.
        m_result = a.result;
        if (m_def.chartType > 0)
            drawChart();
    } else if (!m_def.sqlQuery.trimmed().isEmpty() && gDbAdo) {
        // Kept in the member, not just passed on, until clearResult empties it. With a blank
        // stored query or no gDbAdo this branch is skipped and the grid stays empty without a
        // message.
        m_query = BuildAnlySql(m_def.sqlQuery, cond, GetGridOrderSql(m_def.gridType, false),
                               [](const QString &t) { return GetTableGroupField(t); });
        RptArgs a;
        a.grid = &grdPage;
        QString err;
        if (!RptLoadResult(a, *gDbAdo, m_query, chkShowXJ->isChecked(), chkShowZJ->isChecked(), &err)) {
            // A load that broke off may have left some rows, so the grid is cut back to its
            // headings.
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

// Builds a complete new chart and then swaps it in. Without a result, or when a needed column is
// missing, the chart has its title but no slices.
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
        // Reading starts at the first row wherever loading the grid left the cursor.
        m_result->MoveFirst();
        // i moves on only for a real slice, so a skipped total row leaves no gap in the numbers
        // and legend entries stay in step with the slices. A failure set above keeps the loop from
        // starting.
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
            // A first row "A" with count 12 reads "1. A[12]".
            legend << QString::number(i) + QStringLiteral(". ") + name + QLatin1Char('[') + countText + QLatin1Char(']');
            ++i;
        }
        if (keep > 0)
            m_result->Move(keep);
    }
    // The series must be on the chart before its legend markers are asked for below, as markers
    // exist only for added series.
    chart->addSeries(series);
    const double sum = series->sum();
    const QList<QPieSlice *> slices = series->slices();
    // Shares need the full sum, hence a second pass: 30 and 10 give 75.00% and 25.00%. A sum of 0
    // gives 0.00% instead of a division by zero.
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
    // setChart hands the former chart back to the caller to delete. It is deleted only after the
    // swap, so the view never points at a destroyed chart.
    QChart *old = msChartRpt->chart();
    msChartRpt->setChart(chart);
    delete old;
}
