#pragma once
// A file written where the user asked (an exported PDF or workbook, a print to a file), as
// the user's own file: a name that is a symbolic link is written through to the file it names
// (the link stays; each link and ".." taken as the system takes them, so the file written is
// the one the system opens by that name, and a link it cannot follow is refused saying why),
// an existing file the user may not write is refused by name and kept, a
// new file takes the user's umask and an existing one keeps its permissions. The bytes go to
// a short-named temporary file in the target's folder, which takes the name only once written
// whole (and read back, where the writer checks it); on every failure it is removed and the
// file already there is kept. The name is replaced by rename(2), swapping the two files where
// the file system can: the name holds the old file or the new one at every moment, and the old
// one goes only once the new one is found under the name, through the descriptor it was
// written with, byte for byte as written (a file changed or swapped meanwhile puts the old one
// back). Failures say why in the user's words: the disk is full, no right
// to write there, the name is too long. A file with a second name of its own (a hard link) is
// replaced under this name only: the other name keeps the content it had.

#include <QByteArray>
#include <QString>

#include <functional>

class UserFile
{
  public:
    // Prepares the write of path: follows its links and makes the temporary file. IsOpen
    // false with Failure when the file cannot be written there.
    explicit UserFile(const QString &path);
    ~UserFile();
    UserFile(const UserFile &) = delete;
    UserFile &operator=(const UserFile &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The temporary file, for a writer that writes it by its name (it is there, empty, and
    // may be truncated and written again).
    QString TempPath() const { return m_temp; }
    // The file the bytes end in: the name asked for, its links followed, in its real folder.
    QString Target() const { return m_target; }
    // Writes bytes at the end of the temporary file; false with Failure when the system cuts
    // the write short (the disk full, a file too large).
    bool Write(const QByteArray &bytes);
    // Writes the content of the file at source at the end of the temporary file, piece by
    // piece; false with Failure.
    bool WriteFrom(const QString &source);
    // The file takes permissions for its owner alone, whether new or replacing one.
    void OwnerOnly() { m_mode = 0600; }
    // The file is made new only: a file found under the name when it is to take it (one made
    // meanwhile by another) is never replaced, and the write fails.
    void NewOnly() { m_newOnly = true; }
    // The file replaced keeps this name (in the same folder) once the new one holds its own,
    // in place of any file there; no file of that name is touched when there was none to
    // replace or the write fails.
    void KeepOldAs(const QString &path) { m_keepOld = path; }
    // Makes the temporary file the target: on disk, read back through its descriptor and
    // checked by readBack when given (false from it: the written file is not whole), with the
    // permissions the user's file takes, then renamed over the target and found there as
    // written. False with Failure, the temporary file removed and the old file in its place.
    bool Commit(const std::function<bool(const QByteArray &written)> &readBack = {});
    // Why the write failed, in the user's words (without the file's name).
    QString Failure() const { return m_failure; }

    // The reason of a system error number as a file writer tells the user.
    static QString ReasonOf(int error);

    // For tests: called with the target once the file is checked just before the rename (a
    // nonzero return is taken as the error number of the swapping rename: EINVAL stands for a
    // file system that cannot swap names) and once the name is taken, before the file is
    // checked there. An empty hook removes it.
    enum class Stage { Renaming, Renamed };
    static void SetHook(std::function<int(Stage, const QString &target)> hook);

  private:
    bool Fail(const QString &why);
    bool FailErrno(int error) { return Fail(ReasonOf(error)); }
    void Discard();
    bool Replace(const QByteArray &digest);
    void DropOld(const QByteArray &name) const;

    QString m_target;
    QString m_temp;
    QString m_failure;
    QString m_keepOld;
    int m_fd = -1;
    bool m_committed = false;
    bool m_newOnly = false;
    bool m_existed = false;
    unsigned m_mode = 0;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
};
