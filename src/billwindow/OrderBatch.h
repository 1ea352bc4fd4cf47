#pragma once
// Operations on many lines at once: a header value (discount, tax rate, quantity factor)
// applied to every line, a line's discount from a per-goods-group discount list, a discount
// typed for the selected lines, and batch numbers for all lines. Stored consumption lines of
// a guest bill keep their figures: only a return or a gift changes them.

#include "clsMtl.h"

#include <QString>

class DbAdo;
class OrderLines;

// key "Agio", "Cess" or "Amount" (a quantity factor); nothing when the grid lacks the column.
void UpdateLinesByHeader(OrderLines &lines, const QString &key, double value);
// Whether a line takes a discount given for the whole bill (a header or member discount):
// its goods' own flag, read into the line's AgioFlag; at the front desk a room line always
// takes it.
bool TakesBillAgio(clsMtl &m, bool frontDesk, DbAdo *db);
// The line's discount: the entry of its goods group in the list ("group:discount;" entries,
// the whole group name compared), else dAgio.
void UpdateMtlAgio(clsMtl &cMtl, double dAgio, const QString &strAgioList);
// The batch discount of the selected lines (key "Agio"): needs the window's discount right
// and a rate above 0 and at most 1. False when nothing changed.
bool ProcBacthEdit(OrderLines &lines, const QString &key);
// Numbers every line's batch number on from the highest of the other bills of the type.
bool ProcAutoPiHao(OrderLines &lines);
