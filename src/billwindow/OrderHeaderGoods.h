#pragma once
// One goods item and its quantity named in the bill header: the product an assembly or
// dismantling bill (type 58) makes or takes apart, the product of a production bill. Its
// components, from the goods' bill of materials, are the bill's lines.
//
// Enter in the header's goods code field takes the goods over (name, model, unit, quantity
// into the header, its components into the lines); Enter in a quantity field scales the
// lines by the ratio of the new quantity to the old one, and rebuilds them from the bill of
// materials for the bill types that keep one (6, 58, 4702).
//
// Bill type 58 stores the header goods as one extra line of the bill (IsZZCX = 1), moving
// stock the other way than its components: written by the window's save inside the bill's
// transaction (OrderWindow::writeBillExtras), read back when the bill is shown.

#include <QString>
#include <functional>

class OrderLines;

// Enter in the goods code field ("CLCode", or "Custom10"): a code that names no goods opens
// the goods list (pickCode; true and the chosen code when the user chose one).
void HeaderGoodsCodeEnter(OrderLines &lines, const QString &field, const std::function<bool(QString &code)> &pickCode);
// Enter in a quantity field ("Amount", "JGAmount", "Custom9"). False when the handler ends
// without moving on (a header without a goods code field, nothing taken over yet).
bool HeaderGoodsAmountEnter(OrderLines &lines, const QString &field);
// The header goods key handlers answer these fields (letter case ignored).
bool IsHeaderGoodsCodeField(const QString &field);
bool IsHeaderGoodsAmountField(const QString &field);
