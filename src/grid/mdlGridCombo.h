#pragma once
// Column drop-down lists of grids and the batch edit of one column over the selected rows.
//
// Batch edit asks through the generic input dialog of the shell (field box and value box),
// reached through BatchEditDialog, which the shell registers at start-up. The list of
// fields offers no key columns ("ID", "Code"); the rows are written in one transaction and
// the cells change only when every row was written; a failure is reported, never shown as
// done. Typed values reach SQL only quoted.

#include <QString>
#include <QStringList>
#include <QVariant>

class FlexGrid;

// Gives every column from FixedCols on the list its key calls for: a fixed list, or the
// drop-down definition of the key (built once and kept); with bEditItem the edit item
// "|      编辑...|" is appended. A column keyed "clcode", "customer" or "vender" stops the
// walk. lGridType is accepted and not used.
void InitGridComboList(FlexGrid &grid, int lGridType, bool bEditItem);

// The fixed list of a lower-cased column key; empty when none.
QString GridFixedComboList(const QString &key);

// What the batch-edit dialog answers.
struct BatchEditChoice
{
    QString fieldText;     // the chosen field item: key, "|", caption
    QString valueText;     // the value box's text
    int valueIndex = -1;   // the chosen list item (-1: typed text)
    QVariant valueData;    // the number the chosen item carries
};

class BatchEditDialog
{
public:
    virtual ~BatchEditDialog() = default;
    // Shows the dialog (kind 3) with the field items; false when the user did not confirm.
    virtual bool Ask(const QString &strMsg, const QString &strTable, const QStringList &fieldItems,
                     BatchEditChoice &choice) = 0;
};

namespace BatchEdit
{
// Registers the dialog; the caller keeps ownership. nullptr removes it.
void Install(BatchEditDialog *dialog);
BatchEditDialog *Installed();
}

// The field items offered for a grid: key "|" header caption per column from FixedCols on,
// key columns left out.
QStringList BatchEditFieldItems(const FlexGrid &grid);

// Sets one column of the selected rows to one value in strTable (by the rows' "ID") and in
// the grid. strTable2 is the dialog's table (its "GroupID" list). True when written.
bool GridBatchEdit(FlexGrid &grid, const QString &strTable, const QString &strTable2);
// The same on the bill-line grid: cells and their line items only.
bool GridBatchEditMtl(FlexGrid &grid, int lGridType);
