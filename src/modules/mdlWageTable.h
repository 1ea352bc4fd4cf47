#pragma once
// A wage month's table: one wage row per employee (GZ_GZDetail), with one column per wage
// item of its wage set (GZ_ZTDetail, in OrderNo order) that names a column of the table.
// Values are typed one cell at a time and written at once; wage data is taken over from
// another month item by item, in one transaction. A closed month (IsJZ) is not changed.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbAdo;

struct WageItem
{
    QString Code;     // the column of GZ_GZDetail
    QString Name;     // the caption
    int TypeF = 0;    // 2 text, 0 wage, 1 computed, -1 income tax
    int DataType = 8; // 5 number, anything else text
    QString Format;
    int Alignment = 1;
    int Width = 0;
    bool IsNumber() const { return DataType == 5; }
};

// The wage items of set ztId that name a column of the wage table, in order; with usedOnly
// those marked IsUse only; with wageOnly those of kind 0 only.
QList<WageItem> WageItemsOf(DbAdo &db, int ztId, bool usedOnly, bool wageOnly = false);

struct WageRow
{
    int ID = 0;
    int EmpID = 0;
    QString EmpCode;  // of the employee record
    QString EmpName;
    QVariantList Values;  // one per item, in the items' order
};

// The wage rows of month gzztId with the values of items, by employee code.
QList<WageRow> WageRowsOf(DbAdo &db, int gzztId, const QList<WageItem> &items);

// True when month gzztId is closed.
bool WageMonthClosed(DbAdo &db, int gzztId);

// Writes the typed text into item's column of wage row rowId (a number item takes one
// finite number; an empty text is 0). False with *error, a text for the user naming the
// item, when the text is refused, the month is closed or the row is gone.
bool WriteWageCell(DbAdo &db, int rowId, const WageItem &item, const QString &typed, QString *error);

// Takes the values of the item codes over from month fromId into month toId, employee by
// employee (rows of employees the source month lacks keep their values), in one
// transaction. *changed: the rows written. False with *error (nothing changed then).
bool TakeOverWageData(DbAdo &db, int fromId, int toId, const QStringList &codes, int *changed, QString *error);
