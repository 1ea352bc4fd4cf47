#pragma once
// Row numbering and the small table services of the account database.
//
// Numbering: new rows take the largest value of their key column plus one (1 for an empty
// table) from GetNewID on the connection the caller names. The number is not reserved:
// two workstations that ask at once receive the same one. Keys are unique in the schema,
// so the second insert fails; InsertNewIDRow and UpdateNewID take the next number and try
// again, and every caller that adds a numbered row on a shared database should go through
// them.
//
// Failures are failures: a numbering, count or existence query that cannot run is written
// to the error log and reported through *ok (never read as "1", "0" or "absent"). Table,
// column and field names are checked with SqlCheckedName before they reach SQL, and values
// are quoted or bound.

#include "DbAdo.h"

#include <QString>
#include <QVariantMap>
#include <memory>

using DbAdoPtr = std::shared_ptr<DbAdo>;

// ----------------------------------------------------------------------------------------
// Row numbering. An empty column name stands for "ID". On failure (no connection, a bad
// name, a query that cannot run) the result is 0, *ok is false and a line is logged.

// Largest value of the column plus one; 1 for an empty table.
int GetNewID(DbAdo &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);
int GetNewID(const DbAdoPtr &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);
// The same among the rows whose BillDate lies in the numbering year and month.
int GetNewIDOfMonth(DbAdo &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);
int GetNewIDOfMonth(const DbAdoPtr &db, const QString &table, const QString &column = QString(),
                    bool *ok = nullptr);
// Largest and smallest value of the column; 0 for an empty table.
int GetMaxValue(DbAdo &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);
int GetMaxValue(const DbAdoPtr &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);
int GetMinValue(DbAdo &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);
int GetMinValue(const DbAdoPtr &db, const QString &table, const QString &column = QString(), bool *ok = nullptr);

// The numbering year and month of GetNewIDOfMonth (the voucher's accounting month). 0 for
// either means the clock's current year and month, the default.
void SetNewIDMonth(int year, int month);
int NewIDYear();
int NewIDMonth();

// Inserts one row into table with the key column (default "ID") numbered by GetNewID;
// values holds the other columns (a key value in it is replaced). When another workstation
// wrote the same number first, the next number is taken and the insert tried again.
// Returns the key written; 0 with *error set when the row could not be written.
int InsertNewIDRow(DbAdo &db, const QString &table, const QVariantMap &values,
                   const QString &column = QString(), QString *error = nullptr);
// The same for a recordset row that the caller added with AddNew and filled: its key field
// is set from GetNewID and the row saved with Update, again with the next number after a
// key collision. Returns the key written; 0 when the row could not be saved (it stays
// pending and rs.LastError says why).
int UpdateNewID(Recordset &rs, DbAdo &db, const QString &table, const QString &column = QString());

// ----------------------------------------------------------------------------------------
// Table services.

// Deletes all rows of table on db; false when the name is bad or the statement failed.
bool DBAdoDelTable(DbAdo &db, const QString &table);
// The report work table of the logged-in operator: table followed by the operator's id with
// at least three digits ("Anly_CKCJB005"). On the server (or with force) the work table is
// made afresh as a copy of the shared table; a local file works on the shared table and
// gets its name back unchanged. An empty text when the name is bad.
QString MakeUserTempTable(const QString &table, bool force = false);
// True when table (on gDbAdo) has a row whose field equals value (quoted, letter case
// ignored as everywhere). A query that fails is logged and answers false with *ok false.
bool IsExistRs(const QString &table, const QString &value, const QString &field, bool *ok = nullptr);
// "Select Count(*) From " + source on gDbAdo, where source is a table name optionally
// followed by " Where " and a condition. -1 with *ok false (and a log line) when the
// count cannot be taken.
int GetRecordCount(const QString &source, bool *ok = nullptr);
// Stores the bytes of the file at path into a field of the recordset's current row (the
// caller saves the row). An empty file shows path + " 无 内 容 或 不 存 在 !" and changes
// nothing (true); a file that cannot be read is logged and answers false.
bool SavePicToField(Recordset::Field field, const QString &path);
