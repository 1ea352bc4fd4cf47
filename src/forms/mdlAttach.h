#pragma once
// Opening the file attached to a record with the desktop: the record's FilePath, or, when
// the shared folder is in use ("UseServerShare" 1), the file of that name in the record's
// folder (RelPath) under the shared folder. A file that is not there, with files kept in
// the database ("FileSaveToDB" 1), is written back from the record's stored contents first.

#include <QString>
#include <QUrl>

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
// row whose FilePath is no file here is fetched from the server ("ServerHTTP") into a copy
// only its user can read (0600, in a folder of the run that only he can enter), which is
// opened; when it cannot be, the user is told why. A copy that no program opens is removed
// at once, the others when the program ends.
QString OpenAttachFileEx(const AttachedFile &file, const QString &table, DbAdo *db);

// Removes this run's copies of the web server's files (what the program's end does).
void RemoveWebAttachCopies();

// The address of a row's file on the attachment web server: server, folder, name.ext, the
// folder and the name escaped as a path.
QUrl WebAttachUrl(const QString &serverHttp, const AttachedFile &file);
