/*
 * Composes and appends the error-log lines, shows the file and folder dialogs, and does small path
 * and file work. An entry is built from the pending error held in Err, so a caller must log before
 * anything else clears or replaces that error. The open and save dialogs split the given path,
 * look the kind up for a filter and a start folder, fill a request and pass it to the dialog
 * service. A failure inside either of them comes back as the empty text, just as a cancel does.
 * Folder creation reports its own failure through the same log.
 */
#include "mdlFile.h"

#include "AppInfo.h"
#include "Clock.h"
#include "Err.h"
#include "FileDialogService.h"
#include "MsgService.h"
#include "RunValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

QString ErrLogPath()
{
    return AppInfo::ProgramFolder() + QStringLiteral("/Log/ErrorOper.log");
}

QString ErrLogEntry(const QString &owner, const QString &procName, const QString &param,
                    const QString &errDesc)
{
    // The clock is read once and formatted twice; two readings could put the date before midnight
    // and the time after it.
    const QDateTime now = Clock::Now();
    QString s = AppInfo::Title() + QStringLiteral(".Ver:") + QString::number(AppInfo::VersionMajor())
        + QLatin1Char('.') + QString::number(AppInfo::VersionMinor()) + QLatin1Char('.')
        + QString::number(AppInfo::VersionRevision()) + QLatin1Char(' ')
        + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ');
    s += owner + QLatin1Char('.') + procName + QLatin1Char('(') + param + QLatin1Char(')');
    // Number and description come from the pending error, so this must run before Err::Clear. With
    // error 76 pending and errDesc "x" the entry ends in " Err(76):x"; with errDesc empty it ends
    // in " Err(76): : " and the pending description.
    s += QStringLiteral(" Err(") + QString::number(Err::Number()) + QStringLiteral("):");
    if (!errDesc.isEmpty())
        s += errDesc;
    else
        s += QStringLiteral(" : ") + Err::Description();
    return s;
}

void WriteErrLog(const QString &owner, const QString &procName, const QString &param,
                 const QString &errDesc)
{
    try {
        // The entry is composed before Err::Clear below, because clearing first would leave
        // nothing of the pending error to read. From there on the pending error is gone, even when
        // the line cannot be written.
        const QString entry = ErrLogEntry(owner, procName, param, errDesc);
        const QString path = ErrLogPath();
        Err::Clear();
        // The folder is made at start-up; without it the entry is lost (QFile would not
        // create the folder either, but say so plainly).
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // The file is opened without QIODevice::Text, so the CR LF written here reaches the disk
        // unchanged on every platform. Quotes inside the entry are not doubled, so a reader of the
        // log must not split lines at quotes.
        const QByteArray line = (QLatin1Char('"') + entry + QStringLiteral("\"\r\n")).toUtf8();
        f.write(line);
        f.close();
    } catch (...) {
        // Callers log from their own catch blocks, so an exception leaving here would replace the
        // handling they are in the middle of.
        Err::Clear();
    }
}

void WriteErrLog(const QObject *owner, const QString &procName, const QString &param,
                 const QString &errDesc)
{
    // className() gives the most derived class that has its own meta-object. A null owner logs
    // with an empty name, so the entry then reads ".proc(...)".
    const QString name = owner ? QString::fromLatin1(owner->metaObject()->className()) : QString();
    WriteErrLog(name, procName, param, errDesc);
}

// ---- file dialogs and paths ---------------------------------------------------------------

namespace
{
// Filters are label and pattern pairs separated by "|". The leading "|" lets this text be appended
// to another filter; it cannot stand as a filter by itself.
const QString kAllFiles = QStringLiteral("|所有文件(*.*)|*.*");

enum StartFolder { NoFolder, WorkFolder, OutputFolder, BackupFolder, PhotoFolder, RptFolder, MtlFolder };

QString startFolder(StartFolder f)
{
    // The folders are read from the run values at each call, so a folder changed while the program
    // runs counts from the next dialog on.
    const RunValues &r = gRun();
    switch (f) {
    case WorkFolder: return r.DftPathWork;
    case OutputFolder: return r.DftPathOutput;
    case BackupFolder: return r.DftPathBackup;
    case PhotoFolder: return r.DftPathPhoto;
    case RptFolder: return r.DftPathRpt;
    case MtlFolder: return r.DftPathMtl;
    // NoFolder leaves the switch and gives the empty text, which means no start folder is asked
    // for.
    case NoFolder: break;
    }
    return QString();
}

// What a file kind decides for a dialog. An empty title, an empty filter and NoFolder mean the
// kind has no say in that point.
struct FileKind
{
    QString title;
    QString filter;
    StartFolder folder = NoFolder;
};

// The comparison is case-sensitive, so the caller passes the kind in lower case. The title stays
// empty in each result because ShowSaveFileDialog sets its own.
FileKind saveKind(const QString &kind)
{
    const QString rpt = QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt");
    if (kind == QLatin1String("grd"))
        return {{}, QStringLiteral("设计样式文件(*.grd)|*.grd") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("mdb"))
        return {{}, QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("csv"))
        return {{}, QStringLiteral("电子表格文件(*.csv)|*.csv") + kAllFiles, OutputFolder};
    if (kind == QLatin1String("xls"))
        return {{}, QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles, OutputFolder};
    if (kind == QLatin1String("xlsx"))
        return {{}, QStringLiteral("Excel 工作簿(*.xlsx)|*.xlsx") + kAllFiles, OutputFolder};
    if (kind == QLatin1String("rpt") || kind == QLatin1String("tab"))
        return {{}, rpt + kAllFiles, RptFolder};
    if (kind == QLatin1String("bak"))
        return {{}, QStringLiteral("备份文件(*.bak)|*.bak") + kAllFiles, BackupFolder};
    if (kind == QLatin1String("bmp"))
        return {{}, QStringLiteral("位图文件(*.bmp)|*.bmp") + kAllFiles, BackupFolder};
    if (kind == QLatin1String("txt"))
        return {{}, QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles, BackupFolder};
    if (kind == QLatin1String("mtl"))
        return {{}, QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAllFiles, MtlFolder};
    // An unknown kind is no error: the dialog opens without a filter and without a start folder of
    // its own.
    return {};
}

// The open side has its own table, as the same kind may start elsewhere: "xls" is saved to the
// output folder but opened from the work folder.
FileKind openKind(const QString &kind)
{
    const QString open = QStringLiteral("打开");
    const QString pic = QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;") + kAllFiles;
    if (kind == QLatin1String("grd"))
        return {open, QStringLiteral("设计样式文件(*.grd)|*.grd") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("bmp"))
        return {open, QStringLiteral("位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg"), WorkFolder};
    if (kind == QLatin1String("mdb"))
        return {QStringLiteral("Access数据库"), QStringLiteral("Access数据库(*.mdb)|*.mdb") + kAllFiles, WorkFolder};
    // The prefixed kinds share the mdb pattern and differ from plain "mdb" in title, label and
    // start folder.
    if (kind == QLatin1String("lb_mdb"))
        return {QStringLiteral("鲁班算量接口"), QStringLiteral("鲁班算量接口(*.mdb)|*.mdb") + kAllFiles, OutputFolder};
    if (kind == QLatin1String("yd_mdb"))
        return {QStringLiteral("易达招投标接口"), QStringLiteral("易达招投标接口(*.mdb)|*.mdb") + kAllFiles, OutputFolder};
    if (kind == QLatin1String("xls"))
        return {QStringLiteral("电子表格文件"), QStringLiteral("电子表格文件(*.xls)|*.xls") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("sys"))
        return {open, QStringLiteral("系统文件(*.sys)|*.sys") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("mtl"))
        return {QStringLiteral("商品价格文件"), QStringLiteral("电子表格文件(*.mtl)|*.mtl") + kAllFiles, MtlFolder};
    if (kind == QLatin1String("ini"))
        return {open, QStringLiteral("INI文件(*.ini)|*.ini") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("txt"))
        return {QStringLiteral("文本文件"), QStringLiteral("文本文件(*.txt)|*.txt") + kAllFiles + kAllFiles, BackupFolder};
    if (kind == QLatin1String("rtf"))
        return {open, QStringLiteral("RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("doc"))
        return {open, QStringLiteral("Word 文档(*.doc)|*.doc|RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt") + kAllFiles, WorkFolder};
    if (kind == QLatin1String("xls_mdb"))
        return {open, QStringLiteral("电子表格文件(*.xls)|*.xls|Access数据库(*.mdb)|*.mdb"), WorkFolder};
    // These kinds yield RptFolder, and ShowOpenFileDialog tests for that value to decide whether
    // strRptPath applies. Another kind given RptFolder would take strRptPath too.
    if (kind == QLatin1String("rpt") || kind == QLatin1String("tab") || kind == QLatin1String("fmt"))
        return {open, QStringLiteral("报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt") + kAllFiles, RptFolder};
    if (kind == QLatin1String("bak"))
        return {QStringLiteral("选用备份文件"), QStringLiteral("备份文件(*.bak)|*.bak") + kAllFiles, BackupFolder};
    if (kind == QLatin1String("jpg"))
        return {QStringLiteral("选用图片文件"), QStringLiteral("图片文件(*.jpg)|*.jpg") + kAllFiles, PhotoFolder};
    if (kind == QLatin1String("pic"))
        return {QStringLiteral("选用图片文件"), pic, PhotoFolder};
    // Same title and filter as "pic", but without a start folder, so only a folder in the caller's
    // path is used.
    if (kind == QLatin1String("picex"))
        return {QStringLiteral("选用图片文件"), pic, NoFolder};
    return {open, QString(), NoFolder};
}

// A path ending in "/" names a folder only; otherwise its last component is the file name.
void splitPath(const QString &path, QString &folder, QString &name)
{
    // Only "/" counts as a separator. "D:/out/a.xls" gives "D:/out" and "a.xls", "D:/out/" gives
    // "D:/out" and an empty name, and "a.xls" gives an empty folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder.clear();
        name = path;
        return;
    }
    // For "/a.txt" the slash is at 0 and left(0) would be empty, which callers take as no folder
    // given; the root is therefore kept as "/".
    folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    name = path.mid(slash + 1);
}
}

QString ShowSaveFileDialog(const QString &strFileName, const QString &strFileType, const QString &strTitle)
{
    QString result;
    try {
        QString folder, name;
        splitPath(strFileName, folder, name);
        const FileKind kind = saveKind(strFileType.toLower());
        FileDialogRequest r;
        r.mode = FileDialogRequest::Save;
        r.title = strTitle.isEmpty() ? QStringLiteral("另存为...") : strTitle;
        r.filter = kind.filter;
        r.defaultExt = strFileType;
        // A folder named in strFileName wins over the folder of the kind.
        r.startFolder = folder.isEmpty() ? startFolder(kind.folder) : folder;
        r.fileName = name;
        r.flags = 0x80806;
        const QStringList chosen = FileDialogService::Instance().Choose(r);
        if (!chosen.isEmpty()) {
            const QString path = chosen.first();
            const QFileInfo fi(path);
            // Only an existing file without the owner's write permission leads to the question.
            // Any answer but Yes leaves the result empty, so the caller sees a cancel. Nothing is
            // changed on disk here: making the file writable is left to whoever saves.
            if (fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner)) {
                const int answer = MsgBox(QStringLiteral("[") + path + QStringLiteral("]是一个只读文件,是否强行覆盖它?"),
                                          MsgService::YesNo, MsgService::Question);
                if (answer == MsgService::Yes)
                    result = path;
            } else {
                result = path;
            }
        }
    } catch (...) {
        // Drops a path that was set before the exception, so a failure never looks like a choice.
        result.clear();
    }
    // Runs on success, cancel and failure alike: a pending error from before the call is lost, so
    // log it first.
    Err::Clear();
    return result;
}

QString ShowOpenFileDialog(const QString &strFileName, const QString &strFileType, bool bMultiSelect,
                           const QString &strRptPath)
{
    QString result;
    try {
        QString folder, name;
        splitPath(strFileName, folder, name);
        const QString k = strFileType.toLower();
        const FileKind kind = openKind(k);
        FileDialogRequest r;
        r.mode = FileDialogRequest::Open;
        r.title = kind.title;
        r.filter = kind.filter;
        r.defaultExt = strFileType;
        r.startFolder = folder.isEmpty() ? startFolder(kind.folder) : folder;
        // Comes after the line above on purpose: for report kinds a given strRptPath overrides
        // even the folder named in strFileName.
        if (kind.folder == RptFolder && !strRptPath.isEmpty())
            r.startFolder = strRptPath;
        // The two flag values differ only in bit 0x200, which goes together with multiSelect;
        // change both in step.
        r.flags = bMultiSelect ? 0x80A06 : 0x80806;
        r.multiSelect = bMultiSelect;
        const QStringList chosen = FileDialogService::Instance().Choose(r);
        if (chosen.size() == 1) {
            result = chosen.first();
        } else if (chosen.size() > 1) {
            // The dialog's text for several files: the folder, then each name, NUL-separated.
            result = QFileInfo(chosen.first()).absolutePath();
            // Choosing D:/pics/a.jpg and D:/pics/b.jpg gives "D:/pics", NUL, "a.jpg", NUL,
            // "b.jpg". The folder comes from the first file alone, so the form holds only for
            // files of one folder. A caller tells one file from several by looking for a NUL.
            for (const QString &p : chosen)
                result += QChar(0) + QFileInfo(p).fileName();
        }
    } catch (...) {
        result.clear();
    }
    Err::Clear();
    return result;
}

QString BrowseForFolder(QWidget *hWndOwner, const QString &strTitle)
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Folder;
    r.title = strTitle;
    r.owner = hWndOwner;
    // There is no try block here or in BrowseForFolderEx, so an exception from the dialog service
    // passes on to the caller, unlike in the two file dialogs.
    const QStringList chosen = FileDialogService::Instance().Choose(r);
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString BrowseForFolderEx(QWidget *frm, const QString &strStartFolder)
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Folder;
    r.startFolder = strStartFolder;
    r.owner = frm;
    const QStringList chosen = FileDialogService::Instance().Choose(r);
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString JoinPath(const QString &strFolder, const QString &strName)
{
    if (strFolder.endsWith(QLatin1Char('/')))
        return strFolder + strName;
    return strFolder + QLatin1Char('/') + strName;
}

QString JoinPathCreate(const QString &strFolder, const QString &strName)
{
    const QString path = JoinPath(strFolder, strName);
    // strName is created as a folder too, so this is not meant for a path ending in a file name.
    // The path is returned even if creation failed; that failure shows only in the log.
    CreateFilePathEx(path);
    return path;
}

bool SetOwnerOnly(const QString &strFile)
{
    return QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner);
}

bool CreateFilePathEx(const QString &strPath)
{
    if (strPath.isEmpty())
        return true;
    // An existing folder returns early and leaves the pending error untouched.
    if (QFileInfo(strPath).isDir())
        return true;
    if (QDir().mkpath(strPath))
        return true;
    // The error is set first so that the log entry carries number 76; WriteErrLog then clears it,
    // and the caller learns of the failure only from the return value.
    Err::Raise(76, QStringLiteral("无法创建文件夹: ") + strPath);
    WriteErrLog(QStringLiteral("mdlFile"), QStringLiteral("CreateFilePathEx"), strPath, Err::Description());
    return false;
}

QString GetParentPath(const QString &strPath)
{
    QString path = strPath.isEmpty() ? AppInfo::ProgramFolder() : strPath;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // For "/a/b/" the trailing slash is cut and the pieces are "", "a", "b". The loop joins all
    // but the last into "//a", and removing the first character gives "/a". "D:/x/y" gives "D:/x"
    // in the same way, and a bare name has one piece and gives the empty text.
    const QStringList pieces = path.split(QLatin1Char('/'));
    QString result;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        result += QLatin1Char('/') + pieces[i];
    if (result.startsWith(QLatin1Char('/')))
        result.remove(0, 1);
    // A folder just below the root has the root as its parent.
    if (result.isEmpty() && path.startsWith(QLatin1Char('/')) && pieces.size() == 2)
        result = QStringLiteral("/");
    return result;
}

bool WriteTextFile(const QString &strText, const QString &strFile, bool bAppend)
{
    QFile f(strFile);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (bAppend ? QIODevice::Append : QIODevice::Truncate);
    if (!f.open(mode))
        return false;
    const QByteArray bytes = strText.toUtf8() + "\r\n";
    // A short write counts as failure, though the bytes already written stay in the file. An empty
    // strText still writes its CR LF.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}
