/*
 * Builds the navigator's command table in memory from small row makers. The makers of window rows
 * capture their request by value in the row's open function, so a row carries its own parameters
 * and its opener is reached only when open runs. bill, listCmd and external leave open unset and
 * store plain fields that the caller acts on according to kind. The table is built once, on first
 * use, and the id index is derived from it as row numbers, so neither may change afterwards.
 */
#include "NavCommands.h"

#include "DbShellHooks.h"
#include "RunValues.h"
#include "mdlBackRestore.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QHash>

namespace
{
// Every opener is looked up when the command runs, so that the subsystem registered by then
// is the one reached.
WindowOpeners &op() { return gOpeners(); }

// Leaves open empty, so a caller must look at kind first: calling an empty std::function throws.
// Ids may share a bill type; 1056 and 1078 both carry 31 under different captions.
NavCommand bill(int id, int billType, const char *caption)
{
    NavCommand c;
    c.id = id;
    // The captions are Chinese text and have to be read as UTF-8; fromLatin1 would turn each
    // character into several wrong ones. It is enough for the keys, table and icon names, which
    // are plain ASCII.
    c.caption = QString::fromUtf8(caption);
    c.icon = QStringLiteral("document-new");
    c.kind = NavKind::Bill;
    c.billType = billType;
    return c;
}

// The base of the other window rows, among them find, typeSet, list and report. extraRight is only
// stored here; checking it is left to whoever runs the row, before open is called.
NavCommand window(int id, const char *caption, const char *icon, std::function<OpenResult()> open, int extraRight = 0)
{
    NavCommand c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.icon = QString::fromLatin1(icon);
    c.kind = NavKind::Window;
    c.extraRight = extraRight;
    c.open = std::move(open);
    return c;
}

// The bill search window; a bill type for "OrderListIndex", which the window reads when it
// loads: written after its configuration, before it shows.
NavCommand find(int id, const char *caption, FindBillsRequest r, const char *orderListIndex = "", int extraRight = 0)
{
    // Copied into a QString because the function below runs long after this call and needs text of
    // its own.
    const QString index = QString::fromLatin1(orderListIndex);
    // This has to happen before r is captured below: the row keeps its own copy of the request,
    // and a beforeShow set later would not reach it. Row 1606 writes "4" this way, row 1609 writes
    // "1".
    if (!index.isEmpty())
        r.beforeShow = [index] { WriteSetting(QStringLiteral("OrderListIndex"), index); };
    return window(id, caption, "folder-table", [r] { return OpenWith(op().bills.FindBills, r); }, extraRight);
}

// Row 1404 gets mode OfType, orderType 41 and msgId 1404 from here, while row 1076 passes a mode
// alone and leaves both numbers at 0.
FindBillsRequest findRequest(FindBillsRequest::Mode mode, int orderType = 0, int msgId = 0)
{
    FindBillsRequest r;
    r.mode = mode;
    r.orderType = orderType;
    r.msgId = msgId;
    return r;
}

// The type travels twice, as a number in the request and as text for the setting, and the two
// agree in each row: 1607 passes 7 and "7". msgId stays 0 on this path; the second right, 1474 for
// that row, goes into extraRight instead.
NavCommand findOfType(int id, const char *caption, int billType, const char *orderListIndex, int extraRight = 0)
{
    return find(id, caption, findRequest(FindBillsRequest::OfType, billType), orderListIndex, extraRight);
}

// extraRight is the last parameter, so a row that needs one has to spell out modal and table too,
// as 1295 and 1296 do for the right 1246. Row 1500 is the one that opens modal, and 1317 the one
// with a table other than Pub_TypeDetail.
NavCommand typeSet(int id, const char *caption, const char *key, bool nav, bool modal = false,
                   const char *table = "Pub_TypeDetail", int extraRight = 0)
{
    DictionaryRequest r;
    r.typeKey = QString::fromLatin1(key);
    r.table = QString::fromLatin1(table);
    r.showNav = nav;
    r.modal = modal;
    return window(id, caption, "folder-templates", [r] { return OpenWith(op().records.Dictionary, r); }, extraRight);
}

// Row 1357 is the only one that sets configDatabase, together with parm 1; the others keep false
// and 0.
NavCommand typeSetEx(int id, const char *caption, int typedList, bool configDatabase = false, int parm = 0)
{
    TypedListRequest r;
    r.listType = typedList;
    r.configDatabase = configDatabase;
    r.parm = parm;
    return window(id, caption, "view-list-text", [r] { return OpenWith(op().records.TypedList, r); });
}

// A msgId of 0 means "not decided yet": list() replaces it before the request is captured, so a
// request from here should pass through list() and not go straight to the opener.
RecordListRequest customerInit(int listType, int msgId = 0,
                               RecordListRequest::Pane pane = RecordListRequest::PaneAsStored)
{
    RecordListRequest r;
    r.listType = listType;
    r.msgId = msgId;
    r.propertyPane = pane;
    return r;
}

// Has no pane parameter, so an extended list keeps PaneAsStored.
RecordListRequest customerInitEx(int listType, int msgId = 0)
{
    RecordListRequest r = customerInit(listType, msgId);
    r.extended = true;
    return r;
}

// A record list works under the command id it is given; a list given none works under the
// right of the window whose records it lists (right), else under its own id. Either is
// checked before the list opens.
NavCommand list(int id, const char *caption, const char *icon, RecordListRequest r, int right = 0)
{
    // An explicit msgId wins, then right, then id. Row 1470 passes 1476 and keeps it, so it works
    // under the right of 1476. Row 1316 passes no msgId but kStaff, which gives 1192. With
    // neither, the row's own id would be used.
    if (r.msgId == 0)
        r.msgId = right != 0 ? right : id;
    // r is copied into the function here, so msgId has to be settled above; a change after this
    // line would reach listRight but not the window.
    NavCommand c = window(id, caption, icon, [r] { return OpenWith(op().records.RecordList, r); });
    // The same number the request carries, so that the right checked before opening and the id the
    // window works under cannot drift apart.
    c.listRight = r.msgId;
    return c;
}

// Opens under its own id: row 1206 has list type 610 and listRight 1206. listRight must be set,
// because 0 marks a row that has no such right. A row that should borrow another window's right
// has to be made with list() instead.
NavCommand listCmd(int id, int listType, const char *caption)
{
    NavCommand c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.icon = QStringLiteral("x-office-address-book");
    c.kind = NavKind::ListCmd;
    c.listType = listType;
    c.listRight = id;
    return c;
}

// A plan reminder of the equipment module: every plan state of the table follows the
// calendar first, then the report tree's equipment branch opens on the analysis.
NavCommand planReport(int id, const char *caption, const char *planTable, int anlyType)
{
    const QString table = QString::fromLatin1(planTable);
    return window(id, caption, "x-office-spreadsheet", [table, anlyType] {
        // The slot may be empty. The update is then skipped and the report still opens, on the
        // plan states as they stand.
        if (op().modules.UpdatePlanStates)
            op().modules.UpdatePlanStates(table);
        ReportRequest r;
        r.anlyType = anlyType;
        r.treeIndex = QStringLiteral("38");
        r.clickSql = true;
        return OpenWith(op().reports.Report, r);
    });
}

// The right goes into the request as rightId, and extraRight stays 0. Forms that belong to a list
// name that list's id: 1478 passes 1507 and 1487 passes 1511. Several equipment forms pass 0.
// parentId is handed on unchanged, also when negative, as with -1 for 1505 and -3 for 1512.
NavCommand addEdit(int id, const char *caption, const char *table, int gridType, const char *tableGroup,
                   int parentId, int rightId)
{
    RecordInputRequest r;
    r.parentId = parentId;
    r.gridType = gridType;
    r.table = QString::fromLatin1(table);
    r.tableGroup = QString::fromLatin1(tableGroup);
    r.rightId = rightId;
    return window(id, caption, "document-edit", [r] { return OpenWith(op().records.AddRecord, r); });
}

// Only the fixed part of the request is filled when the row is made; the tree index is added on
// each run. Row 1309 is the one that asks for a window without an owner.
NavCommand report(int id, const char *caption, int anlyType, const char *table, bool nav, bool ownerless = false)
{
    ReportRequest base;
    base.anlyType = anlyType;
    base.listTable = QString::fromLatin1(table);
    base.showNav = nav;
    base.ownerless = ownerless;
    return window(id, caption, "x-office-spreadsheet", [base] {
        // A fresh copy for each run, since what a lambda captures is const here. Putting the tree
        // index into base instead would freeze the value found when the table was first used.
        ReportRequest r = base;
        r.treeIndex = gSoftParm().RptStrIndex;  // this moment's product profile
        return OpenWith(op().reports.Report, r);
    });
}

// Backup (0) and restore (1) of the account set.
NavCommand backRestore(int id, const char *caption, const char *icon, int operation)
{
    return window(id, caption, icon, [operation] {
        // Tested when the command runs, not when the row is made, so a hook installed after the
        // table was built still counts. An empty hook is reported as Missing.
        if (!gDbShellHooks().ShowBackRestore)
            return OpenResult::Missing();
        ShowBackRestore(operation, false);
        return OpenResult{};
    });
}

// program is a bare file name, and finding and starting it is left to the caller. Rows 2 and 3 ask
// for a shell open, 1711 to 1713 do not.
NavCommand external(int id, const char *caption, const char *program, bool shellOpen)
{
    NavCommand c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.icon = QStringLiteral("applications-other");
    c.kind = NavKind::External;
    c.program = QString::fromLatin1(program);
    c.shellOpen = shellOpen;
    return c;
}

// Each id may appear once. A second row with the same id would still stand in the list, but a
// lookup by id would find only the later one. Requests are filled in here, while anything that can
// change during the run, such as the operator's name for 1292, is read inside the row's function.
QList<NavCommand> build()
{
    QList<NavCommand> t;
    // Bill windows: a new window of the bill type, the id as its command id.
    t << bill(1047, 52, "盘点单") << bill(1049, 54, "其他出库单") << bill(1051, 55, "其他出入库单")
      << bill(1056, 31, "采购进货") << bill(1063, 61, "收款单") << bill(1064, 62, "资金转账单")
      << bill(1078, 31, "采购入库单") << bill(1079, 35, "采购换货单") << bill(1080, 33, "采购退货单")
      << bill(1081, 36, "采购调价单") << bill(1082, 71, "采购付款单") << bill(1083, 2, "销售订单")
      << bill(1084, 41, "销售出库单") << bill(1085, 81, "销售收款单") << bill(1086, 42, "销售退货单")
      << bill(1087, 43, "销售换货单") << bill(1088, 45, "委托代销单") << bill(1089, 44, "销售赠品单")
      << bill(1090, 51, "领料单") << bill(1091, 53, "生产入库单") << bill(1092, 58, "组装拆卸单")
      << bill(1093, 56, "期初入库单") << bill(1094, 57, "调拨单") << bill(1095, 63, "费用支出单")
      << bill(1221, 1, "采购订单") << bill(1268, 64, "其他收入单") << bill(1400, 4881, "生产计划单")
      << bill(1401, 4871, "生产任务单") << bill(1402, 4841, "生产领料单") << bill(1403, 4831, "产品入库单")
      << bill(1474, 7, "采购询价单") << bill(1475, 8, "销售报价单") << bill(1485, 6, "采购申请单")
      << bill(1601, 2453, "寄存单") << bill(1602, 2451, "物资领用单") << bill(1603, 5, "采购合同")
      << bill(1604, 3, "进货计划") << bill(1605, 4, "门店要货单");

    // The bill search window.
    t << find(1076, "单据查询", findRequest(FindBillsRequest::AsStored))
      << find(1404, "销售单据查询", findRequest(FindBillsRequest::OfType, 41, 1404))
      << find(1405, "采购单据查询", findRequest(FindBillsRequest::OfType, 31, 1405))
      << find(1473, "单据审核", findRequest(FindBillsRequest::Audit, 0, 1473))
      << findOfType(1606, "要货单查询", 4, "4") << findOfType(1607, "询价单查询", 7, "7", 1474)
      << findOfType(1608, "要货单管理", 4, "4", 1605) << findOfType(1609, "采购订单查询", 1, "1", 1221);

    // Dictionaries.
    t << typeSet(1067, "仓库设置", "52K", false) << typeSet(1071, "银行账户", "Bank", true)
      << typeSet(1246, "基础资料", "", true) << typeSet(1295, "部门资料", "41K", true, false, "Pub_TypeDetail", 1246)
      << typeSet(1296, "职位资料", "42K", true, false, "Pub_TypeDetail", 1246) << typeSet(1297, "付款方式", "53K", true)
      << typeSet(1298, "收款方式", "51K", true) << typeSet(1317, "工资项目", "131K", false, false, "GZ_GZSZ")
      << typeSet(1406, "仓库资料", "52K", false) << typeSet(1409, "设备类别", "141K", false)
      << typeSet(1410, "设备状态", "142K", false) << typeSet(1416, "合同类别", "123K", false)
      << typeSet(1417, "合同状态", "124K", false) << typeSet(1500, "地区设置", "197K", false, true);

    // Typed list editors.
    t << typeSetEx(1218, "项目类型", 79) << typeSetEx(1303, "收费项目", 21) << typeSetEx(1355, "会员等级", 27)
      << typeSetEx(1357, "报表分类", 30, true, 1) << typeSetEx(1318, "工资帐套", 88);

    // The record list window.
    using P = RecordListRequest;
    // The rights of the windows whose records the lists without a command id of their own
    // show: 员工管理 (the staff and their personnel records), 合同管理, 会员管理, 设备档案
    // (the same equipment records) and 系统配置 (the dictionaries).
    constexpr int kStaff = 1192, kContracts = 1491, kMembers = 1189, kEquipment = 1206, kDictionaries = 1174;
    // Named after the module each opens: the customers (2) and the suppliers (1).
    t << list(1242, "客户管理", "x-office-address-book", customerInit(2, 1242))
      << list(1243, "往来单位", "x-office-address-book", customerInit(1, 1243))
      << list(1244, "员工资料", "system-users", customerInit(7, 1244, P::PaneHidden))
      << list(1310, "车辆资料", "x-office-address-book", customerInitEx(74), kStaff)
      << list(1311, "证照资料", "x-office-address-book", customerInitEx(75), kStaff)
      << list(1312, "人事档案", "system-users", customerInit(7, 0, P::PaneShown), kStaff)
      << list(1313, "培训记录", "x-office-address-book", customerInitEx(73), kStaff)
      << list(1314, "考勤记录", "x-office-calendar", customerInitEx(71), kStaff)
      << list(1315, "奖惩记录", "x-office-address-book", customerInitEx(72), kStaff)
      << list(1316, "考勤登记", "x-office-calendar", customerInitEx(71), kStaff)
      << list(1470, "合同审批", "x-office-document", customerInitEx(402, 1476))
      << list(1476, "合同台账", "x-office-document", customerInitEx(402, 1476))
      << list(1477, "合同付款", "folder-table", customerInitEx(401, 1477))
      << list(1479, "合同附件", "folder-documents", customerInitEx(404), kContracts)
      << list(1491, "合同管理", "x-office-document", customerInit(82, 1491, P::PaneShown))
      << list(1493, "合同变更", "x-office-document", customerInitEx(406, 1493))
      << list(1495, "合同结算", "folder-table", customerInitEx(403, 1495))
      << list(1704, "会员资料", "x-office-address-book", customerInit(3), kMembers)
      << list(1714, "资产资料", "package-x-generic", customerInit(5), kEquipment)
      << list(1821, "维修单", "folder-table", customerInitEx(6003, 1821))
      << list(1823, "检验单", "folder-table", customerInitEx(6022, 1823))
      << list(1824, "维修计划", "x-office-calendar", customerInitEx(6021, 1824))
      << list(1825, "检验计划", "x-office-calendar", customerInitEx(6025, 1825))
      << list(1827, "使用单", "folder-table", customerInitEx(6026, 1827))
      << list(1829, "调拨单", "folder-table", customerInitEx(6053, 1829))
      << list(1830, "运行记录", "folder-table", customerInitEx(6060, 1830))
      << list(1832, "报废单", "folder-table", customerInitEx(6074, 1832))
      << list(1834, "盘点单", "folder-table", customerInitEx(5036, 1834))
      << list(1836, "需求计划单", "folder-table", customerInitEx(4051, 1836))
      << list(1837, "出入库单", "folder-table", customerInitEx(6027, 1837))
      << list(8111, "数据字典", "folder-templates", customerInitEx(8111), kDictionaries);
    // These rows carry a list type and no request. List type 404 is reached in two ways: 1508
    // opens it here under its own right, 1479 above opens it through list() under the right of
    // 1491.
    t << listCmd(1206, 610, "设备档案") << listCmd(1497, 414, "合同收款") << listCmd(1503, 407, "分包计划")
      << listCmd(1504, 408, "安装分析") << listCmd(1506, 409, "公司会议") << listCmd(1507, 410, "设计申请")
      << listCmd(1508, 404, "附件清单") << listCmd(1509, 411, "施工方案") << listCmd(1510, 412, "工序表")
      << listCmd(1511, 413, "工期表") << listCmd(1513, 416, "工程总结") << listCmd(1514, 417, "工程验收")
      << listCmd(1610, 78, "门店资料") << listCmd(1806, 415, "合同归档");

    // Record input forms.
    t << addEdit(1478, "设计申请登记", "HT_SJSQD", 4088, "", 0, 1507)
      << addEdit(1486, "安装分析登记", "HT_FJ_ANLY", 4072, "HTB", 0, 1504)
      << addEdit(1487, "工期登记", "HT_FJ_GQX", 4074, "HTB", 0, 1511)
      << addEdit(1488, "施工方案登记", "HT_FJ_SGFA", 4076, "HTB", 0, 1509)
      << addEdit(1492, "工序登记", "HT_FJ_GXB", 4073, "HTB", 0, 1510)
      << addEdit(1494, "调试清单登记", "HT_FJ_DSQD", 4078, "HTB", 0, 0)
      << addEdit(1498, "工程总结登记", "HT_FJ_GCZJ", 4080, "HTB", 0, 1513)
      << addEdit(1499, "会议登记", "HT_FJ_GSHY", 4081, "HTB", 0, 1506)
      << addEdit(1501, "新增合同", "HTB", 4048, "HT_Group", 0, 1491)
      << addEdit(1502, "分包计划登记", "HT_FBJH", 4087, "HTB", 0, 1503)
      << addEdit(1505, "会议纪要", "HT_FJ_GSHY", 4081, "HTB", -1, 1506)
      << addEdit(1512, "合同补充", "HTB", 4104, "HTB", -3, 1491)
      << addEdit(1804, "设备出库", "Equip_IOM", 6027, "", 0, 0)
      << addEdit(1805, "设备归还", "Equip_IOM", 6073, "", 0, 0)
      << addEdit(1820, "维修登记", "Equip_WX", 6003, "", 0, 0) << addEdit(1822, "检验登记", "Equip_JYJLM", 6022, "", 0, 0)
      << addEdit(1826, "使用登记", "Equip_SYM", 6026, "", 0, 0) << addEdit(1828, "设备调拨", "Equip_DBM", 6053, "", 0, 0)
      << addEdit(1831, "设备报废", "Equip_BFM", 6074, "", 0, 0) << addEdit(1833, "设备盘点", "Equip_PDM", 5036, "", 0, 0)
      << addEdit(1835, "需求计划", "Equip_XQM", 4051, "", 0, 0);

    // Reports.
    t << window(1077, "统计报表", "x-office-spreadsheet", [] { return OpenWith(op().reports.ReportById, -1, true); })
      << report(1237, "库存报警", 1, "AnlyListEx", true) << report(1238, "应收提醒", 2, "AnlyListEx", true)
      << report(1239, "应付提醒", 3, "AnlyListEx", true) << report(1240, "合同提醒", 5, "AnlyListEx", true)
      << report(1309, "统计分析", 2, "AnlyList", true, true) << planReport(1838, "维修计划提醒", "Equip_WXJH", 6032) << planReport(1839, "检验计划提醒", "Equip_JYJH", 6036)
      << window(1418, "设备统计", "x-office-spreadsheet", [] {
             // Written out because report() would take the tree index from the product profile;
             // here it is fixed at "38", the branch that planReport uses as well. Unlike
             // planReport, no plan states are updated first.
             ReportRequest r;
             r.anlyType = 6065;
             r.treeIndex = QStringLiteral("38");
             r.showNav = false;
             return OpenWith(op().reports.Report, r);
         });

    // Other windows.
    t << window(1245, "商品资料", "package-x-generic", [] { return OpenWith(op().goods.Goods, 1245); })
      << backRestore(1247, "数据备份", "document-save-all", 0) << backRestore(1248, "数据恢复", "document-revert", 1)
      << window(1249, "操作员管理", "system-users", [] { return OpenWith(op().rights.Operators, false); })
      << window(1266, "系统参数", "preferences-system",
                [] { return OpenWith(op().config.SystemOptions, QStringLiteral("01K")); })
      << window(1292, "修改密码", "dialog-password",
                [] { return OpenWith(op().rights.Password, gRun().OperatorName); })
      << window(1293, "操作日志", "view-list-text", [] { return OpenWith(op().rights.OperationLog, 110); })
      << window(1294, "单位资料", "go-home", [] { return OpenWith(op().rights.CompanyInfo, 1294, false); })
      << window(1308, "工资月份", "x-office-calendar", [] { return OpenWith(op().modules.WageMonth, 1); })
      << window(1319, "工资表", "x-office-spreadsheet", [] { return OpenWith(op().modules.WageMonth, 0); });

    // Sibling programs of the program folder.
    t << external(2, "进销存系统", "spadesk-jxc", true) << external(3, "客户关系管理", "spadesk-crm", true)
      << external(1711, "财务系统", "spadesk-cw", false) << external(1712, "工资系统", "spadesk-gz", false)
      << external(1713, "考勤系统", "spadesk-kq", false);
    return t;
}

const QList<NavCommand> &table()
{
    // Built on the first call and kept for the whole run. C++ guarantees that this happens once,
    // even when two threads come here together.
    static const QList<NavCommand> t = build();
    return t;
}

const QHash<int, int> &index()
{
    // Filling the index calls table(), so a first lookup by id builds the table as well. The
    // values are positions: 1047 maps to 0 and 1049 to 1.
    static const QHash<int, int> idx = [] {
        QHash<int, int> h;
        for (int i = 0; i < table().size(); ++i)
            h.insert(table().at(i).id, i);
        return h;
    }();
    return idx;
}
}  // namespace

const QList<NavCommand> &NavCommandTable() { return table(); }

const NavCommand *FindNavCommand(int id)
{
    const auto it = index().find(id);
    // The pointer leads into the static table, so it stays valid for the whole run and the caller
    // must not delete it. An unknown id gives nullptr, which callers have to test for.
    return it == index().end() ? nullptr : &table().at(it.value());
}

// Kept by hand, not worked out from the table. When a row is added or removed whose number the
// main window also uses, this list has to be changed with it.
QList<int> SharedCommandIds()
{
    return {1047, 1049, 1051, 1063, 1064, 1067, 1071, 1076, 1077, 1078, 1079, 1080, 1081,
            1082, 1083, 1084, 1085, 1086, 1087, 1089, 1091, 1092, 1093, 1094, 1095};
}

