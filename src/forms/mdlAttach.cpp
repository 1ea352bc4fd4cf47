#include "mdlAttach.h"

#include "DbAdo.h"
#include "Launcher.h"
#include "SqlDialect.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "VbRuntime.h"

#include <QFile>
#include <QFileInfo>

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
}  // namespace

QString OpenAttachFileEx(const AttachedFile &file, const QString &table, DbAdo *db)
{
    QString path = attachedPath(file);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        path.clear();
        if (gParmSet().FileSaveToDB == 1 && db && db->IsOpen())
            path = restoreFromRow(file, table, *db);
    }
    if (!path.isEmpty())
        Launcher::ShellOpen(path);
    return path;
}
