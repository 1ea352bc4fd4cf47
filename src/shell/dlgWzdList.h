#pragma once
// The pick-list dialog: the rows of a query in a grid laid out by a grid type with the
// tick column "IsSel"; the user ticks one row and confirms. The opener calls Init, shows
// the dialog modally and, when ModalResult is 1, reads the picked row (PickedRow, or the
// grid's cells) before it drops the dialog. Exactly one row can be ticked, and only a
// dialog with exactly one ticked row confirms.
//
// clsWzdList holds the tick rules on the grid model; dlgWzdList is the window over it.

#include <QDialog>
#include <QString>

class FlexGrid;
class FlexGridView;
class QToolBar;

class clsWzdList
{
public:
    // Sets the tick cell of every data row to "False"; false when the grid has no "IsSel".
    static bool ClearTicks(FlexGrid &grid);
    // After an edit of a tick cell: a tick set on row clears every other row's tick.
    static void AfterTickEdit(FlexGrid &grid, int row, int col);
    // The one ticked data row; -1 when no row or more than one row is ticked.
    static int TickedRow(const FlexGrid &grid);
    // Whether a column other than the tick column is being edited (refused).
    static bool RefuseEdit(const FlexGrid &grid, int col);
};

class dlgWzdList : public QDialog
{
    Q_OBJECT
public:
    int ModalResult = 0;
    QString FileName;

    explicit dlgWzdList(QWidget *parent = nullptr);
    ~dlgWzdList() override;

    // Keeps the three values and sets ModalResult to 2.
    void Init(int lngGridType, const QString &strSql, const QString &strCaption);
    // Form_Load, then the modal loop; returns ModalResult.
    int ShowModal();

    // The picked data row after a confirmation (-1 before).
    int PickedRow() const { return m_picked; }
    // A cell of the picked row by column key; empty without a pick.
    QString PickedText(const QString &key) const;

    // The event handlers, public so that tests drive them.
    void Form_Load();
    void Form_Unload();
    void ProcOpenFile();
    void tbrTop_ButtonClick(const QString &key);
    void grdPage_BeforeEdit(int row, int col, bool &cancel);
    void grdPage_AfterEdit(int row, int col);
    void ShowPopupMenu();

    FlexGrid *grdPage = nullptr;
    FlexGridView *grdPageView = nullptr;
    QToolBar *tbrTop = nullptr;

protected:
    void done(int r) override;

private:
    int m_gridType = 0;
    QString m_sql;
    QString m_caption;
    int m_picked = -1;
    bool m_loaded = false;
};
