/*
 * Holds the command table and the lists from which the menus, the toolbar and the keys are built.
 * The lists name commands by id; CommandCaption and CommandIconName look up the caption and icon
 * for an id through index(), while the toolbar of the front desk and the top menus bring captions
 * of their own. MainCommandRoute says from the same table and two id sets which part of the
 * program is to act on a command. The table is constant, so pointers and references into it stay
 * valid while the program runs.
 */
#include "MainCommands.h"

#include <QHash>
#include <QSet>
#include <qnamespace.h>

namespace
{
// clang-format off
const QList<MainCommand> kTable = {
    // Menus.
    {1025, "工具(&T)", "", "Popup", "", ""},
    {1049, "联系记录", "", "Popup", "", ""},
    {1057, "界面外观", "", "Popup", "", ""},
    {1065, "书签", "", "Popup", "", ""},
    {1079, "操作", "", "Popup", "", ""},
    {1085, "企业名录", "", "Popup", "", ""},
    {1099, "工具条图标", "", "Popup", "", ""},
    {1107, "检查数据", "", "Popup", "", ""},
    // File.
    {57600, "新建(&N)", "New", "File", "", "document-new"},
    {57601, "打开(&O)", "Open", "File", "ShowWzdFile(-1): the account-set window", "document-open"},
    {57602, "退出(&C)", "Close", "File", "closes the main window", "window-close"},
    {57603, "保存(&S)", "Save", "File", "", "document-save"},
    {57604, "另存为", "SaveAs", "File", "", "document-save-as"},
    {57607, "打印", "Print", "File", "", "document-print"},
    {57665, "退出(&E)", "Exit", "File", "closes the main window", "application-exit"},
    {1075, "导出数据", "Export", "File", "", "document-export"},
    {1076, "导入数据", "Import", "File", "", "document-import"},
    {1094, "导出到Excel", "ExportExcel", "File", "", "x-office-spreadsheet"},
    {1073, "用户设置", "UserSet", "File", "dlgPerm (administrators only)", "system-users"},
    {1074, "密码修改", "SafeSet", "File", "dlgPwd", "dialog-password"},
    {1078, "切换用户", "convertUser", "File", "frmLogin: change of operator", "system-switch-user"},
    {1183, "", "JBGL", "File", "frmLogin: change of operator", "system-switch-user"},
    {1186, "备份数据", "Backup", "File", "ShowBackRestore(0)", "document-save-all"},
    {1187, "恢复数据", "Restore", "File", "ShowBackRestore(1)", "document-revert"},
    {1188, "压缩数据", "Compact", "File", "CompactDatabase", "archive-insert"},
    {1184, "清空数据", "Clear", "File", "dlgDBClear", "edit-clear-all"},
    {1191, "公司设置", "CorpSet", "File", "dlgSysInfo", "go-home"},
    // Edit.
    {57643, "撤销(U)", "Undo", "Edit", "", "edit-undo"},
    {57634, "复制(&C)", "Copy", "Edit", "EditCopy", "edit-copy"},
    {57635, "剪切", "Cut", "Edit", "EditCut", "edit-cut"},
    {57637, "粘贴(P)", "Paste", "Edit", "EditPaste", "edit-paste"},
    {1064, "全选", "SelectAll", "Edit", "CtrlSelectAll", "edit-select-all"},
    // View.
    {1058, "WinXp样式", "", "View", "command-bar theme 1", ""},
    {1060, "Office2003样式", "", "View", "command-bar theme 2", ""},
    {1061, "Office2000样式", "", "View", "command-bar theme 0", ""},
    {1062, "NativeXp样式", "", "View", "command-bar theme 3", ""},
    {1063, "显示/隐藏分组", "", "View", "", ""},
    {1070, "显示隐藏列", "", "View", "", ""},
    {1071, "自定义列", "", "View", "", ""},
    {1072, "表格显示在上", "", "View", "", ""},
    {1084, "显示隐藏属性", "", "View", "", ""},
    {1093, "界面方案", "Skin", "View", "frmOption", "preferences-desktop-theme"},
    {1097, "显示大图标", "ShowBigIcon", "View", "SetIconSize(2)", ""},
    {1100, "显示中等图标", "showiconmiddle", "View", "SetIconSize(1)", ""},
    {1103, "显示小图标", "showcionsmalll", "View", "SetIconSize(0)", ""},
    {59393, "状态条", "Toggle StatusBar", "View", "shows or hides the status bar", ""},
    // Book marks.
    {1066, "上一书签", "", "BookMark", "", "go-previous"},
    {1067, "下一书签", "", "BookMark", "", "go-next"},
    {1068, "清除所有书签", "", "BookMark", "", "bookmark-remove"},
    {1069, "设置书签", "", "BookMark", "", "bookmark-new"},
    // Groups.
    {1035, "增加分组", "", "Group", "", ""},
    {1036, "增加子分组", "", "Group", "", ""},
    {1037, "删除分组", "", "Group", "", ""},
    {1038, "重命名分组", "", "Group", "", ""},
    {1039, "展开所有", "", "Group", "", ""},
    {1040, "折叠", "", "Group", "", ""},
    {1041, "分组上移", "", "Group", "", "go-up"},
    {1042, "分组下移", "", "Group", "", "go-down"},
    {1080, "给该组发送Email", "", "Group", "", ""},
    {1081, "给该组发送短信", "", "Group", "", ""},
    {1157, "显示编码", "", "Group", "", ""},
    // Records of a person list.
    {1043, "Person", "Person", "Person", "dlgCustomer.Init(7)", "view-pim-contacts"},
    {1044, "增加空白记录", "", "Person", "", ""},
    {1045, "增加相似记录", "", "Person", "", ""},
    {1046, "修改记录", "", "Person", "", ""},
    {1047, "删除记录", "", "Person", "", ""},
    {1048, "删除姓名为空的记录", "", "Person", "", ""},
    {1054, "高级查询", "", "Person", "", ""},
    {1082, "发送Email", "", "Person", "", ""},
    {1083, "发送短信", "", "Person", "", ""},
    {1105, "自定义排列顺序", "", "Person", "", ""},
    {1106, "显示提醒信息", "", "Person", "", ""},
    {1110, "姓名相同", "", "Person", "", ""},
    {1111, "手机相同", "", "Person", "", ""},
    {1112, "办公电话相同", "", "Person", "", ""},
    {1113, "邮箱相同", "", "Person", "", ""},
    {1114, "公司相同", "", "Person", "", ""},
    // Contact records.
    {1050, "增加联系记录", "", "contact", "", ""},
    {1051, "删除联系记录", "", "contact", "", ""},
    {1052, "导出联系记录", "", "contact", "", ""},
    {1053, "修改联系记录", "", "contact", "", ""},
    {1122, "显示隐藏列", "", "contact", "", ""},
    // Company directory.
    {1086, "显示隐藏列", "", "Corp", "", ""},
    {1087, "发送Email", "", "Corp", "", ""},
    {1089, "导出到Excel", "", "Corp", "", ""},
    {1091, "显示详细信息", "", "Corp", "", ""},
    {1095, "导入到我的通讯录", "", "Corp", "", ""},
    {1115, "高级查询", "", "Corp", "", ""},
    {1116, "授权设置", "", "Corp", "", ""},
    {1117, "互联网搜索", "", "Corp", "", ""},
    {1119, "互联网搜索", "", "Corp", "", ""},
    {1120, "选择所有", "", "Corp", "", ""},
    {1121, "取消所有选择", "", "Corp", "", ""},
    // Property pages.
    {1123, "", "", "Prop", "", ""},
    {1124, "Add", "", "Prop", "", ""},
    {1125, "Edit", "", "Prop", "", ""},
    {1126, "Del", "", "Prop", "", ""},
    {1127, "ShowHideCol", "", "Prop", "", ""},
    {1128, "Import", "", "Prop", "", ""},
    {1129, "Export", "", "Prop", "", ""},
    {1130, "PrintView", "", "Prop", "", ""},
    {1131, "Find", "", "Prop", "", ""},
    {1132, "Insert", "", "Prop", "", ""},
    {1150, "ShowHideTab", "", "Prop", "", ""},
    // Records of a document window.
    {1133, "", "", "Object", "", ""},
    {1134, "增加", "", "Object", "", ""},
    {1135, "增加类似", "", "Object", "", ""},
    {1136, "修改", "", "Object", "", ""},
    {1137, "Del", "", "Object", "", ""},
    {1138, "DelNull", "", "Object", "", ""},
    {1139, "Check", "", "Object", "", ""},
    {1140, "Import", "", "Object", "", ""},
    {1141, "Export", "", "Object", "", ""},
    {1142, "显示隐藏列", "", "Object", "", ""},
    {1143, "Sql", "", "Object", "", ""},
    {1144, "AdvSql", "", "Object", "", ""},
    {1145, "Insert", "", "Object", "", ""},
    {1146, "CheckB", "", "Object", "", ""},
    {1147, "CheckC", "", "Object", "", ""},
    {1148, "CheckD", "", "Object", "", ""},
    {1149, "发送Email", "", "Object", "", ""},
    {1151, "资产清除", "", "Object", "", ""},
    {1152, "CheckA", "", "Object", "", ""},
    {1153, "CheckE", "", "Object", "", ""},
    {1154, "排序", "", "Object", "", ""},
    {1155, "排序设置", "", "Object", "", ""},
    {1156, "显示提醒", "", "Object", "", ""},
    {1158, "显示隐藏属性", "", "Object", "", ""},
    {1159, "重新编码", "", "Object", "", ""},
    // Administration windows and tools.
    {1029, "系统选项", "Setting", "Tool", "dlgSysSet", "preferences-system"},
    {1031, "系统日志", "SysLog", "Tool", "dlgSysLog.Init(110)", "edit-find"},
    {1077, "预览", "Preview", "Tool", "the active child window's preview", "document-print-preview"},
    {1092, "生成拼音码", "", "Tool", "", "format-text-code"},
    {1096, "报表设置", "", "Tool", "", ""},
    {1182, "系统设置", "Set", "Tool", "dlgTypeSet over Pub_TypeDetail", "preferences-other"},
    {1020, "给我Email", "SendEmail", "Tool", "GoWebURL(gMailTo)", "mail-send"},
    {1021, "访问主页", "ShowWeb", "Tool", "GoWebURL(gURL)", "internet-web-browser"},
    {1023, "在线更新", "UpdateOnLine", "Tool", "update program", "system-software-update"},
    {1026, "计算器", "Calc", "Tool", "calculator", "accessories-calculator"},
    {1027, "电话号码归属地", "QueryMobile", "Tool", "RunToolExe page 2", ""},
    {1028, "IP地址查询", "QueryIP", "Tool", "RunToolExe page 4", ""},
    {1030, "万年历", "QueryTime", "Tool", "RunToolExe page 3", "view-calendar"},
    {1104, "邮编查询", "QueryPostCode", "Tool", "RunToolExe page 1", ""},
    {1160, "身份证验证", "QueryIDCard", "Tool", "RunToolExe page 5", ""},
    {1118, "查看公告", "Advertise", "Tool", "shell open of gURLAdv", "internet-web-browser"},
    {1185, "记事本", "NotePad", "Tool", "text editor", "accessories-text-editor"},
    {1197, "ShowWebB", "ShowWebB", "Tool", "GoWebURL(gURLAdv)", "internet-web-browser"},
    {1651, "", "", "Tool", "RunExternExe: user tool 1", "system-run"},
    {1652, "", "", "Tool", "RunExternExe: user tool 2", "system-run"},
    {1653, "", "", "Tool", "RunExternExe: user tool 3", "system-run"},
    {1654, "", "", "Tool", "RunExternExe: user tool 4", "system-run"},
    {1655, "", "", "Tool", "RunExternExe: user tool 5", "system-run"},
    // Front desk (the board's WinCmdMsg) and the management lists around it.
    {1161, "", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1162, "宾客开单", "", "Hotel", "frmHotel.WinCmdMsg", "document-new"},
    {1163, "宾客预定", "", "Hotel", "frmHotel.WinCmdMsg", "appointment-new"},
    {1164, "增加消费", "", "Hotel", "frmHotel.WinCmdMsg", "list-add"},
    {1165, "续退押金", "", "Hotel", "frmHotel.WinCmdMsg", "go-next"},
    {1166, "宾客结账", "", "Hotel", "frmHotel.WinCmdMsg", "accessories-calculator"},
    {1167, "合并账单", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1168, "拆分账单", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1170, "房态更改", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1171, "更换房间", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1172, "交班管理", "JBGL", "Hotel", "dlgHotelJBGL", "media-playlist-repeat"},
    {1173, "更改宾客登记信息", "", "Hotel", "frmHotel.WinCmdMsg", "accessories-text-editor"},
    {1174, "系统配置", "", "Hotel", "frmHotel.WinCmdMsg", "preferences-other"},
    {1175, "商品管理", "SPGL", "Hotel", "ShowCommandPane(16, \"采购管理\")", "x-office-spreadsheet"},
    {1176, "房间设置", "", "Hotel", "frmHotel.WinCmdMsg (客房设置 / 包房设置)", "document-properties"},
    {1177, "报表查询", "", "Hotel", "frmHotel.WinCmdMsg", "document-print-preview"},
    {1178, "预订管理", "", "Hotel", "frmHotel.WinCmdMsg", "appointment-new"},
    {1179, "挂账管理", "", "Hotel", "frmHotel.WinCmdMsg", "address-book-new"},
    {1180, "快餐外卖", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1181, "财务管理", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1189, "会员管理", "HYGL", "Hotel", "dlgCustomer by caption (往来单位 2, 会员管理 3)", "contact-new"},
    {1190, "客户管理", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1192, "员工管理", "YGGL", "Hotel", "dlgCustomer.Init(7)", "system-users"},
    {1194, "费用开支", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1195, "历史明细", "", "Hotel", "frmHotel.WinCmdMsg", ""},
    {1198, "技师管理", "JSGL", "Hotel", "dlgCustomer.InitEx(262)", "system-users"},
    {1199, "手牌管理", "ShouPGL", "Hotel", "dlgTypeSetEx.Init(261)", "x-office-address-book"},
    {1200, "计费设置", "", "Hotel", "frmHotel.WinCmdMsg", "x-office-calendar"},
    {1201, "并入客房", "", "Hotel", "", ""},
    {1202, "修改数量", "", "Hotel", "", ""},
    // Module windows and equipment records (no control carries them).
    {1203, "", "", "Module", "UpdateJHStateAll(Equip_WXJH), frmReport 6032", ""},
    {1204, "", "", "Module", "UpdateJHStateAll(Equip_JYJH), frmReport 6036", ""},
    {1205, "", "", "Module", "ObjectAddEdit Equip_IOM", ""},
    {1207, "", "", "Module", "ObjectAddEdit Equip_SYM", ""},
    {1208, "", "", "Module", "ObjectAddEdit Equip_WX", ""},
    {1212, "", "", "Module", "OpenFile(4)", ""},
    {1213, "", "", "Module", "OpenFile(2)", ""},
    {1214, "", "", "Module", "OpenFile(79)", ""},
    {1219, "", "", "Module", "dlgCustomer.InitEx(5036, DBTblList)", ""},
    {1302, "", "", "Module", "OpenFile(gSoftID)", ""},
    // Windows and help.
    {57649, "排列图标", "Arrange Icons", "Window", "tiles the child windows side by side", ""},
    {57650, "层叠(&C)", "Cascade Windows", "Window", "cascades the child windows", "window-duplicate"},
    {57651, "平铺", "Tile Windows", "Window", "tiles the child windows one above the other", ""},
    {35000, "文件列表", "", "Window", "the list of open child windows", ""},
    {57664, "关于", "About", "Help", "frmAbout", "help-about"},
};
// clang-format on

const QHash<int, int> &index()
{
    // Built on the first lookup and kept. kTable is a file-level object, so no static initialiser
    // of another file may look up a command: it could run before the table is filled, and the
    // index would then stay empty.
    static const QHash<int, int> idx = [] {
        QHash<int, int> h;
        // Ids must be unique in the table. For a repeated id the later row would replace the
        // earlier one here, and lookups would no longer reach the earlier caption, category and
        // icon.
        for (int i = 0; i < kTable.size(); ++i)
            h.insert(kTable.at(i).id, i);
        return h;
    }();
    return idx;
}

// An ordinary item: its caption and icon come from the table, so an id without a row there would
// show up as an item without text.
MenuItemDesign cmd(int id) { return {id, false}; }
// Id 0 marks the separator. CmdBars::fillMenu tests for it before it looks at isPopup, and no row
// of the table uses 0.
MenuItemDesign sep() { return {0, false}; }
// A submenu: the caption comes from the table row of the id, the items from PopupDesign. The id
// therefore needs an entry in both places.
MenuItemDesign popup(int id) { return {id, true}; }
}  // namespace

const QList<MainCommand> &MainCommandTable() { return kTable; }

// The tests run from the general to the particular, and the first match decides. 1079 is a "Popup"
// row and gives Menu, 1166 gives FrontDesk, 57600 is in neither set and gives PassOn, and 1169 has
// no row and gives Unknown.
MainRoute MainCommandRoute(int id)
{
    // Membership goes by id, not by the table's category: 1172 and 1175 are "Hotel" rows and still
    // belong here. A command added to the table alone is in neither set and is routed as PassOn,
    // so a new one with a handler of its own has to be entered here as well.
    static const QSet<int> own = {
        1029, 1031, 1043, 1073, 1074, 1077, 1093, 1172, 1175, 1182, 1184, 1189, 1191, 1192, 1198, 1199, 1219,
        57664, 1020, 1021, 1023, 1026, 1027, 1028, 1030, 1104, 1160, 1118, 1185, 1197, 1651, 1652, 1653, 1654,
        1655, 1186, 1187, 1188, 57601, 1078, 1183, 57602, 57665, 1212, 1213, 1214, 1302, 1203, 1204, 1205, 1207,
        1208, 1064, 57634, 57635, 57637, 1097, 1100, 1103, 57650, 57651, 57649, 59393};
    // These are the ids whose table rows name frmHotel.WinCmdMsg, and the two have to be kept in
    // step. 1201 and 1202 are "Hotel" rows without that entry, so they are not listed and end as
    // PassOn.
    static const QSet<int> frontDesk = {1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1170, 1171, 1173, 1174,
                                        1176, 1177, 1178, 1179, 1180, 1181, 1190, 1194, 1195, 1200};
    const MainCommand *c = FindMainCommand(id);
    if (!c)
        return MainRoute::Unknown;
    // Compares the text of the category exactly, so a row for a menu must be spelled "Popup" to be
    // kept out of the later tests.
    if (qstrcmp(c->category, "Popup") == 0)
        return MainRoute::Menu;
    // Tested before the sets, so the window list keeps this route even if its id were entered in
    // one of them.
    if (id == Cmd::WindowList)
        return MainRoute::SelfActing;
    if (own.contains(id))
        return MainRoute::Own;
    if (frontDesk.contains(id))
        return MainRoute::FrontDesk;
    return MainRoute::PassOn;
}

// Returns null for an id without a row, 0 included, so callers test the result first. The pointer
// leads into kTable itself and is not to be deleted.
const MainCommand *FindMainCommand(int id)
{
    const auto it = index().find(id);
    return it == index().end() ? nullptr : &kTable.at(it.value());
}

// An empty result does not prove that the id is unknown: rows such as 1161, 1183 and 1651 exist
// with an empty caption. Use FindMainCommand to tell the two apart. The "&" of a caption such as
// "新建(&N)" is passed on and marks the access key in a menu.
QString CommandCaption(int id)
{
    const MainCommand *c = FindMainCommand(id);
    return c ? QString::fromUtf8(c->caption) : QString();
}

// Gives a theme icon name, not a file. It is empty for an unknown id and for rows without an icon
// such as 1058, and CmdBars then uses an empty icon.
QString CommandIconName(int id)
{
    const MainCommand *c = FindMainCommand(id);
    return c ? QString::fromUtf8(c->icon) : QString();
}

// Menus with an id can be found again by CmdBars::Popup; those with 0 cannot. InitMenuTheme needs
// 1079 and 1025 for its changes, so these two must keep their ids.
const QList<MenuDesign> &MenuBarDesign()
{
    // This is the design before the adjustments of the load. In the tools menu 1027, 1028, 1104
    // and 1160 are listed here, but InitMenuTheme takes them out again, and UpdateControls hides
    // 1023 and 1030. What the user sees there is 1029, 1182, a separator, 1026 and 1185, followed
    // by his own tools.
    static const QList<MenuDesign> menus = {
        {0, "文件(&F)",
         {cmd(57601), cmd(1078), sep(), cmd(1073), cmd(1074), cmd(1191), sep(), cmd(1186), cmd(1187), cmd(1188),
          cmd(1184), sep(), cmd(57665)}},
        {0, "编辑(&E)",
         {cmd(57643), sep(), cmd(57635), cmd(57634), cmd(57637), sep(), cmd(1064), sep(), popup(Cmd::PopupBookmarks)}},
        {0, "视图(&V)", {popup(1057), cmd(1093), popup(1099), sep(), cmd(59393)}},
        {1079, "操作",
         {cmd(1162), cmd(1163), cmd(1164), cmd(1165), cmd(1166), sep(), cmd(1167), cmd(1168), cmd(1170), cmd(1171),
          cmd(1173), sep(), cmd(1178), cmd(1179), cmd(1180), cmd(1194), cmd(1195), cmd(1172), sep(), cmd(1174),
          cmd(1176), cmd(1200), cmd(1177), cmd(1181), sep(), cmd(1175), cmd(1189), cmd(1190), cmd(1192), cmd(1198),
          cmd(1199), sep(), cmd(1080), cmd(1052), cmd(1151)}},
        {1025, "工具(&T)",
         {cmd(1029), cmd(1182), sep(), cmd(1026), cmd(1185), cmd(1030), cmd(1027), cmd(1028), cmd(1104), cmd(1160),
          cmd(1023)}},
        {0, "窗口(&W)", {cmd(57650), cmd(57651), cmd(57649), sep(), cmd(35000)}},
        {0, "帮助(&H)", {cmd(1021), cmd(1020), cmd(1118), sep(), cmd(57664)}},
    };
    return menus;
}

// MenuBarDesign writes two of its submenus as the numbers 1057 and 1099. They have to equal
// PopupSkinLook and PopupIconSize, as an id that matches no case gives an empty list and so a
// submenu without items.
QList<MenuItemDesign> PopupDesign(int popupId)
{
    switch (popupId) {
    case Cmd::PopupSkinLook:
        // In the order of the theme numbers: by the table 1061 is theme 0, 1058 is 1, 1060 is 2
        // and 1062 is 3. UpdateControls ticks the items by the same numbers.
        return {cmd(1061), cmd(1058), cmd(1060), cmd(1062)};
    case Cmd::PopupIconSize:
        // From large to small, so the icon sizes run backwards here: 2, 1, 0.
        return {cmd(1097), cmd(1100), cmd(1103)};
    case Cmd::PopupBookmarks:
        return {cmd(1069), cmd(1068), cmd(1066), cmd(1067)};
    default:
        return {};
    }
}

// The toolbar as the CmdBars constructor first builds it, without group starts. Of these 15 ids
// ToolBarRemovedIds takes 14 away again when InitToolBarTherme runs, and 1029 alone stays, in
// front of the front-desk buttons.
QList<int> ToolBarDesign()
{
    return {57603, 57634, 57635, 57637, 1029, 1094, 1041, 1042, 1066, 1067, 1068, 1069, 1077, 1021, 57664};
}

// The five ids are all in the frontDesk set of MainCommandRoute. That fits CmdBars::makeAction,
// which ignores a key while the board is not the window in front; a command meant to work from
// other windows would be held back by the same test. 1161 has no caption in the table, so F3
// raises Execute with an empty one.
QList<KeyBinding> KeyBindings()
{
    return {{Qt::Key_F2, 1163}, {Qt::Key_F3, 1161}, {Qt::Key_F4, 1162}, {Qt::Key_F5, 1164}, {Qt::Key_F7, 1166}};
}

// The captions here replace those of the table: 1174 is 系统配置 there and 系统设置 on the button. They go
// out with Execute, so they are more than a label. 1176 stands here twice and its two buttons
// differ in nothing but the caption, and by the table 1189 chooses its window by caption too.
// Change a text only together with the code that receives it.
QList<ToolButtonDesign> FrontDeskToolBar()
{
    // The flag true draws a separator before the button. With 1029 left in front, the groups hold
    // 7, 5, 3, 2 and 2 buttons and begin at 1029, 1200, 1178, 1173 and 1179.
    return {
        {1174, "系统设置", false}, {1191, "公司资料", false}, {1198, "技师设置", false}, {1176, "客房设置", false},
        {1176, "包房设置", false}, {1199, "手牌设置", false}, {1200, "计费设置", true},  {1175, "商品管理", false},
        {1189, "会员管理", false}, {1177, "统计报表", false}, {1172, "交班管理", false}, {1178, "预订管理", true},
        {1166, "宾客结账", false}, {1162, "宾客开单", false}, {1173, "修改登记", true},  {1164, "增加消费", false},
        {1179, "挂帐管理", true},  {57664, "关于", false},
    };
}

// The order does not matter, since CmdBars::removeTool searches by id. 57664 is taken out here
// although FrontDeskToolBar brings it back: this moves About to the end, and without the entry the
// toolbar would show it twice. An id added to ToolBarDesign stays on the front-desk toolbar unless
// it is entered here too.
QList<int> ToolBarRemovedIds()
{
    return {57634, 57635, 57637, 57603, 1021, 1094, 1041, 1042, 1066, 1068, 1077, 1069, 1067, 57664};
}
