/*
 * Turns a pending bill line and a picked technician or room into a new charge line, and checks
 * what the user types for it. HandBackHotelLine has MakeHotelLine clone the pending line and
 * complete it through the callbacks in choices, and passes it on only when that succeeds.
 * TechnicianOptions carries its values between the stored settings, the run's values and the line:
 * Load first, then Apply, which runs Check itself. Typed input is validated before a line is
 * changed, so a refusal leaves the line as it was.
 */
#include "mdlHotelLines.h"

#include "NumberInput.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlReg.h"

#include <cmath>

namespace
{
// A number typed by the user: the whole text (blanks aside) must be one.
std::optional<double> StrictNumber(const QString &text)
{
    // An empty box is no answer here, and a quantity stays inside the typed-number limits.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = ParseNumberInput(text);
    // The limit is tested on the absolute value, so zero and negative numbers pass; callers that
    // need more than that test it themselves.
    if (!v || std::abs(*v) > kNumberInputLimit)
        return std::nullopt;
    return v;
}

double ParmValue(const QVariant &parm)
{
    if (!parm.isValid() || parm.isNull())
        return 0;
    bool ok = false;
    const double v = parm.toDouble(&ok);
    return ok ? v : Vb::Val(parm.toString());
}
}

QString PendingKindOf(int mtlType)
{
    if (mtlType == clsMtl::mtService)
        return QStringLiteral("js");
    if (mtlType == clsMtl::mtRoom)
        return QStringLiteral("fj");
    // Other line types have no picker kind; MakeHotelLine answers the empty text with null.
    return QString();
}

clsMtlPtr MakeHotelLine(const clsMtl &pending, const QString &kind, const QString &code, const QString &name,
                        const QVariant &parm, const HotelLineChoices &choices)
{
    const QString k = kind.toLower();
    if (k != QStringLiteral("js") && k != QStringLiteral("fj"))
        return nullptr;
    // A copy starts charging now: the pending line's time is not carried over.
    clsMtlPtr line = pending.Clone();
    // With ID 0 SaveHotelLines inserts the copy as a new line instead of updating the row the
    // pending line came from.
    line->ID = 0;
    line->IsSaved = false;
    line->SetAmount(1);
    if (k == QStringLiteral("js")) {
        line->CodeEx = code;
        line->OrderNo = int(Vb::Round(ParmValue(parm), 0));
        line->CusText2 = name;
        // A missing callback counts as a cancel here, unlike rateType below, which may be absent.
        // The half-filled copy is dropped and the pending line is untouched.
        if (!choices.technicianOptions || !choices.technicianOptions(*line))
            return nullptr;
        return line;
    }
    line->Code = code;
    line->name = QStringLiteral("房间费");
    line->IsRoom = 1;
    line->MtlType = clsMtl::mtRoom;
    // A room picked for a fee line is charged by time, by its rate type when one is set.
    line->HourJF = 1;
    // When no rate is picked, the line keeps the rate type cloned from the pending line.
    if (choices.rateType) {
        if (const std::optional<int> rate = choices.rateType())
            line->RateType = *rate;
    }
    return line;
}

clsMtlPtr ServiceLineWithoutTechnician(const clsMtl &pending)
{
    clsMtlPtr line = pending.Clone();
    line->ID = 0;
    line->IsSaved = false;
    line->SetAmount(1);
    // Clears what MakeHotelLine and TechnicianOptions::Apply fill in for a technician: code, way
    // of sending and name.
    line->CodeEx.clear();
    line->CusText1.clear();
    line->CusText2.clear();
    // No technician's clock runs: the quantity is what is sold, not counted by time.
    line->StopJS = 1;
    return line;
}

bool HandBackHotelLine(const clsMtl &pending, const QString &kind, const QString &code, const QString &name,
                       const QVariant &parm, const HotelLineChoices &choices,
                       const std::function<void(const clsMtlPtr &)> &addLine)
{
    const clsMtlPtr line = MakeHotelLine(pending, kind, code, name, parm, choices);
    if (!line)
        return false;
    if (addLine)
        addLine(line);
    // True says that a line was made, even when no addLine was given to receive it.
    return true;
}

void TechnicianOptions::Load()
{
    rotation = true;
    amountText = QStringLiteral("1");
    minutesText = QString::number(gRun().HourMinutes);
    stopJS = int(Vb::Val(ReadSetting(QStringLiteral("StopJS"), 1).toString()));
    busy = int(Vb::Val(ReadSetting(QStringLiteral("ChageJSState"), 0).toString()));
    // Written back to the run at once, because HotelLinesSave takes its ChangeJSState from there
    // when it is created.
    gRun().ChageJSState = busy;
}

void TechnicianOptions::SetBusy(bool on)
{
    // Takes effect for the run immediately but reaches the stored settings only through Apply.
    busy = on ? 1 : 0;
    gRun().ChageJSState = busy;
}

QString TechnicianOptions::Check() const
{
    const std::optional<double> amount = StrictNumber(amountText);
    if (!amount || *amount <= 0)
        return QStringLiteral("上钟数量必须是大于0的数字！");
    const std::optional<double> minutes = StrictNumber(minutesText);
    // Tested after rounding, since Apply stores whole minutes: 0.4 becomes 0 and is refused, 0.6
    // becomes 1 and passes.
    if (!minutes || Vb::Round(*minutes, 0) < 1)
        return QStringLiteral("一个钟缺省时间必须是不小于1的分钟数！");
    return QString();
}

bool TechnicianOptions::Apply(clsMtl &line, QString *error) const
{
    // Must come first: it guarantees that both numbers parse, so the StrictNumber results can be
    // dereferenced below.
    const QString why = Check();
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    line.CusText1 = rotation ? QStringLiteral("轮单") : QStringLiteral("选单");
    line.CostPrice = rotation ? line.Price1 : line.Price2;
    line.StopJS = stopJS;
    line.SetAmount(*StrictNumber(amountText));
    gRun().HourMinutes = int(Vb::Round(*StrictNumber(minutesText), 0));
    gRun().ChageJSState = busy;
    // Minutes and both switches are remembered for the next time; the amount and the way of
    // sending are not, and Load starts them at 1 and in turn.
    WriteSetting(QStringLiteral("HourMinutes"), gRun().HourMinutes);
    WriteSetting(QStringLiteral("StopJS"), stopJS);
    WriteSetting(QStringLiteral("ChageJSState"), busy);
    return true;
}

int PickerColumns(double widthTwips)
{
    // One column per 1200 twips, less one: 6000 gives 4. A very narrow width would give 0 or less,
    // so 1 is the floor.
    const int cols = int(Vb::Round(widthTwips / 1200.0 - 1, 0));
    return cols < 1 ? 1 : cols;
}

QString PickerTotalsText(const QHash<int, int> &counts, const QString &placeWord, const QString &rateWord)
{
    int total = 0;
    // Sums every state in counts, also those without a line of their own below such as 4, so the
    // listed figures can add up to less than the total.
    for (int n : counts)
        total += n;
    // Also keeps the percentage below from dividing by zero.
    if (total == 0)
        return QString();
    const QString sep = QString(2, QChar(13));
    // One occupied place of three shows 33.33.
    const double occupancy = Vb::Round(counts.value(1) * 100.0 / total, 2);
    return placeWord + QStringLiteral("总数:") + QString::number(total) + sep + QStringLiteral("当前可供:") +
           QString::number(counts.value(0)) + sep + QStringLiteral("当前占用:") + QString::number(counts.value(1)) + sep +
           QStringLiteral("当前预订:") + QString::number(counts.value(2)) + sep + QStringLiteral("当前清理:") +
           QString::number(counts.value(3)) + sep + QStringLiteral("当前停用:") + QString::number(counts.value(6)) + sep +
           rateWord + Vb::NumToText(occupancy) + QLatin1Char('%');
}

QString PickerRefusal(int state)
{
    return state == 0 ? QString() : QStringLiteral("该房间为非可供状态，请选择可供的房间！");
}

bool ApplyAmountEdit(clsMtl &line, const QString &amountText, const QString &reason, QString *error)
{
    QString why;
    const std::optional<double> amount = StrictNumber(amountText);
    // The reason is checked first, so its message wins when both entries are wrong. A negative
    // amount is accepted, as a return line has a quantity below 0.
    if (reason.trimmed().isEmpty())
        why = QStringLiteral("修改原因不能为空");
    else if (!amount)
        why = QStringLiteral("数量必须是数字，请重新输入！");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    line.SetAmount(*amount);
    line.Remark = reason;
    return true;
}
