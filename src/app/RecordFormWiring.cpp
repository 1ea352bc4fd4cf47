#include "Wiring.h"

#include "EquipFigure.h"
#include "FormHosts.h"
#include "MainWindowService.h"
#include "GoodsCatalog.h"
#include "Guarded.h"
#include "ShellHooks.h"
#include "dlgInputEx.h"
#include "frmGoods.h"
#include "mdlDoc.h"
#include "frmPreview.h"
#include "mdlRptPrint.h"
#include "mdlApproval.h"
#include "mdlEquipStat.h"
#include "mdlOrderTables.h"
#include "mdlRelTables.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Hands the goods chosen in a goods picker to the window that opened it, found through its
// pick interface; the window may be gone by the time a choice arrives.
class PickHostReceiver : public GoodsPickReceiver
{
public:
    explicit PickHostReceiver(QWidget *host) : m_host(host) {}
    QString ReceiverName() const override { return QStringLiteral("dlgInputEx"); }
    void SetMtl(const clsMtlPtr &cMtl) override
    {
        if (RecordPickHost *h = pickHost())
            h->SetMtl(cMtl);
    }
    bool InsertMtl(const clsMtlPtr &cMtl) override
    {
        RecordPickHost *h = pickHost();
        if (!h || !cMtl)
            return false;
        h->InsertMtl(cMtl, false);
        return true;
    }

private:
    RecordPickHost *pickHost() const { return m_host ? qobject_cast<RecordPickHost *>(m_host.get()) : nullptr; }
    Guarded<QWidget> m_host;
};

} // namespace

void WireRecordForms()
{
    RegisterFormOpeners();

    // Deleting records with their bills finds the bills' line tables in the bill layer.
    gFormServices().OrderDetailTable = [](int orderType) { return GetOrderDetailTable(orderType); };

    // Figures kept in related tables (members, contracts, seals, equipment, staff) follow a
    // saved record inside its save's transaction.
    gFormServices().UpdateRelTablesOnSave = UpdateRelTablesOnSaveItems;
    // A document type that needs approval keeps its approval summary with each save.
    gFormServices().AddEditAuthList = [](DbAdo &db, int orderType, const QString &caption, const QString &table,
                                         Recordset &record) {
        return AddEditAuthList(orderType, caption, table, record, &db);
    };
    gFormServices().GetNextFlowStep = [](DbAdo &db, int flowType, int objId, const QString &flowTable, int &stepNo) {
        return GetNextFlowStep(flowType, objId, flowTable, stepNo, &db);
    };
    EquipFigure() = [](DbAdo &db, const QString &key, int objId, int year, int month, int leaveOut) {
        return CalcEquipTJByID(db, key, objId, year, month, leaveOut);
    };

    // A record prints through the print window, over the form that asked for it. The
    // recordsets belong to the caller and outlive the modal window.
    gFormServices().PrintRecord = [](QWidget *host, const QString &templatePath, Recordset &main, Recordset &detail,
                                     const QMap<QString, QString> &parms, int openType, int directToPrint) {
        const auto borrowed = [](Recordset &rs) { return RecordsetPtr(&rs, [](Recordset *) {}); };
        frmPreview preview(host);
        preview.Init(openType, templatePath, QString(), borrowed(main), borrowed(detail));
        preview.SetParms(RptParamsOf(parms));
        preview.SetDirectToPrint(directToPrint);
        preview.exec();
        return preview.LastError().isEmpty();
    };

    // A print that does not hold up its window: the print window on its own, over the main
    // window, gone when its user closes it.
    gFormServices().ShowPrint = [](const QString &templatePath, RecordsetPtr main, RecordsetPtr detail,
                                   const QMap<QString, QString> &parms, int openType) {
        auto *preview = new frmPreview(MainWindow::DialogParent());
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setModal(false);
        preview->Init(openType, templatePath, QString(), std::move(main), std::move(detail));
        preview->SetParms(RptParamsOf(parms));
        preview->show();
        return true;
    };

    // The filled report of a record exported to a workbook by the print window.
    gFormServices().ExportRecord = [](QWidget *host, const QString &templatePath, Recordset &main, Recordset &detail,
                                      const QMap<QString, QString> &parms, const QString &workbookPath) {
        const auto borrowed = [](Recordset &rs) { return RecordsetPtr(&rs, [](Recordset *) {}); };
        QString target = workbookPath;
        if (QFileInfo(target).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
            target += QLatin1Char('x');
        const QDateTime before = QFileInfo(target).lastModified();
        frmPreview preview(host);
        preview.Init(0, templatePath, QString(), borrowed(main), borrowed(detail));
        preview.SetExportExcel(1, target);
        preview.SetParms(RptParamsOf(parms));
        preview.exec();
        const QFileInfo written(target);
        return preview.LastError().isEmpty() && written.exists() && written.lastModified() != before;
    };

    // The record forms write the operation log through the shell's writer.
    gFormServices().AddLogInfoEx = [](const QString &code, const QString &operation, const QString &action,
                                      bool forced) {
        if (const auto &log = gShellHooks().AddLogInfoEx)
            log(code, operation, action, forced);
    };

    // The goods window picks for a record form: into its goods field, or as detail rows.
    gFormServices().PickGoods = [](QWidget *host) {
        PickHostReceiver receiver(host);
        OpenGoodsPicker(&receiver, nullptr, true, true);
    };
    gFormServices().PickGoodsLines = [](QWidget *host, const FlexRowObjectPtr &line) {
        PickHostReceiver receiver(host);
        OpenGoodsPicker(&receiver, std::dynamic_pointer_cast<clsMtl>(line), false, true);
    };

    // Goods records are added and edited in the generic input dialog; the goods layer writes
    // the record itself (code guards, bill lines that follow the record).
    SetGoodsRecordForm([](QWidget *owner, const GoodsRecordRequest &req) {
        dlgInputEx dlg(owner);
        InitGoodsRecordForm(dlg, req);
        dlg.exec();
        return dlg.mRet() == 1 ? 1 : 0;
    });
}
