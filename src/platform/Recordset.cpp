#include "DbAdoPrivate.h"

#include <QDateTime>
#include <cstring>
#include <mutex>

// ---------------------------------------------------------------------------------------
// Texts

namespace
{
bool readDigits(const char *t, int len, int &i, int minN, int maxN, int &out)
{
    int n = 0;
    out = 0;
    while (i < len && n < maxN && t[i] >= '0' && t[i] <= '9') {
        out = out * 10 + (t[i] - '0');
        ++i;
        ++n;
    }
    return n >= minN;
}

bool readTime(const char *t, int len, int &i, QTime *time)
{
    int h, mi, s = 0, ms = 0;
    if (!readDigits(t, len, i, 1, 2, h) || i >= len || t[i] != ':')
        return false;
    ++i;
    if (!readDigits(t, len, i, 2, 2, mi))
        return false;
    if (i < len && t[i] == ':') {
        ++i;
        if (!readDigits(t, len, i, 2, 2, s))
            return false;
        if (i < len && (t[i] == '.' || t[i] == ',')) {
            ++i;
            int digits = 0;
            while (i < len && t[i] >= '0' && t[i] <= '9') {
                if (digits < 3)
                    ms = ms * 10 + (t[i] - '0');
                ++digits;
                ++i;
            }
            if (digits == 0)
                return false;
            for (; digits < 3; ++digits)
                ms *= 10;
        }
    }
    *time = QTime(h, mi, s, ms);
    return time->isValid();
}

QString quoteId(const QString &name)
{
    QString r = name;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

bool isIntType(int t)
{
    return t == Recordset::adSmallInt || t == Recordset::adInteger || t == Recordset::adTinyInt
        || t == Recordset::adBigInt;
}

bool isNumberType(int t)
{
    return isIntType(t) || t == Recordset::adSingle || t == Recordset::adDouble || t == Recordset::adCurrency
        || t == Recordset::adNumeric;
}

bool isDateType(int t) { return t == Recordset::adDate || t == Recordset::adDBTimeStamp; }

// A value set on a field becomes what reading that field gives: dates as QDateTime,
// booleans as bool, an empty text in a number or date field as null.
QVariant normalizeFor(int type, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.typeId();
    if (isDateType(type)) {
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            const QDateTime dt = DbAdoText::ParseDateTime(s);
            return dt.isValid() ? QVariant(dt) : v;
        }
        return v;
    }
    if (type == Recordset::adBoolean) {
        if (id == QMetaType::Bool)
            return v;
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s.isEmpty())
                return QVariant();
            if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on"))
                return QVariant(true);
            if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off"))
                return QVariant(false);
            bool ok = false;
            const double d = s.toDouble(&ok);
            return ok ? QVariant(d != 0) : v;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d != 0) : v;
    }
    if (isNumberType(type)) {
        if (id == QMetaType::Bool)
            return QVariant(v.toBool() ? 1 : 0);
        if (id == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QVariant();
        return v;
    }
    return v;
}

enum TokKind { TokWord, TokName, TokString, TokPunct };
struct Tok
{
    TokKind kind;
    QString text;   // as written; names without their quotes
    QString lower;  // text in lower case, for keywords
};

// The top-level tokens of an SQL text (what lies inside parentheses is left out).
QList<Tok> topLevelTokens(const QString &sql)
{
    QList<Tok> out;
    int depth = 0;
    const int n = int(sql.size());
    int i = 0;
    auto add = [&](TokKind k, const QString &t) {
        if (depth == 0)
            out.append(Tok{k, t, t.toLower()});
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    break;
                }
                text += sql[i++];
            }
            ++i;
            add(c == QLatin1Char('\'') ? TokString : TokName, text);
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('.')
                   || c == QLatin1Char('#')) {
            const int s = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')
                             || sql[i] == QLatin1Char('.') || sql[i] == QLatin1Char('#')))
                ++i;
            add(TokWord, sql.mid(s, i - s));
        } else {
            if (c == QLatin1Char('(')) {
                add(TokPunct, QString(c));  // only the outermost one is kept
                ++depth;
            }
            else if (c == QLatin1Char(')'))
                depth = qMax(0, depth - 1);
            else
                add(TokPunct, QString(c));
            ++i;
        }
    }
    return out;
}

bool plainIdentifier(const QString &s)
{
    if (s.isEmpty() || s.size() > 63 || s[0].isDigit())
        return false;
    for (const QChar c : s) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}
}

bool DbAdoText::ParseDateParts(const char *t, int len, QDate *dateOut, QTime *timeOut)
{
    if (!t)
        return false;
    while (len > 0 && t[len - 1] == ' ')
        --len;
    int i = 0;
    while (i < len && t[i] == ' ')
        ++i;
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    if (i + 4 < len && (t[i + 4] == '-' || t[i + 4] == '/')) {
        int y, m, d;
        if (!readDigits(t, len, i, 4, 4, y))
            return false;
        const char sep = t[i++];
        if (!readDigits(t, len, i, 1, 2, m) || i >= len || t[i] != sep)
            return false;
        ++i;
        if (!readDigits(t, len, i, 1, 2, d))
            return false;
        date = QDate(y, m, d);
        if (!date.isValid())
            return false;
        if (i < len) {
            if (t[i] != ' ' && t[i] != 'T')
                return false;
            ++i;
            if (!readTime(t, len, i, &time))
                return false;
        }
    } else if (!readTime(t, len, i, &time)) {
        return false;
    }
    if (i != len)
        return false;
    *dateOut = date;
    *timeOut = time;
    return true;
}

QDateTime DbAdoText::ParseDateTime(const char *t, int len)
{
    QDate date;
    QTime time;
    return ParseDateParts(t, len, &date, &time) ? QDateTime(date, time) : QDateTime();
}

QDateTime DbAdoText::ParseDateTime(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return {};
    }
    const QByteArray b = text.toLatin1();
    return ParseDateTime(b.constData(), int(b.size()));
}

QVariant DbAdoText::BindValue(const QVariant &v, bool server)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        // On the server a quoted '1' or '0' fits boolean and number columns alike, as
        // True and False do in the local-file dialect.
        return server ? QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0")) : v;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate dt = v.toDate();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))) : QVariant();
    }
    case QMetaType::QTime: {
        const QTime tm = v.toTime();
        return tm.isValid() ? QVariant(tm.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    default: return v;
    }
}

QStringList DbAdoText::SplitStatements(const QString &sql)
{
    QStringList out;
    const int n = int(sql.size());
    int start = 0;
    int i = 0;
    bool content = false;  // the piece holds more than blanks and comments
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    auto flush = [&](int end) {
        if (content)
            out.append(sql.mid(start, end - start).trimmed());
        start = end + 1;
        content = false;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            content = true;
            // E'...' strings take backslash escapes.
            const bool backslash = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !identChar(sql[i - 2]));
            ++i;
            while (i < n) {
                if (backslash && sql[i] == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('$') && (i == 0 || !identChar(sql[i - 1]))) {
            // $tag$ ... $tag$
            content = true;
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            if (j < n && sql[j] == QLatin1Char('$') && !(j > i + 1 && sql[i + 1].isDigit())) {
                const QString tag = sql.mid(i, j - i + 1);
                const int close = int(sql.indexOf(tag, j + 1));
                i = close < 0 ? n : close + int(tag.size());
            } else {
                i = j;
            }
        } else if (c == QLatin1Char(';')) {
            flush(i);
            ++i;
        } else {
            if (!c.isSpace())
                content = true;
            ++i;
        }
    }
    flush(n);
    return out;
}

QString DbAdoText::SourceTableOf(const QString &sql)
{
    const QList<Tok> t = topLevelTokens(sql);
    if (t.isEmpty() || t[0].kind != TokWord || t[0].lower != QLatin1String("select"))
        return {};
    int from = -1;
    for (int i = 1; i < t.size(); ++i) {
        if (t[i].kind != TokWord)
            continue;
        const QString &w = t[i].lower;
        if (w == QLatin1String("distinct") || w == QLatin1String("union") || w == QLatin1String("group")
            || w == QLatin1String("join") || w == QLatin1String("having") || w == QLatin1String("intersect")
            || w == QLatin1String("except") || w == QLatin1String("into"))
            return {};
        if (w == QLatin1String("from") && from < 0)
            from = i;
    }
    if (from < 0 || from + 1 >= t.size())
        return {};
    const Tok &table = t[from + 1];
    if ((table.kind != TokWord && table.kind != TokName) || !plainIdentifier(table.text))
        return {};
    const QString name = table.text;
    int k = from + 2;
    auto isWord = [&](int i, const char *w) { return i < t.size() && t[i].kind == TokWord && t[i].lower == QLatin1String(w); };
    auto endsHere = [&](int i) {
        return i >= t.size() || isWord(i, "where") || isWord(i, "order") || isWord(i, "limit")
            || isWord(i, "offset") || (t[i].kind == TokPunct && t[i].text == QLatin1String(";") && i + 1 == t.size());
    };
    if (!endsHere(k)) {
        if (isWord(k, "as"))
            ++k;
        if (k < t.size() && (t[k].kind == TokWord || t[k].kind == TokName))
            ++k;
        if (!endsHere(k))
            return {};
    }
    return name;
}

// ---------------------------------------------------------------------------------------
// Cells

namespace
{
constexpr int kBlockCells = 16384;  // 256 KB of cells
constexpr qsizetype kHeapBlock = 512 * 1024;

// Blocks of closed recordsets wait here for the next one (up to 16 MB of each kind), so
// that opening large recordsets again and again reuses memory that is already mapped
// instead of faulting fresh pages in every time.
struct BlockPool
{
    std::mutex lock;
    std::vector<std::unique_ptr<RsCell[]>> cells;
    std::vector<std::unique_ptr<char[]>> bytes;
};
constexpr size_t kPoolCellBlocks = 64;
constexpr size_t kPoolByteBlocks = 32;

BlockPool &pool()
{
    static BlockPool *p = new BlockPool;  // never destroyed: recordsets may outlive statics
    return *p;
}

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
    clearRows();
    nameSlots.clear();
    cols = columns;
    rowsPerBlock = qMax(1, kBlockCells / qMax(1, columns));
}

RsCell *Recordset::Private::appendRow()
{
    if (slotCount % rowsPerBlock == 0) {
        const size_t size = size_t(rowsPerBlock) * size_t(qMax(1, cols));
        blocks.push_back(size <= size_t(kBlockCells) ? takeCellBlock() : std::make_unique_for_overwrite<RsCell[]>(size));
    }
    const int s = slotCount++;
    if (!identity)
        rowIndex.push_back(s);
    ++rows;
    return blocks.back().get() + qsizetype(s % rowsPerBlock) * cols;
}

void Recordset::Private::removeRow(int r)
{
    if (identity) {
        rowIndex.resize(size_t(rows));
        for (int i = 0; i < rows; ++i)
            rowIndex[size_t(i)] = i;
        identity = false;
    }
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

void Recordset::Private::clearRows()
{
    if (!blocks.empty() || !heapBlocks.empty()) {
        BlockPool &p = pool();
        const std::lock_guard<std::mutex> g(p.lock);
        const bool small = size_t(rowsPerBlock) * size_t(qMax(1, cols)) <= size_t(kBlockCells);
        for (auto &b : blocks) {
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
        return QVariant(c.len ? QString::fromUtf8(heapAt(c.i), c.len) : QString(QLatin1String("")));
    case RsCell::Utf16:
        return QVariant(c.len ? QString(reinterpret_cast<const QChar *>(heapAt(c.i)), c.len) : QString(QLatin1String("")));
    case RsCell::Blob: return QVariant(c.len ? QByteArray(heapAt(c.i), c.len) : QByteArray(""));
    case RsCell::Other: return others.at(qsizetype(c.i));
    case RsCell::Date: {
        const auto it = dateValues.constFind(c.i);
        if (it != dateValues.constEnd())
            return it.value();
        RawValue raw;
        raw.i = c.i;
        const QVariant v(QDateTime(raw.date(), raw.time()));
        if (dateValues.size() < 65536)
            dateValues.insert(c.i, v);
        return v;
    }
    default: return QVariant();
    }
}

bool Recordset::Private::plainDay(qint64 julianDay) const
{
    // Rows in date order ask for one day many times over.
    if (julianDay == lastDay)
        return lastDayPlain;
    const auto it = plainDays.constFind(julianDay);
    if (it != plainDays.constEnd()) {
        lastDay = julianDay;
        lastDayPlain = it.value();
        return lastDayPlain;
    }
    // The day's first and last moments at one offset: no change of the clock between them.
    // Years of other than four digits are written another way.
    const QDate d = QDate::fromJulianDay(julianDay);
    const QTime first(0, 0), last(23, 59, 59, 999);
    const QDateTime a(d, first), b(d, last);
    const bool plain = d.year() >= 1000 && d.year() <= 9999 && a.isValid() && b.isValid() && a.date() == d
                       && a.time() == first && b.date() == d && b.time() == last && a.offsetFromUtc() == b.offsetFromUtc();
    plainDays.insert(julianDay, plain);
    lastDay = julianDay;
    lastDayPlain = plain;
    return plain;
}

RsCell Recordset::Private::heapCell(RsCell::Tag tag, const void *data, qsizetype bytes, qint32 len)
{
    RsCell c{};
    c.tag = tag;
    c.len = len;
    if (bytes <= 0)
        return c;
    qsizetype at = heapUsed + ((tag == RsCell::Utf16) ? (heapUsed & 1) : 0);  // QChars on even places
    if (heapBlocks.empty() || at + bytes > heapCap) {
        const qsizetype size = qMax(kHeapBlock, bytes);
        heapBlocks.push_back(size == kHeapBlock ? takeByteBlock() : std::make_unique_for_overwrite<char[]>(size_t(size)));
        heapSizes.push_back(size);
        heapCap = size;
        at = 0;
    }
    std::memcpy(heapBlocks.back().get() + at, data, size_t(bytes));
    heapUsed = at + bytes;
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
    c.i = others.size();
    others.append(v);
    return c;
}

// ---------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset() : m_d(std::make_unique<Private>()) {}
Recordset::~Recordset() = default;

int Recordset::FieldCount() const { return m_d->cols; }

QString Recordset::FieldName(int index) const
{
    return index >= 0 && index < m_d->cols ? m_d->fields[index].name : QString();
}

int Recordset::FieldType(int index) const
{
    return index >= 0 && index < m_d->cols ? m_d->fields[index].type : int(adEmpty);
}

namespace
{
// A hash that letter case of ASCII names does not change; other characters count as one.
size_t foldedNameHash(QStringView s, bool *nonAscii)
{
    size_t h = 0;
    for (const QChar c : s) {
        char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z') {
            u += 'a' - 'A';
        } else if (u >= 0x80) {
            *nonAscii = true;
            u = 0x80;
        }
        h = h * 31 + u;
    }
    return h ^ (h >> 17);
}
}  // namespace

void Recordset::Private::buildNameIndex()
{
    size_t size = 8;
    while (size < size_t(cols) * 2)
        size *= 2;
    nameSlots.assign(size, -1);
    nameTwins = false;
    nameNonAscii = false;
    for (int f = 0; f < cols; ++f) {
        const QString &name = fields[f].name;
        for (size_t i = foldedNameHash(name, &nameNonAscii) & (size - 1);; i = (i + 1) & (size - 1)) {
            const int at = nameSlots[i];
            if (at < 0) {
                nameSlots[i] = f;
                break;
            }
            if (fields[at].name.compare(name, Qt::CaseInsensitive) == 0) {
                nameTwins = true;
                break;
            }
        }
    }
}

// The first field of exactly that name, else the first whose name differs only in case.
int Recordset::Private::scanFieldNames(const QString &name) const
{
    for (int i = 0; i < cols; ++i)
        if (fields[i].name == name)
            return i;
    for (int i = 0; i < cols; ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::FieldIndex(const QString &name) const
{
    Private *p = m_d.get();
    if (p->cols <= 0)
        return -1;
    if (p->nameSlots.empty())
        p->buildNameIndex();
    const size_t mask = p->nameSlots.size() - 1;
    bool nonAscii = false;
    for (size_t i = foldedNameHash(name, &nonAscii) & mask;; i = (i + 1) & mask) {
        const int f = p->nameSlots[i];
        if (f < 0)
            break;
        const QString &fieldName = p->fields[f].name;
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return p->nameTwins && fieldName != name ? p->scanFieldNames(name) : f;
    }
    return nonAscii || p->nameNonAscii ? p->scanFieldNames(name) : -1;
}

QStringList Recordset::FieldNames() const
{
    QStringList r;
    for (const RsField &f : m_d->fields)
        r.append(f.name);
    return r;
}

QVariant Recordset::Value(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0) {
        m_d->lastError = QStringLiteral("字段不存在：") + name;
        return {};
    }
    return Value(i);
}

QVariant Recordset::Value(int index) const
{
    const Private *p = m_d.get();
    if (index < 0 || index >= p->cols || p->pos < 0 || p->pos >= p->rows)
        return {};
    return p->value(p->pos, index);
}

namespace
{
Recordset::RawValue rawOf(const Recordset::Private *p, const RsCell &c, const char *heapText)
{
    Recordset::RawValue v;
    switch (c.tag) {
    case RsCell::Date:
        v.kind = p->plainDay(c.i / Recordset::RawValue::kMsPerDay) ? Recordset::RawValue::Date : Recordset::RawValue::Other;
        v.i = c.i;
        break;
    case RsCell::Null: break;
    case RsCell::Int:
    case RsCell::Int64:
        v.kind = Recordset::RawValue::Int;
        v.i = c.i;
        break;
    case RsCell::Double:
        v.kind = Recordset::RawValue::Double;
        v.d = c.d;
        break;
    case RsCell::Utf8:
    case RsCell::Utf16:
        v.kind = c.tag == RsCell::Utf8 ? Recordset::RawValue::Utf8 : Recordset::RawValue::Utf16;
        v.len = c.len;
        v.text = c.len ? heapText : "";
        break;
    default: v.kind = Recordset::RawValue::Other; break;
    }
    return v;
}
}

Recordset::RawValue Recordset::Raw(int index) const
{
    const Private *p = m_d.get();
    if (index < 0 || index >= p->cols || p->pos < 0 || p->pos >= p->rows)
        return RawValue();
    const RsCell &c = p->row(p->pos)[index];
    const bool text = (c.tag == RsCell::Utf8 || c.tag == RsCell::Utf16) && c.len;
    return rawOf(p, c, text ? p->heapAt(c.i) : nullptr);
}

void Recordset::RawFields(const int *fields, int count, RawValue *out) const
{
    const Private *p = m_d.get();
    const bool onRow = p->pos >= 0 && p->pos < p->rows;
    const RsCell *row = onRow ? p->row(p->pos) : nullptr;
    for (int i = 0; i < count; ++i) {
        const int index = fields[i];
        if (!row || index < 0 || index >= p->cols) {
            out[i] = RawValue();
            continue;
        }
        const RsCell &c = row[index];
        const bool text = (c.tag == RsCell::Utf8 || c.tag == RsCell::Utf16) && c.len;
        out[i] = rawOf(p, c, text ? p->heapAt(c.i) : nullptr);
    }
}

bool Recordset::SetValue(const QString &name, const QVariant &v)
{
    const int i = FieldIndex(name);
    if (i < 0) {
        m_d->lastError = QStringLiteral("字段不存在：") + name;
        return false;
    }
    return SetValue(i, v);
}

bool Recordset::SetValue(int index, const QVariant &v)
{
    Private *p = m_d.get();
    if (!p->open || index < 0 || index >= p->cols) {
        p->lastError = p->open ? QStringLiteral("字段不存在：%1").arg(index) : QStringLiteral("记录集已关闭");
        return false;
    }
    if (p->pos < 0 || p->pos >= p->rows) {
        p->lastError = QStringLiteral("当前没有记录");
        return false;
    }
    if (p->editMode == 0) {
        const RsCell *r = p->row(p->pos);
        p->editMode = 1;
        p->original = QVector<RsCell>(r, r + p->cols);
        p->dirty.fill(false, p->cols);
    }
    p->setValue(p->pos, index, normalizeFor(p->fields[index].type, v));
    p->dirty.setBit(index);
    return true;
}

int Recordset::RecordCount() const { return m_d->rows; }
bool Recordset::Eof() const { return m_d->rows == 0 || m_d->pos >= m_d->rows; }
bool Recordset::Bof() const { return m_d->rows == 0 || m_d->pos < 0; }

int Recordset::AbsolutePosition() const
{
    return m_d->pos >= 0 && m_d->pos < m_d->rows ? m_d->pos + 1 : 0;
}

namespace
{
// Moving off a row that is being edited saves it first, as ADO does.
void savePending(Recordset *rs)
{
    if (rs->IsEditing())
        rs->Update();
}
}

void Recordset::MoveFirst()
{
    savePending(this);
    m_d->afterDelete = false;
    m_d->pos = 0;
}

void Recordset::MoveNext()
{
    savePending(this);
    if (m_d->afterDelete) {
        m_d->afterDelete = false;
        return;
    }
    if (m_d->pos < m_d->rows)
        ++m_d->pos;
}

void Recordset::MovePrevious()
{
    savePending(this);
    m_d->afterDelete = false;
    if (m_d->pos >= 0)
        --m_d->pos;
}

void Recordset::MoveLast()
{
    savePending(this);
    m_d->afterDelete = false;
    m_d->pos = qMax(0, m_d->rows - 1);
}

void Recordset::Move(int absolute1Based)
{
    savePending(this);
    m_d->afterDelete = false;
    m_d->pos = qBound(-1, absolute1Based - 1, m_d->rows);
}

void Recordset::AddNew()
{
    Private *p = m_d.get();
    if (!p->open) {
        p->lastError = QStringLiteral("记录集已关闭");
        return;
    }
    if (p->editMode != 0)
        Update();
    if (p->editMode != 0)
        CancelUpdate();  // the pending row could not be saved; its error stays in LastError
    p->afterDelete = false;
    p->posBeforeAdd = p->pos;
    RsCell *r = p->appendRow();
    std::fill(r, r + p->cols, RsCell{});
    p->pos = p->rows - 1;
    p->editMode = 2;
    p->original.clear();
    p->dirty.fill(false, p->cols);
}

void Recordset::CancelUpdate()
{
    Private *p = m_d.get();
    if (p->editMode == 2) {
        p->dropLastRow();
        p->pos = qBound(0, p->posBeforeAdd, p->rows);
    } else if (p->editMode == 1 && p->pos >= 0 && p->pos < p->rows) {
        std::copy(p->original.cbegin(), p->original.cend(), p->row(p->pos));
    }
    p->editMode = 0;
    p->original.clear();
    p->dirty.clear();
}

bool Recordset::IsEditing() const { return m_d->editMode != 0; }

namespace
{
DbAdo::Private *liveDb(Recordset::Private *p, DbAdo::Private *dp)
{
    if (!dp || p->alive.expired()) {
        p->lastError = QStringLiteral("记录集的数据库连接已关闭");
        return nullptr;
    }
    return dp;
}

bool resolveSource(Recordset::Private *p, DbAdo::Private *dp)
{
    if (p->sourceResolved)
        return true;
    if (p->sourceTable.isEmpty()) {
        p->lastError = QStringLiteral("记录集不是单表查询，不能写回");
        return false;
    }
    QString real;
    QStringList columns;
    if (!dp->tableInfo(p->sourceTable, &real, &columns)) {
        p->lastError = QStringLiteral("找不到要写回的表：") + p->sourceTable;
        return false;
    }
    p->tableName = real;
    p->fieldColumn = QVector<QString>(p->cols);
    p->idField = -1;
    p->idColumn.clear();
    for (const QString &c : columns) {
        if (c.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            p->idColumn = c;
    }
    for (int i = 0; i < p->cols; ++i) {
        for (const QString &c : columns) {
            if (c.compare(p->fields[i].name, Qt::CaseInsensitive) == 0) {
                p->fieldColumn[i] = c;
                if (c == p->idColumn && p->idField < 0)
                    p->idField = i;
                break;
            }
        }
    }
    p->sourceResolved = true;
    return true;
}
}

bool Recordset::Update()
{
    Private *p = m_d.get();
    p->lastError.clear();
    if (!p->open) {
        p->lastError = QStringLiteral("记录集已关闭");
        return false;
    }
    if (p->editMode == 0)
        return true;
    DbAdo::Private *dp = liveDb(p, p->db && !p->alive.expired() ? p->db->d.get() : nullptr);
    if (!dp || !resolveSource(p, dp))
        return false;
    const int pos = p->pos;

    if (p->editMode == 2) {
        QStringList cols;
        QStringList marks;
        QVariantList vals;
        for (int i = 0; i < p->cols; ++i) {
            const QVariant v = p->value(pos, i);
            if (!p->fieldColumn[i].isEmpty() && v.isValid()) {
                cols.append(quoteId(p->fieldColumn[i]));
                marks.append(QStringLiteral("?"));
                vals.append(v);
            }
        }
        QString sql = QStringLiteral("INSERT INTO ") + quoteId(p->tableName);
        if (cols.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (!p->idColumn.isEmpty())
            sql += QStringLiteral(" RETURNING ") + quoteId(p->idColumn);
        Private out;
        if (!dp->run(sql, &vals, &out)) {
            p->lastError = dp->lastError;
            return false;
        }
        if (p->idField >= 0 && out.rows > 0 && out.cols > 0)
            p->setValue(pos, p->idField, normalizeFor(p->fields[p->idField].type, out.value(0, 0)));
    } else {
        if (p->idField < 0) {
            p->lastError = QStringLiteral("记录集没有ID字段，不能写回表 ") + p->tableName;
            return false;
        }
        QStringList sets;
        QVariantList vals;
        for (int i = 0; i < p->cols; ++i) {
            if (p->dirty.testBit(i) && !p->fieldColumn[i].isEmpty()) {
                sets.append(quoteId(p->fieldColumn[i]) + QStringLiteral(" = ?"));
                vals.append(p->value(pos, i));
            }
        }
        if (!sets.isEmpty()) {
            const QVariant key = p->dirty.testBit(p->idField) ? p->decode(p->original[p->idField])
                                                              : p->value(pos, p->idField);
            if (!key.isValid()) {
                p->lastError = QStringLiteral("记录的ID为空，不能写回");
                return false;
            }
            vals.append(key);
            const QString sql = QStringLiteral("UPDATE ") + quoteId(p->tableName) + QStringLiteral(" SET ")
                + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + quoteId(p->idColumn)
                + QStringLiteral(" = ?");
            if (!dp->run(sql, &vals, nullptr)) {
                p->lastError = dp->lastError;
                return false;
            }
            if (dp->rowsAffected == 0) {
                p->lastError = QStringLiteral("要保存的记录已不存在，可能已被其他用户删除");
                return false;
            }
        }
    }
    p->editMode = 0;
    p->original.clear();
    p->dirty.clear();
    return true;
}

bool Recordset::Delete()
{
    Private *p = m_d.get();
    p->lastError.clear();
    if (!p->open || p->pos < 0 || p->pos >= p->rows) {
        p->lastError = p->open ? QStringLiteral("当前没有记录") : QStringLiteral("记录集已关闭");
        return false;
    }
    if (p->editMode == 2) {
        CancelUpdate();
        return true;
    }
    if (p->editMode == 1)
        CancelUpdate();
    DbAdo::Private *dp = liveDb(p, p->db && !p->alive.expired() ? p->db->d.get() : nullptr);
    if (!dp || !resolveSource(p, dp))
        return false;
    if (p->idField < 0) {
        p->lastError = QStringLiteral("记录集没有ID字段，不能删除表 ") + p->tableName + QStringLiteral(" 的记录");
        return false;
    }
    const QVariant key = p->value(p->pos, p->idField);
    if (!key.isValid()) {
        p->lastError = QStringLiteral("记录的ID为空，不能删除");
        return false;
    }
    const QVariantList vals{key};
    if (!dp->run(QStringLiteral("DELETE FROM ") + quoteId(p->tableName) + QStringLiteral(" WHERE ")
                     + quoteId(p->idColumn) + QStringLiteral(" = ?"),
                 &vals, nullptr)) {
        p->lastError = dp->lastError;
        return false;
    }
    p->removeRow(p->pos);
    p->afterDelete = true;
    return true;
}

QString Recordset::SourceTable() const { return m_d->sourceTable; }
QString Recordset::LastError() const { return m_d->lastError; }

void Recordset::Close()
{
    Private *p = m_d.get();
    p->open = false;
    p->clearRows();
    p->fields.clear();
    p->nameSlots.clear();
    p->cols = 0;
    p->pos = 0;
    p->editMode = 0;
    p->original.clear();
    p->dirty.clear();
    p->sourceResolved = false;
    p->fieldColumn.clear();
}

bool Recordset::IsOpen() const { return m_d->open; }

// ---------------------------------------------------------------------------------------
// Field

QString Recordset::Field::Name() const { return m_rs->FieldName(m_index); }
int Recordset::Field::Type() const { return m_rs->FieldType(m_index); }
QVariant Recordset::Field::Value() const { return m_rs->Value(m_index); }

void Recordset::Field::SetValue(const QVariant &v)
{
    if (m_index < 0) {
        m_rs->d()->lastError = QStringLiteral("字段不存在");
        return;
    }
    m_rs->SetValue(m_index, v);
}

void Recordset::Field::AppendChunk(const QByteArray &bytes)
{
    if (m_index < 0) {
        m_rs->d()->lastError = QStringLiteral("字段不存在");
        return;
    }
    Recordset::Private *p = m_rs->d();
    // The first chunk of an edit replaces the value; further chunks append to it.
    const bool continuing = p->editMode != 0 && m_index < p->dirty.size() && p->dirty.testBit(m_index);
    if (continuing)
        m_rs->SetValue(m_index, m_rs->Value(m_index).toByteArray() + bytes);
    else
        m_rs->SetValue(m_index, bytes);
}
