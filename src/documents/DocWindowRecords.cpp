// The module window's record operations: adding, editing and deleting records and groups,
// sending mail and marking cards lost.
#include "DocWindow.h"
#include "DocWindowFields.h"

#include <QPointer>

#include "Clock.h"
#include "DocCellEdit.h"
#include "DocServices.h"
#include "InputExController.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsGridDisp.h"
#include "dlgPerm.h"
#include "dlgPropSet.h"
#include "mdlAttach.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridColor.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridOutline.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlICCard.h"
#include "mdlIndex.h"
#include "mdlJXC.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSoftParm.h"
#include "mdlString.h"

#include <QDesktopServices>
#include <QMimeData>
#include <QSet>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QUrl>

using namespace Vb;
using namespace DocWindowFields;

// ---------------------------------------------------------------------------------------
// Record operations

void DocWindow::ObjectAddDelEx(int oper, int childFlag)
{
    // The fallback right serves this check only; the form request below still carries mlngMsgID as
    // it is.
    const int right = mlngMsgID != 0 ? mlngMsgID : 1133;
    // Operation 8 skips the check here, and the form still receives the right's id.
    if (oper != 8 && CheckPermDenied(right, oper))
        return;
    // No selected group (-1) becomes group 0, since the form takes this value as the record's
    // group id.
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    RecordFormRequest r;
    r.operType = oper;
    r.groupId = mCurGroupIndex;
    r.grid = &grdPage;
    r.gridType = GridType;
    r.table = TableName;
    r.tableGroup = TableGroup;
    r.rightId = mlngMsgID;
    // The child flag has a meaning only when adding, so other operations send 0.
    r.childFlag = oper == 2 ? childFlag : 0;
    // Only a result of 1 is followed up; after any other the list and the current record stay as
    // they were.
    if (ObjectAddEdit(r) == 1)
        followCurrentRow();
}

void DocWindow::followCurrentRow()
{
    // The form fills the row it added only after making it current: the record it stored is
    // the current one once the row holds its ID, so its pages (a member's top-ups) work at once.
    int row = 0;
    if (!currentDataRow(row))
        return;
    // A row that holds no ID yet has no stored record to follow.
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (id < 1)
        return;
    // The form wrote what it holds into the row; the columns the list reads through its view
    // (a member's card type by name) are read as the list reads them.
    const QString source = SqlCheckedName(ViewName.isEmpty() ? TableName : ViewName);
    // If the row cannot be read back, the text the form wrote stays in the list.
    if (RecordsetPtr listed = mDbAdo && !source.isEmpty()
                                  ? mDbAdo->OpenRecordsetParams(QStringLiteral("Select * From ") + source +
                                                                    QStringLiteral(" Where ID = ?"),
                                                                {id})
                                  : RecordsetPtr())
        LoadGridRowByRs(&grdPage, *listed, row);
    // After an edit the id is the same and refreshing the row is enough. A newly added record has
    // another id and goes on to become the current one.
    if (id == mlngCurID)
        return;
    mlngCurID = id;
    mAdoRs = currentRecord();
    if (m_ui)
        m_ui->CurrentRecordChanged();
}

int DocWindow::ObjectAddDel(int oper)
{
    // Only operation 2, adding, is handled. The result is the new record's id, or 0 when nothing
    // was added.
    if (oper != 2)
        return 0;
    // A blank record is a record added: it needs the right to add to the list.
    if (CheckPermDenied(mlngMsgID != 0 ? mlngMsgID : 1133, 2))
        return 0;
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    const QString table = SqlCheckedName(TableName);
    if (!db || table.isEmpty())
        return 0;
    const int fixed = grdPage.FixedRows();
    // The new row goes below the current one: with one fixed row, four rows in all and row 2
    // current, it lands at 3. In an empty list it goes to the end, directly under the header.
    int at = grdPage.Rows();
    if (grdPage.Row() >= fixed && grdPage.Rows() > fixed)
        at = grdPage.Row() + 1;
    at = qMax(at, fixed);
    // Unlike ObjectAddDelEx, this turns -1 into group 0 for the insert alone and leaves
    // mCurGroupIndex unchanged.
    const int group = qMax(0, mCurGroupIndex);

    // The record and the list's new order in one transaction: nothing of it stays when a
    // part fails, and the new id is settled by the insert itself.
    QString error;
    int id = 0;
    {
        // The block sets how long the transaction lives: leaving it without a successful Commit
        // undoes the insert and the order.
        DbTransaction tx(*db);
        id = InsertNewIDRow(*db, table, {{QStringLiteral("GroupID"), group}}, QString(), &error);
        bool ok = id > 0;
        if (ok) {
            std::vector<std::pair<qint64, int>> orders;
            const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
            int n = fixed;
            // The loop runs one step past the last row so that an insert at the very end is
            // reached as well. With IDs 11, 12, 13 in rows 1 to 3 and the insert at 3, the numbers
            // become 11:1, 12:2, new:3, 13:4. A row without an ID uses up a number but is not
            // saved.
            for (int r = fixed; r <= grdPage.Rows(); ++r) {
                if (r == at)
                    orders.emplace_back(id, n++);
                if (r < grdPage.Rows() && idCol >= 0) {
                    const qint64 rid = qint64(Val(grdPage.TextMatrix(r, idCol)));
                    if (rid > 0)
                        orders.emplace_back(rid, n);
                    ++n;
                }
            }
            ok = SaveOrderNos(*db, table, orders);
            if (!ok)
                error = db->LastError();
        }
        if (ok && !tx.Commit()) {
            ok = false;
            error = db->LastError();
        }
        // The insert may have worked before a later step failed. Its id is dropped because the
        // record is undone with the transaction.
        if (!ok)
            id = 0;
    }
    if (id == 0) {
        WriteErrLog(this, QStringLiteral("ObjectAddDel"), QString(), error);
        MsgBox(QStringLiteral("不能增加记录，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return 0;
    }
    // The grid changes only after the commit, so a failure leaves no row in the list without a
    // record behind it.
    grdPage.AddItem(QString(), at);
    const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
    if (idCol >= 0)
        grdPage.SetTextMatrix(at, idCol, QString::number(id));
    grdPage.SetRowData(at, id);
    // Column 0 shows the row number, and every row below the insert has moved down by one.
    for (int r = fixed; r < grdPage.Rows(); ++r)
        grdPage.SetTextMatrix(r, 0, QString::number(r));
    // The move raises the row change, which reads the ID from the cell. The ID must therefore be
    // in the row before this.
    grdPage.SetRow(at);
    // Column 1 is brought into view, or column 0 in a grid that has no other.
    grdPage.ShowCell(at, qMin(1, grdPage.Cols() - 1));
    mlngCurID = id;
    return id;
}

void DocWindow::SendEmail(int mode)
{
    QString list;
    if (mode == 1) {
        // Without an Email column each address reads as empty, and the method ends with the
        // message that none was found.
        const int col = grdPage.ColIndex(QStringLiteral("Email"));
        bool first = true;
        for (int i = 0; i < grdPage.SelectedRows(); ++i) {
            const int r = grdPage.SelectedRow(i);
            if (r < grdPage.FixedRows())
                continue;
            const QString a = col >= 0 ? grdPage.TextMatrix(r, col).trimmed() : QString();
            // Rows without an address ahead of the first one found add no separator: blank, A, B
            // gives "A;B".
            if (first) {
                list = a;
                first = a.isEmpty();
            } else {
                list += QLatin1Char(';') + a;
            }
        }
    } else {
        // The records of the selected group and its subgroups (all records at the root).
        const QString table = SqlCheckedName(TableName);
        if (mDbAdo && !table.isEmpty()) {
            QString sql = QStringLiteral("Select Email From ") + table + QStringLiteral(" Where Email<>''");
            // The group ids become part of the statement's text instead of being passed as values,
            // so they have to go through CleanIdList first.
            const QString ids = CleanIdList(mstrNodeIndexs);
            if (!ids.isEmpty())
                sql += QStringLiteral(" And GroupID In (") + ids + QStringLiteral(")");
            RecordsetPtr rs = mDbAdo->OpenRecordset(sql + QStringLiteral(" Order By ID"));
            QStringList all;
            for (; rs && !rs->Eof(); rs->MoveNext())
                all << rs->Value(0).toString().trimmed();
            // An address made of blanks can pass the query's test and is empty after trimming. It
            // is taken out here so that no double separator appears.
            all.removeAll(QString());
            list = all.join(QLatin1Char(';'));
            // A failed read is logged, and the user then sees the same message as for a group
            // without addresses.
            if (!rs)
                WriteErrLog(this, QStringLiteral("SendEmail"), QString(), mDbAdo->LastError());
        }
    }
    if (list.isEmpty()) {
        MsgBox(QStringLiteral("在选定的用户中没有Email，请重新选择！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The address line is kept even where no OpenUrl handler is set to receive it.
    m_lastMailTo = QStringLiteral("mailto:") + list;
    if (OpenUrl)
        OpenUrl(m_lastMailTo);
}

void DocWindow::SetCardLost(bool lost)
{
    // The password comes before anything else, both for marking a card lost and for restoring it.
    // A wrong or cancelled entry ends here with nothing changed.
    if (!CheckMemberPassword())
        return;
    int row = 0;
    if (!currentDataRow(row))
        return;
    // A flag that is Null in the database shows as an empty cell. That is why the update below
    // also accepts Null when this text is empty.
    const QString now = cell(row, QStringLiteral("UseFlag"));
    const QString target = lost ? QStringLiteral("不可用") : QStringLiteral("可用");
    // A card already in the wanted state is reported and not written again. An empty flag matches
    // neither state, so it can be set either way.
    if (lost && now == target) {
        MsgBox(QStringLiteral("该卡已经挂失!"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (!lost && now == target) {
        MsgBox(QStringLiteral("该卡还未挂失!"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString table = SqlCheckedName(TableName);
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (!mDbAdo || table.isEmpty() || id < 1)
        return;
    // Written only while the stored card still shows what the list showed.
    const bool ok = mDbAdo->ExecuteSqlParams(QStringLiteral("Update ") + table
                                                 + QStringLiteral(" Set UseFlag=? Where ID=? And (UseFlag=? Or (UseFlag Is Null And ?=''))"),
                                             {target, id, now, now});
    if (!ok) {
        WriteErrLog(this, QStringLiteral("SetCardLost"), QString(), mDbAdo->LastError());
        MsgBox(QStringLiteral("会员卡状态没有保存，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The statement can succeed and still match no row, when the flag was changed or the member
    // deleted meanwhile. The list is then reloaded without a search condition to show what is
    // stored.
    if (mDbAdo->RowsAffected() != 1) {
        MsgBox(QStringLiteral("该会员已被其他工作站修改，列表将重新加载。"), MsgService::OKOnly, MsgService::Exclamation);
        LoadRecordList(DocSqlCond(), 0);
        return;
    }
    const int col = grdPage.ColIndex(QStringLiteral("UseFlag"));
    // The cell is updated only once the database has the new state, and the current record is read
    // again to match it.
    if (col >= 0)
        grdPage.SetTextMatrix(row, col, target);
    mAdoRs = currentRecord();
}

void DocWindow::DeleteGroup()
{
    if (!mDbAdo)
        return;
    const TreeNodePtr node = treeGroup.SelectedItem();
    // Without a selected node the id is 0, which the test below refuses in the same way as the
    // root.
    const int id = node ? GetNodeKeyID(node->Key()) : 0;
    // A window without its own ParentKey links records to groups through GroupID. These names
    // become part of the statements, so each one is checked first.
    const QString group = SqlCheckedName(TableGroup), table = SqlCheckedName(TableName), key = SqlCheckedName(ParentKey.isEmpty() ? QStringLiteral("GroupID") : ParentKey);
    if (!node || id <= 0 || group.isEmpty()) {
        MsgBox(QStringLiteral("请先选择要删除的分组（根分组不能删除）。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A group that still holds subgroups or records stays: nothing is deleted with it.
    RecordsetPtr sub = mDbAdo->OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + group + QStringLiteral(" Where ParentID=?"), {id});
    RecordsetPtr rec = table.isEmpty() ? RecordsetPtr()
                                       : mDbAdo->OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + table
                                                                         + QStringLiteral(" Where ") + key + QStringLiteral("=?"),
                                                                     {id});
    // A null record count is an error only where there is a table to count in. Without one, the
    // subgroups alone decide.
    if (!sub || (!table.isEmpty() && !rec)) {
        WriteErrLog(this, QStringLiteral("DeleteGroup"), QString(), mDbAdo->LastError());
        MsgBox(QStringLiteral("不能删除该分组，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (Val(sub->Value(0).toString()) > 0 || (rec && Val(rec->Value(0).toString()) > 0)) {
        MsgBox(QStringLiteral("该分组下还有子分组或记录，不能删除！请先移走或删除它们。"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    // The question comes after the checks, so the user is asked only about a group that can be
    // deleted.
    if (MsgBox(QStringLiteral("确定要删除分组【") + node->Text() + QStringLiteral("】吗？"), MsgService::YesNo,
               MsgService::Question)
        != MsgService::Yes)
        return;
    if (!mDbAdo->ExecuteSqlParams(QStringLiteral("Delete From ") + group + QStringLiteral(" Where ID=?"), {id})) {
        WriteErrLog(this, QStringLiteral("DeleteGroup"), QString(), mDbAdo->LastError());
        MsgBox(QStringLiteral("不能删除该分组，请稍后再试。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The parent is fetched before the node is removed, while the node still has its place in the
    // tree.
    const TreeNodePtr parent = node->Parent();
    treeGroup.Nodes().Remove(TreeRef(node));
    if (parent) {
        // The parent becomes the selected group and its click is run by hand, so the window leaves
        // the deleted group. A node without a parent skips this.
        treeGroup.SetSelectedItem(parent);
        GroupNodeClick(parent);
    }
}
