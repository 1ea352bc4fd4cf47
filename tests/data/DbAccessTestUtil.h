#pragma once
// Small helpers shared by the database-access tests: the error log's text, and the
// configuration database on either engine (on the server a fresh copy of zqcfg's sources
// that replaces gDbSys for the test and is dropped afterwards).

#include "TestDb.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DbAccessTest
{
// Creates the "Log" folder (the logger never does) so that log lines can be read back.
inline void EnableLog()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
}

// The log as bytes read as Latin-1: enough to find the ASCII procedure names in it.
inline QString LogText()
{
    QFile f(ErrLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

// Runs a statement and reports its error text on failure.
inline bool Exec(DbAdo &db, const QString &sql, QString *error = nullptr)
{
    const bool ok = db.ExecuteSql(sql);
    if (!ok && error)
        *error = sql + QStringLiteral(": ") + db.LastError();
    return ok;
}

// The configuration database of a test on the engine of the test's account set: kind 0
// keeps the installation's zqcfg.sys that TestDb opened; kind 1 makes a server database from
// the same sources and puts it into gDbSys.
class ConfigDb
{
public:
    explicit ConfigDb(const TestDb &env) : m_kind(env.DbKind())
    {
        if (m_kind == TestDb::Local) {
            m_db = gDbSys;
            m_ready = m_db && m_db->IsOpen();
            if (!m_ready)
                m_error = QStringLiteral("gDbSys is not open");
            return;
        }
        if (!TestDb::ServerLoginFromEnv(m_login)) {
            m_error = QStringLiteral("no server");
            return;
        }
        static QAtomicInt seq;
        m_name = QStringLiteral("spadesk_cfg%1_%2").arg(QCoreApplication::applicationPid()).arg(seq.fetchAndAddRelaxed(1) + 1);
        const QString dbDir = TestDb::SourceDbFolder();
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("zqcfg.sys"), &m_error);
        if (def.fileName.isEmpty() || !DbSchema::CreateServerDatabase(m_login, dbDir, def, m_name, &m_error)) {
            m_name.clear();
            return;
        }
        m_db = std::make_shared<DbAdo>();
        m_db->SetDbKind(DbAdo::KindServer);
        m_db->SetDataSource(m_login.DataSource());
        m_db->SetLoginUser(m_login.user);
        m_db->SetPassword(m_login.password);
        m_db->SetDatabaseName(m_name);
        m_ready = m_db->OpenConnection();
        if (!m_ready)
            m_error = m_db->LastError();
        else
            gDbSys = m_db;
    }
    ~ConfigDb()
    {
        if (m_kind == TestDb::Server) {
            if (gDbSys == m_db)
                gDbSys.reset();
            if (m_db)
                m_db->CloseConnection();
            m_db.reset();
            if (!m_name.isEmpty())
                DbSchema::DropServerDatabase(m_login, m_name);
        }
    }
    ConfigDb(const ConfigDb &) = delete;
    ConfigDb &operator=(const ConfigDb &) = delete;

    bool Ready() const { return m_ready; }
    QString Error() const { return m_error; }
    DbAdo &Db() const { return *m_db; }

private:
    int m_kind;
    bool m_ready = false;
    QString m_error;
    QString m_name;
    DbSchema::ServerLogin m_login;
    DbAdoPtr m_db;
};
// The first column of a query's rows as texts, NULL as "<null>".
inline QStringList ColumnTexts(DbAdo &db, const QString &sql)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset(sql);
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << (rs->Value(0).isNull() ? QStringLiteral("<null>") : rs->Value(0).toString());
    return out;
}

// Copies a folder with everything under it (a version's sources to change for a test).
inline bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dest = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir() ? !copyTree(fi.absoluteFilePath(), dest) : !QFile::copy(fi.absoluteFilePath(), dest))
            return false;
    }
    return true;
}

// Adds statements at the end of a file of such sources.
inline bool appendTo(const QString &path, const char *text)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(text) > 0;
}

}  // namespace DbAccessTest

#define CONFIGDB_OPEN(var, env)                        \
    DbAccessTest::ConfigDb var(env);                   \
    do {                                               \
        if (!var.Ready())                              \
            QFAIL(qPrintable(var.Error()));            \
    } while (false)
