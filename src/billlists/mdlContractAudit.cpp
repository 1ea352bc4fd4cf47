/*
 * Joins the document templates with one project's audit rows, decides which of them need approval,
 * and writes reviews and the finished state. AuditListSql and AuditListParams belong together;
 * FirstUnapproved walks their result through NeedsApproval and stops at the first row that blocks.
 * AuditRow and CompleteProject each work inside one transaction and return before Commit on a
 * refusal, which drops what they had written. User messages travel back through error, while
 * failures of the database are also logged.
 */
#include "mdlContractAudit.h"

#include "DbAdo.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlFile.h"

namespace
{
const QString kModule = QStringLiteral("mdlContractAudit");

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool failDb(QString *error, DbAdo &db, const QString &proc)
{
    WriteErrLog(kModule, proc, QString(), db.LastError());
    return fail(error, QStringLiteral("保存审核结果失败，没有修改任何内容，请稍后再试！"));
}
}  // namespace

bool LoadAuditProject(DbAdo &db, int id, AuditProject &project)
{
    if (id <= 0)
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID, Code, Name, GCType From HTB Where ID=?"), {id});
    if (!rs || rs->Eof())
        return false;
    project.id = int(Vb::Val(rs->Fields(QStringLiteral("ID")).Text()));
    project.code = rs->Fields(QStringLiteral("Code")).Text();
    project.name = rs->Fields(QStringLiteral("Name")).Text();
    project.gcType = rs->Fields(QStringLiteral("GCType")).Text();
    return true;
}

QString AuditListSql()
{
    // The project filter sits inside the subquery so that a template without audit rows still
    // comes out once, with null audit fields; the same test in an outer Where would drop it.
    return QStringLiteral(
        "SELECT T.AuthRequire, T.OrderType, T.OrderCaption, T.NeedAuth, A.ID, A.OrderNo, A.OrderID, A.ObjID, A.DBInputID,"
        " A.HTCode, A.ProjName, A.Cont, A.TableName, A.BillCode, A.FlowCurStep, A.FlowState, A.AuthMan, A.BillMan,"
        " A.BillDate, A.AuthDate, A.AuthResult, A.AuthMemo, A.FileName, A.RelPath, A.FilePath, A.FileExt, A.FileLength"
        " FROM HT_AUTHTemp AS T LEFT JOIN (Select * From HT_Auth Where ObjID=? Or HTCode=?) AS A"
        " ON T.OrderType = A.OrderType Order By T.OrderNo, T.ID, A.ID");
}

// The order is fixed by the statement: id fills ObjID=?, code fills HTCode=?.
QVariantList AuditListParams(const AuditProject &project) { return {project.id, project.code}; }

bool NeedsApproval(const AuditProject &project, const QString &caption, int needAuth)
{
    // Only needAuth 1 asks for approval, and one caption is then exempt by project type: a 管线
    // project skips 罐清洗 but needs 管线表, while any other gcType, empty included, has it the other
    // way round.
    if (needAuth != 1)
        return false;
    if (project.gcType == QStringLiteral("管线"))
        return caption != QStringLiteral("罐清洗");
    return caption != QStringLiteral("管线表");
}

QString FirstUnapproved(DbAdo &db, const AuditProject &project, bool *ok)
{
    *ok = false;
    // An empty return has two meanings, so callers must test ok first: false is a failed query,
    // true is a list with nothing left to approve.
    RecordsetPtr rs = db.OpenRecordsetParams(AuditListSql(), AuditListParams(project));
    if (!rs)
        return QString();
    *ok = true;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString caption = rs->Fields(QStringLiteral("OrderCaption")).Text();
        // A kind with several audit rows needs 同意 on each of them, and a kind with none blocks
        // too. A blocking row without a caption returns one space, because an empty string would
        // read as "nothing blocks"; CompleteProject trims it for the message.
        if (NeedsApproval(project, caption, int(Vb::Val(rs->Fields(QStringLiteral("NeedAuth")).Text())))
            && rs->Fields(QStringLiteral("AuthResult")).Text() != QStringLiteral("同意"))
            return caption.isEmpty() ? QStringLiteral(" ") : caption;
    }
    return QString();
}

bool AuditRow(DbAdo &db, int auditId, const QString &docTable, int orderId, const QString &result,
              const QString &operatorName, const QDateTime &when, QString *error)
{
    if (auditId <= 0)
        return fail(error, QStringLiteral("该项目还没有这项资料的审核记录，不能审核！"));
    // A placeholder cannot stand for a table name, so the name is joined into the statement as
    // text and has to pass SqlCheckedName first.
    const QString table = SqlCheckedName(docTable);
    if (table.isEmpty() || orderId <= 0)
        return fail(error, QStringLiteral("审核记录没有对应的资料，不能审核！"));
    DbTransaction tx(db);
    if (!tx.IsActive())
        return failDb(error, db, QStringLiteral("AuditRow"));
    const QString sets = QStringLiteral(" Set AuthResult=?, AuthMan=?, AuthDate=? Where ID=?");
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + table + sets, {result, operatorName, when, orderId}))
        return failDb(error, db, QStringLiteral("AuditRow"));
    // An Update that matches no row still succeeds, so only the count shows that the document is
    // gone.
    if (db.RowsAffected() != 1)
        return fail(error, QStringLiteral("审核的资料已被删除，请重新选择项目后再审核！"));
    if (!db.ExecuteSqlParams(QStringLiteral("Update HT_Auth") + sets, {result, operatorName, when, auditId}))
        return failDb(error, db, QStringLiteral("AuditRow"));
    // Returning here also gives up the document update made above, since tx is not committed.
    if (db.RowsAffected() != 1)
        return fail(error, QStringLiteral("审核记录已被删除，请重新选择项目后再审核！"));
    if (!tx.Commit())
        return failDb(error, db, QStringLiteral("AuditRow"));
    return true;
}

bool CompleteProject(DbAdo &db, const AuditProject &project, QString *blocking, QString *error)
{
    if (blocking)
        blocking->clear();
    if (project.id <= 0)
        return fail(error, QStringLiteral("还未选择项目，请先选择项目！"));
    DbTransaction tx(db);
    if (!tx.IsActive())
        return failDb(error, db, QStringLiteral("CompleteProject"));
    // Claims the project first, so that a review withdrawn meanwhile is seen below.
    if (!db.ExecuteSqlParams(QStringLiteral("Update HTB Set WGState='完工' Where ID=?"), {project.id}))
        return failDb(error, db, QStringLiteral("CompleteProject"));
    if (db.RowsAffected() != 1)
        return fail(error, QStringLiteral("该项目已被删除！"));
    bool ok = false;
    // Runs on the same db and so inside the open transaction; if a document blocks, the 完工 written
    // above is given up with it.
    const QString first = FirstUnapproved(db, project, &ok);
    if (!ok)
        return failDb(error, db, QStringLiteral("CompleteProject"));
    if (!first.isEmpty()) {
        if (blocking)
            *blocking = first;
        return fail(error, QStringLiteral("[") + first.trimmed() + QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！"));
    }
    if (!tx.Commit())
        return failDb(error, db, QStringLiteral("CompleteProject"));
    return true;
}
