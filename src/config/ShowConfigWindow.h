#pragma once
// Shows an editor window its opener has configured and loaded. Modal: it runs, its
// ModalResult is handed back and it is deleted. Otherwise it goes into the workspace and is
// deleted when it closes.
#include "MainWindowService.h"
#include "WindowOpeners.h"

#include <QWidget>

template <class Window>
OpenResult ShowConfigWindow(Window *w, bool modal)
{
    if (modal) {
        w->setModal(true);
        w->exec();
        const OpenResult res{OpenResult::Opened, w->ModalResult, QString()};
        delete w;
        return res;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    MainWindow::ShowInWorkspace(w);
    w->show();
    w->raise();
    w->activateWindow();
    return OpenResult{};
}
