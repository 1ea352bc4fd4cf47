#include "OrderWindow.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "MsgService.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlJXC.h"
#include "mdlMtlStock.h"
#include "mdlOrderCode.h"
#include "mdlOrderLines.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlRelOrder.h"
#include "mdlRights.h"

#include <QHash>
#include <QSet>

namespace
{
const QString kChangedAsk = QStringLiteral("单据已经改变，是否保存当前单据?");
const QString kRefAsk = QStringLiteral("该单据已被引用，无法修改或删除！");
const QString kAudited = QStringLiteral("该单据已被审核，无法修改或删除，请先反审！");
const QString kNotSaved = QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");
const QString kFailed = QStringLiteral("无法完成此操作");
const QString kVoided = QStringLiteral("该单据已经作废，无法执行或引用！");

int warn(const QString &text) { return MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
int inform(const QString &text) { return MsgBox(text, MsgService::OKOnly, MsgService::Information); }
bool ask(const QString &text)
{
    return MsgBox(text, MsgService::YesNo, MsgService::Question) == MsgService::Yes;
}
}  // namespace

OrderWindow::OrderWindow(OrderWindowServices services) : m_services(std::move(services))
{
    if (!m_services.permDenied)
        m_services.permDenied = [](int right, int oper) { return CheckPermDenied(right, oper); };
    if (!m_services.permDeniedQuiet)
        m_services.permDeniedQuiet = [](int right, int oper) { return IsPermDenied(right, oper); };
    if (!m_services.now)
        m_services.now = [] { return Clock::Now(); };
    if (!m_services.allowedCKList)
        m_services.allowedCKList = [] { return gAllowedCKList; };
}

DbAdo &OrderWindow::db() const { return m_services.db ? *m_services.db : *gDbAdo; }
bool OrderWindow::denied(int oper) const { return m_services.permDenied(mlngMsgID, oper); }
QDateTime OrderWindow::now() const { return m_services.now(); }

bool OrderWindow::Init(const clsOrder *cOrder, int lngID, int lngModal, int lngObjID, const QString &strMsg)
{
    mlngModal = lngModal;
    mlngObjID = lngObjID;
    mlngID = lngID;
    mlngSeeMode = 0;
    mInfo = OrderTypeInfo{};
    int orderType = 0;
    {
        // The bill type is the definition row's OrderType; read it beside the rest.
        OrderTypeInfo info;
        if (!InitOrderInfo(lngID, info))
            return false;
        mInfo = info;
        RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordsetParams(
                                       QStringLiteral("Select OrderType From OrderList Where ID = ?"), {lngID})
                                 : RecordsetPtr();
        orderType = rs && !rs->Eof() ? Vb::CInt(QVariant(Vb::Val(Vb::CStr(rs->Value(0))))) : 0;
        // A definition without a bill type would show and store its bills as orders: it
        // does not open.
        if (orderType <= 0) {
            WriteErrLog(QStringLiteral("dlgOrder"), QStringLiteral("Init"), QStringLiteral("cOrder"),
                        QStringLiteral("单据类型定义不完整：") + QString::number(lngID));
            return false;
        }
    }
    mlngOrderType = orderType;
    mlGridType = mInfo.ChildGridType;
    mlDetailGridType = mlGridType == 0 ? 0 : (orderType == 4 ? 92 : 90);
    mstrCaption = mInfo.Caption;
    mlngInOutType = mInfo.InOutType;
    mstrPreCode = mInfo.PreCode;
    mstrFormat = mInfo.Format;
    mstrRptFileName = mInfo.RptFileName;
    mstrParentPath = mInfo.ParentPath;
    mstrTable = GetOrderTable(mlngOrderType);
    mstrDetailTable = GetOrderDetailTable(mlngOrderType);
    mbChanged = false;
    mbHasOrder = cOrder != nullptr;
    mcOrder = cOrder ? *cOrder : clsOrder();
    mstrMsg = strMsg;
    mlngPropType = GetPropType(mlngOrderType);
    mRet = 2;
    mlngRelOper = 0;
    return true;
}

QString OrderWindow::WindowCaption() const
{
    if (mlngSeeMode == 1)
        return mstrCaption + QStringLiteral("[查看模式]");
    if (mlngSeeMode == 2)
        return mstrCaption + QStringLiteral("[查找模式]");
    return mstrCaption;
}

void OrderWindow::InitOrderData()
{
    mbLoaded = false;
    mbSaved = false;
    if (!mbHasOrder) {
        ProcOrder(2, true);
    } else {
        clsBill stored;
        const QString code = mcOrder.Code;
        if (!code.isEmpty() && stored.Load(mlngOrderType, code, &db())) {
            showStored(stored);
        } else {
            // A preset bill from its opener: its party fields carry over to a new bill.
            const clsOrder preset = mcOrder;
            mbHasOrder = false;
            ProcOrder(2, true);
            mcOrder.Customer = preset.Customer;
            mcOrder.CustomerCode = preset.CustomerCode;
            mcOrder.Vender = preset.Vender;
            mcOrder.Agio = preset.Agio;
            mcOrder.MemGrade = preset.MemGrade;
            show();
        }
    }
    mbLoaded = true;
    mbChanged = false;
}

void OrderWindow::show()
{
    // A bill without a valid date is shown (and saved) with today's.
    if (mbHasOrder && !QDateTime::fromString(mcOrder.BillDate.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()
        && !QDate::fromString(mcOrder.BillDate.left(10), QStringLiteral("yyyy-MM-dd")).isValid())
        mcOrder.BillDate = now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    CodeText = mcOrder.Code;
    DateText = mcOrder.BillDate;
    showHeaderGoods();
    // A voided, audited, executed or referenced bill is read-only, and every bill in view mode.
    mbLocked = mlngSeeMode == 1 || mcOrder.FlagE != 0 || mcOrder.CheckFlag == 1 || mcOrder.FlagF == 1;
    if (mlDetailGridType == 92)
        LoadReviews();
    if (OnShow)
        OnShow();
}

void OrderWindow::DateChanged(const QDate &date)
{
    if (!mbHasOrder || mcOrder.ID != 0 || !date.isValid())
        return;
    const QTime t = QDateTime::fromString(mcOrder.BillDate, QStringLiteral("yyyy-MM-dd HH:mm:ss")).time();
    mcOrder.BillDate = QDateTime(date, t.isValid() ? t : QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    mcOrder.Code = GetOrderCode(mlngOrderType, mstrPreCode, mstrFormat, date.toString(QStringLiteral("yyyy-MM-dd")), &db());
    CodeText = mcOrder.Code;
    DateText = mcOrder.BillDate;
    if (OnShow)
        OnShow();
}

QString OrderWindow::OwedText(bool *red) const
{
    if (red)
        *red = false;
    if (mcOrder.FlagE == -1 || (mlngOrderType != 31 && mlngOrderType != 41))
        return QString();
    const double owed = Money::Round(mcOrder.TotalPrice - mcOrder.YSFMoney - mcOrder.YTMoney);
    if (mcOrder.TotalPrice - mcOrder.YSFMoney - mcOrder.YTMoney == 0)
        return QStringLiteral("无欠款");
    if (red)
        *red = true;
    return QStringLiteral("未收付款：") + Vb::NumToText(owed);
}

void OrderWindow::clearBill()
{
    mbHasOrder = false;
    mcOrder = clsOrder();
    Lines.clear();
    Fees.clear();
    CertLines.clear();
    AntiCodes.clear();
    CodeText.clear();
    DateText.clear();
    mbLocked = false;
}

// ---- new, edit, delete, void ----

void OrderWindow::startNew()
{
    mcOrder = clsOrder();
    mcOrder.SetOrderType(mlngOrderType);
    mcOrder.OperType = 2;
    mlngOperType = 2;
    mbHasOrder = true;
    Lines.clear();
    Fees.clear();
    CertLines.clear();
    const QDateTime t = now();
    mcOrder.Code = GetOrderCode(mlngOrderType, mstrPreCode, mstrFormat, t.toString(QStringLiteral("yyyy-MM-dd")),
                                &db());
    mcOrder.BillMan = gUserName;
    mcOrder.Branch.clear();
    mcOrder.BillDate = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    show();
    mbChanged = false;
}

bool OrderWindow::referenced(const QString &refusal)
{
    QString list;
    bool ok = true;
    if (IsHasYY(mcOrder, list, db(), &ok) && ok) {
        warn(refusal + QLatin1Char('\n') + list);
        return true;
    }
    if (!ok) {
        warn(kFailed + QLatin1Char('\n') + db().LastError());
        return true;
    }
    return false;
}

clsBill OrderWindow::billOfWindow(int operType) const
{
    clsBill bill;
    bill.Header = mcOrder;
    bill.Header.SetOrderType(mlngOrderType);
    bill.Header.OperType = operType;
    bill.Lines = Lines;
    bill.Fees = Fees;
    bill.CertLines = CertLines;
    bill.AntiCodes = AntiCodes;
    return bill;
}

bool OrderWindow::writeBill(int operType)
{
    clsBill bill;
    QString why;
    bool stale = false;
    // The bill and what the bill type adds to it are one transaction: the bill model's save
    // joins it. A serialization failure or deadlock runs it once more, from the window's
    // bill again; a second one is told in plain words.
    DbAdo &conn = db();
    const bool saved = RunDbTransaction(conn, [&](QString *error) {
        bill = billOfWindow(operType);
        bill.CodePrefix = mstrPreCode;
        bill.CodeFormat = mstrFormat;
        // The lines are written from copies: a failed save leaves the window's lines as typed.
        for (auto &m : bill.Lines)
            m = m->Copy();
        mExtrasWhy.clear();
        stale = false;
        if (!bill.Save(&conn)) {
            *error = bill.LastError();
            stale = bill.Stale();
            return false;
        }
        if (!writeBillExtras(bill, conn)) {
            *error = mExtrasWhy.isEmpty() ? conn.LastError() : mExtrasWhy;
            return false;
        }
        return true;
    }, &why);
    if (stale) {
        changedElsewhere(why);
        return false;
    }
    if (!saved) {
        warn(QStringLiteral("保存失败") + (why.isEmpty() ? kFailed : why));
        return false;
    }
    mcOrder = bill.Header;
    if (mlngOrderType == 36 || mlngOrderType == 44)
        mcOrder.YSFMoney = mcOrder.TotalPrice;
    else if ((mlngOrderType == 31 || mlngOrderType == 41) && operType == 2 && mcOrder.YUSFK != 0)
        mcOrder.YSFMoney = mcOrder.YUSFK;
    Lines = bill.Lines;
    for (auto &m : Lines)
        m->IsSaved = true;
    return true;
}

void OrderWindow::ProcOrder(int lngCmd, bool bSerial)
{
    if (lngCmd != 2 && lngCmd != 3 && lngCmd != 4 && lngCmd != 9)
        return;
    if (denied(lngCmd == 9 ? 4 : lngCmd))
        return;
    switch (lngCmd) {
    case 2:
        // An unsaved new bill stays as it is (its code is only a proposal: another
        // workstation may have stored a bill under it meanwhile).
        if (mbHasOrder && !mcOrder.Code.isEmpty() && mcOrder.ID == 0)
            return;
        if (mbHasOrder && mbChanged && ask(kChangedAsk))
            ProcSaveOrder(false);
        startNew();
        return;
    case 3:
        editBill(bSerial);
        return;
    case 4: {
        if (!mbHasOrder) {
            warn(QStringLiteral("还未选定单据删除，请先选择！"));
            return;
        }
        mcOrder.OperType = 4;
        // Stored means loaded or saved here (an ID): a bill of another workstation that
        // happens to carry the same code is not this one.
        if (mcOrder.ID == 0) {
            warn(QStringLiteral("单据还未增加到数据库，无法删除！"));
            return;
        }
        if (referenced(kRefAsk))
            return;
        if (mcOrder.CheckFlag == 1) {
            warn(kAudited + QLatin1Char('\n'));
            return;
        }
        if (mcOrder.FlagE >= 1) {
            warn(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！\n"));
            return;
        }
        if (!ask(QStringLiteral("确实要删除单据【编号=") + mcOrder.Code + QStringLiteral("】的单据吗？")))
            return;
        clsBill bill = billOfWindow(4);
        if (!bill.Delete(&db())) {
            if (bill.Stale())
                changedElsewhere(bill.LastError());
            else
                warn(QStringLiteral("删除失败") + bill.LastError());
            return;
        }
        clearBill();
        mbChanged = false;
        FindOrder(2);
        if (!mbHasOrder)
            show();
        return;
    }
    case 9: {
        if (!mbHasOrder) {
            warn(QStringLiteral("还未选定单据修改，请先选择！"));
            return;
        }
        if (mcOrder.ID == 0) {
            warn(QStringLiteral("单据还未增加到数据库，无法作废！"));
            return;
        }
        if (referenced(QStringLiteral("该单据已被引用，无法作废！")))
            return;
        if (!ask(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + mcOrder.Code +
                 QStringLiteral("】的单据吗？")))
            return;
        // The void is made on a copy: the window's bill shows it only once it is stored.
        clsBill bill = billOfWindow(9);
        if (bill.Void(&db())) {
            mcOrder = bill.Header;
            mcOrder.FlagE = -1;
            show();
        } else if (bill.Stale()) {
            changedElsewhere(bill.LastError());
            return;
        } else {
            warn(QStringLiteral("作废失败") + bill.LastError());
        }
        mbChanged = false;
        return;
    }
    }
}

bool OrderWindow::editBill(bool bSerial)
{
    if (!mbHasOrder) {
        warn(QStringLiteral("还未选定单据修改，请先选择！"));
        return false;
    }
    mlngOperType = 3;
    mcOrder.OperType = 3;
    // A refused edit keeps what the user typed, still marked as changed: the window stays
    // open with it and a later close asks again.
    if (referenced(kRefAsk))
        return false;
    if (mcOrder.CheckFlag == 1) {
        warn(kAudited + QLatin1Char('\n'));
        return false;
    }
    if (mcOrder.FlagE > 0) {
        warn(QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！\n"));
        return false;
    }
    if (bSerial && !serialOrder(mcOrder))
        return false;
    // A bill that was never stored has no row to update: nothing is written.
    if (mcOrder.ID == 0) {
        mbChanged = false;
        show();
        return true;
    }
    if (!writeBill(3)) {
        show();
        return false;
    }
    mbSaved = true;
    inform(QStringLiteral("保存或修改单据成功！"));
    mbChanged = false;
    show();
    if (HandBack)
        HandBack(mcOrder);
    return true;
}

void OrderWindow::DeleteCommand() { ProcOrder(gParmSet().DelState == 1 ? 9 : 4, true); }

// ---- saving ----

bool OrderWindow::serialOrder(clsOrder &cOrder)
{
    cOrder.SetOrderType(mlngOrderType);
    cOrder.InOutType = mlngInOutType;
    cOrder.Code = CodeText;
    if (cOrder.ID == 0 && !DateText.isEmpty())
        cOrder.BillDate = DateText;
    cOrder.ObjID = mlngObjID;
    if (cOrder.Agio == 0)
        cOrder.Agio = 1;
    cOrder.BillMan = gUserName;
    cOrder.Branch.clear();
    cOrder.OrderCaption = mstrCaption;
    SavingHeader = true;
    bool ok = (!CheckHeaderFields || CheckHeaderFields()) && (!TakeHeaderFields || TakeHeaderFields(cOrder));
    SavingHeader = false;
    cOrder.RealSFMoney = cOrder.TotalPrice * (cOrder.Agio == 0 ? 1 : cOrder.Agio);
    if (cOrder.TotalPrice == 0 && ok) {
        if (mlngOrderType == 71) {
            warn(QStringLiteral("付款金额不能为零！"));
            ok = false;
        } else if (mlngOrderType == 81) {
            warn(QStringLiteral("收款金额不能为零！"));
            ok = false;
        }
    }
    return ok;
}

bool OrderWindow::isValidMtl()
{
    const bool checked = (mlngOrderType > 10 && mlngOrderType < 60) || mlngMsgID == 1164;
    if (const QString why = LinesWithoutGoods(Lines); !why.isEmpty()) {
        warn(why);
        return false;
    }
    if (IsStockTakeOrderType(mlngOrderType)) {
        // Each line's difference is counted against the goods' whole book: a second line of
        // the same goods would book it twice.
        QSet<QString> counted;
        for (const clsMtlPtr &m : std::as_const(Lines)) {
            if (!m || m->Code.isEmpty())
                continue;
            const QString key = m->Code.toLower();
            if (IsStockCheckOrderType(mlngOrderType) && m->AmountExec < 0 && !m->BookCounted) {
                warn(NegativeCountText(m->Code));
                return false;
            }
            if (counted.contains(key)) {
                warn(QStringLiteral("商品[") + m->Code + QStringLiteral("]在盘点单中有多行，同一商品只能盘点一行，请删除多余的行后再保存！"));
                return false;
            }
            counted.insert(key);
        }
        return true;
    }
    if (!checked || mlngOrderType == 58)
        return true;
    // A receipt and an issue take goods in one direction only: what goes back is a return,
    // a bill type of its own that moves the stock and the money the other way.
    static const QHash<int, QPair<const char *, const char *>> returnedBy = {
        {31, {"采购入库单", "采购退货单"}}, {41, {"销售出库单", "销售退货单"}}};
    if (const auto it = returnedBy.constFind(mlngOrderType); it != returnedBy.cend())
        for (const clsMtlPtr &m : std::as_const(Lines))
            if (m && !m->Code.isEmpty() && m->Amount() < 0) {
                warn(QStringLiteral("商品[") + m->Code + QStringLiteral("]的数量为负数：") + QString::fromUtf8(it->first)
                     + QStringLiteral("不能保存负数量，退货请开") + QString::fromUtf8(it->second) + QStringLiteral("！"));
                return false;
            }
    const bool refuse = gRun().AutoCKTip != 0;
    // Upwards, as the user reads the message for the lowest line with no quantity.
    for (int i = Lines.size() - 1; i >= 0; --i) {
        const clsMtlPtr &m = Lines[i];
        if (!m)
            continue;
        if (!m->Code.isEmpty() && m->Amount() == 0) {
            warn(QStringLiteral("商品[") + m->Code + QStringLiteral("]数量为0,请输入数量或者删除！"));
            if (refuse)
                return false;
        } else if (m->Code.isEmpty() && m->name.isEmpty()) {
            Lines.removeAt(i);
        }
    }
    for (auto &m : Lines)
        if (m)
            m->BillCode = mcOrder.Code;
    // The stock itself is checked by the save, inside its transaction, against the stock as
    // it is then.
    return true;
}

bool DebitEqualsCredit(const QList<QVariantMap> &lines, int digits)
{
    double debit = 0, credit = 0;
    for (const QVariantMap &row : lines) {
        debit += Vb::Val(Vb::CStr(row.value(QStringLiteral("DebitMoney"))));
        credit += Vb::Val(Vb::CStr(row.value(QStringLiteral("CreditMoney"))));
    }
    // Sums of decimal amounts differ in the last binary digits: compare the money.
    return Money::Round(debit, digits) == Money::Round(credit, digits);
}

bool OrderWindow::ProcSaveOrder(bool bAddNew)
{
    if (!mbHasOrder)
        startNew();
    if (mcOrder.CheckFlag == 1) {
        inform(QStringLiteral("单据已经审核过，不能修改!"));
        return false;
    }
    // The checks work on a copy: a refused save keeps the bill as typed.
    const clsOrder before = mcOrder;
    if (!serialOrder(mcOrder)) {
        mcOrder = before;
        return false;
    }
    int rows = 0;
    if (mlngPropType == 1)
        rows = Lines.size();
    else if (mlngPropType == 2)
        rows = Fees.size();
    else if (mlngPropType == 4)
        rows = CertLines.size();
    if (mlGridType > 0 && rows == 0) {
        warn(QStringLiteral("单据没有数据，将无法保存！"));
        return false;
    }
    if (mlngPropType == 1 && !isValidMtl())
        return false;
    // A goods bill is its lines: without any (none typed, or only blank rows, or a bill type
    // whose definition shows no line grid) it would be stored as an empty shell that moves
    // and executes nothing.
    if (mlngPropType == 1 && !mstrDetailTable.isEmpty() && Lines.isEmpty()) {
        warn(QStringLiteral("单据没有数据，将无法保存！"));
        return false;
    }
    if (mlngPropType == 4 && mlngOrderType == 5101 && !DebitEqualsCredit(CertLines, gParmSet().MoneyLen > 0 ? gParmSet().MoneyLen : 2)) {
        warn(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
        return false;
    }
    if (mcOrder.ID != 0) {
        if (denied(3) || !editBill(false))
            return false;  // refused or failed (or changed elsewhere and shown again): the bill stays as typed
    } else {
        // A new bill is only ever inserted: a code that another bill took meanwhile gives way
        // to the next free one, which the window then shows.
        const QString proposed = mcOrder.Code;
        if (!writeBill(2))
            return false;
        QString saved = QStringLiteral("已经成功保存到数据库中!");
        if (!proposed.isEmpty() && proposed.compare(mcOrder.Code, Qt::CaseInsensitive) != 0)
            saved += QStringLiteral("\n单据编号[") + proposed + QStringLiteral("]已被其他单据使用，本单据的编号为[")
                     + mcOrder.Code + QStringLiteral("]。");
        inform(saved);
        mbSaved = true;
        mbChanged = false;
        show();
        if (HandBack)
            HandBack(mcOrder);
    }
    mRet = 1;
    if (bAddNew)
        ProcOrder(2, true);
    return true;
}

bool OrderWindow::AsksOnClose() const
{
    if (!mbChanged)
        return false;
    // A front-desk command stores nothing until it is confirmed: lines served and typed there
    // would be lost money.
    if (HotelMode)
        return true;
    return mbHasOrder && mcOrder.CheckFlag == 0 && mlngSeeMode == 0 && mlngOrderType != 2105 &&
           mlngOrderType != 2109 && mlngOrderType != 2110 && mlngOrderType != 2205 && mlngOrderType != 2210;
}

bool OrderWindow::QueryClose(const std::function<bool()> &save)
{
    // The numbering counter is left alone: a code handed out here may already be stored by
    // another station, and lowering the counter would hand it out again.
    if (!AsksOnClose())
        return true;
    switch (MsgBox(kChangedAsk, MsgService::YesNoCancel, MsgService::Question)) {
    case MsgService::Yes:
        return save ? save() : ProcSaveOrder(false);
    case MsgService::No:
        return true;
    default:
        return false;
    }
}

// ---- paging ----

void OrderWindow::FindOrder(int lDirection)
{
    if (mbHasOrder && mcOrder.CheckFlag == 0 && mbChanged &&
        ask(QStringLiteral("单据已经改变，是否保存新单据?")))
        ProcSaveOrder(false);
    if (mstrTable.isEmpty())
        return;
    QString restrict;
    QVariantList args;
    const QString allowed = m_services.allowedCKList();
    if (mstrTable.compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) == 0 && !allowed.isEmpty()) {
        restrict = QStringLiteral(" And (InCK In(") + allowed + QStringLiteral(") Or OutCK In (") + allowed +
                   QStringLiteral("))");
    } else if (gParmSet().OnlySeeMe == 1 && m_services.permDeniedQuiet(mlngMsgID, 5)) {
        restrict = QStringLiteral(" And BillMan = ?");
        args << gUserName;
    }
    const QString t = mstrTable;
    const QString ot = QString::number(mlngOrderType);
    const int id = mbHasOrder ? mcOrder.ID : 0;
    QString sql;
    QVariantList params;
    auto extreme = [&](const char *fn) {
        sql = QStringLiteral("Select * From ") + t + QStringLiteral(" Where OrderType = ") + ot +
              QStringLiteral(" And ID = (Select %1(ID) From ").arg(QLatin1String(fn)) + t +
              QStringLiteral(" Where OrderType = ") + ot + restrict + QLatin1Char(')');
        params = args;
    };
    switch (lDirection) {
    case 0:
        extreme("Min");
        break;
    case 3:
        extreme("Max");
        break;
    case 1:
        if (id == 0) {
            extreme("Max");
        } else {
            sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" Where OrderType = ") + ot +
                  QStringLiteral(" And ID < ?") + restrict + QStringLiteral(" Order By ID Desc");
            params = QVariantList{id} + args;
        }
        break;
    case 2:
        if (mbHasOrder && id == 0)
            return;
        sql = QStringLiteral("Select Top 1 * From ") + t + QStringLiteral(" Where OrderType = ") + ot +
              QStringLiteral(" And ID > ?") + restrict + QStringLiteral(" Order By ID");
        params = QVariantList{id} + args;
        break;
    default:
        return;
    }
    RecordsetPtr rs = db().OpenRecordsetParams(sql, params);
    if (!rs) {
        WriteErrLog(QStringLiteral("dlgOrder"), QStringLiteral("FindOrder"), QStringLiteral("cOrder"), db().LastError());
        return;
    }
    if (rs->Eof()) {
        warn(lDirection == 1   ? QStringLiteral("已经是最前项了")
             : lDirection == 2 ? QStringLiteral("已经是最后项了")
                               : QStringLiteral("数据库中不存在记录！"));
        return;
    }
    clsBill stored;
    if (!stored.Load(mlngOrderType, Vb::CStr(rs->Value(QStringLiteral("Code"))), &db())) {
        warn(kFailed + QLatin1Char('\n') + stored.LastError());
        return;
    }
    showStored(stored);
}

void OrderWindow::showStored(const clsBill &stored)
{
    mbHasOrder = true;
    mcOrder = stored.Header;
    Lines = stored.Lines;
    Fees = stored.Fees;
    CertLines = stored.CertLines;
    AntiCodes = stored.AntiCodes;
    mlngOperType = 3;
    show();
    mbChanged = false;
}

// ---- flags ----

void OrderWindow::changedElsewhere(const QString &why)
{
    // What the user typed is dropped (the message says so): the stored bill is shown again,
    // or none when it is gone.
    clsOrder stored;
    clsBill bill;
    if (mcOrder.ID != 0 && GetOrderInfoByID(stored, mlngOrderType, mcOrder.ID, db())
        && bill.Load(mlngOrderType, stored.Code, &db())) {
        showStored(bill);
        warn(why + QStringLiteral("\n已重新读取该单据，请核对后再操作。"));
        return;
    }
    clearBill();
    mbChanged = false;
    show();
    warn(why);
}

QString OrderWindow::FlagText() const
{
    if (mcOrder.FlagE == -1)
        return QStringLiteral("作废");
    QString text = mcOrder.CheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核");
    if (mcOrder.FlagE > 0)
        text += QStringLiteral("[已执行]");
    return text;
}

void OrderWindow::ProcAudit(int lAudit)
{
    if (denied(5))
        return;
    if (lAudit == 1 && mcOrder.CheckFlag == 1) {
        warn(QStringLiteral("已经审核不能再审核！"));
        return;
    }
    if (!mbHasOrder || mcOrder.ID == 0) {
        warn(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"));
        return;
    }
    // The bill model claims the flags, makes or removes the order's prepayment bill, and
    // hands the flags back only once all of it is committed.
    clsBill bill = billOfWindow(mcOrder.OperType);
    if (!bill.Audit(lAudit, mcOrder.BillDate.left(10), &db())) {
        if (bill.Stale()) {
            changedElsewhere(bill.LastError());
            return;
        }
        warn(bill.LastError().isEmpty() ? kFailed : bill.LastError());
        show();
        return;
    }
    mcOrder.RowVer = bill.Header.RowVer;
    mcOrder.CheckFlag = bill.Header.CheckFlag;
    mcOrder.AuthMan = bill.Header.AuthMan;
    mcOrder.AuthDate = bill.Header.AuthDate;
    show();
    if (bill.PrepayMade())
        warn(QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
    else
        inform(lAudit == 1 ? QStringLiteral("单据审核成功！") : QStringLiteral("单据反审核成功！"));
}

// ---- follow-up bills ----

QList<OperMenuItem> OrderWindow::OperItems() const
{
    QList<OperMenuItem> items = OperMenuItems(mlngOrderType);
    // The window keeps no production extension: a work order reads as not finished.
    EnableOperMenuItems(items, mlngOrderType, 0);
    return items;
}

bool OrderWindow::ProcOperItem(const QString &key)
{
    const int newType = FollowUpTypeOfKey(key);
    if (newType == 0)
        return false;
    if (denied(6))
        return true;
    if (!mbHasOrder || mcOrder.ID == 0 || mbChanged) {
        warn(kNotSaved);
        return true;
    }
    FollowUpResult r;
    clsOrder source = mcOrder;
    source.SetOrderType(mlngOrderType);
    if (!BuildLLDFromOrder(source, Lines, newType, mcOrder.BillDate.left(10), r, &db())) {
        warn(r.Error.isEmpty() ? kFailed : r.Error);
        show();
        return true;
    }
    // A build this bill type has nothing behind (a sales order's delivery): the caller says
    // it is not available rather than nothing happening.
    if (!r.Built && r.Message.isEmpty())
        return false;
    // The build changed what the source has executed: shown as stored.
    if (r.Built)
        InitOrderData();
    if (!r.Message.isEmpty())
        warn(r.Message);
    if (r.Built && r.OpenWindow && OpenFollowUp)
        OpenFollowUp(r);
    return true;
}

void OrderWindow::switchFlag(qint32 clsOrder::*flag, int value, const QString &already, const QString &on,
                             const QString &off)
{
    if (denied(6))
        return;
    if (mbHasOrder && mcOrder.FlagE == -1) {
        warn(kVoided);
        return;
    }
    if (value == 1 && mcOrder.*flag == 1) {
        warn(already);
        return;
    }
    if (!mbHasOrder || mcOrder.ID == 0) {
        warn(kNotSaved);
        return;
    }
    // Only the flag is written, while the stored bill is still the one shown.
    clsBill bill = billOfWindow(mcOrder.OperType);
    if (!bill.SetFlag(flag == &clsOrder::FlagE ? QStringLiteral("FlagE") : QStringLiteral("FlagF"), value, &db())) {
        if (bill.Stale()) {
            changedElsewhere(bill.LastError());
            return;
        }
        warn(bill.LastError().isEmpty() ? kFailed : bill.LastError());
    } else {
        mcOrder.*flag = value;
        mcOrder.RowVer = bill.Header.RowVer;
        inform(value == 1 ? on : off);
    }
    show();
}

void OrderWindow::ProcExec(int lExec)
{
    switchFlag(&clsOrder::FlagE, lExec, QStringLiteral("已经执行不能再执行！"), QStringLiteral("单据执行成功！"),
               QStringLiteral("单据反执行成功！"));
}

void OrderWindow::ProcQuoteFlag(int lQuote)
{
    switchFlag(&clsOrder::FlagF, lQuote, QStringLiteral("已经引用不能再引用！"), QStringLiteral("单据引用成功！"),
               QStringLiteral("单据反引用成功！"));
}

// ---- command states ----

OrderCommandStates OrderWindow::Commands() const
{
    OrderCommandStates s;
    s.billCommandsEnabled = mbHasOrder;
    const bool modal = mlngModal == 1;
    s.save = s.add = s.del = s.paging = !modal;
    s.ok = modal;
    if (mlngSeeMode == 1) {
        s.ok = s.save = s.add = s.del = s.paging = false;
    }
    if (gParmSet().DelState == 1)
        s.deleteCaption = QStringLiteral("作废");
    s.audit = !mbHotel;
    // The production bills carry the button even where the execute items are not offered.
    s.oper = !mbHotel || OperMenuVisible(mlngOrderType);
    s.saveAddBar = !modal;
    s.quoteBar = mlGridType != 0 && GetQuoteCaption(mlngOrderType, s.quoteCaption);
    s.auditCaption = mcOrder.CheckFlag != 0 ? QStringLiteral("反审") : QStringLiteral("审核");
    s.operCaption = mcOrder.FlagE > 0 ? QStringLiteral("反执行") : QStringLiteral("执行");
    // A voided bill is neither executed nor marked referenced again.
    s.operEnabled = mbHasOrder && mcOrder.FlagE != -1;
    s.locked = mbLocked;
    s.auditMenu = s.reviewButton = mlngOrderType == 4;
    s.quoteSalesOrder = mlngOrderType == 1;
    s.quotePurchasePlan = mlngOrderType == 1 || mlngOrderType == 31;
    s.lineBars = mlGridType != 0;
    s.quoteBar = s.quoteBar && s.lineBars;
    s.auditDisplay = mlngOrderType != 3 && mlngOrderType != 46 && mlngOrderType != 47 && mlngOrderType != 48;
    return s;
}
