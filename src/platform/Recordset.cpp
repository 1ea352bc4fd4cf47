/*
 * Holds the behaviour of an open recordset: it finds fields by name, moves a position over rows
 * kept in memory, lets the current row be edited there, and writes that edit to the source table.
 * The shared state is the 0-based position, editMode (0 none, 1 changed row, 2 added row), the
 * saved original cells and one dirty bit per field. The first SetValue on a row saves its cells,
 * Update turns the edit into an UPDATE or INSERT and ends it, and CancelUpdate undoes it. The
 * source table and its ID column are worked out at the first write and then reused. An Update that
 * fails leaves its reason in lastError and the edit open.
 */
#include "DbAdoPrivate.h"
#include "DbErrors.h"
#include "StoredValue.h"

#include <QDateTime>
#include <cstring>
#include <limits>
#include <mutex>

namespace
{
// Quotes inside the name are doubled, so the name stays one identifier in the SQL: a"b becomes
// "a""b".
QString quoteId(const QString &name)
{
    QString r = name;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// normalizeFor keeps a blank text as given for these types only. Currency and numeric fields are
// not among them, so a blank text there becomes null.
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
// booleans as bool, an empty text in a date or fractional number field as null. A
// whole-number field keeps a text as given, to be read as the server reads it when the row is
// written (an empty text is no number); a null text is null, as the server's driver binds it.
QVariant normalizeFor(int type, const QVariant &v)
{
    // Every kind of null leaves here as an invalid QVariant, so later code such as the INSERT in
    // Update needs only isValid to tell whether there is a value.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.typeId();
    if (isDateType(type)) {
        // A day alone gets the time 00:00, so the field reads back as a QDateTime like the other
        // dates.
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            const QDateTime dt = DbAdoText::ParseDateTime(s);
            // Text that does not parse as a date is kept as it was given, so the date check in
            // Update judges what was entered rather than a silent null.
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
            // Any other text counts as a number if it reads as one: "0" and "0.0" give false, "-1"
            // gives true. Text that is no number, such as "maybe", is kept unchanged.
            bool ok = false;
            const double d = s.toDouble(&ok);
            return ok ? QVariant(d != 0) : v;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d != 0) : v;
    }
    if (isNumberType(type)) {
        // Stored as 1 or 0, because a bool would get a Bool cell and read back as a bool from a
        // number field.
        if (id == QMetaType::Bool)
            return QVariant(v.toBool() ? 1 : 0);
        // A cell keeps a signed 64-bit number: one past it is kept as its digits, for the save
        // to refuse as given rather than store it turned.
        if ((id == QMetaType::ULongLong || id == QMetaType::ULong) && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(QString::number(v.toULongLong()));
        if (id == QMetaType::QString) {
            // The type check above makes this cast valid, and it looks at the text without copying
            // it.
            const QString &text = *static_cast<const QString *>(v.constData());
            // In Qt 6 a QVariant holding a null QString is not null itself, so the test at the top
            // lets it through and it is caught here. Two blanks become null in an adDouble field
            // but stay as text in an adInteger field.
            if (isIntType(type) ? text.isNull() : text.trimmed().isEmpty())
                return QVariant();
        }
        return v;
    }
    return v;
}
}

// ---------------------------------------------------------------------------------------
// Recordset

Recordset::Recordset() : m_d(std::make_unique<Private>()) {}
// Defined here because the header only declares Private, and unique_ptr needs the complete type to
// delete it.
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
    // "ID" and "id" both give 105 * 31 + 100 = 3355, so they start at the same slot, number 3 in a
    // table of 8.
    size_t h = 0;
    for (const QChar c : s) {
        char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z') {
            u += 'a' - 'A';
        } else if (u >= 0x80) {
            *nonAscii = true;
            // Qt's caseless compare can match characters that this hash keeps apart: the Kelvin
            // sign U+212A equals k there but counts as 0x80 here. The flag tells the caller that a
            // miss in the table proves nothing for such a name.
            u = 0x80;
        }
        h = h * 31 + u;
    }
    // Brings the high bits down into the low ones, since the lookup mask keeps only the low bits.
    return h ^ (h >> 17);
}
}  // namespace

void Recordset::Private::buildNameIndex()
{
    // The size is a power of two, so size - 1 works as a mask, and at least twice the field count,
    // so free slots remain and each probe ends at a -1. Five fields give 16 slots.
    size_t size = 8;
    while (size < size_t(cols) * 2)
        size *= 2;
    nameSlots.assign(size, -1);
    nameTwins = false;
    nameNonAscii = false;
    for (int f = 0; f < cols; ++f) {
        const QString &name = fields[f].name;
        // Linear probing: a taken slot sends the search to the next one, wrapping at the end of
        // the table. FieldIndex must walk the same way to find what is placed here.
        for (size_t i = foldedNameHash(name, &nameNonAscii) & (size - 1);; i = (i + 1) & (size - 1)) {
            const int at = nameSlots[i];
            if (at < 0) {
                nameSlots[i] = f;
                break;
            }
            if (fields[at].name.compare(name, Qt::CaseInsensitive) == 0) {
                // A later field whose name differs at most in case gets no slot of its own. The
                // flag sends FieldIndex to the full scan when the field found is not an exact
                // match.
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
    // The index is built at the first lookup and again after startRows or Close has emptied it.
    // That makes this const method write to the shared state, so a first lookup must not run in
    // two threads at once.
    if (p->nameSlots.empty())
        p->buildNameIndex();
    const size_t mask = p->nameSlots.size() - 1;
    bool nonAscii = false;
    for (size_t i = foldedNameHash(name, &nonAscii) & mask;; i = (i + 1) & mask) {
        const int f = p->nameSlots[i];
        if (f < 0)
            break;
        const QString &fieldName = p->fields[f].name;
        // The slot holds the first of several names that differ only in case. With fields "Name"
        // and "name", asking for "name" finds slot 0's field inexactly, and the scan then gives 1;
        // asking for "NAME" gives 0.
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return p->nameTwins && fieldName != name ? p->scanFieldNames(name) : f;
    }
    // Between plain ASCII names a miss is final. With other characters on either side, equal names
    // may have hashed apart, so the scan decides.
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
    // Being off the rows or out of range gives an invalid value and leaves lastError alone, unlike
    // the lookup by name.
    if (index < 0 || index >= p->cols || p->pos < 0 || p->pos >= p->rows)
        return {};
    return p->value(p->pos, index);
}

namespace
{
// plainDay tells whether a day keeps one offset from the zone (see Recordset::Private::plainDay).
template <class PlainDay>
Recordset::RawValue rawOf(const RsCell &c, const char *heapText, PlainDay &&plainDay)
{
    Recordset::RawValue v;
    switch (c.tag) {
    case RsCell::Date:
        // On a day when the zone's clock changes, the stored time may not be the one a QDateTime
        // shows, so the cell is given as Other and the caller reads it through Value.
        v.kind = plainDay(c.i / Recordset::RawValue::kMsPerDay) ? Recordset::RawValue::Date : Recordset::RawValue::Other;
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
        // An empty text has no place on the heap, so it points at a literal: text is then never
        // null for a text kind, and null stays a kind of its own.
        v.text = c.len ? heapText : "";
        break;
    default: v.kind = Recordset::RawValue::Other; break;
    }
    return v;
}

template <class PlainDay>
Recordset::RawValue rawOf(const RsCell &c, const Recordset::Private *p, PlainDay &&plainDay)
{
    // Only a non-empty text keeps a heap position in c.i. For other tags c.i is a number, a date
    // or an index, which must not go to heapAt.
    const bool text = (c.tag == RsCell::Utf8 || c.tag == RsCell::Utf16) && c.len;
    return rawOf(c, text ? p->heapAt(c.i) : nullptr, plainDay);
}
}

Recordset::RawValue Recordset::Raw(int index) const
{
    const Private *p = m_d.get();
    if (index < 0 || index >= p->cols || p->pos < 0 || p->pos >= p->rows)
        return RawValue();
    return rawOf(p->row(p->pos)[index], p, [p](qint64 day) { return p->plainDay(day); });
}

void Recordset::RawFields(const int *fields, int count, RawValue *out) const
{
    const Private *p = m_d.get();
    const bool onRow = p->pos >= 0 && p->pos < p->rows;
    const RsCell *row = onRow ? p->row(p->pos) : nullptr;
    for (int i = 0; i < count; ++i) {
        const int index = fields[i];
        // Each out[i] is overwritten even when there is no row or no such field, so a caller may
        // reuse the array from row to row without stale values.
        if (!row || index < 0 || index >= p->cols) {
            out[i] = RawValue();
            continue;
        }
        out[i] = rawOf(row[index], p, [p](qint64 day) { return p->plainDay(day); });
    }
}

// Keeps a bare pointer to the recordset's data, so the recordset must outlive the reader. The day
// cache in m_days belongs to the reader, which is why each thread needs its own.
Recordset::RawReader::RawReader(const Recordset &rs) : m_p(rs.m_d.get()) {}

void Recordset::RawReader::Fields(int record, const int *fields, int count, RawValue *out)
{
    const Private *p = m_p;
    const RsCell *row = record >= 0 && record < p->rows ? p->row(record) : nullptr;
    for (int i = 0; i < count; ++i) {
        const int index = fields[i];
        out[i] = row && index >= 0 && index < p->cols ? rawOf(row[index], p, m_days) : RawValue();
    }
}

QVariant Recordset::RawReader::Value(int record, int field) const
{
    const Private *p = m_p;
    if (record < 0 || record >= p->rows || field < 0 || field >= p->cols)
        return {};
    const RsCell &c = p->row(record)[field];
    // decode only reads for the other tags, but for a date it may add to the recordset's shared
    // cache, which several threads must not do together.
    if (c.tag != RsCell::Date)
        return p->decode(c);
    // Made here rather than taken from the recordset's dates, which only its own thread keeps.
    RawValue raw;
    // The kind may stay Null, as date() and time() look at i alone.
    raw.i = c.i;
    return QVariant(QDateTime(raw.date(), raw.time()));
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
    // The first change of a row saves its cells, which CancelUpdate copies back and from which
    // Update takes the old ID. An added row (editMode 2) skips this, since cancelling drops it
    // whole.
    if (p->editMode == 0) {
        const RsCell *r = p->row(p->pos);
        p->editMode = 1;
        p->original = QVector<RsCell>(r, r + p->cols);
        p->dirty.fill(false, p->cols);
    }
    p->setValue(p->pos, index, normalizeFor(p->fields[index].type, v));
    // The field is marked even when the new value equals the old one, so Update writes it all the
    // same.
    p->dirty.setBit(index);
    return true;
}

int Recordset::RecordCount() const { return m_d->rows; }
// An empty recordset is at both ends at once: Eof and Bof are both true, wherever pos stands.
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
    // Delete has already let the following row slide into the current position. After deleting the
    // second of three rows, pos is still 1 and means the old third row, so stepping on would skip
    // it.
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
    // Stops at -1, the place before the first row where Bof is true.
    if (m_d->pos >= 0)
        --m_d->pos;
}

void Recordset::MoveLast()
{
    savePending(this);
    m_d->afterDelete = false;
    // With no rows the position is 0 rather than -1.
    m_d->pos = qMax(0, m_d->rows - 1);
}

void Recordset::Move(int absolute1Based)
{
    savePending(this);
    m_d->afterDelete = false;
    // Limits the position to the ends: with three rows, Move(0) gives -1 (Bof) and Move(99) gives
    // 3 (Eof).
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
    // appendRow hands out cells that still hold whatever was in the memory before, so each must be
    // set to null here.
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
        // The position before AddNew is restored within 0 and the row count, so one that stood
        // before the first row comes back on the first row.
        p->pos = qBound(0, p->posBeforeAdd, p->rows);
    } else if (p->editMode == 1 && p->pos >= 0 && p->pos < p->rows) {
        std::copy(p->original.cbegin(), p->original.cend(), p->row(p->pos));
    }
    p->editMode = 0;
    p->original.clear();
    p->dirty.clear();
}

bool Recordset::IsEditing() const { return m_d->editMode != 0; }

const QString &Recordset::Private::source() const
{
    // The flag is kept apart from the name because an empty name is an answer too: a query that is
    // not on a single table is not parsed again.
    if (!sourceFound) {
        sourceTable = DbAdoText::SourceTableOf(sql);
        sourceFound = true;
    }
    return sourceTable;
}

namespace
{
// Passes the connection through, or gives null with the reason in lastError once the connection is
// gone.
DbAdo::Private *liveDb(Recordset::Private *p, DbAdo::Private *dp)
{
    if (!dp || p->alive.expired()) {
        p->lastError = QStringLiteral("记录集的数据库连接已关闭");
        return nullptr;
    }
    return dp;
}

// Matches the recordset's fields to the table's columns by name, once. A field without a matching
// column keeps an empty fieldColumn entry and is left out of every write.
bool resolveSource(Recordset::Private *p, DbAdo::Private *dp)
{
    if (p->sourceResolved)
        return true;
    if (p->source().isEmpty()) {
        p->lastError = QStringLiteral("记录集不是单表查询，不能写回");
        return false;
    }
    QString real;
    QStringList columns;
    if (!dp->tableInfo(p->source(), &real, &columns)) {
        p->lastError = QStringLiteral("找不到要写回的表：") + p->source();
        return false;
    }
    p->tableName = real;
    p->fieldColumn = QVector<QString>(p->cols);
    p->idField = -1;
    p->idColumn.clear();
    for (const QString &c : columns) {
        // Takes the column's spelling from the table, which matters because quoteId makes it a
        // quoted name.
        if (c.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            p->idColumn = c;
    }
    for (int i = 0; i < p->cols; ++i) {
        for (const QString &c : columns) {
            if (c.compare(p->fields[i].name, Qt::CaseInsensitive) == 0) {
                p->fieldColumn[i] = c;
                // The first field matching the ID column is the key. If the query did not select
                // it, idField stays -1: rows can still be added, but not changed or deleted.
                if (c == p->idColumn && p->idField < 0)
                    p->idField = i;
                break;
            }
        }
    }
    // Set only when all is found, so a failed lookup is tried again at the next write.
    p->sourceResolved = true;
    return true;
}
}

namespace
{
// A write of the row that failed, in the connection's words; a whole-number value the server
// refused (which names the value alone) named with its field and row, as a local file's
// refusal names it, in the user's words.
QString writeFailure(const Recordset::Private *p, int pos, const DbAdo::Private *dp)
{
    QString refused;
    if (!ServerRefusedWholeNumber(dp->lastError, &refused))
        return dp->lastError;
    const QString words = UserDbMessage(dp->lastError, dp->errorCode);
    // The server's message gives the value but not its field, so the fields being written are
    // searched for one whose text equals it. If two hold that value, the first is named.
    for (int i = 0; i < p->cols; ++i) {
        if (p->fieldColumn[i].isEmpty() || (p->editMode != 2 && !p->dirty.testBit(i)))
            continue;
        const QVariant v = p->value(pos, i);
        if (v.isValid() && !v.isNull() && v.toString() == refused) {
            const QVariant key = p->idField >= 0 ? p->value(pos, p->idField) : QVariant();
            return DbFieldPlace(p->tableName, p->idColumn, key, p->fields[i].name) + QStringLiteral("：") + words;
        }
    }
    // No written field shows the refused value, so the message goes out without a place.
    return words;
}
}  // namespace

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
    // p->db is followed only while alive has not expired, because a recordset may outlive its
    // connection.
    DbAdo::Private *dp = liveDb(p, p->db && !p->alive.expired() ? p->db->d.get() : nullptr);
    if (!dp || !resolveSource(p, dp))
        return false;
    const int pos = p->pos;
    // What is written is what was given (StoredValue.h), or nothing is.
    for (int i = 0; i < p->cols; ++i) {
        // A changed row is checked in its dirty fields only, a new row in every field that has a
        // column. All checks finish before any SQL is run.
        if (p->fieldColumn[i].isEmpty() || (p->editMode != 2 && !p->dirty.testBit(i)))
            continue;
        const QVariant v = p->value(pos, i);
        if (const QString why = StoredValueRefusal(v); !why.isEmpty()) {
            p->lastError = QStringLiteral("字段【%1】的").arg(p->fields[i].name) + why;
            return false;
        }
        // A date field's value judged as its column and the restore judge it, on either engine
        // (the server keeps years a backup cannot); an empty text is written as no date.
        const int type = p->fields[i].type;
        if ((type == Recordset::adDate || type == Recordset::adDBTimeStamp) && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            if (const QString why = ColumnValueRefusal(StoredKind::Date, v, dp->isServer()); !why.isEmpty()) {
                const QVariant key = p->idField >= 0 ? p->value(pos, p->idField) : QVariant();
                p->lastError = DbFieldPlace(p->tableName, p->idColumn, key, p->fields[i].name) + QStringLiteral("：") + why
                               + QStringLiteral("，本次操作没有保存！");
                return false;
            }
        // A whole-number field takes a whole number in the server's range only, named with
        // its row as a local file's refusal names it.
        qint64 lo = 0, hi = 0;
        if (StoredIntegerRange(p->fields[i].type, &lo, &hi) && !WholeNumberRefusal(v, lo, hi).isEmpty()) {
            const QVariant key = p->idField >= 0 ? p->value(pos, p->idField) : QVariant();
            p->lastError = DbRangeRefusal(p->tableName, p->idColumn, key, p->fields[i].name, v, lo, hi);
            return false;
        }
    }

    if (p->editMode == 2) {
        QStringList cols;
        QStringList marks;
        QVariantList vals;
        for (int i = 0; i < p->cols; ++i) {
            const QVariant v = p->value(pos, i);
            // Null fields are left out of the statement, so the table's own defaults apply to
            // them.
            if (!p->fieldColumn[i].isEmpty() && v.isValid()) {
                cols.append(quoteId(p->fieldColumn[i]));
                marks.append(QStringLiteral("?"));
                vals.append(v);
            }
        }
        QString sql = QStringLiteral("INSERT INTO ") + quoteId(p->tableName);
        // An empty column list is not valid SQL, so a row with no values needs this form.
        if (cols.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        // The statement then reads like INSERT INTO "t" ("a", "b") VALUES (?, ?) RETURNING "id",
        // with one mark for each value in vals.
        if (!p->idColumn.isEmpty())
            sql += QStringLiteral(" RETURNING ") + quoteId(p->idColumn);
        Private out;
        if (!dp->run(sql, &vals, &out)) {
            p->lastError = writeFailure(p, pos, dp);
            return false;
        }
        // The ID the table gave goes into the row in memory, so a later Update or Delete of this
        // row can find it.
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
        // When only fields without a column were changed there is nothing to send, and the edit
        // simply ends.
        if (!sets.isEmpty()) {
            // If the ID itself was changed, the row must be found by its old one: changing 5 to 9
            // sets 9 where the ID is 5.
            const QVariant key = p->dirty.testBit(p->idField) ? p->decode(p->original[p->idField])
                                                              : p->value(pos, p->idField);
            if (!key.isValid()) {
                p->lastError = QStringLiteral("记录的ID为空，不能写回");
                return false;
            }
            // The key goes last because its mark, in the WHERE part, comes after those of the SET
            // list.
            vals.append(key);
            const QString sql = QStringLiteral("UPDATE ") + quoteId(p->tableName) + QStringLiteral(" SET ")
                + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + quoteId(p->idColumn)
                + QStringLiteral(" = ?");
            if (!dp->run(sql, &vals, nullptr)) {
                p->lastError = writeFailure(p, pos, dp);
                return false;
            }
            // The statement ran but matched no row with that ID, which counts as a failure and
            // keeps the edit open.
            if (dp->rowsAffected == 0) {
                p->lastError = QStringLiteral("要保存的记录已不存在，可能已被其他用户删除");
                return false;
            }
        }
    }
    // Reached only on success. Each failure above returns before this, leaving the row's values
    // and dirty bits for another Update or a CancelUpdate.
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
    // An added row has not reached the table yet, so dropping it is the whole deletion.
    // CancelUpdate also puts the position back, so afterDelete is not set.
    if (p->editMode == 2) {
        CancelUpdate();
        return true;
    }
    // Puts the original cells back first, so the key read below is the ID the table knows and not
    // an edited one.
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
    // The row leaves memory only after the table has accepted the deletion. pos does not change
    // and now means the following row, which afterDelete tells MoveNext.
    p->removeRow(p->pos);
    p->afterDelete = true;
    return true;
}

QString Recordset::SourceTable() const { return m_d->source(); }

QString Recordset::LastError() const { return m_d->lastError; }

void Recordset::Close()
{
    Private *p = m_d.get();
    p->open = false;
    // Must come before cols is set to 0, since clearRows uses the column count to judge the size
    // of the blocks it gives back.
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
    // A field that was not found has index -1. It is refused here with its own message and no edit
    // is begun.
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
    // The dirty bit tells whether this edit has already set the field: chunks "ab" and "cd" give
    // "abcd", whatever the field held before. A SetValue in the same edit counts as the first
    // chunk. Each further chunk copies the whole value again.
    if (continuing)
        m_rs->SetValue(m_index, m_rs->Value(m_index).toByteArray() + bytes);
    else
        m_rs->SetValue(m_index, bytes);
}
