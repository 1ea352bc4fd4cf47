#pragma once
// What the related-bill picker lists: the open source bills that may feed the opener's bill
// type (limited to its vendor, customer or production workshop where the type calls for it),
// or the rows of a related table in free-table mode, and the open lines of one source bill.
//
// Every value a user typed or picked reaches the statement as a bound parameter; table and
// column names pass the checked-name test. The period is half-open: from midnight of the
// first day up to, not including, midnight after the last day. A numeric filter field takes
// the value of its chosen entry or a typed finite number; anything else is refused with a
// message naming the field. Voided bills are never listed, and a bill's lines are listed
// only while part of their quantity is not yet executed.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Grid types of the picker's lists when the opener names none with a layout.
inline constexpr int kRelOrderGridOrders = 9201;  // JXC_Order and the sales-order lines
inline constexpr int kRelOrderGridStock = 9202;   // JXC_IOCK
inline constexpr int kRelOrderGridLines = 9203;   // the open lines of the current source bill
inline constexpr int kRelOrderGridOther = 9204;   // production bills and free tables

// One filter slot of the window: the column's key and caption, what the combo shows, the
// data of its chosen entry, and the column's grid data type (3 and 5 numeric, 11 boolean).
struct RelOrderFieldFilter
{
    QString key;
    QString caption;
    QString text;
    bool hasData = false;
    QVariant data;
    int dataType = 0;
};

// The "查看" condition: the period on the date field and the filter slots.
struct RelOrderFilter
{
    QDate start;
    QDate end;
    QList<RelOrderFieldFilter> fields;
    bool fuzzy = false;         // 模糊查询: text filters match a part
    bool barcodeRange = false;  // option AutoCalcCMtlAmount: a bar code lies in CusText1..CusText2
    // Non-empty when the operator may only see his own department: an "outdepartment"
    // filter is held to it.
    QString ownDepartment;
};

struct RelOrderCondition
{
    QString text;  // " And ..." parts, empty for none
    QVariantList params;
    QString notice;  // a warning to show (the department filter was held to the operator's own)
};

// The statement of one list and what the loading records with it.
struct RelOrderList
{
    QString sql;
    QVariantList params;
    QString table;          // the source table listed
    QString detailTable;    // the line table of the listed bills ("" none)
    int recordedType = 0;   // the source bill type handed back with line insertions
};

class RelOrderQuery
{
public:
    // The opener's party texts, its bill type (-1 free-table mode), the source type it asks
    // for, the free table and the date field of the period.
    QString vender;
    QString customer;
    int targetType = 0;
    int requestedType = 0;
    QString freeTable;
    QString dateField = QStringLiteral("BillDate");
    // Set by a listing that shows lines.
    QString detailTable;
    int linesGridType = 0;
    int sourceType = 0;

    void Init(const QString &sVender, const QString &sCustomer, int lngOrderType);
    void InitRel(const QString &strTableRel, const QString &strDateCode);
    void SetRelOrderType(int lngRelOrderType) { requestedType = lngRelOrderType; }

    // The source table of the target type ("" when the type has no related bills).
    QString SourceTable() const;
    // The grid type of the source list: gridType when it has a layout (hasLayout), else the
    // picker's own layout for the source table.
    int SourceGridType(int gridType, bool hasLayout) const;

    // The condition of "查看"; false with *message when a value is refused. An empty date
    // field gives no condition at all.
    bool BuildCondition(const RelOrderFilter &f, RelOrderCondition &out, QString *message) const;
    // The list statement with the condition, the bill maker ("" all) and the audited-only
    // option; false with *message when the target type has no related bills or a name is
    // refused. On success the lines state (detail table, lines grid type, source type) is set.
    bool BuildList(const RelOrderCondition &cond, const QString &billMan, bool auditedOnly, RelOrderList &out,
                   QString *message);
    // The open lines of source bill code, each with its open quantity UnAmountExec.
    bool BuildLines(const QString &code, QString &sql, QVariantList &params) const;
};
