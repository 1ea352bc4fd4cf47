#include "TypeSetOpeners.h"

#include "ControlItems.h"
#include "FormHosts.h"
#include "MainWindowService.h"
#include "ShowConfigWindow.h"
#include "OrderGridEvents.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgTypeSet.h"
#include "mdlDbConn.h"

#include <memory>

namespace
{
// A private picker window over the main window, shown modally; nothing when the operator
// may not use the editor (already told).
std::unique_ptr<dlgTypeSet> pickerWindow(QWidget *owner, const QString &key, const QString &table, bool asTree,
                                         bool readOnly, ControlItem *field)
{
    auto w = std::make_unique<dlgTypeSet>(owner ? owner : MainWindow::DialogParent());
    w->Init(key, gDbAdo.get(), table, false);
    if (readOnly)
        w->SetReadMode();
    if (asTree)
        w->SetGridShowTree(1);
    w->SetParentInfo(owner, field);
    if (!w->Load())
        return nullptr;
    w->setModal(true);
    w->exec();
    return w;
}

QString gridCell(const dlgTypeSet &w, const char *key)
{
    const FlexGrid &g = w.grdPage;
    const int c = g.ColIndex(QLatin1String(key));
    const int r = g.Row();
    if (c < 0 || r < g.FixedRows() || r >= g.Rows())
        return QString();
    return g.TextMatrix(r, c);
}
}  // namespace

void RegisterTypeSetOpeners()
{
    gOpeners().records.Dictionary = [](const DictionaryRequest &r) {
        DbAdo *db = r.db ? r.db : gDbAdo.get();
        if (!db)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套。"));
        // One editor serves every modeless opener: the one open closes first, storing its
        // kind, which an opener without a kind then opens on.
        if (!r.modal) {
            if (QWidget *open = MainWindow::FindWindow(QStringLiteral("dlgTypeSet")); open && !MainWindow::CloseWindow(open))
                return OpenResult{};
        }
        auto *w = new dlgTypeSet(r.modal ? MainWindow::DialogParent() : nullptr);
        if (r.typeListId > 0) {
            if (!w->InitEx(r.typeListId, r.typeListKey)) {
                delete w;
                return OpenResult::Fail(QStringLiteral("没有定义这个类别列表。"));
            }
        } else {
            w->Init(r.typeKey, db, r.table, r.showNav);
        }
        if (!w->Load()) {
            delete w;
            return OpenResult{};  // refused, and told so
        }
        return ShowConfigWindow(w, r.modal);
    };

    // The dictionary button of a record field: the list's items, its current row picked.
    gFormServices().EditDictionary = [](QWidget *host, ControlItem &item, int listId, bool readOnly) {
        DictionaryChoice choice;
        const auto w = pickerWindow(host, QString::number(listId) + QLatin1Char('K'), QStringLiteral("Pub_TypeDetail"),
                                    false, readOnly, &item);
        if (!w || w->ModalResult != 1)
            return choice;
        choice.name = gridCell(*w, "Name");
        choice.rowId = int(Vb::Val(gridCell(*w, "ID")));
        choice.confirmed = !choice.name.isEmpty() || choice.rowId != 0;
        return choice;
    };

    // Voucher cells and the "编辑..." entry of line lists: a tree node's "Code|Name", else Name.
    SetDictionaryPicker([](QWidget *owner, const DictionaryPick &pick, QString &text) {
        const auto w = pickerWindow(owner, pick.typeKey, pick.table, pick.asTree, false, nullptr);
        if (!w || w->ModalResult != 1)
            return false;
        if (pick.asTree) {
            const TreeNodePtr node = w->treeRight.SelectedItem();
            if (!node)
                return false;
            text = node->Text();
        } else {
            text = gridCell(*w, "Name");
        }
        return true;
    });
}
