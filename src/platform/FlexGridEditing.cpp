// FlexGrid's in-cell editing: starting, feeding, committing and cancelling an edit.

#include "FlexGridPrivate.h"

// ---------------------------------------------------------------------------------------
// Editing

bool FlexGrid::BeginEdit(int row, int col)
{
    if (!validRow(row) || !validCol(col) || row < m_fixedRows || col < m_fixedCols)
        return false;
    if (IsEditing()) {
        // Asking again for the cell being edited keeps the typed text and sends no signals.
        if (m_editRow == row && m_editCol == col)
            return true;
        CancelEdit();
    }
    // Emptied before the signals, so a list from an earlier edit doesn't carry over; EditComboList
    // then falls back to the column's list.
    m_comboList.clear();
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel)
        return false;
    emit StartEdit(row, col, cancel);
    if (cancel)
        return false;
    // The edit begins only after both handlers have let it pass.
    m_editRow = row;
    m_editCol = col;
    m_editText = TextMatrix(row, col);
    return true;
}

void FlexGrid::EditCell()
{
    if (BeginEdit(m_row, m_col))
        emit editRequested(m_editRow, m_editCol);
}

void FlexGrid::SetEditText(const QString &text)
{
    if (m_editText == text)
        return;
    m_editText = text;
    if (IsEditing())
        emit editTextChanged();
}

QString FlexGrid::EditComboList() const
{
    return m_comboList.isEmpty() ? ColComboList(m_editCol) : m_comboList;
}

bool FlexGrid::CommitEdit()
{
    if (!IsEditing())
        return false;
    const int row = m_editRow, col = m_editCol;
    bool cancel = false;
    emit ValidateEdit(row, col, cancel);
    if (!IsEditing() || m_editRow != row || m_editCol != col)
        return false;  // a handler ended the edit itself
    // Read after ValidateEdit, so a handler's change to the edit text counts.
    const QString text = m_editText;
    // The edit is closed before the text is stored, so AfterEdit handlers find no edit open and
    // may begin another. A cancelled commit also ends it, dropping the text.
    m_editRow = m_editCol = -1;
    emit editEnded();
    if (cancel)
        return false;
    SetTextMatrix(row, col, text);
    emit AfterEdit(row, col);
    return true;
}

void FlexGrid::CancelEdit()
{
    if (!IsEditing())
        return;
    m_editRow = m_editCol = -1;
    emit editEnded();
}
