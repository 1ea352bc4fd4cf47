/*
 * Verifies operators' passwords and keeps the user and group rows of Sys_Users, together with the
 * Sys_Permission rows that are deleted or copied with them. The password checks go through
 * verifiedOperator, which reads by gDbAdo and hands the found row on to a rights check by ID; the
 * maintenance functions work on the connection they are given. Names are checked before a row is
 * added or renamed, and a new password is hashed before anything is written. Refusals are mostly
 * shown to the user on the spot, while deleting a user and copying rights hand the database's
 * reason back through an error argument. Changes that take several statements run in one
 * transaction.
 */
#include "mdlUsers.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlRights.h"
#include "mdlString.h"

namespace
{
// Log entries written here carry this module name, so look for them under it and not under the
// file's name.
const QString kModule = QStringLiteral("mdlSystem");

void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);
}

// A write that failed: logged and shown with the database's reason.
bool failed(DbAdo &db, const QString &proc, const QString &text)
{
    // The return value is always false, so a caller can log, warn and leave in one return
    // statement.
    WriteErrLog(kModule, proc, QString(), db.LastError());
    warn(text + db.LastError());
    return false;
}

// A default-constructed row means "not found"; callers must test found before they use id or
// stored.
struct UserRow
{
    bool found = false;
    int id = 0;
    QString stored;  // the Pwd column as stored (a hash, or the older scrambled form)
    QString name;    // as stored
};

// The row of that exact name (letter case as the engines compare), an operator's only
// when operatorsOnly (a group can never pass as a person); nothing found with *ok false
// when the query failed.
UserRow findUser(DbAdo &db, const QString &name, bool *ok, bool operatorsOnly = false)
{
    // Two outcomes leave found false: a failed query (*ok false) and no matching row (*ok true).
    // Callers that word their messages differently must test *ok first. Should several rows match,
    // the one with the lowest ID is taken.
    UserRow u;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Pwd, Name From Sys_Users Where Name =") + SqlText(name)
                                       + (operatorsOnly ? QStringLiteral(" And ParentID<>0") : QString())
                                       + QStringLiteral(" Order By ID"));
    *ok = static_cast<bool>(rs);
    if (rs && !rs->Eof()) {
        u.found = true;
        u.id = static_cast<int>(Vb::Val(rs->Value(0).toString()));
        u.stored = rs->Value(1).toString();
        u.name = rs->Value(2).toString().trimmed();
    }
    return u;
}

// A new password's hash; empty after the refusal was shown (too long, or no hash made).
QString newPasswordHash(const QString &password)
{
    // An empty result doubles as the failure signal, so callers stop on it without a message of
    // their own.
    const QString problem = PasswordProblem(password);
    if (!problem.isEmpty()) {
        warn(problem);
        return QString();
    }
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        warn(QStringLiteral("不能保存密码：内存不足，请关闭其他程序后重试！"));
    return hash;
}

// The operator of that name whose password strPwd is; not found after the refusal was shown.
UserRow verifiedOperator(const QString &strUserName, const QString &strPwd)
{
    // With no open connection the result is "not found" and no message is shown, unlike the other
    // failures here.
    DbAdo *db = gDbAdo.get();
    if (!db)
        return UserRow();
    bool ok = false;
    const UserRow u = findUser(*db, strUserName.trimmed(), &ok, true);
    // A failed read is told apart from a wrong password, so a database error is not reported as a
    // mistyped one.
    if (!ok) {
        failed(*db, QStringLiteral("CheckUserPwd"), QStringLiteral("读取用户失败："));
        return UserRow();
    }
    // A missing name and a wrong password share one message, which does not reveal which of the
    // two it was.
    if (!u.found || !VerifyPassword(u.stored, strPwd)) {
        warn(QStringLiteral("用户") + strUserName + QStringLiteral("不存在或者密码错误！请重新输入"));
        return UserRow();
    }
    // Runs only after the password was verified, because the plain text is needed and is known to
    // be right at this point. The returned row still holds the stored value as it was read before
    // this call.
    UpgradeStoredPassword(*db, u.id, u.stored, strPwd);
    return u;
}
}

// The result speaks for the password alone: it can be true while *bAllowed is false. *bAllowed is
// written only after a correct password, with a nonzero lRightID and a pointer given; otherwise it
// keeps the caller's value, so set it beforehand.
bool CheckUserPwd(const QString &strUserName, const QString &strPwd, int lRightID, int lOper, bool *bAllowed)
{
    const UserRow u = verifiedOperator(strUserName, strPwd);
    if (!u.found)
        return false;
    if (lRightID != 0 && bAllowed)
        *bAllowed = IsValidUserOper(u.id, lRightID, lOper);
    return true;
}

// Returns the name of the operator who authorises, or an empty text when refused. The right must
// come from the operator's own permission row: IsValidUserOper is false without one, even where
// the function's template would allow the operation.
QString AuthorisingOperator(const QString &strUserName, const QString &strPwd, int lRightID, int lOper,
                            const QString &deniedText)
{
    // A blank name means the logged-in operator confirms with his own password.
    const QString name = strUserName.trimmed().isEmpty() ? gUserName : strUserName.trimmed();
    const UserRow u = verifiedOperator(name, strPwd);
    if (!u.found)
        return QString();
    if (!IsValidUserOper(u.id, lRightID, lOper)) {
        warn(deniedText);
        return QString();
    }
    // The name as stored is preferred to the typed one, so letter case follows the table.
    return u.name.isEmpty() ? name : u.name;
}

// Adds the authorising name to an operation's text: "X" with "A01" gives "X（授权人：A01）". A blank
// name leaves the text unchanged.
QString AuthorisedOperation(const QString &operation, const QString &authorisedBy)
{
    const QString by = authorisedBy.trimmed();
    return by.isEmpty() ? operation : operation + QStringLiteral("（授权人：") + by + QStringLiteral("）");
}

bool ChangeUserPwd(DbAdo &db, const QString &strUserName, int lPermType, const QString &strOld,
                   const QString &strNew, const QString &strCheck)
{
    bool ok = false;
    const UserRow u = findUser(db, strUserName, &ok);
    if (!ok)
        return failed(db, QStringLiteral("ChangeUserPwd"), QStringLiteral("读取用户失败："));
    if (!u.found) {
        warn(QStringLiteral("用户") + strUserName + QStringLiteral("不存在！"));
        return false;
    }
    // Only lPermType 0 demands the old password; any other value sets a new one without it, so the
    // caller decides who may pass that.
    if (lPermType == 0 && !VerifyPassword(u.stored, strOld)) {
        warn(QStringLiteral("原密码不正确！"));
        return false;
    }
    if (strNew.trimmed() != strCheck.trimmed()) {
        warn(QStringLiteral("校验密码必须和新密码一致！"));
        return false;
    }
    const QString hash = newPasswordHash(strNew);
    if (hash.isEmpty())
        return false;
    if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=?"), {hash, u.id}))
        return failed(db, QStringLiteral("ChangeUserPwd"), QStringLiteral("修改密码失败："));
    // The row was found above, so no affected row is taken to mean that it has gone since.
    if (db.RowsAffected() < 1) {
        warn(QStringLiteral("用户") + strUserName + QStringLiteral("不存在！"));
        return false;
    }
    MsgBox(QStringLiteral("修改密码成功！"), MsgService::OKOnly, MsgService::Information);
    return true;
}

// Compares in code, trimmed and without regard to case, against every row, groups included: "
// admin" collides with "Admin". exceptID is the row being renamed, which may keep its own name; 0
// exempts none.
bool CheckUserName(DbAdo &db, const QString &strName, int exceptID)
{
    const QString name = strName.trimmed();
    if (name.isEmpty()) {
        warn(QStringLiteral("用户名不能为空，请重新输入！"));
        return false;
    }
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Name From Sys_Users"));
    if (!rs)
        return failed(db, QStringLiteral("CheckUserName"), QStringLiteral("读取用户失败："));
    for (; !rs->Eof(); rs->MoveNext()) {
        if (static_cast<int>(Vb::Val(rs->Value(0).toString())) == exceptID && exceptID != 0)
            continue;
        if (rs->Value(1).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            warn(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"));
            return false;
        }
    }
    return true;
}

// Returns the new row's ID, or 0 when refused or failed. strAdded receives the trimmed name as
// stored, and only on success.
int AddUser(DbAdo &db, int lParentID, const QString &strName, const QString &strPwd, const QString &strCheck,
            QString *strAdded)
{
    if (!CheckUserName(db, strName, 0))
        return 0;
    if (strPwd.trimmed() != strCheck.trimmed()) {
        MsgBox(QStringLiteral("校验密码必须和新密码一致！"), MsgService::OKOnly, MsgService::Information);
        return 0;
    }
    const QString hash = newPasswordHash(strPwd);
    if (hash.isEmpty())
        return 0;
    const QString name = strName.trimmed();
    QString error;
    const int id = InsertNewIDRow(db, QStringLiteral("Sys_Users"),
                                  {{QStringLiteral("Name"), name},
                                   {QStringLiteral("UserName"), name},
                                   {QStringLiteral("ParentID"), lParentID},
                                   {QStringLiteral("Pwd"), hash}},
                                  QString(), &error);
    if (id == 0) {
        // Another workstation may have added the name since it was checked: its unique key
        // refused this one.
        bool ok = false;
        // ok is not examined: if this lookup fails too, found stays false and the insert's own
        // error, already held in error, is shown.
        if (findUser(db, name, &ok).found)
            warn(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"));
        else
            warn(QStringLiteral("增加用户失败：") + error);
        return 0;
    }
    if (strAdded)
        *strAdded = name;
    return id;
}

bool RenameUser(DbAdo &db, int lID, const QString &strNewName)
{
    if (!CheckUserName(db, strNewName, lID))
        return false;
    const QString name = strNewName.trimmed();
    if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set Name=?, UserName=? Where ID=?"), {name, name, lID}))
        return failed(db, QStringLiteral("RenameUser"), QStringLiteral("重命名失败："));
    if (db.RowsAffected() < 1) {
        warn(QStringLiteral("重命名失败：该用户已不存在！"));
        return false;
    }
    return true;
}

// Numbers the rows by their place in the list, from 1: {7, 3, 9} gives ID 7 order 1, ID 3 order 2
// and ID 9 order 3. A failure leaves before Commit, so a partial order is not committed.
bool SaveUserOrder(DbAdo &db, const QList<int> &ids)
{
    DbTransaction tr(db);
    for (int i = 0; i < ids.size(); ++i)
        if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set OrderNo=? Where ID=?"), {i + 1, ids.at(i)}))
            return failed(db, QStringLiteral("SaveUserOrder"), QStringLiteral("保存顺序失败："));
    if (!tr.Commit())
        return failed(db, QStringLiteral("SaveUserOrder"), QStringLiteral("保存顺序失败："));
    return true;
}

// The && chain reaches Commit only when both deletes succeeded. No message is shown; the caller
// gets the reason in error. An ID without a row still counts as success, as affected rows are not
// checked.
bool DeleteUser(DbAdo &db, int lID, QString *error)
{
    DbTransaction tr(db);
    // The rights rows go with the operator, so a later operator with the same number
    // starts with none.
    const bool ok = db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Permission Where UserID=?"), {lID})
                    && db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Users Where ID=?"), {lID}) && tr.Commit();
    if (!ok) {
        if (error)
            *error = db.LastError();
        WriteErrLog(kModule, QStringLiteral("DeleteUser"), QString::number(lID), db.LastError());
    }
    return ok;
}

// Only sets the flag for the listed IDs; it does not clear it on rows left out.
bool UpdateGroupFlags(DbAdo &db, const QList<int> &groupIDs)
{
    DbTransaction tr(db);
    for (int id : groupIDs)
        if (!db.ExecuteSqlParams(QStringLiteral("Update Sys_Users Set IsGroup=1 Where ID=?"), {id}))
            return failed(db, QStringLiteral("UpdateGroupFlags"), QStringLiteral("更新分组信息失败："));
    if (!tr.Commit())
        return failed(db, QStringLiteral("UpdateGroupFlags"), QStringLiteral("更新分组信息失败："));
    return true;
}

// Replaces the user's rights instead of merging them: his own rows go first, then the group's are
// copied under his ID. Copying from a group without rows therefore leaves him none, and the
// function templates apply again.
bool CopyGroupPermissions(DbAdo &db, int lGroupID, int lUserID, QString *error)
{
    DbTransaction tr(db);
    const bool ok =
        db.ExecuteSqlParams(QStringLiteral("Delete From Sys_Permission Where UserID=?"), {lUserID})
        && db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                              "Select ?, RoleID, PermString From Sys_Permission Where UserID=? Order By ID"),
                               {lUserID, lGroupID})
        && tr.Commit();
    if (!ok) {
        if (error)
            *error = db.LastError();
        WriteErrLog(kModule, QStringLiteral("ProcPermCopyPaste"), QString(), db.LastError());
    }
    return ok;
}

// Only decides and explains; the deletion is left to the caller. Level 1 is tested first, so the
// root gets its own message even when it has children. The "Admin" test is exact, including letter
// case.
bool CanDeleteUserNode(int level, bool hasChildren, const QString &text, bool bAllow)
{
    if (level == 1) {
        warn(QStringLiteral("根目录不能删除！"));
        return false;
    }
    if (level == 0 || hasChildren || !bAllow) {
        warn(QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\r\r"));
        return false;
    }
    if (text == QLatin1String("Admin")) {
        warn(QStringLiteral("系统管理员不能删除!\r\r"));
        return false;
    }
    return true;
}
