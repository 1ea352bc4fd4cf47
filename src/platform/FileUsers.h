#pragma once
// Who has a local database file open. SQLite holds no lock while a connection is idle, so a
// file can be replaced under a workstation that goes on reading the old one; a restore must
// know that nobody has the file open. Every connection to a file holds a shared lock on its
// users file (".<file name>-users", hidden beside it) while it is open, and a restore holds
// it exclusively while it replaces the file: neither gets in while the other holds it. The
// locks are the system's open file description locks, so that connections of one process
// count one by one and one closing does not drop another's; a lock ends with its process.
// The users file is removed by the last one to let go, who learns that it is the last by
// holding the lock exclusively for a moment. A restore marks its hold with a second lock that
// nobody else takes, so that an opening (or a restore) that meets the lock held exclusively
// waits out a closing's moment and is refused only by a restore.
//
// One file has one lock whatever name reaches it: a name that is a symbolic link (or lies in a
// linked folder) is followed to the file itself, and the users file lies beside that file, so
// that a workstation that opened the set through a link and a restore through the file's own
// name (or the other way round) meet at one lock; a restore replaces that file, never the
// link. A file of several names of its own (hard links) is refused: a name does not tell the
// others, and a restore, which puts a new file in place of one name, would leave the old file
// under the others. The lock is not named by the file's device and inode, which would tell
// the names apart: a restore gives the set a new inode, the users file must stay where every
// system user who may open the set finds it with its permissions, and the names of a hard
// link would still part at the first restore.
//
// Only a lock really taken counts: a users file that cannot be opened (another system user's,
// read-only for a restore, a folder in its place, anything but a plain file, which is opened
// without waiting and never read) or a file system without such locks is a refusal, with the
// reason. The users file takes the permissions of the database file (its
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
    // Busy when a restore holds it (or, for exclusive, a user), Unavailable
    // when the lock cannot be had here (Problem says why): then nothing is held.
    Result Take(const QString &databaseFile, bool exclusive);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // Why the last Take was Unavailable, in the user's words naming the users file.
    QString Problem() const { return m_problem; }
    // The file the held lock is of: the database file itself, its links followed (the file a
    // restore replaces).
    QString File() const { return m_file; }

    // The database file a name stands for, its links followed, as an absolute path (a name
    // not yet taken: its folder's links followed); empty with *why (an errno, -2 a link to
    // nothing) when it cannot be told.
    static QString RealFile(const QString &databaseFile, int *why = nullptr);
    static QString UsersFile(const QString &databaseFile);

  private:
    int m_fd = -1;
    QString m_path;
    QString m_file;
    QString m_problem;
};
