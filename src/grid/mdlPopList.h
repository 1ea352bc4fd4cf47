#pragma once
// Pop-up lists under a grid cell or a text box: the pop-up cell editor and the code list of
// goods (or of the rows of any table with Code, Name and SName) whose code, name or short
// name contain the typed text. The two pop-up windows belong to the bill window; it
// registers a PopupWindowFactory at start-up. The typed text reaches SQL only quoted and
// Like-escaped; an empty extra condition adds nothing to the statement.

#include "SqlName.h"

#include <QPoint>
#include <QString>
#include <QVariant>
#include <memory>

class DbAdo;
class FlexGrid;
class FlexGridView;
class QWidget;

// The pop-up cell editor (kinds: 0 text, 1 list of sResult's comma-separated items, 2 goods
// picker, 3 code list).
class PopParmsWindow
{
public:
    virtual ~PopParmsWindow() = default;
    virtual QWidget *Window() = 0;
    virtual void Init(const QString &sTitle, const QString &sResult, int lType, DbAdo *db) = 0;
    // Shows it modally; 1 confirmed, 2 cancelled.
    virtual int ShowModal() = 0;
    virtual QString ResultText() const = 0;
};

// The code-list window: a grid the caller lays out and fills.
class PopBillCodeWindow
{
public:
    virtual ~PopBillCodeWindow() = default;
    virtual QWidget *Window() = 0;
    virtual FlexGrid &grdPage() = 0;
    // Shows it modally; 1 when a row was taken (Enter, double-click), 2 otherwise.
    virtual int ShowModal() = 0;
};

class PopupWindowFactory
{
public:
    virtual ~PopupWindowFactory() = default;
    virtual std::unique_ptr<PopParmsWindow> NewPopParms() = 0;
    virtual std::unique_ptr<PopBillCodeWindow> NewPopBillCode() = 0;
};

namespace PopupWindows
{
// Registers the factory; the caller keeps ownership. nullptr removes it.
void Install(PopupWindowFactory *factory);
PopupWindowFactory *Installed();
}

// Where a pop-up of popHeight twips goes under a cell whose left edge, top edge and bottom
// edge are given in twips of the grid's client area: clientOrigin is the client area's
// screen position in pixels. Below the cell (70 twips lower) when it fits on a screen of
// screenHeight pixels, else above it, unless that starts above the client area. Returns the
// window position in pixels.
QPoint PopupPosUnderCell(int colLeft, int rowTop, int rowBottom, int popHeight, const QPoint &clientOrigin,
                         int screenHeight, double twipsPerPixelX, double twipsPerPixelY);

void PlacePopupUnderCell(FlexGridView *grid, QWidget *frmPop);
void PlacePopupUnderTextBox(QWidget *ctlText, QWidget *frmPop);

// The grid type of the picker list of a table (3001 member, 3 customers and vendors, 12
// dictionary items); an invalid value for any other table.
QVariant GetObjTypeByTable(const QString &strTable);

// The statements of the code lists.
QString PopCodeListSql(const QString &strText);
QString PopListSql(const SqlName &strTable, const QString &strText, const QString &strWhere);

// The pop-up cell editor under the cell of column strColKey; true with sResult set when
// the user confirmed.
bool ShowPopEditor(FlexGridView *grid, const QString &strColKey, const QString &sTitle, QString &sResult, int lType);
// The goods list under the current cell (cost column hidden without right 1245/5); true
// with strText the chosen code; on cancel strText becomes strOld.
bool ShowPopCodeList(FlexGridView *grid, QString &strText, const QString &strOld);
bool ShowPopCodeListByTextBox(QWidget *ctlText, QString &strText, const QString &strOld);
// Rows of strTable matching the text (and strWhere when given) under a text box; true with
// strText the code and strName the name; on cancel strText becomes strName.
bool ShowPopListByTextBox(QWidget *ctlText, QString &strText, const QString &strTable, QString &strName,
                          const QString &strWhere);
