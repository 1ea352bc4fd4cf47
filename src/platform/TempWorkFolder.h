#pragma once
// A run's own folder in the temporary folder ("<prefix>XXXXXX": a restore's, an upgrade's),
// locked while the run lives and removed when it ends. A killed run leaves its folder with a
// lock no live process holds: ClearKilled finds and removes such folders of this user, never
// one a live run holds, nor one being made (a folder with no lock yet, unless it is an hour
// old). The caller logs what was removed.

#include <QList>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TempWorkFolder
{
public:
    explicit TempWorkFolder(const QString &prefix);
    bool isValid() const { return m_dir.isValid() && m_lock && m_lock->isLocked(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Why it is not valid, in the user's words.
    QString problem() const;

    struct Cleared {
        QString folder;
        bool removed;
    };
    static QList<Cleared> ClearKilled(const QString &prefix);
    // The empty folders of this user named "<name>-XXXXXX" (the temporary folders of runs of
    // the program named name) that are an hour old, removed: a live run fills its folder, or
    // has made it within the hour.
    static QList<Cleared> ClearEmptyOf(const QString &name);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock; // goes before the folder
};
