/*
 * Builds an outline in a grid from ordered tables. LoadGridIndex reads one level of a
 * self-referencing table and puts a placeholder under the new nodes; its row data lets a later
 * call on such a node see that the children are not loaded yet. LoadGridIndex and LoadGridChild
 * both find the parent record through the ID that fillNodeRow stored as row data, so that value
 * must stay in place between calls. LoadGridIndexEx builds two levels at once from SQL texts, with
 * SqlHasWhere deciding how the key condition is joined.
 */
#include "mdlGridOutline.h"

#include "DbAdo.h"
#include "MainWindowService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"

#include <vector>

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");
const QString kLoading = QStringLiteral("开始加载数据");

// Switches the progress display off on every way out.
class ProgressOn
{
public:
    ProgressOn() { Progress::On(kLoading); }
    ~ProgressOn() { Progress::Off(); }
    // A copy would switch the display off a second time when destroyed.
    ProgressOn(const ProgressOn &) = delete;
    ProgressOn &operator=(const ProgressOn &) = delete;
};

// The record's ID as a whole number; false when the table has no ID.
bool recordID(const Recordset &rs, qint64 &id)
{
    const int f = rs.FieldIndex(QStringLiteral("ID"));
    if (f < 0)
        return false;
    id = Vb::CLng(QVariant(Vb::Val(Vb::CStr(rs.Value(f)))));
    return true;
}

// Fills a new node row: level, index in column 0, fed fields, RowData = the ID.
void fillNodeRow(FlexGrid &grid, int row, int level, const Recordset &rs, const std::vector<GridColField> &fed)
{
    grid.SetIsSubtotal(row, true);
    grid.SetRowOutlineLevel(row, level);
    grid.SetTextMatrix(row, 0, QString::number(row));
    for (const GridColField &m : fed)
        grid.SetTextMatrix(row, m.col, Vb::CStr(rs.Value(m.field)));
    qint64 id = 0;
    // The loaders read a parent's ID from here later; a table without an ID field leaves the row
    // data unset.
    if (recordID(rs, id))
        grid.SetRowData(row, id);
}

// The number of a placeholder row (-1 or -2); 0 for any other row.
int placeholderCode(const FlexGrid &grid, int row)
{
    // Row data that is empty or not numeric gives 0, so such a row is not taken for a placeholder.
    const QVariant v = grid.RowData(row);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && (d == -1 || d == -2) ? int(d) : 0;
}

qint64 rowID(const FlexGrid &grid, int row)
{
    return Vb::CLng(QVariant(Vb::Val(Vb::CStr(grid.RowData(row)))));
}

// Logs a failed query under the name of the calling loader; the loaders treat the null result like
// an empty one.
RecordsetPtr openMain(DbAdo &db, const QString &sql, const char *proc)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs)
        WriteErrLog(kModule, QString::fromLatin1(proc), QString(), db.LastError());
    return rs;
}
}

// Scans the text once and skips what stands between quotes. A doubled quote as in 'it''s' closes
// and reopens at once, so the scan stays in step.
bool SqlHasWhere(const QString &sql)
{
    const int n = int(sql.size());
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            continue;
        }
        if (ch == QLatin1Char('[')) {
            // quote holds the character to wait for, which for a bracket differs from the opening
            // one; a column written as [where] is skipped this way.
            quote = QLatin1Char(']');
            continue;
        }
        if ((ch == QLatin1Char('w') || ch == QLatin1Char('W')) && i + 5 <= n
            && sql.mid(i, 5).compare(QLatin1String("where"), Qt::CaseInsensitive) == 0) {
            // A letter, digit or underscore on either side makes it part of a longer word, so
            // "somewhere" and "where_id" do not count.
            const bool startOk = i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_'));
            const bool endOk = i + 5 == n || !(sql.at(i + 5).isLetterOrNumber() || sql.at(i + 5) == QLatin1Char('_'));
            if (startOk && endOk)
                return true;
        }
    }
    return false;
}

// Without a node it appends the records with ParentID 0 at level 0; with one it loads that node's
// children a level deeper. Rows are added and removed below parentRow, so its index stays valid
// throughout.
void LoadGridIndex(FlexGrid &grid, DbAdo &db, const SqlName &strTable, const FlexNode &node)
{
    ProgressOn progress;
    grid.SetOutlineCol(1);
    grid.SetOutlineBar(4);

    int parentRow = -1;
    int level = 0;
    QString sql;
    if (!node.IsValid()) {
        sql = QStringLiteral("Select * From ") + strTable.text() + QStringLiteral(" Where ParentID= 0 Order By OrderNo");
    } else {
        parentRow = node.Row();
        const int first = grid.GetNodeRow(parentRow, FlexGrid::ntFirstChild);
        if (first >= 0) {
            // A first child without a placeholder code is a real one, and loading again would
            // double the level. Either code is replaced. If the query then finds nothing, the node
            // has no child left and a later call asks the table again.
            if (placeholderCode(grid, first) == 0)
                return;  // loaded already
            grid.RemoveItem(first);
        }
        level = grid.RowOutlineLevel(parentRow) + 1;
        sql = QStringLiteral("Select * From ") + strTable.text() + QStringLiteral(" Where ParentID=")
              + QString::number(rowID(grid, parentRow)) + QStringLiteral(" Order By OrderNo");
    }
    const RecordsetPtr rs = openMain(db, sql, "LoadGridIndex");
    if (!rs || rs->RecordCount() < 1)
        return;
    const std::vector<GridColField> fed = GridFieldMatch(grid, *rs);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        int row;
        if (parentRow < 0) {
            grid.AddItem(QString());  // top level in query order, at the bottom
            row = grid.Rows() - 1;
        } else {
            // Adding as the last child keeps the query's OrderNo order.
            row = FlexNode(&grid, parentRow).AddNode(FlexGrid::ntLastChild).Row();
        }
        fillNodeRow(grid, row, level, *rs, fed);
        grid.SetIsCollapsed(row, FlexGrid::olCollapsed);
        grid.SetRow(row);

        qint64 id = 0;
        if (!recordID(*rs, id))
            continue;
        const RecordsetPtr probe = db.OpenRecordset(QStringLiteral("Select * From ") + strTable.text()
                                                    + QStringLiteral(" Where ParentID =") + QString::number(id)
                                                    + QStringLiteral(" Order By OrderNo "));
        if (!probe)
            continue;  // no placeholder: the node shows no expander
        const int ph = FlexNode(&grid, row).AddNode(FlexGrid::ntFirstChild).Row();
        grid.SetRowHeight(ph, 2);
        // The placeholder is added even when the probe finds no sub-groups, so that LoadGridChild
        // can later replace the -1 row with records from another table.
        grid.SetRowData(ph, probe->RecordCount() > 0 ? -2 : -1);
    }
}

void LoadGridChild(FlexGrid &grid, DbAdo &db, const SqlName &strTable, const FlexNode &node,
                   const SqlName &strField, const QString &strCond)
{
    ProgressOn progress;
    if (!node.IsValid())
        return;
    const int parentRow = node.Row();
    const int first = grid.GetNodeRow(parentRow, FlexGrid::ntFirstChild);
    if (first >= 0) {
        // A -2 placeholder or a real child ends the call; a node with no child at all is loaded
        // like one with -1.
        if (placeholderCode(grid, first) != -1)
            return;
        grid.RemoveItem(first);
    }
    const int level = grid.RowOutlineLevel(parentRow) + 1;
    QString sql = QStringLiteral("Select * From ") + strTable.text() + QStringLiteral(" Where ") + strField.text()
                  + QStringLiteral("=") + QString::number(rowID(grid, parentRow));
    // The condition is added without parentheses, so one containing Or has to bring its own.
    if (!strCond.isEmpty())
        sql += QStringLiteral(" And ") + strCond;
    sql += QStringLiteral(" Order By OrderNo");
    const RecordsetPtr rs = openMain(db, sql, "LoadGridChild");
    if (!rs || rs->RecordCount() < 1)
        return;
    const std::vector<GridColField> fed = GridFieldMatch(grid, *rs);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const int row = FlexNode(&grid, parentRow).AddNode(FlexGrid::ntLastChild).Row();
        fillNodeRow(grid, row, level, *rs, fed);
    }
    // The rows went in below the parent, so its index still holds and it becomes the current row.
    grid.SetRow(parentRow);
}

// Each parent is appended at the bottom and its children are loaded before the next parent is
// added; this sequence forms the outline. If the parent records lack strParentKey, the level-0
// rows appear without children.
void LoadGridIndexEx(FlexGrid &grid, DbAdo &db, const QString &strParentSql, const QString &strChildSql,
                     const QString &strChildField, const QString &strParentKey, bool bQuote)
{
    ProgressOn progress;
    grid.SetOutlineCol(1);
    grid.SetOutlineBar(4);
    const RecordsetPtr rs = openMain(db, strParentSql, "LoadGridIndexEx");
    if (!rs || rs->RecordCount() < 1)
        return;
    const std::vector<GridColField> fed = GridFieldMatch(grid, *rs);
    // Worked out once, as strChildSql is the same for all parents: a text with "Where Active=1"
    // continues with And, one without a clause gets Where.
    const QString joiner = SqlHasWhere(strChildSql) ? QStringLiteral(" And ") : QStringLiteral(" Where ");
    const int keyField = rs->FieldIndex(strParentKey);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        grid.AddItem(QString());
        const int row = grid.Rows() - 1;
        fillNodeRow(grid, row, 0, *rs, fed);
        if (keyField < 0)
            continue;
        const QString value = Vb::CStr(rs->Value(keyField));
        // A key that is not a plain number is always quoted: it came from the database.
        bool isNumber = false;
        value.toDouble(&isNumber);
        // With bQuote off, the value 17 goes in as it is, while A17 or an empty value passes
        // through SqlText.
        const QString key = bQuote || !isNumber ? SqlText(value) : value;
        LoadGridBySQL(grid, db, strChildSql + joiner + strChildField + QStringLiteral(" = ") + key, false, 1, true);
    }
}

void GridDelNoChild(FlexGrid &grid)
{
    // From the bottom up, so that a removal does not shift rows still to be checked.
    for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r)
        if (grid.IsSubtotal(r) && grid.RowOutlineLevel(r) == 0 && !grid.NodeHasChildren(r))
            grid.RemoveItem(r);
    // Numbering waits for the last removal, since the indexes change until then.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, QString::number(r));
}
