// The goods window's bill of materials page: its rows, their import and saving.
#include "GoodsWindow.h"
#include "GoodsWindowPrivate.h"

#include "DbErrors.h"
#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlString.h"

#include <QDir>
#include <QPointer>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>

using namespace GoodsWindowDetail;

// ---- bill of materials --------------------------------------------------------------------

bool GoodsWindow::bomHasCode(const QString &code) const
{
    // Grid 2 holds the component rows. If it has no Code column, c is -1, the loop never starts
    // and the answer is false. Codes are compared without regard to case, so "a1" counts as
    // already present when the grid holds "A1".
    const FlexGrid &g = grdProp[2];
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int row = g.FixedRows(); c >= 0 && row < g.Rows(); ++row)
        if (g.TextMatrix(row, c).compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Appends one picked goods as a component. DblClick and ProcInsertMtl call it on an opener that
// names itself frmGoods. A null goods, a code already in the grid and the parent's own code are
// refused before any row is added; the row stays unsaved until SaveBOM runs.
bool GoodsWindow::InsertMtlBom(const clsMtlPtr &cMtl)
{
    if (!cMtl)
        return false;
    if (bomHasCode(cMtl->Code)) {
        warn(QStringLiteral("编码【") + cMtl->Code + QStringLiteral("】 已经存在！请重新选择!"));
        return false;
    }
    // A goods must not be a component of itself. The test needs mCurMtl; without a current goods
    // it is passed over.
    if (mCurMtl && mCurMtl->Code.compare(cMtl->Code, Qt::CaseInsensitive) == 0) {
        warn(QStringLiteral("编码【") + cMtl->Code + QStringLiteral("】 跟主编码相同，请重新选择!"));
        return false;
    }
    // The amount is set on the caller's own object, not on a copy, so whatever amount it held
    // before is lost.
    cMtl->SetAmount(1);
    const int row = GridAddRow(&grdProp[2], true);
    UpdateMtlToGrid(grdProp[2], cMtl, row, true);
    mBomChanged = true;
    const bool written = UpdateMtlToGrid(grdProp[2], cMtl, row, false);
    GridSetRowNo(grdProp[2]);
    return written;
}

// Copies the selected rows of an import grid into the component grid and returns how many were
// added. Only the grid changes here; the rows reach the database when SaveBOM runs.
int GoodsWindow::ImportBomRows(const FlexGrid &rows)
{
    const clsMtlPtr parent = CurrentLine();
    if (!parent) {
        warn(QStringLiteral("表格上方还未选择货品！"));
        return 0;
    }
    if (pagesRefused())
        return 0;
    const int codeCol = rows.ColIndex(QStringLiteral("Code"));
    if (codeCol < 0) {
        warn(QStringLiteral("请在第一行中为编码列选择匹配，再导入！"));
        return 0;
    }
    // Reads an optional column by key. A column that was not matched gives an empty string, just
    // like a blank cell, so the code below needs no separate test for it.
    const auto text = [&rows](int row, const char *key) {
        const int c = rows.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : rows.TextMatrix(row, c).trimmed();
    };
    FlexGrid &g = grdProp[2];
    QStringList passed;
    int added = 0;
    for (int r = rows.FixedRows(); r < rows.Rows(); ++r) {
        if (!rows.IsSelected(r))
            continue;
        const QString code = rows.TextMatrix(r, codeCol).trimmed();
        if (code.isEmpty())
            continue;
        const clsMtlPtr m = GetMtlFromDBByCode(code, 0, QStringLiteral("Code"), &Db());
        // Since bomHasCode reads the grid this loop is filling, it also catches repeats within the
        // import: with "A1" and "a1" both selected, the first is added and the second goes to the
        // passed list.
        if (!m || m->Code.isEmpty() || bomHasCode(m->Code) || parent->Code.compare(m->Code, Qt::CaseInsensitive) == 0) {
            passed << code;
            continue;
        }
        const double amount = Vb::Val(text(r, "Amount"));
        // A component never comes in with a zero or negative amount: "2.5" gives 2.5, while a
        // blank cell, "abc" and "-3" all give 1.
        m->SetAmount(amount > 0 ? amount : 1);
        // A filled cell replaces the value loaded from the goods record; a blank one leaves that
        // value in place. The same holds for CodeEx and Remark below.
        if (const QString v = text(r, "BarCode"); !v.isEmpty())
            m->BarCode = v;
        if (const QString v = text(r, "CodeEx"); !v.isEmpty())
            m->CodeEx = v;
        if (const QString v = text(r, "Remark"); !v.isEmpty())
            m->Remark = v;
        const int row = GridAddRow(&g, true);
        UpdateMtlToGrid(g, m, row, true);
        ++added;
    }
    if (added > 0) {
        // Imported components are stored with the next save like typed ones.
        mBomChanged = true;
        GridSetRowNo(g);
    }
    QString message = QStringLiteral("已导入 %1 行物料结构，请保存。").arg(added);
    if (!passed.isEmpty())
        message += QStringLiteral("\n以下编码不存在、已在列表中或与主编码相同，未导入：") + passed.join(QStringLiteral("、"));
    warn(message);
    if (m_ui)
        m_ui->Refresh();
    return added;
}

// Puts the goods with the chosen code into an existing row, replacing what was there. All checks
// come before the row is touched, so a refused code leaves the old component standing.
void GoodsWindow::BomPickCode(int row, const QString &code)
{
    FlexGrid &g = grdProp[2];
    if (row < g.FixedRows() || row >= g.Rows())
        return;
    if (code.isEmpty()) {
        // Clearing the code swaps in a fresh goods object. The row stays in the grid, but SaveBOM
        // leaves out rows whose object has no code.
        UpdateMtlToGrid(g, clsMtl::New(), row, true);
        mBomChanged = true;
        return;
    }
    const clsMtlPtr line = GetMtlFromDBByCode(code, 0, QStringLiteral("Code"), &Db());
    if (!line || line->Code.isEmpty()) {
        warn(QStringLiteral("编码【") + code + QStringLiteral("】 不存在！请重新选择!"));
        return;
    }
    const int c = g.ColIndex(QStringLiteral("Code"));
    // The row being edited is skipped, so choosing its own code again is accepted. bomHasCode
    // would not do here because it would find that very row.
    for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
        if (r != row && g.TextMatrix(r, c).compare(code, Qt::CaseInsensitive) == 0) {
            warn(QStringLiteral("编码【") + code + QStringLiteral("】 已经存在！请重新选择!"));
            return;
        }
    if (mCurMtl && mCurMtl->Code.compare(code, Qt::CaseInsensitive) == 0) {
        warn(QStringLiteral("编码【") + code + QStringLiteral("】 跟主编码相同，请重新选择!"));
        return;
    }
    // Any amount the row had is reset to 1, even when the same code is chosen again.
    line->SetAmount(1);
    UpdateMtlToGrid(g, line, row, true);
    mBomChanged = true;
}

// Passes the whole component list of one parent to SaveMtlBOM.
bool GoodsWindow::SaveBOM(const clsMtlPtr &parent)
{
    // Nothing pending counts as success, and this comes before the parent is looked at, so a null
    // parent also gives true when there is no change.
    if (!mBomChanged)
        return true;
    if (!parent || parent->Code.isEmpty())
        return false;
    QList<BOMItem> items;
    FlexGrid &g = grdProp[2];
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        // Values come from the row's object, not from the cell texts, so an edit must have reached
        // the object to be saved. Rows without an object or a code are dropped.
        const clsMtlPtr m = g.RowObject<clsMtl>(row);
        if (!m || m->Code.isEmpty())
            continue;
        items << BOMItem{m->Code, m->Amount(), m->Remark};
    }
    QString error;
    if (!SaveMtlBOM(parent->Code, items, &error, &Db())) {
        if (!error.isEmpty())
            warn(error);
        return false;
    }
    // The flag is cleared only after a successful save. After a failure it stays set, so the next
    // call tries again.
    mBomChanged = false;
    return true;
}

void GoodsWindow::BomToolbar(const QString &key)
{
    FlexGrid &g = grdProp[2];
    // Keys are compared here with their exact case, unlike in TopToolbar, which lowers them first.
    if (key != QStringLiteral("Export") && pagesRefused())
        return;
    if (key == QStringLiteral("Add")) {
        const int row = GridAddRow(&g, true);
        auto m = clsMtl::New();
        m->SetAmount(1);
        // The row needs its own object, since SaveBOM and the picker read the row through it.
        // Until a code is set, SaveBOM skips the row.
        g.SetRowObject(row, m);
        GridSetRowNo(g);
        mBomChanged = true;
    } else if (key == QStringLiteral("Delete")) {
        if (DeleteRefused(rightForChange()))
            return;
        GridDelSelRows(g, QString(), 0);
        GridSetRowNo(g);
        mBomChanged = true;
    } else if (key == QStringLiteral("First") || key == QStringLiteral("Top") || key == QStringLiteral("Up") ||
               key == QStringLiteral("Down") || key == QStringLiteral("Last") || key == QStringLiteral("Bottom")) {
        // Up and Down become "pre" and "next", Last and Bottom become "bottom", and the remaining
        // two, First and Top, fall through to "first".
        const QString pos = key == QStringLiteral("Up")     ? QStringLiteral("pre")
                            : key == QStringLiteral("Down") ? QStringLiteral("next")
                            : (key == QStringLiteral("Last") || key == QStringLiteral("Bottom")) ? QStringLiteral("bottom")
                                                                                                  : QStringLiteral("first");
        GridGotoPosEx(g, pos);
        // Moving a row counts as a change because SaveBOM hands over the items in grid order.
        mBomChanged = true;
    } else if (key == QStringLiteral("Export") || key == QStringLiteral("Excel")) {
        if (m_ui && !ExportRefused(rightForChange()))
            m_ui->ExportList(g, QStringLiteral("物料结构(BOM)"));
    } else if (key == QStringLiteral("Import")) {
        if (!CurrentLine())
            warn(QStringLiteral("表格上方还未选择货品！"));
        else if (m_ui)
            m_ui->ImportBom(g);
    } else if (key == QStringLiteral("Select")) {
        if (m_ui) {
            const int row = g.Row();
            // The picker is given the goods of the current row, or null when no data row is
            // current.
            m_ui->OpenPicker(row >= g.FixedRows() && row < g.Rows() ? g.RowObject<clsMtl>(row) : nullptr);
        }
    } else if (key == QStringLiteral("Save")) {
        const clsMtlPtr parent = CurrentLine();
        if (!parent) {
            warn(QStringLiteral("表格上方还未选择货品！"));
            return;
        }
        if (SaveBOM(parent))
            warn(QStringLiteral("已经成功保存！"));
    }
}
