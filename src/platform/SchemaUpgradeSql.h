#pragma once
// The column definitions of the schema sources, as an upgrade reads and adds them.

#include <QList>
#include <QPair>
#include <QString>

namespace SchemaUpgradeSql
{
// The column definitions of a CREATE TABLE text, by lower-case name (constraints left out).
QList<QPair<QString, QString>> ColumnDefs(const QString &statement);
// A column definition as an added column can take it: a column added to rows that are
// there cannot insist on a value or on the time of its insert.
QString AddableColumn(QString def);
} // namespace SchemaUpgradeSql
