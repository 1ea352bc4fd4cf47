#include "SysLogModel.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"

#include <cmath>

namespace
{
const QString kOwner = QStringLiteral("dlgSysLog");

QString adminRefusal(const QString &what)
{
    return QStringLiteral("用户") + gUserName + what + QStringLiteral("\r\r")
           + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}
}

QString SysLogModel::SysLogSql(const QDateTime &start, const QDateTime &end, int count)
{
    return QStringLiteral("Select Top ") + QString::number(qMax(1, count)) + QStringLiteral(" * From Sys_Log")
           + QStringLiteral(" Where ") + QStringLiteral(" OccurTime>= ") + SqlDate(start) + QStringLiteral(" And OccurTime<=")
           + SqlDate(end) + QStringLiteral("  Order By OccurTime Desc");
}

int SysLogModel::CountFromText(const QString &text)
{
    const double v = Vb::Val(text);
    if (!(v < 1.0))  // also catches numbers too large for a whole number
        return v > 1e9 ? 1000000000 : static_cast<int>(std::lround(v));
    return 1;
}

int SysLogModel::StoredCount()
{
    return CountFromText(ReadSetting(QStringLiteral("SysLogRsCount"), kDefaultCount).toString());
}

void SysLogModel::StoreCount(int count)
{
    WriteSetting(QStringLiteral("SysLogRsCount"), qMax(1, count));
}

void SysLogModel::SetupGrid(DbAdo *dbSys)
{
    struct C { QString key, caption; int width = 1200; bool hidden = false; int type = 0; QString format; };
    QList<C> cols;
    RecordsetPtr rs = dbSys ? dbSys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=%1 Order By OrderNo")
                                                       .arg(m_gridType))
                            : nullptr;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        C c;
        c.key = rs->Value(QStringLiteral("Key")).toString();
        c.caption = rs->Value(QStringLiteral("Caption")).toString();
        c.width = qMax(0, static_cast<int>(Vb::Val(rs->Value(QStringLiteral("Width")).toString())));
        c.hidden = Vb::Val(rs->Value(QStringLiteral("IsHidden")).toString()) != 0;
        c.type = static_cast<int>(Vb::Val(rs->Value(QStringLiteral("DataType")).toString()));
        c.format = rs->Value(QStringLiteral("Format")).toString();
        cols.append(c);
    }
    if (cols.isEmpty()) {  // no definitions: the fields the viewer needs
        const struct { const char *key, *caption; int width; bool hidden; } dft[] = {
            {"ID", "ID", 600, true},          {"OccurTime", "时间", 1900, false},
            {"LoginUserName", "操作员", 1200, false}, {"Operation", "操作对象", 1500, false},
            {"Action", "动作", 1200, false},  {"BillCode", "单据编号", 1900, false}};
        for (const auto &d : dft) {
            C c;
            c.key = QString::fromLatin1(d.key);
            c.caption = QString::fromUtf8(d.caption);
            c.width = d.width;
            c.hidden = d.hidden;
            cols.append(c);
        }
    }
    m_grid.SetFixedRows(1);
    m_grid.SetFixedCols(1);
    m_grid.SetCols(static_cast<int>(cols.size()) + 1);
    m_grid.SetRows(1);
    m_grid.SetColWidth(0, 300);
    for (int i = 0; i < cols.size(); ++i) {
        const int c = i + 1;
        m_grid.SetColKey(c, cols.at(i).key);
        m_grid.SetTextMatrix(0, c, cols.at(i).caption);
        m_grid.SetColWidth(c, cols.at(i).width);
        m_grid.SetColHidden(c, cols.at(i).hidden);
        m_grid.SetColDataType(c, cols.at(i).type);
        m_grid.SetColFormat(c, cols.at(i).format);
    }
    m_grid.SetEditable(FlexGrid::edKbdMouse);
    m_grid.SetSelectionMode(FlexGrid::smListBox);
    m_grid.SetExplorerBar(7);
    m_grid.SetTag(QStringLiteral("Sys_Log"));
}

bool SysLogModel::LoadSysLog(DbAdo &db, const QDateTime &start, const QDateTime &end, int count)
{
    RecordsetPtr rs = db.OpenRecordset(SysLogSql(start, end, count));
    if (!rs) {
        WriteErrLog(kOwner, QStringLiteral("LoadSysLog"), QString(), db.LastError());
        return false;
    }
    m_grid.SetRedraw(0);
    m_grid.SetRows(m_grid.FixedRows());
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = m_grid.Rows();
        m_grid.AddItem(QString());
        m_grid.SetTextMatrix(row, 0, QString::number(row));
        for (int c = 1; c < m_grid.Cols(); ++c) {
            const int f = rs->FieldIndex(m_grid.ColKey(c));
            if (f >= 0)
                m_grid.SetTextMatrix(row, c, Vb::CStr(rs->Value(f)));
        }
        m_grid.SetIsSubtotal(row, true);
        m_grid.SetRowOutlineLevel(row, 0);
        // The entry's key travels with the row, whatever the ID cell shows.
        m_grid.SetRowData(row, rs->Value(QStringLiteral("ID")).toLongLong());
    }
    m_grid.SetRedraw(1);
    return true;
}

bool SysLogModel::DeleteSelected(DbAdo &db)
{
    if (!IsAdministrator()) {
        MsgBox(adminRefusal(QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！")),
               MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    QList<int> rows;
    for (int i = 0; i < m_grid.SelectedRows(); ++i) {
        const int r = m_grid.SelectedRow(i);
        if (r >= m_grid.FixedRows())
            rows.append(r);
    }
    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("请选定要删除的日志！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (MsgBox(QStringLiteral("确实要删除选定的 %1 条日志吗？").arg(rows.size()), MsgService::OKCancel, MsgService::Question)
        != MsgService::OK)
        return false;
    bool failed = false;
    QString failure;
    {
        DbTransaction tr(db);
        for (int r : rows) {
            bool ok = false;
            const qlonglong id = m_grid.RowData(r).toLongLong(&ok);
            if (ok && !db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Log Where ID=?"), {id})) {
                failed = true;
                failure = db.LastError();
                WriteErrLog(kOwner, QStringLiteral("GridDelFromDB"), QString::number(id), failure);
                break;
            }
        }
        if (!failed && !tr.Commit()) {
            failed = true;
            failure = db.LastError();
        }
    }  // rolled back here unless committed, before the user is told
    if (failed) {
        MsgBox(QStringLiteral("删除日志失败：") + failure, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        m_grid.RemoveItem(rows.at(i));
    for (int r = m_grid.FixedRows(); r < m_grid.Rows(); ++r)
        m_grid.SetTextMatrix(r, 0, QString::number(r));
    return true;
}

bool SysLogModel::CanExport() const
{
    if (IsAdministrator())
        return true;
    MsgBox(adminRefusal(QStringLiteral("没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！")),
           MsgService::OKOnly, MsgService::Exclamation);
    return false;
}
