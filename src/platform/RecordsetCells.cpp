// A recordset's cells: rows kept in pooled blocks of 16-byte cells, texts and blobs on a byte
// heap, and values encoded into and decoded from cells.

#include "DbAdoPrivate.h"
#include "StoredValue.h"

#include <QDateTime>
#include <cstring>
#include <mutex>

namespace
{
constexpr int kBlockCells = 16384;  // 256 KB of cells
constexpr qsizetype kHeapBlock = 512 * 1024;

// Blocks of closed recordsets wait here for the next one (up to 16 MB of each kind), so
// that opening large recordsets again and again reuses memory that is already mapped
// instead of faulting fresh pages in every time.
struct BlockPool
{
    // Guards both lists, as recordsets on different threads share the one pool.
    std::mutex lock;
    std::vector<std::unique_ptr<RsCell[]>> cells;
    std::vector<std::unique_ptr<char[]>> bytes;
};
// 64 blocks of 256 KB and 32 blocks of 512 KB come to 16 MB each.
constexpr size_t kPoolCellBlocks = 64;
constexpr size_t kPoolByteBlocks = 32;

BlockPool &pool()
{
    static BlockPool *p = new BlockPool;  // never destroyed: recordsets may outlive statics
    return *p;
}

// The block is not cleared: it holds an earlier recordset's cells or uninitialised memory, so a
// cell must be written before it is read. The lock covers only the pool and is released before new
// memory is allocated.
std::unique_ptr<RsCell[]> takeCellBlock()
{
    {
        BlockPool &p = pool();
        const std::lock_guard<std::mutex> g(p.lock);
        if (!p.cells.empty()) {
            std::unique_ptr<RsCell[]> b = std::move(p.cells.back());
            p.cells.pop_back();
            return b;
        }
    }
    return std::make_unique_for_overwrite<RsCell[]>(size_t(kBlockCells));
}

std::unique_ptr<char[]> takeByteBlock()
{
    {
        BlockPool &p = pool();
        const std::lock_guard<std::mutex> g(p.lock);
        if (!p.bytes.empty()) {
            std::unique_ptr<char[]> b = std::move(p.bytes.back());
            p.bytes.pop_back();
            return b;
        }
    }
    return std::make_unique_for_overwrite<char[]>(size_t(kHeapBlock));
}
}

void Recordset::Private::startRows(int columns)
{
    // Comes first because clearRows needs the old column count and rowsPerBlock to judge the old
    // blocks' size.
    clearRows();
    nameSlots.clear();
    cols = columns;
    // Rows never straddle two blocks. With 20 columns a block takes 819 rows and leaves 4 cells
    // unused; with more than 16384 columns each row gets a block of its own.
    rowsPerBlock = qMax(1, kBlockCells / qMax(1, columns));
}

RsCell *Recordset::Private::appendRow()
{
    if (slotCount % rowsPerBlock == 0) {
        const size_t size = size_t(rowsPerBlock) * size_t(qMax(1, cols));
        // Only the standard size comes from the pool; a wider row is allocated to measure.
        blocks.push_back(size <= size_t(kBlockCells) ? takeCellBlock() : std::make_unique_for_overwrite<RsCell[]>(size));
    }
    const int s = slotCount++;
    // While identity holds, a row's number is its slot and no list is kept.
    if (!identity)
        rowIndex.push_back(s);
    ++rows;
    return blocks.back().get() + qsizetype(s % rowsPerBlock) * cols;
}

void Recordset::Private::removeRow(int r)
{
    // The first removal writes out the row-to-slot list that identity had stood for.
    if (identity) {
        rowIndex.resize(size_t(rows));
        for (int i = 0; i < rows; ++i)
            rowIndex[size_t(i)] = i;
        identity = false;
    }
    // Only the numbering changes; the cells stay in their slot. Removing row 1 of four leaves
    // slots 0, 2, 3 as rows 0, 1, 2.
    rowIndex.erase(rowIndex.begin() + r);
    --rows;
}

void Recordset::Private::dropLastRow()
{
    if (identity)
        --slotCount;  // the last row holds the last slot
    else
        rowIndex.pop_back();
    --rows;
}

// Ends the life of every text pointer Raw has handed out, as the heap blocks go to the pool or are
// freed.
void Recordset::Private::clearRows()
{
    if (!blocks.empty() || !heapBlocks.empty()) {
        BlockPool &p = pool();
        const std::lock_guard<std::mutex> g(p.lock);
        // Blocks made for very wide rows are not pooled, because takeCellBlock promises one fixed
        // size.
        const bool small = size_t(rowsPerBlock) * size_t(qMax(1, cols)) <= size_t(kBlockCells);
        for (auto &b : blocks) {
            // Blocks the full pool does not take stay in the list and are freed by the clear
            // below.
            if (small && p.cells.size() < kPoolCellBlocks)
                p.cells.push_back(std::move(b));
        }
        for (size_t i = 0; i < heapBlocks.size(); ++i) {
            if (heapSizes[i] == kHeapBlock && p.bytes.size() < kPoolByteBlocks)
                p.bytes.push_back(std::move(heapBlocks[i]));
        }
    }
    blocks.clear();
    rowIndex.clear();
    identity = true;
    slotCount = 0;
    rows = 0;
    heapBlocks.clear();
    heapSizes.clear();
    heapUsed = heapCap = 0;
    others.clear();
    dateValues.clear();
}

QVariant Recordset::Private::decode(const RsCell &c) const
{
    switch (c.tag) {
    case RsCell::Int: return QVariant(int(c.i));
    case RsCell::Int64: return QVariant(qlonglong(c.i));
    case RsCell::Double: return QVariant(c.d);
    case RsCell::Bool: return QVariant(c.i != 0);
    case RsCell::Utf8:
        // Built from "" so that the text is empty but not null, which keeps it apart from a Null
        // cell.
        return QVariant(c.len ? Utf8Exact(heapAt(c.i), c.len) : QString(QLatin1String("")));
    case RsCell::Utf16:
        return QVariant(c.len ? QString(reinterpret_cast<const QChar *>(heapAt(c.i)), c.len) : QString(QLatin1String("")));
    case RsCell::Blob: return QVariant(c.len ? QByteArray(heapAt(c.i), c.len) : QByteArray(""));
    case RsCell::Other: return others.at(qsizetype(c.i));
    case RsCell::Date: {
        // Equal dates share one QVariant, as making a QDateTime from local time is costly. This
        // makes decode write to shared state, so date cells must not be decoded from several
        // threads.
        const auto it = dateValues.constFind(c.i);
        if (it != dateValues.constEnd())
            return it.value();
        RawValue raw;
        raw.i = c.i;
        const QVariant v(QDateTime(raw.date(), raw.time()));
        // Past 65536 different dates the cache stops growing, and further ones are made anew at
        // each read.
        if (dateValues.size() < 65536)
            dateValues.insert(c.i, v);
        return v;
    }
    default: return QVariant();
    }
}

bool Recordset::PlainDays::operator()(qint64 julianDay)
{
    if (julianDay == m_lastDay)
        return m_lastPlain;
    const auto it = m_days.constFind(julianDay);
    if (it != m_days.constEnd()) {
        m_lastPlain = it.value();
    } else {
        // The day's first and last moments at one offset: no change of the clock between
        // them. Years of other than four digits are written another way.
        const QDate d = QDate::fromJulianDay(julianDay);
        const QTime first(0, 0), last(23, 59, 59, 999);
        const QDateTime a(d, first), b(d, last);
        // A time the clock skips reads back changed, which the date and time comparisons catch.
        // Different offsets catch a change in between: a day starting at +01:00 and ending at
        // +02:00 is not plain.
        m_lastPlain = d.year() >= 1000 && d.year() <= 9999 && a.isValid() && b.isValid() && a.date() == d
                      && a.time() == first && b.date() == d && b.time() == last && a.offsetFromUtc() == b.offsetFromUtc();
        m_days.insert(julianDay, m_lastPlain);
    }
    m_lastDay = julianDay;
    return m_lastPlain;
}

RsCell Recordset::Private::heapCell(RsCell::Tag tag, const void *data, qsizetype bytes, qint32 len)
{
    RsCell c{};
    c.tag = tag;
    c.len = len;
    // An empty value takes no heap space; its tag and a length of 0 say it all.
    if (bytes <= 0)
        return c;
    // An odd start is moved up by one byte: 7 becomes 8.
    qsizetype at = heapUsed + ((tag == RsCell::Utf16) ? (heapUsed & 1) : 0);  // QChars on even places
    // A value never spans two blocks, so one pointer reaches all of it. What is left of the
    // current block is given up, and a value over 512 KB gets a block of its own size.
    if (heapBlocks.empty() || at + bytes > heapCap) {
        const qsizetype size = qMax(kHeapBlock, bytes);
        heapBlocks.push_back(size == kHeapBlock ? takeByteBlock() : std::make_unique_for_overwrite<char[]>(size_t(size)));
        heapSizes.push_back(size);
        heapCap = size;
        at = 0;
    }
    std::memcpy(heapBlocks.back().get() + at, data, size_t(bytes));
    heapUsed = at + bytes;
    // The block number sits above bit 40 and the offset below it: offset 16 in the third block is
    // (2 << 40) | 16.
    c.i = (qint64(heapBlocks.size() - 1) << 40) | at;
    return c;
}

RsCell Recordset::Private::encode(const QVariant &v, bool packed)
{
    RsCell c{};
    if (!v.isValid() || v.isNull())
        return c;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Small integer types all read back as int, and the wider ones below as qlonglong,
        // whatever type came in.
        c.tag = RsCell::Int;
        c.i = v.toInt();
        return c;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        c.tag = RsCell::Int64;
        c.i = v.toLongLong();
        return c;
    case QMetaType::Double:
    case QMetaType::Float:
        c.tag = RsCell::Double;
        c.d = v.toDouble();
        return c;
    case QMetaType::Bool:
        c.tag = RsCell::Bool;
        c.i = v.toBool();
        return c;
    case QMetaType::QString:
        // Unpacked texts and blobs fall through to the others list, so Raw reports them as Other
        // and not as text.
        if (packed) {
            const QString &s = *static_cast<const QString *>(v.constData());
            return heapCell(RsCell::Utf16, s.constData(), s.size() * qsizetype(sizeof(QChar)), qint32(s.size()));
        }
        break;
    case QMetaType::QByteArray:
        if (packed) {
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            return heapCell(RsCell::Blob, b.constData(), b.size(), qint32(b.size()));
        }
        break;
    default: break;
    }
    c.tag = RsCell::Other;
    // The index is taken before the append, so it points at the value about to be added.
    c.i = others.size();
    others.append(v);
    return c;
}
