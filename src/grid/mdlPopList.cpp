/*
 * Shows modal pick lists and a cell editor beneath a grid cell or a text box and hands the user's
 * choice back through reference arguments. The three code lists build a Like statement, then give
 * it to runCodeList with a placing function and a layout function; that loop fills the grid, shows
 * the window and rechecks the chosen code. The windows come from one registered factory, so
 * Install must run before a list or the editor is opened. Cell positions are worked out in twips
 * and turned into screen pixels at the end.
 */
#include "mdlPopList.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "Twips.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlRights.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace
{
// Log entries written here carry this module name, which differs from the file's.
const QString kModule = QStringLiteral("mdlGridEx");
// Borrowed, not owned: it must outlive its registration. While it is null, the editor and the
// lists log an error and report failure.
PopupWindowFactory *g_factory = nullptr;

// One factor serves both axes because just the vertical dpi is read. At 96 dpi a pixel is 1440 /
// 96 = 15 twips.
double twipsPerPixel(const QWidget *w)
{
    return Twips::FromPixels(1, w ? w->logicalDpiY() : 96.0);
}

int screenHeightOf(const QWidget *w)
{
    QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

// Escaping comes before the % signs are added, so wildcards typed by the user stay literal while
// the outer two still match. "ab" gives '%ab%'; empty text gives '%%', which matches any value
// that is not null.
QString likeText(const QString &text)
{
    return QStringLiteral("'%") + SqlLikeEscape(text) + QStringLiteral("%'");
}

// The code-list loop shared by the three lists. Returns 1 chosen, 0 no rows, 2 cancelled,
// -1 failed (logged).
int runCodeList(const QString &proc, const std::function<void(QWidget *)> &place, const QString &sql,
                const std::function<void(FlexGrid &)> &layout, const QString &existTable, QString &code, QString &name)
{
    if (!g_factory || !gDbAdo) {
        WriteErrLog(kModule, proc, QString(), QStringLiteral("没有弹出窗口"));
        return -1;
    }
    std::unique_ptr<PopBillCodeWindow> pop = g_factory->NewPopBillCode();
    // Placed once, before the loop, so a list that has to be shown again stays where it was.
    place(pop->Window());
    // A further round starts when the accepted row is no data row or its code is no longer in the
    // table. Layout and query are then repeated, so the list shows the current rows.
    for (;;) {
        FlexGrid &g = pop->grdPage();
        layout(g);
        RecordsetPtr rs = gDbAdo->OpenRecordset(sql);
        if (!rs) {
            WriteErrLog(kModule, proc, QString(), gDbAdo->LastError());
            return -1;
        }
        // No match ends the call before the window is shown, and the callers leave the typed text
        // as it is.
        if (rs->RecordCount() < 1)
            return 0;
        LoadGridByRs(g, *rs, true, 0, false);
        // Preselects the first data row, so confirming at once takes the first match.
        if (g.Rows() > g.FixedRows()) {
            g.SetRow(g.FixedRows());
            g.ShowCell(g.FixedRows(), g.Col());
        }
        if (pop->ShowModal() != 1)
            return 2;
        const int r = g.Row();
        // The current row lies in the heading or there is none, so no code can be read; the list
        // is shown again.
        if (r < g.FixedRows())
            continue;
        code = g.TextMatrix(r, g.ColIndex(QStringLiteral("Code")));
        const int nameCol = g.ColIndex(QStringLiteral("Name"));
        if (nameCol >= 0)
            name = g.TextMatrix(r, nameCol);
        bool ok = true;
        // The row may have been deleted while the list was open. Not found with ok still true goes
        // round again; ok false means the check itself failed and ends the call.
        if (IsExistRs(existTable, code, QStringLiteral("Code"), &ok))
            return 1;
        if (!ok)
            return -1;
    }
}

void placeAt(QWidget *frmPop, const QPoint &p)
{
    if (frmPop)
        frmPop->move(p);
}
}  // namespace

void PopupWindows::Install(PopupWindowFactory *factory) { g_factory = factory; }
PopupWindowFactory *PopupWindows::Installed() { return g_factory; }

// Works without widgets, on plain numbers. With 15 twips per pixel, origin y 200, screen 768, row
// 3000 to 3300 and pop-up height 4500, the lower end is 200 + 7800 / 15 = 720, which fits, so y is
// 200 + 220 + 4.67, rounded to 425. With the row at 6000 to 6300 the end would be 920, so it moves
// above: 200 + 100 + 4.67 gives 305.
QPoint PopupPosUnderCell(int colLeft, int rowTop, int rowBottom, int popHeight, const QPoint &clientOrigin,
                         int screenHeight, double twipsPerPixelX, double twipsPerPixelY)
{
    const double x = colLeft / twipsPerPixelX;
    double y = rowBottom / twipsPerPixelY;
    if (clientOrigin.y() + (rowBottom + popHeight) / twipsPerPixelY > screenHeight) {
        y = (rowTop - popHeight) / twipsPerPixelY;
        // No room above within the client area either: back below the cell, even though it then
        // runs past the screen's lower edge.
        if (y < 0)
            y = rowBottom / twipsPerPixelY;
    }
    return QPoint(int(std::lround(clientOrigin.x() + x)),
                  int(std::lround(clientOrigin.y() + y + 70 / twipsPerPixelY)));
}

void PlacePopupUnderCell(FlexGridView *view, QWidget *frmPop)
{
    if (!view || !frmPop)
        return;
    FlexGrid *g = view->Grid();
    // Without a current row there is no cell to measure, so the first data row becomes current.
    if (g->Row() < 0)
        g->SetRow(g->FixedRows());
    // Scroll first: the cell positions read below depend on what is scrolled into view.
    g->ShowCell(g->Row(), g->Col());
    const double tpp = twipsPerPixel(view);
    // The frame height is in pixels, but PopupPosUnderCell takes it in twips like the row edges.
    const int popHeight = int(frmPop->frameGeometry().height() * tpp);
    const QPoint origin = view->viewport()->mapToGlobal(QPoint(0, 0));
    placeAt(frmPop, PopupPosUnderCell(g->ColPos(g->Col()), g->RowPos(g->Row()),
                                      g->RowPos(g->Row()) + g->RowHeight(g->Row()), popHeight, origin,
                                      screenHeightOf(view), tpp, tpp));
}

void PlacePopupUnderTextBox(QWidget *ctlText, QWidget *frmPop)
{
    if (!ctlText || !frmPop)
        return;
    const double tpp = twipsPerPixel(ctlText);
    const QPoint origin = ctlText->mapToGlobal(QPoint(0, 0));
    // 300 twips below the top of the box, which is 20 pixels at 96 dpi. For a box at y 600, a
    // pop-up 300 high and a screen of 768, 620 + 300 is too much, so the pop-up starts at 300 and
    // ends at the box's top edge.
    int top = origin.y() + int(std::lround(300 / tpp));
    if (top + frmPop->frameGeometry().height() > screenHeightOf(ctlText))
        top = origin.y() - frmPop->frameGeometry().height();
    placeAt(frmPop, QPoint(origin.x(), top));
}

QVariant GetObjTypeByTable(const QString &strTable)
{
    const QString t = strTable.toLower();
    if (t == QLatin1String("member"))
        return 3001;
    if (t == QLatin1String("pub_customer") || t == QLatin1String("pub_vender"))
        return 3;
    if (t == QLatin1String("pub_typedetail"))
        return 12;
    // The invalid value is how ShowPopListByTextBox knows that it must build a plain layout
    // itself.
    return {};
}

QString PopCodeListSql(const QString &strText)
{
    const QString like = likeText(strText);
    return QStringLiteral("Select * From Pub_CJB where Code Like ") + like + QStringLiteral(" Or Name Like ") + like
           + QStringLiteral(" Or SName Like ") + like + QStringLiteral(" order by Code");
}

QString PopListSql(const SqlName &strTable, const QString &strText, const QString &strWhere)
{
    const QString like = likeText(strText);
    // The brackets are needed because And binds tighter than Or; without them strWhere would
    // restrict just the SName match.
    QString sql = QStringLiteral("Select * From ") + strTable.text() + QStringLiteral(" where (Code Like ") + like
                  + QStringLiteral(" Or Name Like ") + like + QStringLiteral(" Or SName Like ") + like
                  + QStringLiteral("  )");
    if (!strWhere.trimmed().isEmpty())
        sql += QStringLiteral(" And ") + strWhere;
    return sql + QStringLiteral(" order by Code");
}

bool ShowPopEditor(FlexGridView *view, const QString &strColKey, const QString &sTitle, QString &sResult, int lType)
{
    const QString proc = QStringLiteral("ShowPopEditor");
    if (!view || !g_factory) {
        WriteErrLog(kModule, proc, QString(), QStringLiteral("没有弹出窗口"));
        return false;
    }
    FlexGrid *g = view->Grid();
    const int col = g->ColIndex(strColKey);
    if (col < 0) {
        WriteErrLog(kModule, proc, QString(), QStringLiteral("列不存在：") + strColKey);
        return false;
    }
    // The column must be current before placing, since PlacePopupUnderCell measures the current
    // cell. It stays current after a cancel, while sResult is then unchanged.
    g->SetCol(col);
    std::unique_ptr<PopParmsWindow> pop = g_factory->NewPopParms();
    PlacePopupUnderCell(view, pop->Window());
    pop->Init(sTitle, sResult, lType, gDbAdo.get());
    if (pop->ShowModal() != 1)
        return false;
    sResult = pop->ResultText();
    return true;
}

bool ShowPopCodeList(FlexGridView *view, QString &strText, const QString &strOld)
{
    if (!view)
        return false;
    Progress::WaitPointer(false);
    QString code, name;
    const int r = runCodeList(
        QStringLiteral("ShowPopCodeList"), [view](QWidget *w) { PlacePopupUnderCell(view, w); },
        PopCodeListSql(strText),
        [](FlexGrid &g) {
            InitGridByType(g, 4, true, 0);
            const int cost = g.ColIndex(QStringLiteral("CostPrice"));
            // ColIndex is negative when the layout lacks the column, so the test skips that case.
            // The layout function runs on each round of the loop, which hides the column again
            // after InitGridByType.
            if (cost > 0 && IsPermDenied(1245, 5))
                g.SetColHidden(cost, true);
        },
        QStringLiteral("Pub_CJB"), code, name);
    // With no match or a failure strText keeps the typed text; the return value is false there, as
    // it is after a cancel.
    if (r == 1)
        strText = code;
    else if (r == 2)
        strText = strOld;
    return r == 1;
}

bool ShowPopCodeListByTextBox(QWidget *ctlText, QString &strText, const QString &strOld)
{
    QString code, name;
    const int r = runCodeList(
        QStringLiteral("ShowPopCodeListByTextBox"), [ctlText](QWidget *w) { PlacePopupUnderTextBox(ctlText, w); },
        PopCodeListSql(strText), [](FlexGrid &g) { InitGridByType(g, 4, true, 0); }, QStringLiteral("Pub_CJB"), code,
        name);
    if (r == 1)
        strText = code;
    else if (r == 2)
        strText = strOld;
    return r == 1;
}

bool ShowPopListByTextBox(QWidget *ctlText, QString &strText, const QString &strTable, QString &strName,
                          const QString &strWhere)
{
    const QString proc = QStringLiteral("ShowPopListByTextBox");
    // A table name cannot be passed as a quoted value, so it has to pass SqlName::Make before it
    // becomes part of the statement.
    const std::optional<SqlName> table = SqlName::Make(strTable);
    if (!table) {
        WriteErrLog(kModule, proc, QString(), QStringLiteral("表名无效：") + strTable);
        return false;
    }
    const QVariant type = GetObjTypeByTable(table->text());
    QString code, name;
    const int r = runCodeList(
        proc, [ctlText](QWidget *w) { PlacePopupUnderTextBox(ctlText, w); }, PopListSql(*table, strText, strWhere),
        [type](FlexGrid &g) {
            if (type.isValid()) {
                InitGridByType(g, type.toInt(), true, 0);
                return;
            }
            // A table without a picker layout still shows its code and name.
            g.SetFixedRows(1);
            // runCodeList finds its values by the keys Code and Name, so both must be set here;
            // column 0 gets no key.
            g.SetCols(3);
            g.SetRows(1);
            g.SetColKey(1, QStringLiteral("Code"));
            g.SetColKey(2, QStringLiteral("Name"));
            g.SetTextMatrix(0, 1, QStringLiteral("编码"));
            g.SetTextMatrix(0, 2, QStringLiteral("名称"));
            g.SetColWidth(1, 1500);
            g.SetColWidth(2, 2500);
        },
        table->text(), code, name);
    if (r == 1) {
        strText = code;
        strName = name;
    } else if (r == 2) {
        // strName still holds the name the caller passed in, so a cancel puts that back into the
        // text.
        strText = strName;
    }
    return r == 1;
}
