#include "OrderImpBarCode.h"

#include "FlexGrid.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "mdlMtl.h"
#include "OrderBarcode.h"
#include "OrderLines.h"
#include "WindowOpeners.h"

#include <QPointer>
#include <QWidget>

namespace
{
ImportWindowOpener &opener()
{
    static ImportWindowOpener o;
    return o;
}
}  // namespace

void SetImportWindowOpener(ImportWindowOpener o) { opener() = std::move(o); }

namespace
{
// The import window on the line grid; its rows go to take while the bill window lives.
void openOnLines(OrderLines &lines, QWidget *owner, const QString &caption, const QString &fieldName,
                 void (*take)(OrderLines &, FlexGrid &))
{
    const ImportWindowOpener &open = opener();
    if (!open) {
        ReportNotAvailable(lines.Window().mlngMsgID, caption, QStringLiteral("dlgOrder"));
        return;
    }
    ImportWindowRequest r;
    r.owner = owner;
    r.grid = &lines.Grid();
    r.gridType = lines.Window().mlGridType;
    r.fieldName = fieldName;
    // The line entry lives as long as its window and its grid.
    const QPointer<QWidget> alive(owner);
    const QPointer<FlexGrid> grid = r.grid;
    OrderLines *target = &lines;
    r.importRows = [alive, grid, target, take, hasOwner = owner != nullptr](FlexGrid &rows) {
        if ((hasOwner && !alive) || !grid)
            return;
        take(*target, rows);
    };
    open(r);
}
}  // namespace

void ProcImpBarCodeList(OrderLines &lines, QWidget *owner)
{
    openOnLines(lines, owner, QStringLiteral("导入卡号"), QStringLiteral("BarCode"), &GridImpMtlByBarCode);
}

void ProcImpLineList(OrderLines &lines, QWidget *owner)
{
    openOnLines(lines, owner, QStringLiteral("导入"), QString(), &GridImpMtlByCode);
}

void GridImpMtlByCode(OrderLines &lines, FlexGrid &src)
{
    int codeCol = src.ColIndex(QStringLiteral("CLCode"));
    if (codeCol < 0)
        codeCol = src.ColIndex(QStringLiteral("Code"));
    if (codeCol < 0) {
        MsgBox(QStringLiteral("请在第一行中为编码列选择匹配，再导入！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const int amountCol = src.ColIndex(QStringLiteral("Amount"));
    const int remarkCol = src.ColIndex(QStringLiteral("Remark"));
    const int busType = OrderBusinessType(lines.Window().mlngOrderType);
    QList<int> rows;
    for (int i = 0; i < src.SelectedRows(); ++i)
        if (src.SelectedRow(i) > src.FixedRows() && !rows.contains(src.SelectedRow(i)))
            rows << src.SelectedRow(i);
    int added = 0;
    QStringList left;
    for (int r : rows) {
        const QString code = src.TextMatrix(r, codeCol).trimmed();
        const clsMtlPtr mtl = code.isEmpty() ? clsMtlPtr() : GetMtlFromDBByCode(code, busType, QStringLiteral("Code"), lines.Db());
        QString why;
        std::optional<double> amount = 1.0;
        if (amountCol >= 0 && !src.TextMatrix(r, amountCol).trimmed().isEmpty())
            amount = TakeNumberInput(src.TextMatrix(r, amountCol), QStringLiteral("数量"), &why);
        if (!mtl || mtl->Code.isEmpty() || !amount) {
            left << (code.isEmpty() ? QStringLiteral("第%1行").arg(r - src.FixedRows()) : code);
            src.SetIsSelected(r, false);
            continue;
        }
        mtl->SetAmount(*amount);
        if (remarkCol >= 0)
            mtl->Remark = src.TextMatrix(r, remarkCol);
        lines.InsertMtl(mtl, true);
        ++added;
    }
    QString text = QStringLiteral("成功导入") + QString::number(added) + QStringLiteral("条记录!");
    if (!left.isEmpty())
        text += QStringLiteral("\n以下编码不存在或数量不是数字，未导入：") + left.join(QStringLiteral("、"));
    MsgBox(text, MsgService::OKOnly, left.isEmpty() ? MsgService::Information : MsgService::Exclamation);
}
