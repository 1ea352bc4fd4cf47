#pragma once
// The condition text of the report window: the period condition of the analysis' condition
// layout on its date column, the field conditions of the condition fieldSlots, and the period
// presets of the query button.
//
// Everything typed reaches SQL quoted or as a Like pattern with its own wildcards escaped;
// column names come from the grid layout of the report and are checked as names.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

// One condition slot: a column of the report's grid layout offered for searching, with what
// the user chose or typed.
struct RptFieldSlot
{
    QString key;       // the column's key (GridDisp)
    QString caption;   // the column's caption (for messages)
    int dataType = 0;  // grid data type: 3, 5 numbers, 11 yes/no
    QString text;      // the slot's text; "所有" or empty: no condition
    QVariant data;     // the chosen entry's item data, invalid when typed
};

// The values of the condition layout (SqlConType 0 to 6).
struct RptPeriodInput
{
    int conType = -1;
    QString dateColumn;     // DateCode
    QDateTime start, end;   // layouts 0, 2, 4 (and 3: year and month only)
    int year = 0;           // layouts 1, 5, 6
    int period = 0;         // item data of the period list; 0 none chosen
    QString dayStart = QStringLiteral("00:00:00");
    // The date codes "birthday", "comday" and "enddate" look ahead from now by tipDays.
    QDateTime now;
    int tipDays = 30;
};

// How the field conditions are written beyond the slots themselves.
struct RptFieldRules
{
    bool like = true;            // "模糊查询"
    bool barcodeRange = false;   // "AutoCalcCMtlAmount" 1: a bar code lies within CusText1..CusText2
    bool administrator = true;   // may look at every department's operations
    QString curDept;             // the workstation's department ("CurDept")
    QString operatorName;        // named in the warning
    int anlyId = 0;              // the loaded analysis
    bool onlyUnexecuted = false; // "仅显示未执行数量" (analysis 202)
    bool goodsGroupByCode = false; // a goods group as the goods codes of the group
};

// A column name as it may stand in a condition ("Name" or "Alias.Name"); empty when it is
// anything else.
QString RptColumnName(const QString &name);

// The calendar days a layout of a year asks for: 1 the period chosen in the year (a month,
// a quarter, a half or the whole year), 5 the year, 6 the quarter chosen (the current one
// when none is). False for the other layouts and for layout 1 without a chosen period.
bool RptAskedDays(const RptPeriodInput &in, QDate &first, QDate &last);

// The period condition (empty when the layout has none). False with *error when the date
// column is no column name; *skipAll true for layout 1 without a chosen period (then the
// whole condition is empty, field conditions included).
bool RptPeriodCondition(const RptPeriodInput &in, QString &text, bool *skipAll, QString *error);

// The field conditions, each beginning with " And ". like: partial matches ("模糊查询").
// False with *error when a number slot holds no number or a key is no column name.
bool RptFieldCondition(const QVector<RptFieldSlot> &fieldSlots, bool like, QString &text, QString *error);
// The same with the rules of the window: the bar-code range, the department of an operator who
// is no administrator (*warning then says why another department was not searched), and the
// unexecuted quantities of analysis 202.
bool RptFieldCondition(const QVector<RptFieldSlot> &fieldSlots, const RptFieldRules &rules, QString &text,
                       QString *error, QString *warning = nullptr);

// The period of a preset key of the query button ("daycur", "week", "monthone", ...):
// [start, end] with end one second before the next period begins. False for an unknown key.
bool RptPresetRange(const QString &key, const QDate &today, const QTime &dayStart, QDateTime &start,
                    QDateTime &end);
