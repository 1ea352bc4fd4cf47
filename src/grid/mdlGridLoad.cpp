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

    // Writes the text of field of rs's current record into text, in text's own storage
    // where it has room (a reloaded grid hands its previous rows' texts over): the same
    // text as above, made straight from the recordset's bytes without a QVariant.
    void Put(int col, const Recordset &rs, int field, QString &text)
    {
        const Recordset::RawValue v = rs.Raw(field);
        switch (v.kind) {
        case Recordset::RawValue::Null: text.clear(); break;
        case Recordset::RawValue::Utf8: putUtf8(text, static_cast<const char *>(v.text), v.len); break;
        case Recordset::RawValue::Utf16: putUnits(text, static_cast<const char16_t *>(v.text), v.len); break;
        case Recordset::RawValue::Int:
            // Numbers repeat: without room of its own the cell shares the column's kept text.
            if (!numberInPlace(text, v.i))
                text = m_cols[size_t(col)](QVariant(qlonglong(v.i)));
            break;
        case Recordset::RawValue::Double: putCopy(text, m_cols[size_t(col)](QVariant(v.d))); break;
        case Recordset::RawValue::Other: text = m_cols[size_t(col)](rs.Value(field)); break;
        }
    }

    static void putUnits(QString &text, const char16_t *units, qsizetype n)
    {
        if (n == 0) {
            emptyText(text);
            return;
        }
        text.resize(n);  // keeps the storage when it is text's own and large enough
        std::memcpy(static_cast<void *>(text.data()), units, size_t(n) * sizeof(char16_t));
    }

    // The decimal text of v, as QString::number makes it.
    static void putNumber(QString &text, qint64 v) { number(text, v, true); }

private:
    // False, leaving text alone, when text has no room of its own and not always.
    static bool number(QString &text, qint64 v, bool always)
    {
        char16_t digits[24];
        int at = 24;
        quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
        do {
            digits[--at] = char16_t(u'0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0)
            digits[--at] = u'-';
        if (!always && !(text.isDetached() && text.capacity() >= 24 - at))
            return false;
        putUnits(text, digits + at, 24 - at);
        return true;
    }
    static bool numberInPlace(QString &text, qint64 v) { return number(text, v, false); }

    static void emptyText(QString &text)
    {
        if (text.isDetached())
            text.resize(0);
        else
            text = QString(QLatin1String(""));
    }

    // A kept text is shared into a cell without storage, copied into one with room.
    static void putCopy(QString &text, const QString &kept)
    {
        if (text.isDetached() && text.capacity() >= kept.size() && !kept.isEmpty())
            putUnits(text, reinterpret_cast<const char16_t *>(kept.constData()), kept.size());
        else
            text = kept;
    }

    // Well-formed UTF-8 is decoded here into the storage; anything else takes Qt's decoder,
    // which has its own rules for bad bytes.
    static void putUtf8(QString &text, const char *s, qsizetype n)
    {
        if (n == 0) {
            emptyText(text);
            return;
        }
        text.resize(n);  // UTF-16 never needs more units than UTF-8 has bytes
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *b = reinterpret_cast<const uchar *>(s);
        auto cont = [b, n](qsizetype i) { return i < n && (b[i] & 0xC0) == 0x80; };
        qsizetype o = 0;
        for (qsizetype i = 0; i < n;) {
            const uchar c = b[i];
            if (c < 0x80) {
                out[o++] = c;
                ++i;
            } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
                out[o++] = char16_t((c & 0x1F) << 6 | (b[i + 1] & 0x3F));
                i += 2;
            } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)
                       && (c != 0xE0 || b[i + 1] >= 0xA0) && (c != 0xED || b[i + 1] < 0xA0)) {
                out[o++] = char16_t((c & 0x0F) << 12 | (b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F));
                i += 3;
            } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)
                       && (c != 0xF0 || b[i + 1] >= 0x90) && (c != 0xF4 || b[i + 1] < 0x90)) {
                const char32_t u = char32_t(c & 0x07) << 18 | char32_t(b[i + 1] & 0x3F) << 12
                                   | char32_t(b[i + 2] & 0x3F) << 6 | char32_t(b[i + 3] & 0x3F);
                out[o++] = QChar::highSurrogate(u);
                out[o++] = QChar::lowSurrogate(u);
                i += 4;
            } else {
                text = QString::fromUtf8(s, n);
                return;
            }
        }
        text.resize(o);
    }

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
        const QString start = grid.TextMatrix(sumRow, c);
        if (from > to) {
            grid.SetTextMatrix(sumRow, c, start);
            continue;
        }
        double sum = Vb::Val(start);
        for (int r = from; r <= to; ++r)
            sum = GridCellAdd(sum, grid.TextMatrix(r, c));
        grid.SetTextMatrix(sumRow, c, Vb::NumToText(sum));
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
    if (n < 1) {
        if (bClear)
            grid.SetRows(grid.FixedRows());
        Progress::Off();
        return;
    }
    rs.MoveFirst();
    const std::vector<GridColField> match = GridFieldMatch(grid, rs);
    {
        RedrawOff redraw(grid);
        const int first = bClear ? grid.FixedRows() : grid.Rows();
        // The rows in one step, over the rows loaded before: their texts' storage is
        // written over below rather than freed and allocated again.
        grid.PrepareLoadRows(first, n);
        std::vector<int> unfed;  // columns after 0 that no field fills
        std::vector<char> fed(size_t(grid.Cols()), 0);
        for (const GridColField &m : match)
            fed[size_t(m.col)] = 1;
        for (int c = 1; c < grid.Cols(); ++c)
            if (!fed[size_t(c)])
                unfed.push_back(c);
        CellTexts cellText(grid.Cols());
        int loaded = 0;
        int shown = -1;
        for (; !rs.Eof() && loaded < n; rs.MoveNext()) {
            const int r = first + loaded;
            QString *cells = grid.LoadRowCells(r);
            // A text of its own for every row number: sharing one kept text per number costs
            // more, as every share is an atomic count on memory the load has long left behind.
            CellTexts::putNumber(cells[0], r);
            for (const GridColField &m : match)
                cellText.Put(m.col, rs, m.field, cells[m.col]);
            for (int c : unfed)
                cells[c].clear();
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
            const QString start = grid.TextMatrix(total, c);
            double sum = Vb::Val(start);
            bool added = false;
            for (int r = grid.FixedRows(); r < total; ++r) {
                if (bSubTotal && grid.RowData(r).toInt() != 1)
                    continue;
                sum = GridCellAdd(sum, grid.TextMatrix(r, c));
                added = true;
            }
            grid.SetTextMatrix(total, c, added ? Vb::NumToText(sum) : start);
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
