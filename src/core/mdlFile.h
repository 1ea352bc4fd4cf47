#pragma once
// Shared file procedures: the error log (the one error sink of the program), the file and
// folder dialogs, path joining and folder creation, and a one-call text-file write.

#include <QString>

class QObject;

// Appends one line to "ErrorOper.log" in the "Log" folder of the program folder:
//   "<title>.Ver:<major>.<minor>.<revision> <date> <time> <owner>.<proc>(<param>) Err(<n>):<desc>"
// n is the pending error's number (Err.h, 0 when none). When errDesc is empty the line ends
// with " : " and the pending error's description. The pending error is cleared before the
// write. The logger never creates the folder, never shows anything and never fails its
// caller: a line that cannot be written is lost.
// owner: the name of the group of shared procedures ("mdlFile") or of the class whose
// procedure trapped the error ("clsOrder").
void WriteErrLog(const QString &owner, const QString &procName, const QString &param = QString(),
                 const QString &errDesc = QString());
// A window or other QObject logs under its class name, never its caption or instance, so
// two open windows of one kind write the same owner.
void WriteErrLog(const QObject *owner, const QString &procName, const QString &param = QString(),
                 const QString &errDesc = QString());
// The entry text (without quotes and line end) that WriteErrLog writes for these arguments
// and the pending error; does not clear it.
QString ErrLogEntry(const QString &owner, const QString &procName, const QString &param,
                    const QString &errDesc);
// <program folder>/Log/ErrorOper.log
QString ErrLogPath();

class QWidget;

// The save dialog for a file kind ("xls", "mdb", "grd", "tab", ...; letter case ignored),
// which decides the filter and, when strFileName names no folder, the start folder.
// strFileName ending in "/" names only a folder. The chosen path, or the empty text on
// cancel or when the user declines to overwrite a read-only file.
QString ShowSaveFileDialog(const QString &strFileName, const QString &strFileType,
                           const QString &strTitle = QString());
// The open dialog for a file kind: the chosen path; with bMultiSelect and several files the
// folder and each name separated by NUL characters; the empty text on cancel. strRptPath is
// the start folder of the report kinds ("rpt", "tab", "fmt") when not empty.
QString ShowOpenFileDialog(const QString &strFileName, const QString &strFileType,
                           bool bMultiSelect = false, const QString &strRptPath = QString());
// The folder chooser: the chosen folder or the empty text.
QString BrowseForFolder(QWidget *hWndOwner, const QString &strTitle);
// The folder chooser starting at strStartFolder.
QString BrowseForFolderEx(QWidget *frm, const QString &strStartFolder);

// strFolder and strName joined with one "/".
QString JoinPath(const QString &strFolder, const QString &strName);
// JoinPath, after creating every missing folder of the joined path.
QString JoinPathCreate(const QString &strFolder, const QString &strName);
// Creates every missing folder of strPath. False after a failure, which is logged.
bool CreateFilePathEx(const QString &strPath);
// The parent folder of a path, without a trailing "/" (the program folder's parent for the
// empty text; "/" for a folder just below the root; the empty text for a bare name).
QString GetParentPath(const QString &strPath = QString());
// Makes a file readable and writable by its owner only (settings that hold passwords, the
// account files). False when the permissions could not be set.
bool SetOwnerOnly(const QString &strFile);
// Writes strText and CR LF to strFile (appending or replacing); true when written.
bool WriteTextFile(const QString &strText, const QString &strFile, bool bAppend);
