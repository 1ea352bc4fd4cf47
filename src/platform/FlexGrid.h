#pragma once
// The data grid every list, bill-line grid and settings grid of the program is built on: a
// display-free model with the members and events of the grid control the layers above were
// written against, and a Qt view (FlexGridView) over it.
//
// Rows and columns count from 0; rows 0 .. FixedRows-1 and columns 0 .. FixedCols-1 are
// fixed. Sizes are twips. Colours are Windows BGR numbers. Every cell is text; numeric and
// date columns keep the text they were given. An index out of range is ignored by setters
// and gives an empty value from getters (the layers above check their bounds).
//
// Events are Qt signals named as the control's events. Signals that carry a cancel flag or a
// key code take it by reference: connect them directly (the default for objects of one
// thread). The lower-case signals are notifications for the view and carry no meaning for
// callers. While Redraw is 0 no notification is sent; setting Redraw back to 1 sends one
// layoutReset.

#include <QObject>
#include <QString>

class QMimeData;
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// Base of objects that a row can carry as its RowData (a bill line, a place): the grid
// shares ownership with its callers.
class FlexRowObject
{
public:
    virtual ~FlexRowObject();
};
using FlexRowObjectPtr = std::shared_ptr<FlexRowObject>;
Q_DECLARE_METATYPE(FlexRowObjectPtr)

class FlexGrid;

// A node of the grid's outline: an IsSubtotal row. A lightweight handle by row index, valid
// until rows above it are inserted or removed.
class FlexNode
{
public:
    FlexNode() = default;
    FlexNode(FlexGrid *grid, int row) : m_grid(grid), m_row(row) {}
    bool IsValid() const { return m_grid && m_row >= 0; }
    explicit operator bool() const { return IsValid(); }
    int Row() const { return m_row; }
    int Level() const;
    int Children() const;            // number of direct child nodes
    bool Expanded() const;
    void SetExpanded(bool expanded); // from code: no collapse events
    QString Text() const;            // text of the node's cell in OutlineCol
    // The related node (FlexGrid::NodeRelation); invalid when none.
    FlexNode GetNode(int relation) const;
    // Adds a node row in the given relation (first/last child, first/last/next/previous
    // sibling) with text in OutlineCol, and returns it.
    FlexNode AddNode(int relation, const QString &text = QString());

private:
    FlexGrid *m_grid = nullptr;
    int m_row = -1;
};

class FlexGrid : public QObject
{
    Q_OBJECT
    friend class FlexNode;

public:
    // ColDataType values used by the program.
    enum DataType { dtAuto = 0, dtLong = 3, dtDouble = 5, dtDate = 7, dtString = 8, dtBoolean = 11 };
    // Alignment values (ColAlignment, FixedAlignment, Cell alignment): 1 left, 4 centre,
    // 7 right (vertically centred); 0/3/6 top, 2/5/8 bottom; 9 general (numbers right).
    enum Alignment { alLeftTop = 0, alLeftCenter = 1, alLeftBottom = 2, alCenterTop = 3,
                     alCenterCenter = 4, alCenterBottom = 5, alRightTop = 6, alRightCenter = 7,
                     alRightBottom = 8, alGeneral = 9 };
    // Cell settings for Cell/SetCell.
    enum CellSetting { cpText = 0, cpAlignment = 2, cpPicture = 3, cpPictureAlignment = 4,
                       cpChecked = 5, cpBackColor = 6, cpForeColor = 7, cpFontBold = 13,
                       cpData = 20 };
    // Node relations for GetNodeRow, FlexNode::GetNode and AddNode.
    enum NodeRelation { ntRoot = 0, ntParent = 1, ntFirstChild = 2, ntLastChild = 3,
                        ntFirstSibling = 4, ntLastSibling = 5, ntNextSibling = 6,
                        ntPreviousSibling = 7 };
    // IsCollapsed values.
    enum OutlineState { olExpanded = 0, olSubtotals = 1, olCollapsed = 2 };
    enum SelectionMode { smFree = 0, smByRow = 1, smByColumn = 2, smListBox = 3 };
    enum MergeSetting { mgNever = 0, mgFree = 1, mgFixedOnly = 5 };
    enum EditableSetting { edNone = 0, edKbd = 1, edKbdMouse = 2 };

    // A parsed drop-down list: "a|b|c"; a leading "|" makes the list editable (free text
    // allowed); items "#id;text" store id in the cell and show text; "..." is a cell button.
    struct ComboListInfo
    {
        bool editable = false;
        bool button = false;
        QStringList values;  // what goes into the cell
        QStringList texts;   // what is shown
        bool IsList() const { return !values.isEmpty(); }
        bool Translated() const { return values != texts; }
    };
    static ComboListInfo ParseComboList(const QString &list);
    // The numeric value of a cell text: thousands separators and blanks are ignored, "True"
    // is -1, "False" 0, anything that is not a number 0.
    static double TextValue(const QString &text);
    // True for the check-box texts that mean ticked ("True", "-1", "1", any non-zero number).
    static bool TextIsTrue(const QString &text);

    explicit FlexGrid(QObject *parent = nullptr);
    ~FlexGrid() override;

    // Container members.
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Tag() const { return m_tag; }
    void SetTag(const QString &tag) { m_tag = tag; }
    // Asks the view to take the keyboard focus.
    void SetFocus();

    // Size.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);

    // Current cell and selection.
    int Row() const { return m_row; }
    void SetRow(int row);                 // also collapses the selection to the row
    int Col() const { return m_col; }
    void SetCol(int col);
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    int SelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(int mode) { m_selectionMode = mode; notifyLayout(); }
    bool AllowSelection() const { return m_allowSelection; }
    void SetAllowSelection(bool on) { m_allowSelection = on; }
    // Drags of rows out of the grid: with OLEDragMode 1 a press on a selected data row
    // followed by a move starts a drag, after OLEStartDrag (data to fill, allowed effects:
    // 1 copy, 2 move; 0 refuses). A press and release without a move is a plain click.
    int OLEDragMode() const { return m_oleDragMode; }
    void SetOLEDragMode(int mode) { m_oleDragMode = mode; }
    static constexpr const char *RowsMimeType = "application/x-spadesk-gridrows";
    bool AllowBigSelection() const { return m_allowBigSelection; }
    void SetAllowBigSelection(bool on) { m_allowBigSelection = on; }
    bool IsSelected(int row) const;
    void SetIsSelected(int row, bool selected);
    int SelectedRows() const;
    int SelectedRow(int index) const;    // -1 when index is out of range
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString &text) { SetTextMatrix(m_row, m_col, text); }

    // Painting and behaviour.
    int Redraw() const { return m_redraw; }
    void SetRedraw(int redraw);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on) { m_wordWrap = on; notifyLayout(); }
    int RowHeightMin() const { return m_rowHeightMin; }
    void SetRowHeightMin(int twips) { m_rowHeightMin = qMax(0, twips); notifyLayout(); }
    int Editable() const { return m_editable; }
    void SetEditable(int editable) { m_editable = editable; }
    int ExplorerBar() const { return m_explorerBar; }
    void SetExplorerBar(int v) { m_explorerBar = v; }
    int MergeCells() const { return m_mergeCells; }
    void SetMergeCells(int v) { m_mergeCells = v; notifyLayout(); }
    int OutlineBar() const { return m_outlineBar; }
    void SetOutlineBar(int v) { m_outlineBar = v; notifyLayout(); }
    int OutlineCol() const { return m_outlineCol; }
    void SetOutlineCol(int col) { m_outlineCol = col; notifyLayout(); }
    bool AllowUserResizing() const { return m_allowUserResizing; }
    void SetAllowUserResizing(bool on) { m_allowUserResizing = on; }
    // Grid colours (BGR).
    qint64 BackColor() const { return m_backColor; }
    void SetBackColor(qint64 bgr) { m_backColor = bgr; notifyLayout(); }
    qint64 ForeColor() const { return m_foreColor; }
    void SetForeColor(qint64 bgr) { m_foreColor = bgr; notifyLayout(); }
    qint64 BackColorFixed() const { return m_backColorFixed; }
    void SetBackColorFixed(qint64 bgr) { m_backColorFixed = bgr; notifyLayout(); }
    qint64 BackColorSel() const { return m_backColorSel; }
    void SetBackColorSel(qint64 bgr) { m_backColorSel = bgr; notifyLayout(); }
    qint64 ForeColorSel() const { return m_foreColorSel; }
    void SetForeColorSel(qint64 bgr) { m_foreColorSel = bgr; notifyLayout(); }
    qint64 BackColorAlternate() const { return m_backColorAlternate; }  // 0: none
    void SetBackColorAlternate(qint64 bgr) { m_backColorAlternate = bgr; notifyLayout(); }
    // Back colour of IsSubtotal rows of a grid shown without an outline bar (total rows).
    qint64 BackColorSubtotal() const { return m_backColorSubtotal; }
    void SetBackColorSubtotal(qint64 bgr) { m_backColorSubtotal = bgr; notifyLayout(); }

    // Columns.
    QString ColKey(int col) const;
    void SetColKey(int col, const QString &key);
    int ColIndex(const QString &key) const;   // letter case ignored; -1 when none
    int ColWidth(int col) const;              // twips
    void SetColWidth(int col, int twips);     // -1 returns to the default width
    int ColDataType(int col) const;
    void SetColDataType(int col, int type);
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString &format);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    QString ColComboList(int col) const;
    void SetColComboList(int col, const QString &list);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    QVariant ColData(int col) const;
    void SetColData(int col, const QVariant &v);
    // Moves column col to position pos with its settings and cells.
    void SetColPosition(int col, int pos);
    // Left edge of a column in twips, relative to the grid's client area (scrolled columns
    // are left of the fixed ones).
    int ColPos(int col) const;

    // Rows.
    int RowHeight(int row) const;             // twips; rows without their own height use
    void SetRowHeight(int row, int twips);    // max(RowHeightMin, the default); -1 resets
    bool HasOwnRowHeight(int row) const;
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool merge);
    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant &v);
    // RowData holding a shared object: stored as FlexRowObjectPtr.
    void SetRowObject(int row, const FlexRowObjectPtr &obj);
    FlexRowObjectPtr RowObjectBase(int row) const;
    template<class T> std::shared_ptr<T> RowObject(int row) const
    {
        return std::dynamic_pointer_cast<T>(RowObjectBase(row));
    }
    bool IsSubtotal(int row) const;
    void SetIsSubtotal(int row, bool on);
    int RowOutlineLevel(int row) const;
    void SetRowOutlineLevel(int row, int level);
    int IsCollapsed(int row) const;
    void SetIsCollapsed(int row, int state);   // from code: no collapse events
    // Moves row row to position pos with its data and settings.
    void SetRowPosition(int row, int pos);
    // Top edge of a row in twips, relative to the grid's client area.
    int RowPos(int row) const;

    // Cells.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    double ValueMatrix(int row, int col) const;
    // A setting over rows row1..row2 and columns col1..col2 (-1: same as row1/col1). Reading
    // gives the setting of the first cell. Colours unset read as -1 (the grid's colour).
    QVariant Cell(int setting, int row1, int col1, int row2 = -1, int col2 = -1) const;
    void SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant &v);
    void SetCell(int setting, int row, int col, const QVariant &v) { SetCell(setting, row, col, -1, -1, v); }
    // The text a cell shows: a translated drop-down list shows the item's text, a check-box
    // cell shows nothing; otherwise the cell text (formatted by the installed formatter).
    QString DisplayText(int row, int col) const;
    // Formats a cell text for display by ColFormat; the grid layer installs the program's
    // Format here. Without one, texts show as stored.
    using Formatter = QString (*)(const QString &text, const QString &format, int dataType);
    static void SetFormatter(Formatter f);

    // Bulk filling for loaders: fills row's cells from column firstCol on. The overload for a
    // list the caller gives up takes its texts over without copying them and hands the
    // row's previous texts back in their places.
    void SetRowTexts(int row, int firstCol, const QStringList &texts);
    void SetRowTexts(int row, int firstCol, QStringList &&texts);
    QStringList RowTexts(int row) const;
    // Loading in place. PrepareLoadRows makes the grid first + count rows long with rows
    // first.. plain new rows (no row data, settings, flags or selection); the cells of the
    // rows it had keep their texts, so that the loader writes over their storage instead of
    // freeing and allocating it again. LoadRowCells gives a row's Cols() texts to write in
    // place, and the loader sets every one of them. Nothing is notified per cell: with
    // painting on, PrepareLoadRows resets the layout once.
    void PrepareLoadRows(int first, int count);
    QString *LoadRowCells(int row) { return validRow(row) ? rowCells(row) : nullptr; }

    // Rows in and out.
    // Inserts a row at row (appends when row is -1) filled from tab-separated text from
    // column 0 on.
    void AddItem(const QString &item, int row = -1);
    void RemoveItem(int row);
    // Removes the given rows (any order; repeats and invalid rows ignored) in one pass, as
    // RemoveItem of each from the last to the first would.
    void RemoveRows(std::vector<int> rows);
    // Clears cells; rows and columns stay. where: 0 every cell, 1 the data cells; what: 0
    // texts and settings, 1 texts only, 2 settings only.
    void Clear(int where = 0, int what = 0);
    // Row whose cell in col equals item (col -1: whose RowData equals item), from row on
    // (-1: the first data row); -1 when none.
    int FindRow(const QVariant &item, int row = -1, int col = -1, bool caseSensitive = false,
                bool fullMatch = true) const;
    // Sorts the data rows by a column's text (numbers by value for numeric columns); rows
    // keep their data and settings.
    void Sort(int col, bool ascending = true);

    // Outline.
    int GetNodeRow(int row, int relation) const;
    FlexNode GetNode(int row = -1);
    // Whether a row is shown: not hidden and not inside a collapsed node (a node in the
    // subtotals state hides its plain rows). ShownMap answers for every row at once.
    bool IsRowShown(int row) const;
    std::vector<char> ShownMap() const;
    // Whether a node row has child nodes.
    bool NodeHasChildren(int row) const;
    // Collapses or expands a node as the user does: raises BeforeCollapse (cancel stops)
    // and AfterCollapse.
    bool UserSetCollapsed(int row, int state);

    // Merged ranges of fixed cells (MergeCells not 0; MergeRow for a row, MergeCol for a
    // column; equal texts). Returns the range that holds the cell.
    void FixedMergeRange(int row, int col, int &row1, int &col1, int &row2, int &col2) const;

    // Scrolling and client size, kept by the view (twips).
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);
    int BottomRow() const;
    void SetClientSize(int widthTwips, int heightTwips);
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    void ShowCell(int row, int col);
    // Geometry of the current cell, twips relative to the client area.
    int CellLeft() const { return ColPos(m_col); }
    int CellTop() const { return RowPos(m_row); }
    int CellWidth() const { return ColWidth(m_col); }
    int CellHeight() const { return RowHeight(m_row); }
    // Row and column of the last mouse event (-1 outside the cells); set by the view.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    void SetMouseCell(int row, int col) { m_mouseRow = row; m_mouseCol = col; }

    // Editing. BeginEdit raises BeforeEdit then StartEdit (either may cancel); the editor's
    // text is EditText, its list ComboList (set in BeforeEdit, else ColComboList).
    // CommitEdit raises ValidateEdit: on cancel the cell keeps its text; otherwise the text is
    // written and AfterEdit raised. Either way the edit ends.
    bool BeginEdit(int row, int col);
    void EditCell();                     // BeginEdit on the current cell
    bool CommitEdit();
    void CancelEdit();
    bool IsEditing() const { return m_editRow >= 0; }
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }
    QString EditText() const { return m_editText; }
    void SetEditText(const QString &text);
    QString ComboList() const { return m_comboList; }
    void SetComboList(const QString &list) { m_comboList = list; }
    // The list of the cell being edited (ComboList, else the column's).
    QString EditComboList() const;

    // User actions the view reports (the events follow).
    // Moves the current cell; the selection collapses to it unless keepSelection.
    void UserSetRowCol(int row, int col, bool keepSelection = false);
    void UserExtendSelection(int rowSel, int colSel);
    void UserToggleSelected(int row);              // list-box mode

signals:
    void BeforeEdit(int row, int col, bool &cancel);
    void StartEdit(int row, int col, bool &cancel);
    void ValidateEdit(int row, int col, bool &cancel);
    void AfterEdit(int row, int col);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    void BeforeCollapse(int row, int state, bool &cancel);
    void AfterCollapse(int row, int state);
    void BeforeMouseDown(int button, int shift, double x, double y, bool &cancel);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void Click();
    void DblClick();
    void KeyDown(int &keyCode, int shift);
    void KeyUp(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void CellButtonClick(int row, int col);
    void ComboDropDown(int row, int col);
    void ComboCloseUp(int row, int col, bool &finishEdit);
    void BeforeUserResize(int row, int col, bool &cancel);
    void AfterUserResize(int row, int col);
    void AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
    void AfterMoveColumn(int col, int position);
    void AfterSort(int col, int order);
    void OLEStartDrag(QMimeData *data, int &allowedEffects);

    // Notifications for the view.
    void cellsChanged(int row1, int col1, int row2, int col2);
    void rowsAboutToBeInserted(int first, int count);
    void rowsInserted(int first, int count);
    void rowsAboutToBeRemoved(int first, int count);
    void rowsRemoved(int first, int count);
    void layoutReset();
    void currentChanged();
    void editTextChanged();
    void editRequested(int row, int col);
    void editEnded();
    void showCellRequested(int row, int col);
    void scrollRequested();
    void focusRequested();

private:
    struct CellExtra;
    struct RowRec;
    struct ColRec;

    bool validRow(int r) const { return r >= 0 && r < Rows(); }
    bool validCol(int c) const { return c >= 0 && c < Cols(); }
    CellExtra *extra(int r, int c, bool create);
    const CellExtra *extra(int r, int c) const;
    // The texts of row r: Cols() strings in the cell store.
    QString *rowCells(int r);
    const QString *rowCells(int r) const;
    void restrideCells(int cols);   // before m_cols is resized
    void insertRows(int at, int count);
    void removeRows(int at, int count);
    void keepPositionsInRows();  // current, selection end and top row within the rows left
    void setCurrent(int row, int col, bool collapseSelection);
    void setSelectionRange(int row, int col, int rowSel, int colSel);
    void applyRangeSelection();
    void clearSelectedFlags();
    int nodeEnd(int row) const;   // first row after a node's subtree
    int parentNode(int row) const;
    void notifyCells(int r1, int c1, int r2, int c2);
    void notifyLayout();

    std::vector<RowRec> m_rows;
    std::vector<ColRec> m_cols;
    // Every cell text, row after row, Cols() to a row: one block for the grid rather than
    // a list for every row, so filling and clearing many rows allocates and frees once.
    std::vector<QString> m_cells;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_selCount = 0;                 // rows whose selected flag is set
    bool m_selExact = true;             // flags are exactly the rows m_selLo..m_selHi
    int m_selLo = 0;
    int m_selHi = -1;
    mutable std::vector<int> m_selList; // ascending, rebuilt on demand
    mutable bool m_selListValid = false;
    int m_selectionMode = smFree;
    int m_oleDragMode = 0;
    bool m_allowSelection = true;
    bool m_allowBigSelection = true;
    int m_redraw = 1;
    bool m_wordWrap = false;
    int m_rowHeightMin = 0;
    int m_editable = edNone;
    int m_explorerBar = 0;
    int m_mergeCells = mgNever;
    int m_outlineBar = 0;
    int m_outlineCol = 0;
    bool m_allowUserResizing = true;
    qint64 m_backColor = 0xFFFFFF;
    qint64 m_foreColor = 0x000000;
    qint64 m_backColorFixed = 0xC8D0D4;
    qint64 m_backColorSel = 0xC56A31;
    qint64 m_foreColorSel = 0xFFFFFF;
    qint64 m_backColorAlternate = 0;
    qint64 m_backColorSubtotal = 0xE6F0F5;
    QString m_name;
    QString m_tag;
    int m_topRow = 1;
    int m_leftCol = 1;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_editRow = -1;
    int m_editCol = -1;
    QString m_editText;
    QString m_comboList;
};
