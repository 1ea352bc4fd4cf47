#pragma once
// Small record lookups that windows and bill code ask over and over: the row of a table by
// ID or Name, one column of it, sums and the single number of a query; the caption of a
// bill type's quote command; moving a bill header into run-time header fields and back.
//
// Table names are checked (SqlCheckedName) and names and ids quoted, so a name with an
// apostrophe is looked up like any other. Expressions and conditions are SQL fragments of
// the calling code, written in the local-file dialect and used as given.

#include "DbAdo.h"

#include <QString>

class OrderControlsBinding;
class QObject;

// "Select * From <table> Where ID=<id>" on db (nullptr: gDbAdo); nothing when it fails.
RecordsetPtr GetRsByID(int id, DbAdo *db, const QString &table);
// "Select * From <table>  Where Name='<name>'" on gDbAdo; nothing on failure (logged).
RecordsetPtr GetRsByName(const QString &name, const QString &table);
// The column of the first row with that ID / Name, as text; empty when there is none
// (a failure is logged).
QString GetValueByName(int id, const QString &table, const QString &column);
QString GetValueByNameEx(const QString &name, const QString &table, const QString &column);

// Sum(expression) over the rows of the object (ObjID = objId, then extraCondition, which
// begins with its own blank and joining word), or over a condition; 0 when there is none.
// The queries run on db (nullptr: gDbAdo). A failure is logged and gives 0 (*ok false).
double GetSumByObjID(DbAdo *db, const QString &table, int objId, const QString &expression,
                     const QString &extraCondition, bool *ok = nullptr);
double GetSumByWhere(DbAdo *db, const QString &table, const QString &expression, const QString &condition,
                     bool *ok = nullptr);
// The first field of the first row of sql on db (nullptr: gDbAdo) as a number; 0 when there
// is none or the query fails.
double GetValueBySql(DbAdo *db, const QString &sql);

// The caption of the quote command of a bill type ("引用采购报价单" …); false (caption
// untouched) for types without one.
bool GetQuoteCaption(int orderType, QString &caption);

// The bill puts its values into the header fields; nothing when either is missing.
void LoadOrderToControls(QObject *controlItems, OrderControlsBinding *order);
// The bill reads the header fields back; false when either is missing or the bill stopped
// at a missing required choice.
bool SerialOrderControlsSave(QObject *controlItems, OrderControlsBinding *order);
