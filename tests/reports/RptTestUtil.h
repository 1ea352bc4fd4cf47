#pragma once
// Shared helpers of the analysis tests: tables in the neutral schema language, a keyed grid,
// a grid column as texts and the error log.

#include "DbAdo.h"
#include "DbSchema.h"
#include "FlexGrid.h"
#include "SqlDialect.h"
#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace RptTest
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
    for (const QString &sql : mapped) {
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// A grid with one fixed row and column and data columns keyed and typed as given
// (FlexGrid::dtString when no type is given).
inline void MakeGrid(FlexGrid &grid, const QStringList &keys, const QList<int> &types = {})
{
    grid.SetCols(int(keys.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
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

// Creates the "Log" folder (the logger never does) and empties the log.
inline void EnableLog()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    QFile::remove(ErrLogPath());
}

inline QString LogText()
{
    QFile f(ErrLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll());
}
}
