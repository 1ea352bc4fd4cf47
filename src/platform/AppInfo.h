#pragma once
// What the program knows of itself: title, program file name, program folder, version.
// Tests point the program folder at a temporary installation.

#include <QString>

namespace AppInfo
{
QString Title();
void SetTitle(const QString &title);
// The program file name without extension ("spadesk").
QString ProgramFileName();
// The folder that holds the program (<root>/bin in an installation).
QString ProgramFolder();
void SetProgramFolder(const QString &folder);
int VersionMajor();
int VersionMinor();
int VersionRevision();
}
