/*
 * Supplies the operation menu per bill type and builds new bills from a source bill or from stock
 * report rows. FollowUpTypeOfKey turns a menu key into the bill type that BuildLLDFromOrder
 * expects. That function copies header and lines, sets direction and warehouses, and in one
 * transaction lets removeEarlier delete the previous result before saveNew stores the new one.
 * BuildLYDFromGrid starts from a blank bill and replaces nothing. Both reset the FollowUpResult
 * first and report through it.
 */
#include "mdlFollowUp.h"

#include "Clock.h"
#include "DbAdo.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlOrderTables.h"
#include "SqlName.h"

namespace
{
OperMenuItem item(const char *key, const char *caption) { return {QString::fromLatin1(key), QString::fromUtf8(caption), true}; }

// A copy of the lines for the new bill: the source's line objects stay as they are.
QList<clsMtlPtr> copyLines(const QList<clsMtlPtr> &lines)
{
    QList<clsMtlPtr> out;
    for (const clsMtlPtr &m : lines) {
        if (!m)
            continue;
        // With ID and IsSaved cleared the copy counts as a new line, and its executed amount
        // starts at zero because nothing has been done against the new bill. Null lines are
        // dropped, so the result can be shorter than the input.
        auto c = std::make_shared<clsMtl>(*m);
        c->ID = 0;
        c->IsSaved = false;
        c->AmountExec = 0;
        out << c;
    }
    return out;
}

// The warehouse the source moved its goods through.
QString sourceWarehouse(const clsOrder &src)
{
    // The first pass with a non-blank warehouse decides. Only when no pass names one do the header
    // fields count, InCK before OutCK.
    const auto passes = OrderLinePasses(src);
    for (const auto &[dir, ck] : passes) {
        if (!ck.trimmed().isEmpty())
            return ck;
    }
    return !src.InCK.isEmpty() ? src.InCK : src.OutCK;
}

// Removes the follow-up bills of type lngNewType made earlier from source code sCode (each
// through the bill's own delete, so that its stock and references are recounted). An earlier
// follow-up that was audited or executed meanwhile is a bill of its own standing: it refuses
// the rebuild. A voided one has nothing left to undo and stays as it is.
bool removeEarlier(const QString &sCode, int lngNewType, DbAdo &db, QString &why)
{
    // An empty source code must not reach the query, where it would match bills of this type whose
    // OldCode is empty.
    const auto table = SqlName::Make(GetOrderTable(lngNewType));
    if (!table || sCode.isEmpty())
        return true;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Code, CheckFlag, FlagE From ") + table->text()
                                                 + QStringLiteral(" Where OldCode = ? And OrderType = ? Order By ID"),
                                             {sCode, lngNewType});
    if (!rs) {
        why = db.LastError();
        return false;
    }
    // The codes are collected before anything is deleted, so one audited or executed bill refuses
    // the rebuild while all the others are still untouched.
    QStringList codes;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString code = Vb::CStr(rs->Value(0));
        // FlagE is -1 for a voided bill and above 0 for an executed one; CheckFlag 1 means
        // audited.
        const int flagE = Vb::CInt(rs->Value(2));
        if (flagE == -1)
            continue;
        if (Vb::CInt(rs->Value(1)) == 1 || flagE > 0) {
            why = QStringLiteral("由本单生成的单据【") + code
                  + (flagE > 0 ? QStringLiteral("】已经执行，不能重新生成！请先反执行该单据。")
                               : QStringLiteral("】已经审核，不能重新生成！请先反审该单据。"));
            return false;
        }
        codes << code;
    }
    for (const QString &code : codes) {
        // Claimed while still neither audited nor executed: another station auditing it now
        // waits for this delete, or this rebuild finds it audited and stops.
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table->text()
                                     + QStringLiteral(" Set CheckFlag = CheckFlag Where Code = ? And OrderType = ?"
                                                      " And (CheckFlag Is Null Or CheckFlag <> 1) And (FlagE Is Null Or FlagE = 0)"),
                                 {code, lngNewType})) {
            why = db.LastError();
            return false;
        }
        // The update's Where clause repeats the check made above, so no matching row means the
        // bill was audited, executed, voided or deleted after it was read.
        if (db.RowsAffected() != 1) {
            why = QStringLiteral("由本单生成的单据【") + code + QStringLiteral("】已被其他用户审核、执行或删除，不能重新生成！");
            return false;
        }
        clsBill earlier;
        if (!earlier.Load(lngNewType, code, &db) || !earlier.Delete(&db)) {
            why = earlier.LastError();
            return false;
        }
    }
    return true;
}

// The connection to work on (the account set's when none is given); nullptr with the
// reason in out when it is not open.
DbAdo *accountDb(DbAdo *db, FollowUpResult &out)
{
    if (!db)
        db = gDbAdo.get();
    if (!db || !db->IsOpen()) {
        out.Error = QStringLiteral("没有打开的帐套数据库");
        return nullptr;
    }
    return db;
}

// Takes caption, code prefix and code format from the definition orderListID before saving; an
// empty caption there keeps the one in the header. It opens no transaction: BuildLLDFromOrder
// calls it inside its own.
bool saveNew(clsBill &b, int orderListID, DbAdo &db, FollowUpResult &out)
{
    OrderTypeInfo info;
    InitOrderInfo(orderListID, info);
    if (!info.Caption.isEmpty())
        b.Header.OrderCaption = info.Caption;
    b.CodePrefix = info.PreCode;
    b.CodeFormat = info.Format;
    if (!b.Save(&db)) {
        out.Error = b.LastError();
        return false;
    }
    return true;
}
}  // namespace

// The five lower-case keys are the ones FollowUpTypeOfKey maps to a bill type; the mixed-case keys
// yield 0 there, since none of them equals a mapped key even with letter case ignored.
QList<OperMenuItem> OperMenuItems(int lngOrderType)
{
    switch (lngOrderType) {
    case 1:
        return {item("buildcgrkd", "生成采购收货单")};
    case 2:
        return {item("buildxsckd", "生成销售出库单")};
    case 6:
        return {item("buildcklld", "生成领料出库单")};
    case 31:
        return {item("buildcgthd", "生成采购退货单")};
    case 41:
        return {item("buildxsthd", "生成销售退货单")};
    case 53:
    case 4703:
        return {item("SelYSD", "选择验收单")};
    case 4701:
        return {item("FinishWork", "完工处理"), item("UnFinishWork", "反完工处理")};
    case 4702:
        return {item("SelJHD", "选择计划单"),      item("BuildLLD", "生产领料单"),     item("BuildTLD", "生成退料单"),
                item("BuildYSD", "生成验收单"),    item("FinishWork", "完工处理"),     item("UnFinishWork", "反完工处理"),
                item("CheckBom", "检查加工单")};
    case 4704:
        return {item("SelJGD", "选择加工单"), item("CheckBom", "检查验收单")};
    default:
        return {};
    }
}

bool OperMenuVisible(int lngOrderType) { return lngOrderType >= 4701 && lngOrderType <= 4704; }

void EnableOperMenuItems(QList<OperMenuItem> &items, int lngOrderType, int flagFinish)
{
    if (lngOrderType != 4702)
        return;
    // With flagFinish 1 the build items and FinishWork go off and UnFinishWork comes on; any other
    // value does the reverse. SelJHD and CheckBom belong to neither group and keep their state.
    const bool finished = flagFinish == 1;
    for (OperMenuItem &it : items) {
        if (it.Key == QLatin1String("BuildLLD") || it.Key == QLatin1String("BuildTLD")
            || it.Key == QLatin1String("BuildYSD") || it.Key == QLatin1String("FinishWork"))
            it.Enabled = !finished;
        else if (it.Key == QLatin1String("UnFinishWork"))
            it.Enabled = finished;
    }
}

int FollowUpTypeOfKey(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("buildcgrkd"))
        return 31;
    if (k == QLatin1String("buildxsckd"))
        return 41;
    if (k == QLatin1String("buildcklld"))
        return 51;
    if (k == QLatin1String("buildcgthd"))
        return 33;
    if (k == QLatin1String("buildxsthd"))
        return 42;
    return 0;
}

bool BuildLLDFromOrder(const clsOrder &cOrder, const QList<clsMtlPtr> &lines, int lngNewType, const QString &dtpDate,
                       FollowUpResult &out, DbAdo *db)
{
    out = FollowUpResult();
    // A source of type 1 passes whatever the new type is; the stock sources pass only for 33, 42
    // or 51. So 31 with 33 goes on, while 31 with 41 returns true with Built still false.
    const int s = cOrder.OrderType();
    const bool stockSource = s == 6 || s == 31 || s == 41 || s == 53 || s == 6003;
    const bool isReturn = lngNewType == 33 || lngNewType == 42;
    if (!(s == 1 || (stockSource && (isReturn || lngNewType == 51))))
        return true;
    if (!(db = accountDb(db, out)))
        return false;

    clsBill b;
    b.Header = NewOrderCopy(cOrder);
    clsOrder &o = b.Header;
    o.SetOrderType(lngNewType);
    // OldCode is the link by which removeEarlier finds this bill at the next rebuild.
    o.OldCode = cOrder.Code;
    const QString madeFrom = cOrder.OrderCaption + QLatin1Char('[') + cOrder.BillDate + QStringLiteral("]产生");
    if (s == 1) {
        o.Remark = madeFrom;
        // The receipt moves the goods in by its own type's direction, not the order's none.
        o.InOutType = 0;
    } else if (isReturn) {
        const QString ck = sourceWarehouse(cOrder);
        // A return reverses the first pass of the source: direction 1 becomes -1, and -1 becomes
        // 1. A source without passes yields 0 here, and then the new type decides: -1 for 33, 1
        // for 42.
        const int dir = OrderLinePasses(cOrder).value(0).first;
        if (lngNewType == 33) {
            o.InCK.clear();
            o.OutCK = ck;
        } else {
            o.OutCK.clear();
            o.InCK = ck;
        }
        o.InOutType = dir != 0 ? -dir : (lngNewType == 33 ? -1 : 1);
        o.Remark = madeFrom;
    } else {
        // The goods are issued straight from the warehouse the source brought them into, so its
        // InCK becomes the OutCK here.
        o.OutCK = cOrder.InCK;
        o.InCK.clear();
        o.InOutType = -1;
        o.Remark = s == 6003 ? QStringLiteral("由维修单[") + cOrder.Code + QStringLiteral("]产生")
                             : QStringLiteral("直拨领用单由采购入库单[") + cOrder.Code + QStringLiteral("]产生");
    }
    if (!dtpDate.isEmpty())
        o.BillDate = dtpDate;
    b.Lines = copyLines(lines);
    // Overwrites the references copied with the lines; otherwise a line would still point at the
    // bill its source line was made from.
    for (const clsMtlPtr &m : b.Lines) {
        m->RelBillCode = cOrder.Code;
        m->RelOrderType = s;
    }

    DbTransaction tr(*db);
    if (!tr.IsActive()) {
        out.Error = db->LastError();
        return false;
    }
    // The removal has to come before the save: the new bill carries the same OldCode and type, so
    // removeEarlier would find it too. Leaving here without a commit keeps the earlier follow-up
    // in place.
    if (!removeEarlier(cOrder.Code, lngNewType, *db, out.Error) || !saveNew(b, lngNewType, *db, out))
        return false;
    if (!tr.Commit()) {
        out.Error = db->LastError();
        return false;
    }
    out.Built = true;
    out.OrderListID = lngNewType;
    // A bill of type 51 opens, modally and with the warning, only when it came from type 6 or
    // 6003; from another source it is saved without a window. The other new types open without
    // being modal.
    if (lngNewType == 51) {
        out.OpenWindow = s == 6 || s == 6003;
        out.Modal = out.OpenWindow;
        if (out.OpenWindow)
            out.Message = QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善");
    } else {
        out.OpenWindow = true;
    }
    out.Bill = b;
    return true;
}

bool BuildLYDFromGrid(const QList<StockUseRow> &rows, FollowUpResult &out, DbAdo *db)
{
    out = FollowUpResult();
    // Names are compared trimmed, so "A" and "A " are one warehouse, while a blank name next to
    // "A" makes two and is refused as several. Rows without a goods line do not count.
    QStringList warehouses;
    for (const StockUseRow &r : rows)
        if (r.Mtl && !warehouses.contains(r.Warehouse.trimmed()))
            warehouses << r.Warehouse.trimmed();
    if (warehouses.size() > 1) {
        out.Error = QStringLiteral("所列商品分属多个仓库，请按仓库查询后再生成领用单！");
        return false;
    }
    if (warehouses.isEmpty() || warehouses.first().isEmpty()) {
        out.Error = QStringLiteral("所列商品没有仓库，不能生成领用单！");
        return false;
    }
    if (!(db = accountDb(db, out)))
        return false;
    clsBill b;
    clsOrder &o = b.Header;
    o.SetOrderType(51);
    o.InOutType = -1;
    o.OutCK = warehouses.first();
    o.Remark = QStringLiteral("由货品领用产生");
    o.BillDate = Vb::DateText(Clock::Now());
    for (const StockUseRow &r : rows) {
        if (!r.Mtl)
            continue;
        // Works on a copy, so the report's own line object keeps its quantity and price. The copy
        // is marked as new and takes the row's total as its amount and the average cost as its
        // price.
        auto m = std::make_shared<clsMtl>(*r.Mtl);
        m->ID = 0;
        m->IsSaved = false;
        m->SetAmount(r.SumAmount);
        m->CostPrice = r.AvgPrice;
        m->UpdatePrice(m->CostPrice);
        b.Lines << m;
    }
    // There is no source bill to search by, so nothing earlier is removed: running this twice on
    // the same rows makes two bills.
    if (!saveNew(b, 51, *db, out))
        return false;
    out.Built = true;
    out.OpenWindow = true;
    // The bill is typed and numbered as 51 but opened under definition 2451; in BuildLLDFromOrder
    // the two numbers are the same.
    out.OrderListID = 2451;
    out.Bill = b;
    return true;
}
