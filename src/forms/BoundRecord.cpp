/*
 * Puts a recordset's current row and a record held in memory behind one interface for reading and
 * writing named fields. RecordsetRecord forwards each call to the recordset it refers to, which
 * must outlive it, while MemoryRecord searches its own list and checks each written value against
 * the field's type.
 */
#include "BoundRecord.h"

#include "FieldConv.h"
#include "Recordset.h"
#include "VbRuntime.h"

bool RecordsetRecord::HasCurrent() const { return m_rs.IsOpen() && !m_rs.Eof() && !m_rs.Bof(); }

bool RecordsetRecord::HasField(const QString &name) const { return m_rs.HasField(name); }

int RecordsetRecord::FieldType(const QString &name) const
{
    const int i = m_rs.FieldIndex(name);
    return i < 0 ? 0 : m_rs.FieldType(i);
}

QVariant RecordsetRecord::Value(const QString &name) const { return m_rs.Value(name); }

bool RecordsetRecord::SetValue(const QString &name, const QVariant &v) { return m_rs.SetValue(name, v); }

QString RecordsetRecord::LastError() const { return m_rs.LastError(); }

// Declares a field or, if the name is known, replaces its type and value. The value is stored
// unchecked; returning the record lets declarations be chained.
MemoryRecord &MemoryRecord::Field(const QString &name, int adoType, const QVariant &value)
{
    const int i = index(name);
    if (i >= 0) {
        m_fields[i].type = adoType;
        m_fields[i].value = value;
    } else {
        m_fields.append({name, adoType, value});
    }
    return *this;
}

int MemoryRecord::index(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int MemoryRecord::FieldType(const QString &name) const
{
    const int i = index(name);
    return i < 0 ? 0 : m_fields.at(i).type;
}

QVariant MemoryRecord::Value(const QString &name) const
{
    const int i = index(name);
    return i < 0 ? QVariant() : m_fields.at(i).value;
}

bool MemoryRecord::SetValue(const QString &name, const QVariant &v)
{
    const int i = index(name);
    if (i < 0) {
        m_error = QStringLiteral("找不到字段 ") + name;
        return false;
    }
    // Null passes for any type, so a number or date field can be emptied.
    const bool null = !v.isValid() || v.isNull();
    const int kind = GetFieldKind(m_fields.at(i).type);
    if (!null && kind == 1 && !Vb::IsNumeric(v)) {
        m_error = QStringLiteral("字段 %1 不接受非数字的值").arg(name);
        return false;
    }
    if (!null && kind == 2 && !Vb::IsDate(v)) {
        m_error = QStringLiteral("字段 %1 不接受非日期的值").arg(name);
        return false;
    }
    m_fields[i].value = v;
    // Cleared so that LastError speaks of the latest write only.
    m_error.clear();
    return true;
}
