#pragma once
// The exchange file: the records of one object type of a document window (its group table,
// main table and property tables) carried from one account set to another. The file is a
// copy of the account-set template (a local SQLite file with the account password) whose
// three sets of tables are refilled from the account set; every other table keeps the
// template's content.
//
// Reading a file back never writes to it. Its rows are appended to the account set under
// new numbers, worked out in memory: group IDs after the account's highest group ID, with
// each group's ParentID following its parent; main-table IDs after the highest main ID,
// with GroupID following the imported groups (or kept, when no group table is read);
// property rows with new IDs and ObjID following their main row (rows of a main row that
// is not in the file are left out). Everything is written in one transaction: a failure
// leaves the account set as it was.

#include <QList>
#include <QPair>
#include <QString>

class DbAdo;
class QWidget;

// Writes the exchange file target from the account set db: a fresh copy of the template,
// then the group table (may be empty), the main table and the property tables ("|"-joined,
// empty names skipped) refilled with db's rows. The file appears only once complete. Empty
// text on success, else the reason.
QString WriteExchangeFile(DbAdo &db, const QString &target, const QString &groupTable, const QString &mainTable,
                          const QString &propTables);

struct ExchangeImportResult
{
    QString error;                       // empty on success
    QList<QPair<QString, int>> counts;   // rows added per table, in the order written
};

// Appends the rows of the exchange file's tables to the account set db (see above).
ExchangeImportResult ImportExchangeRows(const QString &file, DbAdo &db, const QString &groupTable,
                                        const QString &mainTable, const QString &propTables);

// The "impgroup" and "imptable" commands: asks for the file, says what the import does and
// asks to go on, imports and reports the counts or the reason it failed. With a non-empty
// file that file is read without asking for one.
void ProcImportTable(QWidget *owner, const QString &groupTable, const QString &mainTable, const QString &propTables,
                     const QString &file = QString());

// The Access type of the export dialog: the exchange file of a document window (or its
// picker twin, the same window class). True when written; false with *why empty when the
// window cannot export to it (the user was told), else with the reason.
bool ExportExchangeFile(QWidget *frm, const QString &target, QString *why);

// Registers the document window's import of exchange files.
void RegisterExchangeFile();
