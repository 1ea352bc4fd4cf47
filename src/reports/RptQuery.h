#pragma once
// Assembling the query of a report kept as SQL in the analysis tree: the condition panel's
// text and the operator's group filter join the stored where clause, and the grid type's
// search order replaces the stored order.
//
// The clauses are found as whole words outside quoted literals and brackets, so a
// sub-query's "where" or a column named "FromDate" never cuts the text, and the stored text
// keeps its letter case (quoted values compare as written).

#include <QString>
#include <functional>

// The four pieces of a stored query: up to its where clause, the where clause, the group
// clause and the order clause (each but the first with one leading blank and its keyword;
// empty when missing).
struct RptSqlParts
{
    QString main;
    QString where;
    QString group;
    QString order;
};

// The position of the keyword phrase (one or more words separated by blanks, e.g. "order by")
// in sql: letter case ignored, as whole words, outside quotes and brackets; -1 when none.
// *length receives the length of the match.
int RptFindClause(const QString &sql, const QString &phrase, int *length = nullptr);
// The table named after the outermost "from" (first name only; empty when none).
QString RptQueriedTable(const QString &sql);
// Splits a stored query into its pieces.
RptSqlParts RptSplitQuery(const QString &sql);

// The query to run: the stored query with the condition (empty or clauses each beginning
// with " And ", possibly led by a period condition) and the group filter of the queried
// table (groupFilter(table), may be null) added to its where clause, and searchOrder
// (" Order By ..." or empty) in place of its order clause when not empty.
QString BuildAnlySql(const QString &storedQuery, const QString &condition, const QString &searchOrder,
                     const std::function<QString(const QString &table)> &groupFilter);
