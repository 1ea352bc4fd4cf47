// Review opinions of a bill: any number of short texts, each by one operator with its date;
// an operator changes only his own.

#include "OrderWindow.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlOrderStore.h"

namespace
{
const QString kWindow = QStringLiteral("dlgOrder");
}

void OrderWindow::LoadReviews()
{
    Reviews.clear();
    if (!mbHasOrder || mcOrder.Code.isEmpty())
        return;
    RecordsetPtr rs = db().OpenRecordsetParams(
        QStringLiteral("Select ID, AuthMan, AuthDate, AuthCont, AuthMemo From JXC_OrderAuth Where BillCode = ? Order By ID"),
        {mcOrder.Code});
    if (!rs) {
        WriteErrLog(QStringLiteral("mdlJXC"), QStringLiteral("LoadOrderAuth"), QStringLiteral("cOrder"), db().LastError());
        return;
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        OrderReview r;
        r.id = Vb::CInt(rs->Value(0));
        r.billCode = mcOrder.Code;
        r.authMan = Vb::CStr(rs->Value(1));
        const QVariant d = rs->Value(2);
        r.authDate = d.isNull() ? QString() : Vb::Format(d, QStringLiteral("yyyy-mm-dd"));
        r.authCont = Vb::CStr(rs->Value(3));
        r.authMemo = Vb::CStr(rs->Value(4));
        Reviews << r;
    }
}

void OrderWindow::ProcAuth(int lMode, int row)
{
    if (denied(5))
        return;
    bool ok = true;
    clsOrder probe = mcOrder;
    probe.SetOrderType(mlngOrderType);
    // A new bill is not reviewed, even when another workstation stored a bill under the code
    // it was proposed.
    if (!mbHasOrder || mcOrder.ID == 0 || mcOrder.Code.isEmpty() || !IsExistOrder(probe, db(), &ok) || !ok) {
        MsgBox(QStringLiteral("还未选择单据，不能评审！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString today = now().toString(QStringLiteral("yyyy-MM-dd"));
    QString text;
    if (lMode == 2) {
        if (!m_services.askOpinion || !m_services.askOpinion(text))
            return;
        QString why;
        const int id = InsertNewIDRow(db(), QStringLiteral("JXC_OrderAuth"),
                                      {{QStringLiteral("BillCode"), mcOrder.Code},
                                       {QStringLiteral("AuthMan"), gUserName},
                                       {QStringLiteral("AuthDate"), now().date()},
                                       {QStringLiteral("AuthCont"), text}},
                                      QString(), &why);
        if (id == 0) {
            WriteErrLog(kWindow, QStringLiteral("ProcAuth"), QStringLiteral("cOrder"), why);
            MsgBox(QStringLiteral("无法完成此操作\n") + why, MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        Reviews << OrderReview{id, mcOrder.Code, gUserName, today, text, QString()};
    } else {
        if (row < 0 || row >= Reviews.size())
            return;
        OrderReview &r = Reviews[row];
        if (r.authMan != gUserName) {
            MsgBox(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"), MsgService::OKOnly,
                   MsgService::Exclamation);
            return;
        }
        if (!m_services.askOpinion || !m_services.askOpinion(text))
            return;
        // Only the author's own row: a row another operator owns is never rewritten.
        if (!db().ExecuteSqlParams(
                QStringLiteral("Update JXC_OrderAuth Set AuthCont = ?, AuthDate = ? Where ID = ? And AuthMan = ?"),
                {text, now().date(), r.id, gUserName})) {
            WriteErrLog(kWindow, QStringLiteral("ProcAuth"), QStringLiteral("cOrder"), db().LastError());
            MsgBox(QStringLiteral("无法完成此操作"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        if (db().RowsAffected() < 1)
            return;
        r.authCont = text;
        r.authDate = today;
    }
    if (OnShow)
        OnShow();
}
