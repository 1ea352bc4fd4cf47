/*
 * Keeps the column layout of each grid type in gGridDispCol and applies it to grids.
 * InitGridDispFromDB creates pages without columns, and filledPage reads the columns when a grid,
 * a list box or GridLayoutColumns first asks for them. After a layout, cost and secret columns are
 * hidden according to the operator's rights. SaveGridColWidth writes changed widths to GridDisp
 * and then has ReloadGridDisp replace the cached page, so cache and table stay in step.
 */
#include "mdlGrid.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "VbShown.h"
#include "mdlDbConn.h"
#include "SysDataServices.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QListWidget>

GridDispCollection gGridDispCol;

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");

// Reads a field as a whole number. A negative index, meaning the field was not found, gives 0, so
// a missing column does not stop the load.
int numberField(const Recordset &rs, int index)
{
    if (index < 0)
        return 0;
    return Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs.Value(index)))));
}

// The module ids of the product profile's list, rebuilt from its whole numbers only: the
// list goes into an In (...) condition, so nothing else of the stored text reaches SQL.
QString moduleIdList(const QString &stored)
{
    QStringList ids;
    for (const QString &piece : stored.split(QLatin1Char(','))) {
        bool ok = false;
        // A piece must be a whole number from end to end: "3, 7x,12" becomes "3,12". The result is
        // empty when no piece qualifies.
        const qlonglong id = piece.trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

// The page of a grid type with its columns read; nullptr when the cache holds none.
clsGridDispPtr filledPage(int lGridType)
{
    clsGridDispPtr page = gGridDispCol.Page(lGridType);
    // An empty page means its columns have not been read yet. A grid type without columns
    // therefore is read again at each request.
    if (page && page->Count() == 0)
        page->CreatePage(lGridType);
    return page;
}

void hideByKey(FlexGrid &grid, const QString &key)
{
    // Acts only on an index above 0, so an unknown key and column 0 are both left alone.
    const int col = grid.ColIndex(key);
    if (col > 0)
        grid.SetColHidden(col, true);
}

// Turns a stored cell text into its display text. Text that cannot be read as the column's type is
// returned unchanged, so bad data stays visible instead of turning into a zero or an empty date.
QString formatCell(const QString &text, const QString &format, int dataType)
{
    if (format.isEmpty() || text.isEmpty())
        return text;
    if (dataType == FlexGrid::dtDate) {
        bool ok = false;
        const QDateTime dt = Vb::CDate(text, &ok);
        return ok ? Vb::Format(dt, format) : text;
    }
    if (dataType == FlexGrid::dtString || dataType == FlexGrid::dtBoolean)
        return text;
    bool ok = false;
    const double value = Vb::CDbl(text, &ok);
    // A price stored at more decimals than its column shows rounds as money does.
    return ok ? Vb::FormatShown(value, format) : text;
}
}

bool GridDispCollection::Add(const clsGridDispPtr &page, const QString &key)
{
    // Keys are compared in lower case: "27K" is stored as "27k". A page already there is not
    // replaced, so a caller that wants a new one must remove the old one first.
    const QString k = key.toLower();
    if (m_pages.contains(k))
        return false;
    m_pages.insert(k, page);
    return true;
}

void InstallGridFormatter()
{
    // The formatter is set on the class, not on one grid, so it serves every FlexGrid.
    FlexGrid::SetFormatter(&formatCell);
}

bool GridLayoutColumns(int lGridType, QList<GridLayoutColumn> &columns)
{
    // Cleared first, so a false result comes with an empty list and not with columns of an earlier
    // call.
    columns.clear();
    const clsGridDispPtr page = filledPage(lGridType);
    if (!page)
        return false;
    for (const clsGridColPtr &c : *page)
        columns.append({c->Key, c->Caption, c->DataType, c->Hidden});
    return true;
}

void RegisterGridServices()
{
    InstallGridFormatter();
    gSysDataServices().GridLayout = &GridLayoutColumns;
}

void InitGridDispFromDB()
{
    // Emptied before the checks, so an early return leaves no pages of an earlier load behind.
    gGridDispCol.Clear();
    if (!gDbSys || !gDbSys->IsOpen()) {
        WriteErrLog(kModule, QStringLiteral("InitGridDispFromDB"), QString(), QStringLiteral("配置数据库未连接"));
        return;
    }
    QString sql;
    if (gSoftID != 0) {
        const QString ids = moduleIdList(gSoftParm().StrGridListIndex);
        // An empty list would produce "In ()", which is not valid SQL.
        if (ids.isEmpty()) {
            WriteErrLog(kModule, QStringLiteral("InitGridDispFromDB"), QString(),
                        QStringLiteral("StrGridListIndex 为空"));
            return;
        }
        sql = QStringLiteral("Select * From GridList Where SoftID In (") + ids + QStringLiteral(") Order By GridType");
    } else {
        sql = QStringLiteral("Select * From GridList   Order By GridType");
    }
    const RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("InitGridDispFromDB"), QString(), gDbSys->LastError());
        return;
    }
    const int iType = rs->FieldIndex(QStringLiteral("GridType"));
    const int iFix = rs->FieldIndex(QStringLiteral("FixRows"));
    const int iWrap = rs->FieldIndex(QStringLiteral("WordWrap"));
    const int iHeight = rs->FieldIndex(QStringLiteral("RowHeight"));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        // Only the row settings are taken from GridList; the columns stay unread, which keeps
        // start-up to one query here.
        auto page = std::make_shared<clsGridDisp>();
        page->SetFixRows(numberField(*rs, iFix));
        page->SetWordWrap(numberField(*rs, iWrap));
        page->SetRowHeightMin(numberField(*rs, iHeight));
        const QString key = GridDispCollection::KeyOf(numberField(*rs, iType));
        if (!gGridDispCol.Add(page, key)) {
            // A grid type listed twice keeps its first page; the rest of the cache still loads.
            Err::Raise(457, QStringLiteral("该关键字已经与该集合的一个元素相关联。"));
            WriteErrLog(kModule, QStringLiteral("InitGridDispFromDB"), key, QString());
        }
    }
    rs->Close();
}

void InitGridByType(FlexGrid *grid, int lGridType, bool bCaption, int lRightID)
{
    if (grid)
        InitGridByType(*grid, lGridType, bCaption, lRightID);
}

void InitGridByType(FlexGrid &grid, int lGridType, bool bCaption, int lRightID)
{
    // Type 0 leaves the grid untouched, including its Tag and the columns hidden so far.
    if (lGridType == 0)
        return;
    // Without a page only the columns stay as they are; the tag, the texts and the hiding below
    // still apply.
    if (const clsGridDispPtr page = filledPage(lGridType))
        page->LoadToGrid(grid, bCaption);
    const QString t = QString::number(lGridType);
    grid.SetTag(t);
    // Texts are looked up by grid name plus type, for example "grdPage27".
    ApplyFormLanguage(nullptr, grid.Name() + t, QStringLiteral("网格设置") + t);
    // Hiding follows the layout, because it works on the columns the page has just set up.
    HideCostCols(grid, QStringLiteral("CostPrice"));
    HideSecretCols(grid, lGridType, lRightID);
}

QStringList ListBoxItemsByType(int lGridType)
{
    if (lGridType == 0)
        return {};
    const clsGridDispPtr page = filledPage(lGridType);
    return page ? page->ListBoxItems() : QStringList();
}

void InitListBoxByType(QListWidget &lstBox, int lGridType)
{
    lstBox.addItems(ListBoxItemsByType(lGridType));
}

void HideCostCols(FlexGrid &grid, const QString &strCostKey)
{
    if (!IsPermDenied(kRightGoodsCost, kOperExecute))
        return;
    hideByKey(grid, strCostKey);
    hideByKey(grid, QStringLiteral("SumCost"));
}

void HideSecretCols(FlexGrid &grid, int lGridType, int lRightID)
{
    for (const QString &key : SecretColumnKeys(lGridType, lRightID))
        hideByKey(grid, key);
}

QStringList SecretColumnKeys(int lGridType, int lRightID)
{
    return IsPermDenied(lRightID, kOperExecute) ? SecretFieldKeys(lGridType) : QStringList();
}

QStringList SecretFieldKeys(int lGridType)
{
    // "CostPrice|SumCost|" splits into three pieces, the last one empty. An empty list still gives
    // one empty piece, so there is always one to remove. The closing bar is required: "A|B" would
    // yield only "A".
    QStringList pieces = SecretFieldList(lGridType).split(QLatin1Char('|'));
    // Every key is followed by "|": the text after the last one is no key.
    pieces.removeLast();
    return pieces;
}

QString SecretFieldList(int lGridType)
{
    const QString type = QString::number(lGridType);
    // For type 27 this reads "27fieldcrypt" and turns to "fieldcrypt27" only when that is empty.
    const QString list = GetSysParm(type + QStringLiteral("fieldcrypt"), QString());
    return list.isEmpty() ? GetSysParm(QStringLiteral("fieldcrypt") + type, QString()) : list;
}

bool SetSecretFieldList(int lGridType, const QString &list)
{
    const QString type = QString::number(lGridType);
    // Clearing must reach both names, because SecretFieldList would otherwise fall back to the old
    // list under the second. If the first write fails, the second is not tried.
    return SetSysParm(type + QStringLiteral("fieldcrypt"), list) && SetSysParm(QStringLiteral("fieldcrypt") + type, list);
}

void SaveGridColWidth(FlexGrid *grid, int lGridType)
{
    if (lGridType == 0 || !grid)
        return;
    // Only the widths the user changed are written: every window closing with a grid saves its
    // widths, and a statement per column (each through the table's checks) for columns no one
    // dragged made closing a window slow. The page the cache holds has what GridDisp held when
    // it was last read; without one, every width is written.
    const clsGridDispPtr page = gGridDispCol.Page(lGridType);
    QList<int> changed;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        // A column the page does not know counts as changed. With 1200 stored and 1500 in the
        // grid, the column is written; with equal widths it is not.
        const clsGridColPtr stored = page ? page->Item(grid->ColKey(c)) : nullptr;
        if (!stored || stored->Width != grid->ColWidth(c))
            changed << c;
    }
    if (!changed.isEmpty() && gDbSys && gDbSys->IsOpen()) {
        DbTransaction tx(*gDbSys);
        DbContinueOnError goOn(*gDbSys);  // a column that cannot be written keeps its width
        for (const int c : changed) {
            gDbSys->ExecuteSql(QStringLiteral("Update GridDisp Set Width =") + QString::number(grid->ColWidth(c))
                               + QStringLiteral(" Where Key =") + SqlText(grid->ColKey(c))
                               + QStringLiteral(" And GridType =") + QString::number(lGridType));
        }
        // Commits the widths that could be written, even if some statements failed.
        tx.Commit();
    }
    // Runs even when no width was written, so the page is rebuilt from the table on each call with
    // a grid and a type.
    ReloadGridDisp(grid, lGridType, 0);
}

void ReloadGridDisp(FlexGrid *grid, int lGridType, int lRightID)
{
    if (lGridType == 0)
        return;
    const QString key = GridDispCollection::KeyOf(lGridType);
    // The old page has to go first, since Add refuses a key that is taken.
    gGridDispCol.Remove(key);
    auto page = std::make_shared<clsGridDisp>();
    page->CreatePage(lGridType);
    // Without a grid the page is still rebuilt from GridDisp and cached; only the grid's own
    // settings and the hiding are left out.
    if (grid) {
        page->SetRowHeightMin(grid->RowHeightMin());
        page->SetWordWrap(grid->WordWrap() ? 1 : 0);
        page->UpdateGridDispEx(grid);
    }
    gGridDispCol.Add(page, key);
    page->SetSearchSqlString(QString());
    if (grid) {
        // The page was just applied to the grid again, so the hiding is repeated to keep protected
        // columns from reappearing.
        HideCostCols(*grid, QStringLiteral("CostPrice"));
        HideSecretCols(*grid, lGridType, lRightID);
    }
}
