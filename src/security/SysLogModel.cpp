/*
 * Builds the log query and hands layout, loading and deletion to the grid layer's hooks, skipping
 * a hook whose slot is empty. Typed and stored row counts go through the same conversion, and the
 * query clamps its count once more. Deletion and export test for the administrator first and show
 * a refusal to others.
 */
#include "SysLogModel.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "SecurityGrids.h"

#include <cmath>

namespace
{
QString adminRefusal(const QString &what)
{
    return QStringLiteral("用户") + gUserName + what + QStringLiteral("\r\r")
           + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}
}

QString SysLogModel::SysLogSql(const QDateTime &start, const QDateTime &end, int count)
{
    // Top keeps the newest entries because the sort runs from the latest time down; ID settles
    // entries with equal times.
    return QStringLiteral("Select Top ") + QString::number(qMax(1, count)) + QStringLiteral(" * From Sys_Log")
           + QStringLiteral(" Where ") + QStringLiteral(" OccurTime>= ") + SqlDate(start) + QStringLiteral(" And OccurTime<=")
           + SqlDate(end) + QStringLiteral("  Order By OccurTime Desc, ID Desc");
}

int SysLogModel::CountFromText(const QString &text)
{
    // For example 12.5 gives 13, since lround takes halves away from zero, and 0.6 gives 1. Values
    // above 1e9 are cut before the conversion to int could overflow.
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

void SysLogModel::SetupGrid()
{
    if (gGridLayer().InitGridByType)
        gGridLayer().InitGridByType(m_grid, m_gridType);
    m_grid.SetEditable(FlexGrid::edKbdMouse);
    m_grid.SetSelectionMode(FlexGrid::smListBox);
    m_grid.SetExplorerBar(7);
}

void SysLogModel::LoadSysLog(DbAdo &db, const QDateTime &start, const QDateTime &end, int count)
{
    if (gGridLayer().LoadGridBySQL)
        gGridLayer().LoadGridBySQL(m_grid, db, SysLogSql(start, end, count));
}

int SysLogModel::DeleteSelected(DbAdo &db)
{
    if (!IsAdministrator()) {
        MsgBox(adminRefusal(QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！")),
               MsgService::OKOnly, MsgService::Exclamation);
        return -1;
    }
    // An empty slot gives -1 too, so a caller cannot tell it from a refusal.
    return gGridLayer().GridDelFromDB ? gGridLayer().GridDelFromDB(m_grid, db, QStringLiteral("Sys_Log")) : -1;
}

bool SysLogModel::CanExport() const
{
    if (IsAdministrator())
        return true;
    MsgBox(adminRefusal(QStringLiteral("没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！")),
           MsgService::OKOnly, MsgService::Exclamation);
    return false;
}
