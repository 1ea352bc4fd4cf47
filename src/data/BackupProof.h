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
// else why not, part removed and target as it was.
QString Complete(const QString &part, const QString &target, DbAdo &db, const BackupFile::Written &written);

// Called with the temporary file's name when the proof has read half of it (Reading) and once
// it is proven, before it takes the name (Proven); an empty hook: none. For tests of a proof
// killed part-way and of what another process does at those moments.
enum class Stage { Reading, Proven };
void SetHook(std::function<void(Stage, const QString &part)> hook);
} // namespace BackupProof
