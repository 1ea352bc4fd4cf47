/*
 * Checks, stores and expands component lists. The check walks depth first through the stored lists
 * below each proposed component, carrying the codes above it, and collects the cycles it meets.
 * Saving runs that same check inside its own transaction, after deleting the old list and before
 * inserting the new one. Expansion reads one level of a list, multiplies the quantities by the
 * amount of the goods line and appends the results to a grid. Throughout, a failed query is kept
 * apart from an empty result, because an empty list is a valid answer.
 */
#include "mdlMtlBOM.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "MainWindowService.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"

namespace
{
// Log entries from here carry this module name, and the procedure names logged below are fixed
// texts, so they do not tell which function was actually called.
const QString kModule = QStringLiteral("mdlMtl");

// Codes that differ only in letter case are the same goods; an exact compare would let a cycle
// through when one list spells a code differently.
bool sameCode(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool pathHolds(const QStringList &path, const QString &code)
{
    for (const QString &p : path) {
        if (sameCode(p, code))
            return true;
    }
    return false;
}

// The stored components of a goods, in list order; false when the query failed.
bool storedComponents(DbAdo &db, const QString &parent, QStringList &codes)
{
    // ID settles the order of rows that share an OrderNo, so the walk visits them the same way
    // each time.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select Code From SC_BOM Where  ParentCode = ? Order By OrderNo, ID"), {parent});
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("IsValidBOMCode"), QString(), db.LastError());
        return false;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        codes.append(Vb::CStr(rs->Value(0)));
    return true;
}

// Walks the stored lists below code; path holds the goods above code (not code itself).
bool walk(DbAdo &db, const QString &code, const QStringList &path, QList<QStringList> &cycles)
{
    QStringList children;
    if (!storedComponents(db, code, children))
        return false;
    // The path belongs to one branch and is no list of everything visited. A part D used under
    // both B and C is legal and is walked twice. A code already above a child ends that branch,
    // which is what stops the recursion on circular data.
    QStringList below = path;
    below.append(code);
    for (const QString &child : children) {
        if (pathHolds(path, child)) {
            QStringList cycle = path;
            cycle.append(child);
            cycles.append(cycle);
            continue;
        }
        // A code that lists itself is caught one level further down. For goods A with component B,
        // where B lists B, the child B is not in [A], so the walk goes on with [A, B], finds B
        // there and records A, B, B.
        if (!walk(db, child, below, cycles))
            return false;
    }
    return true;
}

// Each cycle starts with its own "\r", so the text can follow a heading directly. No cycles give
// empty text, which IsValidBOMCode relies on.
QString reportOf(const QList<QStringList> &cycles, const QString &sep)
{
    QString report;
    for (const QStringList &c : cycles)
        report += QStringLiteral("\r") + c.join(sep);
    return report;
}

// The aliases keep the list's remark and quantity apart from the goods columns in C.*, and
// GetMtlBOMLines reads them by these names. The inner join leaves out components that have no
// goods row.
const QString kComponentSql = QStringLiteral(
    " SELECT B.Remark As BRowLevel , B.Amount As BomAmount, C.*  FROM SC_BOM AS B INNER JOIN Pub_CJB AS C ON B.Code "
    "= C.Code  Where B.ParentCode = ?  Order By B.OrderNo, B.ID");

void putComponents(FlexGrid &grid, const QList<clsMtlPtr> &lines)
{
    for (const clsMtlPtr &m : lines) {
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        UpdateMtlToGrid(grid, m, row, true);
    }
}
}  // namespace

QList<QStringList> FindBOMCycles(const QString &strParentCode, const QStringList &components, DbAdo *db, bool *ok)
{
    QList<QStringList> cycles;
    DbAdo *conn = MtlAccountDb(db);
    bool good = conn != nullptr;
    if (!conn)
        WriteErrLog(kModule, QStringLiteral("IsValidBOM"), QString(), QStringLiteral("没有数据库连接"));
    // Each component starts with only the goods itself above it. The first failed query ends the
    // loop, and the cycles found up to then are still returned, so the result counts only when ok
    // is true.
    for (int i = 0; good && i < components.size(); ++i)
        good = walk(*conn, components.at(i), {strParentCode}, cycles);
    if (ok)
        *ok = good;
    return cycles;
}

bool IsValidBOM(FlexGrid &grid, const QString &strParentCode, DbAdo *db)
{
    QStringList codes;
    const int col = grid.ColIndex(QStringLiteral("Code"));
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        codes.append(grid.TextMatrix(row, col));
    bool ok = false;
    const QList<QStringList> cycles = FindBOMCycles(strParentCode, codes, db, &ok);
    if (!ok)
        return false;
    if (cycles.isEmpty())
        return true;
    MsgBox(QStringLiteral("该物料清单存在循环引用问题！") + reportOf(cycles, QStringLiteral("->")), MsgService::OKOnly,
           MsgService::Exclamation);
    return false;
}

bool IsValidBOMCode(const QString &strCode, const QString &strParentCode, const QString &strPath, QString &strReport,
                    DbAdo *db)
{
    Q_UNUSED(strParentCode);
    DbAdo *conn = MtlAccountDb(db);
    QList<QStringList> cycles;
    // A missing connection or failed query returns false with the report untouched, so false with
    // an empty report means the check could not run.
    if (!conn || !walk(*conn, strCode, strPath.split(QLatin1Char(',')), cycles))
        return false;
    strReport += reportOf(cycles, QStringLiteral(","));
    // The whole report is tested, not just this call's part: when several calls share one
    // strReport, a cycle found earlier makes the later ones answer false too.
    return strReport.isEmpty();
}

bool SaveMtlBOM(const QString &strParentCode, const QList<BOMItem> &items, QString *error, DbAdo *db)
{
    // Stores the text and returns false, so each error exit leaves without reaching Commit.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    DbAdo *conn = MtlAccountDb(db);
    if (!conn)
        return fail(QStringLiteral("没有数据库连接"));
    QStringList codes;
    for (const BOMItem &it : items)
        codes.append(it.Code);
    DbTransaction tr(*conn);
    // The claim: the goods' old list goes first, so two workstations saving the same list
    // one after the other each store theirs whole.
    if (!conn->ExecuteSqlParams(QStringLiteral("Delete From SC_BOM Where ParentCode = ?"), {strParentCode}))
        return fail(conn->LastError());
    bool ok = false;
    // Runs on the connection of the transaction, so it already sees the old list as deleted.
    const QList<QStringList> cycles = FindBOMCycles(strParentCode, codes, conn, &ok);
    if (!ok)
        return fail(conn->LastError());
    // The walk cannot find goods placed directly in their own list. For A with item A it starts by
    // reading A's stored list, which was just deleted, and finds no children. This compare catches
    // that case.
    if (pathHolds(codes, strParentCode))
        return fail(QStringLiteral("该物料清单存在循环引用问题！\r") + strParentCode + QStringLiteral("->") + strParentCode);
    if (!cycles.isEmpty())
        return fail(QStringLiteral("该物料清单存在循环引用问题！") + reportOf(cycles, QStringLiteral("->")));
    // With no items the loop does nothing and the commit leaves the goods without a list.
    // Otherwise OrderNo counts from 1, so three items get 1, 2 and 3, the order the readers sort
    // by.
    for (int i = 0; i < items.size(); ++i) {
        const BOMItem &it = items.at(i);
        QString why;
        if (InsertNewIDRow(*conn, QStringLiteral("SC_BOM"),
                           {{QStringLiteral("ParentCode"), strParentCode},
                            {QStringLiteral("Code"), it.Code},
                            {QStringLiteral("Amount"), it.Amount},
                            {QStringLiteral("Remark"), it.Remark},
                            {QStringLiteral("OrderNo"), i + 1}},
                           QString(), &why)
            == 0)
            return fail(why);
    }
    if (!tr.Commit())
        return fail(conn->LastError());
    if (error)
        error->clear();
    return true;
}

QList<clsMtlPtr> GetMtlBOMLines(const clsMtl &cMtl, DbAdo *db, bool *ok)
{
    QList<clsMtlPtr> lines;
    DbAdo *conn = MtlAccountDb(db);
    RecordsetPtr rs = conn ? conn->OpenRecordsetParams(kComponentSql, {cMtl.Code}) : nullptr;
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("ProcBacthEdit"), QString(),
                    conn ? conn->LastError() : QStringLiteral("没有数据库连接"));
        if (ok)
            *ok = false;
        return lines;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        auto m = clsMtl::New();
        m->Serial(true, *rs);
        m->SetOriginPrice(m->CostPrice);
        // The stored quantity is per unit: 2 per unit on a goods line with amount 5 gives a
        // component amount of 10.
        m->SetAmount(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("BomAmount")))) * cMtl.Amount());
        // Set after Serial, so the list's remark replaces any bar code loaded from the goods row.
        m->BarCode = Vb::CStr(rs->Value(QStringLiteral("BRowLevel")));
        lines.append(m);
    }
    if (ok)
        *ok = true;
    return lines;
}

void ExpandMtlBOM(FlexGrid &grid, const clsMtlPtr &cMtl, bool bShowMsg, DbAdo *db)
{
    // Cleared before anything else, so an empty pointer or a failed query also leaves only the
    // fixed rows.
    grid.SetRows(grid.FixedRows());
    if (!cMtl)
        return;
    bool ok = false;
    const QList<clsMtlPtr> lines = GetMtlBOMLines(*cMtl, db, &ok);
    // The message is for a goods without components; after a failed query ok is false and no
    // message appears.
    if (ok && lines.isEmpty() && bShowMsg)
        MsgBox(QStringLiteral("货品编码为") + cMtl->Code
                   + QStringLiteral("展开BOM清单失败！请重新选择货品资料，或者先完善该货品的BOM清单列表"),
               MsgService::OKOnly, MsgService::Exclamation);
    putComponents(grid, lines);
    Progress::WaitPointer(false);
}

void ProcBacthEdit(FlexGrid &grid, DbAdo *db)
{
    QList<clsMtlPtr> components;
    // All lists are read before any row is removed, so a query that fails partway leaves every
    // line in the grid.
    const int last = grid.Rows() - 1;
    for (int row = grid.FixedRows(); row <= last; ++row) {
        const clsMtlPtr line = grid.RowObject<clsMtl>(row);
        if (!line)
            continue;
        bool ok = false;
        const QList<clsMtlPtr> lines = GetMtlBOMLines(*line, db, &ok);
        if (!ok) {
            Progress::WaitPointer(false);
            return;
        }
        // The selection serves as the removal mark for the second pass. Lines without a list are
        // not marked here.
        if (!lines.isEmpty())
            grid.SetIsSelected(row, true);
        components += lines;
    }
    if (!components.isEmpty()) {
        // Runs from the bottom up because removing a row moves the later ones up. Going down,
        // removing row 1 would turn row 2 into row 1 and skip it.
        for (int row = grid.Rows() - 1; row >= grid.FixedRows(); --row) {
            if (grid.IsSelected(row))
                grid.RemoveItem(row);
        }
        // Added after the removal, so the new lines are not tested for selection. Components with
        // lists of their own stay as they are, since one call expands one level.
        putComponents(grid, components);
    }
    Progress::WaitPointer(false);
}

void EmptyMtlHook(FlexGrid &grid, int lRow)
{
    Q_UNUSED(grid);
    Q_UNUSED(lRow);
}
