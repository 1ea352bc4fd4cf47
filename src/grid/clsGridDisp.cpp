/*
 * Reads one grid page from the GridDisp table into an ordered list of column records and lays it
 * out on a grid, a list box or a tree view. The records lie in m_cols in OrderNo order, and
 * m_index maps each lower-case key to its place there, so both must change together. A page is
 * loaded first through CreatePage or CreatePageEx; the layout methods then work from the records
 * in memory. The three grid methods share applyColumn and applyHeaderRows and differ in how they
 * match page columns to grid columns.
 */
#include "clsGridDisp.h"

#include "DbAdo.h"
#include "Err.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"

#include <QListWidget>
#include <QTreeWidget>

namespace
{
const QString kOwner = QStringLiteral("clsGridDisp");

// The collection's error numbers, as the log shows them.
constexpr int kErrDuplicateKey = 457;
constexpr int kErrTypeMismatch = 13;

QString fieldText(const Recordset &rs, int index)
{
    // A negative index stands for a field the table lacks; it reads as empty, so the page still
    // loads.
    return index < 0 ? QString() : Vb::CStr(rs.Value(index));
}

// A number field: the leading number of its text, empty giving 0, rounded to a whole number.
int fieldNumber(const Recordset &rs, int index)
{
    if (index < 0)
        return 0;
    const QVariant v = rs.Value(index);
    if (v.isNull())
        return 0;
    return Vb::CInt(QVariant(Vb::Val(Vb::CStr(v))));
}

// A flag field: booleans, numbers and the texts "True"/"False"; an empty value is off.
bool fieldFlag(const Recordset &rs, int index, bool *ok)
{
    *ok = true;
    if (index < 0)
        return false;
    const QVariant v = rs.Value(index);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = Vb::Trim(v.toString());
    if (t.isEmpty())
        return false;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other text must be a number as a whole: "-1" is on, "0" is off, and "yes" clears ok, which
    // makes loadPage give up.
    bool num = false;
    const double d = t.toDouble(&num);
    if (!num) {
        *ok = false;
        return false;
    }
    return d != 0;
}
}

int clsGridDisp::GetRowHeightMin()
{
    // A height below 270 is replaced by 300 in the member itself: 0 becomes 300, while 270 stays.
    if (m_rowHeightMin < 270)
        m_rowHeightMin = 300;
    return m_rowHeightMin;
}

bool clsGridDisp::CreatePage(int lGridType)
{
    return loadPage(gDbSys.get(), lGridType, "CreatePage");
}

bool clsGridDisp::CreatePageEx(DbAdo &db, int lGridType)
{
    return loadPage(&db, lGridType, "CreatePageEx");
}

// Appends to the columns already held and does not empty the page first, so loading again without
// Clear meets its own keys as duplicates.
bool clsGridDisp::loadPage(DbAdo *db, int lGridType, const char *procName)
{
    const QString proc = QString::fromLatin1(procName);
    if (!db) {
        WriteErrLog(kOwner, proc, QString(), QStringLiteral("配置数据库未连接"));
        return false;
    }
    const RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=")
                                              + QString::number(lGridType)
                                              + QStringLiteral(" Order By OrderNo"));
    if (!rs) {
        WriteErrLog(kOwner, proc, QString(), db->LastError());
        return false;
    }
    // A type without rows is no error: the result is false, but nothing is logged.
    if (rs->RecordCount() < 1)
        return false;

    const int iKey = rs->FieldIndex(QStringLiteral("Key"));
    const int iCaption = rs->FieldIndex(QStringLiteral("Caption"));
    const int iFormat = rs->FieldIndex(QStringLiteral("Format"));
    const int iWidth = rs->FieldIndex(QStringLiteral("Width"));
    const int iDataType = rs->FieldIndex(QStringLiteral("DataType"));
    const int iAlignment = rs->FieldIndex(QStringLiteral("Alignment"));
    const int iSqlNo = rs->FieldIndex(QStringLiteral("SqlNo"));
    const int iSqlFlag = rs->FieldIndex(QStringLiteral("SQLFlag"));
    const int iHidden = rs->FieldIndex(QStringLiteral("IsHidden"));

    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString key = fieldText(*rs, iKey);
        bool flagOk = true;
        const bool hidden = fieldFlag(*rs, iHidden, &flagOk);
        // An unreadable hidden flag ends the load; the columns added before this row stay in the
        // page.
        if (!flagOk) {
            Err::Raise(kErrTypeMismatch, QStringLiteral("类型不匹配"));
            WriteErrLog(kOwner, proc, QString(), QString());
            return false;
        }
        clsGridCol col;
        col.Key = key;
        col.Caption = fieldText(*rs, iCaption);
        col.Width = fieldNumber(*rs, iWidth);
        col.DataType = fieldNumber(*rs, iDataType);
        col.Format = fieldText(*rs, iFormat);
        col.Hidden = hidden;
        col.Alignment = fieldNumber(*rs, iAlignment);
        col.SqlNo = fieldNumber(*rs, iSqlNo);
        col.SQLFlag = fieldNumber(*rs, iSqlFlag);
        // A repeated key is logged and its row skipped, but the load goes on and still returns
        // true; the row with the lower OrderNo is the one kept.
        if (!addCol(std::move(col))) {
            Err::Raise(kErrDuplicateKey, QStringLiteral("该关键字已经与该集合的一个元素相关联。"));
            WriteErrLog(kOwner, proc, QString(), QString());
        }
    }
    return true;
}

bool clsGridDisp::addCol(clsGridCol col)
{
    // Keys differing only in case count as the same; the record itself keeps its own spelling.
    const QString k = col.Key.toLower();
    if (m_index.contains(k))
        return false;
    // Taken before the push, the size is the new column's zero-based place: the third column is
    // stored as 2.
    m_index.insert(k, int(m_cols.size()));
    m_cols.push_back(std::make_shared<clsGridCol>(std::move(col)));
    return true;
}

clsGridColPtr clsGridDisp::Item(int index) const
{
    // Positions count from 1, as grid columns do beside the fixed column 0: Item(1) is m_cols[0],
    // and 0 or Count() + 1 gives nullptr.
    if (index < 1 || index > Count())
        return nullptr;
    return m_cols[size_t(index - 1)];
}

clsGridColPtr clsGridDisp::Item(const QString &key) const
{
    const auto it = m_index.constFind(key.toLower());
    return it == m_index.constEnd() ? nullptr : m_cols[size_t(*it)];
}

void clsGridDisp::Clear()
{
    m_cols.clear();
    m_index.clear();
}

// ---------------------------------------------------------------------------------------
// Laying out

void clsGridDisp::applyColumn(FlexGrid &grid, int col, const clsGridCol &c, int fixRows, bool bCaption) const
{
    grid.SetColKey(col, c.Key);
    // The caption goes into every fixed row, so that with two header rows the equal texts can
    // merge into one tall cell.
    if (bCaption && fixRows > 0)
        grid.SetCell(FlexGrid::cpText, 0, col, fixRows - 1, col, c.Caption);
    grid.SetColWidth(col, c.Width);
    grid.SetColDataType(col, c.DataType);
    grid.SetColFormat(col, c.Format);
    grid.SetColHidden(col, c.Hidden);
    grid.SetColAlignment(col, c.Alignment);
    // Drops any pick list an earlier layout left on this column.
    grid.SetColComboList(col, QString());
    grid.SetFixedAlignment(col, FlexGrid::alCenterCenter);
    grid.SetMergeCol(col, true);
}

void clsGridDisp::applyHeaderRows(FlexGrid &grid, int fixRows) const
{
    for (int r = 0; r < fixRows; ++r) {
        grid.SetMergeRow(r, true);
        // A single header row is 350 high; several take 250 each, so two make 500.
        grid.SetRowHeight(r, fixRows == 1 ? 350 : 250);
    }
}

// Rebuilds the grid from the page. With bCaption its rows are discarded and only the header rows
// remain; without it the rows and their header texts are left alone.
void clsGridDisp::LoadToGrid(FlexGrid &GridIn, bool bCaption)
{
    const int n = Count();
    const int f = m_fixRows;
    GridIn.SetRedraw(0);
    // One more than the page holds, because column 0 is the fixed column and page columns start at
    // 1.
    GridIn.SetCols(n + 1);
    GridIn.SetFixedCols(1);
    if (bCaption) {
        // Going through zero rows drops the old contents, header cells included, before the empty
        // header rows are added.
        GridIn.SetRows(0);
        GridIn.SetRows(f);
        GridIn.SetFixedRows(f);
    }
    GridIn.SetColWidth(0, 250);
    GridIn.SetMergeCells(FlexGrid::mgNever);
    GridIn.SetWordWrap(m_wordWrap != 0);
    GridIn.SetRowHeightMin(m_rowHeightMin);
    for (int k = 1; k <= n; ++k)
        applyColumn(GridIn, k, *m_cols[size_t(k - 1)], f, bCaption);
    if (bCaption)
        applyHeaderRows(GridIn, f);
    GridIn.SetMergeCells(FlexGrid::mgFixedOnly);
    GridIn.SetRedraw(1);
}

void clsGridDisp::UpdateGridDisp(FlexGrid &GridIn)
{
    const int n = Count();
    const int f = m_fixRows;
    GridIn.SetRedraw(0);
    GridIn.SetMergeCells(FlexGrid::mgNever);
    GridIn.SetWordWrap(m_wordWrap != 0);
    GridIn.SetRowHeightMin(m_rowHeightMin);
    // Matches by position and keeps the grid's column count: a grid of 5 columns takes at most the
    // first 4 page columns.
    for (int k = 1; k <= n && k < GridIn.Cols(); ++k)
        applyColumn(GridIn, k, *m_cols[size_t(k - 1)], f, true);
    applyHeaderRows(GridIn, f);
    GridIn.SetMergeCells(FlexGrid::mgFixedOnly);
    GridIn.SetRedraw(1);
}

void clsGridDisp::UpdateGridDispEx(FlexGrid *GridIn)
{
    if (!GridIn)
        return;
    FlexGrid &g = *GridIn;
    g.SetRedraw(0);
    g.SetMergeCells(FlexGrid::mgNever);
    // The grid's own header row count is taken over into the page and stays there for later
    // layouts.
    m_fixRows = g.FixedRows();
    g.SetWordWrap(m_wordWrap != 0);
    g.SetRowHeightMin(m_rowHeightMin);
    const int n = Count();
    for (int k = 1; k <= n; ++k) {
        const clsGridCol &c = *m_cols[size_t(k - 1)];
        // Looked up anew on each pass because moves shift the columns. With page A, B, C on a grid
        // ordered C, A, B, A moves from 2 to 1, giving A, C, B; then B moves from 3 to 2, and C
        // already stands at 3.
        const int col = g.ColIndex(c.Key);
        if (col < 0) {
            // The grid lacks this column: what follows stays as it is.
            g.SetRedraw(1);
            return;
        }
        applyColumn(g, col, c, m_fixRows, true);
        if (col != k && k < g.Cols())
            g.SetColPosition(col, k);
    }
    applyHeaderRows(g, m_fixRows);
    g.SetMergeCells(FlexGrid::mgFixedOnly);
    g.SetRedraw(1);
}

QStringList clsGridDisp::ListBoxItems() const
{
    QStringList items;
    items.reserve(Count());
    for (const clsGridColPtr &c : m_cols)
        items << c->Key + QLatin1Char('|') + c->Caption;
    return items;
}

void clsGridDisp::LoadToListBox(QListWidget &lstBox) const
{
    lstBox.addItems(ListBoxItems());
}

void clsGridDisp::LoadToListView(QTreeWidget &lstView) const
{
    lstView.setColumnCount(0);
    QTreeWidgetItem *header = new QTreeWidgetItem;
    for (int k = 0; k < Count(); ++k) {
        const clsGridCol &c = *m_cols[size_t(k)];
        header->setText(k, c.Caption);
        header->setData(k, Qt::UserRole, c.Key);
    }
    // The view takes ownership of the header item here, so it is not deleted in this method.
    lstView.setHeaderItem(header);
    lstView.setColumnCount(Count());
    // Widths are set last, once the view has its columns, and converted from the twips the page
    // stores.
    for (int k = 0; k < Count(); ++k)
        lstView.setColumnWidth(k, TwipsToPixels(m_cols[size_t(k)]->Width));
}
