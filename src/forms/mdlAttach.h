#pragma once
// Opening the file attached to a record with the desktop: the record's FilePath, or, when
// the shared folder is in use ("UseServerShare" 1), the file of that name in the record's
// folder (RelPath) under the shared folder. A file that is not there, with files kept in
// the database ("FileSaveToDB" 1), is written back from the record's stored contents first.

#include <QString>

class DbAdo;

struct AttachedFile
{
    QString FilePath;
    QString RelPath;
    int ID = 0;
};

// The path opened, or "" when there was no file to open.
QString OpenAttachFileEx(const AttachedFile &file, const QString &table, DbAdo *db);
