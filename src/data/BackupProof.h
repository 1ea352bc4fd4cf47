#pragma once
// How a backup just written takes its name: the file written under its temporary name is
// proven whole (BackupFile::Prove) as it stands on the disk, and only a file so proven, with
// the very bytes the writer wrote, replaces what had the name before.

#include "BackupFile.h"

#include <QString>

#include <functional>

class DbAdo;

namespace BackupProof
{
// Proves part (written from db, which still reads in the snapshot it was written from; its
// writer has closed it, and written says what it wrote) and puts it in place of target. The
// file is read through a descriptor held from before the proof to after the rename: what
// holds target's name at the end is that file, with the bytes written. Empty text on success;
// else why not, part removed and target as it was (or, where it could not be put back, the
// text names the file that holds the earlier backup).
QString Complete(const QString &part, const QString &target, DbAdo &db, const BackupFile::Written &written);

// Where the backup folder's file system cannot swap two names, the earlier backup keeps this
// name of its own beside target (".<name>.earlier") until the new file is proven under
// target's name. A backup killed meanwhile leaves it: PutBackAside gives it target's name back
// (what holds that name was never proven there), or removes it where it is still a second
// name of target's file; logged. Call it under the lock of backups to target. False while the
// file kept aside is still there.
QString AsideName(const QString &target);
bool PutBackAside(const QString &target);

// Called with the temporary file's name when the proof has read half of it (Reading) and once
// it is proven, before it takes the name (Proven); with target's name once the file has taken
// it, before it is checked there (Renamed). An empty hook: none. For tests of a proof killed
// part-way and of what another process does at those moments.
enum class Stage { Reading, Proven, Renamed };
void SetHook(std::function<void(Stage, const QString &part)> hook);
// Makes swapping two names fail as a file system that cannot do it fails (EINVAL); for tests.
void SetCannotSwap(bool cannot);
} // namespace BackupProof
