#pragma once
// The shipped report templates (resources/report, as the installation lays them out) copied
// into a folder of the test, which becomes the report folder.

#include "RunValues.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

inline bool UseShippedReports(const QString &folder)
{
    const QString shipped = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
    for (QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString target = QDir(folder).filePath(QDir(shipped).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    gRun().DftPathRpt = folder;
    return true;
}
