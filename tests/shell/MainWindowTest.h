#pragma once
// The main window tests' own pieces (tst_mainwindow.cpp, tst_mainwindowrun.cpp): a child
// window that may refuse to close, the administrator's login, the operation log's rows, and a
// fresh installation started up to the main window.

#include "AppInfo.h"
#include "Clock.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "DbShellHooks.h"
#include "Launcher.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "ShellHooks.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "MainCommands.h"
#include "MainDispatch.h"
#include "WindowOpeners.h"
#include "frmMain.h"
#include "clsIniFile.h"
#include "mdlDbMng.h"
#include "mdlNav.h"
#include "mdlMain.h"
#include "mdlSystem.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace MainWindowTest
{
// A child window that may refuse to close.
class ChildForm : public QWidget
{
public:
    ChildForm(const QString &name, bool refuse = false) : m_refuse(refuse) { setObjectName(name); }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (m_refuse)
            e->ignore();
    }

private:
    bool m_refuse;
};

inline LoginOutcome adminLogin(QWidget *)
{
    LoginOutcome o;
    o.Modal = 1;
    o.mstrUserName = QStringLiteral("Admin");
    o.mlngLoginID = QStringLiteral("2");
    return o;
}

inline int countRows(const QString &where)
{
    RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Count(*) From Sys_Log Where ") + where);
    return rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : -1;
}

// A fresh installation started up to the main window (no account set yet).
inline void startUp()
{
    InitSysInfo();
    gRun().AutoLog = 1;
}
}  // namespace MainWindowTest
