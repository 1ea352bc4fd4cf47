#pragma once
// The bill finder's list query: the bill type, the period and the filters of the finder
// turned into one SQL text with every typed value bound. The period is half-open: from
// midnight of the first day up to, not including, midnight after the last day, so a bill
// made at 00:00:00 of the first day and one made at 23:59:59.5 of the last day are both
// listed. Numeric field filters take a finite number or are refused with a message naming
// the field.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One control of the field filter line (OrderListField row).
struct FindOrderFieldFilter
{
    enum Kind { TextBox = 0, ComboBox = 1, DatePicker = 2 };
    QString field;    // the column, as stored in OrderListField
    QString caption;  // named in the message of a refused value
    int kind = TextBox;
    QString text;
    bool hasData = false;  // combo box: an entry is selected
    QVariant data;         // combo box: the selected entry's data
};

struct FindOrderFilter
{
    QString table;        // JXC_IOCK, v_cjSale ... (checked name)
    int orderType = 0;
    bool auditMode = false;  // the contract documents (HT_Auth): period only, newest first
    QDate start;
    QDate end;
    int auditIndex = 0;  // 0 all, 1 audited, 2 not audited
    QString maker;       // "" or "所有": every maker
    QString code;        // an exact bill code, trimmed
    bool unpaidOnly = false;  // only honoured on JXC_IOCK
    bool voided = false;      // only voided bills, else only valid ones
    QList<FindOrderFieldFilter> fields;
    bool ordered = false;  // by party, then date (the settlement lists)
    QStringList columns;   // the columns read (plain names); empty: every column
};

struct FindOrderSql
{
    QString sql;
    QVariantList params;
};

// Field names whose filter compares a number.
bool IsNumericFilterField(const QString &field);

// Builds the query; false with *message set when a value is refused (a numeric field that
// is no number, a table or field name that is not a plain name, an empty period).
bool BuildFindOrderSql(const FindOrderFilter &f, FindOrderSql &out, QString *message);

class DbAdo;

// A bill type of the finder's list and whether the list leaves it out (OrderList.IsHide).
struct HiddenOrderType
{
    int id = 0;
    QString name;
    bool hidden = false;
};
// Every OrderList row, ordered by SoftID, ID; false when they cannot be read.
bool LoadHiddenOrderTypes(DbAdo &config, QList<HiddenOrderType> &types);
// Writes every row's IsHide in one transaction; false (nothing changed) with *why.
bool SaveHiddenOrderTypes(DbAdo &config, const QList<HiddenOrderType> &types, QString *why);
