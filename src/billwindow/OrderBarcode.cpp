#include "OrderBarcode.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "OrderCodeLines.h"
#include "OrderLines.h"
#include "OrderNavTree.h"
#include "OrderTotals.h"
#include "RunValues.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlMtl.h"
#include "mdlMtlGrid.h"
#include "mdlParmSet.h"
#include "mdlString.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace
{
const QString kNoGoods = QStringLiteral("请先选择商品，再扫描条码！");

// The row of the line that a repeated scan of this bar code counts on: an open line of
// positive quantity (a returned line or the negative twin of a return is never raised). A
// front-desk service or room line is never raised: each scan asks for its own technician or room.
int scanRow(OrderLines &lines, const QString &code)
{
    FlexGrid &g = lines.Grid();
    const bool frontDesk = bool(lines.Window().HotelMode);
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const clsMtlPtr m = lines.LineAt(r);
        if (m && frontDesk && (m->MtlType == clsMtl::mtService || m->MtlType == clsMtl::mtRoom))
            continue;
        if (m && m->TDFlag == 0 && m->Amount() >= 0 && m->BarCode.compare(code, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

// The row just inserted (InsertMtl leaves the cursor on it).
clsMtlPtr insertedLine(OrderLines &lines) { return lines.LineAt(lines.Grid().Row()); }
}  // namespace

bool QuickCodeEnter(OrderLines &lines)
{
    OrderQuickBoxes &q = lines.Quick;
    for (int round = 0; round < 2; ++round) {
        const clsMtlPtr m = GetMtlFromDBByCode(q.CLCode, 1, QStringLiteral("Code"), lines.Db());
        q.Unit = m->Unit;
        q.CLName = m->name;
        q.Price = Vb::NumToText(lines.Window().mlngInOutType == 1 ? m->CostPrice : m->SalePrice);
        q.Amount.clear();
        if (!m->Code.isEmpty())
            return true;
        QString picked = q.CLCode;
        if (round > 0 || !lines.PopCodeList(picked) || picked.isEmpty())
            return false;
        q.CLCode = picked;
    }
    return false;
}

bool QuickAmountEnter(OrderLines &lines)
{
    if (lines.KeyEnter != 0) {
        lines.Quick.Price.clear();
        return true;
    }
    InsertMtlByInput(lines);
    lines.Quick.CLCode.clear();
    return false;
}

void QuickPriceEnter(OrderLines &lines)
{
    InsertMtlByInput(lines);
    lines.Quick.CLCode.clear();
}

bool InsertMtlByInput(OrderLines &lines)
{
    OrderQuickBoxes &q = lines.Quick;
    QString code = q.CLCode.trimmed();
    if (!IsMtlCodeExist(code, lines.Db())) {
        QString picked = code;
        if (lines.PopCodeList(picked) && !picked.isEmpty()) {
            code = picked;
            q.CLCode = picked;
        }
    }
    clsMtlPtr m = GetMtlFromDBByCode(code, lines.mlngBusinessType, QStringLiteral("Code"), lines.Db());
    if (m->Code.isEmpty())
        return false;
    // A front-desk service asks for its technician (a room item for its room) first.
    if (PickFrontDeskLine(lines, m))
        return true;
    m->SetAmount(Vb::Val(q.Amount));
    const double p = Vb::Val(q.Price);
    if (lines.Window().mlngInOutType == 1 || lines.Window().mlngInOutType == 0)
        m->CostPrice = p;
    else
        m->SalePrice = p;
    m->SetOriginPrice(p);
    m->BarCode = q.BarCode;
    if (lines.IsStockTake()) {
        // What was typed is what was counted, at the cost typed with it.
        StockCount count;
        if (!q.Amount.trimmed().isEmpty())
            count.counted = Vb::Val(q.Amount);
        if (!q.Price.trimmed().isEmpty())
            count.price = p;
        lines.InsertMtl(m, true, {}, count);
        return true;
    }
    lines.InsertMtl(m, true);
    // The typed price is the line's list price, whatever price level the insertion took
    // for the bill's side.
    if (const clsMtlPtr added = insertedLine(lines); added && added->OriginPrice() != p) {
        if (lines.Window().mlngInOutType == 1 || lines.Window().mlngInOutType == 0)
            added->CostPrice = p;
        else
            added->SalePrice = p;
        added->SetOriginPrice(p);
        UpdateMtlToGrid(lines.Grid(), added, lines.Grid().Row(), true);
    }
    lines.LinesChanged();
    return true;
}

bool InsertMtlByCode(OrderLines &lines)
{
    const QString s = lines.Quick.BarCode.trimmed();
    if (s.isEmpty())
        return false;
    if (lines.AnitCodeMode == 2)
        return InsertMtlByPiHao(lines);
    if (lines.BarCodeMode) {
        InsertMtlByAntiCode(lines, s, lines.AnitCodeMode == 1 ? 1 : 0);
        lines.LinesChanged();
        lines.Quick.BarCode.clear();
        return true;
    }
    // A stock check counts each scan on the goods' one line (CountStockLine).
    const int row = lines.IsStockTake() ? -1 : scanRow(lines, s);
    if (row >= 0) {
        const clsMtlPtr m = lines.LineAt(row);
        m->SetAmount(m->Amount() + 1);
        m->IsSaved = false;
        UpdateMtlToGrid(lines.Grid(), m, row, true);
    } else {
        clsMtlPtr m = GetMtlFromDBByCode(s, lines.mlngBusinessType, QStringLiteral("BarCode"), lines.Db());
        m->SetAmount(1);
        double labelMoney = 0;
        if (m->Code.isEmpty()) {
            // A weighing-scale label: goods code, quantity and money by the label pattern.
            QString mode = gParmSet().StrBarCodeMode;
            QString code;
            double qty = 0, money = 0;
            ParseScaleBarCode(s, mode, code, qty, money);
            if (code.isEmpty())
                return false;
            m = GetMtlFromDBByCode(code, lines.mlngBusinessType, QStringLiteral("Code"), lines.Db());
            if (m->Code.isEmpty())
                return false;
            if (qty != 0) {
                m->SetAmount(qty);
                if (money != 0) {
                    m->SalePrice = money / qty;
                    labelMoney = money;
                }
            } else if (money != 0) {
                if (m->OriginPrice() == 0)
                    return false;
                m->SetAmount(money / m->OriginPrice());
                labelMoney = money;
            } else {
                m->SetAmount(0);
            }
            m->BarCode = s;
        }
        if (PickFrontDeskLine(lines, m)) {
            lines.Quick.BarCode.clear();
            return true;
        }
        if (lines.IsStockTake()) {
            // Each scan counts one more; a scale label what it weighed.
            lines.InsertMtl(m, true, {}, StockCount{m->Amount(), std::nullopt});
            lines.Quick.BarCode.clear();
            return true;
        }
        lines.InsertMtl(m, true);
        if (labelMoney != 0) {
            // The label's money is what the customer pays: the line keeps it whatever the
            // list price and the bill's discount are.
            if (const clsMtlPtr added = insertedLine(lines); added && added->Amount() != 0) {
                added->UpdatePrice(labelMoney / added->Amount());
                UpdateMtlToGrid(lines.Grid(), added, lines.Grid().Row(), true);
            }
        }
    }
    lines.LinesChanged();
    lines.Quick.BarCode.clear();
    return true;
}

bool InsertMtlByPiHao(OrderLines &lines)
{
    const QString s = lines.Quick.BarCode.trimmed();
    bool added = false;
    if (s.size() == 8) {
        FlexGrid &g = lines.Grid();
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (const clsMtlPtr m = lines.LineAt(r); m && m->PiHao.compare(s, Qt::CaseInsensitive) == 0)
                return false;
        clsMtlPtr m = GetMtlFromDBByField(s, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PiHao"), lines.Db());
        if (!m->Code.isEmpty()) {
            m->ID = 0;
            m->IsSaved = false;
            if (!lines.mstrPosCode.isEmpty())
                m->PosCode = lines.mstrPosCode;
            lines.InsertMtl(m, true);
            lines.LinesChanged();
            added = true;
        }
    } else if (s.size() == 10 || s.size() == 11) {
        lines.mstrPosCode = s.left(10);
    } else {
        return false;
    }
    lines.Quick.BarCode.clear();
    return added;
}

// ---- bar-code list import ----

namespace
{
const char *kTmp = "tmp_ImpBarCode";

// The key a code is matched by, letter case ignored: QString::toLower, without its look-ups
// for a code of plain ASCII (nearly every bar code), which cost more than the rest of the
// check of a code.
QString codeKey(const QString &code)
{
    const qsizetype n = code.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(code.constData());
    for (qsizetype i = 0; i < n; ++i)
        if (in[i] >= 0x80)
            return code.toLower();
    QString key(n, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + 32) : in[i];
    return key;
}

bool rawExec(DbAdo &db, const QString &sql)
{
    QSqlQuery q(db.Database());
    return q.exec(sql);
}

// The codes into one temporary table (N the position in the list), by the engine's bulk load.
bool fillTempCodes(DbAdo &db, const QStringList &codes)
{
    const bool pg = db.DbKind() == DbAdo::KindServer;
    rawExec(db, QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kTmp));
    if (!rawExec(db, pg ? QStringLiteral("CREATE TEMP TABLE tmp_ImpBarCode (N integer, Code citext)")
                        : QStringLiteral("CREATE TEMP TABLE tmp_ImpBarCode (N INTEGER, Code TEXT COLLATE NOCASE)")))
        return false;
    QList<QVariantList> rows;
    rows.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i)
        rows.append({int(i), codes.at(i)});
    return db.BulkInsert(QLatin1String(kTmp), {QStringLiteral("N"), QStringLiteral("Code")}, rows);
}

QString problemFileName()
{
    QString dir = gRun().DftPathLog;
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(Clock::Now().toString(QStringLiteral("yy-MM-dd_hhmmss")) + QStringLiteral(".txt"));
}
}  // namespace

BarCodeImportResult ImportBarCodes(OrderLines &lines, const QList<BarCodeImportRow> &rows)
{
    BarCodeImportResult res;
    OrderWindow &w = lines.Window();
    const int io = w.mlngInOutType;
    DbAdo *db = lines.Db();
    clsMtlPtr base = clsMtl::New();
    base->Code = lines.Quick.CLCode.trimmed();
    if (io == 1 || io == 0) {
        if (base->Code.isEmpty()) {
            res.refused = true;
            return res;
        }
        base = GetMtlFromDBByCode(base->Code, lines.mlngBusinessType, QStringLiteral("Code"), db);
        if (base->Code.isEmpty()) {
            res.refused = true;
            return res;
        }
        base->ID = 0;
        base->SetAmount(Vb::Val(lines.Quick.Amount));
    }
    const double price = Vb::Val(lines.Quick.Price);
    base->UpdatePrice(price);
    lines.mcMtl = base;
    if (rows.isEmpty())
        return res;

    // What the stock history says of every code, read at once.
    QStringList codes;
    codes.reserve(rows.size());
    for (const BarCodeImportRow &r : rows)
        codes << r.code.trimmed();
    const std::optional<SqlName> table = SqlName::Make(w.mstrDetailTable);
    QHash<QString, double> received;             // in-bills: what came in under the code
    QHash<QString, double> balance;              // out-bills: the code's stock
    QHash<QString, clsMtlPtr> receivingLine;     // out-bills: the line that brought it in
    // A stock check counts the codes it finds: what came in under them is what it counts.
    const bool stockTake = lines.IsStockTake();
    if ((io == 1 && !stockTake) || io == -1) {
        if (!db || !table || !fillTempCodes(*db, codes)) {
            res.failed = true;
            return res;
        }
        const QString t = table->text();
        bool read = false;
        if (io == 1) {
            RecordsetPtr rs = db->OpenRecordset(
                QStringLiteral("Select I.Code As ImpCode, Sum(D.Amount*D.IOType) As ImpSum From tmp_ImpBarCode I "
                               "Inner Join ") + t +
                QStringLiteral(" D On D.BarCode = I.Code Where D.IOType = 1 Group By I.Code"));
            read = rs != nullptr;
            for (; rs && !rs->Eof(); rs->MoveNext())
                received.insert(codeKey(Vb::CStr(rs->Value(QStringLiteral("ImpCode")))),
                                Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ImpSum")))));
        } else {
            RecordsetPtr rs = db->OpenRecordset(
                QStringLiteral("Select S.ImpCode, S.ImpSum, D.* From (Select I.Code As ImpCode, "
                               "Sum(D.Amount*D.IOType) As ImpSum, Min(Case When D.IOType = 1 Then D.ID End) As ImpID "
                               "From tmp_ImpBarCode I Inner Join ") + t +
                QStringLiteral(" D On D.BarCode = I.Code Group By I.Code) S Left Join ") + t +
                QStringLiteral(" D On D.ID = S.ImpID"));
            read = rs != nullptr;
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                const QString code = codeKey(Vb::CStr(rs->Value(QStringLiteral("ImpCode"))));
                balance.insert(code, Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ImpSum")))));
                if (Vb::CStr(rs->Value(QStringLiteral("CLCode"))).isEmpty())
                    continue;
                clsMtlPtr m = clsMtl::New();
                m->Serial(true, *rs);
                receivingLine.insert(code, m);
            }
        }
        // The failure in the user's words (the message box shows it).
        const QString error = UserDbMessage(*db);
        rawExec(*db, QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(kTmp));
        if (!read) {
            res.failed = true;
            res.problems = error;
            return res;
        }
    }

    QSet<QString> inBill;
    for (const clsMtlPtr &m : lines.GridLines())
        if (!m->BarCode.isEmpty())
            inBill.insert(codeKey(m->BarCode));
    inBill.reserve(inBill.size() + rows.size());
    QList<clsMtlPtr> accepted;
    accepted.reserve(rows.size());
    const QString nl = QStringLiteral("\r\n");
    for (int i = 0; i < rows.size(); ++i) {
        const QString &code = codes[i];
        if (code.isEmpty()) {
            res.problems += QStringLiteral("行号[") + QString::number(rows[i].row) + QStringLiteral("]条码为空！") + nl;
            continue;
        }
        const QString key = codeKey(code);
        if (inBill.contains(key) || (io == 1 && received.value(key) > 0)) {
            res.problems += QStringLiteral("已经扫描过该条码[") + code + QStringLiteral("]，请勿重复扫描！") + nl;
            continue;
        }
        clsMtlPtr m;
        if (io == -1) {
            const clsMtlPtr stored = receivingLine.value(key);
            if (!stored) {
                res.problems += QStringLiteral("条码") + code + QStringLiteral("还未入库，请先做入库操作，再出库!") + nl;
                continue;
            }
            if (balance.value(key) < 1) {
                res.problems += QStringLiteral("条码") + code + QStringLiteral("已经扫描出库或者还未扫描入库！") + nl;
                continue;
            }
            m = stored->Clone();
            m->ID = 0;
            m->IsSaved = false;
            m->BillCode = w.Order().Code;
            if (price != 0)
                m->UpdatePrice(price);
        } else {
            // A plain copy: the base is a fresh line already, at the price (and a copy skips
            // the clock).
            m = std::make_shared<clsMtl>(*base);
        }
        m->BarCode = code;
        inBill.insert(key);
        accepted << m;
    }
    res.imported = int(accepted.size());
    if (stockTake) {
        // Each code counts one more (or the quantity typed for each) on the goods' line, at
        // the cost typed with them.
        std::optional<double> cost;
        if (!lines.Quick.Price.trimmed().isEmpty())
            cost = price;
        for (const clsMtlPtr &m : accepted)
            lines.InsertMtl(m, true, {}, StockCount{m->Amount() != 0 ? m->Amount() : 1.0, cost});
        accepted.clear();
    }
    FlexGrid &g = lines.Grid();
    const int first = g.Rows();
    const int n = int(accepted.size());
    g.SetRows(first + n);
    if (io == -1) {
        for (int i = 0; i < n; ++i)
            UpdateMtlToGrid(g, accepted[i], first + i, true);
    } else if (n > 0) {
        // Every line is the same goods at the same price, differing only in its code: the
        // first row is written from its line, the others are copies of that row.
        UpdateMtlToGrid(g, accepted[0], first, true);
        const QStringList texts = g.RowTexts(first);
        const int barCol = g.ColIndex(QStringLiteral("BarCode"));
        for (int i = 1; i < n; ++i) {
            const int r = first + i;
            QStringList t = texts;
            t[0] = QString::number(r - g.FixedRows() + 1);
            if (barCol >= 0)
                t[barCol] = accepted[i]->BarCode;
            g.SetRowTexts(r, 0, std::move(t));
            g.SetRowObject(r, accepted[i]);
        }
        if (n > 1)
            for (int c = 0; c < g.Cols(); ++c) {
                const QVariant colour = g.Cell(FlexGrid::cpBackColor, first, c);
                if (colour.toLongLong() >= 0)
                    g.SetCell(FlexGrid::cpBackColor, first + 1, c, first + n - 1, c, colour);
            }
    }
    lines.LinesChanged();
    res.problemFile = problemFileName();
    WriteTextFile(res.problems, res.problemFile, false);
    return res;
}

void GridImpMtlByBarCode(OrderLines &lines, FlexGrid &grdSrc)
{
    const int col = grdSrc.ColIndex(QStringLiteral("BarCode"));
    QList<BarCodeImportRow> rows;
    const int n = grdSrc.SelectedRows();
    for (int i = 0; i < n; ++i) {
        const int r = grdSrc.SelectedRow(i);
        if (r < grdSrc.FixedRows())
            continue;
        rows.append({r, col >= 0 ? grdSrc.TextMatrix(r, col) : QString()});
    }
    const BarCodeImportResult res = ImportBarCodes(lines, rows);
    if (res.refused) {
        MsgBox(kNoGoods, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (res.failed) {
        MsgBox(QStringLiteral("无法读取条码的出入库记录，没有导入任何条码！\r") + res.problems, MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    if (rows.isEmpty())
        return;
    for (const BarCodeImportRow &r : rows)
        grdSrc.SetTextMatrix(r.row, 0, QString::number(r.row));
    if (!res.problems.isEmpty())
        lines.OpenFile(res.problemFile);
    MsgBox(QStringLiteral("成功导入") + QString::number(res.imported) + QStringLiteral("条记录!"), MsgService::OKOnly,
           MsgService::Information);
}
