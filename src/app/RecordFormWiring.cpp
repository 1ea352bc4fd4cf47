#include "Wiring.h"

#include "FormHosts.h"
#include "GoodsCatalog.h"
#include "ShellHooks.h"
#include "dlgInputEx.h"
#include "frmGoods.h"
#include "mdlDoc.h"
#include "mdlOrderTables.h"

void WireRecordForms()
{
    RegisterFormOpeners();

    // Deleting records with their bills finds the bills' line tables in the bill layer.
    gFormServices().OrderDetailTable = [](int orderType) { return GetOrderDetailTable(orderType); };

    // The record forms write the operation log through the shell's writer.
    gFormServices().AddLogInfoEx = [](const QString &code, const QString &operation, const QString &action,
                                      bool forced) {
        if (const auto &log = gShellHooks().AddLogInfoEx)
            log(code, operation, action, forced);
    };

    // Goods records are added and edited in the generic input dialog; the goods layer writes
    // the record itself (code guards, bill lines that follow the record).
    SetGoodsRecordForm([](QWidget *owner, const GoodsRecordRequest &req) {
        dlgInputEx dlg(owner);
        dlg.Ctl().SetRecordWriter([req](int oper, int id, Recordset &record, const InputExController::RecordFill &fill,
                                        QString *error) {
            GoodsRecordRequest r = req;
            r.operation = oper;
            if (id > 0)
                r.recordId = id;
            return SaveGoodsRecord(r, record, fill, error);
        });
        if (req.db)
            dlg.SetDbAdo(req.db);
        dlg.Init(req.operation, req.gridType, req.groupId, nullptr, OpenGoodsRecord(req));
        dlg.exec();
        return dlg.mRet() == 1 ? 1 : 0;
    });
}
