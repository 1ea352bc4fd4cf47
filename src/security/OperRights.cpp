/*
 * Decides whether the operator may carry out an operation by passing the right and the operation's
 * number to the permission checks of mdlRights. The silent tests only return the answer. The
 * refusing ones return true when the operation is refused, so a command stops on true.
 */
#include "OperRights.h"

#include "MsgService.h"
#include "RunValues.h"
#include "mdlRights.h"

namespace
{
bool refused(int rightId, RightOp op) { return CheckPermDenied(rightId, int(op)); }
}  // namespace

bool IsDesignDenied()
{
    // Tested first, so that a row refusing the right binds an administrator too; the exemption
    // below is reached only without such a row.
    if (HasOwnPermRow(kRightReportDesign))
        return IsPermDenied(kRightReportDesign, int(RightOp::Browse));
    return IsPermDenied(kRightReportDesign, int(RightOp::Browse)) && !IsAdministrator();
}

bool DesignRefused()
{
    if (!IsDesignDenied())
        return false;
    MsgBox(RightDeniedText(kRightReportDesign, int(RightOp::Browse)), MsgService::OKOnly, MsgService::Exclamation);
    return true;
}

bool AddRefused(int rightId) { return refused(rightId, RightOp::Add); }

bool ChangeRefused(int rightId) { return refused(rightId, RightOp::Change); }

bool DeleteRefused(int rightId) { return refused(rightId, RightOp::Delete); }

bool PrintRefused(int rightId) { return refused(rightId, RightOp::Print); }

bool ExportRefused(int rightId) { return refused(rightId, RightOp::Print); }

bool IsDiscountDenied(int rightId) { return IsPermDenied(rightId, int(RightOp::Change)); }

QString DiscountDeniedText()
{
    return QStringLiteral("用户") + gUserName
           + QStringLiteral("没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！");
}

bool DiscountRefused(int rightId)
{
    // The message does not depend on rightId: it names the settlement's change right, whichever
    // window asks.
    if (!IsDiscountDenied(rightId))
        return false;
    MsgBox(DiscountDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
    return true;
}

bool IsDiscountKey(const QString &key) { return key.compare(QLatin1String("agio"), Qt::CaseInsensitive) == 0; }

bool IsGiveawayDenied() { return IsPermDenied(kRightSettle, int(RightOp::Change)); }

bool GiveawayRefused() { return CheckRightDenied(kRightSettle, int(RightOp::Change)); }
