#include "UpgradeTurn.h"

#include "DbAdo.h"
#include "FileUsers.h"

#include <QFile>
#include <QSqlQuery>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The byte of the users file the turn locks: far from the byte the users' own lock takes.
constexpr off_t kTurnByte = 1024;
// The advisory lock of the turn, one per database (the server keeps such locks by database).
const char kTurnLock[] = "7301955407";
} // namespace

UpgradeTurn::UpgradeTurn(DbAdo &db) : m_db(db)
{
    if (db.DbKind() == DbAdo::KindServer) {
        QSqlQuery q(db.Database());
        m_server = q.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(QLatin1String(kTurnLock)));
        return;
    }
    // The users file is there while the connection holds its share of it.
    const QByteArray path = QFile::encodeName(FileUsers::UsersFile(db.DataSource()));
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kTurnByte;
    fl.l_len = 1;
    int rc;
    while ((rc = fcntl(fd, F_OFD_SETLKW, &fl)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

UpgradeTurn::~UpgradeTurn()
{
    if (m_server) {
        QSqlQuery q(m_db.Database());
        q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(QLatin1String(kTurnLock)));
    }
    if (m_fd >= 0)
        ::close(m_fd); // the lock goes with the file's description
}
