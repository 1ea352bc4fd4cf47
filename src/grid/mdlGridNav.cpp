/*
 * Moves the cursor through a grid, keeps record marks in step between a table's MarkF field and
 * the pictures in column 0, builds the sort clause of a grid type and sets up plain grids. The
 * Enter key handling picks its target by column key, and when a line is complete it goes to the
 * next row, adding one at the end. Marking writes to the database and then redraws the row, while
 * jumping between marked rows reads only the pictures. Table and column names pass through SqlName
 * before they are joined into SQL text.
 */
#include "mdlGridNav.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "GridLineService.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridRow.h"

#include <QPointer>
#include <QTimer>

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");

// The first column right of col that is shown; -1 when none.
int nextShownCol(const FlexGrid &grid, int col)
{
    // Starts after col, so the current column is never returned: with columns 3 and 4 hidden, a
    // call with 2 gives 5.
    for (int c = col + 1; c < grid.Cols(); ++c)
        if (!grid.ColHidden(c))
            return c;
    return -1;
}

int firstShownCol(const FlexGrid &grid)
{
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (!grid.ColHidden(c))
            return c;
    // With every data column hidden this gives the first data column's index, not -1 as
    // nextShownCol does, so callers have no "none" case to test.
    return grid.FixedCols();
}

// EditCell takes no position and works on the current cell, so the move has to come first.
void goToCell(FlexGrid &grid, int row, int col)
{
    grid.UserSetRowCol(row, col);
    grid.ShowCell(row, col);
    grid.EditCell();
}

void nextLine(FlexGrid &grid)
{
    // The row is added before the move so that Row() + 1 exists. With 5 rows and row 4 current,
    // Rows becomes 6, the new line item goes on row 5 and the cursor follows it there. Without an
    // installed line service, or when it returns no line, the row is still added but carries no
    // object.
    if (grid.Row() >= grid.Rows() - 1) {
        grid.SetRows(grid.Rows() + 1);
        if (GridLineService *lines = GridLines::Installed())
            if (FlexRowObjectPtr line = lines->NewLine())
                grid.SetRowObject(grid.Rows() - 1, line);
    }
    // A grid without a CLCode column keeps the cursor in its present column.
    const int code = grid.ColIndex(QStringLiteral("CLCode"));
    goToCell(grid, grid.Row() + 1, code >= 0 ? code : grid.Col());
}

std::optional<SqlName> listTable(const FlexGrid &grid, const QString &table)
{
    // Gives no value when SqlName refuses the trimmed name; callers then run no SQL.
    return SqlName::Make((table.isEmpty() ? grid.Tag() : table).trimmed());
}

void setMark(FlexGrid &grid, int row, bool on)
{
    GridSetRowMark(grid, row, on ? 1 : 0);
}
}  // namespace

void GridKeyEnter(FlexGrid &grid, int mode)
{
    try {
        if (mode == KeyEnterRight) {
            const int c = nextShownCol(grid, grid.Col());
            if (c >= 0)
                grid.UserSetRowCol(grid.Row(), c);
            return;
        }
        if (mode != KeyEnterCodeAmount && mode != KeyEnterCodeAmountPrice)
            return;
        const int next = nextShownCol(grid, grid.Col());
        // From the last shown column the cursor first returns to the first one in the same row and
        // then goes down. On the last row only the first step happens, and no line is added here.
        if (next < 0) {
            const int row = grid.Row();
            grid.UserSetRowCol(row, firstShownCol(grid));
            if (row < grid.Rows() - 1)
                grid.UserSetRowCol(row + 1, grid.Col());
            return;
        }
        // Jumps from the three known keys also open the cell editor, while the plain step to the
        // right only moves. When the target column is absent the cursor stays where it is.
        const QString key = grid.ColKey(grid.Col());
        if (key == QLatin1String("CLCode")) {
            const int amount = grid.ColIndex(QStringLiteral("Amount"));
            if (amount >= 0)
                goToCell(grid, grid.Row(), amount);
        } else if (key == QLatin1String("Amount")) {
            if (mode == KeyEnterCodeAmountPrice) {
                const int price = grid.ColIndex(QStringLiteral("CJPrice"));
                if (price >= 0)
                    goToCell(grid, grid.Row(), price);
            } else {
                nextLine(grid);
            }
        } else if (key == QLatin1String("CJPrice")) {
            nextLine(grid);
        } else {
            grid.UserSetRowCol(grid.Row(), next);
        }
    } catch (const std::exception &e) {
        Err::Raise(5, QString::fromUtf8(e.what()));
        WriteErrLog(kModule, QStringLiteral("GridKeyEnter"));
    }
}

bool GridRowIsMarked(const FlexGrid &grid, int row)
{
    const QVariant pic = grid.Cell(FlexGrid::cpPicture, row, 0);
    return pic.isValid() && !pic.isNull();
}

void GridMarkSelRows(FlexGrid &grid, DbAdo &db, const QString &table)
{
    const std::optional<SqlName> t = listTable(grid, table);
    if (!t || grid.Rows() <= grid.FixedRows())
        return;
    const int idCol = grid.ColIndex(QStringLiteral("ID"));
    const int n = grid.SelectedRows();
    for (int k = 0; k < n; ++k) {
        const int r = grid.SelectedRow(k);
        const FlexRowObjectPtr obj = grid.RowObjectBase(r);
        // The line object's record ID takes precedence; the text of the ID column serves only rows
        // without an object.
        const qint64 id = obj ? RowRecordIDOf(obj) : qint64(Vb::Val(grid.TextMatrix(r, idCol)));
        if (r < grid.FixedRows())
            return;
        const RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("Select * From ") + t->text() + QStringLiteral(" Where ID=") + QString::number(id));
        if (!rs)
            continue;
        // All selected rows share one table, so a missing field ends the whole call instead of
        // skipping one row.
        if (!rs->HasField(QStringLiteral("MarkF")))
            return;
        bool marked = false;
        if (!rs->Eof()) {
            // Each record is toggled by its own stored value, not by the picture: 1 becomes 0, and
            // 0 or null becomes 1. A mixed selection is therefore swapped, not made uniform. When
            // no record has this ID, marked stays false and the row's picture is removed.
            marked = rs->Value(QStringLiteral("MarkF")).toInt() != 1;
            rs->SetValue(QStringLiteral("MarkF"), marked ? 1 : 0);
            if (!rs->Update())
                continue;  // the record keeps its mark, and so does the row
        }
        setMark(grid, r, marked);
        rs->Close();
    }
}

void GridClearMarks(FlexGrid &grid, DbAdo &db, const QString &table)
{
    const std::optional<SqlName> t = listTable(grid, table);
    if (grid.Rows() <= grid.FixedRows())
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (GridRowIsMarked(grid, r))
            setMark(grid, r, false);
    // The update has no Where clause, so records that are not loaded in the grid lose their marks
    // as well.
    if (t)
        db.ExecuteSql(QStringLiteral("Update ") + t->text() + QStringLiteral(" set MarkF =0"), 600);
}

void GridGotoMarkedRow(FlexGrid &grid, int direction)
{
    if (grid.Rows() <= grid.FixedRows())
        return;
    int found = -1;
    if (direction == 1) {
        // The search runs away from the current row and stops at the first hit: from row 5 with
        // rows 2 and 4 marked, direction 1 finds 4. It does not wrap around, and without a hit the
        // current row stays.
        for (int r = grid.Row() - 1; r >= grid.FixedRows() && found < 0; --r)
            if (GridRowIsMarked(grid, r))
                found = r;
    } else if (direction == 2) {
        if (grid.Row() < grid.FixedRows())
            return;
        for (int r = grid.Row() + 1; r < grid.Rows() && found < 0; ++r)
            if (GridRowIsMarked(grid, r))
                found = r;
    }
    if (found < 0)
        return;
    grid.SetRow(found);
    grid.ShowCell(found, grid.Col());
}

QString GetGridOrderSql(int lGridType, bool bDefault)
{
    const clsGridDispPtr page = gGridDispCol.Page(lGridType);
    QString keys = page ? page->SearchSqlString() : QString();
    // An empty cached text counts as not yet loaded, so a grid type without sort keys queries
    // GridDisp again on each call.
    if (keys.isEmpty() && gDbSys) {
        const RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=")
                                                      + QString::number(lGridType)
                                                      + QStringLiteral("  And SqlNo >0 Order By SqlNo"));
        if (!rs) {
            Err::Raise(5, gDbSys->LastError());
            WriteErrLog(kModule, QStringLiteral("GetGridOrderSql"));
        } else {
            // Keys can be edited in the column settings: only plain column names go into
            // the sort clause, anything else is logged and left out.
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString key = rs->Value(QStringLiteral("Key")).toString();
                if (const std::optional<SqlName> name = SqlName::Make(key))
                    keys += name->text() + QLatin1Char(',');
                else
                    WriteErrLog(kModule, QStringLiteral("GetGridOrderSql"), key, QStringLiteral("排序列名无效"));
            }
            // The text is cached with its trailing comma, which is cut only from the result below:
            // "Code,Name," is kept and " Order By Code,Name" returned.
            if (page)
                page->SetSearchSqlString(keys);
        }
    }
    QString result;
    if (!keys.isEmpty())
        result = QStringLiteral(" Order By ") + keys;
    else if (bDefault)
        result = QStringLiteral(" Order By ID");
    if (result.endsWith(QLatin1Char(',')))
        result.chop(1);
    return result;
}

void InitGridPlain(FlexGrid &grid)
{
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetRows(0);
    grid.SetWordWrap(true);
    grid.SetRowHeightMin(1000);
    for (int c = 0; c < grid.Cols(); ++c)
        grid.SetColWidth(c, 1200);
    const qint64 white = 0xFFFFFF;
    // Blue is the high byte here: D7, 78, 00 means red 0, green 120, blue 215.
    const qint64 highlight = 0xD77800;  // the usual selection blue, as BGR
    grid.SetBackColor(white);
    grid.SetBackColorFixed(white);
    grid.SetBackColorSel(highlight);
    grid.SetForeColorSel(white);
    grid.SetBackColorAlternate(0);
    grid.SetAllowUserResizing(false);
    grid.SetExplorerBar(0);
    grid.SetMergeCells(FlexGrid::mgNever);
}

void GridKeepEditing(FlexGrid &grid, int row, int col, const QString &text)
{
    QPointer<FlexGrid> g(&grid);
    // The zero delay runs this from the event loop after the current handler has returned. Text
    // and position are captured by value because the caller's variables may be gone by then.
    QTimer::singleShot(0, &grid, [g, row, col, text] {
        // Rows or columns may have been removed in the meantime, so the cell is checked again
        // before use.
        if (!g || row < g->FixedRows() || row >= g->Rows() || col < g->FixedCols() || col >= g->Cols())
            return;
        g->SetFocus();
        g->UserSetRowCol(row, col);
        g->ShowCell(row, col);
        g->EditCell();
        // The typed text is put back only if the editor really opened on this cell; otherwise it
        // could land in another one.
        if (g->IsEditing() && g->EditRow() == row && g->EditCol() == col)
            g->SetEditText(text);
    });
}
