#pragma once
// The header row of one bill in the header table of its bill type: add, edit, find, load,
// delete and void. Each change writes one operation-log entry.
//
// These are the single steps; a save, delete or void of a whole bill (header, lines, stock,
// cost, referenced bills, totals and log in one transaction) is clsBill's (clsBill.h). Each
// step works on the connection it is given and joins the transaction open on it. On a
// failure the result is false and db.LastError() says why.
//
// The row of a bill is found by its ID: a header whose Code another bill already carries is
// never taken for this one. A new bill without a code gets the next code of its type inside
// the insert; a code that another workstation stored first is replaced by the next free one
// (cOrder.Code then holds the code actually stored).

#include "clsOrder.h"

#include <QVariantMap>
#include <functional>

class DbAdo;

// The values a row exchange (fill) writes into an empty row of table: only the columns the
// table has and the exchange set, without the key "ID".
bool OrderRowValues(DbAdo &db, const QString &table, const std::function<void(Recordset &)> &fill,
                    QVariantMap &values);
// The same on an open empty row set of the table (many rows in a row).
void OrderRowValues(Recordset &rs, const std::function<void(Recordset &)> &fill, QVariantMap &values);

// Inserts rows into table with their keys ("ID") numbered on from the largest, a few
// statements for all rows. When another workstation took one of the numbers meanwhile, the
// rows not yet written take the next free ones. ids receives each row's key. False with
// db.LastError() when a statement failed for another reason.
bool InsertNumberedRows(DbAdo &db, const QString &table, const QList<QVariantMap> &rows, QList<int> &ids);

// Adds (lngMode 2) or edits (any other mode) the header. Adding numbers the row (ID) and,
// when cOrder.Code is empty or already taken, gives it the next code of its type with the
// prefix and date pattern given (the bill date's day). Editing writes the row whose ID is
// cOrder.ID (by Code only when the bill carries no ID); false when there is none. Editing
// does not test the version: the change claims the header first (ClaimOrder).
bool AddEditOrder(clsOrder &cOrder, int lngMode, DbAdo &db, const QString &codePrefix = QString(),
                  const QString &codeFormat = QString());
bool AddOrder(clsOrder &cOrder, DbAdo &db, const QString &codePrefix = QString(),
              const QString &codeFormat = QString());
bool EditOrder(clsOrder &cOrder, DbAdo &db);
// Claims the stored header of the bill (by cOrder.ID) for a change, as the first write of
// the change's transaction: one conditional update that moves the version on while the row
// still carries the version cOrder was loaded with (cOrder.RowVer) and meets condition (an
// extra "And ..." text), with the further assignments sets ("Col = ?, ...", args bound in
// order). The row stays claimed until the transaction ends. 1 claimed, 0 the row is gone,
// or another workstation changed it since it was loaded, or it fails condition; -1 the
// statement failed (db.LastError()).
int ClaimOrder(const clsOrder &cOrder, DbAdo &db, const QString &sets = QString(), const QVariantList &args = {},
               const QString &condition = QString());
// A header row with the bill's Code exists in its header table (false for an empty code).
bool IsExistOrder(const clsOrder &cOrder, DbAdo &db, bool *ok = nullptr);
// Deletes the header row (by ID) and the bill's lines; logs "删除操作".
bool DelOrder(clsOrder &cOrder, DbAdo &db);
// Marks the header voided (FlagE -1, also in cOrder) and its lines (EditFlag -1); logs
// "作废操作".
bool VoidOrder(clsOrder &cOrder, DbAdo &db);
// Loads the header of the bill of type lngOrderType whose code is cOrder.Code; false when
// there is none.
bool GetOrderInfo(clsOrder &cOrder, int lngOrderType, DbAdo &db);
// The same by row ID.
bool GetOrderInfoByID(clsOrder &cOrder, int lngOrderType, int id, DbAdo &db);
