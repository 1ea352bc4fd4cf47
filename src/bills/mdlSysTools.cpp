/*
 * Pops override cursors until none remains; without a QGuiApplication it does nothing.
 */
#include "mdlSysTools.h"

#include <QGuiApplication>

void ProcSendMsg()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
