#include "TestDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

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
}  // namespace

QString TestDb::SourceDbFolder()
{
    const QString res = qEnvironmentVariable("SPADESK_RESOURCES");
    if (!res.isEmpty() && QFileInfo(res + QStringLiteral("/db/databases.txt")).exists())
        return res + QStringLiteral("/db");
    return qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/db");
}

void TestDb::AddKinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sqlite") << int(Local);
    QTest::newRow("postgres") << int(Server);
}

TestDb::TestDb(int kind) : m_kind(kind)
{
    ResetDbConnSettings();
    if (!QFileInfo::exists(DataFolder() + QStringLiteral("/tmpzq.sys"))) {
        m_error = QStringLiteral("no installation databases: build the installdb target and set SPADESK_DATA_DIR");
        return;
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
        const QString dbDir = SourceDbFolder();
        QString err;
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("tmpzq.sys"), &err);
        const QString name = uniqueDbName();
        if (def.fileName.isEmpty() || !DbSchema::CreateServerDatabase(m_login, dbDir, def, name, &err)) {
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
        DbSchema::DropServerDatabase(m_login, m_name);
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
        RecordsetPtr rs = watch.OpenRecordset(
            "Select Count(*) From pg_stat_activity Where wait_event_type = 'Lock' And datname = current_database()");
        if (rs && rs->RecordCount() == 1 && rs->Value(0).toInt() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}
