// The module window's record list: loading it with its search and duplicate views, and
// the list's own events (row moves, double clicks, in-cell editing, picking rows).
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
#include "TechnicianState.h"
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
#include "PasswordHash.h"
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
// Record list

bool DocWindow::LoadRecordList(const DocSqlCond &cond, int count)
{
    // The window takes the shared connection on its first load and keeps it. currentRecord and
    // listColumns look at mDbAdo alone, so they find nothing until this has been set.
    if (!mDbAdo)
        mDbAdo = gDbAdo.get();
    if (!mDbAdo)
        return false;
    Progress::On(QStringLiteral("正在加载数据"));
    // No record is current while the list loads. RowChanged sets the id again for the first row,
    // so an empty list leaves it at -1.
    mlngCurID = -1;
    DocListSource src;
    src.TableName = TableName;
    src.ViewName = ViewName;
    src.ParentKey = ParentKey;
    src.NodeIndexs = mstrNodeIndexs;
    src.SqlCont = mstrSqlCont;
    src.ShowTree = mlngShowTree;
    src.Columns = listColumns();
    QString perm;
    // The view name is lowercased before the lookup, so an entry added here must be lowercase or
    // it will not match.
    static const QStringList permViews = {QStringLiteral("v_pub_customer"), QStringLiteral("v_equipment"),
                                          QStringLiteral("v_member"),       QStringLiteral("v_htb"),
                                          QStringLiteral("v_rs_employee"),  QStringLiteral("v_pub_cjb")};
    // Grid 6082 takes its filter from the bill man instead of the group. A view that is in neither
    // case loads with an empty permission filter.
    if (GridType == 6082)
        perm = GetBillManFilter(GridType, mlngMsgID);
    else if (permViews.contains(ViewName.toLower()))
        perm = GetPermInFilter(TableGroup, QStringLiteral("GroupID"), 0);
    // A positive count loads without an order. Otherwise the window's own mstrListOrder wins, and
    // the grid's saved order is used when that is empty.
    const QString order = count > 0               ? QString()
                          : !mstrListOrder.isEmpty() ? mstrListOrder
                                                     : GetGridOrderSql(GridType, true);
    m_lastQuery = BuildListQuery(src, cond, count, perm, order);

    // Drawing stays off until the rows and the total are in place. No return may be put between
    // here and SetRedraw(1), or the grid would stay frozen.
    grdPage.SetRedraw(0);
    bool ok = true;
    if (mlngShowTree == 1) {
        // The outline load starts from a grid cut down to its fixed rows, whereas the flat load
        // below reuses the rows already there.
        grdPage.SetRows(grdPage.FixedRows());
        // An outline by ParentID: the statement's values are plain here (no typed text).
        LoadGridIndexEx(grdPage, *mDbAdo, m_lastQuery.sql,
                        QStringLiteral("Select * From ") + SqlCheckedName(TableName), QStringLiteral("ParentID"),
                        QStringLiteral("ID"), false);
    } else {
        RecordsetPtr rs = mDbAdo->OpenRecordsetParams(m_lastQuery.sql, m_lastQuery.params);
        // A failed read empties the list, so the rows of the previous query do not pass for the
        // result of this one.
        if (!rs) {
            grdPage.SetRows(grdPage.FixedRows());
            WriteErrLog(this, QStringLiteral("LoadRecordList"), m_lastQuery.sql,
                        mDbAdo->LastError() + QStringLiteral("[数据库应该升级]"));
        } else {
            // The load writes over the rows of the previous list instead of freeing them first.
            LoadGridByRs(grdPage, *rs, true, 0, mlngShowTree != 0);
        }
    }
    if (mlngShowSum == 1)
        SetGridTotalRow(grdPage, grdSum);
    grdPage.SetRedraw(1);
    if (grdPage.Rows() > grdPage.FixedRows()) {
        // With one fixed row and the old row at 5, SetRow(1) is a move and the grid raises the
        // change. With the old row already at 1 nothing moves, so RowChanged is called by hand,
        // with -1 because it ignores equal row numbers.
        const int old = grdPage.Row();
        grdPage.SetRow(grdPage.FixedRows());  // a move raises the row change itself
        grdPage.SetTopRow(grdPage.FixedRows());
        // The first row of a new list is a new record even where the row number stays.
        if (old == grdPage.FixedRows())
            RowChanged(-1, grdPage.FixedRows());
    } else if (m_ui) {
        // An empty list raises no row change, so the window's display is told here that the
        // current record is gone.
        m_ui->CurrentRecordChanged();
    }
    GridSetColor(grdPage, GridType);
    Progress::Off(QString());
    return ok;
}

QStringList DocWindow::listColumns()
{
    // The list reads the columns it shows (and the keys the window needs), not every column
    // of a wide table: what else a record holds is read by id when it becomes current.
    const QString source = ViewName.isEmpty() ? TableName : ViewName;
    // The column names are read once per source and kept until the window shows another view or
    // table.
    if (m_sourceColumnsOf != source) {
        m_sourceColumnsOf = source;
        m_sourceColumns.clear();
        // An empty read of the source names its columns in one short round trip.
        const QString checked = SqlCheckedName(source);
        RecordsetPtr rs = mDbAdo && !checked.isEmpty()
                              ? mDbAdo->OpenRecordset(QStringLiteral("Select * From ") + checked + QStringLiteral(" Where 1=0"))
                              : RecordsetPtr();
        if (rs)
            for (const QString &c : rs->FieldNames())
                m_sourceColumns.insert(c.toLower(), c);
    }
    // An empty result stands for all columns, so a source whose columns could not be read still
    // loads.
    if (m_sourceColumns.isEmpty())
        return {};
    QStringList cols;
    // Takes a key in any case and adds the column as the source spells it. Keys the source lacks
    // are dropped, and so are repeats: a grid column keyed "id" adds nothing after ID.
    const auto add = [&](const QString &key) {
        const QString real = m_sourceColumns.value(key.toLower());
        if (!real.isEmpty() && !cols.contains(real, Qt::CaseInsensitive))
            cols << real;
    };
    // ID goes in first whether or not the grid shows it, because the current record, edits and
    // picks are all found by it. If it ends up alone, no grid key matched and the empty list is
    // returned.
    add(QStringLiteral("ID"));
    if (mlngShowTree != 0)
        add(QStringLiteral("ParentID"));
    for (int c = 0; c < grdPage.Cols(); ++c)
        if (const QString key = grdPage.ColKey(c); !key.isEmpty())
            add(key);
    // A grid whose keys name none of the source's columns reads them all.
    return cols.size() > 1 ? cols : QStringList();
}

QStringList DocWindow::SearchFieldCaptions() const
{
    // The captions keep the order of m_searchCols, so a position in this list is the index
    // ChooseSearchField expects.
    QStringList out;
    for (const SearchCol &c : m_searchCols)
        out << c.caption;
    return out;
}

void DocWindow::ChooseSearchField(int index)
{
    // An index outside the list, such as -1 for no selection, leaves the previous field chosen.
    if (index < 0 || index >= m_searchCols.size())
        return;
    m_fieldIndex = index;
    const SearchCol &c = m_searchCols[index];
    mSearch.key = c.key;
    mSearch.dataType = c.dataType;
    // The drop-down choice belonged to the previous field, so it goes back to "all" with no value
    // behind it.
    mSearch.listText = QStringLiteral("所有");
    mSearch.listData = QVariant();
    // Data type 7 switches the search to the date inputs with kind 0; the other types use kind 1
    // and hide the dates.
    if (c.dataType == 7) {
        mSearch.kind = 0;
        mShowDates = true;
    } else {
        mSearch.kind = 1;
        mShowDates = false;
    }
    // The field's input style decides between the text box and the drop-down.
    RecordsetPtr rs = gDbSys ? gDbSys->OpenRecordsetParams(
                                   QStringLiteral("SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON "
                                                  "DBTblList.ID = DBTblField.ObjID  Where DBTblField.ObjID=? And Code=? "
                                                  "Order By Row,Col"),
                                   {GridType, c.key})
                             : RecordsetPtr();
    // Style 0 gives the text box and clears what was typed for the last field; another style gives
    // the drop-down. A field with no definition row keeps whichever input was showing.
    if (rs && !rs->Eof()) {
        if (number(rs, "Style") == 0) {
            mShowText = true;
            mShowList = false;
            mSearch.text.clear();
        } else {
            mShowText = false;
            mShowList = true;
        }
    }
    // ProjName uses the drop-down whatever its Style says, so this test has to come after the one
    // above.
    if (c.key == QLatin1String("ProjName")) {
        mShowText = false;
        mShowList = true;
    }
    // The display is told last, when the choice of inputs is settled.
    mSearch.listVisible = mShowList;
    if (m_ui)
        m_ui->SearchFieldChanged();
}

DocSqlCond DocWindow::BuildSearchCond() const
{
    // The group, parent key and list state are put into a copy. Each search thus uses the group
    // selected at that moment, and mSearch keeps only what was entered.
    DocSearch s = mSearch;
    s.listVisible = mShowList;
    s.nodeIndexs = mstrNodeIndexs;
    s.parentKey = ParentKey;
    s.selGroupOnly = mlngShowSelGroup == 1;
    return ::BuildSearchCond(s);
}

// Count 0 matters here: LoadRecordList drops the order for a positive count.
void DocWindow::RunSearch() { LoadRecordList(BuildSearchCond(), 0); }

void DocWindow::ProcAdvSearch()
{
    // The advanced search is an optional service. Without it the user gets a notice and the list
    // stays as it is.
    const auto &adv = gDocServices().AdvancedSearch;
    if (!adv) {
        notAvailable(1144, QStringLiteral("高级查询"));
        return;
    }
    // The dialog is given the current record, which is read here if no row change has fetched it
    // yet.
    if (!mAdoRs)
        mAdoRs = currentRecord();
    QString cond;
    QVariantList params;
    // A false result leaves the list alone. The condition text and its values come back separately
    // and must stay together, since the values fill the text's placeholders.
    if (adv(m_ui ? m_ui->Owner() : nullptr, GridType, mAdoRs, TableGroup, cond, params)) {
        DocSqlCond c;
        c.text = cond;
        c.params = params;
        Progress::WaitPointer(true);
        LoadRecordList(c, 0);
        Progress::WaitPointer(false);
    }
}

void DocWindow::ShowDuplicateRows(const QString &column)
{
    Progress::WaitPointer(true);
    LoadRecordList(DuplicateCond(column, TableName), 0);
    Progress::WaitPointer(false);
}

QString DocWindow::DuplicateColumn(const QString &kind)
{
    // The lists keep a mobile number in "MobileTel"; a company is a column of its own only
    // where a table has one (a customer or supplier record is itself the company).
    static const QHash<QString, QStringList> candidates = {
        {QStringLiteral("mobile"), {QStringLiteral("MobileTel"), QStringLiteral("Mobile")}},
        {QStringLiteral("company"), {QStringLiteral("CorpName"), QStringLiteral("Company"), QStringLiteral("WorkUnit")}},
    };
    // This can be asked before the first load has set mDbAdo, so the shared connection stands in
    // without being stored.
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    if (!db || !SqlName::Make(TableName))
        return QString();
    // Column names are compared in lowercase, because the database may spell them differently from
    // the candidates.
    QSet<QString> columns;
    for (const QString &c : db->TableColumns(TableName))
        columns.insert(c.toLower());
    // The order of the candidates decides: a table with both CorpName and Company gives CorpName.
    // An unknown kind has no candidates and ends in the empty result, as does a table with none of
    // the columns.
    for (const QString &c : candidates.value(kind))
        if (columns.contains(c.toLower()))
            return c;
    return QString();
}

void DocWindow::ReadCardIntoSearch()
{
    if (!ICCardReaderPresent())
        return;
    QString card, msg;
    // A failed read leaves the search text as it was. The card number is only filled in here; the
    // search is not started.
    if (ReadICCard(card, msg))
        mSearch.text = card;
}

void DocWindow::SetShowSum(int v)
{
    // This only lays out the panes again. LoadRecordList reads the flag on each load and fills the
    // total row when it is 1.
    mlngShowSum = v;
    if (m_ui)
        m_ui->ArrangePanes();
}

// ---------------------------------------------------------------------------------------
// List events

bool DocWindow::currentDataRow(int &row) const
{
    // The row is written even when the result is false, so callers must test the result before
    // using it. A header row or -1 gives false.
    row = grdPage.Row();
    return row >= grdPage.FixedRows() && row < grdPage.Rows();
}

QString DocWindow::cell(int row, const QString &key) const
{
    // A missing column or row reads as empty text. Callers rely on this: Val turns it into 0, and
    // an ID of 0 counts as no record.
    const int c = grdPage.ColIndex(key);
    return c >= 0 && row >= 0 && row < grdPage.Rows() ? grdPage.TextMatrix(row, c) : QString();
}

RecordsetPtr DocWindow::currentRecord()
{
    int row = 0;
    if (!currentDataRow(row) || !mDbAdo)
        return {};
    // A row without a stored ID, such as a blank one, gives a null record and no query is run.
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    return id > 0 ? GetRsByID(id, mDbAdo, TableName) : RecordsetPtr();
}

void DocWindow::RowChanged(int oldRow, int newRow)
{
    // Header rows, rows past the end and a "change" to the same row are ignored. LoadRecordList
    // passes -1 as the old row to get past the last test.
    if (newRow < 1 || newRow >= grdPage.Rows() || newRow == oldRow)
        return;
    // The id and the record are both set before the display is told, so its handler finds the new
    // record and not the previous one.
    mlngCurID = int(Val(cell(newRow, QStringLiteral("ID"))));
    mAdoRs = currentRecord();
    if (m_ui)
        m_ui->CurrentRecordChanged();
}

void DocWindow::DblClick()
{
    // A window opened to pick for another one hands the row back on a double click; otherwise the
    // record opens in its form.
    if (mfrmParent) {
        ProcPickRow();
        return;
    }
    // The fallback right is stored in the window, so later permission checks use it too.
    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    if (mCurGroupIndex == -1)
        mCurGroupIndex = 0;
    // Operation 3 is the same one StartCellRetype checks before it lets a cell be changed.
    RecordFormRequest r;
    r.operType = 3;
    r.groupId = mCurGroupIndex;
    r.grid = &grdPage;
    r.gridType = GridType;
    r.table = TableName;
    r.tableGroup = TableGroup;
    r.rightId = mlngMsgID;
    // Without the navigation pane no group node tells what the record belongs to. The parent is
    // found through the record's ObjID in the group table, and its text goes to the form.
    if (!mbShowNav) {
        if (!mAdoRs)
            mAdoRs = currentRecord();
        if (!TableGroup.isEmpty() && mAdoRs && mDbAdo) {
            r.parent = GetRsByID(number(mAdoRs, "ObjID"), mDbAdo, TableGroup);
            if (r.parent && !r.parent->Eof())
                r.objDetail = GetTextFromRs(GridTypeG, *r.parent, 0);
        }
    }
    ObjectAddEdit(r);
}

void DocWindow::grdPage_KeyDownEx(FlexGrid &grid, int keyCode, int shift)
{
    constexpr int kShift = 1, kCtrl = 2;
    // Key 45 adds a record with no modifier (0) or whenever the Ctrl bit is set (2 or 3). Shift
    // alone (1) does nothing.
    if (keyCode == 45 && (shift == 0 || (shift & kCtrl)) && !(shift & kShift && !(shift & kCtrl))) {
        ObjectAddDel(2);
    } else if (keyCode == 40 && grid.Row() == grid.Rows() - 1
               && int(Val(ReadSetting(QStringLiteral("KeyDownAppend"), 0).toString())) != 0) {
        // Moving down from the last row appends a record only where the KeyDownAppend setting is
        // switched on; it defaults to 0.
        ObjectAddDel(2);
    }
}

void DocWindow::handBackOne(QObject *opener, int row, const QStringList &extra)
{
    const QString code = cell(row, QStringLiteral("Code")), name = cell(row, QStringLiteral("Name"));
    const QMetaObject *mo = opener->metaObject();
    // The full signature is looked up first, so a method is invoked by name only where the opener
    // really declares it with these argument types.
    const auto offers = [mo](const char *signature) { return mo->indexOfMethod(signature) >= 0; };
    // The two-value form is taken only when the caller has nothing extra to give. A list holding
    // one empty string is not empty, so a technician without an OrderNo still goes to the
    // three-value form.
    if (extra.isEmpty() && offers("InsertMtlEx(QString,QString)")) {
        QMetaObject::invokeMethod(opener, "InsertMtlEx", Q_ARG(QString, code), Q_ARG(QString, name));
        return;
    }
    if (offers("InsertMtlEx(QString,QString,QString)")) {
        QMetaObject::invokeMethod(opener, "InsertMtlEx", Q_ARG(QString, code), Q_ARG(QString, name),
                                  Q_ARG(QString, extra.value(0)));
        return;
    }
    // An opener that picks records the usual way (a lookup field on a place or a
    // technician) gets the row as any other record.
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    // The typed interface comes first and the call by name is for openers without it. An opener
    // with neither is logged, as the pick would otherwise vanish silently.
    if (auto *host = qobject_cast<RecordPickHost *>(opener))
        host->SetControlText(code, name, id);
    else if (offers("SetControlText(QString,QString,int)"))
        QMetaObject::invokeMethod(opener, "SetControlText", Q_ARG(QString, code), Q_ARG(QString, name), Q_ARG(int, id));
    else
        WriteErrLog(this, QStringLiteral("ProcPickRow"), opener->objectName(), QStringLiteral("the opener takes no pick"));
}

bool DocWindow::StartCellRetype(int keyCode, int shift)
{
    if (m_windowName != QLatin1String("dlgCustomer"))
        return false;
    // Key 8 starts an edit with any modifier, key 46 only without one, so combinations such as
    // Shift with 46 keep their other meaning.
    if (keyCode != 8 && !(keyCode == 46 && shift == 0))
        return false;
    int row = 0;
    if (!currentDataRow(row) || !CellEditable(grdPage.Col()))
        return false;
    // The right is checked before the editor opens, so a user without it never gets to type. The
    // fallback right is used for this check alone and is not stored.
    if (CheckPermDenied(mlngMsgID != 0 ? mlngMsgID : 1133, 3))
        return false;
    // The flag is true just for the call that opens the editor and must be reset straight after
    // it.
    m_retype = true;
    GridKeyStartEdit(&grdPage, keyCode, shift);
    m_retype = false;
    return grdPage.IsEditing();
}

bool DocWindow::CellEditable(int col)
{
    const QString key = grdPage.ColKey(col).toLower();
    // The key is looked up in lowercase, so m_editCols must hold lowercase keys. Fixed columns and
    // columns without a key are refused.
    if (col < grdPage.FixedCols() || col >= grdPage.Cols() || key.isEmpty() || !m_editCols.contains(key))
        return false;
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    // The table's own columns are read once. They matter because the list may show a view: a
    // column joined in from another table cannot be written to this one.
    if (m_tableCols.isEmpty() && db && SqlName::Make(TableName))
        for (const QString &c : db->TableColumns(TableName))
            m_tableCols.insert(c.toLower());
    return m_tableCols.contains(key);
}

void DocWindow::ValidateCellEdit(int row, int col, bool &cancel)
{
    // A message shown below takes the focus from the editor, which commits it once more:
    // that second commit only ends the edit.
    if (m_validating) {
        cancel = true;
        return;
    }
    // The flag is put back on every way out of this method, so the next edit is checked again.
    const QScopedValueRollback<bool> validating(m_validating, true);
    DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get();
    // A row without an ID has no record to write to, so its edit is refused.
    const int id = int(Val(cell(row, QStringLiteral("ID"))));
    if (!db || id <= 0 || !CellEditable(col)) {
        cancel = true;
        return;
    }
    DocCellColumn c;
    c.key = grdPage.ColKey(col);
    // The caption comes from the header row; the key stands in where there is no header or it is
    // blank.
    c.caption = grdPage.FixedRows() > 0 ? grdPage.TextMatrix(0, col) : c.key;
    if (c.caption.isEmpty())
        c.caption = c.key;
    c.comboList = grdPage.ColComboList(col);
    c.kind = DocCellKindOf(c.key, grdPage.ColDataType(col), c.comboList);
    QString message;
    // An empty optional means the typed text does not fit the column. That differs from a valid
    // value that happens to be blank, which goes on to be saved.
    const std::optional<QVariant> value = DocCellValue(c, grdPage.EditText(), &message);
    if (!value) {
        cancel = true;
        if (!message.isEmpty())
            refuse(message);
        return;
    }
    QVariant stored;
    QString error;
    // The cell's text goes along as the old value and the editor's text as the new one. This is
    // how a change made meanwhile at another workstation is noticed instead of overwritten.
    switch (WriteDocCell(*db, TableName, id, c, grdPage.TextMatrix(row, col), *value, &stored, &error)) {
    case DocCellWrite::Written:
        // The editor gets the text of the value as saved, so the cell ends up in the column's own
        // format and not as it was typed.
        grdPage.SetEditText(DocCellText(c, *value));
        if (row == grdPage.Row())
            mAdoRs = currentRecord();
        return;
    case DocCellWrite::Changed:
        cancel = true;
        // The cell is set to what is now stored before the message appears, so the user retypes
        // against the present value.
        grdPage.SetTextMatrix(row, col, DocCellText(c, stored));
        refuse(QStringLiteral("该记录已被其他工作站修改，列表已显示现在保存的内容，请重新修改。"));
        return;
    case DocCellWrite::Gone:
        cancel = true;
        refuse(QStringLiteral("该记录已被删除，不能保存。"));
        return;
    case DocCellWrite::Failed:
        cancel = true;
        refuse(error);
        return;
    }
}

bool DocWindow::CheckMemberPassword()
{
    // Other products have no member check and get false, which also stops SetCardLost there.
    if (SoftID != 3)
        return false;
    if (!mAdoRs)
        mAdoRs = currentRecord();
    if (!mAdoRs || mAdoRs->RecordCount() == 0)
        return false;
    // An earlier reader may have left the record set past its end, where its fields cannot be
    // read.
    if (mAdoRs->Eof() || mAdoRs->Bof())
        mAdoRs->MoveFirst();
    const QString prompt = QStringLiteral("会员卡号:") + text(mAdoRs, "Code") + QStringLiteral("  会员姓名：")
                           + text(mAdoRs, "Name") + QStringLiteral("\r\n\r\n") + QStringLiteral("注意密码为空则默认是当前登陆操作员的密码");
    const auto &ask = gDocServices().AskPassword;
    if (!ask) {
        notAvailable(0, QStringLiteral("请输入密码"));
        return false;
    }
    QString entry;
    if (!ask(m_ui ? m_ui->Owner() : nullptr, QStringLiteral("请输入密码"), prompt, entry))
        return false;
    // An empty entry passes only a card that has no password of its own.
    if (const QString stored = text(mAdoRs, "pwd"); MemberPinMatches(stored, entry)) {
        // Only after a match is the entry known to belong to the stored value, so the stored form
        // is upgraded here. Without a connection the check still passes.
        if (DbAdo *db = mDbAdo ? mDbAdo : gDbAdo.get())
            UpgradeStoredMemberPin(*db, number(mAdoRs, "ID"), stored, entry);
        return true;
    }
    MsgBox(QStringLiteral("密码错误，请重新输入！"), MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

void DocWindow::ProcPickRow()
{
    QObject *opener = mfrmParent.get();
    if (opener) {
        int row = 0;
        if (!currentDataRow(row))
            return;
        // This product and 264 hand back the current row alone and test its state first. The
        // others can hand back several rows.
        if (SoftID == 262) {
            if (!IsTechnicianIdle(cell(row, QStringLiteral("JSState")))) {
                MsgBox(QStringLiteral("只有处于闲状态的技师才能够上钟！"), MsgService::OKOnly, MsgService::Exclamation);
                return;
            }
            handBackOne(opener, row, {cell(row, QStringLiteral("OrderNo"))});
        } else if (SoftID == 264) {
            // An empty State reads as 0 and so counts as available.
            if (Val(cell(row, QStringLiteral("State"))) != 0) {
                MsgBox(QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"), MsgService::OKOnly,
                       MsgService::Exclamation);
                return;
            }
            // The place's code and name; an opener whose member wants a third value gets an
            // empty one.
            handBackOne(opener, row, {});
        } else {
            QList<int> rows;
            // Header rows can be part of a selection and are skipped. With nothing selected the
            // current row is taken.
            for (int i = 0; i < grdPage.SelectedRows(); ++i)
                if (const int r = grdPage.SelectedRow(i); r >= grdPage.FixedRows())
                    rows << r;
            if (rows.isEmpty())
                rows << row;
            auto *host = qobject_cast<RecordPickHost *>(opener);
            for (int r : std::as_const(rows)) {
                const QString code = cell(r, QStringLiteral("Code")), name = cell(r, QStringLiteral("Name"));
                const int id = int(Val(cell(r, QStringLiteral("ID"))));
                if (host)
                    host->SetControlText(code, name, id);
                else
                    QMetaObject::invokeMethod(opener, "SetControlText", Q_ARG(QString, code), Q_ARG(QString, name),
                                              Q_ARG(int, id));
            }
            // The rows go out of the list only after all have been read: removing row 2 first
            // would turn row 3 into row 2 and hand back the wrong record. The records themselves
            // are not deleted.
            std::vector<int> gone(rows.begin(), rows.end());
            grdPage.RemoveRows(gone);
        }
    }
    // A window opened for several picks stays open for the next one. If the opener has gone,
    // nothing is handed back but the window still closes.
    if (mlngIsMulInsert == 0 && m_ui)
        m_ui->CloseWindow();
}
