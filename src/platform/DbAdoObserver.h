#pragma once
// Watching the statements a connection runs: the benchmarks record what a command ran and
// replay it on the driver as the command's floor.

#include <QString>
#include <QVariantList>
#include <functional>

class DbAdo;

using StatementObserver = std::function<void(const QString &sql, const QVariantList &values)>;

// Hands every statement text db runs (as it runs on the engine, savepoints included), with
// the values bound to it as the engine gets them, to observer; an empty observer stops.
// Statements run on the connection's Qt driver directly are not seen.
void SetStatementObserver(DbAdo &db, StatementObserver observer);
