#pragma once
// The five connections of the program, the in-memory connection settings they are opened
// with, and the procedures that open them.
//
// Passwords are fixed texts of the system: "wb907" for the configuration and language
// files, "tarvel_580972" for the template and every local account file.
//
// Where a failure ends the program, the procedure throws ProgramEndRequested after its
// message; the shell catches it at its entry and ends the run (tests catch it instead).

#include "DbAdo.h"
#include "RunValues.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

using DbAdoPtr = std::shared_ptr<DbAdo>;

// The connections. Each is replaced by a new object when it is opened again; an object
// that failed to open stays in place, unopened.
extern DbAdoPtr gDbSys;   // configuration database "zqcfg.sys" (always a local file)
extern DbAdoPtr gDbLan;   // language file "zqLan.sys" (only when LanType is 1)
extern DbAdoPtr gDbTemp;  // template account set "tmpzq.sys"
extern DbAdoPtr gDbMng;   // database manager (kind DBType)
extern DbAdoPtr gDbAdo;   // the open account set (kind DBType)

// In-memory connection settings (section "DBSet" of "SysInfo.ini", loaded by the shell).
extern int DBType;        // 0 local file, 1 server
extern QString DBSource;  // server address, or the account file for kind 0
extern QString DBUser;
extern QString DBPwd;     // plain text in memory
extern QString DBProj;    // the manager database on the server
extern QString DBName;    // the account database on the server

// The passwords of the local files.
inline constexpr const char *kSysFilePassword = "wb907";
inline constexpr const char *kAccountFilePassword = "tarvel_580972";

// Thrown where the program ends; reason is for the log and for tests.
class ProgramEndRequested : public std::exception
{
public:
    explicit ProgramEndRequested(QString reason) : m_reason(std::move(reason)), m_what(m_reason.toUtf8()) {}
    const char *what() const noexcept override { return m_what.constData(); }
    QString Reason() const { return m_reason; }

private:
    QString m_reason;
    QByteArray m_what;
};

// Puts the connection settings back to their defaults and releases the five connections
// (tests). The run-mode values gRunInfo and gLanType are facts of gRun() (RunValues.h).
void ResetDbConnSettings();

// The folder that holds "Data": the parent of the program folder when gRunInfo is 1,
// otherwise the program folder.
QString GetDataBaseFolder();
// <data base folder>/Data/<fileName>
QString GetDataFilePath(const QString &fileName);

// The shell's first-run set-up (RunFirstRunSetup), run when the configuration connection
// cannot even be created. Registered by the shell at start-up; none in tests.
void SetFirstRunSetupHandler(std::function<void()> handler);

// Creates a new gDbSys and opens the configuration file; then OpenDbLan. A missing file:
// message and ProgramEndRequested.
bool OpenDbSys();
// Creates a new gDbLan; opens "zqLan.sys" only when gLanType is 1 and the file exists.
bool OpenDbLan();
// Creates a new gDbTemp and opens the template file; a missing file ends the program.
bool OpenDbTemp();
// Puts a new connection into db, set from the connection settings, and opens it. On
// failure "连接失败！" + the connection's LastError is shown and db keeps the unopened object.
// A database that is no account set (an empty or foreign file) is refused the same way.
bool DBAdoConnect(DbAdoPtr &db);

// Why the open database db is not an account set of this program ("" when it is): the
// operator and rights tables must be there; complete also asks for the function tree and
// the account-set mark (a Sys_DBInfo row), as a file restored or imported must have.
QString AccountSetProblem(DbAdo &db, bool complete);
