// The dialect's functions for PostgreSQL: the same names and results as the SQLite user
// functions, created once per database by the schema loader.

#include "SqlDialect.h"

QString SqlDialect::PostgresFunctionsSql()
{
    return QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;\n");
}
