// The statistics window's report tree: reading the report list and choosing a report from it.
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

// Rebuilds the whole tree: one query for the roots, then loadChildren for each of them. Clearing
// deletes the old items, so no QTreeWidgetItem pointer may be kept across this call. Without a
// system database the tree stays empty.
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
        // With a root list of "1,2" and an analysis whose top group is 5, the list becomes
        // "1,2,5". A result of 0 means no group was found and adds nothing.
        const int top = topGroupOf(m_anlyType);
        if (top > 0 && !roots.split(QLatin1Char(',')).contains(QString::number(top)))
            roots += QLatin1Char(',') + QString::number(top);
        sql += QStringLiteral(" And ID In (") + roots + QLatin1Char(')');
    }
    // In reminder mode a root must itself have IsTip=1, otherwise its whole branch is left out.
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
        // The ID goes into Qt::UserRole, the role from which AddTreeNodeCounts builds its mark
        // key.
        item->setData(0, Qt::UserRole, rs->Value(QStringLiteral("ID")).toInt());
        loadChildren(item, nodeId(item), 1);
    }
    // A tree item shows a check box once it has a check state, so this pass is what makes the
    // boxes appear. It runs after all levels are loaded to reach the children too.
    if (m_showHidden)
        for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
    treeGroup->expandAll();
}

// Climbs the ParentID chain until it meets a row whose parent is 0 and returns that row's ID. If
// 73 has parent 70 and 70 has parent 0, the answer is 70. It returns 0 for an ID not above zero, a
// missing row or a failed query. gDbSys must be open, which loadTree checks beforehand.
int frmReport::topGroupOf(int id) const
{
    int current = id;
    // The limit of ten steps ends the climb when rows name each other as parents.
    for (int depth = 0; current > 0 && depth < 10; ++depth) {
        RecordsetPtr rs = gDbSys->OpenRecordsetParams(QStringLiteral("Select ParentID From ") + m_table
                                                          + QStringLiteral(" Where ID=?"),
                                                      {current});
        if (!rs || rs->Eof())
            return 0;
        // A null parent turns into an empty text and so into 0, which makes the row count as a
        // root.
        const int parent = int(rs->Value(0).toString().toDouble());
        if (parent == 0)
            return current;
        current = parent;
    }
    return 0;
}

// Adds the children of one node and then calls itself for each child. Depth starts at 1 and levels
// up to 8 are read, which also stops a circular parent chain. A failed query leaves the node
// without children and is not logged here.
void frmReport::loadChildren(QTreeWidgetItem *parent, int parentId, int depth)
{
    if (depth > 8)
        return;
    QString sql = QStringLiteral("Select ID, Name, IsHide From ") + m_table + QStringLiteral(" Where ParentID=")
                  + QString::number(parentId);
    if (m_remind)
        sql += QStringLiteral(" And IsTip=1");
    // Null counts as visible, so rows whose flag was never set still appear. Rows below a hidden
    // node are not read either, as its branch is never entered.
    if (!m_showHidden)
        sql += QStringLiteral(" And (IsHide=0 Or IsHide Is Null)");
    sql += QStringLiteral(" Order By OrderNo");
    RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    if (!rs)
        return;
    // The new items are collected first so that this level's recordset can be released before the
    // recursion opens further ones.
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

// Walks the tree from the top and returns the first node with this ID, or nullptr when it is not
// shown, for example because it is hidden. The tree still owns the item.
QTreeWidgetItem *frmReport::findNode(int id) const
{
    for (QTreeWidgetItemIterator it(treeGroup); *it; ++it)
        if (nodeId(*it) == id)
            return *it;
    return nullptr;
}

// Group nodes and the analysis already loaded are ignored, so a second click on the same node does
// not reset its conditions.
void frmReport::onNodeClicked(QTreeWidgetItem *item)
{
    if (!item || item->childCount() > 0 || nodeId(item) == m_def.id)
        return;
    // The column widths and the cmbFile choice are stored under the grid type and ID in m_def.
    // They must be saved before InitAnlyInfo moves the window to the clicked analysis, or they
    // would land under the wrong one.
    SaveGridColWidth(&grdPage, m_def.gridType);
    WriteSetting(settingName("cmbFile") + QString::number(m_def.id), cmbFile->currentIndex());
    InitAnlyInfo(nodeId(item));
    // In reminder mode or with m_clickSql set the click also runs the query; otherwise the result
    // waits for the find command.
    if (m_remind || m_clickSql)
        LoadRsToGrid(m_def.id);
}

bool frmReport::reportChosen()
{
    // A window opened on no analysis has none to run or design until one is picked (that is
    // no missing right), nor has a group.
    QTreeWidgetItem *node = treeGroup->currentItem();
    // Checking m_def.id is not enough, because onNodeClicked ignores a group and m_def then still
    // holds the analysis chosen before it.
    if ((node && node->childCount() > 0) || m_def.id <= 0) {
        MsgBox(QStringLiteral("请选择 要查询的报表！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    return true;
}
