/*
 * Assembles the context menus as nested lists of entries. BuildDocMenu picks the menu by kind and
 * leaves the record list's menu to listMenu, which chooses a block by module id and then appends
 * entries shared between modules. Nothing is kept between calls, so a menu depends only on its
 * arguments. One id can carry different captions: 12 is 增加子合同 in one block and 增加子节点 in another,
 * so a command must go by the id and not by the text.
 */
#include "DocMenus.h"

namespace
{
DocMenuEntry e(int id, const char *caption, bool sep = false)
{
    DocMenuEntry m;
    m.id = id;
    // Reads the literal as UTF-8, so the source has to be stored and compiled in that encoding or
    // the captions come out garbled.
    m.caption = QString::fromUtf8(caption);
    m.separator = sep;
    return m;
}

// The duplicate checks as a sub-menu of entry 1139. Without full only the code and name checks
// remain, which is how the asset modules use it.
DocMenuEntry checks(bool full)
{
    DocMenuEntry m = e(1139, "检查数据");
    m.children << e(1152, "编码相同") << e(1146, "名称相同");
    if (full)
        m.children << e(1147, "手机相同") << e(1148, "邮件相同") << e(1153, "公司相同");
    return m;
}

bool isAssetModule(int id) { return id == 5 || id == 6 || id == 35 || id == 36 || id == 38 || id == 89; }

QList<DocMenuEntry> listMenu(const DocMenuContext &c)
{
    QList<DocMenuEntry> m;
    const int s = c.softId;
    // At most one block applies. A softId of 0 matches none of them and gets just the shared
    // entries further down.
    if (s == 3) {
        m << e(20031, "会员卡挂失") << e(20032, "取消挂失") << e(20033, "会员卡换卡") << e(1134, "增加", true)
          << e(1135, "复制增加") << e(1137, "删除") << e(1155, "自定义排列顺序") << checks(true) << e(1156, "提醒显示")
          << e(1159, "重新编码", true) << e(1149, "给选定用户发送Email", true) << e(1142, "显示隐藏列", true)
          << e(1158, "显示隐藏属性");
    } else if (s == 2) {
        m << e(1134, "增加", true) << e(1135, "复制增加") << e(1137, "删除", true) << e(1138, "删除名称为空的记录")
          << e(1155, "自定义排列顺序") << e(1156, "提醒显示") << e(1159, "重新编码") << e(1149, "发送Email")
          << e(-2, "批量修改") << e(1142, "显示隐藏列", true) << e(1158, "显示隐藏属性") << e(1, "设置保密字段");
    } else if (s == 4 || s == 82) {
        m << e(1134, "增加", true) << e(1135, "复制增加");
        if (c.outline)
            m << e(12, "增加子合同");
        m << e(1137, "删除", true) << e(1138, "删除名称为空的记录") << e(1155, "自定义排列顺序")
          << e(1142, "显示隐藏列", true) << e(1158, "显示隐藏属性") << e(1901, "发送通知信息", true);
    } else if (isAssetModule(s)) {
        m << e(1134, "新增资产", true) << e(1135, "复制增加") << e(1137, "删除") << e(1155, "自定义排列顺序")
          << checks(false) << e(-2, "批量修改", true) << e(1159, "重新编码") << e(1142, "显示隐藏列", true)
          << e(1158, "显示隐藏属性") << e(1154, "查看折旧信息") << e(1467, "自动报废", true);
        // Goes by the product and not the window: an asset window with softId 5 has this entry too
        // when productSoftId is 89.
        if (c.productSoftId == 89)
            m << e(1468, "自动计算日租金", true);
    } else if (s != 0) {
        m << e(1134, "增加", true) << e(1135, "复制增加");
        if (c.outline)
            m << e(12, "增加子节点");
        m << e(1137, "删除", true) << e(1138, "删除名称为空的记录") << e(1155, "自定义排列顺序")
          << e(-2, "批量修改", true) << e(1156, "提醒显示") << e(1159, "重新编码") << e(1149, "发送Email")
          << e(1142, "显示隐藏列", true) << e(1158, "显示隐藏属性");
    }
    // Also a product test; a window whose own softId is 38 keeps the entry under another product.
    if (c.productSoftId != 38)
        m << e(1092, "生成拼音码");
    m << e(2, "导出选定字段") << e(3, "按照当前排序生产新序号") << e(9, "查找编码相同", true) << e(11, "查找条形码相同")
      << e(10, "查找名称相同");
    if (c.hasFilePathColumn)
        m << e(13, "查看附件", true);
    return m;
}
}  // namespace

QList<DocMenuEntry> BuildDocMenu(int kind, const DocMenuContext &c)
{
    QList<DocMenuEntry> m;
    switch (kind) {
    case 0:
        m << e(1035, "增加分组") << e(1036, "增加子分组") << e(1037, "删除分组") << e(1038, "重命名分组")
          << e(1041, "分组上移", true) << e(1042, "分组下移") << e(1034, "查看权限设置", true);
        break;
    case 1:
        m = listMenu(c);
        break;
    case 2:
        m << e(1124, "增加") << e(1126, "删除") << e(1131, "查看") << e(1129, "导出", true) << e(1127, "显示隐藏列", true);
        // The current tab's grid type adds one entry at most; other types show the basic five.
        if (c.propGridType == 6005)
            m << e(14, "拷贝属性到选定主表内容");
        else if (c.propGridType == 6021 || c.propGridType == 6025)
            m << e(1044, "执行此计划", true);
        break;
    case 4:
        m << e(57601, "打开") << e(57664, "关于") << e(57602, "退出");
        break;
    case 5:
        m << e(1145, "选择插入") << e(1142, "显示隐藏列");
        break;
    case 6:
        m << e(1150, "属性页显示设置");
        break;
    case 7:
        m << e(1125, "重命名文件");
        break;
    case 8:
        m << e(1123, "导航显示设置");
        break;
    case 9:
        m << e(-3, "显示隐藏列");
        break;
    case 10:
        // Matches kind 2 except for the last id, 7 in place of 1127, which tells the two column
        // commands apart.
        m << e(1124, "增加") << e(1126, "删除") << e(1131, "查看") << e(1129, "导出", true) << e(7, "显示隐藏列", true);
        break;
    // Kind 3 ends here as well, so callers must cope with an empty list.
    default:
        break;
    }
    return m;
}
