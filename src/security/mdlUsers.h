#pragma once
// Operators and operator groups (table Sys_Users: a row with ParentID 0 is a group, the
// others belong to the row their ParentID names) and the writes on them: the supervisor's
// name-and-password check, password change, adding, renaming, reordering and deleting
// operators, the group flags, and copying a group's rights onto an operator.
//
// Every write reports success only when the database took it; the callers change their
// trees and lists only afterwards. Names are trimmed, must not be empty and must be unique
// without regard to letter case. Passwords are stored as salted hashes (PasswordHash.h):
// they are compared without surrounding blanks, may hold any character and are at most as
// long as the login box takes.

#include <QList>
#include <QString>

class DbAdo;

// True when an operator (never a group) of that name exists and strPwd is his password,
// both without surrounding blanks as the login takes them (the same message for an
// unknown name and a wrong password). With lRightID not 0 and a match, *bAllowed is
// whether his own row allows the operation (templates are not consulted).
bool CheckUserPwd(const QString &strUserName, const QString &strPwd, int lRightID, int lOper, bool *bAllowed);

// An operator authorises with his name and password what the one logged in may not do alone
// (a box that asks for them checks the operator named, whoever types): the name (the
// operator logged in when left empty) and password must verify as CheckUserPwd's, and his
// own row must allow lOper of lRightID. Returns his name as stored; empty after the refusal
// was shown: CheckUserPwd's for a name or password that does not verify, deniedText for an
// operator without the right.
QString AuthorisingOperator(const QString &strUserName, const QString &strPwd, int lRightID, int lOper,
                            const QString &deniedText);

// How the log and a stored line name the operator whose password authorised an operation,
// beside the operator logged in: "删除单据B1（授权人：Admin）"; the operation alone without one.
QString AuthorisedOperation(const QString &operation, const QString &authorisedBy);

// The change-password dialog's OK: lPermType 1 (the administrator) skips the old password.
// Shows the refusal or "修改密码成功！"; true when the new password was stored.
bool ChangeUserPwd(DbAdo &db, const QString &strUserName, int lPermType, const QString &strOld,
                   const QString &strNew, const QString &strCheck);

// Checks an operator or group name; false after the warning. exceptID: the row being
// renamed (0 for a new one).
bool CheckUserName(DbAdo &db, const QString &strName, int exceptID);

// The add dialog's OK: adds an operator below lParentID (0: a group). Returns the new ID
// (0 after a refusal or failure, which are shown); *strAdded gets the trimmed name.
int AddUser(DbAdo &db, int lParentID, const QString &strName, const QString &strPwd, const QString &strCheck,
            QString *strAdded = nullptr);

// Renames an operator or group. True when stored.
bool RenameUser(DbAdo &db, int lID, const QString &strNewName);

// Stores OrderNo 1, 2, ... for the rows in the order given (siblings after a move), in one
// transaction.
bool SaveUserOrder(DbAdo &db, const QList<int> &ids);

// Deletes an operator with his rights rows, in one transaction. True when both went.
bool DeleteUser(DbAdo &db, int lID, QString *error = nullptr);

// Marks the rows as groups (IsGroup 1). True when stored.
bool UpdateGroupFlags(DbAdo &db, const QList<int> &groupIDs);

// Replaces all rights rows of lUserID by copies of lGroupID's rows, in one transaction.
bool CopyGroupPermissions(DbAdo &db, int lGroupID, int lUserID, QString *error = nullptr);

// The check of an operator's delete: shows the refusal and returns false when the row may
// not be deleted here (a group, a row with operators below it, "Admin").
bool CanDeleteUserNode(int level, bool hasChildren, const QString &text, bool bAllow);
