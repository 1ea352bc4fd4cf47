#pragma once
// A fresh installation folder in a temporary directory: <root>/bin as the program folder,
// <root>/Data with the shipped databases, a private registry file and a recording message
// service. One per test case (or per test class) keeps tests independent.

#include "MsgService.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestEnv
{
public:
    TestEnv();
    ~TestEnv();

    QString Root() const;           // the installation root
    QString ProgramFolder() const;  // <root>/bin
    QString DataFolder() const;     // <root>/Data
    QString Path(const QString &relative) const;  // a path under the root

    // Copies a folder with everything below it.
    static void CopyTree(const QString &from, const QString &to);

    RecordingMsgService msg;

private:
    QTemporaryDir m_dir;
    bool m_spareable = false;
};
