/*
 * Builds checked SQL identifiers: run-time names must pass SqlCheckedName, while literals were
 * verified during compilation.
 */
#include "SqlName.h"

#include "SqlDialect.h"

std::optional<SqlName> SqlName::Make(const QString &name)
{
    const QString checked = SqlCheckedName(name);
    if (checked.isEmpty())
        return std::nullopt;
    return SqlName(checked);
}

SqlName SqlName::Known(Literal name)
{
    return SqlName(QString::fromLatin1(name.m_text, qsizetype(name.m_size)));
}
