#pragma once
// Who has a local database file open. SQLite holds no lock while a connection is idle, so a
// file can be replaced under a workstation that goes on reading the old one; a restore must
// know that nobody has the file open. Every connection to a file holds a shared lock on its
// users file (".<file name>-users", hidden beside it) while it is open, and a restore holds
// it exclusively while it replaces the file: neither gets in while the other holds it. The
// locks are the system's open file description locks, so that connections of one process
// count one by one and one closing does not drop another's; a lock ends with its process.
// The users file is removed by the last one to let go.
//
// Only a lock really taken counts: a users file that cannot be opened (another system user's,
// read-only for a restore, a folder in its place) or a file system without such locks is a
// refusal, with the reason. The users file takes the permissions of the database file (its
// owner's always), so that workstations of different system users who may open the database
// share its lock; a shared lock needs only to read it.

#include <QString>

class FileUsers
{
  public:
    enum Result { Held, Busy, Unavailable };

    FileUsers() = default;
    ~FileUsers() { Release(); }
    FileUsers(const FileUsers &) = delete;
    FileUsers &operator=(const FileUsers &) = delete;

    // Takes the users lock of databaseFile, shared (a connection) or exclusive (a restore);
    // Busy when someone else holds it the other way (or at all, for exclusive), Unavailable
    // when the lock cannot be had here (Problem says why): then nothing is held.
    Result Take(const QString &databaseFile, bool exclusive);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // Why the last Take was Unavailable, in the user's words naming the users file.
    QString Problem() const { return m_problem; }

    static QString UsersFile(const QString &databaseFile);

  private:
    int m_fd = -1;
    QString m_path;
    QString m_problem;
};
