#pragma once
// While held, every file written through UserFile fails at the rename that gives it its name,
// with the error given, as a full disk or a folder made read-only once the file is written
// would; EINVAL stands for a file system that cannot swap names, on which the write goes on.

#include "UserFile.h"

#include <cerrno>

class RenameFails
{
  public:
    explicit RenameFails(int error = EIO)
    {
        UserFile::SetHook([error](UserFile::Stage stage, const QString &) { return stage == UserFile::Stage::Renaming ? error : 0; });
    }
    ~RenameFails() { UserFile::SetHook({}); }
    RenameFails(const RenameFails &) = delete;
    RenameFails &operator=(const RenameFails &) = delete;
};
