/*
 * Keeps the HT_Auth summary row of a document and works out which approval step is due.
 * AddEditAuthList turns the current record into a map of column values, then inserts or updates
 * the row inside one transaction. GetNextFlowStep only reads: first the document's own step table,
 * then OA_FlowDetail for the step's name. Both fall back to the shared connection gDbAdo when the
 * caller gives none.
 */
#include "mdlApproval.h"

#include "Clock.h"
#include "DbAdo.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlOrderStore.h"

#include <QVariantMap>

namespace
{
const QString kModule = QStringLiteral("mdlSystem");

// The record's columns copied into the row: (column, numeric).
const QList<QPair<QString, bool>> &copied()
{
    // The flag picks the conversion in AddEditAuthList: true columns go through Vb::Val and are
    // stored as numbers, false ones as text. The update joins these names into its SQL, so each
    // must be a column of HT_Auth.
    static const QList<QPair<QString, bool>> cols{
        {"cont", false},     {"billman", false},  {"billdate", false}, {"objid", true},    {"filelength", true},
        {"htcode", false},   {"projname", false}, {"billcode", false}, {"filename", false}, {"relpath", false},
        {"filepath", false}, {"fileext", false}};
    return cols;
}
}  // namespace

bool AddEditAuthList(int lOrderType, const QString &strCaption, const QString &strTableName, Recordset &rs, DbAdo *db)
{
    const QString proc = QStringLiteral("AddEditAuthList");
    if (!db)
        db = gDbAdo.get();
    if (!db)
        return false;
    const int orderId = int(Vb::Val(Vb::CStr(rs.Value(QStringLiteral("ID")))));
    QVariantMap values{{QStringLiteral("OrderType"), lOrderType},
                       {QStringLiteral("OrderCaption"), strCaption},
                       {QStringLiteral("TableName"), strTableName},
                       {QStringLiteral("OrderID"), orderId}};
    for (const auto &[col, numeric] : copied()) {
        // A record without a date of its own is dated today.
        if (!rs.HasField(col) && col != QLatin1String("billdate"))
            continue;
        const QString v = rs.HasField(col) ? Vb::CStr(rs.Value(col)) : QString();
        if (numeric)
            values.insert(col, Vb::Val(v));
        else if (col == QLatin1String("billdate") && v.isEmpty())
            values.insert(col, Vb::DateText(QDateTime(Clock::Now().date(), QTime(0, 0))));
        else
            values.insert(col, v);
    }

    auto fail = [&]() {
        WriteErrLog(kModule, proc, QString(), db->LastError());
        return false;
    };
    DbTransaction tr(*db);
    if (!tr.IsActive())
        return fail();
    RecordsetPtr found = db->OpenRecordsetParams(
        QStringLiteral("Select ID From HT_Auth Where OrderID = ? And OrderType = ? Order By ID"), {orderId, lOrderType});
    if (!found)
        return fail();
    // If a document has several rows, the one with the lowest ID is updated, as only the first row
    // is read.
    if (found->Eof()) {
        QList<int> ids;
        if (!InsertNumberedRows(*db, QStringLiteral("HT_Auth"), {values}, ids))
            return fail();
    } else {
        bool ok = false;
        const int newId = GetNewID(*db, QStringLiteral("HT_Auth"), QString(), &ok);
        if (!ok)
            return fail();
        // The existing row is renumbered: Set gives it newId while Where still finds it by the ID
        // just read. The arguments must follow the placeholders: newId, the map's values in key
        // order, then the old ID.
        QStringList sets{QStringLiteral("ID = ?")};
        QVariantList args{newId};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            args << it.value();
        }
        args << Vb::CLng(found->Value(0));
        if (!db->ExecuteSqlParams(QStringLiteral("Update HT_Auth Set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" Where ID = ?"),
                                  args))
            return fail();
    }
    return tr.Commit() || fail();
}

QString GetNextFlowStep(int lFlowObjID, int lObjID, const QString &strFlowTable, int &lStepNo, DbAdo *db)
{
    const QString proc = QStringLiteral("GetNextFlowStep");
    if (!db)
        db = gDbAdo.get();
    // The table name is joined into the SQL text, so it has to pass SqlName::Make first. When this
    // check or the first query fails, lStepNo keeps the caller's value.
    const auto table = SqlName::Make(strFlowTable);
    if (!db || !table) {
        WriteErrLog(kModule, proc, strFlowTable, QStringLiteral("表名无效"));
        return QString();
    }
    // The highest FlowCurNo counts, and among several rows of that step the one with the highest
    // ID.
    RecordsetPtr last = db->OpenRecordsetParams(QStringLiteral("Select Top 1 FlowCurNo, AuthResult From ") + table->text()
                                                    + QStringLiteral(" Where ObjID = ? Order By FlowCurNo Desc, ID Desc"),
                                                {lObjID});
    if (!last) {
        WriteErrLog(kModule, proc, strFlowTable, db->LastError());
        return QString();
    }
    // Step 3 with "通过" gives 3 + 1 = 4; step 3 with another result gives 3 again. The number is
    // set before the name is looked up, so it is valid even when the flow has no such step.
    if (last->Eof())
        lStepNo = 1;
    else
        lStepNo = int(Vb::Val(Vb::CStr(last->Value(0)))) + (Vb::CStr(last->Value(1)) == QStringLiteral("通过") ? 1 : 0);
    RecordsetPtr step = db->OpenRecordsetParams(
        QStringLiteral("Select Name From OA_FlowDetail Where ObjID = ? And OrderNo = ? Order By ID"), {lFlowObjID, lStepNo});
    if (!step) {
        WriteErrLog(kModule, proc, strFlowTable, db->LastError());
        return QString();
    }
    return step->Eof() ? QString() : Vb::CStr(step->Value(0));
}
