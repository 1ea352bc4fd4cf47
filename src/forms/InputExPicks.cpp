// What pickers hand the input dialog: picked objects, goods lines and rows of related
// documents.

#include "InputExController.h"

#include "FormHosts.h"
#include "GridLineService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlCtrlLookup.h"
#include "mdlGridRow.h"
#include "mdlJXC.h"
#include "mdlRecordText.h"
#include "InputExPrivate.h"

#include <algorithm>

using namespace Vb;
using namespace InputExDetail;

// ---------------------------------------------------------------------------------------
// Picked objects, goods rows, related documents, bar codes

bool InputExController::SelectObject()
{
    // The group is compared in lower case. m_lastButtonField is set before a picker opens because
    // SetControlText reads it to decide where the pick goes. A group with no picker, or one whose
    // service is not installed, gives false and opens nothing.
    const QString g = m_tableGroup.toLower();
    QWidget *host = m_items ? m_items->mForm.data() : nullptr;
    const FormServices &fs = gFormServices();
    if (g == QLatin1String("equipment") && fs.PickObjects) {
        m_lastButtonField = QStringLiteral("objid");
        fs.PickObjects(host, 6, 0, QString());
        return true;
    }
    if (g == QLatin1String("htb") && fs.PickContract) {
        m_lastButtonField = QStringLiteral("objid");
        fs.PickContract(host, m_lastButtonField);
        return true;
    }
    return false;
}

// Routes one pick by the state left behind: no button field inserts by code, a parent id of -3
// replaces the record itself, and otherwise the field name decides. The order matters, since the
// first matching branch returns.
void InputExController::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    if (m_lastButtonField.isEmpty()) {
        InsertObjByCode(sCode, lID);
        return;
    }
    // Here the pick becomes the dialog's own record, and the detail text is rebuilt from it. When
    // no recordset comes back, both keep their old values.
    if (m_parentId == -3) {
        if (RecordsetPtr rs = GetRsByID(lID, &db(), m_tableName)) {
            mAdoRs = rs;
            m_objDetail = GetTextFromRs(mlngGridType, *rs);
        }
        return;
    }
    const QString f = m_lastButtonField.toLower();
    if (f == QLatin1String("objid") || f == QLatin1String("objname")) {
        m_parentId = lID;
        struct Owner
        {
            int from, to;
            const char *table;
            int detail;
        };
        // Grid types map to the table that owns their parent record, with both bounds inclusive.
        // Type 4051 falls in 4001 to 4998, so the parent comes from HTB and its detail text uses
        // 4001. The ranges do not overlap; a type between them, such as 2999, only gets
        // m_parentId.
        static const Owner owners[] = {{2001, 2998, "Pub_Vender", 2001}, {3001, 3998, "Pub_Customer", 3001},
                                       {4001, 4998, "HTB", 4001},        {6001, 6998, "EquipMent", 6001},
                                       {7001, 7998, "RS_Employee", 7001}};
        for (const Owner &o : owners) {
            if (mlngGridType < o.from || mlngGridType > o.to)
                continue;
            // A contract also fills its own controls. The call gets a copy of the id, so lID is
            // unchanged for the lookup below.
            if (o.detail == 4001) {
                int id = lID;
                FillContractCtrls(*m_items, QString(), id);
            }
            RecordsetPtr p = GetRsByID(lID, &db(), QLatin1String(o.table));
            if (!p || p->RecordCount() == 0)
                return;
            // The parent row is kept, not just its name, because ProcPrintPreview later prints
            // from m_rsParent.
            m_rsParent = p;
            setItemText(QStringLiteral("objname"), p->Value(QStringLiteral("Name")).toString());
            m_objDetail = GetTextFromRs(o.detail, *p);
        }
        return;
    }
    if (f == QLatin1String("htcode") || f == QLatin1String("projname")) {
        RecordsetPtr p = GetRsByID(lID, &db(), QStringLiteral("HTB"));
        // The contract row is checked before anything changes, so a pick without a row leaves the
        // parent and the controls as they were.
        if (!p || p->RecordCount() == 0)
            return;
        m_rsParent = p;
        int id = lID;
        FillContractCtrls(*m_items, QString(), id);
        m_parentId = lID;
        return;
    }
    if (f == QLatin1String("yzname") || f == QLatin1String("yzcode")) {
        RecordsetPtr seal = GetRsByID(lID, &db(), QStringLiteral("HT_YZB"));
        if (!seal || seal->RecordCount() == 0)
            return;
        // A seal must pass two tests before either control is written: its state is normal, and no
        // project name is recorded on it.
        if (seal->Value(QStringLiteral("YZState")).toString() != QStringLiteral("正常")) {
            msg(QStringLiteral("印章【") + sCode + QStringLiteral("】不是正常状态,请选择完好状态印章！"), MsgService::OKOnly,
                MsgService::Exclamation);
            return;
        }
        const QString proj = seal->Value(QStringLiteral("ProjName")).toString();
        if (!proj.isEmpty()) {
            msg(QStringLiteral("印章【") + sCode + QStringLiteral("】已经借出工程【") + proj
                    + QStringLiteral("】了,请选择还未使用的工程！"),
                MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        setItemText(QStringLiteral("yzcode"), sCode);
        setItemText(QStringLiteral("yzname"), sText);
        return;
    }
    // Picks add up in this field instead of replacing each other: "A" followed by "B" gives "A,B".
    if (f == QLatin1String("authmanlist")) {
        ControlItem *i = m_items->GetItem(f);
        if (!i)
            return;
        const QString cur = i->Text();
        if (cur.isEmpty())
            i->SetText(sText);
        else if (!cur.contains(sText))
            i->SetText(cur + QStringLiteral(",") + sText);
        return;
    }
    setItemText(m_lastButtonField, sText);
}

// Adds a goods line to the grid by way of a scratch row, so the changes made here go to a clone. A
// code that is already in the grid ends the method before a row is requested or the record is
// marked changed.
void InputExController::InsertMtl(const FlexRowObjectPtr &line, bool bAddRow)
{
    GridLineService *svc = GridLines::Installed();
    if (!svc || !line)
        return;
    LineCells cells;
    cells.read(*svc, line);
    // A copy of the caller's line: its list price starts at its cost price.
    FlexRowObjectPtr clone = svc->NewLine();
    cells.set("OriginPrice", cells["CostPrice"]);
    // The clone takes its values from scratch row 1, so the price cell has to be set before this
    // call.
    svc->UpdateGridRowToMtl(cells.grid, 1, clone);
    const QString code = cells["CLCode"].isEmpty() ? cells["Code"] : cells["CLCode"];
    const int codeCol = m_grid.ColIndex(QStringLiteral("CLCode"));
    // Without a CLCode column there is nothing to compare, and the line is added unchecked.
    if (codeCol >= 0) {
        for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
            if (m_grid.TextMatrix(r, codeCol) == code)
                return;
    }
    const int row = GridAddRow(&m_grid, bAddRow);
    // An empty or zero amount becomes 1, while 3 stays 3. This must happen before the clone is
    // written to the grid.
    if (Val(cells["Amount"]) == 0)
        svc->SetAmount(clone, 1);
    svc->UpdateMtlToGrid(m_grid, clone, row, true);
    m_changed = true;
    m_saved = false;
    CalcTotalPrice();
}

// Puts a goods line into the dialog's single controls, where InsertMtl puts it into a grid row.
// CLCode and CLName win over Code and Name when filled, and the one amount goes to both JGAmount
// and Amount.
void InputExController::SetMtl(const FlexRowObjectPtr &line)
{
    GridLineService *svc = GridLines::Installed();
    if (!svc || !line || !m_items)
        return;
    LineCells cells;
    cells.read(*svc, line);
    const QString code = cells["CLCode"].isEmpty() ? cells["Code"] : cells["CLCode"];
    setItemText(QStringLiteral("CLCode"), code);
    setItemText(QStringLiteral("CLName"), cells["CLName"].isEmpty() ? cells["Name"] : cells["CLName"]);
    setItemText(QStringLiteral("Unit"), cells["Unit"]);
    setItemText(QStringLiteral("XHType"), cells["XHType"]);
    setItemText(QStringLiteral("JGAmount"), num(Val(cells["Amount"])));
    setItemText(QStringLiteral("Amount"), num(Val(cells["Amount"])));
    setItemText(QStringLiteral("ProductArea"), cells["ProductArea"]);
    setItemText(QStringLiteral("CostPrice"), num(Val(cells["CostPrice"])));
}

bool InputExController::InsertRelOrderInfo(const FlexGrid &src)
{
    // Each selected source row once, in the order of the source grid.
    QList<int> rows;
    for (int i = 0; i < src.SelectedRows(); ++i) {
        const int r = src.SelectedRow(i);
        // Fixed heading rows are left out, and a row reported more than once counts once: a
        // selection of 5, 2, 5 ends up as 2, 5.
        if (r >= src.FixedRows() && !rows.contains(r))
            rows << r;
    }
    if (rows.isEmpty())
        return false;
    std::sort(rows.begin(), rows.end());
    const int srcId = src.ColIndex(QStringLiteral("ID"));
    const int idCol = m_grid.ColIndex(QStringLiteral("ID")), relCol = m_grid.ColIndex(QStringLiteral("RelID"));
    int copied = 0;
    for (int r : std::as_const(rows)) {
        // The old row count is the index of the new row: with 4 rows the grid grows to 5 and row 4
        // is filled.
        const int row = m_grid.Rows();
        m_grid.SetRows(row + 1);
        for (int c = src.FixedCols(); c < src.Cols(); ++c) {
            // Columns are matched by key, not position, so the two grids may be laid out
            // differently. Keys the target lacks, or holds in column 0, are skipped.
            const int dc = m_grid.ColIndex(src.ColKey(c));
            if (dc > 0)
                m_grid.SetTextMatrix(row, dc, src.TextMatrix(r, c));
        }
        // This follows the column copy because that copy may have brought the source's ID and
        // RelID along. A source row with ID 57 ends with ID 0 and RelID 57, which ties it to its
        // origin without reusing its key.
        if (idCol > 0)
            m_grid.SetTextMatrix(row, idCol, QStringLiteral("0"));
        if (relCol > 0 && srcId >= 0)
            m_grid.SetTextMatrix(row, relCol, QString::number(int(Val(src.TextMatrix(r, srcId)))));
        ++copied;
    }
    m_changed = true;
    m_saved = false;
    CalcTotalPrice();
    msg(QStringLiteral("成功导入") + QString::number(copied) + QStringLiteral("条记录!"), MsgService::OKOnly,
        MsgService::Information);
    return true;
}
