#pragma once
// Goods lines copied from an earlier bill (引用出入库商品): each becomes a new plain line of
// this bill at the price and amount it had there. Unlike a referenced line it names no
// bill, so saving this bill executes nothing of the earlier one.

#include "clsMtl.h"

class OrderLines;

// Adds the line as a row of its own after the current row: the goods as handed over, its
// list price from SalePrice, its amount, the bill's discount as for any inserted goods.
// False (nothing added) for a line without a goods code.
bool InsertCopiedMtl(OrderLines &lines, const clsMtlPtr &line);
