#include "TestDb.h"

#include "PasswordHash.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace
{
QAtomicInt g_seq;

QString uniqueDbName()
{
    return QStringLiteral("spadesk_t%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(g_seq.fetchAndAddRelaxed(1) + 1)
        .arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QLatin1Char('0'));
}
// One session on the server's maintenance database for the whole program: the test cases
// of a program make and drop a database each, and a new session costs the server a process.
// A session a test ended (or a server restarted) is opened again once.
class AdminSession
{
public:
    template <typename Fn> bool Run(const DbSchema::ServerLogin &login, QString *error, Fn fn)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_db || !m_db->Database().isOpen() || !sameLogin(login)) {
                close();
                m_db = std::make_unique<DbAdo>();
                m_login = login;
                if (!DbSchema::OpenServerAdmin(*m_db, login, error)) {
                    close();
                    return false;
                }
                if (!m_closeAtExit) {
                    qAddPostRoutine([] { Admin().close(); });
                    m_closeAtExit = true;
                }
            }
            if (fn(*m_db))
                return true;
            if (alive())
                return false;  // refused by the server, not a session lost
            close();
        }
        return false;
    }

    static AdminSession &Admin()
    {
        static AdminSession s;
        return s;
    }

private:
    bool sameLogin(const DbSchema::ServerLogin &l) const
    {
        return l.host == m_login.host && l.port == m_login.port && l.user == m_login.user
               && l.password == m_login.password;
    }

    bool alive() const
    {
        QSqlQuery q(m_db->Database());
        return q.exec(QStringLiteral("SELECT 1"));
    }

    void close()
    {
        if (m_db)
            m_db->CloseConnection();
        m_db.reset();
    }

    std::unique_ptr<DbAdo> m_db;
    DbSchema::ServerLogin m_login;
    bool m_closeAtExit = false;
};
} // namespace

QString TestDb::SourceDbFolder()
{
    const QString res = qEnvironmentVariable("SPADESK_RESOURCES");
    if (!res.isEmpty() && QFileInfo(res + QStringLiteral("/db/databases.txt")).exists())
        return res + QStringLiteral("/db");
    return qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/db");
}

QString TestDb::PreviousReleaseFolder()
{
    return QDir(qEnvironmentVariable("SPADESK_RESOURCES") +
                QStringLiteral("/../tests/data/previous-release/db"))
        .absolutePath();
}

bool TestDb::KindWanted(int kind)
{
    // A program that ctest runs once per engine is told which one.
    const QByteArray only = qgetenv("SPADESK_TEST_KIND");
    return only.isEmpty() || only == (kind == Local ? "sqlite" : "postgres");
}

void TestDb::AddKinds()
{
    QTest::addColumn<int>("kind");
    if (KindWanted(Local))
        QTest::newRow("sqlite") << int(Local);
    if (KindWanted(Server))
        QTest::newRow("postgres") << int(Server);
}

namespace
{
// Drops what a database built by the current loader records of its sources: versions made
// before those records had none.
bool dropShippedRecords(DbAdo &db, QString *error)
{
    for (const char *t : {"Sys_Shipped", "Sys_Upgrade"})
        if (db.TableExists(QString::fromLatin1(t)) &&
            !db.ExecuteSql(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t))) {
            *error = db.LastError();
            return false;
        }
    return true;
}

// Builds the configuration database and account-set template from the sources in madeBy
// into target.
bool buildFrom(const QString &madeBy, const QString &target, QString *error)
{
    QDir().mkpath(target);
    for (const char *file : {"zqcfg.sys", "tmpzq.sys"}) {
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(madeBy, QString::fromLatin1(file), error);
        const QString path = target + QLatin1Char('/') + def.fileName;
        if (def.fileName.isEmpty() || !DbSchema::BuildLocalFile(madeBy, def, path, error))
            return false;
        DbAdo db;
        db.SetDataSource(path);
        db.SetPassword(def.password);
        if (!db.OpenConnection() || !dropShippedRecords(db, error))
            return false;
    }
    return true;
}

// What the files built from madeBy depend on: its sources and the loader that builds them
// (the installation databases are made again whenever the loader changes).
QString buildKey(const QString &madeBy)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *file : {"zqcfg.sys", "tmpzq.sys"}) {
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(madeBy, QString::fromLatin1(file), nullptr);
        hash.addData(DbSchema::SourceHash(madeBy, def).toUtf8());
    }
    const QFileInfo loader(qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/tmpzq.sys"));
    hash.addData(QByteArray::number(loader.lastModified().toMSecsSinceEpoch()));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The files built from other sources, once for every test program of a run: building them
// is most of the time of a test that opens such a set. They are kept beside the
// installation databases under a name of what they depend on, built under a lock and moved
// into place whole, so a program finds them complete or builds them itself.
QString builtFrom(const QString &madeBy, QString *error)
{
    static QHash<QString, QString> built;
    static QTemporaryDir own;
    if (built.contains(madeBy))
        return built.value(madeBy);
    const QString shared = qEnvironmentVariable("SPADESK_DATA_DIR");
    QString target;
    if (!shared.isEmpty() && QFileInfo(shared).isDir()) {
        const QString folder = QDir(shared).absoluteFilePath(QStringLiteral("../built-from"));
        QDir().mkpath(folder);
        const QString key = buildKey(madeBy);
        target = folder + QLatin1Char('/') + key;
        QLockFile lock(target + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(300000)) {
            *error = QStringLiteral("cannot lock ") + target;
            return QString();
        }
        if (!QFileInfo::exists(target + QStringLiteral("/tmpzq.sys"))) {
            const QString part = target + QStringLiteral(".part");
            QDir(part).removeRecursively();
            QDir(target).removeRecursively();
            if (!buildFrom(madeBy, part, error) || !QDir().rename(part, target)) {
                QDir(part).removeRecursively();
                return QString();
            }
        }
    } else {
        target = own.filePath(QString::number(built.size()));
        if (!buildFrom(madeBy, target, error))
            return QString();
    }
    built.insert(madeBy, target);
    return target;
}
} // namespace

TestDb::TestDb(int kind) : m_kind(kind)
{
    open(QString());
}

TestDb::TestDb(int kind, const QString &madeBy) : m_kind(kind)
{
    open(madeBy);
}

void TestDb::open(const QString &madeBy)
{
    const int kind = m_kind;
    ResetDbConnSettings();
    // Operators' passwords are hashed at the light cost also in a program that never resets
    // the run state (a test of the cost itself sets the real one after the fixture).
    UseLightPasswordHashing(true);
    if (!QFileInfo::exists(DataFolder() + QStringLiteral("/tmpzq.sys"))) {
        m_error =
            QStringLiteral("no installation databases: build the installdb target and set SPADESK_DATA_DIR");
        return;
    }
    if (!madeBy.isEmpty()) {
        QString err;
        const QString files = builtFrom(madeBy, &err);
        for (const QString &f : {QStringLiteral("zqcfg.sys"), QStringLiteral("tmpzq.sys")}) {
            QFile::remove(DataFolder() + QLatin1Char('/') + f);
            if (files.isEmpty() ||
                !QFile::copy(files + QLatin1Char('/') + f, DataFolder() + QLatin1Char('/') + f)) {
                m_error =
                    QStringLiteral("cannot make the installation of ") + madeBy + QStringLiteral(": ") + err;
                return;
            }
            QFile::setPermissions(DataFolder() + QLatin1Char('/') + f, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    if (kind == Local) {
        QDir().mkpath(Path(QStringLiteral("Work")));
        m_name = Path(QStringLiteral("Work/spadeskData.sys"));
        if (!QFile::copy(DataFolder() + QStringLiteral("/tmpzq.sys"), m_name)) {
            m_error = QStringLiteral("cannot copy tmpzq.sys to ") + m_name;
            return;
        }
        QFile::setPermissions(m_name, QFile::permissions(m_name) | QFile::WriteOwner | QFile::WriteUser);
        DBType = 0;
        DBSource = m_name;
        DBName.clear();
        DBPwd.clear();
    } else {
        if (!ServerTest::LoginFromEnv(m_login)) {
            m_error = QStringLiteral("SPADESK_PG_HOST is not set: no PostgreSQL test cluster");
            m_noServer = true;
            return;
        }
        const QString dbDir = madeBy.isEmpty() ? SourceDbFolder() : madeBy;
        QString err;
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("tmpzq.sys"), &err);
        const QString name = uniqueDbName();
        if (def.fileName.isEmpty()
            || !AdminSession::Admin().Run(m_login, &err, [&](DbAdo &admin) {
                   return DbSchema::CreateServerDatabase(admin, m_login, dbDir, def, name, &err);
               })) {
            m_error = QStringLiteral("cannot make the server account set: ") + err;
            return;
        }
        m_name = name;
        DBType = 1;
        DBSource = m_login.DataSource();
        DBUser = m_login.user;
        DBPwd = m_login.password;
        DBName = name;
    }

    m_db = Connect();
    if (!m_db) {
        m_error = QStringLiteral("cannot open the account set ") + m_name;
        return;
    }
    if (!madeBy.isEmpty() && kind == Server && !dropShippedRecords(*m_db, &m_error))
        return;
    gDbAdo = m_db;
    try {
        if (!OpenDbSys()) {
            m_error = QStringLiteral("cannot open zqcfg.sys: ") + (gDbSys ? gDbSys->LastError() : QString());
            return;
        }
    } catch (const ProgramEndRequested &e) {
        m_error = e.Reason();
        return;
    }
    msg.Clear();
    m_ready = true;
}

TestDb::~TestDb()
{
    if (m_db)
        m_db->CloseConnection();
    m_db.reset();
    ResetDbConnSettings();
    if (m_kind == Server && !m_name.isEmpty())
        AdminSession::Admin().Run(m_login, nullptr,
                                  [&](DbAdo &admin) { return DbSchema::DropServerDatabase(admin, m_name); });
}

DbAdoPtr TestDb::Connect() const
{
    auto db = std::make_shared<DbAdo>();
    db->SetDbKind(m_kind);
    if (m_kind == Local) {
        db->SetDataSource(m_name);
        db->SetPassword(QString::fromLatin1(kAccountFilePassword));
    } else {
        db->SetDataSource(m_login.DataSource());
        db->SetLoginUser(m_login.user);
        db->SetPassword(m_login.password);
        db->SetDatabaseName(m_name);
    }
    if (!db->OpenConnection())
        return nullptr;
    return db;
}

bool TestDb::WaitForLockWait(DbAdo &watch, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        RecordsetPtr rs = watch.OpenRecordset("Select Count(*) From pg_stat_activity Where wait_event_type = "
                                              "'Lock' And datname = current_database()");
        if (rs && rs->RecordCount() == 1 && rs->Value(0).toInt() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}
