#include "FindOrderLines.h"

#include "DbAdo.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlOrderTables.h"

bool HasBillGoodsLines(int orderType) { return orderType > 0 && orderType < 60 && !GetOrderDetailTable(orderType).isEmpty(); }

bool LoadBillGoodsLines(DbAdo &db, int orderType, const QString &code, QList<BillGoodsLine> &out)
{
    out.clear();
    const std::optional<SqlName> table = SqlName::Make(GetOrderDetailTable(orderType));
    if (!HasBillGoodsLines(orderType) || !table)
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select CLCode, OriginPrice, Amount From ") + table->text()
            + QStringLiteral(" Where BillCode = ? And (EditFlag Is Null Or EditFlag > -1) And CLCode <> '' Order By ID"),
        {code});
    if (!rs)
        return false;
    for (; !rs->Eof(); rs->MoveNext()) {
        BillGoodsLine l;
        l.code = Vb::CStr(rs->Value(0)).trimmed();
        l.price = Vb::Val(Vb::CStr(rs->Value(1)));
        l.amount = Vb::Val(Vb::CStr(rs->Value(2)));
        if (!l.code.isEmpty())
            out << l;
    }
    return true;
}
