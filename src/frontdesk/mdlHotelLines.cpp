#include "mdlHotelLines.h"

#include "RunValues.h"
#include "clsHotel.h"
#include "VbRuntime.h"
#include "mdlReg.h"

#include <optional>

namespace
{
std::optional<bool> &BusyFlag()
{
    static std::optional<bool> flag;
    return flag;
}
}

bool ChangeJSStateFlag()
{
    if (!BusyFlag())
        BusyFlag() = Vb::Val(ReadSetting(QStringLiteral("ChageJSState"), 0).toString()) != 0;
    return *BusyFlag();
}

void SetChangeJSStateFlag(bool on) { BusyFlag() = on; }

void ResetChangeJSStateFlag() { BusyFlag().reset(); }

FWSChoice LoadFWSChoice()
{
    FWSChoice c;
    c.MinutesText = QString::number(gRun().HourMinutes);
    c.StopJS = int(Vb::Val(ReadSetting(QStringLiteral("StopJS"), 1).toString()));
    c.BusyOnClock = ChangeJSStateFlag() ? 1 : 0;
    return c;
}

void ApplyFWSChoice(clsMtl &line, const FWSChoice &choice)
{
    line.CusText1 = choice.Rotation ? QStringLiteral("轮单") : QStringLiteral("选单");
    line.CostPrice = choice.Rotation ? line.Price1 : line.Price2;
    line.StopJS = choice.StopJS;
    line.SetAmount(Vb::Val(choice.AmountText));
    gRun().HourMinutes = int(Vb::Round(Vb::Val(choice.MinutesText), 0));
    SetChangeJSStateFlag(choice.BusyOnClock != 0);
    WriteSetting(QStringLiteral("HourMinutes"), gRun().HourMinutes);
    WriteSetting(QStringLiteral("StopJS"), choice.StopJS);
    WriteSetting(QStringLiteral("ChageJSState"), choice.BusyOnClock != 0 ? 1 : 0);
}

clsMtlPtr MakeServiceLine(const clsMtl &pending, const QString &techCode, const QString &techName,
                          const QVariant &rotationPlace)
{
    clsMtlPtr m = pending.Clone();
    m->SetAmount(1);
    m->CodeEx = techCode;
    m->OrderNo = int(Vb::Round(Vb::Val(rotationPlace.toString()), 0));
    m->CusText2 = techName;
    return m;
}

clsMtlPtr MakeRoomFeeLine(const clsMtl &pending, const QString &placeCode, int rateType)
{
    clsMtlPtr m = pending.Clone();
    m->SetAmount(1);
    m->Code = placeCode;
    m->name = QStringLiteral("房间费");
    m->IsRoom = 1;
    m->MtlType = clsMtl::mtRoom;
    m->HourJF = 1;
    if (rateType >= 0)
        m->RateType = rateType;
    return m;
}

int PickerColumns(double widthTwips)
{
    return qMax(1, int(Vb::Round(widthTwips / 1200.0 - 1, 0)));
}

bool CanPickPlace(const clsHotel *place, QString *refusal)
{
    if (refusal)
        refusal->clear();
    if (!place)
        return false;
    if (place->State != 0) {
        if (refusal)
            *refusal = QStringLiteral("该房间为非可供状态，请选择可供的房间！");
        return false;
    }
    return true;
}

QString PickerTotalsText(const QHash<int, int> &counts, const QString &placeWord)
{
    int total = 0;
    for (int n : counts)
        total += n;
    if (total == 0)
        return QString();
    const QString sep(2, QChar(13));
    const double occupancy = Vb::Round(counts.value(1) * 100.0 / total, 2);
    return placeWord + QStringLiteral("总数:") + QString::number(total) + sep + QStringLiteral("当前可供:") +
           QString::number(counts.value(0)) + sep + QStringLiteral("当前占用:") + QString::number(counts.value(1)) + sep +
           QStringLiteral("当前预订:") + QString::number(counts.value(2)) + sep + QStringLiteral("当前清理:") +
           QString::number(counts.value(3)) + sep + QStringLiteral("当前停用:") + QString::number(counts.value(6)) + sep +
           QStringLiteral("上座率:") + Vb::NumToText(occupancy) + QStringLiteral("%");
}
