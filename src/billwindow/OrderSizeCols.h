#pragma once
// "尺码显示" of the bill window's related-bill toolbar: the size columns of the cursor row's
// goods (its size group as the account set keeps it) in the line grid, with headers, and in
// the sum grid, without. Nothing without a goods line at the cursor.

class OrderLines;

void ShowSizeColumns(OrderLines &lines);
