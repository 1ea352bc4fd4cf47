#include "mdlGridLoad.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlGridTotal.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cstring>
#include <vector>

namespace
{
const QString kModule = QStringLiteral("mdlGridEx");

// Stops painting for a bulk change and puts the grid's setting back afterwards, so that a
// loaded grid is painted once.
class RedrawOff
{
public:
    explicit RedrawOff(FlexGrid &grid) : m_grid(grid), m_old(grid.Redraw()) { grid.SetRedraw(0); }
    ~RedrawOff() { m_grid.SetRedraw(m_old); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    FlexGrid &m_grid;
    int m_old;
};

// Texts of one column in one load. Numbers repeat in most columns (prices, quantities,
// states, group ids) and every text made costs an allocation, a double's a decimal
// conversion too; so a column keeps the texts it made while they are reused, and a column
// of distinct values (an ID) stops keeping them once it has kept a few thousand. Texts are shared, not copied.
class ColumnTexts
{
public:
    QString operator()(const QVariant &v)
    {
        quint64 key = 0;
        QHash<quint64, QString> *cache = nullptr;
        switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            if (v.isNull())
                return QString();
            key = quint64(v.toLongLong());
            cache = &m_ints;
            break;
        case QMetaType::Double:
            if (v.isNull())
                return QString();
            {
                const double d = v.toDouble();
                std::memcpy(&key, &d, sizeof key);
            }
            cache = &m_doubles;
            break;
        default:
            return Vb::CStr(v);
        }
        if (!m_keep)
            return make(v);
        const auto it = cache->constFind(key);
        if (it != cache->constEnd()) {
            ++m_hits;
            return *it;
        }
        QString text = make(v);
        ++m_misses;
        if (cache->size() < kMaxKept) {
            cache->insert(key, text);
        } else if (m_hits < m_misses) {
            m_keep = false;  // mostly distinct values: keeping them only costs
            m_ints.clear();
            m_doubles.clear();
        }
        return text;
    }

private:
    static constexpr int kMaxKept = 8192;

    static QString make(const QVariant &v)
    {
        return v.typeId() == QMetaType::Double ? Vb::CStr(v) : QString::number(v.toLongLong());
    }

    QHash<quint64, QString> m_ints;
    QHash<quint64, QString> m_doubles;
    int m_hits = 0;
    int m_misses = 0;
    bool m_keep = true;
};

// The texts of every column of one load.
class CellTexts
{
public:
    explicit CellTexts(int cols) : m_cols(size_t(qMax(cols, 0))) {}
    QString operator()(int col, const QVariant &v) { return m_cols[size_t(col)](v); }

private:
    std::vector<ColumnTexts> m_cols;
};

// k × 100 / n rounded half to even, in whole numbers.
int percentOf(qint64 k, qint64 n)
{
    const qint64 q = k * 100 / n;
    const qint64 twiceRest = 2 * (k * 100 % n);
    return int(twiceRest > n || (twiceRest == n && (q & 1)) ? q + 1 : q);
}

int appendRow(FlexGrid &grid)
{
    grid.SetRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

// Adds the data rows from..to into row sumRow over the given columns.
void sumInto(FlexGrid &grid, int sumRow, int from, int to, const std::vector<int> &cols)
{
    for (int c : cols) {
        QString sum = grid.TextMatrix(sumRow, c);
        for (int r = from; r <= to; ++r)
            sum = GridCellSum(sum, grid.TextMatrix(r, c));
        grid.SetTextMatrix(sumRow, c, sum);
    }
}

// Rate = numerator × 100 / divisor from the cells of row; nothing when a column is missing.
void rateCell(FlexGrid &grid, int row, const char *rateKey, const char *numKey, const char *divKey,
              const QString &onZero)
{
    const int rateCol = grid.ColIndex(QLatin1String(rateKey));
    const int numCol = grid.ColIndex(QLatin1String(numKey));
    const int divCol = grid.ColIndex(QLatin1String(divKey));
    if (rateCol <= 0 || numCol <= 0 || divCol <= 0)
        return;
    const double divisor = Vb::Val(grid.TextMatrix(row, divCol));
    if (divisor == 0) {
        grid.SetTextMatrix(row, rateCol, onZero);
        return;
    }
    grid.SetTextMatrix(row, rateCol, Vb::NumToText(Vb::Val(grid.TextMatrix(row, numCol)) * 100 / divisor));
}
}

std::vector<GridColField> GridFieldMatch(const FlexGrid &grid, const Recordset &rs)
{
    std::vector<GridColField> match;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        const int f = rs.FieldIndex(grid.ColKey(c));
        if (f >= 0)
            match.push_back({c, f});
    }
    return match;
}

void LoadGridBySQL(FlexGrid &grid, DbAdo &db, const QString &strSql, bool bClear, int lLevel, bool bNode)
{
    const RecordsetPtr rs = db.OpenRecordset(strSql);
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("LoadGridBySQL"), QStringLiteral("[数据库应该升级]") + strSql,
                    db.LastError());
        return;
    }
    LoadGridByRs(grid, *rs, bClear, lLevel, bNode);
    rs->Close();
}

void LoadGridByRs(FlexGrid &grid, Recordset &rs, bool bClear, int lLevel, bool bNode)
{
    Progress::On(QStringLiteral("开始加载数据"));
    const int n = rs.RecordCount();
    if (bClear)
        grid.SetRows(grid.FixedRows());
    if (n < 1) {
        Progress::Off();
        return;
    }
    rs.MoveFirst();
    const std::vector<GridColField> match = GridFieldMatch(grid, rs);
    {
        RedrawOff redraw(grid);
        const int first = grid.Rows();
        grid.SetRows(first + n);  // the rows in one step; the cells row by row below
        QStringList texts;
        texts.resize(grid.Cols());
        CellTexts cellText(grid.Cols());
        int loaded = 0;
        int shown = -1;
        for (; !rs.Eof() && loaded < n; rs.MoveNext()) {
            const int r = first + loaded;
            // A text of its own for every row: sharing one kept text per number costs more,
            // as every share is an atomic count on memory the load has long left behind.
            texts[0] = QString::number(r);
            for (const GridColField &m : match)
                texts[m.col] = cellText(m.col, rs.Value(m.field));
            // The grid takes the texts over and hands back the new row's empty cells, so
            // the list is ready for the next record without a copy either way.
            grid.SetRowTexts(r, 0, std::move(texts));
            if (bNode)
                grid.SetIsSubtotal(r, true);
            if (lLevel != 0)
                grid.SetRowOutlineLevel(r, lLevel);
            ++loaded;
            const int percent = percentOf(loaded, n);
            if (percent != shown) {
                Progress::Value(percent);
                shown = percent;
            }
        }
        while (!rs.Eof())
            rs.MoveNext();
        grid.SetRows(first + loaded);
    }
    Progress::Off();
}

void LoadGridByRsEx(FlexGrid &grid, Recordset &rs, bool bClear)
{
    if (bClear)
        grid.SetRows(grid.FixedRows());
    const std::vector<GridColField> match = GridFieldMatch(grid, rs);
    const int keyField = grid.FixedCols() < grid.Cols() ? rs.FieldIndex(grid.ColKey(grid.FixedCols())) : -1;
    {
        RedrawOff redraw(grid);
        QSet<QString> seen;
        CellTexts cellText(grid.Cols());
        for (; !rs.Eof(); rs.MoveNext()) {
            // Without a field for the first column there is nothing to tell records apart by.
            if (keyField >= 0) {
                const QString value = Vb::CStr(rs.Value(keyField)) + QLatin1Char('K');
                if (seen.contains(value))
                    continue;
                seen.insert(value);
            }
            const int r = appendRow(grid);
            for (const GridColField &m : match)
                grid.SetTextMatrix(r, m.col, cellText(m.col, rs.Value(m.field)));
        }
    }
    rs.MoveFirst();
}

void LoadGridRowByRs(FlexGrid *grid, Recordset &rs, int lRow)
{
    if (!grid)
        return;
    const std::vector<GridColField> match = GridFieldMatch(*grid, rs);
    if (rs.RecordCount() < 1 || rs.Eof() || rs.Bof())
        return;
    for (const GridColField &m : match) {
        const QVariant v = rs.Value(m.field);
        QString text;
        if (grid->ColDataType(m.col) == FlexGrid::dtBoolean) {
            // A yes/no field reads "True"/"False" as text, whose leading number would be 0.
            text = v.typeId() == QMetaType::Bool ? QString::number(v.toBool() ? 1 : 0)
                                                 : Vb::NumToText(Vb::Val(Vb::CStr(v)));
        } else {
            text = Vb::CStr(v);
        }
        grid->SetTextMatrix(lRow, m.col, text);
    }
}

bool LoadGridByRsSum(FlexGrid &grid, Recordset &rs, bool bSubTotal, bool bTotal, bool bClear)
{
    if (!rs.IsOpen()) {
        WriteErrLog(kModule, QStringLiteral("LoadGridByRsSum"), QString(), QStringLiteral("记录集未打开"));
        return false;
    }
    RedrawOff redraw(grid);
    if (bClear)
        grid.SetRows(grid.FixedRows());

    const int label = GridLabelCol(grid);
    const std::vector<GridColField> fed = GridFieldMatch(grid, rs);
    std::vector<int> summed;
    for (const GridColField &m : fed)
        if (IsGridNumericCol(grid, m.col))
            summed.push_back(m.col);
    const int groupField = grid.Cols() > 1 ? rs.FieldIndex(grid.ColKey(1)) : -1;

    const QString noRowYet = QStringLiteral("\r");
    QString previous = noRowYet;
    QString current;
    int groupStart = grid.FixedRows();
    CellTexts cellText(grid.Cols());

    auto closeGroup = [&](bool numbered) {
        const int last = grid.Rows() - 1;
        const int sub = appendRow(grid);
        sumInto(grid, sub, groupStart, last, summed);
        grid.SetRowData(sub, 1);
        if (numbered)
            grid.SetTextMatrix(sub, 0, QString::number(sub));
        grid.SetTextMatrix(sub, label, QStringLiteral("小计："));
        groupStart = sub + 1;
    };

    for (; !rs.Eof(); rs.MoveNext()) {
        if (bSubTotal) {
            // A grouping column without a field never breaks: the value stays as it was.
            if (groupField >= 0)
                current = Vb::CStr(rs.Value(groupField));
            if (previous != noRowYet && previous != current)
                closeGroup(true);
        }
        const int r = appendRow(grid);
        for (const GridColField &m : fed)
            grid.SetTextMatrix(r, m.col, cellText(m.col, rs.Value(m.field)));
        grid.SetRowData(r, 0);
        grid.SetTextMatrix(r, 0, QString::number(r));
        previous = current;
    }

    if (grid.Rows() == grid.FixedRows())
        return true;
    if (bSubTotal)
        closeGroup(false);

    if (bTotal && grid.Rows() > grid.FixedRows()) {
        const int total = appendRow(grid);
        grid.SetTextMatrix(total, label, QStringLiteral("合计："));
        for (int c : summed) {
            QString sum = grid.TextMatrix(total, c);
            for (int r = grid.FixedRows(); r < total; ++r) {
                if (bSubTotal && grid.RowData(r).toInt() != 1)
                    continue;
                sum = GridCellSum(sum, grid.TextMatrix(r, c));
            }
            grid.SetTextMatrix(total, c, sum);
        }
        // Rates of the totals rather than sums of rates; a sales total of 0 gives a margin
        // rate of 0, a previous value of 0 an increase rate of 100.
        rateCell(grid, total, "PerSumLR", "SumLR", "SumRealPrice", QStringLiteral("0"));
        if (grid.ColIndex(QStringLiteral("PreAmount")) > 0)
            rateCell(grid, total, "PerAmount", "IncAmount", "PreAmount", QStringLiteral("100"));
        if (grid.ColIndex(QStringLiteral("PreSumPrice")) > 0)
            rateCell(grid, total, "PerSumPrice", "IncSumPrice", "PreSumPrice", QStringLiteral("100"));
    }
    return true;
}
