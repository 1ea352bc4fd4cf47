#pragma once
// Records what the dispatchers ask the window openers for (and, with launches on, what they
// start), with no opener registered: nothing is shown.

#include "Launcher.h"
#include "WindowOpeners.h"

#include <QStringList>

struct OpenerTrace
{
    QStringList seen;
    explicit OpenerTrace(bool launches = false) : m_launches(launches)
    {
        ResetWindowOpeners();
        SetWindowOpenTrace([this](const OpenRequest &r) { seen << r.Describe(); });
        if (m_launches) {
            Launcher::SetRecording(true);
            Launcher::ClearRecorded();
        }
    }
    ~OpenerTrace()
    {
        ResetWindowOpeners();
        if (m_launches)
            Launcher::SetRecording(false);
    }

private:
    bool m_launches;
};
