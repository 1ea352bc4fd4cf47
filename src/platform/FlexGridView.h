#pragma once
// The Qt view of a FlexGrid: a table view whose header paints the grid's fixed rows (several
// rows, merged cells), and whose cells show check boxes for boolean columns, drop-down lists
// from ComboList/ColComboList, date editors for date columns, outline buttons in OutlineCol,
// cell colours and pictures. Only the cells in view are asked for. Every edit goes through
// the grid's edit protocol (BeginEdit, EditText, CommitEdit), every user action raises the
// grid's events (mouse and key events with Basic button, shift and key codes; coordinates in
// twips from the control's top-left corner).
//
// Cell pictures (Cell setting 3) may be a QIcon, QPixmap or QImage.

#include "FlexGrid.h"

#include <QPointer>
#include <QTableView>

class FlexGridAdapter;
class FlexGridHeader;
class FlexGridDelegate;

class FlexGridView : public QTableView
{
    Q_OBJECT
public:
    // A view with a grid of its own.
    explicit FlexGridView(QWidget *parent = nullptr);
    // A view over a grid that the caller owns (and that outlives the view).
    explicit FlexGridView(FlexGrid *grid, QWidget *parent = nullptr);
    ~FlexGridView() override;

    FlexGrid *Grid() const { return m_grid; }

    // Brings the view in line with the grid now (sizes, hidden rows, current cell); the view
    // otherwise does it once after a batch of changes.
    void Refresh();

    // Colours are Windows BGR numbers in the grid; this is the one conversion.
    static QColor ColorFromBGR(qint64 bgr);
    // Twips and pixels at this widget's logical DPI (15 twips a pixel at 96 DPI).
    int TwipsToPixelsX(int twips) const;
    int TwipsToPixelsY(int twips) const;
    double PixelsToTwipsX(int px) const;
    double PixelsToTwipsY(int px) const;

    // Widens the columns of these keys to their widest shown value, the caption included (a
    // column is never narrowed): a value that must be read whole, a bill's number, is not cut
    // however long the numbering has grown.
    void WidenToValues(const QStringList &keys);

    // Grid row and column of a point of the viewport (-1 where there is none).
    void CellAt(const QPoint &viewportPos, int &row, int &col) const;
    // The rectangle of the outline button of a node row in the viewport (empty when none).
    QRect OutlineButtonRect(int row, const QRect &cellRect) const;
    // The rectangle of the cell button of a "..." column cell.
    static QRect CellButtonRect(const QRect &cellRect);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class FlexGridDelegate;
    friend class FlexGridHeader;

    void init();
    void scheduleSync();
    void syncNow();
    void syncCurrent();
    // Widens these columns to their widest shown value (WidenToValues).
    void widenColumns(const QList<int> &cols);
    void toggleCheck(int row, int col);
    bool rowInSelection(int row) const;
    void startRowDrag();
    QModelIndex indexOf(int row, int col) const;
    int gridRow(const QModelIndex &index) const;
    QPointF toTwips(const QPoint &viewportPos) const;
    void updateClientSize();
    void onEditRequested(int row, int col);
    void onEditEnded();
    void onEditTextChanged();

    QPointer<FlexGrid> m_grid;
    FlexGridAdapter *m_adapter = nullptr;
    FlexGridHeader *m_header = nullptr;
    FlexGridDelegate *m_delegate = nullptr;
    bool m_syncPending = false;
    bool m_syncing = false;
    bool m_committing = false;
    bool m_dragSelecting = false;
    // A press on the selection of a grid whose rows can be dragged: where, and on which cell.
    bool m_dragArmed = false;
    QPoint m_dragPressPos;
    int m_dragPressRow = -1, m_dragPressCol = -1;
    int m_lastTopRow = -1;
    int m_lastLeftCol = -1;
    int m_numberedRows = -1;  // the grid's rows when its row-number column was last measured
};
