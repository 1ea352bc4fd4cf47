// The goods window's group tree: choosing a group, dropping goods on it and its toolbar.
#include "GoodsWindow.h"
#include "GoodsWindowPrivate.h"

#include "DbErrors.h"
#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlString.h"

#include <QDir>
#include <QPointer>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>

using namespace GoodsWindowDetail;

// ---- group tree ---------------------------------------------------------------------------

void GoodsWindow::NodeExpand(const TreeNodePtr &node)
{
    bool showCode = mShowCode != 0;
    LoadIndex(treeGroup, Db(), node, 0, showCode, m_library ? QString() : mGroupIDs);
}

void GoodsWindow::NodeClick(const TreeNodePtr &node)
{
    if (!node)
        return;
    const int id = GetNodeKeyID(node->Key());
    if (id == mCurGroupIndex)
        return;
    mCurGroupIndex = id;
    // The one top group stands for all goods (also those without a group); any other group
    // lists its goods and those of every group below it, loaded in the tree or not.
    const bool allGoods = !node->Parent() && !node->Next() && !node->Previous();
    mstrNodeIndexs = allGoods ? QString() : GoodsGroupIDsBelow(Db(), mGroupTable, id);
    LoadMainRSToGrid();
}

bool GoodsWindow::DropOnNode(const TreeNodePtr &node)
{
    if (!node || node->Key() == QStringLiteral("0K") || node == treeGroup.SelectedItem())
        return false;
    const int group = GetNodeKeyID(node->Key());
    if (group <= 0)
        return false;
    DbTransaction tr(Db());
    for (const clsMtlPtr &m : selectedLines())
        if (m->ID > 0 && !Db().ExecuteSqlParams(QStringLiteral("Update ") + mTableName + QStringLiteral(" Set GroupID=? Where ID=?"),
                                                {group, m->ID})) {
            warn(QStringLiteral("移动商品失败：") + Db().LastError());
            return false;
        }
    if (!tr.Commit())
        return false;
    treeGroup.SetSelectedItem(node);
    mCurGroupIndex = -2;
    NodeClick(node);
    return true;
}

bool GoodsWindow::dragFromList(const QMimeData *data) const
{
    // Only rows of this window's own list carry goods IDs.
    return data && data->hasFormat(QString::fromLatin1(FlexGrid::RowsMimeType)) && gDragSource.data() == &grdPage;
}

void GoodsWindow::GroupDragOver(const QMimeData *data, int &effect, double x, double y, int state)
{
    if (state == TreeCtl::dsLeave || !dragFromList(data)) {
        effect = TreeCtl::deNone;
        treeGroup.SetDropHighlight(nullptr);
        return;
    }
    IndexDragOver(treeGroup, x, y, effect);
}

bool GoodsWindow::GroupDrop(const QMimeData *data, int &effect)
{
    const TreeNodePtr target = treeGroup.DropHighlight();
    treeGroup.SetDropHighlight(nullptr);
    const bool moved = target && dragFromList(data) && DropOnNode(target);
    effect = moved ? TreeCtl::deMove : TreeCtl::deNone;
    return moved;
}

void GoodsWindow::GroupToolbar(const QString &key)
{
    const QString k = key.toLower();
    if (k == QStringLiteral("groupadd")) {
        // With no group chosen the new group goes right under the top node: a top-level
        // goods group (the top node itself has no siblings).
        if (!treeGroup.SelectedItem() && treeGroup.Nodes().Count() > 0) {
            treeGroup.SetSelectedItem(treeGroup.Nodes().Item(1));
            IndexAdd(treeGroup, Db(), 1);
        } else {
            IndexAdd(treeGroup, Db(), 0);
        }
    }
    else if (k == QStringLiteral("groupaddchild"))
        IndexAddEx(treeGroup, Db(), 1);
    else if (k == QStringLiteral("groupedit"))
        IndexReNameEx(treeGroup, Db(), QString());
    else if (k == QStringLiteral("open"))
        ProcOpenDBFile();
    else if (k == QStringLiteral("save"))
        ProcSaveDBFile();
    else if (k == QStringLiteral("impmtl"))
        ProcImpMtlFile();
}
