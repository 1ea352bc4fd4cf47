// The goods window's list: loading it, the searches and finding a goods' row.
#include "GoodsWindow.h"
#include "GoodsWindowPrivate.h"

#include "DbErrors.h"
#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlString.h"

#include <QDir>
#include <QPointer>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>

using namespace GoodsWindowDetail;

// ---- list and search --------------------------------------------------------------------

bool GoodsWindow::LoadMainRSToGrid(GoodsSql condition)
{
    // Everything that shapes the list is collected here: the groups, an optional search condition,
    // the operator's rights and the sort order. Going through this one method keeps the rights
    // filter on every search that passes a condition.
    GoodsListSpec spec;
    spec.viewName = mViewName;
    spec.nodeIndexs = mstrNodeIndexs;
    spec.condition = condition;
    // Stock figures are left out while a goods library is open, whatever mShowCK says.
    spec.showCK = mShowCK == 1 && !m_library;
    spec.permFilter = permFilter();
    spec.allowedCK = gAllowedCKList;
    spec.orderBy = GetGridOrderSql(mGridType, true);
    // With stock figures on and no group numbers set, a selected node with more than 20 children
    // is not loaded: 20 still loads, 21 returns false and the grid keeps its rows.
    if (spec.showCK && mstrNodeIndexs.isEmpty()) {
        const TreeNodePtr sel = treeGroup.SelectedItem();
        if (sel && sel->Children() > 20)
            return false;
    }
    const GoodsSql q = GoodsListSql(spec);
    Progress::WaitPointer(true);
    const bool ok = LoadGoodsGrid(grdPage, Db(), q);
    Progress::WaitPointer(false);
    // The property page follows the row that is current after loading. An empty list has no such
    // row, so the page is loaded with null.
    if (grdPage.Row() >= grdPage.FixedRows() && grdPage.Row() < grdPage.Rows()) {
        mCurMtl = grdPage.RowObject<clsMtl>(grdPage.Row());
        LoadProp(mCurTab, mCurMtl);
    } else {
        LoadProp(mCurTab, nullptr);
    }
    if (m_ui)
        m_ui->Refresh();
    return ok;
}

void GoodsWindow::ProcAdvSearch()
{
    const auto &adv = gOpeners().reports.AdvancedSearch;
    if (!adv) {
        ReportNotAvailable(0, QStringLiteral("高级查询"), kWin);
        return;
    }
    // The goods table's fields tell the search which columns hold numbers.
    RecordsetPtr fields;
    // The condition 1=0 is never true, so the recordset brings the field definitions without
    // reading any goods. If SqlName does not accept the table name, fields stays null.
    if (const std::optional<SqlName> table = SqlName::Make(mTableName))
        fields = Db().OpenRecordset(QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where 1=0"));
    GoodsSql cond;
    // The search fills in the SQL and its parameters. When it returns false the list stays as it
    // was.
    if (adv(nullptr, mGridType, fields, mGroupTable, cond.sql, cond.params))
        LoadMainRSToGrid(cond);
}

// Builds the condition from the mFind members; ChooseSearchField sets the key and the kind among
// them, so it has to run first.
GoodsSql GoodsWindow::GetFindCondition() const
{
    return GoodsFindCondition(mFindKey, mFindKind, mFindValue, mFindStart, mFindEnd, mFindItemData);
}

GoodsWindow::SearchField GoodsWindow::ChooseSearchField(const QString &caption)
{
    SearchField f;
    const clsGridDispPtr page = gGridDispCol.Page(mGridType);
    clsGridColPtr col;
    // Items are counted from 1, and the loop ends at the first column whose caption matches. A
    // missing page or an unknown caption gives a field with found still false and leaves mFindKey
    // unchanged.
    for (int i = 1; page && i <= page->Count() && !col; ++i)
        if (page->Item(i)->Caption == caption)
            col = page->Item(i);
    if (!col)
        return f;
    f.found = true;
    mFindKey = col->Key;
    f.values << ComboItem{QStringLiteral("所有"), 0};
    // A date column is searched by a range, so its kind is 0 and its list holds nothing but the
    // entry for all.
    if (col->DataType == FlexGrid::dtDate) {
        f.dateRange = true;
        mFindKind = 0;
        return f;
    }
    mFindKind = 1;
    f.values << CmbListFor(col->Key).items;
    // The input form's field decides between a text box (style 0) and the list.
    if (gDbSys)
        if (RecordsetPtr rs = gDbSys->OpenRecordsetParams(
                QStringLiteral("Select Style From DBTblField Where ObjID=? And Code=? Order By Row, Col"), {mGridType, col->Key});
            rs && !rs->Eof())
            f.valueList = Vb::Val(Vb::CStr(rs->Value(0))) != 0;
    return f;
}

// Makes the first row whose cell equals the value current and scrolls to it. The comparison
// ignores case and needs the whole text: "A1" finds "a1" but not "A10".
bool GoodsWindow::GridFindRow(FlexGrid &grid, const QString &colKey, const QString &value)
{
    const int col = grid.ColIndex(colKey);
    if (col < 0)
        return false;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col).compare(value, Qt::CaseInsensitive) == 0) {
            // The current column is kept unless it lies in the fixed columns; then the first free
            // column is taken.
            grid.UserSetRowCol(row, grid.Col() >= grid.FixedCols() ? grid.Col() : grid.FixedCols());
            grid.ShowCell(row, col);
            return true;
        }
    return false;
}

void GoodsWindow::selectCode(const QString &code)
{
    GridFindRow(grdPage, QStringLiteral("Code"), code);
}

bool GoodsWindow::FindPos(const clsMtlPtr &cMtl, bool bShowFindMsg)
{
    if (!cMtl || cMtl->Code.isEmpty())
        return false;
    RecordsetPtr rs = Db().OpenRecordsetParams(
        QStringLiteral("Select GroupID From ") + mTableName + QStringLiteral(" Where Code=?"), {cMtl->Code});
    if (!rs || rs->Eof()) {
        if (bShowFindMsg)
            warn(QStringLiteral("没有可查询的数据！"));
        return false;
    }
    const int group = Vb::CInt(rs->Value(QStringLiteral("GroupID")));
    // Tree nodes are keyed by group number plus the letter K, so group 12 is found as "12K".
    if (const TreeNodePtr node = treeGroup.Nodes().Find(QString::number(group) + QLatin1Char('K'))) {
        treeGroup.SetSelectedItem(node);
        NodeClick(node);
    } else {
        // The group has no node in the tree, so the state is set by hand: the group itself, the
        // group numbers below it, and then the list.
        mCurGroupIndex = group;
        mstrNodeIndexs = GoodsGroupIDsBelow(Db(), mGroupTable, group);
        LoadMainRSToGrid();
    }
    // The row can be found only now, after the list of the right group has been loaded.
    selectCode(cMtl->Code);
    return false;
}

void GoodsWindow::ProcFindSameMtl(const QString &field)
{
    // The search ignores the chosen group but still applies permFilter, as the normal list does.
    LoadGoodsGrid(grdPage, Db(), GoodsFindSameSql(mViewName, field, permFilter()));
    if (m_ui)
        m_ui->Refresh();
}

// Returns null when no data row is current, for example in an empty list, so callers have to test
// the result.
clsMtlPtr GoodsWindow::CurrentLine() const
{
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return nullptr;
    return grdPage.RowObject<clsMtl>(row);
}

// Rows without an object are left out. With nothing selected the current line stands in, so the
// result is empty only when there is no current line either.
QList<clsMtlPtr> GoodsWindow::selectedLines() const
{
    QList<clsMtlPtr> lines;
    for (int i = 0; i < grdPage.SelectedRows(); ++i)
        if (const clsMtlPtr m = grdPage.RowObject<clsMtl>(grdPage.SelectedRow(i)))
            lines << m;
    if (lines.isEmpty())
        if (const clsMtlPtr m = CurrentLine())
            lines << m;
    return lines;
}
