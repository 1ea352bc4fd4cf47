/*
 * Turns a bill type number into the tables, line kind and default reference that go with it, and
 * reads a type's definition row from OrderList. Header table names come from DefaultOrderTable,
 * while line table names are chosen here by number range. Callers build SQL text from these names,
 * so an empty name must be tested for before use. InitOrderInfo is the one function here that runs
 * SQL, and it fills the caller's struct column by column in a fixed order.
 */
#include "mdlOrderTables.h"

#include "DbAdo.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

QString GetOrderTable(int lngOrderType) { return DefaultOrderTable(lngOrderType); }

QString GetOrderDetailTable(int lngOrderType)
{
    if (lngOrderType < 10)
        return QStringLiteral("JXC_OrderCJB");
    if (lngOrderType > 10 && lngOrderType < 60)
        return QStringLiteral("JXC_IOCKCJB");
    // 10 and 60 match none of the three ranges and end at the empty name. Above 60 the listed
    // types are exceptions to the default: 71 gives JXC_SFDetail, 4702 gives SC_JGDetail.
    if (lngOrderType > 60) {
        switch (lngOrderType) {
        case 4701:
            return QString();
        case 4702:
            return QStringLiteral("SC_JGDetail");
        case 4703:
            return QStringLiteral("SC_FYDetail");
        case 4704:
            return QStringLiteral("SC_YSDetail");
        case 5101:
            return QStringLiteral("CW_CertDetail");
        default:
            return QStringLiteral("JXC_SFDetail");
        }
    }
    return QString();
}

bool InitOrderInfo(int lngID, OrderTypeInfo &info, DbAdo *db)
{
    DbAdo *conn = db ? db : gDbSys.get();
    const QString proc = QStringLiteral("InitOrderInfo");
    if (!conn || !conn->IsOpen()) {
        WriteErrLog(QStringLiteral("mdlJXC"), proc, QString(), QStringLiteral("没有数据库连接"));
        return false;
    }
    RecordsetPtr rs = conn->OpenRecordsetParams(QStringLiteral("Select * From OrderList Where ID = ?"), {lngID});
    if (!rs) {
        WriteErrLog(QStringLiteral("mdlJXC"), proc, QString(), conn->LastError());
        return false;
    }
    // A missing row is reported by the result alone; the other failures also write a log entry.
    if (rs->Eof())
        return false;
    // A column an older configuration database lacks is passed over; a whole number that
    // does not convert stops the read there (the outputs after it keep their values).
    auto text = [&](const char *column, QString &out) {
        if (rs->HasField(QLatin1String(column)))
            out = Vb::CStr(rs->Value(QLatin1String(column)));
    };
    auto strict = [&](const char *column, int &out) {
        if (!rs->HasField(QLatin1String(column)))
            return true;
        bool ok = false;
        const int v = Vb::CInt(QVariant(Vb::CStr(rs->Value(QLatin1String(column)))), &ok);
        if (!ok) {
            WriteErrLog(QStringLiteral("mdlJXC"), proc, QString(),
                        QStringLiteral("类型不匹配：") + QLatin1String(column));
            return false;
        }
        out = v;
        return true;
    };
    if (!strict("ChildGridType", info.ChildGridType))
        return false;
    text("Caption", info.Caption);
    // The read order decides what a failure leaves behind: a bad SoftID returns with ChildGridType
    // and Caption already replaced.
    if (!strict("SoftID", info.SoftID) || !strict("InOutType", info.InOutType))
        return false;
    // Read through Val, not strict, so text without a number gives 0 here and the read goes on.
    if (rs->HasField(QStringLiteral("RelGridType")))
        info.RelGridType = Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("RelGridType"))))));
    text("PreCode", info.PreCode);
    text("RptFileName", info.RptFileName);
    text("ParentPath", info.ParentPath);
    text("Format", info.Format);
    return true;
}

int GetPropType(int lngOrderType)
{
    // Tested first because the ranges below would let all three fall through to 2.
    if (lngOrderType == 60 || lngOrderType == 4700 || lngOrderType == 5100)
        return 0;
    if (lngOrderType < 60 || (lngOrderType > 4700 && lngOrderType < 5100))
        return 1;
    if (lngOrderType > 5100)
        return 4;
    return 2;
}

int GetDefRelOrderType(int lngOrderType)
{
    switch (lngOrderType) {
    case 1:
        return 5;
    case 4:
    case 7:
    case 51:
    case 2451:
        return 7;
    default:
        return 0;
    }
}

bool IsStockOrderType(int lngOrderType) { return lngOrderType > 10 && lngOrderType < 60; }

bool IsStockTakeOrderType(int lngOrderType) { return lngOrderType == 52 || lngOrderType == 56; }

bool IsStockCheckOrderType(int lngOrderType) { return lngOrderType == 52; }
