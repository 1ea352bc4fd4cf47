#pragma once
// The record list query of a module window, built without a display: the statement that
// lists a view or table for a search condition, the selected group and the operator's data
// permission, and the conditions of the search panel, the navigation tree and the duplicate
// finder.
//
// Typed values never become SQL text: equality and date conditions carry bound values, a
// contains-search is Like-escaped so that "%" and "_" are searched as typed. The caller's
// condition and the permission filter stand in parentheses of their own, so that no search
// text can widen the permission; an empty list of ids gives a condition that matches
// nothing (or none at all, for the group restriction), never "In ()".

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A condition text with the values of its "?" marks, in order.
struct DocSqlCond
{
    QString text;
    QVariantList params;

    bool IsEmpty() const { return text.trimmed().isEmpty(); }
    // Both conditions joined by " and ", each in parentheses; an empty side is left out.
    static DocSqlCond And(const DocSqlCond &a, const DocSqlCond &b);
};

// What the list statement depends on.
struct DocListSource
{
    QString TableName;
    QString ViewName;
    QString ParentKey;
    QString NodeIndexs;  // the selected group and its loaded descendants, "" none
    QString SqlCont;     // the window's extra condition (built by the program)
    int ShowTree = 0;
    // The columns to read ("" or none: every column).
    QStringList Columns;
};

struct DocListQuery
{
    QString sql;
    QVariantList params;
};

// The list statement for a condition (a leading "and" continues "1=1") and a row count
// (above 0: only that many newest records). permFilter is the data-permission condition
// ("" none).
DocListQuery BuildListQuery(const DocListSource &src, const DocSqlCond &cond, int count, const QString &permFilter,
                            const QString &orderSql);

// "id In (1,2,3)" from a comma list of whole numbers (anything else in it is dropped);
// "1=0" when no id remains.
QString IdListCond(const QString &column, const QString &ids);
// The same list cleaned: whole numbers only, joined by ",".
QString CleanIdList(const QString &ids);

// The search panel's state.
struct DocSearch
{
    QString key;            // the chosen column's key ("" none)
    int kind = 1;           // 0 date range, 1 value
    QDate start, end;       // kind 0
    bool listVisible = false;  // the value drop-down is shown instead of the text box
    QString listText;       // its text
    QVariant listData;      // the item data of its chosen entry (invalid: none chosen)
    QString text;           // the text box
    int dataType = 0;       // the column's data type (3 and 5 compare by item data)
    // The group restriction of a search that stays within the selected group.
    QString nodeIndexs;
    QString parentKey;
    bool selGroupOnly = false;
};
// The condition of the search panel; empty when nothing is searched. The group part
// starts with "and" so that it continues the list statement's "1=1".
DocSqlCond BuildSearchCond(const DocSearch &s);

// The condition of a navigation node: "C" value nodes compare the column (the parent's tag)
// with the node's text, "K" kind nodes list everything ("1=1"), others nothing. With
// combine the selected group's ids restrict it (left out when no group is selected).
DocSqlCond NavNodeCond(const QString &nodeKey, const QString &nodeText, const QString &parentTag,
                       const QString &tableName, bool combine, const QString &parentKey, const QString &nodeIndexs);

// The records whose value of column occurs more than once in table.
DocSqlCond DuplicateCond(const QString &column, const QString &table);
