/*
 * Decides what the front-desk board may start, refuse, offer in a menu or grey out, working from
 * command ids, a place's state and the module id. A command id is looked up for its kind, while
 * the state rules stand twice: HotelCmdRefusal words them and BoardCommandEnabled answers yes or
 * no, so a change in one needs the same change in the other. Duplicate codes and reservations are
 * read from the database, where an empty list alone does not tell a failed query from no rows. The
 * only shared state is the one set of service slots handed out by gFrontDeskServices.
 */
#include "mdlHotelCmd.h"

#include "DbAdo.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlHotel.h"

namespace
{
using K = BoardCmdKind;
// BoardCommandOf searches from the top, so an id entered twice would answer with its first row. An
// empty caption does not disable a command: 1531 and 1532 are still actions.
const QList<BoardCommand> kCommands = {
    {2, "字体", K::Look},
    {3, "行高", K::Look},
    {4, "列宽", K::Look},
    {5, "显示状态", K::Look},
    {6, "显示所有面板", K::PanelView},
    {7, "显示第一个面板", K::PanelView},
    {8, "显示第二个面板", K::PanelView},
    {1034, "查看权限设置", K::Window},
    {1137, "删除当前开单", K::DeleteBill},
    {1161, "快速定位", K::Focus},
    {1162, "宾客开单", K::Action},
    {1163, "宾客预定", K::Action},
    {1164, "增加消费", K::Action},
    {1165, "续退押金", K::Action},
    {1166, "宾客结账", K::Action},
    {1167, "合并账单", K::Action},
    {1168, "拆分账单", K::Action},
    {1170, "房态更改", K::Action},
    {1171, "更换房间", K::Action},
    {1173, "更改宾客登记信息", K::Action},
    {1174, "系统配置", K::Window},
    {1175, "商品管理", K::Window},
    {1176, "房间设置", K::Window},
    {1177, "报表查询", K::Window},
    {1178, "预订管理", K::Window},
    {1179, "挂账管理", K::Window},
    {1180, "快餐外卖", K::Action},
    {1189, "会员管理", K::Window},
    {1190, "客户管理", K::Window},
    {1194, "费用开支", K::Action},
    {1195, "历史明细", K::Window},
    {1200, "计费设置", K::Window},
    {1201, "并入客房", K::Action},
    {1261, "显示隐藏列", K::Window},
    {1531, "", K::Action},
    {1532, "", K::Action},
};

// Only state 1 counts as having a bill; a reserved place (2) does not.
bool Open(const clsHotel &h) { return h.State == 1; }
}

const QList<BoardCommand> &BoardCommands() { return kCommands; }

BoardCommand BoardCommandOf(int id)
{
    for (const BoardCommand &c : kCommands)
        if (c.id == id)
            return c;
    // An id outside the table, such as 1169, comes back as itself with kind Nothing, so callers
    // need no separate test for a missing row.
    return {id, "", K::Nothing};
}

int DefaultHotelCommand(int state, int moduleId, QString *warning)
{
    // *warning is written for state 6 alone and left as it was otherwise, so the caller passes in
    // an empty string. A place being cleaned (3) gives 0 without a word.
    switch (state) {
    case 0:
    case 2:
        return 1162;
    case 1:
        return moduleId == 21 ? 1166 : 1164;
    case 6:
        if (warning)
            *warning = QStringLiteral("该房 已经停用！");
        return 0;
    default:
        return 0;
    }
}

QString HotelCmdRefusal(int id, const clsHotel &h, const QString &w)
{
    // Tested before the state for 1164 to 1166: with nothing selected the cashier is asked to pick
    // a place, instead of reading a refusal with a blank where the code belongs.
    const bool noCode = h.Code.isEmpty();
    switch (id) {
    case 1162:
        return Open(h) ? QStringLiteral("请选择可供的") + w + QStringLiteral("开单！") : QString();
    case 1164:
    case 1165:
        if (noCode)
            return QStringLiteral("请选择已经开单的") + w + QStringLiteral("号！");
        if (!Open(h))
            return w + QStringLiteral(":") + h.Code +
                   (id == 1164 ? QStringLiteral("还未开单，不能增加消费！") : QStringLiteral("还未开单，不能续退押金！"));
        return QString();
    case 1166:
        if (noCode)
            return QStringLiteral("请选择结账的") + w + QStringLiteral("号！");
        return Open(h) ? QString() : QStringLiteral("该") + w + QStringLiteral("还未开单，无法结账");
    case 1167:
        return Open(h) ? QString() : QStringLiteral("当前所选还未开单，无法合并!");
    case 1168:
        return Open(h) ? QString() : QStringLiteral("当前所选还未开单，无法拆分!");
    case 1170:
        return Open(h) ? QStringLiteral("当前房态为占用状态，请结账后再更改房态!") : QString();
    case 1171:
        return Open(h) ? QString() : h.Code + QStringLiteral("还未开单，无法更换") + w + QStringLiteral("！");
    case 1173:
        return Open(h) ? QString() : h.Code + QStringLiteral("还未开单，无法更改宾客信息！");
    // Ids without a state rule here are never refused, 1137 among them; its rule is in
    // BoardCommandEnabled.
    default:
        return QString();
    }
}

bool OpensFrontDeskBill(int id)
{
    // Narrower than kind Action in the table: 1170, 1201, 1531 and 1532 are actions that do not
    // open the bill window.
    switch (id) {
    case 1162: case 1163: case 1164: case 1165: case 1166: case 1167: case 1168:
    case 1171: case 1173: case 1180: case 1194:
        return true;
    default:
        return false;
    }
}

int PlaceSettingsListType(int moduleId, const QString &caption)
{
    switch (moduleId) {
    case 21:
        return 31;
    case 22:
        return 41;
    case 24: case 26: case 27: case 29:
        // These modules tell two settings lists apart by the exact caption. The table's own
        // caption of 1176, 房间设置, is not the one compared and so gives 264.
        return caption == QStringLiteral("客房设置") ? 31 : 264;
    default:
        return 264;
    }
}

// The two lists split the modules differently: module 24 gets 34 here, as rooms do, but 43 for
// on-account, as tables do.
int BookingListType(int moduleId) { return moduleId == 22 ? 44 : 34; }
int OnAccountListType(int moduleId) { return moduleId == 21 ? 33 : 43; }

QStringList DuplicatePlaceCodes(DbAdo &db, bool *ok)
{
    QStringList codes;
    RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("select code,count(*) as sumcount from hotel group by code  having count(*)>1 Order By code"));
    // A null recordset means the query failed; the loop below then does not run and the list stays
    // empty, so only *ok shows the difference.
    if (ok)
        *ok = bool(rs);
    for (; rs && !rs->Eof(); rs->MoveNext())
        codes << Vb::CStr(rs->Fields(0).Value());
    return codes;
}

QString DuplicatePlaceCodesWarning(const QStringList &codes)
{
    if (codes.isEmpty())
        return QString();
    QString text = QStringLiteral("以下房间号出现相同情况，请及时修改，否则无法保证计算结果正确！");
    for (const QString &c : codes)
        text += QStringLiteral("   ") + c;
    return text;
}

QList<BoardMenuItem> BoardMenu(int kind, int moduleId, int page, const QString &placeWord)
{
    switch (kind) {
    case 2:
        return {{QStringLiteral("显示隐藏列"), 1261, false, {}}};
    case 3:
        return {{QStringLiteral("查看权限设置"), 1034, false, {}}};
    case 4:
        return {{QStringLiteral("显示所有面板"), 6, false, {}},
                {QStringLiteral("显示第一个面板"), 7, false, {}},
                {QStringLiteral("显示第二个面板"), 8, false, {}}};
    // Only the tile menu goes on below; the other kinds have already returned, an unknown one with
    // an empty menu.
    case 1:
        break;
    default:
        return {};
    }
    QList<BoardMenuItem> m = {{QStringLiteral("宾客结账[F7]"), 1166, false, {}},
                              {QStringLiteral("宾客预订[F2]"), 1163, false, {}},
                              {QStringLiteral("宾客开单[F4]"), 1162, false, {}},
                              {QStringLiteral("增加消费[F5]"), 1164, false, {}},
                              {QStringLiteral("合并账单"), 1167, true, {}},
                              {QStringLiteral("拆分账单"), 1168, false, {}}};
    const bool roomsOrTables = moduleId == 21 || moduleId == 22;
    // Page 1 of a module other than 21 and 22 gets the room entries. Module 24 on page 1 therefore
    // offers the deposit entry and 更换 with the place word, while on page 0 it has no deposit entry
    // and says 更换房间; module 26 on page 0 speaks of 手牌.
    const bool otherOnRooms = !roomsOrTables && page == 1;
    if (moduleId == 21 || otherOnRooms)
        m.append({QStringLiteral("续退押金"), 1165, false, {}});
    if (moduleId == 21 || (moduleId == 24 && page == 0) || otherOnRooms)
        m.append({QStringLiteral("房态更改"), 1170, false, {}});
    else if (moduleId == 22)
        m.append({QStringLiteral("餐桌状态"), 1170, false, {}});
    else
        m.append({QStringLiteral("手牌更改"), 1170, false, {}});
    if (roomsOrTables || otherOnRooms)
        m.append({QStringLiteral("更换") + placeWord, 1171, false, {}});
    else if (moduleId == 24)
        m.append({QStringLiteral("更换房间"), 1171, false, {}});
    else
        m.append({QStringLiteral("更换手牌"), 1171, false, {}});
    m.append({QStringLiteral("修改登记"), 1173, false, {}});
    if (page != 1)
        m.append({QStringLiteral("并入客房"), 1201, false, {}});
    m.append({QStringLiteral("历史明细"), 1195, false, {}});
    m.append({QStringLiteral("删除当前开单"), 1137, false, {}});
    // Id 1 only holds the submenu; it is not in kCommands, so BoardCommandOf(1) gives kind
    // Nothing.
    m.append({QStringLiteral("设置网格"), 1, false,
              {{QStringLiteral("字体"), 2, false, {}},
               {QStringLiteral("行高"), 3, false, {}},
               {QStringLiteral("列宽"), 4, false, {}},
               {QStringLiteral("显示状态"), 5, false, {}}}});
    return m;
}

bool BoardCommandEnabled(int id, const clsHotel *current)
{
    // Without a selected place nothing is greyed, so a command can still arrive with no place and
    // has to be checked when it runs.
    if (!current)
        return true;
    switch (id) {
    case 1162:
    case 1170:
        return current->State != 1;
    case 1137: case 1164: case 1165: case 1166: case 1167: case 1168: case 1171: case 1173:
        return current->State == 1;
    default:
        return true;
    }
}

QList<ReservationRow> ReservationsOf(DbAdo &db, const QString &placeCode, bool *ok)
{
    QList<ReservationRow> rows;
    // The fields are read by position below, so the column order of this select must stay in step
    // with them.
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select BillCode, Customer, Tel, BeginDate, RemainTimes From Hotel_Order Where Code=? Order By ID"),
        {placeCode});
    if (ok)
        *ok = bool(rs);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        ReservationRow r;
        r.billCode = Vb::CStr(rs->Fields(0).Value());
        QStringList parts = {r.billCode, Vb::CStr(rs->Fields(1).Value()), Vb::CStr(rs->Fields(2).Value()),
                             Vb::CStr(rs->Fields(3).Value()), Vb::CStr(rs->Fields(4).Value())};
        // Empty fields are dropped before joining, so a guest without a phone number leaves no
        // wide gap in the text. The bill code is kept apart in r.billCode because ReservationPlace
        // looks the row up by it.
        parts.removeAll(QString());
        r.text = parts.join(QStringLiteral("  "));
        rows << r;
    }
    return rows;
}

clsHotelPtr ReservationPlace(DbAdo &db, const QString &billCode)
{
    clsHotelPtr h = GetHotelByCode(db, billCode, QStringLiteral("Hotel_Order"), QStringLiteral("BillCode"));
    if (h)
        h->State = 2;
    return h;
}

FrontDeskServices &gFrontDeskServices()
{
    // Created on the first call and the same object from then on, so slots filled at start-up are
    // seen by every later caller.
    static FrontDeskServices s;
    return s;
}

// Empties the slots in place, so references already taken stay valid. Calling an empty
// std::function throws, so a slot is tested before use.
void ResetFrontDeskServices() { gFrontDeskServices() = FrontDeskServices(); }
