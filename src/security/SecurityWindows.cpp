/*
 * Fills the rights openers with lambdas that go through one template, which creates or finds the
 * dialog, lets a configure step prepare it and then shows it. Only the password opener passes a
 * dialog result back; the others return a default OpenResult even after a modal run.
 */
#include "SecurityWindows.h"

#include "MainWindowService.h"
#include "WindowOpeners.h"
#include "dlgPerm.h"
#include "dlgPwd.h"
#include "dlgSysInfo.h"
#include "dlgSysLog.h"
#include "mdlDbConn.h"

#include <functional>

namespace
{
template <class Dlg>
int showDialog(const QString &name, bool modal, const std::function<bool(Dlg &)> &configure)
{
    QWidget *owner = MainWindow::DialogParent();
    if (modal) {
        // Lives on the stack, so it is gone once exec() returns. A refused configure gives 0, the
        // same value as QDialog::Rejected.
        Dlg dlg(owner);
        dlg.setObjectName(name);
        if (!configure(dlg))
            return 0;
        return dlg.exec();
    }
    Dlg *dlg = qobject_cast<Dlg *>(MainWindow::FindWindow(name));
    // The cast also gives null when a window of another class has this name, and then a new dialog
    // is made.
    if (!dlg) {
        dlg = new Dlg(owner);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setObjectName(name);
    }
    if (!configure(*dlg)) {
        // A window already on screen stays when configure refuses. One that is not visible is
        // deleted here, since WA_DeleteOnClose acts only on a close.
        if (!dlg->isVisible())
            dlg->deleteLater();
        return 0;
    }
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
    return 0;
}
}  // namespace

void RegisterSecurityOpeners()
{
    RightsOpeners &r = gOpeners().rights;
    r.Operators = [](bool modal) {
        showDialog<dlgPerm>(QStringLiteral("dlgPerm"), modal, [](dlgPerm &dlg) {
            dlg.Init(QString(), gDbAdo.get());
            return true;
        });
        return OpenResult{};
    };
    r.Password = [](const QString &userName) {
        OpenResult res;
        res.result = showDialog<dlgPwd>(QStringLiteral("dlgPwd"), true, [&userName](dlgPwd &dlg) {
            dlg.Init(gDbAdo.get(), userName, 0);
            return true;
        });
        return res;
    };
    r.CompanyInfo = [](int msgId, bool modal) {
        // A window that cannot load has told the user why and stays closed.
        showDialog<dlgSysInfo>(QStringLiteral("dlgSysInfo"), modal, [msgId](dlgSysInfo &dlg) {
            if (msgId)
                dlg.SetMsgID(msgId);
            return dlg.LoadWindow();
        });
        return OpenResult{};
    };
    r.OperationLog = [](int gridType) {
        showDialog<dlgSysLog>(QStringLiteral("dlgSysLog"), false, [gridType](dlgSysLog &dlg) {
            dlg.Init(gridType);
            dlg.LoadWindow();
            return true;
        });
        return OpenResult{};
    };
}
