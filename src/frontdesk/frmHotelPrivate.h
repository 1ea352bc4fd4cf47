#pragma once
// What the status board's source files share; nothing outside them includes this header.

#include <QString>

namespace HotelBoardShared
{
inline const QString kWin = QStringLiteral("frmHotel");

struct ToolButton
{
    const char *key;
    const char *caption;
    int msgId;
    int on;   // 0 every module, 21 the rooms module only, -21 every module but rooms
};
// The board's toolbar in its order; the handler dispatches by key.
inline const ToolButton kButtons[] = {
    {"bkkd", "宾客开单", 1162, 0}, {"zjxf", "增加消费", 1164, 21}, {"kcwm", "快餐外卖", 1180, -21},
    {"bkjz", "宾客结账", 1166, 0}, {"ydgl", "预订管理", 1178, 0},  {"yycx", "营业查询", 1177, 0},
    {"cwgl", "财务管理", 1181, 0}, {"spgl", "商品管理", 1175, 0},  {"hygl", "会员管理", 1189, 0},
    {"fjsz", "房间设置", 1176, 21}, {"xtsz", "系统选项", 1174, 0}, {"jbgl", "交班管理", 1172, 0},
    {"gzgl", "挂帐管理", 1179, 21}, {"bbcx", "报表查询", 1177, 0},
};

inline bool ShownOn(const ToolButton &b, int softId)
{
    return b.on == 0 || (b.on == 21 && softId == 21) || (b.on == -21 && softId != 21);
}
}  // namespace HotelBoardShared
