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

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

namespace
{
const QString kWin = QStringLiteral("dlgOrder");

// A table or view name of the bill type's definition, checked; empty when it is none.
QString checkedName(const QString &name)
{
    const auto n = SqlName::Make(name);
    return n ? n->text() : QString();
}

bool skipped(const ControlItem &item)
{
    return item.ControlType == FieldKind::Label || item.ControlType == FieldKind::Button ||
           item.ControlType == FieldKind::UpDown;
}

// The caption the cashier sees beside a header field (its field name when it has none).
QString fieldCaption(const QWidget &header, const ControlItems &items, const ControlItem &item)
{
    QString caption = items.LabelCaption(item.FieldName).trimmed();
    if (caption.isEmpty()) {
        const QString name = QStringLiteral("lbl") + item.FieldName;
        for (const QLabel *label : header.findChildren<QLabel *>())
            if (label->objectName().endsWith(item.FieldName, Qt::CaseInsensitive) &&
                label->objectName().startsWith(QLatin1String("lbl"), Qt::CaseInsensitive) &&
                label->objectName().size() >= name.size()) {
                caption = label->text().trimmed();
                break;
            }
    }
    // Without the marks a label may carry: a colon, the star of a required field.
    while (caption.endsWith(u':') || caption.endsWith(QChar(0xFF1A)) || caption.endsWith(u'*'))
        caption = caption.chopped(1).trimmed();
    return caption.isEmpty() ? item.FieldName : caption;
}
}  // namespace

HotelSettleHooks &gHotelSettleHooks()
{
    static HotelSettleHooks hooks;
    return hooks;
}

HotelOrderMode::HotelOrderMode() : mEnv(HotelModeEnv::Default()) {}

HotelOrderMode::~HotelOrderMode() = default;

DbAdo &HotelOrderMode::Db() const { return mEnv.db ? *mEnv.db : *gDbAdo; }

bool HotelOrderMode::InitEx(dlgOrder &window, const clsHotelPtr &cHotle, int lngOrderType, int lngModal,
                            int lngObjID, const QString &strMsg)
{
    OrderWindow &w = window.Logic();
    if (!cHotle) {
        WriteErrLog(kWin, QStringLiteral("InitEx"), QStringLiteral("cHotle"), QStringLiteral("没有位置"));
        return false;
    }
    if (!ReadHotelBillType(lngOrderType, mType) || !w.Init(nullptr, lngOrderType, lngModal, lngObjID, strMsg)) {
        WriteErrLog(kWin, QStringLiteral("InitEx"), QStringLiteral("cHotle"),
                    QStringLiteral("单据类型不存在或定义不完整：") + QString::number(lngOrderType));
        return false;
    }
    if (!mType.TableProp.isEmpty())
        w.mstrDetailTable = mType.TableProp;
    // The guest bill's header table of the bill type (the bill types of the back office
    // know no front-desk table): what its print reads.
    if (SqlName::Make(mType.TableName))
        w.mstrTable = mType.TableName;
    // A bill type that names no template of its own (an installation set up before the
    // front desk's bill types named theirs) prints the guest bill's.
    if (w.mstrRptFileName.trimmed().isEmpty()) {
        w.mstrParentPath = QStringLiteral("酒店管理");
        w.mstrRptFileName = QStringLiteral("宾客账单");
    }
    // An account set without places of the module's own kind keeps all its places in the
    // rooms' table (the board lists them from there too).
    DbAdo &db = Db();
    if (!db.ViewExists(mType.TableGroupEx) && !db.TableExists(mType.TableGroupEx))
        mType.TableGroupEx = QStringLiteral("v_Hotel");
    w.mbHotel = true;
    w.mbChanged = false;
    mBoard = cHotle;
    mWork = cHotle->Clone();
    // The clone starts a bill of its own; the state and what the window reads stay the place's.
    mWork->State = cHotle->State;
    mRoomFlag = cHotle->IsHotel;
    mWindow = &window;
    w.HotelMode = shared_from_this();
    return true;
}

int HotelOrderMode::Command() const { return mWindow ? mWindow->Logic().mlngMsgID : mView.Command; }

int HotelOrderMode::LineKind() const
{
    switch (Command()) {
    case 1162:
    case 1163:
        return 3;
    case 1194:
        return 2;
    default:
        return 1;
    }
}

QVariant HotelOrderMode::PlaceValue(const QString &field) const { return mWork ? mWork->Value(field) : QVariant(); }

void HotelOrderMode::SetPlaceValue(const QString &field, const QVariant &value)
{
    if (mWork)
        mWork->SetValue(field, value);
}

bool HotelOrderMode::SerialControls(bool load)
{
    if (!mWindow || !mWork)
        return false;
    ControlItems &items = mWindow->Header().Items();
    if (load) {
        for (int i = 1; i <= items.Count(); ++i) {
            ControlItem *item = items.Item(i);
            if (!item || skipped(*item))
                continue;
            const QVariant v = mWork->Value(item->FieldName);
            if (v.isValid())
                item->SetText(Vb::CStr(v));
        }
        rememberShown();
        return true;
    }
    // Only what the cashier changed: a field left alone (a date box showing today for an
    // empty date) keeps the place object's value. Every changed number is checked before
    // anything is taken, so a refused field leaves the place object as it was.
    QList<QPair<QString, QVariant>> changed;
    for (int i = 1; i <= items.Count(); ++i) {
        ControlItem *item = items.Item(i);
        if (!item || skipped(*item))
            continue;
        if (mShown.contains(item->FieldName) && mShown.value(item->FieldName) == item->Text())
            continue;
        const QVariant current = mWork->Value(item->FieldName);
        const int type = current.typeId();
        if (type == QMetaType::Double || type == QMetaType::Int) {
            QString message;
            const QString caption = fieldCaption(mWindow->Header(), items, *item);
            const std::optional<double> v = type == QMetaType::Int
                                                ? TakeWholeNumberInput(item->Text(), caption, &message)
                                                : TakeNumberInput(item->Text(), caption, &message);
            if (!v) {
                MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
                item->SetFocus();
                return false;
            }
            changed.append({item->FieldName, type == QMetaType::Int ? QVariant(int(*v)) : QVariant(*v)});
        } else {
            changed.append({item->FieldName, item->Text().trimmed()});
        }
    }
    for (const auto &[field, value] : changed) {
        mWork->SetValue(field, value);
        // Taken: a field put back to what it showed before is a change again.
        if (ControlItem *item = items.GetItem(field))
            mShown.insert(field, item->Text());
    }
    return true;
}

void HotelOrderMode::rememberShown()
{
    mShown.clear();
    if (!mWindow)
        return;
    ControlItems &items = mWindow->Header().Items();
    for (int i = 1; i <= items.Count(); ++i)
        if (ControlItem *item = items.Item(i); item && !skipped(*item))
            mShown.insert(item->FieldName, item->Text());
}

namespace
{
// A booking's hold and departure keep their distance from the arrival while the cashier
// moves the arrival and has not set them otherwise: a later arrival never leaves the hold
// before it, and a time set by hand stays as set.
void FollowArrival(ControlItems &items)
{
    ControlItem *begin = items.GetItem(QStringLiteral("BeginDate"));
    if (!begin || !begin->dtp || begin->dtp->property("followedBy").isValid())
        return;
    begin->dtp->setProperty("followedBy", true);
    auto last = std::make_shared<QDateTime>(begin->dtp->dateTime());
    QList<QPair<QPointer<QDateTimeEdit>, qint64>> followers;
    for (const QString &field : {QStringLiteral("RemainTimes"), QStringLiteral("EndDate")})
        if (ControlItem *item = items.GetItem(field); item && item->dtp)
            followers.append({item->dtp, last->secsTo(item->dtp->dateTime())});
    QDateTimeEdit *arrival = begin->dtp;
    QObject::connect(arrival, &QDateTimeEdit::dateTimeChanged, arrival, [arrival, last, followers](const QDateTime &now) {
        const bool empty = now == arrival->minimumDateTime() || *last == arrival->minimumDateTime();
        for (const auto &[follower, offset] : followers)
            if (!empty && follower && follower->dateTime() == last->addSecs(offset))
                follower->setDateTime(now.addSecs(offset));
        *last = now;
    });
}
}  // namespace

void HotelOrderMode::Load(dlgOrder &window)
{
    mWindow = &window;
    OrderWindow &w = window.Logic();
    const int command = Command();
    // The audit fields and the bill toolbars of the ordinary window are not used here.
    window.LineBar()->setVisible(false);
    window.QuoteBar()->setVisible(false);
    if (mWork->BKZFMoney == 0)
        mWork->BKZFMoney = mWork->SSMoney();

    QString error;
    const bool prepared = HotelModePrep::Prepare(command, mType, *mWork, mRoomFlag, mEnv, mView, &error);
    if (!Db().TableExists(mView.PlaceTable))
        mView.PlaceTable = QStringLiteral("Hotel");
    mPrintAfterOpen = mView.PrintAfterOpen;
    w.mlngRelOper = mView.MlngRelOper;
    buildControls(window);
    applyView(window);
    if (!prepared)
        WriteErrLog(kWin, QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=") + QString::number(command), error);
    if (prepared && command == 1166 && gHotelSettleHooks().load)
        gHotelSettleHooks().load(*this, window);

    SerialControls(true);
    ControlItems &items = window.Header().Items();
    // The account and the payment mode start at the first entry of their lists; a settlement
    // keeps the mode it chose (the one its deposits were taken by).
    for (const QString &field : {QStringLiteral("inaccount"), QStringLiteral("skmode")}) {
        ControlItem *item = items.GetItem(field);
        if (item && item->cmbBox) {
            const QString chosen =
                command == 1166 && field == QLatin1String("skmode") ? mWork->Value(field).toString().trimmed() : QString();
            LoadCmbList(item->cmbBox, field, true, 0);
            if (item->cmbBox->count() > 0)
                item->cmbBox->setCurrentIndex(qMax(0, chosen.isEmpty() ? 0 : item->cmbBox->findText(chosen)));
            mWork->SetValue(field, item->Text().trimmed());  // what the window shows is what is saved
        }
    }
    window.setWindowTitle(mView.Caption);
    if (ControlItem *paid = items.GetItem(QStringLiteral("BKZFMoney"))) {
        HotelModePrep::PaidDefaults(*mWork);
        paid->SetText(Vb::NumToText(mWork->BKZFMoney));
        if (QLineEdit *edit = paid->txtBox) {
            edit->setFocus();
            edit->selectAll();
        }
        if (ControlItem *change = items.GetItem(QStringLiteral("ZLMoney")))
            change->SetText(Vb::NumToText(mWork->ZLMoney));
    }
    if (command == 1163)
        FollowArrival(items);
    if (command == 1171)
        FollowNewPlacePrice(items, Db(), *mBoard, mType.TableGroupEx, mEnv.ModuleId);
    rememberShown();
}

void HotelOrderMode::buildControls(dlgOrder &window)
{
    if (mClock)
        return;
    QBoxLayout *row = window.ModeRow();
    mClock = new QLabel(&window);
    mClock->setObjectName(QStringLiteral("lblDate"));
    row->addWidget(mClock);
    mTip = new QLabel(&window);
    mTip->setObjectName(QStringLiteral("lblTipMsg"));
    mTip->setStyleSheet(QStringLiteral("color: red"));
    row->addWidget(mTip);
    mRelOperBar = new QToolBar(&window);
    mRelOperBar->setObjectName(QStringLiteral("tbrRelOper"));
    mRelOperBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(mRelOperBar);
    row->addStretch();

    QBoxLayout *opts = window.OptionsRow();
    mRelOper = new QCheckBox(&window);
    mRelOper->setObjectName(QStringLiteral("chkRelOper"));
    opts->insertWidget(0, mRelOper);
    mPrintOrder = new QCheckBox(QStringLiteral("开单后立即打印单据"), &window);
    mPrintOrder->setObjectName(QStringLiteral("chkPrintOrder"));
    opts->insertWidget(1, mPrintOrder);
    // The print-after-open option is kept as soon as it changes.
    QObject::connect(mPrintOrder, &QCheckBox::toggled, &window, [this](bool on) {
        mPrintAfterOpen = on ? 1 : 0;
        if (mEnv.writeSetting)
            mEnv.writeSetting(HotelModePrep::PrintOrderSetting(mType.ID), mPrintAfterOpen);
    });
}

void HotelOrderMode::applyView(dlgOrder &window)
{
    const HotelModeView &v = mView;
    // The top toolbar: confirm (and save where the command keeps the window open), print, exit.
    static const QStringList shown{QStringLiteral("OK"), QStringLiteral("Exit"), QStringLiteral("Save"),
                                   QStringLiteral("PrintPreview")};
    for (QAction *a : window.TopBar()->actions()) {
        const QString key = a->objectName();
        a->setVisible(shown.contains(key) && (key != QLatin1String("Save") || v.SaveVisible) &&
                      (key != QLatin1String("PrintPreview") || v.Command == 1164 || v.Command == 1166));
    }
    if (QAction *ok = window.Action(QStringLiteral("OK")))
        ok->setText(v.OkCaption);
    // The second toolbar: the "JZ" button of add consumption (OK, then settle).
    QToolBar *bar1 = window.SaveAddBar();
    if (QAction *saveAdd = window.Action(QStringLiteral("SaveAdd")))
        saveAdd->setVisible(false);
    if (v.JZVisible) {
        QAction *jz = bar1->addAction(QStringLiteral("结账"));
        jz->setObjectName(QStringLiteral("JZ"));
        jz->setToolTip(QStringLiteral("增加消费后立即结账"));
        QObject::connect(jz, &QAction::triggered, &window, [&window] {
            window.Logic().mlngRelOper = 1;
            window.Button(QStringLiteral("OK"));
        });
    }
    bar1->setVisible(v.JZVisible);

    QLabel *flag = window.FlagLabel();
    flag->setText(v.FlagCaption);
    QFont f = flag->font();
    f.setPointSize(v.FlagFontSize);
    flag->setFont(f);
    flag->setStyleSheet(QString());
    flag->setVisible(v.FlagVisible && !v.FlagCaption.isEmpty());

    mClock->setText(v.ClockText);
    mTip->setText(v.TipText);
    mTip->setVisible(!v.TipText.isEmpty());
    mRelOper->setText(v.RelOperCaption);
    mRelOper->setChecked(v.RelOperChecked);
    mRelOper->setVisible(v.RelOperVisible);
    {
        const QSignalBlocker quiet(mPrintOrder);
        mPrintOrder->setChecked(v.PrintOrderChecked);
    }
    mPrintOrder->setVisible(v.PrintOrderVisible);
    window.ShowCodeBox()->setVisible(v.ShowCodeVisible);
    window.ShowFZBox()->setVisible(v.ShowCodeVisible);

    // The consumption buttons act through the window's line entry.
    mRelOperBar->clear();
    for (const HotelModeButton &b : v.RelOperButtons) {
        QAction *a = mRelOperBar->addAction(b.Caption);
        a->setObjectName(b.Key);
        if (!b.Tip.isEmpty())
            a->setToolTip(b.Tip);
        const QString key = b.Key;
        QObject::connect(a, &QAction::triggered, &window, [&window, key] {
            OrderLineBar *entry = window.LineEntry();
            if (!entry)
                return;
            if (key == QLatin1String("Add"))
                entry->Lines().ProcAddDelMtl(2);
            else if (key == QLatin1String("AddLike"))
                entry->Lines().ProcReturnMtl();
            else if (key == QLatin1String("Delete"))
                entry->Lines().ProcAddDelMtl(4);
            else if (key == QLatin1String("PrintNew"))
                window.PrintNew();  // only the consumption not printed yet
        });
    }
    mRelOperBar->setVisible(v.RelOperBarVisible);
    // Adding consumption: a stored line can be returned, a new one deleted; the buttons
    // follow the line under the cursor.
    if (Command() == 1164 && !mConsumptionButtonsWired) {
        mConsumptionButtonsWired = true;
        QObject::connect(&window.LineGrid(), &FlexGrid::AfterRowColChange, &window,
                         [this, &window](int oldRow, int oldCol, int newRow, int newCol) {
                             OrderLineBar *entry = window.LineEntry();
                             const FlexGrid &grid = window.LineGrid();
                             if (!entry || (oldRow == newRow && oldCol == newCol) || newRow < grid.FixedRows()
                                 || newRow >= grid.Rows())
                                 return;
                             const ConsumptionButtons b = ConsumptionButtonsFor(entry->Lines(), newRow);
                             for (QAction *a : mRelOperBar->actions()) {
                                 if (a->objectName() == QLatin1String("AddLike"))
                                     a->setEnabled(b.returnLine);
                                 else if (a->objectName() == QLatin1String("Delete"))
                                     a->setEnabled(b.deleteLine);
                             }
                         });
    }

    if (OrderLineBar *entry = window.LineEntry())
        entry->setVisible(v.LineEntryVisible);
    if (Command() == 1194)
        showFeeLines(window);
    // Consumption lines make the place's totals where the window holds them all (adding
    // consumption, a take-away); elsewhere its grid holds none of the bill's lines and the
    // totals stay the place's. An expense's fee lines make its amount as they are typed.
    if (OrderLineBar *entry = window.LineEntry(); entry && LineKind() == 1) {
        OrderLinePlace &place = entry->Lines().Place;
        place.present = true;
        place.Code = mWork->Code;
        place.OrderCaption = mWork->OrderCaption;
        place.Agio = mWork->Agio;
        place.Deposit = mWork->YJMoney;
        place.applyTotals = nullptr;
        if (v.LoadBillLines || v.Command == 1180)
            place.applyTotals = [this](double total, double sumHK) {
                mWork->TotalPrice = total;
                mWork->TotalSumHK = sumHK;
                if (ControlItem *field = mWindow ? mWindow->Header().Items().GetItem(QStringLiteral("TotalPrice")) : nullptr)
                    field->SetText(Vb::NumToText(total));
            };
    }
    if (v.LineKind == 3)
        showPlaceRows(window);
    if (v.LoadBillLines)
        showLines(window);
    if (v.LeftList != HotelModeView::Left::None) {
        // The bill's rows are the places moved in from the left list: nothing to type or total.
        FlexGrid &grid = window.LineGrid();
        grid.SetRows(grid.FixedRows());
        grid.SetEditable(FlexGrid::edNone);
        if (OrderLineBar *entry = window.LineEntry())
            entry->SetSumRowVisible(false);
    }
}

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
    // only the merged bills (main places with linked places).
    const QString source = checkedName(mType.TableGroupEx);
    if (mView.LeftList == HotelModeView::Left::None || source.isEmpty())
        return;
    QString parents = QStringLiteral("Select * From ") + source + QStringLiteral(" Where State=1 And ParentID=0");
    if (mView.LeftList == HotelModeView::Left::Merge)
        parents += QStringLiteral(" And Code<>") + SqlText(mBoard->Code);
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
    return HotelPlaceRowByCode(Db(), code, table);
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
    case 1162:
        return HotelOpen(db, work, *mBoard, placeRows(), ctx, nullptr, error);
    case 1163:
        return HotelReserve(db, work, *mBoard, placeRows(), ctx, error);
    case 1164:
        opt.LoadedIds = mLoadedIds.value_or(QSet<int>());
        opt.LoadedVersion = mLoadedVersion.value_or(-1);
        return HotelAddConsume(db, work, *mBoard, lines(), opt, error);
    case 1165:
        return HotelTakeDeposit(db, work, *mBoard, error);
    case 1167:
        return HotelMerge(db, work, PageCodes(), mView.PlaceTable, error);
    case 1168:
        return HotelSplit(db, PageCodes(), mView.PlaceTable, error);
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
        return HotelTakeAway(db, work, *mBoard, lines(), opt, error);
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
    if (!IsPermDenied(kRightSettle, 3))
        return true;
    if (Command() == 1164) {
        // A line added or edited here below the bill's own discount (a member's is the
        // bill's) is a discount given by hand.
        const double own = mWork && mWork->Agio > 0 ? mWork->Agio : 1;
        for (const clsMtlPtr &m : lines()) {
            if (!m->IsSaved && m->TDFlag == 0 && m->Agio() > 0 && m->Agio() < own - 1e-9) {
                CheckRightDenied(kRightSettle, 3);
                return false;
            }
        }
        return true;
    }
    for (const HotelPlaceRow &row : placeRows()) {
        const clsHotelPtr stored = GetHotelByCode(Db(), row.Code, mType.TableGroupEx, QStringLiteral("Code"));
        const double own = stored && stored->Agio != 0 ? stored->Agio : 1;
        if (row.Agio < own - 1e-9) {
            CheckRightDenied(kRightSettle, 3);
            return false;
        }
    }
    return true;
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
        if (!w.IsValidMtl() || !SerialControls(false) || !discountAllowed())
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
        if (!SerialControls(false))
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
        if (!SerialControls(false))
            return false;
        takeLineTotals();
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
        if (command == 1162 && !mBoard->Code.isEmpty()) {
            clsHotelPtr stored = GetHotelByCode(Db(), mBoard->Code, mType.TableGroupEx, QStringLiteral("Code"));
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

void HotelOrderMode::Tick(dlgOrder &window)
{
    if (mClock)
        mClock->setText(QStringLiteral("时间:") + QChar(13) + Vb::DateText(mEnv.now ? mEnv.now() : QDateTime::currentDateTime()));
    if (Command() == 1166 && gHotelSettleHooks().tick)
        gHotelSettleHooks().tick(*this, window);
}

void HotelOrderMode::MemberChosen(const QString &code)
{
    if (Command() == 1166 && mWindow && gHotelSettleHooks().member)
        gHotelSettleHooks().member(*this, *mWindow, code);
}

QWidget *LineArea(dlgOrder &window)
{
    QWidget *lines = window.LineView();
    if (!lines)
        return nullptr;
    return qobject_cast<QSplitter *>(lines->parentWidget()) ? lines->parentWidget() : lines;
}

OpenResult OpenHotelOrder(const clsHotelPtr &place, int orderType, int msgId)
{
    if (msgId == 1166 && !gHotelSettleHooks().IsSet()) {
        // Settling is a part of its own; without it the cashier is told so at once.
        ReportNotAvailable(1166, QStringLiteral("结账功能暂不可用"), kWin);
        return OpenResult{};
    }
    // One bill window at a time. One that stays open (its cashier kept what was typed in it)
    // keeps its place, and the new command does not open.
    if (!MainWindow::UnloadDlg(kWin))
        return OpenResult{};
    auto *window = new dlgOrder(MainWindow::DialogParent());
    auto mode = std::make_shared<HotelOrderMode>();
    if (!mode->InitEx(*window, place, orderType, 1, 0, QString())) {
        delete window;
        return OpenResult::Fail(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(orderType));
    }
    window->Logic().SetMsgID(msgId);
    mode->OpenFollowUp = [](const clsHotelPtr &p, int id) {
        const int type = GetHotelOrderType(id, p->IsHotel, gSoftID);
        const OpenResult r = OpenHotelOrder(p, type, id);
        ReportOpenResult(r, id, QString(), kWin);
    };
    mode->ReloadBoard = [] {
        if (auto *board = qobject_cast<frmHotel *>(MainWindow::FindWindow(QStringLiteral("frmHotel"))))
            board->LoadMainRs();
    };
    window->LoadWindow();
    MainWindow::ShowInWorkspace(window);
    return OpenResult{};
}
