#pragma once
// Keys of the line grid: Backspace and Delete start an empty edit, Insert adds a line (goods
// or fee by the bill type), Down on the last row adds one when the setting asks for it, and
// Enter moves by the Enter-key setting. Also which consumption commands a row allows.

class OrderLines;

void LineGridKeyDown(OrderLines &lines, int keyCode, int shift);
void LineGridKeyUp(OrderLines &lines, int keyCode);

// The add-consumption command's buttons for a row: a return for a stored line of positive
// quantity, a delete for a line not stored.
struct ConsumptionButtons
{
    bool returnLine = false;
    bool deleteLine = false;
};
ConsumptionButtons ConsumptionButtonsFor(OrderLines &lines, int row);
