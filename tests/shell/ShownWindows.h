#pragma once
// Counts the windows shown while it lives: child windows of the workspace and dialogs,
// modal ones too. ModalCloser closes each modal dialog shortly after it opens. CloseAll
// closes every window but the main window; AsNavigatorAdministrator gives the operator the
// administration rights the navigator's windows ask.

#include "RunValues.h"
#include "frmMain.h"
#include "mdlDbConn.h"
#include "mdlRights.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

struct ShownWindows : QObject
{
    int count = 0;
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
                ++count;
        }
        return false;
    }
};

struct ModalCloser
{
    QTimer timer;
    ModalCloser()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        timer.start();
    }
};

inline void CloseAll(frmMain &main)
{
    for (QMdiSubWindow *sub : main.Workspace()->subWindowList())
        sub->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            w->close();
    QCoreApplication::processEvents();
}

// The administrator, whatever an earlier window read into the rights.
inline void AsNavigatorAdministrator()
{
    gPermDict.clear();
    for (int right : {kRightUserSet, kRightPermNav}) {
        auto p = std::make_shared<clsPerm>();
        p->UserID = gUserID;
        p->MsgID = right;
        p->PermString = QStringLiteral("AAAAAAAAAA");
        gPermDict.insert(clsPerm::MakeKey(gUserID, right), p);
    }
}
