// What a self-reading template may read of a table, under the rights of the operator who
// prints it: as much as the lists that show the table's records would show him.

#include "RptDesignSource.h"

#include "DbAdo.h"
#include "OperRights.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlRptPrint.h"

namespace
{
// The record tables that list windows show, the views over them, and the rights of the
// windows that list them: the operator who may browse none of those windows reads none of
// their rows. A table with two windows (the navigator's and the front desk's) is read by
// whoever may open either.
struct ListedTable
{
    const char *table;
    const char *view;
    std::initializer_list<int> rights;
};
const ListedTable kListedTables[] = {
    {"Pub_CJB", "v_Pub_CJB", {1245}},                // 商品资料
    {"Member", "v_Member", {1189}},                  // 会员管理 (also behind 会员资料)
    {"Pub_Customer", "v_Pub_Customer", {1242, 1190}},  // 客户管理
    {"Pub_Vender", "v_Pub_Vender", {1243}},          // 往来单位
    {"RS_Employee", "v_RS_Employee", {1244, 1192}},  // 员工资料, 员工管理
    {"HTB", "v_HTB", {1491}},                        // 合同管理
    {"EquipMent", "v_EquipMent", {1714, 1206}},      // 资产资料, 设备档案
};

const ListedTable *listedTable(const QString &table)
{
    for (const ListedTable &t : kListedTables)
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0
            || table.compare(QLatin1String(t.view), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}
}  // namespace

QStringList RptDataSource::HiddenColumns(const QString &table)
{
    QStringList hidden;
    // As the grids hide them: the cost columns without the goods-cost right, ...
    if (IsPermDenied(kRightGoodsCost, kOperExecute))
        hidden << QStringLiteral("CostPrice") << QStringLiteral("SumCost");
    if (!gDbSys || !gDbSys->IsOpen() || !ReportSource::IsName(table))
        return hidden;
    // ... and the secret columns of every list of the table, under its window's right. A list
    // without a right of its own keeps them for the administrator, who chose them.
    const bool administrator = IsAdministrator();
    const QString name = table.toLower();
    RecordsetPtr rs = gDbSys->OpenRecordsetParams(
        QStringLiteral("Select GridType, MsgID From DBTblList Where Lower(TableName)=? Or Lower(TableView)=?"), {name, name});
    if (!rs) {
        WriteErrLog(QStringLiteral("frmPreview"), QStringLiteral("HiddenColumns"), table, gDbSys->LastError());
        return hidden;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const int gridType = Vb::CInt(rs->Value(QStringLiteral("GridType")));
        const int right = Vb::CInt(rs->Value(QStringLiteral("MsgID")));
        if (right != 0)
            hidden += SecretColumnKeys(gridType, right);
        else if (!administrator)
            hidden += SecretFieldKeys(gridType);
    }
    return hidden;
}

bool RptDataSource::RowsAllowed(const QString &table, const QStringList &columns, QString *rowFilter, QString *refusal)
{
    rowFilter->clear();
    const ListedTable *listed = listedTable(table);
    if (!listed)
        return true;
    bool browse = false;
    for (int right : listed->rights)
        browse = browse || !IsPermDenied(right, static_cast<int>(RightOp::Browse));
    if (!browse) {
        *refusal = QStringLiteral("报表数据源【%1】不能读取：").arg(table) + RightDeniedText(*listed->rights.begin(), 1);
        return false;
    }
    // The operator's data permissions, as the record lists apply them over the same rows.
    const QString filter = GetTableGroupField(QLatin1String(listed->table));
    if (filter.isEmpty())
        return true;
    if (!columns.contains(QStringLiteral("GroupID"), Qt::CaseInsensitive)) {
        // Rows that cannot be told apart by group are not read whole instead.
        *refusal = QStringLiteral("报表数据源【%1】没有分组字段GroupID，不能按您的数据权限读取，请改用表%2")
                       .arg(table, QLatin1String(listed->table));
        return false;
    }
    *rowFilter = filter;
    return true;
}
