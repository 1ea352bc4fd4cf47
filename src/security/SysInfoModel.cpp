/*
 * Loads Sys_Info into a grid and writes single edited cells back. The order of calls matters:
 * SetMsgID comes before SetupGrid, which reads the command id to decide on editing, and SetupGrid
 * comes before LoadSysInfo, which finds its columns by the keys of the layout. Each row's data
 * holds its record ID, and SaveCell updates by that ID. MoveRow changes the order on screen only.
 */
#include "SysInfoModel.h"

#include "SecurityGrids.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlRights.h"

bool SysInfoModel::CanOpen()
{
    if (IsAdministrator())
        return true;
    MsgBox(AdminOnlyText(), MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void SysInfoModel::SetupGrid()
{
    LayoutGrid(m_grid, 1,
               {{"", "", 315}, {"", "", 900, true}, {"IsOrg", "系统数据", 900}, {"ID", "", 900, true},
                {"Code", "编码", 2100}, {"Name", "名称", 2000}, {"Cont", "内容", 3600}});
    m_grid.SetColDataType(2, FlexGrid::dtBoolean);
    m_grid.SetSelectionMode(FlexGrid::smListBox);
    // With command id 0 no right is looked up and the grid stays editable.
    m_grid.SetEditable(m_msgID > 0 && IsPermDenied(m_msgID, 3) ? FlexGrid::edNone : FlexGrid::edKbdMouse);
    m_grid.SetTag(QStringLiteral("Sys_Info"));
}

bool SysInfoModel::LoadSysInfo(DbAdo &db)
{
    m_grid.SetOutlineCol(1);
    m_grid.SetOutlineBar(5);
    // Cutting back to the header keeps a reload from appending to the old rows. It also means that
    // a failed query leaves the grid empty.
    m_grid.SetRows(m_grid.FixedRows());
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Info Order By ID"));
    if (!rs) {
        WriteErrLog(QStringLiteral("dlgSysInfo"), QStringLiteral("LoadSysInfo"), QString(), db.LastError());
        return false;
    }
    const int cont = m_grid.ColIndex(QStringLiteral("Cont"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = m_grid.Rows();
        m_grid.AddItem(QString());
        m_grid.SetTextMatrix(row, 0, QString::number(row));
        for (const char *k : {"ID", "Code", "Name", "IsOrg"}) {
            const QString key = QString::fromLatin1(k);
            QString text = Vb::CStr(rs->Value(key));
            // Booleans become the fixed words True and False for the check-box column, whatever
            // form the database returns them in.
            if (key == QLatin1String("IsOrg"))
                text = Vb::CBool(rs->Value(key)) ? QStringLiteral("True") : QStringLiteral("False");
            m_grid.SetTextMatrix(row, m_grid.ColIndex(key), text);
        }
        m_grid.SetRowData(row, static_cast<int>(Vb::Val(rs->Value(QStringLiteral("ID")).toString())));
        m_grid.SetIsSubtotal(row, true);
        m_grid.SetRowOutlineLevel(row, 0);
        const QString code = rs->Value(QStringLiteral("Code")).toString().trimmed().toUpper();
        // The content cell of these two codes stays blank although the record may hold some.
        // CancelEdit refuses that cell, so the blank is not edited over the stored content.
        if (code != QLatin1String("RGNTYPE") && code != QLatin1String("PROJTYPE"))
            m_grid.SetTextMatrix(row, cont, Vb::CStr(rs->Value(QStringLiteral("Cont"))));
    }
    return true;
}

namespace
{
bool contentHidden(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    return c == QLatin1String("RGNTYPE") || c == QLatin1String("PROJTYPE");
}
}  // namespace

bool SysInfoModel::CancelEdit(int row, int col) const
{
    const QString key = m_grid.ColKey(col);
    if (key.compare(QLatin1String("IsOrg"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
        return true;
    const QString code = m_grid.TextMatrix(row, m_grid.ColIndex(QStringLiteral("Code")));
    if (key.compare(QLatin1String("Cont"), Qt::CaseInsensitive) == 0
        && (code == QLatin1String("ZYLB") || contentHidden(code)))
        return true;
    return false;
}

QString SysInfoModel::SaveCell(DbAdo &db, int row, int col, const QString &text) const
{
    const QString key = m_grid.ColKey(col);
    QString field;
    if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        field = QStringLiteral("Name");
    else if (key.compare(QLatin1String("Cont"), Qt::CaseInsensitive) == 0)
        field = QStringLiteral("Cont");
    else
        return QStringLiteral("这一列不能修改！");
    // Needs the grid to hold the old text still, so call this before the edit is taken over. Equal
    // text means no change, and the database is not touched.
    if (text == m_grid.TextMatrix(row, col))
        return QString();
    if (field == QLatin1String("Name") && text.size() > 100)
        return QStringLiteral("名称不能超过100个字符！");
    const int id = m_grid.RowData(row).toInt();
    if (id <= 0)
        return QStringLiteral("这一行没有保存在数据库中，不能修改！");
    // Only a column name fixed above is joined into the statement. The typed text is bound as a
    // parameter, so quotes in it need no escaping.
    if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Info Set ") + field + QStringLiteral("=? Where ID=?"), {text, id})) {
        WriteErrLog(QStringLiteral("dlgSysInfo"), QStringLiteral("grdPage_ValidateEdit"), QString::number(id), db.LastError());
        return QStringLiteral("保存单位资料失败：") + db.LastError();
    }
    // An update that matches no record still succeeds, so the row count is what shows that the
    // record has gone.
    if (db.RowsAffected() != 1)
        return QStringLiteral("这一项已经被删除，不能保存！");
    return QString();
}

bool SysInfoModel::ProcDelCLInfo(int lOper) const
{
    return !(m_msgID > 0 && CheckPermDenied(m_msgID, lOper));
}

void SysInfoModel::MoveRow(int moveType)
{
    const int row = m_grid.Row();
    const int first = m_grid.FixedRows();
    const int last = m_grid.Rows() - 1;
    if (row < first || row > last)
        return;
    int to = row;
    switch (moveType) {
    // At the edge the target equals the current row, and the method ends below without moving
    // anything.
    case 2: to = row > first ? row - 1 : row; break;
    case 3: to = row < last ? row + 1 : row; break;
    case 4: to = first; break;
    case 5: to = last; break;
    default: return;
    }
    if (to == row)
        return;
    m_grid.SetRowPosition(row, to);
    // A move shifts the rows in between: taking row 4 to 2 pushes 2 and 3 down. Column 0 is
    // therefore rewritten for every data row.
    for (int r = first; r <= last; ++r)
        m_grid.SetTextMatrix(r, 0, QString::number(r));
    // The moved row stays current, so repeating the command carries the same record further.
    m_grid.SetRow(to);
}
