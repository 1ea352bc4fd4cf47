/*
 * Puts picked goods into a line grid as clones, so that setting an amount does not alter the
 * giver's line item. An amount of 0 becomes 1 before UpdateMtlToGrid fills the appended or current
 * row.
 */
#include "GoodsPick.h"

#include "FlexGrid.h"
#include "MsgService.h"
#include "mdlGridOrder.h"
#include "mdlMtlGrid.h"

bool LineGridReceiver::Insert(const clsMtlPtr &cMtl, bool bAddRow)
{
    if (!cMtl)
        return false;
    int col = m_grid.ColIndex(QStringLiteral("CLCode"));
    if (col < 0)
        col = m_grid.ColIndex(QStringLiteral("Code"));
    // Letter case is ignored, so "ab1" counts as a duplicate of "AB1". A goods without a code, or
    // a grid without a code column, skips the test and is added.
    if (!bAddRow && col >= 0 && !cMtl->Code.isEmpty())
        for (int row = m_grid.FixedRows(); row < m_grid.Rows(); ++row)
            if (m_grid.TextMatrix(row, col).compare(cMtl->Code, Qt::CaseInsensitive) == 0)
                return false;
    const clsMtlPtr copy = cMtl->Clone();
    if (copy->Amount() == 0)
        copy->SetAmount(1);
    const int row = m_grid.Rows();
    m_grid.SetRows(row + 1);
    return UpdateMtlToGrid(m_grid, copy, row, true);
}

void LineGridReceiver::ReplaceMtl(const clsMtlPtr &cMtl)
{
    const int row = m_grid.Row();
    if (!cMtl || row < m_grid.FixedRows() || row >= m_grid.Rows()) {
        MsgBox(QStringLiteral("没有可供替换的行！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const clsMtlPtr copy = cMtl->Clone();
    if (copy->Amount() == 0)
        copy->SetAmount(1);
    UpdateMtlToGrid(m_grid, copy, row, true);
}
