#include "mdlAttach.h"

#include "DbAdo.h"
#include "Launcher.h"
#include "SqlDialect.h"
#include "mdlFile.h"
#include "MsgService.h"
#include "mdlParmSet.h"
#include "mdlSystemFunc.h"
#include "VbRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace
{
QString attachedPath(const AttachedFile &file)
{
    if (file.FilePath.isEmpty())
        return QString();
    if (Vb::Val(gParmSet().UseServerShare) != 1)
        return file.FilePath;
    const QString name = QFileInfo(QString(file.FilePath).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return JoinPath(JoinPathCreate(gParmSet().ServerSharePath, file.RelPath), name);
}

// The stored contents of the row written to its FilePath when no file lies there.
QString restoreFromRow(const AttachedFile &file, const QString &table, DbAdo &db)
{
    const QString checked = SqlCheckedName(table);
    if (checked.isEmpty() || file.ID < 1)
        return QString();
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select * From ") + checked + QStringLiteral(" Where ID=?"),
                                             {file.ID});
    if (!rs || rs->Eof())
        return QString();
    const QString path = Vb::CStr(rs->Value(QStringLiteral("FilePath")));
    if (path.isEmpty())
        return QString();
    if (!QFileInfo::exists(path) && rs->HasField(QStringLiteral("ContB"))) {
        const QByteArray contents = rs->Value(QStringLiteral("ContB")).toByteArray();
        QFile out(path);
        if (contents.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(contents) != contents.size())
            return QString();
    }
    return QFileInfo::exists(path) ? path : QString();
}
// The largest file fetched from the attachment server.
constexpr qint64 kWebAttachLimit = 512LL * 1024 * 1024;
constexpr int kWebAttachTimeoutMs = 30000;

void tellNotOpened(const QString &name, const QString &why)
{
    WriteErrLog(QStringLiteral("mdlAttach"), QStringLiteral("OpenAttachFileEx"), name, why);
    MsgBox(QStringLiteral("附件[") + name + QStringLiteral("]无法打开：") + why, MsgService::OKOnly, MsgService::Exclamation);
}

// A file name of the row that stays in the folder it is written to.
QString plainName(const AttachedFile &file)
{
    QString name = file.FileName.trimmed();
    if (!file.FileExt.trimmed().isEmpty())
        name += QLatin1Char('.') + file.FileExt.trimmed();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(c, QLatin1Char('_'));
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

// The folder of this run's copies of the server's files: private to the user (0700),
// removed with everything in it when the program ends.
struct WebCopies
{
    std::unique_ptr<QTemporaryDir> dir;  // removed with its contents when it goes
};
WebCopies &webCopies()
{
    static WebCopies copies;
    return copies;
}

QString webCopyFolder()
{
    WebCopies &copies = webCopies();
    if (!copies.dir) {
        // QTemporaryDir makes its folder readable by its owner only.
        auto dir = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("spadesk-attach-XXXXXX")));
        if (!dir->isValid())
            return QString();
        copies.dir = std::move(dir);
        // The application's end comes before the statics' (and a program that never gets
        // there leaves only a folder no one else can read).
        qAddPostRoutine([] { RemoveWebAttachCopies(); });
    }
    return copies.dir->path();
}

// The row's file fetched from the attachment server into a private copy; "" after telling
// the user why not.
QString fetchFromServer(const AttachedFile &file)
{
    const QString name = plainName(file);
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("请先选择要查看的附件！"), MsgService::OKOnly, MsgService::Exclamation);
        return QString();
    }
    const QString server = gParmSet().ServerHTTP.trimmed();
    if (server.isEmpty()) {
        tellNotOpened(name, QStringLiteral("没有设置附件服务器的地址，请在系统设置中填写附件服务器地址！"));
        return QString();
    }
    const QUrl url = WebAttachUrl(server, file);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        tellNotOpened(name, QStringLiteral("附件服务器的地址[") + server + QStringLiteral("]不正确！"));
        return QString();
    }
    // Each copy in a folder of its own, so that it keeps the row's name.
    const QString runFolder = webCopyFolder();
    const QString folder = runFolder.isEmpty() ? QString()
                                               : QDir(runFolder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (folder.isEmpty() || !QDir().mkdir(folder, ownerOnly | QFileDevice::ExeOwner)) {
        tellNotOpened(name, QStringLiteral("不能在临时文件夹中保存附件！"));
        return QString();
    }
    const QString target = QDir(folder).filePath(name);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        QDir(folder).removeRecursively();
        tellNotOpened(name, QStringLiteral("不能在临时文件夹中保存附件！"));
        return QString();
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(kWebAttachTimeoutMs);
    QNetworkReply *reply = manager.get(request);
    QString why;
    qint64 received = 0;
    QEventLoop loop;
    // Written as it arrives, and stopped once it is larger than any attachment may be.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray part = reply->readAll();
        received += part.size();
        if (received > kWebAttachLimit) {
            why = QStringLiteral("文件超过 %1 MB，不能查看！").arg(kWebAttachLimit / 1024 / 1024);
            reply->abort();
        } else if (out.write(part) != part.size()) {
            why = QStringLiteral("不能在临时文件夹中保存附件！");
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (why.isEmpty() && reply->bytesAvailable() > 0) {
        const QByteArray rest = reply->readAll();
        if (out.write(rest) != rest.size())
            why = QStringLiteral("不能在临时文件夹中保存附件！");
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (why.isEmpty() && status == 404)
        why = QStringLiteral("附件服务器上没有这个文件！");
    else if (why.isEmpty() && reply->error() != QNetworkReply::NoError)
        why = QStringLiteral("无法从附件服务器取得文件（") + reply->errorString() + QStringLiteral("）！");
    else if (why.isEmpty() && status != 200)
        why = QStringLiteral("附件服务器拒绝了请求（HTTP %1）！").arg(status);
    reply->deleteLater();
    if (why.isEmpty() && !out.flush())
        why = QStringLiteral("不能在临时文件夹中保存附件！");
    out.close();
    if (!why.isEmpty()) {
        // Nothing of a file not fetched whole stays.
        QDir(folder).removeRecursively();
        tellNotOpened(name, why);
        return QString();
    }
    return target;
}

bool isWebCopy(const QString &path)
{
    const WebCopies &copies = webCopies();
    return copies.dir && path.startsWith(copies.dir->path() + QLatin1Char('/'));
}
}  // namespace

void RemoveWebAttachCopies()
{
    WebCopies &copies = webCopies();
    if (copies.dir)
        copies.dir->remove();
    copies.dir.reset();
}

QUrl WebAttachUrl(const QString &serverHttp, const AttachedFile &file)
{
    QString folder = QString(file.FilePath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    const QString name = plainName(file);
    QString server = serverHttp.trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    QUrl url(GetAttachUrl(server, QString()));
    // The folder and the name are the path's own characters: "#", "?", "%" and the like
    // are escaped, never read as the address's query or fragment.
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + (folder.isEmpty() ? name : folder + QLatin1Char('/') + name), QUrl::DecodedMode);
    return url;
}

QString OpenAttachFileEx(const AttachedFile &file, const QString &table, DbAdo *db)
{
    QString path = attachedPath(file);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        path.clear();
        if (gParmSet().FileSaveToDB == 1 && db && db->IsOpen())
            path = restoreFromRow(file, table, *db);
    }
    // With files kept on a web server, a row whose file is not here is fetched from there.
    if (path.isEmpty() && gParmSet().ImgSaveMode != 0 && !file.FileName.trimmed().isEmpty())
        path = fetchFromServer(file);
    if (path.isEmpty())
        return path;
    if (!Launcher::ShellOpen(path)) {
        // A copy of the server's file no program opened is done with at once.
        if (isWebCopy(path)) {
            QDir(QFileInfo(path).absolutePath()).removeRecursively();
            MsgBox(QStringLiteral("没有可以打开该文件的程序。"), MsgService::OKOnly, MsgService::Information);
            return QString();
        }
        MsgBox(QStringLiteral("没有可以打开该文件的程序。文件保存在：") + QDir::toNativeSeparators(path), MsgService::OKOnly,
               MsgService::Information);
    }
    return path;
}
