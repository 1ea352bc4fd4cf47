#pragma once
// Goods lines copied from an earlier bill (引用出入库商品): each becomes a new plain line of
// this bill at the price and amount it had there. Unlike a referenced line it names no
// bill, so saving this bill executes nothing of the earlier one. A stock check takes the
// goods, not a quantity: from an earlier check what was counted there, from any other bill
// nothing counted yet.

#include "clsMtl.h"

class DbAdo;
class OrderLines;

// The goods line of an earlier bill as the bill finder hands it over: the goods as they are
// now (sales side) at the earlier line's price and quantity, naming the bill it came from
// (RelBillCode, and its type in RelOrderType, 0 for a front-desk sale or a bill no longer on
// file) and, from a stock check, the quantity counted there (AmountExec). Null when the goods
// are no longer on file or the bill could not be read (logged).
clsMtlPtr CopiedLineOf(const QString &code, const QString &billCode, double price, double amount, DbAdo *db);

// Adds the line as a row of its own after the current row: the goods as handed over, its
// list price from SalePrice, its amount, the bill's discount as for any inserted goods. A
// stock check counts a line from an earlier check at its counted quantity (AmountExec) and
// any other at the book, not counted yet (goods it counts already are left on their line).
// False (nothing added) for a line without a goods code.
bool InsertCopiedMtl(OrderLines &lines, const clsMtlPtr &line);
