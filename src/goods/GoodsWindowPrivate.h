#pragma once
// What the goods window's source files share; nothing outside them includes this header.

#include "MsgService.h"

#include <QString>

namespace GoodsWindowDetail
{
inline const QString kWin = QStringLiteral("frmGoods");
// The grid types of the stock, price and bill-of-materials pages.
const int kPropTypes[3] = {21, 22, 154};

inline void warn(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
}  // namespace GoodsWindowDetail
