/*
 * Collects one bill type's template names, trimmed and without blank entries.
 */
#include "OrderDftRpt.h"

#include "DbAdo.h"
#include "VbRuntime.h"
#include "mdlFile.h"

QStringList OrderDftRptFiles(DbAdo &config, int orderType, const QString &owner)
{
    QStringList files;
    RecordsetPtr rs = config.OpenRecordsetParams(
        QStringLiteral("Select FileName From OrderDftRpt Where ObjID = ? Order By OrderNo, ID"), {orderType});
    if (!rs)
        WriteErrLog(owner, QStringLiteral("LoadOrderDftRpt"), QString(), config.LastError());
    // Testing rs here lets a failed query fall through to the empty list after it was logged.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString file = Vb::CStr(rs->Value(0)).trimmed();
        if (!file.isEmpty())
            files << file;
    }
    return files;
}
