/*
 * Lets the user tick one row of a query result and hands that row back to the opener. Init stores
 * the query and grid type, then ShowModal runs Form_Load, which lays out the grid, fills it and
 * clears the ticks. Edits pass through the clsWzdList rules, which keep a single tick.
 * ProcOpenFile turns that tick into the picked row and ends the modal loop. The picked row is an
 * index into the live grid, so it must be read while the dialog still exists.
 */
#include "dlgWzdList.h"

#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "dlgGridSet.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
const QString kTick = QStringLiteral("IsSel");
}

// ---------------------------------------------------------------------------------------
// clsWzdList

bool clsWzdList::ClearTicks(FlexGrid &grid)
{
    const int col = grid.ColIndex(kTick);
    if (col < 0)
        return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, col, QStringLiteral("False"));
    return true;
}

void clsWzdList::AfterTickEdit(FlexGrid &grid, int row, int col)
{
    // Only a tick that was just set needs work: removing one leaves the other rows as they are, so
    // the grid may end up with no tick at all.
    if (col != grid.ColIndex(kTick) || !FlexGrid::TextIsTrue(grid.TextMatrix(row, col)))
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (r != row)
            grid.SetTextMatrix(r, col, QStringLiteral("False"));
}

int clsWzdList::TickedRow(const FlexGrid &grid)
{
    const int col = grid.ColIndex(kTick);
    if (col < 0)
        return -1;
    // The scan goes on after the first hit to detect a second one. With ticks in rows 2 and 5,
    // found becomes 2 and row 5 then returns -1, so an ambiguous choice is treated like no choice.
    int found = -1;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!FlexGrid::TextIsTrue(grid.TextMatrix(r, col)))
            continue;
        if (found >= 0)
            return -1;
        found = r;
    }
    return found;
}

bool clsWzdList::RefuseEdit(const FlexGrid &grid, int col)
{
    return grid.ColKey(col).compare(kTick, Qt::CaseInsensitive) != 0;
}

// ---------------------------------------------------------------------------------------
// dlgWzdList

dlgWzdList::dlgWzdList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgWzdList"));
    resize(TwipsToPixels(7095), TwipsToPixels(4860));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    tbrTop = new QToolBar(this);
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *ok = tbrTop->addAction(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("OK"));
    connect(tbrTop, &QToolBar::actionTriggered, this, [this](QAction *a) { tbrTop_ButtonClick(a->objectName()); });
    lay->addWidget(tbrTop);

    // The grid lives inside its view, so that the view never outlives it.
    grdPage = new FlexGrid;
    grdPage->SetName(QStringLiteral("grdPage"));
    grdPage->SetEditable(FlexGrid::edKbdMouse);
    grdPageView = new FlexGridView(grdPage, this);
    grdPage->setParent(grdPageView);
    grdPageView->setContextMenuPolicy(Qt::NoContextMenu);
    lay->addWidget(grdPageView, 1);

    connect(grdPage, &FlexGrid::BeforeEdit, this, &dlgWzdList::grdPage_BeforeEdit);
    connect(grdPage, &FlexGrid::AfterEdit, this, &dlgWzdList::grdPage_AfterEdit);
    connect(grdPage, &FlexGrid::DblClick, this, &dlgWzdList::ProcOpenFile);
    connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu();
    });
}

// The grid is a child object and still exists while this body runs, so its column widths can still
// be read here.
dlgWzdList::~dlgWzdList() { Form_Unload(); }

void dlgWzdList::Init(int lngGridType, const QString &strSql, const QString &strCaption)
{
    m_gridType = lngGridType;
    m_sql = strSql;
    m_caption = strCaption;
    // Forgets an earlier pick and presets the result to 2, which is what ShowModal returns when
    // the dialog is closed without a confirmation.
    m_picked = -1;
    ModalResult = 2;
}

QString dlgWzdList::PickedText(const QString &key) const
{
    const int col = grdPage->ColIndex(key);
    return m_picked < 0 || col < 0 ? QString() : grdPage->TextMatrix(m_picked, col);
}

void dlgWzdList::Form_Load()
{
    // Set before the early return below, so that the window position is saved on closing even when
    // no rows were loaded.
    m_loaded = true;
    LoadFormPos(this, false, 0, 0, 7095, 4860);
    // The columns must exist before the query fills them and before ClearTicks looks for the tick
    // column.
    InitGridByType(*grdPage, m_gridType, true, 0);
    setWindowTitle(m_caption + QStringLiteral("选择"));
    if (!gDbAdo) {
        WriteErrLog(this, QStringLiteral("Form_Load"), QString(), QStringLiteral("没有打开帐套"));
        return;
    }
    LoadGridBySQL(*grdPage, *gDbAdo, m_sql);
    if (!clsWzdList::ClearTicks(*grdPage))
        WriteErrLog(this, QStringLiteral("Form_Load"), QString(), QStringLiteral("表格没有 IsSel 列"));
}

int dlgWzdList::ShowModal()
{
    Form_Load();
    exec();
    return ModalResult;
}

void dlgWzdList::ProcOpenFile()
{
    // A double click also ends up here, but it is the ticked row that counts, not the row under
    // the mouse.
    const int row = clsWzdList::TickedRow(*grdPage);
    if (row < 0) {
        MsgBox(QStringLiteral("请选择一个预定信息开单！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    m_picked = row;
    ModalResult = 1;
    hide();
    // The qualified call bypasses this class's own done, so on this path Form_Unload runs from the
    // destructor.
    QDialog::done(QDialog::Accepted);
}

void dlgWzdList::tbrTop_ButtonClick(const QString &key)
{
    if (key.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        ProcOpenFile();
}

void dlgWzdList::grdPage_BeforeEdit(int, int col, bool &cancel)
{
    if (clsWzdList::RefuseEdit(*grdPage, col))
        cancel = true;
}

void dlgWzdList::grdPage_AfterEdit(int row, int col) { clsWzdList::AfterTickEdit(*grdPage, row, col); }

void dlgWzdList::ShowPopupMenu()
{
    QMenu menu(this);
    QAction *cols = menu.addAction(QStringLiteral("显示隐藏列"));
    if (menu.exec(QCursor::pos()) != cols)
        return;
    dlgGridSet dlg(this);
    dlg.Init(grdPage, m_gridType, 0);
    dlg.exec();
}

void dlgWzdList::Form_Unload()
{
    // Both done and the destructor call this; the flag makes the saving happen once for each load.
    if (!m_loaded)
        return;
    m_loaded = false;
    SaveFormPos(this);
    if (m_gridType != 0)
        SaveGridColWidth(grdPage, m_gridType);
}

void dlgWzdList::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}
