/*
 * Checks, stores and loads the record of where a report's rows come from, and passes the reading
 * on to a function installed at run time. FromJson and Read both go through Refusal, so a bad name
 * or a password field is turned away on loading and again before the query. The reader sits in one
 * process-wide slot, and Read fails until SetReader has filled it.
 */
#include "ReportSheetSource.h"

#include "ReportSheet.h"
#include "SqlName.h"

#include <QJsonArray>

namespace
{
// Built on first call, so installing a reader does not depend on the order in which static objects
// are initialised.
ReportSource::Reader &InstalledReader()
{
    static ReportSource::Reader reader;
    return reader;
}
}  // namespace

bool ReportSource::IsName(const QString &name) { return SqlName::Make(name).has_value(); }

bool ReportSource::IsSecret(const QString &field)
{
    // Matches anywhere in the name and in any case: "UserPwd2" becomes "userpwd2" and is refused.
    const QString f = field.toLower();
    return f.contains(QLatin1String("pwd")) || f.contains(QLatin1String("password")) || f.contains(QLatin1String("passwd"));
}

QString ReportSource::Refusal() const
{
    // No table counts as acceptable here, even with fields set; FromJson, which needs a table,
    // tests for that itself.
    if (IsEmpty())
        return {};
    if (!IsName(table))
        return QStringLiteral("数据源的表名无效：%1").arg(table.left(64));
    if (fields.isEmpty())
        return QStringLiteral("数据源没有选择字段");
    if (fields.size() > MaxFields)
        return QStringLiteral("数据源的字段太多（%1个），最多%2个").arg(fields.size()).arg(MaxFields);
    for (const QString &f : fields) {
        if (!IsName(f))
            return QStringLiteral("数据源的字段名无效：%1").arg(f.left(64));
        if (IsSecret(f))
            return QStringLiteral("字段【%1】保存的是密码，不能放入报表").arg(f);
    }
    if (!order.isEmpty() && !IsName(order))
        return QStringLiteral("数据源的排序字段无效：%1").arg(order.left(64));
    return {};
}

QJsonObject ReportSource::ToJson() const
{
    QJsonObject o{{QStringLiteral("table"), table}, {QStringLiteral("fields"), QJsonArray::fromStringList(fields)}};
    if (!order.isEmpty())
        o.insert(QStringLiteral("order"), order);
    return o;
}

std::optional<ReportSource> ReportSource::FromJson(const QJsonObject &o, QString *why)
{
    ReportSource s;
    const QJsonValue table = o.value(QStringLiteral("table")), order = o.value(QStringLiteral("order"));
    const QJsonValue fields = o.value(QStringLiteral("fields"));
    // toString turns a wrong type into an empty string, so types are tracked apart. A missing
    // order is fine, because ToJson leaves it out when empty.
    bool typed = table.isString() && fields.isArray() && (order.isUndefined() || order.isString());
    s.table = table.toString();
    s.order = order.toString();
    for (const QJsonValue &f : fields.toArray()) {
        typed = typed && f.isString();
        s.fields << f.toString();
    }
    QString refusal = typed ? s.Refusal() : QStringLiteral("数据源的记录无效");
    if (typed && s.IsEmpty())
        refusal = QStringLiteral("数据源没有表名");
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return std::nullopt;
    }
    return s;
}

void ReportSource::SetReader(Reader reader) { InstalledReader() = std::move(reader); }

bool ReportSource::Read(const ReportSource &source, ReportTable *rows, QString *error)
{
    if (const QString why = source.Refusal(); !why.isEmpty() || !InstalledReader()) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("报表数据源【%1】在这里不能读取").arg(source.table) : why;
        return false;
    }
    return InstalledReader()(source, rows, error);
}
