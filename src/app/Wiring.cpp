#include "Wiring.h"

#include "ReportFillLog.h"
#include "mdlFile.h"

#include "DbShellHooks.h"
#include "FormHosts.h"
#include "SysSet.h"
#include "dlgDBStyle.h"
#include "dlgReCode.h"
#include "dlgSysSet.h"
#include "mdlSystem.h"
#include "DocServices.h"
#include "frmDocument.h"
#include "Picker.h"
#include "ExportCommands.h"
#include "GridLayerWiring.h"
#include "SecurityWindows.h"
#include "ShellDialogs.h"
#include "ShellValues.h"
#include "SysDataServices.h"
#include "TypeSetOpeners.h"
#include "dlgTypeSet.h"
#include "TypeSetExOpeners.h"
#include "dlgOrder.h"
#include "dlgFindOrder.h"
#include "dlgRelOrder.h"
#include "mdlDraw.h"
#include "dlgOrderMng.h"
#include "dlgBackRestore.h"
#include "dlgClearData.h"
#include "mdlExchangeFile.h"
#include "dlgImpData.h"
#include "dlgInput.h"
#include "FrontdeskNavPickers.h"
#include "MainWindowService.h"
#include "VbRuntime.h"
#include "ShellHooks.h"
#include "clsRate.h"
#include "mdlICCard.h"
#include "mdlDbConn.h"
#include "frmGoods.h"
#include "frmHotel.h"
#include "HotelOrderMode.h"
#include "HotelSettleHooks.h"
#include "frmPreview.h"
#include "dlgAdvSql.h"
#include "WindowOpeners.h"
#include "mdlHotelCmd.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlIndex.h"
#include "mdlMain.h"
#include "mdlMtlGrid.h"
#include "mdlOrderLog.h"
#include "mdlRights.h"
#include "mdlRpt.h"
#include "frmReport.h"
#include "dlgWzdGZ.h"
#include "mdlEquipProp.h"
#include "mdlEquipAuto.h"
#include "mdlEquipPlan.h"

namespace
{
// The batch edit of a list's column asks for the field and its new value in the shell's
// input dialog (kind 3).
class ShellBatchEditDialog : public BatchEditDialog
{
public:
    bool Ask(const QString &strMsg, const QString &strTable, const QStringList &fieldItems,
             BatchEditChoice &choice) override
    {
        dlgInput dlg(MainWindow::DialogParent());
        dlg.Init(3, strMsg, strTable);
        dlg.cmbField->addItems(fieldItems);
        dlg.RegLoadCmbField();
        if (dlg.ShowModal() != 1)
            return false;
        choice.fieldText = dlg.cmbField->currentText();
        choice.valueText = dlg.cmbEdit->currentText();
        const int index = dlg.cmbEdit->currentIndex();
        const bool chosen = index >= 0 && dlg.cmbEdit->itemText(index) == choice.valueText;
        choice.valueIndex = chosen ? index : -1;
        choice.valueData = chosen ? dlg.cmbEdit->itemData(index) : QVariant();
        return true;
    }
};

// A password or PIN asked in the input dialog's password prompt (kind 2): every character
// typed shows as "*". The module windows' member PIN and the settlement's card PIN alike.
bool AskPasswordInDialog(QWidget *owner, const QString &, const QString &prompt, QString &entry)
{
    dlgInput dlg(owner ? owner : MainWindow::DialogParent());
    dlg.Init(2, prompt);
    if (dlg.ShowModal() != 1)
        return false;
    entry = dlg.txtEdit->text();
    return true;
}
}  // namespace

void WireApplication()
{
    // Each layer's own offers, lowest first.
    RegisterSecurityOpeners();
    RegisterGridServices();
    RegisterGridLayerServices();
    RegisterShellServices();
    RegisterShellDialogs();
    RegisterGoodsOpeners();
    RegisterBillWindowOpeners();
    RegisterFindOrderOpener();
    RegisterRelOrderPicker();
    // The bill finder's attachment pane stores files the way the record attachments do.
    dlgFindOrder::AttachFiles = [](QWidget *, DbAdo &db, const QString &table, int billId) {
        return ListViewAddPics(nullptr, db, table, QStringLiteral("ContB"), QStringLiteral("ObjID"), billId);
    };
    // The contract audit asks for its review in the shell's input dialog (kind 16).
    dlgFindOrder::AskReview = [](QString &text) {
        dlgInput dlg(MainWindow::DialogParent());
        dlg.Init(16, text);
        if (dlg.ShowModal() != 1)
            return false;
        text = dlg.cmbEdit->currentText().trimmed();
        return true;
    };
    RegisterOrderMngOpener();
    RegisterExportCommands();
    RegisterBackRestoreWindow();
    RegisterClearDataWindow();
    RegisterExchangeFile();
    RegisterImportDataWindow();
    RegisterFrontDeskOpeners();
    // The system options and the renumbering question; the options call the shell's
    // loaders back after every apply, and a renumbering may export its list.
    dlgSysSet::Register();
    dlgReCode::Register();
    gSysSetHooks().LoadSysSetting = [] { LoadSysSetting(); };
    gSysSetHooks().LoadDBSetting = [] { LoadDBSetting(); };
    gFormServices().ExportGrid = [](QWidget *host, FlexGrid &grid, const QString &caption) {
        ProcExportExcel(host, grid, caption);
    };
    static ShellBatchEditDialog batchEdit;
    BatchEdit::Install(&batchEdit);
    RegisterTypeSetOpeners();
    RegisterReportServices();
    RegisterReportWindow();
    // A template cell naming what its print job does not supply prints empty: logged.
    SetReportFillLogger([](const QString &templatePath, const QString &what) {
        WriteErrLog(QStringLiteral("ReportSheet"), QStringLiteral("Fill"), templatePath, what);
    });
    RegisterDocumentOpeners();
    RegisterPickerServices();
    // The module windows ask a member's password in the shell's input dialog and export
    // chosen fields through the exchange subsystem.
    gDocServices().AskPassword = AskPasswordInDialog;
    gDocServices().ExportFields = [](QWidget *owner, FlexGrid &grid, const QString &caption) {
        ProcExportFields(owner, grid, caption);
    };
    // The kinds of a module's navigation tree are ticked in the dictionary editor.
    gDocServices().ChooseNavKinds = [](QWidget *owner, const QString &ticked, QString &chosen) {
        dlgTypeSet dlg(owner ? owner : MainWindow::DialogParent());
        dlg.Init(QStringLiteral("1K"), gDbAdo.get(), QStringLiteral("Pub_TypeDetail"), true);
        dlg.SetParm(true, ticked);
        if (!dlg.Load())
            return false;
        dlg.exec();
        if (dlg.ModalResult != 1)
            return false;
        chosen = dlg.mstrNavIndex;
        return true;
    };
    // The advanced search serves the module windows and the goods window alike.
    gOpeners().reports.AdvancedSearch = [](QWidget *owner, int gridType, const RecordsetPtr &rs,
                                           const QString &tableGroup, QString &condition, QVariantList &params) {
        return dlgAdvSql::Run(owner ? owner : MainWindow::DialogParent(), gridType, rs, tableGroup, condition, params);
    };
    gDocServices().AdvancedSearch = gOpeners().reports.AdvancedSearch;
    gDocServices().ShowRemindNow = [](const QString &listName, int softId) { ShowRemindNow(listName, softId); };
    dlgDBStyle::Register();
    RegisterTypeSetExOpeners();
    // The payroll module's wage months (navigator 1308).
    dlgWzdGZ::Register();
    // Equipment documents are checked and applied by the equipment module.
    RegisterEquipDocumentRules();
    RegisterEquipAutoJobs();
    RegisterEquipPlans();
    // A room-fee line from the bill window's tree asks how the room is charged.
    RegisterNavPickers([]() -> std::optional<int> {
        dlgInput dlg(MainWindow::DialogParent());
        dlg.Init(4);
        if (dlg.ShowModal() != 1)
            return std::nullopt;
        const QVariant id = dlg.cmbEdit->currentData();
        return id.isValid() ? id.toInt() : int(Vb::Val(dlg.cmbEdit->currentText()));
    });

    // The member-card reader: PC/SC when its client library is on this machine.
    gShellHooks().ICCardReaderPresent = [] { return ICCardReaderPresent(); };
    gShellHooks().LoadICCardKey = [] { LoadICCardKey(); };
    gShellHooks().OpenICCardReader = [] { return OpenICCardReader(); };
    gShellHooks().CloseICCardReader = [] { CloseICCardReader(); };

    // The timer's reminders: counted, then shown in the statistics window.
    gShellHooks().ShowRemind = [] { ShowRemind(); };

    // The front desk's rate types are read once, when its board opens after login.
    gShellHooks().InitRateList = [] {
        if (gDbAdo)
            InitRateList(*gDbAdo);
    };

    // The board's guest-bill commands open the bill window in its front-desk mode.
    gFrontDeskServices().OpenBill = [](const clsHotelPtr &place, int orderType, int msgId) {
        return OpenHotelOrder(place, orderType, msgId);
    };
    RegisterHotelSettle();
    // The stored-value card's PIN at the settlement, in the same password box.
    gFrontDeskServices().AskPassword = AskPasswordInDialog;

    // The front desk's sheets (the shift handover) print through the print window.
    gFrontDeskServices().PrintSheet = [](QWidget *owner, const QString &path, const RecordsetPtr &main,
                                         const RecordsetPtr &detail, int viewType, int directToPrint, QString *error) {
        frmPreview preview(owner);
        preview.Init(viewType, path, QString(), main, detail);
        preview.SetParms(ReportParams(), QString());
        preview.SetDirectToPrint(directToPrint);
        preview.exec();
        if (error)
            *error = preview.LastError();
        return preview.LastError().isEmpty();
    };

    // Across layers: the rights layer's data-permission filter for the data layer.
    gSysDataServices().GetPermInFilter = [](const QString &table, const QString &keyColumn, int roleOffset) {
        return GetPermInFilter(table, keyColumn, roleOffset);
    };

    // A new group is named in the shell's code-and-name dialog, looked up when it is asked
    // for so that whatever dialog is registered by then is the one shown.
    SetGroupInputDialog([](const QString &caption, const QString &code, const QString &name, QString &outCode,
                           QString &outName) {
        const auto &show = gDbShellHooks().ShowInputDB;
        return show && show(caption, code, name, outCode, outName);
    });

    // The bill log names this computer's user as the shell took it at start-up.
    OrderLogWinUser() = [] { return gShell().WinUserName; };

    // Grid rows of bill lines and goods carry the goods layer's line item.
    static MtlGridLineService lines;
    GridLines::Install(&lines);

    WireRecordForms();
}
