#pragma once
// What the property pages read and write, without widgets: the query of a page for the
// current record, the child rows of a selected row, the remark, copying a page's rows to
// other records, deleting the bills of a bill page through the bill model, and the
// scrapping record of an equipment item. Typed texts (codes, names, remarks) are bound
// values; table names pass SqlCheckedName.

#include "clsProp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class DbAdo;
class clsMtl;
class clsOrder;
class Recordset;
struct PropTab;

struct PropQuery
{
    QString sql;  // empty: nothing to load
    QVariantList params;
};

// The rows of a grid page (kind 5) for the record id with its "Code" and "Name".
PropQuery PropGridQuery(const clsProp &page, int id, const QString &code, const QString &name);
// The rows of an attachment page (kind 6); the file-grid view (browse mode 2) adds NoteF.
PropQuery PropAttachQuery(const clsProp &page, int id, int browseMode);
// The child rows of the selected row of a grid page: the lines of the selected bill (pages
// of bill types whose data kind is 7 or 8) by its code, or the rows of ChildTableName under
// the selected row's ID. propType is the page's data kind.
PropQuery PropChildQuery(const clsProp &page, int propType, const QString &billCode, int rowId);

// The pages whose rows go with a deleted record: plain pages only. A bill listed on a page
// is a bill of its own (stock, money, party totals) and is never removed with the record.
QList<PropTab> PlainPropTabs(const QList<clsProp> &pages);

// The remark of a record ("Remark" of its row in table).
bool SavePropRemark(DbAdo &db, const QString &table, int id, const QString &text, QString *error = nullptr);

// Copies the rows sourceIds of table to every target record (skipping skipId), each value
// as stored (NULL, dates, numbers, bytes), ObjID set to the target and a new ID. One
// transaction: all copies or none. progress(i, n) after each target. The number of rows
// written, -1 on failure (error says why).
int CopyPropRows(DbAdo &db, const QString &table, const QList<int> &sourceIds, const QList<int> &targetIds, int skipId,
                 const std::function<void(int, int)> &progress = {}, QString *error = nullptr);

// Stores a goods line as a row of a page table under the owner record: ObjID, a new ID and
// the line's code, name, unit and prices in the columns of those names the table has
// (CLCode and CLName as the page grids key them, or Code and Name). The new ID, 0 on
// failure (error says why).
int AddPropMtl(DbAdo &db, const QString &table, int ownerId, const clsMtl &line, QString *error = nullptr);

// Deletes (or, with the option DelState, voids) each bill of the type by code through the
// bill model; the codes that could not be removed go into failed with the reason.
int RemovePropBills(DbAdo &db, int orderType, const QStringList &codes, QStringList &failed);
// The same for bills of several types: codes[i] is a bill of types[i].
int RemovePropBills(DbAdo &db, const QList<int> &types, const QStringList &codes, QStringList &failed);

// The bill type a page's row is opened and removed as: the page's own, except on a page that
// lists more than one type (a member's consumption bills with its gift bills, a customer's
// sales with its issues and returns), where it is the type the row names (rowType, the text
// of its "OrderType" column) when it names one.
int PropRowOrderType(const clsProp &page, const QString &rowType);

// The member summary handed to the bill window for bill types 46 and 47 (the bill takes the
// record's MemGrade); empty for other types.
QString PropObjMsg(clsOrder &order, Recordset *current);

// Rewrites the scrapped-equipment row (Equip_BF) of the item id from its EquipMent row,
// column by column as far as Equip_BF has them. One transaction.
bool ScrapEquipment(DbAdo &db, int id, QString *error = nullptr);
