#pragma once
// A main window for tests of the layers below the shell: installed while it lives, it counts
// what the code asked of it and answers OpenModule as scripted.

#include "MainWindowService.h"

#include <QList>
#include <QStringList>
#include <functional>

struct FakeMainWindow : MainWindowService
{
    int closedActive = 0;
    bool closeActiveResult = true;  // false: the active window stays open (it kept its changes)
    QList<int> openedModules;
    bool openModuleResult = true;
    QStringList progress;

    FakeMainWindow() { InstallMainWindow(this); }
    ~FakeMainWindow() override { InstallMainWindow(nullptr); }

    void SetProgressOn(const QString &s) override { progress << QStringLiteral("on ") + s; }
    void SetProgressValue(int v) override { progress << QString::number(v); }
    void SetProgressOff(const QString &) override { progress << QStringLiteral("off"); }
    bool CloseActiveWindow() override
    {
        ++closedActive;
        return closeActiveResult;
    }
    int operatorChanges = 0;
    void OperatorChanged() override { ++operatorChanges; }
    bool OpenModule(int softId) override
    {
        openedModules << softId;
        return openModuleResult;
    }
};
