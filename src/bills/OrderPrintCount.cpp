/*
 * Keeps a print counter per bill and sets the executed mark after a print. CountOrderPrint tries
 * an update, then an insert, then a second update, and each step runs only while the print is
 * still uncounted, so no prior read of the counter is needed.
 */
#include "OrderPrintCount.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"

int StoredPrintCount(DbAdo &db, int orderType, const QString &code)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select PrintCount From JXC_OrderPrint Where OrderType = ? And BillCode = ?"), {orderType, code});
    if (!rs)
        return -1;
    // No row means never printed and gives 0, which keeps it apart from the -1 of a failed read.
    return rs->Eof() ? 0 : Vb::CInt(rs->Value(0));
}

bool CountOrderPrint(DbAdo &db, int orderType, const QString &code, const QString &man, const QDateTime &when, QString *why)
{
    QString err;
    if (!db.ExecuteSqlParams(QStringLiteral("Update JXC_OrderPrint Set PrintCount = PrintCount + 1, PrintMan = ?, PrintDate = ? "
                                            "Where OrderType = ? And BillCode = ?"),
                             {man, when, orderType, code})) {
        // A failed update skips the insert and goes straight to the last update.
        err = db.LastError();
    } else if (db.RowsAffected() > 0) {
        return true;
    } else if (InsertNewIDRow(db, QStringLiteral("JXC_OrderPrint"),
                              {{QStringLiteral("OrderType"), orderType},
                               {QStringLiteral("BillCode"), code},
                               {QStringLiteral("PrintCount"), 1},
                               {QStringLiteral("PrintMan"), man},
                               {QStringLiteral("PrintDate"), when}},
                              QString(), &err)
               != 0) {
        return true;
    }
    // Another station counted its first print meanwhile: count this one on its row.
    if (db.ExecuteSqlParams(QStringLiteral("Update JXC_OrderPrint Set PrintCount = PrintCount + 1 Where OrderType = ? And BillCode = ?"),
                            {orderType, code})
        && db.RowsAffected() > 0)
        return true;
    // Joins the reason kept from the earlier step with the database's latest one.
    if (why)
        *why = err + db.LastError();
    return false;
}

bool MarkExecutedByPrint(DbAdo &db, const QString &table, int id)
{
    const QString name = SqlCheckedName(table);
    // FlagE = 0 in the condition makes a repeated print harmless: the second call matches no row
    // and returns false.
    return !name.isEmpty()
           && db.ExecuteSqlParams(QStringLiteral("Update ") + name + QStringLiteral(" Set FlagE = 1 Where ID = ? And FlagE = 0"), {id})
           && db.RowsAffected() == 1;
}
