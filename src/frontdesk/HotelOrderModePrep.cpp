#include "HotelOrderModePrep.h"

#include "mdlHotelWrite.h"

#include "Clock.h"
#include "DbAdo.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlHotel.h"
#include "mdlOrderCode.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

namespace
{
const QChar CR(13);

QString text(Recordset &rs, const char *column)
{
    const int i = rs.FieldIndex(QString::fromLatin1(column));
    return i < 0 ? QString() : Vb::CStr(rs.Value(i)).trimmed();
}

int number(Recordset &rs, const char *column)
{
    const int i = rs.FieldIndex(QString::fromLatin1(column));
    return i < 0 ? 0 : int(Vb::Val(Vb::CStr(rs.Value(i))));
}

QString after(const QDateTime &now, double days) { return Vb::DateText(now.addSecs(qint64(days * 86400.0 + 0.5))); }
// The same on the whole minute: a booking's times are typed to the minute, and the seconds
// of the moment the window opened would stay behind in what the cashier typed.
QString afterToMinute(const QDateTime &now, double days)
{
    const QDateTime t = now.addSecs(qint64(days * 86400.0 + 0.5));
    return Vb::DateText(QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())));
}

// A take-away or an expense is a bill of its own: it starts with none of the figures, guest
// or payment of the bill open on the place it was started from, only the place itself.
void StartOwnBill(clsHotel &work)
{
    clsHotel fresh;
    fresh.ID = work.ID;
    fresh.Code = work.Code;
    fresh.name = work.name;
    fresh.GroupName = work.GroupName;
    fresh.State = work.State;
    fresh.IsHotel = work.IsHotel;
    work = fresh;
}

bool fail(const QString &why, QString *error)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

bool ReadHotelBillType(int orderListId, HotelBillType &type, DbAdo *config)
{
    DbAdo *db = config ? config : gDbSys.get();
    if (!db)
        return false;
    RecordsetPtr rs = db->OpenRecordsetParams(QStringLiteral("Select * From OrderList Where ID = ?"), {orderListId});
    if (!rs || rs->Eof())
        return false;
    type = HotelBillType{};
    type.ID = orderListId;
    type.OrderType = number(*rs, "OrderType");
    type.Caption = text(*rs, "Caption");
    type.GridType = number(*rs, "ChildGridType");
    if (type.GridType == 0)
        type.GridType = number(*rs, "GridType");
    type.RelGridType = number(*rs, "RelGridType");
    type.TableName = text(*rs, "TableName");
    // Definitions that do not name the place list and line table of the mode take the
    // front desk's own.
    type.TableProp = text(*rs, "TableProp");
    if (type.TableProp.isEmpty())
        type.TableProp = text(*rs, "TableDetail");
    type.TableGroupEx = text(*rs, "TableGroupEx");
    if (type.TableGroupEx.isEmpty())
        type.TableGroupEx = text(*rs, "TableView");
    if (type.TableGroupEx.isEmpty())
        type.TableGroupEx = QStringLiteral("v_Hotel");
    type.TableGroup = text(*rs, "TableGroup");
    if (type.TableGroup.isEmpty())
        type.TableGroup = QStringLiteral("Hotel_Group");
    type.PreCode = text(*rs, "PreCode");
    type.Format = text(*rs, "Format");
    return true;
}

HotelModeEnv HotelModeEnv::Default()
{
    HotelModeEnv env;
    env.ModuleId = gSoftID;
    env.Operator = gUserName;
    env.Warehouse = gRun().DftCK;
    env.db = gDbAdo.get();
    env.now = [] { return Clock::Now(); };
    env.readSetting = [](const QString &name, const QVariant &def) { return ReadSetting(name, def); };
    env.writeSetting = [](const QString &name, const QVariant &value) { WriteSetting(name, value); };
    env.newCode = [](const QString &table, const QString &codeColumn, const QString &prefix, const QString &format,
                     const QString &date, const QString &dateColumn) {
        return GetOrderCodeEx(table, codeColumn, prefix, format, date, dateColumn);
    };
    return env;
}

QString HotelModePrep::PlaceWord(int moduleId, int isHotel)
{
    switch (moduleId) {
    case 21:
    case 24:
        return QStringLiteral("房间");
    case 22:
        return QStringLiteral("餐桌");
    default:
        return isHotel == 1 ? QStringLiteral("房间") : QStringLiteral("手牌");
    }
}

QString HotelModePrep::PlaceTable(int moduleId, int isHotel)
{
    switch (moduleId) {
    case 21:
        return QStringLiteral("Hotel");
    case 22:
        return QStringLiteral("ZQ_Table");
    case 24:
        return isHotel == 1 ? QStringLiteral("Hotel") : QStringLiteral("YL_Hotel");
    default:
        return isHotel == 1 ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
    }
}

void HotelModePrep::PaidDefaults(clsHotel &work)
{
    const double due = work.SSMoney();
    if (due >= 0) {
        work.BKZFMoney = due;
    } else {
        // The guest paid more than the bill (deposits): nothing more to pay, the rest back.
        work.BKZFMoney = 0;
        work.ZLMoney = -due;
    }
}

bool HotelModePrep::Prepare(int command, const HotelBillType &type, clsHotel &work, int &roomFlag, HotelModeEnv &env,
                            HotelModeView &view, QString *error)
{
    const QDateTime now = env.now ? env.now() : Clock::Now();
    const int module = env.ModuleId;
    view = HotelModeView{};
    view.Command = command;
    view.Caption = type.Caption + QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】");
    view.ClockText = QStringLiteral("时间:") + CR + Vb::DateText(now);

    // A reservation always takes the room word and table on these modules.
    if (command == 1163 && (module == 26 || module == 27 || module == 29)) {
        work.IsHotel = 1;
        roomFlag = 1;
    }
    view.PlaceWord = PlaceWord(module, work.IsHotel);
    view.PlaceTable = PlaceTable(module, work.IsHotel);
    view.FlagCaption = view.PlaceWord + QStringLiteral("号：") + work.Code;

    auto newCode = [&](const QString &table, const QString &date) {
        return env.newCode ? env.newCode(table, QStringLiteral("BillCode"), type.PreCode, type.Format, date,
                                         QStringLiteral("BillDate"))
                           : QString();
    };
    auto needCode = [&](const QString &table, const QString &date, QString &into) {
        into = newCode(table, date);
        return !into.isEmpty() || fail(QStringLiteral("没有取到新的单据号"), error);
    };
    DbAdo *db = env.db ? env.db : gDbAdo.get();
    const QString today = Vb::DateText(now).left(10);

    switch (command) {
    case 1162: {
        view.LineKind = 3;
        if (work.State == 2) {
            // A reserved place opens at the prices of the place table, not of the reservation.
            clsHotelPtr place = db ? GetHotelByCode(*db, work.Code, type.TableGroupEx, QStringLiteral("Code")) : nullptr;
            if (!place)
                return fail(view.PlaceWord + QStringLiteral("号") + work.Code + QStringLiteral(" 不存在"), error);
            work.PriceYJ = place->PriceYJ;
            work.PriceDay = place->PriceDay;
        }
        // The code shown is the one the place's guest bill is stored under: the place's code
        // and the time, unique while the place is claimed.
        work.BillCode = db ? NewFrontDeskCode(*db, QStringLiteral("Hotel_BKKD"), work.Code) : QString();
        if (work.BillCode.isEmpty() && !needCode(type.TableName, today, work.BillCode))
            return false;
        work.BillDate = Vb::DateText(now);
        work.EndDate = after(now, 1);
        if (work.IsHotel != 0 || module == 21) {
            work.YZDays = 1;
            work.YJMoney = work.YZDays * work.PriceYJ;
        }
        // The planned leave shown is the one the bill is stored with: the days stayed ahead.
        work.YDLKDate = after(now, work.YZDays);
        work.OriginPrice = (module != 21 || work.HourJF != 0) ? work.PriceHour : work.PriceDay;
        work.Price = work.OriginPrice;
        work.Agio = 1;
        work.CusCount = 1;
        view.TreeVisible = true;
        view.PlaceRowTable = type.TableGroupEx;
        view.PlaceRowCode = work.Code;
        if (module == 22 || module == 24 || module == 26 || module == 27 || module == 29) {
            view.RelOperVisible = true;
            view.RelOperCaption = QStringLiteral("开单后立即增加消费");
            view.MlngRelOper = env.readSetting ? int(Vb::Val(Vb::CStr(env.readSetting(RelOperSetting(1162), 1)))) : 1;
            view.RelOperChecked = view.MlngRelOper == 1;
        }
        view.PrintOrderVisible = true;
        view.PrintAfterOpen =
            env.readSetting ? int(Vb::Val(Vb::CStr(env.readSetting(PrintOrderSetting(type.ID), 0)))) : 0;
        view.PrintOrderChecked = view.PrintAfterOpen == 1;
        break;
    }
    case 1163:
        view.LineKind = 3;
        if (work.FlagF != 3) {
            if (!needCode(type.TableName, today, work.BillCode))
                return false;
            work.BillDate = Vb::DateText(now);
            work.BeginDate = afterToMinute(now, 1);
            work.EndDate = afterToMinute(now, 2);
            // Held a while past the arrival, never up to a time before it.
            work.RemainTimes = afterToMinute(now, 1 + ((module == 21 || module == 29) ? 0.2 : 0.02));
            work.CusCount = 1;
            // A place already reserved may be reserved again for another guest: the new
            // booking must not carry the earlier guest's data over from the place.
            for (QString *f : {&work.CustomerCode, &work.Customer, &work.CorpName, &work.Tel, &work.CusAddress,
                               &work.Sex, &work.CusSource, &work.CusType, &work.CusGrade, &work.CusArea,
                               &work.IDClass, &work.IDNumber, &work.IDCard, &work.Remark})
                f->clear();
        }
        view.PlaceRowTable = work.OrderType == 2 ? type.TableName : type.TableGroupEx;
        view.PlaceRowCode = work.Code;
        break;
    case 1164:
        view.JZVisible = true;
        view.ShowCodeVisible = true;
        view.RelOperBarVisible = true;
        view.RelOperButtons = {{QStringLiteral("Add"), QStringLiteral("增加消费"), QString()},
                               {QStringLiteral("AddLike"), QStringLiteral("消费退单"), QString()},
                               {QStringLiteral("Delete"), QStringLiteral("删除消费"), QString()},
                               {QStringLiteral("PrintNew"), QStringLiteral("打印"), QStringLiteral("打印新增加的消费(Ctrl+P)")}};
        if (db) {
            // The top-up line comes back at settling when the total is still below the minimum.
            if (module == 21 || module == 22 || module == 24)
                DelMinConsumeLine(*db, work);
            QString why;
            if (!CalcHotel(*db, work.BillCode, &work, &why))
                return fail(why, error);
        }
        view.LoadBillLines = true;
        view.PrintAfterOpen =
            env.readSetting ? int(Vb::Val(Vb::CStr(env.readSetting(PrintOrderSetting(type.ID), 0)))) : 0;
        break;
    case 1165:
        work.YJMoney = 0;
        work.XZDays = 0;
        work.TotalPrice = 0;
        // The deposit has a code of its own; the guest bill's stays with the board's object.
        if (!needCode(QStringLiteral("Hotel_YJGL"), QString(), work.BillCode))
            return false;
        break;
    case 1166:
        view.RelOperVisible = true;
        view.RelOperCaption = QStringLiteral("结帐后立刻打印账单");
        view.MlngRelOper = env.readSetting ? int(Vb::Val(Vb::CStr(env.readSetting(RelOperSetting(1166), 0)))) : 0;
        view.RelOperChecked = view.MlngRelOper == 1;
        view.OkCaption = QStringLiteral("结账");
        view.LeftVisible = true;
        break;
    case 1167:
        view.LeftVisible = true;
        view.TreeVisible = false;
        view.FlagVisible = false;
        view.SelectVisible = true;
        view.LeftList = HotelModeView::Left::Merge;
        break;
    case 1168:
        view.LeftVisible = true;
        view.TreeVisible = false;
        view.LeftList = HotelModeView::Left::Split;
        break;
    case 1171:
        view.FlagCaption = QStringLiteral("原") + view.PlaceWord + QStringLiteral("号：") + work.Code + QStringLiteral("类型：") +
                           work.GroupName;
        view.FlagFontSize = 9;
        if (type.ID == 2110)
            view.TipText = QStringLiteral("注意：调换同类型房间时，房价更改无效！") + CR + QChar(10) +
                           QStringLiteral("类型不同时，不输入房价则按目标房间类型的房价计费！");
        break;
    case 1173:
        break;
    case 1180:
        view.OkCaption = QStringLiteral("开始结账");
        view.SaveVisible = true;
        view.RelOperBarVisible = true;
        view.RelOperButtons = {{QStringLiteral("Add"), QStringLiteral("增加消费"), QString()},
                               {QStringLiteral("AddLike"), QStringLiteral("消费退单"), QString()},
                               {QStringLiteral("Delete"), QStringLiteral("删除"), QString()}};
        view.FlagCaption.clear();
        StartOwnBill(work);
        if (!needCode(type.TableName, today, work.BillCode))
            return false;
        work.BillDate = Vb::DateText(now);
        work.BeginDate = Vb::DateText(now);
        work.EndDate = after(now, 0.1);
        break;
    case 1194:
        view.LineKind = 2;
        StartOwnBill(work);
        if (!needCode(type.TableName, today, work.BillCode))
            return false;
        // An expense is paid now, whatever place it was started from (not when its guest came).
        work.BillDate = Vb::DateText(now);
        break;
    default:
        break;
    }
    view.LineEntryVisible = command == 1164 || command == 1166 || command == 1180;
    // Common ending: the operator makes the bill.
    work.BillMan = env.Operator;
    if (work.BillDate.isEmpty())
        work.BillDate = Vb::DateText(now);
    return true;
}
