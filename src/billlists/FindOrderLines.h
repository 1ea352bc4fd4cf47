#pragma once
// Which bill types can take over the goods lines of earlier bills (引用出入库商品).

// True for the bill types whose lines are goods lines in a line table of their own (the
// goods bills below 60).
bool HasBillGoodsLines(int orderType);
