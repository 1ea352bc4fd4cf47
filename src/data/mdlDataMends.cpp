#include "mdlDataMends.h"

#include "DbAdo.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "mdlFile.h"

namespace
{
const char kOwner[] = "mdlSystem";

// The record table is made with the version's records; a set without it is not yet brought
// to this version, and the mend waits for the next opening.
bool recorded(DbAdo &db, const QString &key, bool *known)
{
    *known = db.TableExists(QStringLiteral("Sys_Upgrade"));
    if (!*known)
        return false;
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select DbKey From Sys_Upgrade Where DbKey = ?"), {key});
    *known = rs != nullptr;
    return rs && !rs->Eof();
}

bool fail(DbAdo &db, const QString &proc)
{
    WriteErrLog(QString::fromLatin1(kOwner), proc, QString(), db.LastError());
    return false;
}
} // namespace

bool MendMemberGradeDiscounts(DbAdo &db)
{
    const QString key = MemberGradeDiscountMendKey();
    const QString proc = QStringLiteral("MendMemberGradeDiscounts");
    bool known = false;
    if (recorded(db, key, &known))
        return true;
    if (!known)
        return fail(db, proc);
    DbTransaction trans(db);
    const QString grade = QStringLiteral("From Mem_Grade G Where G.Name = Member.MemGrade");
    const QString sql =
        QStringLiteral("Update Member Set YHAgio = (Select Min(G.Agio) ") + grade +
        QStringLiteral(") Where Coalesce(YHAgio, 1) = 1 And (Select Count(*) ") + grade +
        QStringLiteral(") = 1 And (Select Min(G.Agio) ") + grade + QStringLiteral(") Between 0.01 And 0.99");
    if (!trans.IsActive() || !db.ExecuteSql(sql) ||
        !db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Upgrade (DbKey, SourceHash) Values (?, ?)"),
                             {key, QStringLiteral("done")}) ||
        !trans.Commit())
        return fail(db, proc);
    return true;
}

void MendAccountData(DbAdo &db)
{
    MendMemberGradeDiscounts(db);
    // Not recorded as made: a PIN stored as typed (restored from an old backup, or written by
    // an earlier version on another workstation) is hashed at whichever opening finds it.
    HashStoredMemberPins(db);
}
