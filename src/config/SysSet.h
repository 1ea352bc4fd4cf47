#pragma once
// The stores behind the system options: named settings, the account set's business options
// (Pub_ParmSet), the connection section "DBSet" of "SysInfo.ini" and the colour rules.
//
// One save writes what the options window loaded and nothing else: first every business
// option (and the colour rules) in one transaction on the account connection, then the
// connection section, then the named settings; then the loaders read the stores again. A
// failure stops the save where it happened, is logged, and comes back as a message for the
// user; the database part is then undone as a whole.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// What the options need of the shell, whose loaders lie above this layer. Registered at
// start-up; a missing hook is passed over.
struct SysSetHooks
{
    std::function<void()> LoadSysSetting;  // the named settings into the run's values
    std::function<void()> LoadDBSetting;   // section "DBSet" into the connection settings
};
SysSetHooks &gSysSetHooks();

// One value to store.
struct SysSetWrite
{
    enum Store { Setting, Parameter, DBSet };
    Store store = Setting;
    QString name;
    QVariant value;
};

// Writes the values (parameters and inTransaction, when given, inside one transaction on
// gDbAdo; then "DBSet"; then the settings) and reloads every store. False with *message
// when something could not be written; nothing of the database part stays then.
bool SaveSysSetWrites(const QList<SysSetWrite> &writes, const std::function<bool()> &inTransaction,
                      QString *message);

// The settings, the business options and the connection settings read again.
void ReloadSysSetStores();

// The section "DBSet" of "SysInfo.ini" (bound to the program folder's file when unbound).
QString ReadDBSet(const QString &key, const QString &defaultValue);

// The connection test: logs in to the server's maintenance database and looks for the
// project database (its name trimmed). Server and password are used exactly as they are
// stored; the user name trimmed. A server that does not answer is given up after
// timeoutSeconds. *detail: the connection's error text when the login failed.
enum class ServerTestResult { ServerFailed, DatabaseMissing, Connected };
inline constexpr int kServerTestTimeout = 5;
ServerTestResult TestServerLogin(const QString &server, const QString &user, const QString &password,
                                 const QString &dbName, QString *detail = nullptr,
                                 int timeoutSeconds = kServerTestTimeout);
