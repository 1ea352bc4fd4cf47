#pragma once
// The record side of record binding: named fields with an ADO data type and a value. A
// recordset's current row is one (RecordsetRecord); a value object or a test uses a
// MemoryRecord. Names are found with letter case ignored.

#include <QString>
#include <QVariant>
#include <QVector>

class Recordset;

class BoundRecord
{
public:
    virtual ~BoundRecord() = default;
    // False when there is no current record (before the first or after the last row).
    virtual bool HasCurrent() const = 0;
    virtual bool HasField(const QString &name) const = 0;
    // ADO data type number (Recordset::AdoType); 0 for a missing field.
    virtual int FieldType(const QString &name) const = 0;
    // Null reads as an invalid QVariant.
    virtual QVariant Value(const QString &name) const = 0;
    // False (LastError set) when the field is missing or refuses the value.
    virtual bool SetValue(const QString &name, const QVariant &v) = 0;
    virtual QString LastError() const { return QString(); }
};

// The current row of a recordset; writing changes the row, the caller updates it.
class RecordsetRecord : public BoundRecord
{
public:
    explicit RecordsetRecord(Recordset &rs) : m_rs(rs) {}
    bool HasCurrent() const override;
    bool HasField(const QString &name) const override;
    int FieldType(const QString &name) const override;
    QVariant Value(const QString &name) const override;
    bool SetValue(const QString &name, const QVariant &v) override;
    QString LastError() const override;

private:
    Recordset &m_rs;
};

// A record held in memory: fields declared with their type, values checked against it the
// way a database column checks them (a number field refuses a text that is no number).
class MemoryRecord : public BoundRecord
{
public:
    MemoryRecord &Field(const QString &name, int adoType, const QVariant &value = QVariant());
    bool HasCurrent() const override { return m_current; }
    void SetCurrent(bool b) { m_current = b; }
    bool HasField(const QString &name) const override { return index(name) >= 0; }
    int FieldType(const QString &name) const override;
    QVariant Value(const QString &name) const override;
    bool SetValue(const QString &name, const QVariant &v) override;
    QString LastError() const override { return m_error; }

private:
    struct Entry
    {
        QString name;
        int type = 0;
        QVariant value;
    };
    int index(const QString &name) const;
    QVector<Entry> m_fields;
    bool m_current = true;
    QString m_error;
};
