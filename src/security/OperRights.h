#pragma once
// One rule per operation that windows offer on their records: every window that offers the
// operation asks the rule here, at the start of the command (toolbar, menu, key or context
// menu alike), before any question is asked or any window opens. Each rule reads the
// operator's rights only; when it refuses it shows the refusal itself.
//
// The right asked is the one the window runs under (the command id that opened it); a right
// without an entry in the operator's rights is allowed.

#include <QString>

// The operations of a right, as the rights window lists them.
enum class RightOp : int {
    Browse = 1,   // 浏览
    Add = 2,      // 新增
    Change = 3,   // 修改
    Delete = 4,   // 删除
    Audit = 5,    // 审核
    Execute = 6,  // 执行
    Print = 7,    // 打印
};

// The statistics window's own command (打印预览): its print and export answer to it when no
// other command opened the window.
inline constexpr int kRightReportWindow = 1077;

// The report designer's command (报表设置): opening the design page, from any window that
// offers it or from the print window's page switch, and the design page's commands that read
// the account set beyond the print job's own data (数据源) answer to its operation 1. The
// operator's own row decides; an account set from before the right has no rows of it, and
// there its administrators hold it.
inline constexpr int kRightReportDesign = 1096;
bool IsDesignDenied();
// As IsDesignDenied; shows the refusal, naming the right, when refused.
bool DesignRefused();

// Adding records: operation 2 of the right; changing them (a cell, a name, their order):
// operation 3.
bool AddRefused(int rightId);
bool ChangeRefused(int rightId);
// Deleting records or lines: operation 4 of the right.
bool DeleteRefused(int rightId);
// Printing, print previews and the print window's own print and export: operation 7.
bool PrintRefused(int rightId);
// Writing a list or a report to a file (workbook, PDF, text): a copy of the data leaves the
// program as a print does, so it follows the print right, operation 7.
bool ExportRefused(int rightId);

// Discounts are a change of the bill's prices: operation 3 of the window's right. The silent
// test, and the one that shows the settlement's refusal.
bool IsDiscountDenied(int rightId);
bool DiscountRefused(int rightId);
QString DiscountDeniedText();
// Whether a grid column key or a field name holds a discount ("Agio" in any case).
bool IsDiscountKey(const QString &key);

// Whatever lowers what a guest pays or what a bill is worth at the front desk (a typed
// discount or price, a bill settled free or returned, a signed amount, a room changed at a
// lower typed price, a consumption given or returned, a settlement's total lowered) answers to
// one right: the change (修改) of the settlement 宾客结账. The silent test, and the one that
// shows the refusal naming the right.
inline constexpr int kRightSettle = 1166;
bool IsGiveawayDenied();
bool GiveawayRefused();
