// HotelOrderMode: the front-desk mode of the bill window set up, its header fields and view, the bill opened.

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
#include "OrderWindow.h"
#include "Recordset.h"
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

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>

using namespace HotelOrderModeShared;

namespace
{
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

dlgOrder *HotelOrderMode::Window() const { return mWindow; }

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

// Settling, the settle controls work the amounts out (signed, on account, voucher): the
// header shows theirs.
bool HotelOrderMode::settleShows(double &due, double &change) const
{
    const auto &shown = gHotelSettleHooks().amounts;
    return Command() == 1166 && mWindow && shown && shown(*mWindow, due, change);
}

double HotelOrderMode::DueMoney() const
{
    double due = 0, change = 0;
    return settleShows(due, change) ? due : OrderHotelMode::DueMoney();
}

double HotelOrderMode::ChangeMoney() const
{
    double due = 0, change = 0;
    return settleShows(due, change) ? change : OrderHotelMode::ChangeMoney();
}

bool HotelOrderMode::SerialControls(bool load)
{
    if (!mWindow || !mWork)
        return false;
    ControlItems &items = mWindow->Header().Items();
    if (load) {
        for (int i = 1; i <= items.Count(); ++i) {
            ControlItem *item = items.Item(i);
            if (!item || !item->HoldsValue())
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
        if (!item || !item->HoldsValue())
            continue;
        // Left alone: the text as shown, and the place object still holding what it held
        // then. A field the place object took on Enter and the cashier then typed back
        // to what it showed before is a change: the text shown is the one figure stored.
        if (const auto it = mShown.constFind(item->FieldName);
            it != mShown.cend() && it->text == item->Text() && it->value == mWork->Value(item->FieldName))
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
            remember(field, item->Text());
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
        if (ControlItem *item = items.Item(i); item && item->HoldsValue())
            remember(item->FieldName, item->Text());
}

void HotelOrderMode::remember(const QString &field, const QString &text)
{
    mShown.insert(field, {text, mWork ? mWork->Value(field) : QVariant()});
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
            place.applyTotals = [this, takeAway = v.Command == 1180](double total, double sumHK) {
                mWork->TotalPrice = total;
                mWork->TotalSumHK = sumHK;
                if (takeAway)
                    showTypedTotals();
                else if (ControlItem *field = mWindow ? mWindow->Header().Items().GetItem(QStringLiteral("TotalPrice")) : nullptr)
                    field->SetText(Vb::NumToText(total));
            };
        // A take-away is paid at once: what it comes to and the change follow a figure as it is
        // typed into a line, not only once the cell is left.
        if (v.Command == 1180 && !window.LineGrid().property("showsTyped").isValid()) {
            window.LineGrid().setProperty("showsTyped", true);
            QObject::connect(&window.LineGrid(), &FlexGrid::editTextChanged, &window, [this] { showTypedTotals(); });
            QObject::connect(&window.LineGrid(), &FlexGrid::editEnded, &window, [this] { showTypedTotals(); });
        }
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

void HotelOrderMode::Tick(dlgOrder &window)
{
    if (mClock)
        mClock->setText(QStringLiteral("时间:") + QChar(13) + Vb::DateText(mEnv.now ? mEnv.now() : QDateTime::currentDateTime()));
    if (Command() == 1166 && gHotelSettleHooks().tick)
        gHotelSettleHooks().tick(*this, window);
}

void HotelOrderMode::MemberChosen(const QString &code)
{
    if (Command() == 1166) {
        if (mWindow && gHotelSettleHooks().member)
            gHotelSettleHooks().member(*this, *mWindow, code);
        return;
    }
    // The card's discount is the member's as stored (his grade's), read again here: what the
    // place holds may have been typed before the card came.
    mCard.reset();
    RecordsetPtr rs = Db().OpenRecordsetParams(QStringLiteral("Select Code, YHAgio From Member Where Code = ?"), {code});
    double agio = 0;
    if (rs && !rs->Eof() && OrderWindow::ParseDiscount(Vb::CStr(rs->Value(QStringLiteral("YHAgio"))), agio))
        mCard = CardDiscount{Vb::CStr(rs->Value(QStringLiteral("Code"))), agio};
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
