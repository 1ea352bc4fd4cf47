// The property pane's bills: showing a page row's bill and carrying a saved bill back into
// the page and the current record.
#include "PropertyPane.h"
#include "PropertyPanePrivate.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "Launcher.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "PropPageData.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "dlgPropSet.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlDraw.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlJXC.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlRelTables.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSqlConvert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace PropertyPaneDetail;

// ---- bills ----

void PropertyPane::ShowOrderModal(clsOrder &order, int operation)
{
    // The bill runs under its own bill type's right.
    const int rightId = GetOrderMsgID(order.OrderType());
    if (!MainWindow::UnloadDlg(QStringLiteral("dlgOrder")))
        return;
    if (CheckPermDenied(rightId, 1))
        return;
    const QString msg = PropObjMsg(order, currentRecord().get());
    // The bill window deletes itself when it closes (exec ends with that too): the pane only
    // watches it, and frees it only if it is still there afterwards.
    QPointer<dlgOrder> dlg = new dlgOrder(MainWindow::DialogParent());
    if (!dlg->Logic().Init(&order, order.OrderType(), 1,
                           mHost.HostCurrentID(), msg)) {
        delete dlg.data();
        MsgBox(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(order.OrderType()), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    dlg->Logic().SetMsgID(rightId);
    // Only this bill window hands its saved bills back to this pane.
    dlg->Logic().HandBack = [this, operation](const clsOrder &saved) {
        clsOrder copy = saved;
        LoadOrderToGridByRow(&copy, operation);
    };
    dlg->LoadWindow();
    mBillOperation = operation;
    if (billRunner())
        billRunner()(*dlg);
    else
        dlg->exec();
    mBillOperation = 0;
    delete dlg.data();
}

void PropertyPane::LoadOrderToGridByRow(clsOrder *order, int msgId)
{
    // Only the bill window this pane opened hands bills back; a bill saved anywhere else
    // leaves the page as it is.
    if (!order || mBillOperation == 0 || !paneDb())
        return;
    try {
        clsOrder stored;
        stored.Code = order->Code;
        DbAdo &db = *paneDb();
        if (!GetOrderInfo(stored, order->OrderType(), db))
            return;
        RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From ") + SqlCheckedName(GetOrderTable(order->OrderType()))
                                                     + QStringLiteral(" Where ID=?"),
                                                 {stored.ID});
        if (!rs || rs->Eof())
            return;
        // The row that shows this bill already, else a new row for it (a bill added, or a
        // bill the user moved on to in the bill window).
        int row = -1;
        for (int r = mGrdProp->FixedRows(); r < mGrdProp->Rows() && row < 0; ++r)
            if (cellText(*mGrdProp, r, "Code").compare(stored.Code, Qt::CaseInsensitive) == 0
                && (mGrdProp->ColIndex(QStringLiteral("ID")) < 0 || int(Vb::Val(cellText(*mGrdProp, r, "ID"))) == stored.ID))
                row = r;
        if (row < 0 && msgId != 2) {
            const int cur = mGrdProp->Row();
            if (cur >= mGrdProp->FixedRows() && cur < mGrdProp->Rows()
                && int(Vb::Val(cellText(*mGrdProp, cur, "ID"))) == stored.ID)
                row = cur;
        }
        if (row < 0)
            row = GridAddRow(mGrdProp, false);
        if (row < mGrdProp->FixedRows())
            return;
        LoadGridRowByRs(mGrdProp, *rs, row);
        SetGridTotalRow(*mGrdProp, *mGrdPropSum);
        mViewProp->Refresh();
        RefreshCurrentRecord(QStringLiteral("jxc_iock"));
    } catch (...) {
        WriteErrLog(kSource, QStringLiteral("LoadOrderToGridByRow"), QString(), QStringLiteral("error"));
    }
}

void PropertyPane::RefreshCurrentRecord(const QString &table)
{
    const int id = mHost.HostCurrentID();
    if (id < 1 || !paneDb())
        return;
    RelSave save;
    save.Table = table;
    save.ObjID = id;
    save.OwnerTable = mHost.HostTableName();
    QString error;
    if (!UpdateRelTablesOnSave(save, *paneDb(), &error))
        WriteErrLog(kSource, QStringLiteral("RefreshCurrentRecord"), table, error);
    mHost.HostRecordChanged();
}
