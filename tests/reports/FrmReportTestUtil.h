#pragma once
// The report window's tests: the shipped administrator with his report rights, and the grid
// layouts of the product in the layout cache, as after a start.

#include "RunValues.h"
#include "frmPreview.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QPointer>

namespace FrmReportTest
{
inline void AsShippedAdministrator()
{
    gUserID = 1;
    if (gSoftID == 0)
        gSoftID = 27;
    InitUserRptPerm();
    gSoftParm().StrGridListIndex = QStringLiteral("0,27");
    InitGridDispFromDB();
}

// Closes the print windows a test left open (the statistics window opens them without
// an owner that a test would delete).
inline void DeletePrintWindows()
{
    QList<QPointer<frmPreview>> windows;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmPreview *>(t))
            windows << f;
    for (const QPointer<frmPreview> &f : std::as_const(windows))
        delete f.data();
}
}  // namespace FrmReportTest
