/*
 * Copies column widths from the list to the sum grid and sideways scrolling both ways, through
 * connections that end with the context object; both grids must live as long.
 */
#include "SumGridLink.h"

#include "FlexGrid.h"
#include "FlexGridView.h"

#include <QObject>

void LinkSumGrid(QObject *context, FlexGrid &list, FlexGrid &sum, FlexGridView *sumView)
{
    QObject::connect(&list, &FlexGrid::AfterUserResize, context, [&list, &sum, sumView](int, int col) {
        if (col > 0 && col < sum.Cols()) {
            sum.SetColWidth(col, list.ColWidth(col));
            if (sumView)
                sumView->Refresh();
        }
    });
    QObject::connect(&list, &FlexGrid::AfterScroll, context, [&sum](int, int, int, int newLeft) {
        // Unequal columns only: this keeps the two scroll handlers from answering each other.
        if (sum.LeftCol() != newLeft)
            sum.SetLeftCol(newLeft);
    });
    QObject::connect(&sum, &FlexGrid::AfterScroll, context, [&list](int, int, int, int newLeft) {
        if (list.LeftCol() != newLeft)
            list.SetLeftCol(newLeft);
    });
}
