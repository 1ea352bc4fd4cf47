#include "NavCommands.h"

#include <QHash>

namespace
{
// Argument markers filled in when the command runs: the product profile's report-tree
// position and the signed-in operator's name. Connections are passed by the name of their
// global ("gDbAdo", "gDbSys"); an argument that is nothing is an invalid QVariant.
const QVariant kNothing;

NavCommand bill(int id, int billType, const char *caption)
{
    NavCommand c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.icon = QStringLiteral("document-new");
    c.kind = NavKind::Bill;
    c.billType = billType;
    c.request.window = QStringLiteral("dlgOrder");
    return c;
}

NavCommand window(int id, const char *caption, const char *icon, OpenRequest r, int extraRight = 0)
{
    NavCommand c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.icon = QString::fromLatin1(icon);
    c.kind = NavKind::Window;
    c.extraRight = extraRight;
    c.request = std::move(r);
    return c;
}

OpenRequest req(const char *name, OpenRequest::Show show = OpenRequest::Modeless)
{
    OpenRequest r;
    r.window = QString::fromLatin1(name);
    r.show = show;
    return r;
}

NavCommand find(int id, const char *caption, OpenRequest r, const char *orderListIndex = "", int extraRight = 0)
{
    NavCommand c = window(id, caption, "folder-table", std::move(r), extraRight);
    c.kind = NavKind::FindOrder;
    c.orderListIndex = QString::fromLatin1(orderListIndex);
    return c;
}

NavCommand findInit(int id, const char *caption, int billType, const char *orderListIndex, int extraRight = 0)
{
    return find(id, caption, req("dlgFindOrder").Call(QStringLiteral("Init"), {kNothing, billType}), orderListIndex,
                extraRight);
}

NavCommand typeSet(int id, const char *caption, const char *key, bool nav, bool modal = false,
                   const char *table = "Pub_TypeDetail", int extraRight = 0)
{
    return window(id, caption, "folder-templates",
                  req("dlgTypeSet", modal ? OpenRequest::Modal : OpenRequest::Modeless)
                      .Call(QStringLiteral("Init"), {QString::fromLatin1(key), QStringLiteral("gDbAdo"),
                                                     QString::fromLatin1(table), nav}),
                  extraRight);
}

NavCommand typeSetEx(int id, const char *caption, int typedList, const QVariant &conn = kNothing)
{
    return window(id, caption, "view-list-text",
                  req("dlgTypeSetEx").Call(QStringLiteral("Init"), {typedList, conn, 0}));
}

OpenRequest customerInit(int listType) { return req("dlgCustomer").Call(QStringLiteral("Init"), {listType, kNothing}); }
OpenRequest customerInitEx(int listType)
{
    return req("dlgCustomer").Call(QStringLiteral("InitEx"), {listType, QString(), kNothing});
}

NavCommand listCmd(int id, int listType, const char *caption)
{
    NavCommand c;
    c.id = id;
    c.caption = QString::fromUtf8(caption);
    c.icon = QStringLiteral("x-office-address-book");
    c.kind = NavKind::ListCmd;
    c.listType = listType;
    c.request.window = QStringLiteral("dlgCustomer");
    return c;
}

NavCommand addEdit(int id, const char *caption, const char *table, int gridType, const char *tableGroup,
                   int parentId, int rightId)
{
    // Add mode (2), the parent id, no grid, the grid type, the table, no detail text, no
    // parent recordset, the table group, the right (operation 2; 0 no check), the account
    // connection, not a child node, no related id.
    return window(id, caption, "document-edit",
                  req("ObjectAddEdit", OpenRequest::NoShow)
                      .Call(QStringLiteral("ObjectAddEdit"),
                            {2, parentId, kNothing, gridType, QString::fromLatin1(table), QString(), kNothing,
                             QString::fromLatin1(tableGroup), rightId, kNothing, 0, 0}));
}

NavCommand report(int id, const char *caption, int anlyType, const char *table, bool nav,
                  OpenRequest::Show show = OpenRequest::Modeless)
{
    return window(id, caption, "x-office-spreadsheet",
                  req("frmReport", show).Call(QStringLiteral("Init"), {anlyType, QString::fromLatin1(table),
                                                                       QStringLiteral("{RptStrIndex}"), nav}));
}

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

QList<NavCommand> build()
{
    QList<NavCommand> t;
    // Bill windows: a new window of the bill type, the id as its command id.
    t << bill(1047, 52, "盘点单") << bill(1049, 54, "其他出库单") << bill(1051, 55, "报损单")
      << bill(1056, 31, "采购进货") << bill(1063, 61, "收款单") << bill(1064, 62, "付款单")
      << bill(1078, 31, "采购入库单") << bill(1079, 35, "采购换货单") << bill(1080, 33, "采购退货单")
      << bill(1081, 36, "采购调价单") << bill(1082, 71, "费用单") << bill(1083, 2, "销售订单")
      << bill(1084, 41, "销售出库单") << bill(1085, 81, "其他收支单") << bill(1086, 42, "销售退货单")
      << bill(1087, 43, "销售换货单") << bill(1088, 45, "委托代销单") << bill(1089, 44, "销售赠品单")
      << bill(1090, 51, "调拨单") << bill(1091, 53, "其他入库单") << bill(1092, 58, "成本调价单")
      << bill(1093, 56, "组装单") << bill(1094, 57, "拆卸单") << bill(1095, 63, "费用支出单")
      << bill(1221, 1, "采购订单") << bill(1268, 64, "其他收入单") << bill(1400, 4881, "生产计划单")
      << bill(1401, 4871, "生产任务单") << bill(1402, 4841, "生产领料单") << bill(1403, 4831, "产品入库单")
      << bill(1474, 7, "采购询价单") << bill(1475, 8, "销售报价单") << bill(1485, 6, "采购申请单")
      << bill(1601, 2453, "寄存单") << bill(1602, 2451, "前台消费单") << bill(1603, 5, "采购合同")
      << bill(1604, 3, "进货计划") << bill(1605, 4, "门店要货单");

    // The bill search window.
    t << find(1076, "单据查询", req("dlgFindOrder"))
      << find(1404, "销售单据查询",
              req("dlgFindOrder")
                  .Call(QStringLiteral("Init"), {kNothing, 41})
                  .Call(QStringLiteral("SetMsgID"), {1404}))
      << find(1405, "采购单据查询",
              req("dlgFindOrder")
                  .Call(QStringLiteral("Init"), {kNothing, 31})
                  .Call(QStringLiteral("SetMsgID"), {1405}))
      << find(1473, "单据审核",
              req("dlgFindOrder").Call(QStringLiteral("InitAuth")).Call(QStringLiteral("SetMsgID"), {1473}))
      << findInit(1606, "要货单查询", 4, "4") << findInit(1607, "询价单查询", 7, "7", 1474)
      << findInit(1608, "要货单管理", 4, "4", 1605) << findInit(1609, "采购订单查询", 1, "1", 1221);

    // Dictionaries.
    t << typeSet(1067, "仓库设置", "52K", false) << typeSet(1071, "银行账户", "Bank", true)
      << typeSet(1246, "基础资料", "", true) << typeSet(1295, "部门资料", "41K", true, false, "Pub_TypeDetail", 1246)
      << typeSet(1296, "职位资料", "42K", true, false, "Pub_TypeDetail", 1246) << typeSet(1297, "付款方式", "53K", true)
      << typeSet(1298, "收款方式", "51K", true) << typeSet(1317, "工资项目", "131K", false, false, "GZ_GZSZ")
      << typeSet(1406, "仓库资料", "52K", false) << typeSet(1409, "设备类别", "141K", false)
      << typeSet(1410, "设备状态", "142K", false) << typeSet(1416, "合同类别", "123K", false)
      << typeSet(1417, "合同状态", "124K", false) << typeSet(1500, "地区设置", "197K", false, true);

    // Typed list editors.
    t << typeSetEx(1218, "项目类型", 79) << typeSetEx(1303, "收费项目", 21) << typeSetEx(1355, "会员等级", 27);
    {
        NavCommand c = typeSetEx(1357, "报表分类", 30, QStringLiteral("gDbSys"));
        c.request.Call(QStringLiteral("SetParm"), {1});
        t << c;
    }

    // The record list window.
    auto msg = [](OpenRequest r, int id) { return r.Call(QStringLiteral("SetMsgID"), {id}); };
    auto prop = [](OpenRequest r, bool on) { return r.Call(QStringLiteral("SetShowProp"), {on}); };
    t << window(1242, "往来单位", "x-office-address-book", msg(customerInit(2), 1242))
      << window(1243, "通讯录", "x-office-address-book", msg(customerInit(1), 1243))
      << window(1244, "员工资料", "system-users", prop(msg(customerInit(7), 1244), false))
      << window(1310, "车辆资料", "x-office-address-book", customerInitEx(74))
      << window(1311, "证照资料", "x-office-address-book", customerInitEx(75))
      << window(1312, "人事档案", "system-users", prop(customerInit(7), true))
      << window(1313, "培训记录", "x-office-address-book", customerInitEx(73))
      << window(1314, "考勤记录", "x-office-calendar", customerInitEx(71))
      << window(1315, "奖惩记录", "x-office-address-book", customerInitEx(72))
      << window(1316, "考勤登记", "x-office-calendar", customerInitEx(71))
      << window(1470, "合同审批", "x-office-document", msg(customerInitEx(402), 1476))
      << window(1476, "合同台账", "x-office-document", msg(customerInitEx(402), 1476))
      << window(1477, "合同付款", "folder-table", msg(customerInitEx(401), 1477))
      << window(1479, "合同附件", "folder-documents", customerInitEx(404))
      << window(1491, "合同管理", "x-office-document", msg(prop(customerInit(82), true), 1491))
      << window(1493, "合同变更", "x-office-document", msg(customerInitEx(406), 1493))
      << window(1495, "合同结算", "folder-table", msg(customerInitEx(403), 1495))
      << window(1704, "会员资料", "x-office-address-book", customerInit(3))
      << window(1714, "资产资料", "package-x-generic", customerInit(5))
      << window(8111, "数据字典", "folder-templates", customerInitEx(8111));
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
      << addEdit(1805, "设备归还", "Equip_IOM", 6073, "", 0, 0);

    // Reports.
    t << window(1077, "统计报表", "x-office-spreadsheet",
                req("ShowReport", OpenRequest::NoShow).Call(QStringLiteral("ShowReport"), {-1, true}))
      << report(1237, "库存报警", 1, "AnlyListEx", true) << report(1238, "应收提醒", 2, "AnlyListEx", true)
      << report(1239, "应付提醒", 3, "AnlyListEx", true) << report(1240, "合同提醒", 5, "AnlyListEx", true)
      << report(1309, "统计分析", 2, "AnlyList", true, OpenRequest::ModelessNoOwner)
      << report(1418, "设备统计", 74, "AnlyList", false);

    // Other windows.
    t << window(1245, "商品资料", "package-x-generic",
                req("frmGoods").Call(QStringLiteral("Init"), {0, kNothing, kNothing}).Call(QStringLiteral("SetMsgID"), {1245}))
      << window(1247, "数据备份", "document-save-all",
                req("ShowBackRestore", OpenRequest::NoShow).Call(QStringLiteral("ShowBackRestore"), {0, 0}))
      << window(1248, "数据恢复", "document-revert",
                req("ShowBackRestore", OpenRequest::NoShow).Call(QStringLiteral("ShowBackRestore"), {1, 0}))
      << window(1249, "操作员管理", "system-users", req("dlgPerm"))
      << window(1266, "系统参数", "preferences-system", req("dlgSysSet").Call(QStringLiteral("Init"), {QStringLiteral("01K")}))
      << window(1292, "修改密码", "dialog-password",
                req("dlgPwd", OpenRequest::Modal)
                    .Call(QStringLiteral("Init"), {QStringLiteral("gDbAdo"), QStringLiteral("{UserName}"), 0}))
      << window(1293, "操作日志", "view-list-text", req("dlgSysLog").Call(QStringLiteral("Init"), {110}))
      << window(1294, "单位资料", "go-home", req("dlgSysInfo").Call(QStringLiteral("SetMsgID"), {1294}))
      << window(1308, "工资月份", "x-office-calendar", req("dlgWzdGZ").Call(QStringLiteral("Init"), {1}));

    // Sibling programs of the program folder.
    t << external(2, "进销存系统", "spadesk-jxc", true) << external(3, "客户关系管理", "spadesk-crm", true)
      << external(1711, "财务系统", "spadesk-cw", false) << external(1712, "工资系统", "spadesk-gz", false)
      << external(1713, "考勤系统", "spadesk-kq", false);
    return t;
}

const QList<NavCommand> &table()
{
    static const QList<NavCommand> t = build();
    return t;
}

const QHash<int, int> &index()
{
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
    return it == index().end() ? nullptr : &table().at(it.value());
}

QList<int> SharedCommandIds()
{
    return {1047, 1049, 1051, 1063, 1064, 1067, 1071, 1076, 1077, 1078, 1079, 1080, 1081,
            1082, 1083, 1084, 1085, 1086, 1087, 1089, 1091, 1092, 1093, 1094, 1095};
}

QString NavCommandOpens(int id)
{
    const NavCommand *c = FindNavCommand(id);
    if (!c)
        return QString();
    switch (c->kind) {
    case NavKind::Bill:
        return QStringLiteral("OpenNewOrder(%1, %2)").arg(c->billType).arg(c->id);
    case NavKind::ListCmd:
        return QStringLiteral("ObjectListCmd(%1): dlgCustomer.InitEx(%2)").arg(c->id).arg(c->listType);
    case NavKind::External:
        return c->program;
    case NavKind::Window:
    case NavKind::FindOrder:
        break;
    }
    return c->request.Describe();
}
