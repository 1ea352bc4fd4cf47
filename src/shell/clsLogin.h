#pragma once
// The operator check of the login window, without the window: the account set's operator
// names, the look-up of a typed name and password in Sys_Users, and the per-user settings
// the window remembers (list source, last name, whether passwords are remembered and the
// scrambled password of each name). Keys start with this run's user name.
//
// Only operator rows log in: a group row (ParentID 0) is not an operator, whatever its name.
// The typed name reaches SQL quoted.

#include <QString>
#include <QStringList>

class DbAdo;

struct LoginCheck
{
    enum Result { Ok, NoUser, BadPassword, Failed };
    Result result = Failed;
    QString name;     // the typed name without surrounding blanks
    QString pwd;      // the password that matched, as typed without surrounding blanks
    QString loginId;  // the operator's ID as decimal text
    QString error;    // why the look-up failed
};

namespace LoginLogic
{
// The setting key of this run's user: user name followed by part.
QString SettingKey(const QString &part);
// The operator names of the account set, by name; *ok false when the query failed.
QStringList AccountUserNames(DbAdo &db, bool *ok = nullptr);
// Adds the column Sys_Users.IsGroup (an account set of an older structure); its outcome is
// of no interest.
void AddIsGroupColumn(DbAdo &db);
// Looks the typed name up and compares the password (both without surrounding blanks, the
// password exactly).
LoginCheck CheckLogin(DbAdo &db, const QString &typedName, const QString &typedPwd);
// The message of a refused check ("" for Ok).
QString CheckMessage(const LoginCheck &c);
// The remembered password of a name as typed ("" when none or unreadable).
QString RememberedPassword(const QString &nameAsTyped);
// Stores the settings of a successful login: the name as typed, the remember flag and the
// password as typed (scrambled), or "" when passwords are not remembered.
void StoreLoginSettings(const QString &nameAsTyped, const QString &pwdAsTyped, bool remember);
}
