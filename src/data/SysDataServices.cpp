/*
 * Answers this layer's questions to higher layers through one process-wide set of function slots,
 * falling back to an answer of its own where a slot is empty. The wrappers at the end look at the
 * slot on each call, so an implementation registered later takes effect at once. The built-in
 * existence test gets its table through OrderTableOf, so a registered GetOrderTable also decides
 * where that test looks.
 */
#include "SysDataServices.h"

#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

SysDataServices &gSysDataServices()
{
    static SysDataServices services;
    return services;
}

void ResetSysDataServices() { gSysDataServices() = SysDataServices(); }

QString DefaultOrderTable(int orderType)
{
    if (orderType <= 9)
        return QStringLiteral("JXC_Order");
    if (orderType >= 21 && orderType <= 59)
        return QStringLiteral("JXC_IOCK");
    // Type 60 is above the range before and not greater than 60 here, so like 10 to 20 it falls
    // through to the empty name, which DefaultIsExistOrder answers with Failed.
    if (orderType > 60) {
        switch (orderType) {
        case 4701: return QStringLiteral("SC_JHD");
        case 4702: return QStringLiteral("SC_JGD");
        case 4703: return QStringLiteral("SC_FYD");
        case 4704: return QStringLiteral("SC_YSD");
        case 5101: return QStringLiteral("CW_Cert");
        default: return QStringLiteral("JXC_SFB");
        }
    }
    return QString();
}

ExistAnswer DefaultIsExistOrder(int orderType, const QString &code)
{
    // The table name is joined into the statement as text, so it must pass SqlCheckedName; a type
    // without a table and a refused name both come out empty.
    const QString table = SqlCheckedName(OrderTableOf(orderType));
    if (table.isEmpty()) {
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("IsExistOrder"), code,
                    QStringLiteral("单据类型没有单据表：") + QString::number(orderType));
        return ExistAnswer::Failed;
    }
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("IsExistOrder"), code,
                    QStringLiteral("没有数据库连接"));
        return ExistAnswer::Failed;
    }
    const RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Count(*) From ") + table
                                                  + QStringLiteral(" Where Code =") + SqlText(code));
    if (!rs) {
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("IsExistOrder"), code, gDbAdo->LastError());
        return ExistAnswer::Failed;
    }
    // Count gives a row even when no bill matches, so 0 means Absent; a query that could not run
    // has already left as Failed.
    return !rs->Eof() && Vb::CLng(rs->Value(0)) > 0 ? ExistAnswer::Exists : ExistAnswer::Absent;
}

QString PermInFilter(const QString &table, const QString &keyColumn, int roleOffset)
{
    const auto &f = gSysDataServices().GetPermInFilter;
    return f ? f(table, keyColumn, roleOffset) : QString();
}

bool GridLayoutOf(int gridType, QList<GridLayoutColumn> &columns)
{
    // Emptied first, so with no slot the caller gets no columns of an earlier call.
    columns.clear();
    const auto &f = gSysDataServices().GridLayout;
    return f && f(gridType, columns);
}

QString OrderTableOf(int orderType)
{
    const auto &f = gSysDataServices().GetOrderTable;
    return f ? f(orderType) : DefaultOrderTable(orderType);
}

ExistAnswer OrderExists(int orderType, const QString &code)
{
    const auto &f = gSysDataServices().IsExistOrder;
    return f ? f(orderType, code) : DefaultIsExistOrder(orderType, code);
}

QList<RateTypeEntry> RateTypeList()
{
    const auto &f = gSysDataServices().RateTypes;
    if (f)
        return f();
    return {RateTypeEntry{0, QStringLiteral("缺省计费")}};
}
