#pragma once
// What the system-data procedures of this layer ask of higher layers: the data-permission
// filter of the rights layer, the grid-layout cache of the grid layer, the bill model's
// header tables and existence test, and the front desk's rate types. The higher layer
// registers its implementation at start-up; tests register fakes.
//
// An empty slot behaves as stated per slot: the bill model's two have working defaults
// (the header table by bill type and a quoted existence query), so that bill codes work
// before the bill layer is there.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// One column of a grid layout, as the record text of a row reads it.
struct GridLayoutColumn
{
    QString Key;
    QString Caption;
    int DataType = 0;  // 7 = date
    bool Hidden = false;
};

// One front-desk rate type: the default "缺省计费" with ID 0 first, then the YL_RateList rows.
struct RateTypeEntry
{
    int ID = 0;
    QString name;
};

// The answer of an existence test that can fail.
enum class ExistAnswer { Absent, Exists, Failed };

// A bill header that moves its fields into the run-time header fields of a window and back
// (the bill model's clsOrder).
class OrderControlsBinding
{
public:
    virtual ~OrderControlsBinding() = default;
    // Load flag set: puts the bill's field values into the header fields.
    virtual void LoadControls(QObject *controlItems) = 0;
    // Reads the header fields back; false (after its own warning) at a missing required
    // choice.
    virtual bool SaveControls(QObject *controlItems) = 0;
};

struct SysDataServices
{
    // GetPermInFilter(table, key column, role offset): "" when unrestricted, else
    // "<key column> In (ids,0)". Empty slot: unrestricted.
    std::function<QString(const QString &table, const QString &keyColumn, int roleOffset)> GetPermInFilter;

    // The columns of a grid type from the layout cache, loaded on first use. False when the
    // cache has no entry for the grid type. Empty slot: no grid type is known.
    std::function<bool(int gridType, QList<GridLayoutColumn> &columns)> GridLayout;

    // The header table of a bill type; empty for types without one. Empty slot: the
    // built-in table (DefaultOrderTable).
    std::function<QString(int orderType)> GetOrderTable;

    // Does a bill of the type with this code exist? Empty slot: DefaultIsExistOrder.
    std::function<ExistAnswer(int orderType, const QString &code)> IsExistOrder;

    // The rate types in their order. Empty slot: the default rate only.
    std::function<QList<RateTypeEntry>()> RateTypes;
};

// The registry (one per process).
SysDataServices &gSysDataServices();
// Removes every registered implementation (tests).
void ResetSysDataServices();

// The header table of a bill type: 9 and below "JXC_Order"; 21 to 59 "JXC_IOCK"; above 60
// 4701 "SC_JHD", 4702 "SC_JGD", 4703 "SC_FYD", 4704 "SC_YSD", 5101 "CW_Cert", every other
// "JXC_SFB"; empty for 10 to 20 and 60.
QString DefaultOrderTable(int orderType);
// A bill of the type with this code on gDbAdo (the code quoted); Failed when the type has
// no header table or the query cannot run (logged).
ExistAnswer DefaultIsExistOrder(int orderType, const QString &code);

// The calls through the registry, with the defaults above.
QString PermInFilter(const QString &table, const QString &keyColumn, int roleOffset);
bool GridLayoutOf(int gridType, QList<GridLayoutColumn> &columns);
QString OrderTableOf(int orderType);
ExistAnswer OrderExists(int orderType, const QString &code);
QList<RateTypeEntry> RateTypeList();
