#include "TypeSetExOpeners.h"

#include "MainWindowService.h"
#include "ShowConfigWindow.h"
#include "WindowOpeners.h"
#include "dlgTypeSetEx.h"
#include "frmHotel.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"

void RegisterTypeSetExOpeners()
{
    gOpeners().records.TypedList = [](const TypedListRequest &r) {
        DbAdo *db = r.configDatabase ? gDbSys.get() : gDbAdo.get();
        if (!db)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套。"));
        // A window kept open from an earlier list closes first: each opening is a new window
        // that knows nothing of the list before.
        if (!r.modal) {
            if (QWidget *open = MainWindow::FindWindow(QStringLiteral("dlgTypeSetEx")); open && !MainWindow::CloseWindow(open))
                return OpenResult{};
        }
        auto *w = new dlgTypeSetEx(r.modal ? MainWindow::DialogParent() : nullptr);
        QString error;
        if (!w->Init(r.listType, db, 0, &error)) {
            delete w;
            // A list this version does not define is not available; a broken one says why.
            return error.isEmpty() ? OpenResult::Missing() : OpenResult::Fail(error);
        }
        if (r.parm != 0)
            w->SetParm(r.parm);
        w->Load();
        // Places added or renamed here show on an open board as soon as the editor closes.
        QObject::connect(w, &QObject::destroyed, [] {
            if (auto *board = qobject_cast<frmHotel *>(MainWindow::FindWindow(QStringLiteral("frmHotel"))))
                board->ReloadPlaces();
        });
        return ShowConfigWindow(w, r.modal);
    };
}
