#pragma once
// Bills of materials: SC_BOM holds, per goods (ParentCode), its components (Code) and the
// quantity of each per unit of the goods. The check refuses a list through which a goods
// would, directly or further down the stored lists, contain itself; the expansions turn a
// goods line of a bill into its component lines.

#include "clsMtl.h"

#include <QList>
#include <QStringList>

class DbAdo;
class FlexGrid;

// The circular references that the components would bring into the list of strParentCode,
// following the stored lists below each component: one entry per cycle found, each the
// path of codes from the goods down to the repeated code. Codes compare whole (letter case
// ignored, as the database compares them). *ok false when a query failed (logged).
QList<QStringList> FindBOMCycles(const QString &strParentCode, const QStringList &components, DbAdo *db = nullptr,
                                 bool *ok = nullptr);
// The check before the component list in the grid (column "Code") is saved for
// strParentCode: false after the warning "该物料清单存在循环引用问题！" and the cycles, one per
// line with "->" between the codes; false without a message when a query failed.
bool IsValidBOM(FlexGrid &grid, const QString &strParentCode, DbAdo *db = nullptr);
// One level of the walk below strCode with the path above it (codes joined by ","); each
// cycle found adds "\r" + path + "," + the repeated code to strReport. True while the report
// is empty.
bool IsValidBOMCode(const QString &strCode, const QString &strParentCode, const QString &strPath, QString &strReport,
                    DbAdo *db = nullptr);

// One component of a list to store: its code, quantity per unit and remark.
struct BOMItem
{
    QString Code;
    double Amount = 0;
    QString Remark;
};
// Replaces the stored list of strParentCode by items, in their order, after the circular
// check: the old rows go and the new ones come in one transaction. False with *error set
// (nothing changed) when the list would be circular or a statement failed.
bool SaveMtlBOM(const QString &strParentCode, const QList<BOMItem> &items, QString *error = nullptr,
                DbAdo *db = nullptr);

// The component lines of a goods line: each component's goods data, its list price from its
// cost price, Amount = component quantity x the line's Amount, BarCode = the component's
// remark; in list order. *ok false when the query failed (logged).
QList<clsMtlPtr> GetMtlBOMLines(const clsMtl &cMtl, DbAdo *db = nullptr, bool *ok = nullptr);
// Fills the grid with the component lines of the goods (its former lines go). A goods
// without a list leaves the grid empty, with bShowMsg after "货品编码为…展开BOM清单失败！…".
void ExpandMtlBOM(FlexGrid &grid, const clsMtlPtr &cMtl, bool bShowMsg, DbAdo *db = nullptr);
// Replaces every line of the grid whose goods has a list (and every row selected before)
// by the component lines, which go to the end of the grid. Nothing changes when no line has
// a list.
void ProcBacthEdit(FlexGrid &grid, DbAdo *db = nullptr);
// Does nothing: the line grid calls it after certain cell edits.
void EmptyMtlHook(FlexGrid &grid, int lRow);
