#pragma once
// A list and the grid of its sum row under it stay aligned: a column the user resizes in
// the list (the first column excepted) takes the same width in the sum grid, and scrolling
// either grid sideways scrolls the other to the same first column.

class FlexGrid;
class FlexGridView;
class QObject;

void LinkSumGrid(QObject *context, FlexGrid &list, FlexGrid &sum, FlexGridView *sumView);
