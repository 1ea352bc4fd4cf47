#include "OrderImpBarCode.h"

#include "FlexGrid.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "OrderBarcode.h"
#include "OrderLines.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>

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
                 void (*take)(OrderLines &, FlexGrid &, bool), bool offersCodeAuto)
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
    r.offersCodeAuto = offersCodeAuto;
    // The line entry lives as long as its window and its grid.
    const QPointer<QWidget> alive(owner);
    const QPointer<FlexGrid> grid = r.grid;
    OrderLines *target = &lines;
    r.importRows = [alive, grid, target, take, hasOwner = owner != nullptr](FlexGrid &rows, bool codeAuto) {
        if ((hasOwner && !alive) || !grid)
            return;
        take(*target, rows, codeAuto);
    };
    open(r);
}

void takeBarCodes(OrderLines &lines, FlexGrid &rows, bool)
{
    GridImpMtlByBarCode(lines, rows);
}

// The line columns a file's number is read into, and those of them that hold whole numbers.
const QStringList &lineNumberKeys()
{
    static const QStringList keys{QStringLiteral("Amount"),  QStringLiteral("Price"),      QStringLiteral("OriginPrice"),
                                  QStringLiteral("CJPrice"), QStringLiteral("Agio"),       QStringLiteral("Cess"),
                                  QStringLiteral("CostPrice"), QStringLiteral("SalePrice"), QStringLiteral("Price1"),
                                  QStringLiteral("Price2"),  QStringLiteral("JS"),         QStringLiteral("JF"),
                                  QStringLiteral("CusVal1"), QStringLiteral("CusVal2"),    QStringLiteral("CusVal3"),
                                  QStringLiteral("AgioFlag"), QStringLiteral("UseDate")};
    return keys;
}
bool isWholeKey(const QString &key)
{
    return key.compare(QLatin1String("AgioFlag"), Qt::CaseInsensitive) == 0
           || key.compare(QLatin1String("UseDate"), Qt::CaseInsensitive) == 0;
}
bool isNumberKey(const QString &key)
{
    return lineNumberKeys().contains(key, Qt::CaseInsensitive);
}
// Columns a file never sets: the line's record, its place in the bill, its goods.
bool isOwnKey(const QString &key)
{
    static const QStringList own{QStringLiteral("ID"), QStringLiteral("OrderNo"), QStringLiteral("MtlID"),
                                 QStringLiteral("Code"), QStringLiteral("CLCode")};
    return own.contains(key, Qt::CaseInsensitive);
}
}  // namespace

void ProcImpBarCodeList(OrderLines &lines, QWidget *owner)
{
    openOnLines(lines, owner, QStringLiteral("导入卡号"), QStringLiteral("BarCode"), &takeBarCodes, false);
}

void ProcImpLineList(OrderLines &lines, QWidget *owner)
{
    openOnLines(lines, owner, QStringLiteral("导入"), QString(), &GridImpMtlByCode, true);
}

void GridImpMtlByCode(OrderLines &lines, FlexGrid &src, bool codeAuto)
{
    int codeCol = src.ColIndex(QStringLiteral("CLCode"));
    if (codeCol < 0)
        codeCol = src.ColIndex(QStringLiteral("Code"));
    if (codeCol < 0) {
        MsgBox(QStringLiteral("请在第一行中为编码列选择匹配，再导入！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The file's columns that go into a line: by the goods master only its quantity, price
    // and remark; else every column the line grid has too.
    const FlexGrid &dst = lines.Grid();
    QList<int> cols;
    for (int c = src.FixedCols(); c < src.Cols(); ++c) {
        const QString key = src.ColKey(c);
        // One column per key: the first the user matched.
        if (key.isEmpty() || c == codeCol || isOwnKey(key) || src.ColIndex(key) != c)
            continue;
        if (codeAuto ? QStringList{QStringLiteral("Amount"), QStringLiteral("Price"), QStringLiteral("Remark")}.contains(
                           key, Qt::CaseInsensitive)
                     : dst.ColIndex(key) > 0)
            cols << c;
    }
    const int busType = OrderBusinessType(lines.Window().mlngOrderType);
    QList<int> rows;
    for (int i = 0; i < src.SelectedRows(); ++i)
        if (src.SelectedRow(i) > src.FixedRows() && !rows.contains(src.SelectedRow(i)))
            rows << src.SelectedRow(i);
    std::sort(rows.begin(), rows.end());
    int added = 0;
    QStringList missing, noCode, refused;
    // A row left out stays unselected with the cell that kept it out in red.
    auto leaveOut = [&src](int r, int c) {
        src.SetIsSelected(r, false);
        src.SetCell(FlexGrid::cpBackColor, r, c, 255);
    };
    for (int r : rows) {
        // Column 0 shows the row's line in the file.
        const QString rowName = src.TextMatrix(r, 0).trimmed();
        const QString code = src.TextMatrix(r, codeCol).trimmed();
        if (code.isEmpty()) {
            noCode << QStringLiteral("第%1行").arg(rowName);
            leaveOut(r, codeCol);
            continue;
        }
        const clsMtlPtr mtl = GetMtlFromDBByCode(code, busType, QStringLiteral("Code"), lines.Db());
        if (!mtl || mtl->Code.isEmpty()) {
            missing << code;
            leaveOut(r, codeCol);
            continue;
        }
        // The row's cells as a one-row grid of line columns, each number read by the one
        // rule of typed numbers: finite and in range, or the row stays out.
        FlexGrid cells;
        cells.SetCols(int(cols.size()) + 1);
        cells.SetRows(2);
        cells.SetFixedRows(1);
        std::optional<double> price;
        bool ok = true;
        for (int i = 0; i < cols.size() && ok; ++i) {
            const int c = cols.at(i);
            const QString key = src.ColKey(c);
            QString text = src.TextMatrix(r, c);
            // An empty cell says nothing: the goods master's value stays.
            if (text.trimmed().isEmpty())
                continue;
            if (isNumberKey(key)) {
                QString why;
                const QString caption = NumberInputCaption(src.TextMatrix(0, c).trimmed(), rowName);
                const std::optional<double> v = isWholeKey(key) ? TakeWholeNumberInput(text, caption, &why)
                                                                : TakeNumberInput(text, caption, &why);
                if (!v) {
                    refused << why;
                    leaveOut(r, c);
                    ok = false;
                    break;
                }
                if (key.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0) {
                    // The bill's price column is the deal price, set through the line's own rule.
                    price = *v;
                    continue;
                }
                text = QString::number(*v, 'g', 17);
            }
            cells.SetColKey(i + 1, key);
            cells.SetTextMatrix(1, i + 1, text);
        }
        if (!ok)
            continue;
        // A stock check counts the row's quantity (盘点数量, else its quantity) at its price.
        StockCount count;
        if (lines.IsStockTake()) {
            for (const char *key : {"AmountExec", "Amount"}) {
                const int c = cells.ColIndex(QLatin1String(key));
                if (c > 0 && !cells.TextMatrix(1, c).isEmpty()) {
                    count.counted = Vb::Val(cells.TextMatrix(1, c));
                    break;
                }
            }
            count.price = price;
            if (count.counted && *count.counted < 0) {
                refused << NegativeCountText(mtl->Code);
                leaveOut(r, codeCol);
                continue;
            }
        }
        // The file's values have the last word, over the bill's price and discount.
        lines.InsertMtl(
            mtl, true,
            [&cells, price](const clsMtlPtr &line) {
                const int orderNo = line->OrderNo;
                UpdateGridRowToMtl(cells, 1, line);
                line->OrderNo = orderNo;
                if (price)
                    line->UpdatePrice(*price);
            },
            count);
        ++added;
    }
    QString text = QStringLiteral("成功导入") + QString::number(added) + QStringLiteral("条记录!");
    if (!missing.isEmpty())
        text += QStringLiteral("\n以下编码 ") + missing.join(QLatin1Char(',')) + QStringLiteral(" 在系统中的基本商品资料不存在，无法导入");
    if (!noCode.isEmpty())
        text += QStringLiteral("\n") + noCode.join(QLatin1Char(',')) + QStringLiteral(" 没有编码，无法导入");
    for (const QString &why : refused)
        text += QLatin1Char('\n') + why;
    const bool clean = missing.isEmpty() && noCode.isEmpty() && refused.isEmpty();
    MsgBox(text, MsgService::OKOnly, clean ? MsgService::Information : MsgService::Exclamation);
}
