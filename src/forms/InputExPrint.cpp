// The input dialog's report files and the print of its record through a report template.

#include "InputExController.h"

#include "FormHosts.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "RecordBinding.h"
#include "InputExPrivate.h"

#include <QFileInfo>

using namespace Vb;
using namespace InputExDetail;

// Builds the name under which the chosen report is remembered, one for each grid type: 4051 gives
// "dlgInputExcmbFile4051". Reading and writing the choice both go through here, so they use the
// same name.
QString InputExController::ReportFileSettingName() const
{
    return kWindowName + QStringLiteral("cmbFile") + QString::number(mlngGridType);
}

// Reads the report files listed for this grid type and restores the user's last choice among them.
void InputExController::LoadReportFiles()
{
    ReportFiles.clear();
    // The sort order is part of what the stored setting means, because ChooseReportFile saves a
    // position in this list and not a file name.
    if (RecordsetPtr files = config().OpenRecordsetParams(
            QStringLiteral("Select * From DBTblDftRpt Where ObjID=? Order By OrderNo, ID"), {mlngGridType}))
        for (; !files->Eof(); files->MoveNext())
            ReportFiles << files->Value(QStringLiteral("FileName")).toString();
    // With no listed files, a ReportFile that is already set stays, and only an empty one takes
    // the default name.
    if (ReportFiles.isEmpty()) {
        if (ReportFile.isEmpty())
            ReportFile = m_rptFileName;
        return;
    }
    // A position past the list's end is its last file.
    const int at = int(Val(ReadSetting(ReportFileSettingName(), 0).toString()));
    // With three files, a stored 5 is held to 2 and a negative value to 0. A setting never written
    // reads as 0, the first file.
    ReportFile = ReportFiles.at(qBound(0, at, int(ReportFiles.size()) - 1));
}

// Uses the file for this dialog in any case, but remembers it only when it is in the loaded list,
// since only then does it have a position to store.
void InputExController::ChooseReportFile(const QString &file)
{
    ReportFile = file;
    const int at = int(ReportFiles.indexOf(file));
    if (at >= 0)
        WriteSetting(ReportFileSettingName(), at);
}

// Keeps only the bare name of the chosen file and looks for it in the report folder with the
// extension .tab. "old\bill.v2.rpt" becomes "bill.v2.tab", because only the part after the last
// dot is dropped.
QString InputExController::ReportTemplatePath() const
{
    const QString file = ReportFile.isEmpty() ? m_rptFileName : ReportFile;
    QString base = file.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (base.contains(QLatin1Char('.')))
        base = base.left(base.lastIndexOf(QLatin1Char('.')));
    QString folder = gRun().DftPathRpt;
    if (!m_parentPath.isEmpty())
        folder += QLatin1Char('/') + m_parentPath;
    return folder + QLatin1Char('/') + base + QStringLiteral(".tab");
}

// Checks rights, collects the named values for the template, picks a main and a detail recordset,
// and hands them all to the installed print service. Each refusal returns false before that
// service is called.
bool InputExController::ProcPrintPreview(int lOpenType, int lDirectToPrint)
{
    // Cleared first so that no value from an earlier print of another record remains.
    m_printParms.clear();
    if (checkDenied(m_rightId, 7))
        return false;
    // The design page answers to the designer's own right as well.
    if (lOpenType == 1 && DesignRefused())
        return false;
    if (RecordsetPtr info = db().OpenRecordset(QStringLiteral("Select * From Sys_Info ")))
        for (; !info->Eof(); info->MoveNext())
            m_printParms.insert(QStringLiteral("l_") + info->Value(QStringLiteral("Code")).toString().toLower(),
                                info->Value(QStringLiteral("Cont")).toString());
    // Who printed it, as on the program's other prints.
    m_printParms.insert(QStringLiteral("billman"), gUserName);
    // An equipment document names the equipment it is about, as its form shows it.
    if (hasItem(QStringLiteral("ObjName")))
        m_printParms.insert(QStringLiteral("objname"), itemText(QStringLiteral("ObjName")));
    const QString path = ReportTemplatePath();
    // The design page starts a template that is not there yet; only a print needs one.
    if (lOpenType != 1 && !QFileInfo::exists(path)) {
        msg(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
            MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // This one template prints only when the record's WGState says finished. A missing record
    // leaves the state empty and is refused too. Other open types skip the test.
    if (QFileInfo(path).completeBaseName() == QStringLiteral("工程项目财务结算单") && lOpenType == 0) {
        QString state;
        if (mAdoRs && mAdoRs->RecordCount() > 0) {
            mAdoRs->MoveFirst();
            state = mAdoRs->Value(QStringLiteral("WGState")).toString();
        }
        if (state != QStringLiteral("完工")) {
            msg(QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,建议先做完该项目的项目审核工作再打印!"),
                MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
    }
    RecordsetPtr main, detail;
    // Without a child grid type, the open parent record is the main one and this dialog's record
    // is the detail. With no open parent, the same record serves as both.
    if (mlngGridTypeC < 1) {
        main = m_rsParent && m_rsParent->IsOpen() ? m_rsParent : mAdoRs;
        detail = mAdoRs;
    } else {
        // With a child grid type the dialog's own record is the main one, and the parent's fields
        // travel as "l_" values.
        main = mAdoRs;
        if (m_rsParent && m_rsParent->RecordCount() > 0) {
            m_rsParent->MoveFirst();
            // Company information keeps its value when a parent field has the same name.
            for (int i = 0; i < m_rsParent->FieldCount(); ++i) {
                const QString key = QStringLiteral("l_") + m_rsParent->FieldName(i).toLower();
                if (!m_printParms.contains(key))
                    m_printParms.insert(key, m_rsParent->Value(i).toString());
            }
        }
        // Table names become part of the SQL text, so they go through SqlCheckedName, while the
        // record id is passed as a parameter.
        const QString table = SqlCheckedName(m_tableName);
        RecordsetPtr joined;
        if (m_tableName == QLatin1String("Equip_WX") && mlngGridTypeC > 6000 && mlngGridTypeC < 7000)
            joined = db().OpenRecordsetParams(
                QStringLiteral("Select M.Code, M.BarCode, M.Name, M.XHType, M.Factory, M.GBCode, M.BuildDate, "
                               "M.UseDepartment, M.UseState, M.Address, M.BGMan, P.* From EquipMent As M Inner Join ")
                    + table + QStringLiteral(" As P On M.ID=P.ObjID Where P.ID=?"),
                {m_recordId});
        else if (mlngGridType == 4051 || mlngGridType == 4054)
            joined = db().OpenRecordsetParams(QStringLiteral("Select M.BarCode, P.* From HTB As M Inner Join ") + table
                                                  + QStringLiteral(" As P On M.Code=P.HTCode Where P.ID=?"),
                                              {m_recordId});
        // The joined row carries the record's own columns plus those of its equipment or contract.
        // When no join applies or the query gives nothing, mAdoRs stays the main record.
        if (joined)
            main = joined;
        QString view = SqlCheckedName(mstrTableSubView.isEmpty() ? mstrTableSub : mstrTableSubView);
        // A configured view that the database does not have falls back to the plain detail table.
        if (!view.isEmpty() && !(db().TableExists(view) || db().ViewExists(view)))
            view = SqlCheckedName(mstrTableSub);
        if (!view.isEmpty())
            detail = db().OpenRecordsetParams(QStringLiteral("Select * From ") + view + QStringLiteral(" Where PID=?"),
                                              {m_recordId});
    }
    // Covers a record without a detail table as well as a detail query that returned nothing.
    if (!detail)
        detail = main;
    // The record prints the names its lists show for the ids it holds, as its form shows
    // them, wherever the template reads the main record (a parent's record is not the form's).
    if (main && m_items && (main == mAdoRs || mlngGridTypeC >= 1)) {
        const QMap<QString, QString> names = ListNamesOf(*m_items, *main);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            m_printParms.insert(QStringLiteral("main.") + it.key(), it.value());
    }
    // Testing main is enough for both dereferences below, since a null detail was already replaced
    // by main.
    if (!main || !gFormServices().PrintRecord) {
        msg(FunctionNotAvailableText(), MsgService::OKOnly, MsgService::Information);
        return false;
    }
    return gFormServices().PrintRecord(m_items ? m_items->mForm.data() : nullptr, path, *main, *detail, m_printParms,
                                       lOpenType, lDirectToPrint);
}
