/*
 * Accepts types 1 to 59 for which GetOrderDetailTable names a table.
 */
#include "FindOrderLines.h"

#include "mdlOrderTables.h"

bool HasBillGoodsLines(int orderType) { return orderType > 0 && orderType < 60 && !GetOrderDetailTable(orderType).isEmpty(); }
