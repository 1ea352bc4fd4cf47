#pragma once
// A file known by the descriptor it was written with, not by its name: what it holds is read
// through the descriptor, and whether a name still names it is asked of the system, so that a
// file changed or put under the name meanwhile is never taken for it.

#include <QByteArray>
#include <QString>

#include <functional>

namespace HeldFile
{
// Passes every byte of the file, from its start, piece by piece; false with errno when a read
// fails.
bool ReadAll(int fd, const std::function<void(const char *data, qsizetype size)> &take);
// Whether path (its last link not followed) names the file of fd.
bool Names(const QString &path, int fd);
// The folder's entries of a file renamed there reach the disk, so that a power cut does not
// bring the old name back.
void SyncFolderOf(const QString &file);
} // namespace HeldFile
