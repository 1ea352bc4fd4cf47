// The statistics window's toolbar commands: the toolbar keys, the day start, the reminder
// days and the hidden reports.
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
// The comparison is case-sensitive and the list is all lower case, so RunCommand passes the key it
// has already lowered.
bool isPreset(const QString &k)
{
    static const QStringList keys = {"daycur", "daypre", "dayprepre", "daythree", "week", "monthcur",
                                     "monthone", "halfyear", "halfyearnext", "year", "alldate"};
    return keys.contains(k);
}
}  // namespace

// Matches the lowered key branch by branch, and a key that fits no branch does nothing. Export,
// print preview and design first ask the operator's rights through the Refused helpers, while find
// and design also need a chosen analysis. The preset branch comes last and ends by calling this
// method again with "find".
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
        // The print window opens on the design page of the analysis' own template, for an
        // operator with the designer's right.
        if (!DesignRefused() && reportChosen())
            printPreview(1);
    } else if (k == QLatin1String("set") || k == QLatin1String("dftrpt")) {
        // The report templates: all their groups, or the default ones of this analysis.
        DictionaryRequest r;
        r.typeListId = 28;
        // The default-report command narrows the list to one key, the analysis ID followed by K,
        // so analysis 73 asks for "73K". The plain settings command leaves typeListKey unset.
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
        // A day start that does not parse falls back to midnight. With "08:00:00" stored, the
        // preset ranges are computed from a day beginning at eight.
        const QTime t = QTime::fromString(m_dayStart, QStringLiteral("HH:mm:ss"));
        RptPresetRange(k, QDate::currentDate(), t.isValid() ? t : QTime(0, 0), s, e);
        // Analyses with another sqlConType leave both date pickers as they are, yet the query
        // below still runs for them.
        const int p = m_def.sqlConType;
        if (p == 0 || p == 2 || p == 3 || p == 4) {
            dtpStart->setDateTime(s);
            dtpEnd->setDateTime(e);
        }
        // Going through the find command keeps the reportChosen check, so a preset pressed with no
        // analysis picked gives the message instead of a query. The pickers may already have
        // changed by then.
        RunCommand(QStringLiteral("find"));
    }
}

// Cancelling or entering an invalid time leaves both m_dayStart and the stored setting untouched.
// The new value does not rerun the current analysis; it is used the next time a preset key is
// pressed.
void frmReport::setDayStart()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("设置班次时间"), QStringLiteral("请输入班次开始时间："),
                                               QLineEdit::Normal, m_dayStart, &ok)
                             .trimmed();
    if (!ok)
        return;
    // The same format string is used when RunCommand parses m_dayStart, so the two must change
    // together. "24:00:00" is refused because hours end at 23, and "08:00" because the seconds are
    // missing.
    if (!QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid()) {
        MsgBox(QStringLiteral("输入的不是有效的时间格式，请重新输入！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    m_dayStart = text;
    WriteSetting(QStringLiteral("DayTimeStart"), text);
}

// Cancel and an empty answer both end quietly, while text that is not a whole number from 0 to
// 36500 gets the message. Both limits are themselves accepted, and "7.5" fails the integer
// conversion.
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
    // The loaded definition is changed along with the table row, so the next opening of this
    // dialog offers the new number without reading the analysis again.
    m_def.tipDays = days;
    if (gDbSys)
        gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set TipDays=? Where ID=?"),
                                 {days, m_def.id});
}

// Writes the IsHide flag of every node now in the tree, then drops the ticked ones from view. The
// nodes are first copied to a list, because deleting an item under a running tree iterator would
// upset the walk.
void frmReport::HideTickedReports()
{
    if (!gDbSys)
        return;
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
        nodes << *it;
    // The iterator lists a parent before its descendants, so walking backwards handles the
    // descendants first. For A, A1, A2, B the order is B, A2, A1, A. Deleting an item also deletes
    // its children, and a forward walk would then reach freed pointers.
    for (int i = nodes.size() - 1; i >= 0; --i) {
        QTreeWidgetItem *n = nodes.at(i);
        // Check boxes are given to the nodes only in show-hidden mode, so outside it no node
        // counts as ticked.
        const bool ticked = m_showHidden && n->checkState(0) == Qt::Checked;
        gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set IsHide = ? Where ID=?"),
                                 {ticked ? 1 : 0, nodeId(n)});
        if (ticked)
            delete n;
    }
}

void frmReport::ToggleHiddenReports()
{
    // The flag must change before loadTree, which reads it to decide whether hidden rows are
    // fetched and check boxes are shown.
    m_showHidden = m_showHidden ? 0 : 1;
    loadTree();
    if (m_showHidden) {
        // loadTree leaves every box unticked, so the boxes are set here from the IsHide value that
        // loadChildren stored in the role after Qt::UserRole. Top-level nodes carry no such value,
        // which reads as 0 and leaves them unticked.
        for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
            (*it)->setCheckState(0, (*it)->data(0, Qt::UserRole + 1).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    WriteSetting(QStringLiteral("ShowHideRpt"), m_showHidden);
}
