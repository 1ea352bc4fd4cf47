#pragma once
// An ADO-like recordset: the rows of one query held in memory, so the record count is true
// on every engine. Opened by DbAdo::OpenRecordset. When the query reads a single table that
// has an ID column, added and changed rows are written back to that table by ID (an update
// writes only the fields that changed). Moving off a changed or added row saves it, as ADO
// does. A recordset that outlives its connection still reads; writing then fails cleanly.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <limits>
#include <memory>

class DbAdo;

class Recordset
{
public:
    // ADO data type numbers, as GetFieldKind and the grid layer read them.
    enum AdoType {
        adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6,
        adDate = 7, adBoolean = 11, adTinyInt = 16, adBigInt = 20, adNumeric = 131,
        adDBTimeStamp = 135, adVarWChar = 202, adLongVarWChar = 203, adLongVarBinary = 205
    };

    // A field proxy of the current row, as `rs->Fields("Name").Value()`.
    class Field
    {
    public:
        Field(Recordset *rs, int index) : m_rs(rs), m_index(index) {}
        bool IsValid() const { return m_index >= 0; }
        QString Name() const;
        int Type() const;
        QVariant Value() const;
        void SetValue(const QVariant &v);
        void AppendChunk(const QByteArray &bytes);
        QString Text() const { return Value().toString(); }

    private:
        Recordset *m_rs;
        int m_index;
    };

    Recordset();
    ~Recordset();

    // Fields of the current row, by name (letter case ignored) or 0-based position.
    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldType(int index) const;
    int FieldIndex(const QString &name) const;  // -1 when there is no such field
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    QStringList FieldNames() const;
    Field Fields(const QString &name) { return Field(this, FieldIndex(name)); }
    Field Fields(int index) { return Field(this, index < FieldCount() ? index : -1); }

    // Value of a field of the current row; an invalid QVariant off the rows or for a
    // missing field (LastError names it).
    QVariant Value(const QString &name) const;
    QVariant Value(int index) const;
    // The current row's value of a field as it is held, for loaders that make many texts
    // without a QVariant for each value: a whole number, a double, or text as UTF-8 or
    // UTF-16 units (valid until the recordset changes). A date read from the local file is
    // Date, i its local time in milliseconds from the start of the Julian day count, when
    // its day has no change of the zone's offset (so the time is the one written); other
    // dates, yes/no values, blobs and edited values are Other: read them with Value. Null,
    // and off the rows, is Null.
    struct RawValue
    {
        enum Kind { Null, Int, Double, Utf8, Utf16, Other, Date };
        Kind kind = Null;
        qint64 i = 0;
        double d = 0;
        const void *text = nullptr;
        qsizetype len = 0;  // bytes (Utf8) or units (Utf16)

        static constexpr qint64 kMsPerDay = 86400000;
        static qint64 DateKey(QDate d, QTime t) { return d.toJulianDay() * kMsPerDay + t.msecsSinceStartOfDay(); }
        // The day and time of a Date.
        QDate date() const { return QDate::fromJulianDay(i / kMsPerDay); }
        QTime time() const { return QTime::fromMSecsSinceStartOfDay(int(i % kMsPerDay)); }
    };
    RawValue Raw(int index) const;
    // Raw of several fields of the current row at once: out[i] for fields[i].
    void RawFields(const int *fields, int count, RawValue *out) const;
    bool SetValue(const QString &name, const QVariant &v);
    bool SetValue(int index, const QVariant &v);

    // Position.
    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    int AbsolutePosition() const;  // 1-based, 0 when off the rows
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(int absolute1Based);

    // Editing. AddNew appends an empty row and moves to it; Update writes the added or
    // changed current row back to the source table and returns false (LastError set) when
    // that fails, staying in the edit (CancelUpdate drops it); Delete removes the current
    // row from the source table, and the next MoveNext lands on the row that followed it.
    void AddNew();
    bool Update();
    void CancelUpdate();
    bool Delete();
    bool IsEditing() const;

    QString SourceTable() const;
    QString LastError() const;
    void Close();
    bool IsOpen() const;

    // Used by DbAdo to fill the rows; not for callers.
    struct Private;
    Private *d() const { return m_d.get(); }

    // Whether a day keeps one offset from the zone all day (so that a time read on it is the
    // one written), each day asked of the zone once: that costs far more than reading a row,
    // and rows in date order ask for one day many times over.
    class PlainDays
    {
    public:
        bool operator()(qint64 julianDay);

    private:
        QHash<qint64, bool> m_days;
        qint64 m_lastDay = std::numeric_limits<qint64>::min();
        bool m_lastPlain = false;
    };

    // Records read by number rather than by moving to them, from several threads at once (a
    // large list's loaders): each thread its own reader, and nothing changes the recordset
    // while they read. Fields is RawFields of a record (0-based); Value the value of a field
    // of it, for those Fields gives as Other.
    class RawReader
    {
    public:
        explicit RawReader(const Recordset &rs);
        void Fields(int record, const int *fields, int count, RawValue *out);
        QVariant Value(int record, int field) const;

    private:
        const Private *m_p;
        PlainDays m_days;
    };

private:
    std::unique_ptr<Private> m_d;
};

using RecordsetPtr = std::shared_ptr<Recordset>;
