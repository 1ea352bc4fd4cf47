// HotelOrderMode's save: the front-desk command written, the bill saved, settled and printed.

#include "HotelOrderMode.h"

#include "ComboFill.h"
#include "ControlItems.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "FormPanel.h"
#include "HotelRoomChange.h"
#include "HotelSettleSeam.h"
#include "MainWindowService.h"
#include "Money.h"
#include "MsgService.h"
#include "OperRights.h"
#include "NumberInput.h"
#include "OrderGridEvents.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "Recordset.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlHotel.h"
#include "mdlHotelCheck.h"
#include "mdlHotelMove.h"
#include "mdlHotelReturns.h"
#include "mdlHotelUpkeep.h"
#include "clsRate.h"
#include "mdlHotelWrite.h"
#include "mdlSettle.h"
#include "mdlRights.h"
#include "mdlGridLoad.h"
#include "mdlGridOutline.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"
#include "frmHotel.h"
#include "FrontdeskNavPickers.h"
#include "HotelOrderModePrivate.h"

#include <QCoreApplication>
#include <QTimer>

using namespace HotelOrderModeShared;

bool HotelOrderMode::writeCommand(QString *error)
{
    DbAdo &db = Db();
    const int command = Command();
    clsHotel &work = *mWork;
    HotelWriteContext ctx;
    ctx.ModuleId = mEnv.ModuleId;
    ctx.RoomFlag = mRoomFlag;
    ctx.BillMan = mEnv.Operator;
    ctx.PlaceTable = mView.PlaceTable;
    HotelLinesSave opt;
    opt.BillMan = mEnv.Operator;
    opt.CKName = mEnv.Warehouse;
    switch (command) {
    case 1162: {
        // A place opened below its own discount is a discount given: logged with the opening.
        const QList<HotelPlaceRow> rows = placeRows();
        QStringList codes;
        return HotelOpen(db, work, *mBoard, rows, ctx, &codes, error) && logRowDiscounts(db, rows, codes, error);
    }
    case 1163:
        return HotelReserve(db, work, *mBoard, placeRows(), ctx, error);
    case 1164:
        opt.LoadedIds = mLoadedIds.value_or(QSet<int>());
        opt.LoadedVersion = mLoadedVersion.value_or(-1);
        return HotelAddConsume(db, work, *mBoard, lines(), opt, error) && logLineChanges(db, mBoard->BillCode, error);
    case 1165:
        return HotelTakeDeposit(db, work, *mBoard, error);
    case 1167:
        return HotelMerge(db, work, PageCodes(), mView.PlaceTable, error);
    case 1168:
        return HotelSplit(db, PageCodes(), mView.PlaceTable, error, mSplitHead);
    case 1171: {
        RoomChange change;
        change.BillMan = mEnv.Operator;
        change.PlaceTable = mView.PlaceTable;
        change.DeleteOldLines = mDeleteOldLines;
        return HotelChangeRoom(db, *mBoard, work, change, error);
    }
    case 1173:
        return HotelSaveGuest(db, work, *mBoard, error);
    case 1180:
        return HotelTakeAway(db, work, *mBoard, lines(), opt, error) && logLineChanges(db, work.BillCode, error);
    case 1194: {
        QList<QVariantMap> fees;
        if (!feeLines(&fees, error))
            return false;
        return HotelExpense(db, work, mEnv.Operator, fees, checkedName(mType.TableProp), error);
    }
    default:
        return true;
    }
}

bool HotelOrderMode::discountAllowed() const
{
    // A discount below the place's own is a change of what the guest pays: the change (修改)
    // of 宾客结账 governs it.
    if (!IsGiveawayDenied())
        return true;
    if (Command() == 1164 || Command() == 1180) {
        if (!linesLowered())
            return true;
        GiveawayRefused();
        return false;
    }
    for (const HotelPlaceRow &row : placeRows()) {
        if (rowDiscounted(row)) {
            GiveawayRefused();
            return false;
        }
    }
    return true;
}

std::optional<double> HotelOrderMode::rowDiscounted(const HotelPlaceRow &row) const
{
    const clsHotelPtr stored = GetHotelByCode(Db(), row.Code, mType.TableGroupEx, QStringLiteral("Code"));
    const double own = stored && stored->Agio != 0 ? stored->Agio : 1;
    // A member's card brings his grade's discount to the place he takes.
    if (row.Code == mWork->Code && isCardDiscount(row.Agio))
        return std::nullopt;
    return row.Agio < own - 1e-9 ? std::optional(own) : std::nullopt;
}

bool HotelOrderMode::logRowDiscounts(DbAdo &db, const QList<HotelPlaceRow> &rows, const QStringList &codes,
                                     QString *error) const
{
    for (int i = 0; i < rows.size() && i < codes.size(); ++i) {
        const std::optional<double> own = rowDiscounted(rows[i]);
        if (!own)
            continue;
        const QString what = QStringLiteral("折扣") + rows[i].Code + QStringLiteral(" 折扣") + Vb::NumToText(rows[i].Agio) +
                             QStringLiteral(" 原折扣") + Vb::NumToText(*own);
        if (!LogAuthorised(db, codes[i], what, QStringLiteral("折扣"), gRun().OperatorName)) {
            if (error)
                *error = UserDbMessage(db);
            return false;
        }
    }
    return true;
}

bool HotelOrderMode::linesLowered() const
{
    // The bill's own discount (a member's is the bill's) is no discount given by hand; one
    // typed into the header below the stored one is (the box is read-only only to the
    // operator who opened the window).
    const double own = billAgio();
    if (mWork && mBoard && own < (mBoard->Agio > 0 ? mBoard->Agio : 1.0) - 1e-9 && !isCardDiscount(mWork->Agio))
        return true;
    OrderLineBar *entry = mWindow ? mWindow->LineEntry() : nullptr;
    const QHash<int, std::pair<double, double>> stored = storedLines();
    for (const clsMtlPtr &m : lines()) {
        // A gift answers to the right at its own command, its authoriser verified there, for
        // as much of the line as the authoriser saw.
        const bool given = entry && entry->Lines().GivenHere(*m);
        const auto was = stored.constFind(m->ID);
        if (m->ID > 0 && was != stored.constEnd()) {
            // A stored line charged for less than it was: fewer of it (a return, gift or not),
            // or at a lower price; or more of it at a price below its goods' own (more of a
            // gift is a new gift).
            if (m->Amount() < was->first - 1e-9)
                return true;
            if (!given && (Money::Round(m->CJPrice()) < Money::Round(was->second) || moreAtLowerPrice(*m, was->first, own)))
                return true;
            continue;
        }
        if (given)
            continue;
        // A new line of a negative quantity gives money back: a return, however it came in
        // (typed, or the twin 消费退单 made, whose quantity stays editable until saved), judged
        // for the operator logged in now.
        if (m->Amount() < 0)
            return true;
        if (m->TDFlag != 0)
            continue;
        // A new line below the price it came in with (its sale price at the bill's discount),
        // whether by its discount, its list price or its price typed.
        if ((m->Agio() > 0 && m->Agio() < own - 1e-9) ||
            (m->SalePrice > 0 && Money::Round(m->CJPrice()) < Money::Round(m->SalePrice * own)))
            return true;
    }
    return false;
}

bool HotelOrderMode::returnsHeld() const
{
    HeldByGoods before, after;
    if (Command() == 1164 && mBoard && !ReadHeldGoods(Db(), {mBoard->BillCode}, before))
        return true;  // the save reads them again and tells what failed
    for (const clsMtlPtr &m : lines())
        after[m->Code.trimmed().toUpper()].Hold(m->name, m->Amount(), Money::Units(m->SumP()));
    const QString why = ReturnBeyondBill(before, after);
    if (why.isEmpty())
        return true;
    MsgBox(why, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool HotelOrderMode::pricesHeld() const
{
    QHash<int, double> stored;
    const QHash<int, std::pair<double, double>> lines = storedLines();
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        stored.insert(it.key(), it->second);
    const QString why = LinePriceBelowZero(this->lines(), stored);
    if (why.isEmpty())
        return true;
    MsgBox(why, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool HotelOrderMode::isCardDiscount(double agio) const
{
    return mCard && mWork && mWork->CustomerCode.compare(mCard->Member, Qt::CaseInsensitive) == 0 &&
           qAbs(agio - mCard->Agio) < 1e-9;
}

bool HotelOrderMode::SaveOrderEx()
{
    if (!mWindow || !mWork)
        return false;
    OrderWindow &w = mWindow->Logic();
    const int command = Command();
    clsHotel &work = *mWork;
    const int module = mEnv.ModuleId;
    // Required fields are required: the first empty one is named and takes the focus.
    if (w.CheckHeaderFields && !w.CheckHeaderFields())
        return false;
    switch (command) {
    case 1162:
        if (module == 21 || mRoomFlag != 0)
            work.IsHotel = 1;
        work.FlagF = 2;
        work.RZState = QStringLiteral("正在消费");
        if (!SerialControls(false) || !discountAllowed())
            return false;
        // The follow-up box is the cashier's choice wherever it is shown, and kept.
        if (mRelOper && mView.RelOperVisible) {
            w.mlngRelOper = mRelOper->isChecked() ? 1 : 0;
            if (mEnv.writeSetting)
                mEnv.writeSetting(HotelModePrep::RelOperSetting(1162), w.mlngRelOper);
        }
        break;
    case 1164:
        if (!w.IsValidMtl() || !SerialControls(false) || !discountAllowed() || !pricesHeld() || !returnsHeld() ||
            !takeLineChanges())
            return false;
        takeLineTotals();
        break;
    case 1165:
        if (!SerialControls(false))
            return false;
        if (work.YJMoney == 0)
            work.YJMoney = work.TotalPrice;
        break;
    case 1167:
        if (!CheckMerge() || !SerialControls(false))
            return false;
        if (work.Code != mBoard->Code) {
            const QString table = (module == 24 && work.IsHotel == 0) ? QStringLiteral("YL_Hotel") : mType.TableGroupEx;
            clsHotelPtr main = GetHotelByCode(Db(), work.Code, table, QStringLiteral("Code"));
            if (!main) {
                MsgBox(mView.PlaceWord + QStringLiteral("号") + work.Code + QStringLiteral(" 不存在，请重新输入！"),
                       MsgService::OKOnly, MsgService::Exclamation);
                return false;
            }
            mWork = main;
        }
        if (PageCodes().isEmpty()) {
            MsgBox(QStringLiteral("请选择要并入的") + mView.PlaceWord + QStringLiteral("！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return false;
        }
        break;
    case 1168:
        if (PageCodes().isEmpty()) {
            MsgBox(QStringLiteral("请选择要拆分的") + mView.PlaceWord + QStringLiteral("！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return false;
        }
        break;
    case 1163: {
        if (!SerialControls(false) || !discountAllowed())
            return false;
        bool beginOk = false, remainOk = false;
        const QDateTime begin = Vb::CDate(work.BeginDate, &beginOk);
        const QDateTime remain = Vb::CDate(work.RemainTimes, &remainOk);
        if (beginOk && remainOk && remain < begin) {
            MsgBox(QStringLiteral("保留至不能早于抵店时间！"), MsgService::OKOnly, MsgService::Exclamation);
            if (ControlItem *item = mWindow->Header().Items().GetItem(QStringLiteral("RemainTimes")))
                item->SetFocus();
            return false;
        }
        break;
    }
    case 1171: {
        if (!SerialControls(false))
            return false;
        const double price = work.Price;
        const QString code = work.Code;
        if (!CheckChangeRoom(Db(), *mBoard, work, code, price, mView.PlaceWord, mType.TableGroupEx, module))
            return false;
        // Asked before the write: no question waits while a transaction is open.
        mDeleteOldLines = work.GroupName != mBoard->GroupName &&
                          MsgBox(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"), MsgService::YesNo,
                                 MsgService::Question) == MsgService::Yes;
        break;
    }
    case 1180:
        if (!SerialControls(false) || !discountAllowed() || !pricesHeld())
            return false;
        takeLineTotals();
        // Told before anything is asked (a card's PIN): a sale of nothing is not settled, and
        // one that comes to less than nothing would pay money out of the till.
        if (!HasLineOfValue(lines())) {
            MsgBox(NothingToSettleText(), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        if (Money::Units(work.TotalPrice) < 0) {
            MsgBox(TakeAwayBelowZeroText(), MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        if (!returnsHeld() || !takeLineChanges())
            return false;
        if (!CheckTakeAway(Db(), work))
            return false;
        break;
    case 1194: {
        if (!SerialControls(false))
            return false;
        work.OrderCaption = QStringLiteral("费用开支");
        // A fee line that cannot be stored is told before anything is written.
        QList<QVariantMap> fees;
        QString why;
        if (!feeLines(&fees, &why)) {
            MsgBox(why, MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        break;
    }
    default:
        if (!SerialControls(false))
            return false;
        break;
    }
    // A window opened for a new take-away or expense writes it once: a second save would be
    // a second sale or expense.
    if ((command == 1180 || command == 1194) && mSavedNew) {
        MsgBox(QStringLiteral("该单据已保存，不能重复保存！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    w.mbSaved = true;
    QString error;
    // One transaction; a deadlock or serialization conflict is tried once more.
    const clsHotel before = *mWork;
    if (!RunDbTransaction(Db(), [&](QString *why) {
            *mWork = before;
            return writeCommand(why);
        }, &error)) {
        // Nothing of the command stays; the window keeps what was typed, still changed, so
        // that closing it asks.
        *mWork = before;
        w.mbSaved = false;
        if (command == 1164 && mWindow && HotelBillVersion(Db(), mBoard->BillCode) != mLoadedVersion.value_or(-1)) {
            // Another till changed the bill: it is shown as it now is, with the lines this
            // window added still to be saved.
            QList<clsMtlPtr> added;
            for (const clsMtlPtr &m : lines())
                if (!m->IsSaved || !mLoadedIds || !mLoadedIds->contains(m->ID)) {
                    m->ID = 0;
                    m->IsSaved = false;
                    added << m;
                }
            showLines(*mWindow, added);
            w.mbChanged = !added.isEmpty();
        }
        MsgBox(error.isEmpty() ? QStringLiteral("保存失败！") : error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    w.mbChanged = false;
    // The gifts and returns are stored and logged: a later save judges the lines as stored.
    if (OrderLineBar *entry = mWindow->LineEntry(); entry && (command == 1164 || command == 1180))
        entry->Lines().GiftsSaved();
    mReturns.clear();
    mGifts.clear();
    mDiscounts.clear();
    if (command == 1180 || command == 1194)
        mSavedNew = true;
    if (command == 1164) {
        // The lines as saved are now the ones this window holds.
        QSet<int> ids;
        for (const clsMtlPtr &m : lines())
            ids.insert(m->ID);
        mLoadedIds = ids;
        mLoadedVersion = HotelBillVersion(Db(), mBoard->BillCode);
    }
    // The code stored may be the next free one, when another till took the one proposed.
    if (command == 1165 || command == 1180 || command == 1194 || command == 1163)
        SerialControls(true);
    if (ReloadBoard)
        ReloadBoard();
    return true;
}

bool HotelOrderMode::Ok(dlgOrder &window)
{
    mWindow = &window;
    bool done = false;
    if (Command() == 1166) {
        if (!gHotelSettleHooks().ok) {
            ReportNotAvailable(1166, QStringLiteral("结账功能暂不可用"), kWin);
            return false;
        }
        // "Print after settling" is the cashier's choice, kept for the next settlement.
        if (mRelOper && mView.RelOperVisible) {
            window.Logic().mlngRelOper = mRelOper->isChecked() ? 1 : 0;
            if (mEnv.writeSetting)
                mEnv.writeSetting(HotelModePrep::RelOperSetting(1166), window.Logic().mlngRelOper);
        }
        done = gHotelSettleHooks().ok(*this, window);
        if (done && ReloadBoard)
            ReloadBoard();
    } else {
        done = SaveOrderEx();
    }
    if (done)
        afterOk(window);
    return done;
}

void HotelOrderMode::afterOk(dlgOrder &window)
{
    OrderWindow &w = window.Logic();
    w.mRet = 1;
    // The command went through: closing has nothing left to ask about.
    w.mbChanged = false;
    const int command = Command();
    if ((command == 1162 || command == 1164) && PrintAfterOpen() == 1)
        w.ProcPrintPreview(0, w.Options.printDirect, 0);  // the lines were just stored
    else if (command == 1166 && w.mlngRelOper == 1)
        Print(window);
    int next = 0;
    if (w.mlngRelOper == 1 && command == 1162)
        next = 1164;
    else if (w.mlngRelOper == 1 && command == 1164)
        next = 1166;
    if (next != 0 && OpenFollowUp) {
        // The follow-up opens on the place as it now stands, once this window is done.
        clsHotelPtr place = mWork->Clone();
        place->State = 1;
        place->IsHotel = mRoomFlag;
        // An opening's follow-up is on its main place as stored (the board's, or the first
        // chosen in the window when the board had none).
        if (command == 1162 && !mWork->Code.isEmpty()) {
            clsHotelPtr stored = GetHotelByCode(Db(), mWork->Code, mType.TableGroupEx, QStringLiteral("Code"));
            if (stored) {
                stored->IsHotel = mRoomFlag;
                place = stored;
            }
        }
        auto open = OpenFollowUp;
        auto later = [open, place, next] { QTimer::singleShot(0, [open, place, next] { open(place, next); }); };
        // A workspace window goes only when its tab is gone: the next window opens after
        // that, or the tab bar hands the front back to the board over it.
        if (window.testAttribute(Qt::WA_DeleteOnClose))
            QObject::connect(&window, &QObject::destroyed, qApp, later);
        else
            later();
    }
    // The window is done.
    MainWindow::CloseWindow(&window);
}

bool HotelOrderMode::Save(dlgOrder &window)
{
    mWindow = &window;
    if (Command() == 1166)
        return Ok(window);
    if (!SaveOrderEx())
        return false;
    window.Logic().mRet = 1;
    return true;
}

bool HotelOrderMode::Print(dlgOrder &window)
{
    mWindow = &window;
    // Refused before the lines typed are stored for the print.
    if (PrintRefused(window.Logic().mlngMsgID))
        return false;
    if (Command() != 1166) {
        // The guest bill through its bill type's template, by the window's print rules: the
        // kitchen tickets and the printer chosen for adding consumption, the lines marked
        // printed. Consumption typed but not stored yet is stored first, so that it prints.
        if (!SaveLinesForPrint(window))
            return false;
        OrderWindow &w = window.Logic();
        return w.ProcPrintPreview(0, w.Options.printDirect, 0);
    }
    if (!gHotelSettleHooks().print) {
        ReportNotAvailable(Command(), QStringLiteral("打印账单"), kWin);
        return false;
    }
    return gHotelSettleHooks().print(*this, window);
}

bool HotelOrderMode::SaveLinesForPrint(dlgOrder &window)
{
    mWindow = &window;
    if (Command() != 1164)
        return true;
    if (!window.Logic().mbChanged)
        return true;
    bool pending = false;
    for (const clsMtlPtr &m : window.Logic().Lines)
        pending = pending || (m && !m->IsSaved && !m->Code.isEmpty());
    if (!pending)
        return true;
    // The add-consumption write of the lines typed so far; the window then shows them as
    // stored, so that its OK does not add them again.
    if (!SaveOrderEx())
        return false;
    showLines(window);
    return true;
}
