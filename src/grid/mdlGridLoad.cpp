#include "mdlGridLoad.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlGridTotal.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <limits>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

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
// conversion too; so a column keeps the texts it made (and the numbers read from them) in
// a table of a few thousand places, a value's place found by its bits. Texts are shared,
// not copied.
class ColumnTexts
{
public:
    // For about records values: the table has room for twice as many, at most 8,192 places;
    // a short load does not clear a table of a long one's size.
    explicit ColumnTexts(int records = kSample)
    {
        while (m_slotBits < kMaxSlotBits && (qint64(1) << m_slotBits) < 2 * qint64(records))
            ++m_slotBits;
    }

    QString operator()(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::QString:
            return v.toString();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return v.isNull() ? QString() : Int(v.toLongLong());
        case QMetaType::Double:
            return v.isNull() ? QString() : Double(v.toDouble(), nullptr);
        default:
            return Vb::CStr(v);
        }
    }

    // A column whose values hardly repeat (ids, serial numbers, times) is better off making
    // each cell a text of its own: a kept text shared into a cell costs an atomic count, and
    // its place in the table is taken over at once. The column's first values tell: enough
    // of them that a column of a thousand prices, met once each at first, still shares.
    bool Distinct() const { return m_distinct; }

    // The text of a whole number (valid until the next call).
    const QString &Int(qint64 i)
    {
        Kept &k = slot(m_ints, quint64(i));
        count(!k.text.isNull());
        if (k.text.isNull())
            k.text = QString::number(i);
        return k.text;
    }

    // The text of a double and, when number is given, the number Val reads from it (valid
    // until the next call).
    const QString &Double(double d, double *number)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        Kept &k = slot(m_doubles, bits);
        count(!k.text.isNull());
        if (k.text.isNull())
            k.text = Vb::NumToText(d);
        if (number) {
            if (std::isnan(k.number))
                k.number = Vb::Val(k.text);
            *number = k.number;
        }
        return k.text;
    }

private:
    // Each value has one place, found without a search; a value met there takes it over
    // (a column of distinct values keeps only the last few).
    static constexpr int kMaxSlotBits = 13;
    int m_slotBits = 6;

    struct Kept
    {
        quint64 key = 0;
        QString text;                                               // null: free
        double number = std::numeric_limits<double>::quiet_NaN();  // not read yet
    };

    // A value's two places; one that holds another value is taken over, a free one first.
    Kept &slot(std::vector<Kept> &table, quint64 key) const
    {
        if (table.empty())
            table.resize(size_t(1) << m_slotBits);
        Kept *pair = table.data() + (size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - m_slotBits)) & ~size_t(1));
        for (int i = 0; i < 2; ++i)
            if (pair[i].key == key && !pair[i].text.isNull())
                return pair[i];
        Kept &k = pair[0].text.isNull() || !pair[1].text.isNull() ? pair[0] : pair[1];
        k.key = key;
        k.text = QString();
        k.number = std::numeric_limits<double>::quiet_NaN();
        return k;
    }

    void count(bool hit)
    {
        if (m_seen >= kSample)
            return;
        ++m_seen;
        m_misses += hit ? 0 : 1;
        if (m_seen == kSample)
            m_distinct = m_misses > kSample * 3 / 4;
    }

    static constexpr int kSample = 4096;
    std::vector<Kept> m_ints;
    std::vector<Kept> m_doubles;
    int m_seen = 0;
    int m_misses = 0;
    bool m_distinct = false;
};

// The texts of every column of one load.
class CellTexts
{
public:
    // records: about how many records the load reads.
    CellTexts(int cols, int records) : m_cols(size_t(qMax(cols, 0)), ColumnTexts(records)), m_last(size_t(qMax(cols, 0))) {}
    QString operator()(int col, const QVariant &v) { return m_cols[size_t(col)](v); }

    // Writes the text of field of rs's current record into text, in text's own storage
    // where it has room (a reloaded grid hands its previous rows' texts over): the same
    // text as above, made straight from the recordset's bytes without a QVariant. With
    // value, also the number Val reads from that text, without reading the text where
    // the value tells it.
    // v is the field's raw value, read with RawFields; valueOf(field) its value, asked for
    // when v is Other.
    template <class ValueOf>
    void Put(int col, const Recordset::RawValue &v, const ValueOf &valueOf, int field, QString &text,
             double *value = nullptr)
    {
        switch (v.kind) {
        case Recordset::RawValue::Null:
            text.clear();
            if (value)
                *value = 0;
            return;
        case Recordset::RawValue::Utf8:
        case Recordset::RawValue::Utf16: putText(col, v, text); break;
        case Recordset::RawValue::Int:
            // Numbers repeat: without room of its own the cell shares the column's kept text.
            if (!numberInPlace(text, v.i)) {
                ColumnTexts &kept = m_cols.data()[col];
                if (kept.Distinct())
                    putNumber(text, v.i);
                else
                    putCopy(text, kept.Int(v.i));
            }
            if (value && v.i > -kExactWhole && v.i < kExactWhole) {
                *value = double(v.i);
                return;
            }
            break;
        case Recordset::RawValue::Double: {
            ColumnTexts &kept = m_cols.data()[col];
            if (kept.Distinct()) {
                text = Vb::NumToText(v.d);
                break;
            }
            putCopy(text, kept.Double(v.d, value));
            return;
        }
        case Recordset::RawValue::Date: {
            char16_t digits[19];
            Vb::DateDigits(digits, v.date(), v.time());
            putUnits(text, digits, 19);
            break;
        }
        case Recordset::RawValue::Other: text = m_cols[size_t(col)](valueOf(field)); break;
        }
        if (value)
            *value = Vb::Val(text);
    }

    // Into text's own storage where it has room, else into new storage.
    static void putUnits(QString &text, const char16_t *units, qsizetype n)
    {
        if (n == 0) {
            emptyText(text);
            return;
        }
        if (!(text.isDetached() && text.capacity() >= n)) {
            text = QString(reinterpret_cast<const QChar *>(units), n);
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
        if (!(text.isDetached() && text.capacity() >= 24 - at)) {
            if (!always)
                return false;
            text = QString(reinterpret_cast<const QChar *>(digits + at), 24 - at);
            return true;
        }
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

    // A kept text is shared into a cell without storage, copied into one with room. A cell
    // that reads the same already (a list loaded again) keeps its text: a share costs an
    // atomic count on the old text and the new.
    static void putCopy(QString &text, const QString &kept)
    {
        if (text.isDetached() && text.capacity() >= kept.size() && !kept.isEmpty())
            putUnits(text, reinterpret_cast<const char16_t *>(kept.constData()), kept.size());
        else if (kept.isEmpty() || text.size() != kept.size()
                 || (text.constData() != kept.constData()
                     && std::memcmp(text.constData(), kept.constData(), size_t(kept.size()) * sizeof(QChar)) != 0))
            text = kept;
    }

    // UTF-8 decoded into the storage by Qt's decoder, with QString::fromUtf8's rules: a
    // byte-order mark is kept, bad bytes become replacement characters, nothing is carried
    // from one text to the next.
    void putUtf8(QString &text, const char *s, qsizetype n)
    {
        if (n == 0) {
            emptyText(text);
            return;
        }
        // UTF-16 never needs more units than UTF-8 has bytes.
        if (!(text.isDetached() && text.capacity() >= n)) {
            text = QString::fromUtf8(s, n);
            return;
        }
        text.resize(n);
        const QChar *end = m_utf8.appendToBuffer(text.data(), QByteArrayView(s, n));
        text.resize(end - text.constData());
    }

    // Whole numbers a double holds exactly.
    static constexpr qint64 kExactWhole = qint64(1) << 53;

    // A text column's value of the row before: the same bytes give the same text, shared
    // rather than decoded into storage of its own (names of groups, kinds and states repeat
    // down a column).
    struct LastText
    {
        Recordset::RawValue::Kind kind = Recordset::RawValue::Null;
        const void *bytes = nullptr;
        qsizetype size = 0;  // in bytes
        QString text;
    };

    void putText(int col, const Recordset::RawValue &v, QString &text)
    {
        const qsizetype size = v.kind == Recordset::RawValue::Utf8 ? v.len : v.len * qsizetype(sizeof(char16_t));
        LastText &last = m_last.data()[col];
        if (size > 0 && v.kind == last.kind && size == last.size && std::memcmp(v.text, last.bytes, size_t(size)) == 0) {
            putCopy(text, last.text);
            return;
        }
        if (v.kind == Recordset::RawValue::Utf8)
            putUtf8(text, static_cast<const char *>(v.text), v.len);
        else
            putUnits(text, static_cast<const char16_t *>(v.text), v.len);
        last.kind = v.kind;
        last.bytes = v.text;
        last.size = size;
        last.text = text;
    }

    std::vector<ColumnTexts> m_cols;
    std::vector<LastText> m_last;
    QStringDecoder m_utf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};

// Whether two values of a field give the same cell text, told from the values where they
// can tell it: nothing (empty text, null included), whole numbers, texts of one encoding.
// None when only the texts can tell (doubles, other kinds, mixed kinds).
std::optional<bool> SameText(const Recordset::RawValue &a, const Recordset::RawValue &b)
{
    using Raw = Recordset::RawValue;
    auto isText = [](const Raw &v) { return v.kind == Raw::Utf8 || v.kind == Raw::Utf16; };
    auto isEmpty = [&isText](const Raw &v) { return v.kind == Raw::Null || (isText(v) && v.len == 0); };
    const bool emptyA = isEmpty(a), emptyB = isEmpty(b);
    if (emptyA || emptyB) {
        if (emptyA && emptyB)
            return true;
        if ((emptyA || a.kind == Raw::Int || isText(a)) && (emptyB || b.kind == Raw::Int || isText(b)))
            return false;  // one text is empty, the other not
        return std::nullopt;
    }
    if (a.kind != b.kind)
        return std::nullopt;
    switch (a.kind) {
    case Raw::Int: return a.i == b.i;
    case Raw::Utf8:
        // Equal bytes, equal texts; well-formed UTF-8 of other bytes is another text.
        return a.len == b.len && std::memcmp(a.text, b.text, size_t(a.len)) == 0;
    case Raw::Utf16: return a.len == b.len && std::memcmp(a.text, b.text, size_t(a.len) * sizeof(char16_t)) == 0;
    default: return std::nullopt;
    }
}

// k × 100 / n rounded half to even, in whole numbers.
int percentOf(qint64 k, qint64 n)
{
    const qint64 q = k * 100 / n;
    const qint64 twiceRest = 2 * (k * 100 % n);
    return int(twiceRest > n || (twiceRest == n && (q & 1)) ? q + 1 : q);
}

// The columns after 0 that no field fills.
std::vector<int> unfedCols(const FlexGrid &grid, const std::vector<GridColField> &fed)
{
    std::vector<char> isFed(size_t(grid.Cols()), 0);
    for (const GridColField &m : fed)
        isFed[size_t(m.col)] = 1;
    std::vector<int> unfed;
    for (int c = 1; c < grid.Cols(); ++c)
        if (!isFed[size_t(c)])
            unfed.push_back(c);
    return unfed;
}

// The cores this process may run on (fewer than the machine's when it is bound to some).
int usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
#endif
    return int(std::thread::hardware_concurrency());
}

// Records a thread takes at a time, and how many threads make a load of n records: one for a
// short list, else one for every two chunks, at most one a core and eight.
constexpr int kChunkRecords = 256;
int loadThreads(int n)
{
    if (n < 4 * kChunkRecords)
        return 1;
    const int cores = qBound(1, usableCores(), 8);
    return qBound(1, n / (2 * kChunkRecords), cores);
}

// What the threads of one load share: the next chunk to take, and the chunks made by threads
// that have left the load.
struct ChunkShare
{
    std::atomic<int> next{0};
    int chunks = 0;
    int made = 0;  // under m
    std::mutex m;
    std::condition_variable allMade;
};

int appendRow(FlexGrid &grid)
{
    grid.SetRows(grid.Rows() + 1);
    return grid.Rows() - 1;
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
        // The rows in one step, over the rows loaded before: their texts' storage is written
        // over below rather than freed and allocated again.
        grid.PrepareLoadRows(first, n);
        const std::vector<int> unfed = unfedCols(grid, match);
        std::vector<int> fields;
        for (const GridColField &m : match)
            fields.push_back(m.field);
        // A long list is made in chunks by this thread and helpers side by side, each taking
        // the next chunk in turn: its cells' texts are the load's work, and rows share nothing.
        // A helper left waiting for a core takes fewer chunks; this thread waits only for the
        // chunks helpers hold, never for one to start.
        const int threads = loadThreads(n);
        const auto share = std::make_shared<ChunkShare>();
        share->chunks = (n + kChunkRecords - 1) / kChunkRecords;
        // One thread's share: chunks until none is left. Its reader and texts are gone before it
        // counts its chunks made, so that nothing of it outlives the load; a helper that starts
        // after the load has ended takes no chunk and touches only the share.
        int shown = -1;  // the progress this thread reported
        const auto takeChunks = [&, n, first](ChunkShare &s, bool reports) {
            int made = 0;
            {
                // Nothing of the load is touched before a chunk is taken.
                std::optional<Recordset::RawReader> reader;
                std::optional<CellTexts> cellText;
                std::vector<Recordset::RawValue> raws;
                for (int chunk; (chunk = s.next.fetch_add(1)) < s.chunks; ++made) {
                    if (!reader) {
                        reader.emplace(rs);
                        cellText.emplace(grid.Cols(), n / threads + kChunkRecords);
                        raws.resize(fields.size());
                    }
                    const auto valueOf = [&reader](int record) {
                        return [&reader, record](int field) { return reader->Value(record, field); };
                    };
                    for (int record = chunk * kChunkRecords, end = qMin(n, record + kChunkRecords); record < end; ++record) {
                        const int r = first + record;
                        QString *cells = grid.LoadRowCells(r);
                        // A text of its own for every row number: sharing one kept text per
                        // number costs more, as every share is an atomic count on memory the
                        // load has long left behind.
                        CellTexts::putNumber(cells[0], r);
                        reader->Fields(record, fields.data(), int(fields.size()), raws.data());
                        for (size_t i = 0; i < match.size(); ++i)
                            cellText->Put(match[i].col, raws[i], valueOf(record), match[i].field, cells[match[i].col]);
                        for (int c : unfed)
                            cells[c].clear();
                        // The records this thread makes follow the load's order: its place is
                        // the load's progress.
                        if (reports && percentOf(record + 1, n) != shown) {
                            shown = percentOf(record + 1, n);
                            Progress::Value(shown);
                        }
                    }
                }
            }
            const std::lock_guard<std::mutex> lock(s.m);
            s.made += made;
            if (s.made == s.chunks)
                s.allMade.notify_all();
        };
        for (int k = 1; k < threads; ++k)
            std::thread([share, takeChunks] { takeChunks(*share, false); }).detach();
        takeChunks(*share, true);
        {
            std::unique_lock<std::mutex> lock(share->m);
            share->allMade.wait(lock, [&] { return share->made == share->chunks; });
        }
        if (shown != 100)  // the last records were a helper's
            Progress::Value(100);
        if (bNode || lLevel != 0)
            for (int r = first; r < first + n; ++r) {
                if (bNode)
                    grid.SetIsSubtotal(r, true);
                if (lLevel != 0)
                    grid.SetRowOutlineLevel(r, lLevel);
            }
        rs.Move(n + 1);  // after the last record, as reading them one by one leaves it
        grid.SetRows(first + n);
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
        CellTexts cellText(grid.Cols(), rs.RecordCount());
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

    const int label = GridLabelCol(grid);
    const std::vector<GridColField> fed = GridFieldMatch(grid, rs);
    std::vector<GridColField> summed;
    for (const GridColField &m : fed)
        if (IsGridSummedCol(grid, m.col))
            summed.push_back(m);
    // Each figure is added as its cell shows it.
    std::vector<int> shown;
    for (const GridColField &m : summed)
        shown.push_back(GridShownDecimals(grid, m.col));
    const std::vector<int> unfed = unfedCols(grid, fed);
    const int groupField = grid.Cols() > 1 ? rs.FieldIndex(grid.ColKey(1)) : -1;

    // Sums run as the rows are written, each step as adding the cell texts would go: the
    // group's from its first row, the total's over the group rows (or every row without
    // them). Rows a load without the clear flag finds are counted first, as they come first.
    const int first = bClear ? grid.FixedRows() : grid.Rows();
    std::vector<double> groupSums(summed.size(), 0);
    std::vector<double> totalSums(summed.size(), 0);
    for (int r = grid.FixedRows(); r < first; ++r)
        for (size_t i = 0; i < summed.size(); ++i) {
            const double number = GridShownNumber(Vb::Val(grid.TextMatrix(r, summed[i].col)), shown[i]);
            groupSums[i] = GridNumberAdd(groupSums[i], number);
            if (!bSubTotal || grid.RowData(r).toInt() == 1)
                totalSums[i] = GridNumberAdd(totalSums[i], number);
        }

    // The rows in one step, over the rows loaded before (their texts' storage is written
    // over); a result with more groups than expected grows the grid by blocks.
    const int records = qMax(rs.RecordCount(), 0);
    int rows = first + records + (bSubTotal ? records / 32 + 1 : 0) + (bTotal ? 1 : 0);
    grid.PrepareLoadRows(first, rows - first);
    int used = first;
    auto nextRow = [&grid, &used, &rows]() {
        if (used >= rows) {
            rows = used + 1 + rows / 4;
            grid.SetRows(rows);
        }
        return used++;
    };
    // A row with every cell empty, for the rows the load writes itself.
    auto blankRow = [&grid](int r) {
        QString *cells = grid.LoadRowCells(r);
        for (int c = 0; c < grid.Cols(); ++c)
            cells[c].clear();
        return cells;
    };
    CellTexts cellText(grid.Cols(), records);
    const auto valueOf = [&rs](int field) { return rs.Value(field); };

    auto closeGroup = [&](bool numbered) {
        const int sub = nextRow();
        QString *cells = blankRow(sub);
        for (size_t i = 0; i < summed.size(); ++i) {
            cells[summed[i].col] = Vb::NumToText(groupSums[i]);
            groupSums[i] = 0;
        }
        grid.SetRowData(sub, 1);
        if (numbered)
            CellTexts::putNumber(cells[0], sub);
        cells[label] = QStringLiteral("小计：");
        for (size_t i = 0; i < summed.size(); ++i)
            totalSums[i] = GridCellAdd(totalSums[i], cells[summed[i].col]);
    };

    // What each record writes: the fed columns, the summed ones with the place of their number.
    struct Feed
    {
        int col;
        int field;
        double *number;
    };
    std::vector<double> numbers(summed.size(), 0);
    std::vector<Feed> feeds;
    for (const GridColField &m : fed) {
        double *number = nullptr;
        for (size_t i = 0; i < summed.size(); ++i)
            if (summed[i].col == m.col)
                number = numbers.data() + i;
        feeds.push_back({m.col, m.field, number});
    }
    // The fields read from each record: the fed ones, then the grouping one.
    std::vector<int> fields;
    for (const Feed &f : feeds)
        fields.push_back(f.field);
    const bool grouped = bSubTotal && groupField >= 0;
    if (grouped)
        fields.push_back(groupField);
    std::vector<Recordset::RawValue> raws(fields.size());

    // The grouping value as its text; a grouping column without a field never breaks. The
    // text is made at the first record and at each break: between them the values tell.
    QString previous;
    QString current;
    Recordset::RawValue previousRaw;
    bool anyRecord = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        rs.RawFields(fields.data(), int(fields.size()), raws.data());
        if (grouped) {
            const Recordset::RawValue &g = raws.back();
            if (!anyRecord) {
                cellText.Put(1, g, valueOf, groupField, previous);
            } else if (const std::optional<bool> same = SameText(g, previousRaw)) {
                if (!*same) {
                    cellText.Put(1, g, valueOf, groupField, previous);
                    closeGroup(true);
                }
            } else {
                cellText.Put(1, g, valueOf, groupField, current);
                if (current != previous)
                    closeGroup(true);
                previous.swap(current);
            }
            previousRaw = g;
        }
        anyRecord = true;
        const int r = nextRow();
        QString *cells = grid.LoadRowCells(r);
        // Plain pointers over the lists: this loop runs for every record.
        const Recordset::RawValue *raw = raws.data();
        for (const Feed *f = feeds.data(), *end = f + feeds.size(); f != end; ++f, ++raw)
            cellText.Put(f->col, *raw, valueOf, f->field, cells[f->col], f->number);
        for (int c : unfed)
            cells[c].clear();
        CellTexts::putNumber(cells[0], r);
        grid.SetRowData(r, 0);
        const double *number = numbers.data();
        const int *decimals = shown.data();
        double *groupSum = groupSums.data(), *totalSum = totalSums.data();
        for (size_t i = 0, n = summed.size(); i < n; ++i) {
            const double figure = GridShownNumber(number[i], decimals[i]);
            groupSum[i] = GridNumberAdd(groupSum[i], figure);
            if (!bSubTotal)
                totalSum[i] = GridNumberAdd(totalSum[i], figure);
        }
    }

    if (used == grid.FixedRows()) {
        grid.SetRows(used);
        return true;
    }
    if (bSubTotal)
        closeGroup(false);

    if (bTotal) {
        const int total = nextRow();
        QString *cells = blankRow(total);
        cells[label] = QStringLiteral("合计：");
        // Every column was added to at least once: there is a group row, or a data row.
        for (size_t i = 0; i < summed.size(); ++i)
            cells[summed[i].col] = Vb::NumToText(totalSums[i]);
        grid.SetRows(used);
        // Rates of the totals rather than sums of rates; a sales total of 0 gives a margin
        // rate of 0, a previous value of 0 an increase rate of 100.
        rateCell(grid, total, "PerSumLR", "SumLR", "SumRealPrice", QStringLiteral("0"));
        if (grid.ColIndex(QStringLiteral("PreAmount")) > 0)
            rateCell(grid, total, "PerAmount", "IncAmount", "PreAmount", QStringLiteral("100"));
        if (grid.ColIndex(QStringLiteral("PreSumPrice")) > 0)
            rateCell(grid, total, "PerSumPrice", "IncSumPrice", "PreSumPrice", QStringLiteral("100"));
    }
    grid.SetRows(used);
    return true;
}
