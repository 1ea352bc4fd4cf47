/*
 * Opens, deletes and renumbers the records behind a grid's rows, shows one record as text and
 * forwards picker requests to registered handlers. Opening a record builds a recordset from the
 * current grid row or request and hands it to dlgInputEx, whose mRet becomes the result. Table
 * names pass through SqlCheckedName, which yields an empty string for an unusable name, and the
 * SQL is then not run. Work goes to the account connection gDbAdo unless the caller brings its
 * own, so that connection must exist first. ObjectDel and the set-based ObjectReCode write inside
 * transactions and change the grid after the commit.
 */
#include "mdlDoc.h"

#include "FlexGrid.h"
#include "FormHosts.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlDialect.h"
#include "SysDataServices.h"
#include "VbRuntime.h"
#include "dlgInputEx.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QPlainTextEdit>

using namespace Vb;

namespace
{
const QString kModule = QStringLiteral("mdlDoc");

// The one slot shared by show() and SetInputDialogRunner. As a local static it is built on the
// first call, so it can be used whatever the initialization order of other files.
std::function<void(dlgInputEx &)> &runner()
{
    static std::function<void(dlgInputEx &)> r;
    return r;
}

int show(dlgInputEx &dlg)
{
    // With a runner set, the form is loaded without exec() and the runner drives it. If loading
    // already asked for the form to be hidden, the runner is skipped and mRet is taken as loading
    // left it.
    if (runner()) {
        dlg.LoadForm();
        if (!dlg.Ctl().HideRequested())
            runner()(dlg);
    } else {
        dlg.exec();
    }
    return dlg.mRet();
}

void addLog(const QString &code, const QString &operation, const QString &action, bool forced)
{
    // The log handler is optional; without one the call does nothing.
    if (const auto &log = gFormServices().AddLogInfoEx)
        log(code, operation, action, forced);
}

QString cell(const FlexGrid &g, int row, const char *key)
{
    // A missing column reads as empty text, so Val() turns a missing ID into 0 and callers treat
    // the row as having no record.
    const int c = g.ColIndex(QLatin1String(key));
    return c >= 0 ? g.TextMatrix(row, c) : QString();
}

// The cell of a column that stands at position 1 or later ("" otherwise).
QString cellFrom1(const FlexGrid &g, int row, const char *key)
{
    const int c = g.ColIndex(QLatin1String(key));
    return c >= 1 ? g.TextMatrix(row, c) : QString();
}

// The pointer is dereferenced as it is, so the account connection has to be set before any
// function here runs.
DbAdo &account() { return *gDbAdo; }
}  // namespace

// Passing an empty function brings back the modal exec() in show().
void SetInputDialogRunner(std::function<void(dlgInputEx &)> r) { runner() = std::move(r); }

void RegisterFormOpeners()
{
    // Both openers end in ObjectAddEdit: AddRecord builds its request with operType 2, the add
    // mode, while RecordForm passes its request through. The dialog's result travels in the second
    // field of OpenResult.
    RecordOpeners &o = gOpeners().records;
    o.AddRecord = [](const RecordInputRequest &in) {
        RecordFormRequest r;
        r.operType = 2;
        r.groupId = in.parentId;
        r.gridType = in.gridType;
        r.table = in.table;
        r.tableGroup = in.tableGroup;
        r.rightId = in.rightId;
        const int ret = ObjectAddEdit(r);
        return OpenResult{OpenResult::Opened, ret, QString()};
    };
    o.RecordForm = [](const RecordFormRequest &r) { return OpenResult{OpenResult::Opened, ObjectAddEdit(r), QString()}; };
}

// ---------------------------------------------------------------------------------------
// Add, edit, open

int ObjectAddEdit(const RecordEditRequest &r)
{
    // Modes 8 and 3 have no right of their own: 8 is checked as 2 (add) and 3 as 1. A rightId of 0
    // skips the check here.
    if (r.rightId > 0) {
        const int oper = r.operType == 8 ? 2 : (r.operType == 3 ? 1 : r.operType);
        if (CheckPermDenied(r.rightId, oper))
            return 0;
    }
    int id = 0, level = 0;
    QString code;
    // Row 0 is not a data row. Without a valid current row, id and level stay 0, which adding
    // accepts and the other modes reject below.
    if (r.grid && r.grid->Row() >= 1 && r.grid->Row() < r.grid->Rows()) {
        const int row = r.grid->Row();
        id = int(Val(cell(*r.grid, row, "ID")));
        level = r.grid->RowOutlineLevel(row);
        code = cellFrom1(*r.grid, row, "Code");
    }
    const QString table = SqlCheckedName(r.table);
    QString sql, action;
    if (r.operType == 2) {
        // IDs below 1 count as no record in this code, so ID -1 yields an empty recordset that
        // still carries the table's columns for the new record.
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID= -1 Order By ID");
        action = QStringLiteral("增加");
    } else {
        // Every mode other than 2 works on an existing record; without one the result is 0, the
        // same as for a denied right.
        if (id < 1)
            return 0;
        sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(id)
              + QStringLiteral(" Order By ID");
        action = QStringLiteral("修改");
    }
    // Keeps the tree to one level of children: a current row at outline level 0 may get a child,
    // while one at level 1 is itself a child and ends here with the message.
    if (r.childFlag == 1 && level > 0) {
        MsgBox(QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return 0;
    }
    DbAdo &db = r.db ? *r.db : account();
    RecordsetPtr rs = table.isEmpty() ? RecordsetPtr() : db.OpenRecordset(sql);
    if (!rs)
        WriteErrLog(kModule, QStringLiteral("ObjectAddEdit"), sql, table.isEmpty() ? QStringLiteral("表名无效") : db.LastError());

    dlgInputEx dlg(MainWindow::DialogParent());
    if (r.db)
        dlg.SetDbAdo(r.db);
    dlg.Init(r.operType, r.gridType, r.groupId, r.grid, rs, r.objDetail, r.parent, r.tableGroup, r.rightId);
    // For a child record the current row becomes the parent, so its ID is handed over as PID.
    if (r.childFlag == 1)
        dlg.SetPID(id);
    if (r.relId > 0)
        dlg.SetRelID(r.relId);
    const int result = show(dlg);
    addLog(code, QString(), action, false);
    return result;
}

// Adds the record that carries out a plan. The plan table's name, compared without regard to case,
// decides target table and layout: "Equip_WXJH" leads to Equip_WX with layout 6003. Any other name
// than the two handled returns 0 without opening a dialog.
int ObjectAddExec(FlexGrid *planGrid, const QString &planTable, int groupId, const QString &objDetail)
{
    const QString plan = planTable.toLower();
    QString table;
    int layout = 0;
    if (plan == QLatin1String("equip_wxjh")) {
        table = QStringLiteral("Equip_WX");
        layout = 6003;
    } else if (plan == QLatin1String("equip_jyjh")) {
        table = QStringLiteral("Equip_JYJLM");
        layout = 6022;
    } else {
        return 0;
    }
    // The current plan row's ID links the new record to its plan through SetRelID; with no current
    // row the link is 0.
    int relId = 0;
    if (planGrid && planGrid->Row() > 0 && planGrid->Row() < planGrid->Rows())
        relId = int(Val(cell(*planGrid, planGrid->Row(), "ID")));
    RecordsetPtr rs = account().OpenRecordset(QStringLiteral("Select * From ") + table
                                              + QStringLiteral(" Where ID= -1 Order By ID"));
    dlgInputEx dlg(MainWindow::DialogParent());
    dlg.Init(2, layout, groupId, nullptr, rs, objDetail, {}, QString(), 0);
    dlg.SetRelID(relId);
    const int result = show(dlg);
    addLog(QString(), QString(), QStringLiteral("增加"), false);
    return result;
}

// Opens the record behind a search result. Results can come from different tables, so the row
// itself supplies the table, the layout and the owning object. A row without a usable OrderID or
// TableName returns 0.
int ObjectEditFind(FlexGrid *resultGrid, DbAdo *db, int rightId)
{
    if (!resultGrid || resultGrid->Row() < 1 || resultGrid->Row() >= resultGrid->Rows())
        return 0;
    const int row = resultGrid->Row();
    const int id = int(Val(cell(*resultGrid, row, "OrderID")));
    const int layout = int(Val(cell(*resultGrid, row, "OrderType")));
    const int objId = int(Val(cell(*resultGrid, row, "ObjID")));
    const QString table = SqlCheckedName(cell(*resultGrid, row, "TableName"));
    if (id < 1 || table.isEmpty())
        return 0;
    DbAdo &d = db ? *db : account();
    const QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(id)
                        + QStringLiteral(" Order By ID");
    RecordsetPtr rs = d.OpenRecordset(sql);
    if (!rs)
        WriteErrLog(kModule, QStringLiteral("ObjectEditFind"), sql, d.LastError());
    dlgInputEx dlg(MainWindow::DialogParent());
    if (db)
        dlg.SetDbAdo(db);
    dlg.Init(3, layout, objId, resultGrid, rs, QString(), {}, QString(), rightId);
    return show(dlg);
}

// ---------------------------------------------------------------------------------------
// Deletion

bool DeleteRelRows(int docType, int id, QString *error)
{
    // SysTblRel in the system database names, per document type, the table and key column of the
    // related rows; the first matching row is used.
    RecordsetPtr rel = gDbSys ? gDbSys->OpenRecordsetParams(QStringLiteral("Select * From SysTblRel Where OrderType=?"),
                                                           {docType})
                              : RecordsetPtr();
    // A type without a relation has nothing to delete, which counts as success so that ObjectDel
    // can go on.
    if (!rel || rel->RecordCount() == 0)
        return true;
    const QString key = SqlCheckedName(rel->Value(QStringLiteral("RelKey")).toString());
    const QString table = SqlCheckedName(rel->Value(QStringLiteral("TableRel")).toString());
    if (key.isEmpty() || table.isEmpty())
        return true;
    // This runs on account(), the same connection ObjectDel opened its transaction on, so the
    // related rows share the fate of the record. Using another connection here would break that.
    if (!account().ExecuteSqlParams(QStringLiteral("Delete From ") + table + QStringLiteral(" Where OrderType=? And ")
                                        + key + QStringLiteral("=?"),
                                    {docType, id})) {
        if (error)
            *error = account().LastError();
        return false;
    }
    return true;
}

// Deletes the confirmed rows one record at a time, each in its own transaction, so a refused
// record does not hold back the others. Returns the number deleted, or -1 when ShowDelMsg returns
// false.
int ObjectDel(int docType, FlexGrid &grid, const QString &table, bool delDependants, const QList<PropTab> &props,
              const QString &detailTable)
{
    QString title;
    QList<int> rows;
    if (!ShowDelMsg(grid, title, 0, rows))
        return -1;
    const QString tbl = SqlCheckedName(table);
    const QString detail = SqlCheckedName(detailTable);
    DbAdo &db = account();
    // The detail rows hang on the record by bill code, by parent ID or both; a detail table
    // without one of these columns is not asked for it (the delete would fail as a whole).
    const QStringList detailCols = detail.isEmpty() ? QStringList() : db.TableColumns(detail);
    // An empty column list means the columns are unknown; both are then assumed to exist and the
    // delete is attempted.
    const auto detailHas = [&detailCols](const char *column) {
        return detailCols.isEmpty() || detailCols.contains(QLatin1String(column), Qt::CaseInsensitive);
    };
    std::vector<int> removed;
    QStringList failures;
    int deleted = 0;
    // Grid rows are merely collected in this loop and removed after it, so the indexes in rows
    // stay valid throughout.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows[i];
        const int id = int(Val(cell(grid, row, "ID")));
        const QString code = cellFrom1(grid, row, "Code");
        const QString name = cellFrom1(grid, row, "Name");
        // A row without a stored ID is passed over: it is not counted, not reported and stays in
        // the grid.
        if (id < 1 || tbl.isEmpty())
            continue;
        // One record with everything that hangs on it, or nothing of it.
        QString error;
        bool ok = false;
        bool refused = false;
        {
            // The enclosing block ends the transaction's lifetime before the outcome is logged and
            // the next record begins.
            DbTransaction tx(db);
            ok = true;
            // Bills keep the record they were made for: while any bill of a page's table
            // (of whatever type) names the record, the record stays. Only plain pages go
            // with it.
            for (const PropTab &p : props) {
                const QString pt = SqlCheckedName(p.TableName);
                // OrderType 0 marks a plain page, handled further down. Once a check has failed
                // the remaining pages are skipped, which keeps the first error text.
                if (!ok || p.OrderType == 0 || pt.isEmpty())
                    continue;
                RecordsetPtr bills = db.OpenRecordsetParams(
                    QStringLiteral("Select Count(*) From ") + pt + QStringLiteral(" Where ObjID =?"), {id});
                // If the bills cannot be counted, the record is kept, since references to it
                // cannot be ruled out.
                if (!bills) {
                    ok = false;
                    error = db.LastError();
                } else if (Val(bills->Value(0).toString()) > 0) {
                    ok = false;
                    // A refusal is a normal outcome: the user is told of it, but it does not go to
                    // the error log as database errors do.
                    refused = true;
                    error = QStringLiteral("已有单据引用该记录，不能删除");
                }
            }
            if (ok) {
                ok = db.ExecuteSqlParams(QStringLiteral("Delete From ") + tbl + QStringLiteral(" Where ID =?"), {id});
                if (!ok)
                    error = db.LastError();
            }
            if (ok)
                ok = DeleteRelRows(docType, id, &error);
            if (ok && delDependants) {
                for (const PropTab &p : props) {
                    const QString pt = SqlCheckedName(p.TableName);
                    if (pt.isEmpty() || p.OrderType != 0)
                        continue;
                    // A page that shows the record's own table is left out, because deleting there
                    // by ObjID would hit other records of that table.
                    if (ok && p.TableName.toLower() != table.toLower())
                        ok = db.ExecuteSqlParams(QStringLiteral("Delete From ") + pt + QStringLiteral(" Where ObjID =?"),
                                                 {id});
                    if (!ok && error.isEmpty())
                        error = db.LastError();
                }
                if (ok && !detail.isEmpty()) {
                    // The position test matches cellFrom1: with Code at position 0, code would be
                    // empty and the delete would go by an empty BillCode.
                    if (grid.ColIndex(QStringLiteral("Code")) >= 1 && detailHas("BillCode"))
                        ok = db.ExecuteSqlParams(QStringLiteral("Delete From ") + detail
                                                     + QStringLiteral(" Where BillCode =?"),
                                                 {code});
                    if (ok && grid.ColIndex(QStringLiteral("ID")) >= 1 && detailHas("PID"))
                        ok = db.ExecuteSqlParams(QStringLiteral("Delete From ") + detail + QStringLiteral(" Where PID =?"),
                                                 {id});
                    if (!ok && error.isEmpty())
                        error = db.LastError();
                }
            }
            // A failed commit counts as a failed delete, so the row stays in the grid and the
            // record appears in the message.
            if (ok && !tx.Commit()) {
                ok = false;
                error = db.LastError();
            }
        }
        if (!ok) {
            if (!refused)
                WriteErrLog(kModule, QStringLiteral("ObjectDel"), QString::number(id), error);
            failures << (code + name).trimmed() + QStringLiteral("：") + error;
            continue;
        }
        // Reached after a successful commit, so the log does not claim deletions that were undone.
        addLog(code, QStringLiteral("删除"), QStringLiteral("删除") + code + name, true);
        removed.push_back(row);
        ++deleted;
    }
    grid.RemoveRows(removed);
    RefreshOrderNo(grid, true, &db, tbl);
    if (!failures.isEmpty())
        MsgBox(QStringLiteral("下列记录没有删除：\n") + failures.join(QLatin1Char('\n')), MsgService::OKOnly,
               MsgService::Exclamation);
    return deleted;
}

// Deletes the records whose cell in the given column is empty. The text is not trimmed, so a cell
// holding a blank is kept. Each row is deleted on its own: a failure is logged, its row stays and
// the loop goes on. False means that the column does not exist.
bool ObjectDelNull(FlexGrid &grid, const QString &table, const QString &columnKey)
{
    const int col = grid.ColIndex(columnKey);
    if (col < 0)
        return false;
    const QString tbl = SqlCheckedName(table);
    DbAdo &db = account();
    std::vector<int> removed;
    for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r) {
        if (!grid.TextMatrix(r, col).isEmpty())
            continue;
        const int id = int(Val(cell(grid, r, "ID")));
        if (tbl.isEmpty() || !db.ExecuteSqlParams(QStringLiteral("Delete From ") + tbl + QStringLiteral(" Where ID=?"), {id})) {
            WriteErrLog(kModule, QStringLiteral("ObjectDelNull"), QString(), db.LastError());
            continue;
        }
        removed.push_back(r);
    }
    grid.RemoveRows(removed);
    RefreshOrderNo(grid, true, &db, tbl);
    return true;
}

// Loads every record whose field value occurs more than once: with values A, A, B both A rows are
// listed. Records with NULL in the field do not appear, because SQL's In never matches NULL.
void FindDupRecords(const QString &field, FlexGrid &grid, const QString &table)
{
    const QString f = SqlCheckedName(field), t = SqlCheckedName(table);
    if (f.isEmpty() || t.isEmpty())
        return;
    LoadGridBySQL(grid, account(),
                  QStringLiteral("  select * from ") + t + QStringLiteral("  where ") + f + QStringLiteral(" in ( select ")
                      + f + QStringLiteral("  from ") + t + QStringLiteral(" group by ") + f
                      + QStringLiteral("   having(count(*))>1 )"),
                  true, 0, true);
}

// Writes one "caption: value" line per visible column and splits them over two texts. Both are
// cleared first, so an unknown layout or an empty recordset leaves them empty.
void DetailInfoTexts(Recordset *rs, int layoutId, QString &first, QString &second)
{
    first.clear();
    second.clear();
    QList<GridLayoutColumn> cols;
    const auto &layout = gSysDataServices().GridLayout;
    if (!layout || !layout(layoutId, cols)) {
        WriteErrLog(kModule, QStringLiteral("FillDetailInfo"), QString(), QStringLiteral("没有网格类型 %1").arg(layoutId));
        return;
    }
    if (!rs || rs->RecordCount() == 0)
        return;
    // The recordset is moved only if it stands before or after its rows; otherwise the caller's
    // current record is shown.
    if (rs->Eof() || rs->Bof())
        rs->MoveFirst();
    // The last definition is not listed.
    for (int i = 0; i + 1 < cols.size(); ++i) {
        const GridLayoutColumn &c = cols[i];
        if (c.Hidden || c.Key.compare(QLatin1String("groupname"), Qt::CaseInsensitive) == 0)
            continue;
        // A column the record lacks shows no value.
        const QString value = rs->HasField(c.Key) ? rs->Value(c.Key).toString() : QString();
        // The split goes by the position of the definition, not by lines written: index 18 gives
        // 19 and goes to the first text, index 19 gives 20 and goes to the second. Skipped columns
        // count too, so the first text may hold fewer than 19 lines.
        const QString line = c.Caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
        (i + 1 < 20 ? first : second) += line;
    }
}

void FillDetailInfo(Recordset *rs, int layoutId, QPlainTextEdit *first, QPlainTextEdit *second)
{
    QString a, b;
    DetailInfoTexts(rs, layoutId, a, b);
    // Either box may be null. Empty texts are written as well, so nothing of an earlier record
    // stays visible.
    if (first)
        first->setPlainText(a);
    if (second)
        second->setPlainText(b);
}

// ---------------------------------------------------------------------------------------
// Renumbering

int ObjectReCode(FlexGrid &grid, const QString &table, const ReCodeOptions &o, QString *error)
{
    const QString tbl = SqlCheckedName(table);
    if (tbl.isEmpty()) {
        if (error)
            *error = QStringLiteral("表名无效：") + table;
        return -1;
    }
    QString column;
    int srcCol = -1;
    // Rule 0 generates numbers for Code or BarCode, rule 1 copies CodeEx into Code and rule 2
    // copies Code into CodeEx. The column name is one of these literals, which is why it can go
    // into the SQL unchecked. An unknown rule changes nothing and returns 0.
    if (o.rule == 0) {
        column = o.target == 0 ? QStringLiteral("Code") : QStringLiteral("BarCode");
    } else if (o.rule == 1) {
        column = QStringLiteral("Code");
        srcCol = grid.ColIndex(QStringLiteral("CodeEx"));
    } else if (o.rule == 2) {
        column = QStringLiteral("CodeEx");
        srcCol = grid.ColIndex(QStringLiteral("Code"));
    } else {
        return 0;
    }
    if (o.rule != 0 && srcCol < 0) {
        if (error)
            *error = QStringLiteral("列表中没有编码列");
        return -1;
    }
    // The target column may be missing from the grid; the database is still updated and just the
    // grid refresh is dropped.
    const int targetCol = grid.ColIndex(column);
    QList<int> rows;
    if (o.range == 0) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            rows << r;
    } else {
        // The selection may include header rows, which carry no record and are left out.
        for (int i = 0; i < grid.SelectedRows(); ++i)
            if (const int r = grid.SelectedRow(i); r >= grid.FixedRows())
                rows << r;
    }
    qint64 counter = o.useStart ? qint64(Round(o.startNo)) : 1;
    QList<QPair<int, QString>> done;
    QList<qint64> ids;
    for (int r : std::as_const(rows)) {
        const qint64 id = qint64(Val(cell(grid, r, "ID")));
        // Whether a code is empty is judged by the grid's trimmed text, not by the database.
        // Skipped rows use up no number: starting at 5, a coded row followed by two empty ones
        // gives 5 and 6 to the empty ones.
        if (o.onlyEmpty && targetCol > 0 && !grid.TextMatrix(r, targetCol).trimmed().isEmpty())
            continue;
        QString value;
        if (o.rule == 0) {
            // Prefix "A", width 4 and counter 12 give "A0012". Longer numbers are not cut: width 2
            // and counter 123 give "123" after the prefix. A negative width counts as 0.
            value = o.prefix + QString::number(counter).rightJustified(qMax(0, o.width), QLatin1Char('0'));
        } else {
            value = grid.TextMatrix(r, srcCol);
            // The ID suffix keeps copied codes distinct when several rows share a source value:
            // "X" on record 7 becomes "X_7".
            if ((o.rule == 1 && o.appendId1) || (o.rule == 2 && o.appendId2))
                value += QStringLiteral("_") + QString::number(id);
        }
        // done and ids grow together; the statement below pairs them by index.
        done << qMakePair(r, value);
        ids << id;
        ++counter;
    }
    // The new codes are written set-based, as one statement per block of rows, all in one
    // transaction: either every listed record gets its code or none does.
    DbAdo &db = account();
    DbTransaction tx(db);
    // Each row adds one bound parameter, and databases limit those per statement. 4500 rows run as
    // blocks of 2000, 2000 and 500.
    constexpr int kBlock = 2000;
    for (int from = 0; from < done.size(); from += kBlock) {
        QString values;
        QVariantList params;
        const int to = qMin(int(done.size()), from + kBlock);
        for (int i = from; i < to; ++i) {
            if (i > from)
                values += QLatin1Char(',');
            // The ID is written as digits from an integer, while the code, which can hold any
            // text, is bound.
            values += QStringLiteral("(") + QString::number(ids[i]) + QStringLiteral(", ?)");
            params << done[i].second;
        }
        const QString sql = QStringLiteral("With v (ID, N) As (Values ") + values + QStringLiteral(") Update ") + tbl
                            + QStringLiteral(" Set ") + column + QStringLiteral(" = v.N From v Where ") + tbl
                            + QStringLiteral(".ID = v.ID");
        // Returning here leaves the transaction without a commit, so blocks already written do not
        // take effect either.
        if (!db.ExecuteSqlParams(sql, params)) {
            if (error)
                *error = db.LastError();
            WriteErrLog(kModule, QStringLiteral("ObjectReCode"), QString(), db.LastError());
            return -1;
        }
    }
    if (!tx.Commit()) {
        if (error)
            *error = db.LastError();
        return -1;
    }
    // The grid is changed after the commit, so a failed run leaves it showing the old codes. The
    // return value counts the listed rows, not the rows the database matched.
    if (targetCol >= 0)
        for (const auto &d : std::as_const(done))
            grid.SetTextMatrix(d.first, targetCol, d.second);
    return int(done.size());
}

int ObjectReCode(QWidget *host, FlexGrid &grid, const QString &table)
{
    const FormServices &s = gFormServices();
    // The interactive variant asks for the options, runs the overload above and optionally exports
    // old and new codes side by side. A missing handler, a cancelled dialog and a failed run all
    // return -1.
    if (!s.AskReCode) {
        ReportNotAvailable(0, QStringLiteral("重新编码"), kModule);
        return -1;
    }
    ReCodeOptions o;
    if (!s.AskReCode(host, o))
        return -1;
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    QStringList oldCodes;
    // The old codes must be saved before renumbering, which overwrites the cells. Row 0 is
    // included so that the list index equals the grid row.
    if (o.exportCodes && codeCol >= 0)
        for (int r = 0; r < grid.Rows(); ++r)
            oldCodes << grid.TextMatrix(r, codeCol);
    QString error;
    const int done = ObjectReCode(grid, table, o, &error);
    if (done < 0) {
        MsgBox(QStringLiteral("重新编码失败，所有编码保持原样（可能有编码重复或记录被占用），详细原因已记入错误日志。"),
               MsgService::OKOnly, MsgService::Exclamation);
        WriteErrLog(kModule, QStringLiteral("ObjectReCode"), table, error);
        return -1;
    }
    if (o.exportCodes && codeCol >= 0 && s.ExportGrid) {
        // A column of the codes before, just before "Code", for the export only.
        const int col = grid.Cols();
        grid.SetCols(col + 1);
        grid.SetColKey(col, QStringLiteral("OldCode_1_1_1"));
        for (int r = 0; r < grid.Rows(); ++r)
            grid.SetTextMatrix(r, col, r == 0 ? QStringLiteral("旧编码") : oldCodes.value(r));
        // Moving the new last column to Code's position pushes Code one to the right. With 5
        // columns and Code at 2, column 5 goes to 2 and Code to 3.
        grid.SetColPosition(col, codeCol);
        s.ExportGrid(host, grid, QStringLiteral("重新编码"));
        // The helper column is found by its key, since it has moved, and goes back to the end
        // because lowering the column count drops the last column. The grid then has its former
        // layout again.
        grid.SetColPosition(grid.ColIndex(QStringLiteral("OldCode_1_1_1")), grid.Cols() - 1);
        grid.SetCols(grid.Cols() - 1);
    }
    return done;
}

// ---------------------------------------------------------------------------------------
// Pickers

namespace
{
// The common fallback of the pickers when no handler is registered in gFormServices.
void notAvailable() { ReportNotAvailable(0, QString(), QStringLiteral("mdlDoc")); }
}  // namespace

void PickVender(QWidget *opener, int multi)
{
    if (const auto &f = gFormServices().PickVender)
        f(opener, multi);
    else
        notAvailable();
}

void PickCustomer(QWidget *opener, int multi)
{
    if (const auto &f = gFormServices().PickCustomer)
        f(opener, multi);
    else
        notAvailable();
}

void PickEmployee(QWidget *opener, int multi)
{
    if (const auto &f = gFormServices().PickEmployee)
        f(opener, multi);
    else
        notAvailable();
}

void PickDocRows6(QWidget *opener, int multi) { PickObjects(opener, 6, multi); }

// listType selects what is offered and condition is passed on unchanged; PickDocRows6 is this call
// with type 6.
void PickObjects(QWidget *opener, int listType, int multi, const QString &condition)
{
    if (const auto &f = gFormServices().PickObjects)
        f(opener, listType, multi, condition);
    else
        notAvailable();
}

void PickGoods(QWidget *opener)
{
    if (const auto &f = gFormServices().PickGoods)
        f(opener);
    else
        notAvailable();
}

// Returns the ObjID values of the project's rows in the view as a comma-separated list such as
// "3,8", or an empty string when there are none. An ID appears once per row, so it may repeat.
QString GetProjEquipIDs(const QString &project)
{
    RecordsetPtr rs = account().OpenRecordsetParams(QStringLiteral("Select * From v_Equip_IODOut Where ProjName=?"),
                                                    {project});
    QStringList ids;
    for (; rs && !rs->Eof(); rs->MoveNext())
        ids << rs->Value(QStringLiteral("ObjID")).toString();
    return ids.join(QLatin1Char(','));
}

// Offers to hide a project once none of its equipment is found away from the base. It asks the
// user last, after both checks, and writes nothing without a Yes.
void HideReturnedProject(const QString &project)
{
    DbAdo &db = account();
    RecordsetPtr hidden = db.OpenRecordsetParams(QStringLiteral("Select ID From HTB   Where SBIOType=1 And Name=?"),
                                                 {project});
    if (!hidden) {
        WriteErrLog(kModule, QStringLiteral("HideReturnedProject"), QString(), db.LastError());
        return;
    }
    // The project is already hidden, so the question is not asked again.
    if (hidden->RecordCount() > 0)
        return;
    const QString ids = GetProjEquipIDs(project);
    // A project without listed equipment goes straight to the question.
    if (!ids.isEmpty()) {
        // The ids come from the view as numbers; anything else is not passed on.
        QStringList clean;
        for (const QString &s : ids.split(QLatin1Char(',')))
            clean << QString::number(qint64(Val(s)));
        RecordsetPtr out = db.OpenRecordset(QStringLiteral("Select * From EquipMent Where ID In(") + clean.join(QLatin1Char(','))
                                            + QStringLiteral(")  And Address<>'基地'"));
        // One item with another address is enough to stop. A failed query stops as well, since the
        // return of the equipment is then not established.
        if (!out || out->RecordCount() > 0)
            return;
    }
    if (MsgBox(QStringLiteral("项目[") + project + QStringLiteral("]所出库的设备已经全部归还到基地，是否隐藏该项目？"),
               MsgService::YesNo, MsgService::Question)
        == MsgService::Yes)
        db.ExecuteSqlParams(QStringLiteral("Update HTB Set SBIOType=1 Where Name=?"), {project});
}
