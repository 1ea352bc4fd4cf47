// HotelOrderMode's lines: fee lines, place rows, the line grid and left list, timing and line totals.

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
#include "MsgService.h"
#include "OperRights.h"
#include "NumberInput.h"
#include "OrderGridEvents.h"
#include "OrderLineBar.h"
#include "OrderLines.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlHotel.h"
#include "mdlHotelCheck.h"
#include "mdlHotelMove.h"
#include "mdlHotelUpkeep.h"
#include "clsRate.h"
#include "mdlHotelWrite.h"
#include "mdlRights.h"
#include "mdlGridLoad.h"
#include "mdlGridOutline.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"
#include "frmHotel.h"
#include "FrontdeskNavPickers.h"
#include "HotelOrderModePrivate.h"

using namespace HotelOrderModeShared;

void HotelOrderMode::showFeeLines(dlgOrder &window)
{
    // An expense starts with one empty fee line; a line typed into the last row opens the next.
    FlexGrid &grid = window.LineGrid();
    grid.SetRows(grid.FixedRows() + 1);
    grid.SetEditable(FlexGrid::edKbdMouse);
    if (!mFeeRowsWired) {
        mFeeRowsWired = true;
        QObject::connect(&grid, &FlexGrid::AfterEdit, &window, [&grid](int row, int) {
            if (row != grid.Rows() - 1)
                return;
            for (int c = 0; c < grid.Cols(); ++c)
                if (!grid.TextMatrix(row, c).trimmed().isEmpty()) {
                    grid.SetRows(grid.Rows() + 1);
                    return;
                }
        });
    }
    window.LineView()->Refresh();
}

bool HotelOrderMode::feeLines(QList<QVariantMap> *out, QString *error) const
{
    out->clear();
    if (!mWindow)
        return true;
    FlexGrid &grid = mWindow->LineGrid();
    const int nameCol = grid.ColIndex(QStringLiteral("CLName"));
    const int moneyCol = grid.ColIndex(QStringLiteral("SumP"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString name = nameCol < 0 ? QString() : grid.TextMatrix(r, nameCol).trimmed();
        const QString money = moneyCol < 0 ? QString() : grid.TextMatrix(r, moneyCol).trimmed();
        if (name.isEmpty() && ParseNumberInput(money).value_or(1) == 0)
            continue;  // nothing typed, or only a 0
        const QString where = QStringLiteral("第") + QString::number(r - grid.FixedRows() + 1) + QStringLiteral("行");
        if (name.isEmpty()) {
            *error = where + QStringLiteral("费用项目不能为空！");
            return false;
        }
        // The line as the grid lays it out, by column key; numbers as numbers.
        QVariantMap line;
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString key = grid.ColKey(c);
            if (key.isEmpty() || key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                continue;
            const QString text = grid.TextMatrix(r, c).trimmed();
            const int type = grid.ColDataType(c);
            if (type == FlexGrid::dtDouble || type == FlexGrid::dtLong) {
                const std::optional<double> v =
                    TakeNumberInput(text, where + grid.TextMatrix(0, c).trimmed(), error);
                if (!v)
                    return false;
                line.insert(key, *v);
            } else {
                line.insert(key, text);
            }
        }
        *out << line;
    }
    return true;
}

void HotelOrderMode::showPlaceRows(dlgOrder &window)
{
    FlexGrid &grid = window.LineGrid();
    grid.SetRows(grid.FixedRows());
    const QString table = checkedName(mView.PlaceRowTable);
    if (!mView.PlaceRowCode.isEmpty() && !table.isEmpty()) {
        // An opening shows the place as its table holds it (its own price by the day or by
        // the hour, its discount and rate type); that row is what the opening writes.
        if (mView.Command == 1162)
            LoadHotelInfo(grid, Db(), table, mView.PlaceRowCode);
        else
            LoadGridBySQL(grid, Db(),
                          QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=") + SqlText(mView.PlaceRowCode));
        // A reserved place's row is the working place itself: what is typed into the row is
        // what the reservation stores.
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        for (int r = grid.FixedRows(); codeCol >= 0 && r < grid.Rows(); ++r)
            if (!grid.RowObject<OrderPlaceRow>(r) && grid.TextMatrix(r, codeCol).trimmed() == mWork->Code)
                grid.SetRowObject(r, std::make_shared<HotelPlaceGridRow>(mWork));
    }
    window.LineView()->Refresh();
}

void HotelOrderMode::showLines(dlgOrder &window, const QList<clsMtlPtr> &keep)
{
    OrderWindow &w = window.Logic();
    w.Lines.clear();
    // The bill's version and the lines read go with the lines: the save rewrites only these,
    // and only while the bill is still this version.
    QList<clsMtlPtr> stored;
    HotelLinesSave loaded;
    QString why;
    if (const QString table = checkedName(mType.TableProp); !table.isEmpty()) {
        if (ReadHotelBillLines(Db(), mWork->BillCode, table, stored, loaded, &why)) {
            mLoadedIds = loaded.LoadedIds;
            mLoadedVersion = loaded.LoadedVersion;
        } else {
            // Nothing loaded: a save then finds the bill changed rather than rewriting it blind.
            mLoadedIds = QSet<int>();
            mLoadedVersion = -1;
            WriteErrLog(kWin, QStringLiteral("showLines"), mWork->BillCode, why);
        }
    }
    w.Lines = stored;
    w.Lines << keep;
    if (OrderLineBar *entry = window.LineEntry()) {
        entry->Lines().ShowLines();
        entry->Refresh();
    }
}

void HotelOrderMode::FillLeftList(FlexGrid &left)
{
    if (Command() == 1166) {
        if (mWindow && gHotelSettleHooks().lists)
            gHotelSettleHooks().lists(*this, *mWindow, left);
        return;
    }
    // Merging offers the other occupied main places with the places linked to them; splitting
    // only this bill's own places: its main place with the places merged into it, nothing
    // when it was never merged (another bill's places are not this bill's to split).
    const QString source = checkedName(mType.TableGroupEx);
    if (mView.LeftList == HotelModeView::Left::None || source.isEmpty())
        return;
    QString parents = QStringLiteral("Select * From ") + source + QStringLiteral(" Where State=1 And ParentID=0");
    if (mView.LeftList == HotelModeView::Left::Merge)
        parents += QStringLiteral(" And Code<>") + SqlText(mBoard->Code);
    else {
        // The links as stored now, not as the board last loaded them.
        const clsHotelPtr stored = GetHotelByCode(Db(), mBoard->Code, source, QStringLiteral("Code"));
        mSplitHead = !stored ? 0 : stored->ParentID != 0 ? stored->ParentID : stored->ID;
        parents += QStringLiteral(" And ID=") + QString::number(mSplitHead);
    }
    parents += QStringLiteral(" Order By ObjID,OrderNo ");
    LoadGridIndexEx(left, Db(), parents, QStringLiteral("Select * From ") + source, QStringLiteral("ParentID"),
                    QStringLiteral("ID"), false);
    if (mView.LeftList == HotelModeView::Left::Split)
        GridDelNoChild(left);
}

QStringList HotelOrderMode::PageCodes() const
{
    QStringList codes;
    if (!mWindow)
        return codes;
    FlexGrid &grid = mWindow->LineGrid();
    const int col = grid.ColIndex(QStringLiteral("Code"));
    for (int r = grid.FixedRows(); col >= 0 && r < grid.Rows(); ++r) {
        const QString code = grid.TextMatrix(r, col).trimmed();
        if (!grid.RowHidden(r) && !code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

bool HotelOrderMode::StopTiming(clsMtl &line)
{
    auto warn = [](const QString &text) {
        MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    };
    if (!line.IsSaved || line.ID <= 0)
        return warn(QStringLiteral("还未保存，不能停止计费！"));
    QString error;
    const int versionBefore = mBoard ? HotelBillVersion(Db(), mBoard->BillCode) : -1;
    switch (StopLineTiming(Db(), line.ID, TimedUnitMinutes(), &error)) {
    case StopTimingResult::NotTiming:
        return warn(QStringLiteral("该项目已经停止计时（可能已在其他收银台停止），请刷新后查看！"));
    case StopTimingResult::NotTimed:
        return warn(QStringLiteral("该项目不是计时项目，无需停止计时！"));
    case StopTimingResult::Failed:
        return warn(QStringLiteral("停止计时失败，数据没有改变，请稍后重试！"));
    case StopTimingResult::Stopped:
        break;
    }
    // This window's own stop is no change by another till: it keeps the version it saves
    // against in step (one made by another till meanwhile still shows).
    if (mLoadedVersion && *mLoadedVersion == versionBefore && mBoard &&
        HotelBillVersion(Db(), mBoard->BillCode) == versionBefore + 1)
        mLoadedVersion = versionBefore + 1;
    // The line as now stored: stopped, with the fee it came to; a later save of the bill's
    // lines keeps it so.
    if (RecordsetPtr rs = Db().OpenRecordsetParams(QStringLiteral("Select * From Hotel_XFMX Where ID=?"), {line.ID});
        rs && !rs->Eof()) {
        line.Serial(true, *rs);
        line.IsSaved = true;
    } else {
        line.StopJS = 1;
    }
    QString why;
    if (CalcHotel(Db(), mWork->BillCode, mWork.get(), &why) && mWindow)
        if (ControlItem *total = mWindow->Header().Items().GetItem(QStringLiteral("TotalPrice")))
            total->SetText(Vb::NumToText(mWork->TotalPrice));
    return true;
}

OrderPlaceRowPtr HotelOrderMode::PlaceRow(const QString &code, const QString &table)
{
    OrderPlaceRowPtr row = HotelPlaceRowByCode(Db(), code, table);
    const auto place = std::dynamic_pointer_cast<HotelPlaceGridRow>(row);
    // An opening started with no place chosen on the board takes the first one chosen in the
    // window as its main place: the bill code and the place shown are the ones it is stored
    // under, with the deposit typed.
    if (place && Command() == 1162 && mWork && mWork->Code.isEmpty() && mWindow) {
        mWork->ID = place->Hotel()->ID;
        mWork->Code = place->Hotel()->Code;
        mWork->name = place->Hotel()->name;
        mWork->GroupName = place->Hotel()->GroupName;
        const QString bill = NewFrontDeskCode(Db(), QStringLiteral("Hotel_BKKD"), mWork->Code);
        if (!bill.isEmpty())
            mWork->BillCode = bill;
        if (ControlItem *field = mWindow->Header().Items().GetItem(QStringLiteral("BillCode"))) {
            field->SetText(mWork->BillCode);
            remember(QStringLiteral("BillCode"), field->Text());
        }
        mView.FlagCaption = mView.PlaceWord + QStringLiteral("号：") + mWork->Code;
        mWindow->FlagLabel()->setText(mView.FlagCaption);
        mWindow->FlagLabel()->setVisible(mView.FlagVisible);
    }
    return row;
}

QList<HotelPlaceRow> HotelOrderMode::placeRows() const
{
    QList<HotelPlaceRow> rows;
    if (!mWindow)
        return rows;
    FlexGrid &grid = mWindow->LineGrid();
    auto cell = [&](int r, const char *key) {
        const int c = grid.ColIndex(QString::fromLatin1(key));
        return c < 0 ? QString() : grid.TextMatrix(r, c).trimmed();
    };
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString code = cell(r, "Code");
        if (code.isEmpty())
            continue;
        HotelPlaceRow row;
        row.Code = code;
        row.Name = cell(r, "Name");
        row.GroupName = cell(r, "GroupName");
        const OrderPlaceRowPtr place = grid.RowObject<OrderPlaceRow>(r);
        const auto own = std::dynamic_pointer_cast<HotelPlaceGridRow>(place);
        if (place && !(own && own->Hotel() == mWork)) {
            // What the row shows: the place's own prices, discount and rate type.
            row.Agio = place->Agio == 0 ? 1 : place->Agio;
            row.OriginPrice = place->OriginPrice;
            row.Price = place->Price;
            row.RateType = place->RateType;
            row.HourJF = place->HourJF;
        } else if (code == mWork->Code) {
            row.Agio = mWork->Agio;
            row.OriginPrice = mWork->OriginPrice;
            row.Price = mWork->Price;
            row.RateType = mWork->RateType;
            row.HourJF = mWork->HourJF;
        } else {
            row.Price = Vb::Val(cell(r, "Price"));
            const double agio = Vb::Val(cell(r, "Agio"));
            row.Agio = agio == 0 ? 1 : agio;
            row.OriginPrice = row.Price;
        }
        rows << row;
    }
    return rows;
}

QList<clsMtlPtr> HotelOrderMode::lines() const
{
    QList<clsMtlPtr> out;
    if (!mWindow)
        return out;
    for (const clsMtlPtr &m : mWindow->Logic().Lines)
        if (m && (!m->Code.isEmpty() || !m->name.isEmpty()))
            out << m;
    return out;
}

void HotelOrderMode::takeLineTotals()
{
    // What is charged is what the lines come to, never a total shown before the last edit.
    double total = 0, sumHK = 0;
    for (const clsMtlPtr &m : lines()) {
        total += m->SumP();
        sumHK += m->SumHK();
    }
    mWork->TotalPrice = total;
    mWork->TotalSumHK = sumHK;
}
