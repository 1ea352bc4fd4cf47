#include "FindOrderPrint.h"

#include "DbAdo.h"
#include "OrderPrintCount.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"

#include <QDir>
#include <QFileInfo>

QString BatchPrintResult::Report() const
{
    QString text;
    if (!failed.isEmpty())
        text += QStringLiteral("以下单据打印失败，未记为已打印：\n") + failed.join(QLatin1Char('\n'));
    if (!refused.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("以下单据已经打印过，不能重复打印,只有管理员权限可重复打印!\n") + refused.join(QLatin1Char('\n'));
    }
    return text;
}

QString FindOrderTemplatePath(const QString &reportFolder, const QString &parentPath, const QString &rptFile)
{
    const QString base = QFileInfo(QString(rptFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName()
                         + QStringLiteral(".tab");
    QDir dir(reportFolder);
    QString sub = parentPath;
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(sub.isEmpty() ? dir.filePath(base) : dir.filePath(sub + QLatin1Char('/') + base));
}

namespace
{
// Prints one bill; false with *why when it was not printed.
bool printOne(DbAdo &db, const BatchPrintRequest &r, const QString &code, const BatchPrintFn &print, clsOrder &order,
              QString *why)
{
    order.Code = code;
    if (!GetOrderInfo(order, r.orderType, db) || order.ID == 0) {
        *why = db.LastError().isEmpty() ? QStringLiteral("单据不存在") : db.LastError();
        return false;
    }
    PrintBillInput in;
    in.MsgID = r.msgId;
    in.Saved = true;
    in.Order = order;
    in.Table = GetOrderTable(r.orderType);
    in.DetailTable = GetOrderDetailTable(r.orderType);
    in.OrderType = r.orderType;
    RecordsetPtr head = GetPrintHeadSql(in, &db);
    RecordsetPtr lines;
    if (head && !in.DetailTable.isEmpty()) {
        const QString sql = GetPrintDetailSql(in);
        if (!sql.isEmpty() && !(lines = db.OpenRecordset(sql)))
            head.reset();
    }
    if (!head) {
        *why = db.LastError();
        return false;
    }
    if (!lines)
        lines = head;
    PrintParms parms;
    BuildRptParm(parms, order, r.orderType, in.DetailTable, &db);
    parms.insert(QStringLiteral("Code"), order.Code);
    parms.insert(QStringLiteral("BillDate"), order.BillDate.left(10));
    parms.insert(QStringLiteral("BillMan"), order.BillMan);
    parms.insert(QStringLiteral("TotalPrice"), Vb::NumToText(order.TotalPrice));
    parms.insert(QStringLiteral("UserName"), r.man);
    return print(r.templatePath, *head, *lines, parms, why);
}
}  // namespace

BatchPrintResult PrintBillsInBatch(DbAdo &db, const BatchPrintRequest &r, const BatchPrintFn &print,
                                   const std::function<void(int, int)> &progress)
{
    BatchPrintResult out;
    const QString table = GetOrderTable(r.orderType);
    for (int i = 0; i < r.codes.size(); ++i) {
        const QString &code = r.codes[i];
        if (progress)
            progress(i, int(r.codes.size()));
        clsOrder order;
        order.SetOrderType(r.orderType);
        order.Code = code;
        // A voided bill prints without being counted; a bill printed before prints again
        // only for an administrator when bills print once.
        if (r.printOnce && !r.mayReprint && GetOrderInfo(order, r.orderType, db) && order.FlagE != -1) {
            const int stored = StoredPrintCount(db, r.orderType, code);
            if (stored > 0 || order.FlagE > 0) {
                out.refused << code;
                continue;
            }
        }
        QString why;
        if (!printOne(db, r, code, print, order, &why)) {
            out.failed << (why.isEmpty() ? code : code + QStringLiteral(": ") + why);
            if (!why.isEmpty())
                WriteErrLog(QStringLiteral("dlgFindOrder"), QStringLiteral("PrintOrderList"), code, why);
            continue;
        }
        out.printed << code;
        if (order.FlagE == -1)
            continue;
        QString countWhy;
        if (!CountOrderPrint(db, r.orderType, code, r.man, r.when, &countWhy))
            WriteErrLog(QStringLiteral("dlgFindOrder"), QStringLiteral("PrintOrderList"), code, countWhy);
        if (r.markExecuted && order.FlagE == 0)
            MarkExecutedByPrint(db, table, order.ID);
    }
    return out;
}
