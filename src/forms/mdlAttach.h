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
    // The row's file name and extension: with files kept on a web server ("ImgSaveMode" not
    // 0), FilePath is the file's folder on the server and these name the file in it.
    QString FileName;
    QString FileExt;
};

// The path opened, or "" when there was no file to open. With files kept on a web server a
// row whose FilePath is no file here is fetched from the server ("ServerHTTP") into a
// temporary file, which is opened; when it cannot be, the user is told why.
QString OpenAttachFileEx(const AttachedFile &file, const QString &table, DbAdo *db);

// The address of a row's file on the attachment web server: server, folder, name.ext.
QString WebAttachUrl(const QString &serverHttp, const AttachedFile &file);
