#pragma once
// Small fixtures of tests that fill grids from tables: a table made from a statement of the
// neutral schema language on the connection's engine, a keyed grid, a grid column as texts.

#include "DbAdo.h"
#include "DbSchema.h"
#include "FlexGrid.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace GridTables
{
// Runs a statement of the neutral schema language (CREATE TABLE with INT, TEXT(n), DOUBLE,
// ...) on db's engine.
inline bool CreateTable(DbAdo &db, const QString &statement)
{
    const auto engine = db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    QString error;
    const QStringList mapped = DbSchema::MapStatement(statement, engine, &error);
    if (mapped.isEmpty()) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    // The mapped text is the engine's own: it runs past the dialect layer.
    for (const QString &sql : mapped) {
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// A grid with one fixed column, fixedRows fixed rows and data columns keyed and typed as
// given (FlexGrid::dtString when no type is given).
inline void MakeGrid(FlexGrid &grid, const QStringList &keys, const QList<int> &types = {}, int fixedRows = 1)
{
    grid.SetCols(int(keys.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetRows(fixedRows);
    grid.SetFixedRows(fixedRows);
    for (int i = 0; i < keys.size(); ++i) {
        grid.SetColKey(i + 1, keys.at(i));
        grid.SetColDataType(i + 1, i < types.size() ? types.at(i) : int(FlexGrid::dtString));
    }
}

// A column of the grid's data rows as texts.
inline QStringList Column(const FlexGrid &grid, int col)
{
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}
}
