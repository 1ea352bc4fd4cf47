/*
 * Checks a typed operator name and password against Sys_Users and keeps what the login window
 * remembers. CheckLogin returns a LoginCheck that CheckMessage turns into text; StoreLoginSettings
 * writes the entries that RememberedPassword reads. Their keys start with gShell().WinUserName,
 * which must therefore be set first.
 */
#include "clsLogin.h"

#include "DbAdo.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "ShellValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"

#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlString.h"

using namespace Vb;

QString LoginLogic::SettingKey(const QString &part) { return gShell().WinUserName + part; }

QStringList LoginLogic::AccountUserNames(DbAdo &db, bool *ok)
{
    QStringList names;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By Name"));
    // Tells a failed query from an account set without operators, since both give an empty list.
    if (ok)
        *ok = rs != nullptr;
    if (!rs)
        return names;
    while (!rs->Eof()) {
        names << rs->Fields(QStringLiteral("Name")).Text();
        rs->MoveNext();
    }
    return names;
}

void LoginLogic::AddIsGroupColumn(DbAdo &db)
{
    db.ExecuteSql(QStringLiteral("alter table Sys_Users add IsGroup int Default(0)"), 600);
}

LoginCheck LoginLogic::CheckLogin(DbAdo &db, const QString &typedName, const QString &typedPwd)
{
    LoginCheck c;
    c.name = typedName.trimmed();
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name =") + SqlText(c.name) +
                                       QStringLiteral(" And ParentID<>0"));
    if (!rs) {
        c.result = LoginCheck::Failed;
        c.error = db.LastError();
        return c;
    }
    if (rs->Eof()) {
        c.result = LoginCheck::NoUser;
        return c;
    }
    const QString stored = rs->Fields(QStringLiteral("Pwd")).Value().toString();
    if (!VerifyPassword(stored, typedPwd)) {
        c.result = LoginCheck::BadPassword;
        return c;
    }
    c.result = LoginCheck::Ok;
    c.pwd = typedPwd.trimmed();
    const int id = CLng(rs->Fields(QStringLiteral("ID")).Value());
    c.loginId = QString::number(id);
    // Reached only after the password matched, so a wrong entry never gets here.
    UpgradeStoredPassword(db, id, stored, typedPwd);
    return c;
}

QString LoginLogic::CheckMessage(const LoginCheck &c)
{
    switch (c.result) {
    case LoginCheck::NoUser:
        return QStringLiteral("用户") + c.name + QStringLiteral("不存在！请重新输入");
    case LoginCheck::BadPassword:
        return QStringLiteral("用户") + c.name + QStringLiteral("不存在或者密码错误，输入错误，请重新输入");
    case LoginCheck::Failed:
        return QStringLiteral("不能读取操作员表，请检查帐套！") + (c.error.isEmpty() ? QString() : QStringLiteral("\r") + c.error);
    case LoginCheck::Ok:
        break;
    }
    return QString();
}

QString LoginLogic::RememberedPassword(const QString &nameAsTyped)
{
    // The key holds the name exactly as typed, as StoreLoginSettings writes it: Windows user "ann"
    // and operator "Bob" give "annUserPwdBob".
    const QString stored = ReadSetting(SettingKey(QStringLiteral("UserPwd")) + nameAsTyped, QString()).toString();
    return DecryptString(stored).value_or(QString());
}

void LoginLogic::StoreLoginSettings(const QString &nameAsTyped, const QString &pwdAsTyped, bool remember)
{
    WriteSetting(SettingKey(QStringLiteral("UserName")), nameAsTyped);
    WriteSetting(SettingKey(QStringLiteral("IsSave")), remember ? 1 : 0);
    // Without remember the entry is overwritten with an empty text, so an earlier password of this
    // name is forgotten; entries of other names stay.
    WriteSetting(SettingKey(QStringLiteral("UserPwd")) + nameAsTyped, remember ? EncryptString(pwdAsTyped) : QString());
}
