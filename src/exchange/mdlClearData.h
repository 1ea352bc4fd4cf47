#pragma once
// Emptying whole groups of tables of the account set. The groups come from the product's
// TableList text: entries "caption:table|table|...;" each ended by ";" (a piece after the
// last ";" is no entry; an entry without ":" has an empty caption and its whole text as
// the table part).
//
// A clearing run is all or nothing: every named table must be a plain name of a table the
// account set holds, or nothing is emptied; the tables are then emptied in one transaction
// and a failure undoes them all.

#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;

struct ClearGroup
{
    QString name;  // caption shown in the list
    QString Func;  // "|"-separated table names
};

QList<ClearGroup> ParseClearGroups(const QString &tableList);
// The non-empty names of a "|"-separated table part, in order.
QStringList ClearGroupTables(const QString &tablePart);

// Empty text when every name is a plain name of a table db holds, else the refusal.
QString CheckClearTables(DbAdo &db, const QStringList &tables);
// Empties tables (in order) in one transaction. Empty text on success; otherwise the
// reason, naming the table that was refused or failed, and nothing is emptied.
QString ClearTables(DbAdo &db, const QStringList &tables);

// Backs the account set of db up into a new file of the backup folder (the settings'
// backup folder when folder is empty). Empty text on success (file set), else the reason.
QString BackupBeforeClear(DbAdo &db, QString *file, const QString &folder = QString());
