#pragma once
// Goods lookups and the goods master upsert.
//
// The lookups turn a code into goods data on the account connection (or the connection
// given): a new line item filled from the first matching row, or an answer. They write
// nothing, show nothing and log nothing: a query that cannot run answers as one that
// finds nothing (false, 0, the empty text, or a line whose Code is empty). Values are
// bound, table and column names checked; a name that fails the check finds nothing.

#include "clsMtl.h"

class DbAdo;

// True when Pub_CJB has a row with this Code.
bool IsMtlCodeExist(const QString &strCode, DbAdo *db = nullptr);
// The goods' AgioFlag; 0 when not found or empty.
int GetMtlAgioFlag(const QString &strCode, DbAdo *db = nullptr);
// A new line for the goods of v_PubCJB whose column equals the value. Business type 2 (the
// sales side) takes the list price from the sale price (Price1 or Price2 for the price
// levels 1 and 2), any other from the cost price; MoneyType is the current currency.
// Nothing found: a new line with an empty Code and MoneyType.
clsMtlPtr GetMtlFromDBByCode(const QString &strValue, int lBusType = 0, const QString &strField = QStringLiteral("Code"),
                             DbAdo *db = nullptr);
// A new line for the first row of the table or view with this BarCode / column value; the
// prices as the row gives them.
clsMtlPtr GetMtlFromDBByBarCode(const QString &strBarCode, const QString &strTable, DbAdo *db = nullptr);
clsMtlPtr GetMtlFromDBByField(const QString &strValue, const QString &strTable, const QString &strField,
                              DbAdo *db = nullptr);
// The goods code of an anti-counterfeit code recorded on an in-bound stock line; the bar
// code and the line (created when cMtl is empty) are filled from it. Empty when not found
// (bar code and line untouched).
QString GetMtlCodeByAntiCode(const QString &strAntiCode, QString &strBarCode, clsMtlPtr &cMtl, DbAdo *db = nullptr);
// Sum(Amount x IOType) of the bar code's rows of the table or view, for one direction or
// for all; 0 when there is none.
double GetSumAmountByBarCode(const QString &strBarCode, const QString &strTable, int lIOType, DbAdo *db = nullptr);
double GetSumAmountByBarCodeEx(const QString &strBarCode, const QString &strTable, DbAdo *db = nullptr);

// Stores the goods the line carries in Pub_CJB, keyed by Code: the existing row is updated
// (its ID stays), a new row is numbered by GetNewID and the line takes that ID. Every
// column of the record mapping that the table has is written, except the line's computed
// prices and sums: a goods row keeps its own sale price. Check and write run on the one
// connection, in one transaction. False (logged) when the row could not be stored.
bool AddEditMtl(const clsMtlPtr &cMtl, DbAdo *db = nullptr);
// The same into a goods table of the caller's choosing, with the fixed columns ID (new rows
// only), CustomerID, Code, Name, ProductArea, XHType, GroupID, Unit, BuyPrice, SalePrice,
// CostPrice, JF, UpAmount, DefaultCK, Remark and AgioFlag; columns the table lacks are
// left out. lMode is not read.
bool AddEditRsMtl(const clsMtlPtr &cMtl, int lMode, const QString &strTable, DbAdo *db = nullptr);

// The account connection when open; nullptr otherwise.
DbAdo *MtlAccountDb(DbAdo *db = nullptr);
