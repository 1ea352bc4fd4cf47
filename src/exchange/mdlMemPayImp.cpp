/*
 * Turns the chosen rows of an import preview into payment or bill records of members.
 * MemPayRowsFromGrid collects keys, cells and row numbers, the caller adds the tables, the member
 * and the questions, and ProcImpProp runs ImportMemberPayments and shows its result. The import
 * asks its questions first, then opens the transaction, checks and writes row by row, recomputes
 * the totals of the members it touched and commits. A bad row only adds a line to the refused
 * list, while a database failure replaces the whole result with an error and returns before the
 * commit.
 */
#include "mdlMemPayImp.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "FieldConv.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlOrderTotals.h"

#include <QHash>

namespace
{
// Letter case is ignored and the first match wins, so when two columns carry the same key the
// later one is not read. -1 stands for no such column.
int Col(const QStringList &keys, const QString &key)
{
    for (int i = 0; i < keys.size(); ++i)
        if (keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Accepts the -1 of Col and rows shorter than the key list, giving an empty text for both, so
// callers need no bounds check.
QString Cell(const QStringList &row, int col) { return col >= 0 && col < row.size() ? row.at(col).trimmed() : QString(); }

// Returns 0 both for an unknown code and for a failed query; only ok tells them apart, so test it
// first. The table name is joined into the statement and must have passed SqlCheckedName.
int MemberByCode(DbAdo &db, const QString &table, const QString &code, bool *ok)
{
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"),
                                             {code});
    *ok = bool(rs);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

bool Holds(DbAdo &db, const QString &table, const QString &field, const QString &value)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ") + field + QStringLiteral("=?"), {value});
    return rs && !rs->Eof();
}

bool AskGoOn(const QString &value)
{
    return MsgBox(QStringLiteral("已经存在记录") + value + QStringLiteral("是否继续导入！"), MsgService::YesNo,
                  MsgService::Question)
           == MsgService::Yes;
}

struct Member
{
    int id;
    QString code;
};
}  // namespace

MemPayResult ImportMemberPayments(DbAdo &db, const MemPayImport &req)
{
    MemPayResult res;
    const QString table = SqlCheckedName(req.table);
    const QString owners = SqlCheckedName(req.tableGroup);
    if (table.isEmpty() || owners.isEmpty()) {
        res.error = QStringLiteral("导入的表名无效");
        return res;
    }
    // The condition is never true: the recordset brings no rows, only the table's fields, which
    // serve the field lookups below and the AddNew of each row.
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1 "));
    if (!rs) {
        res.error = UserDbMessage(db);
        return res;
    }
    const int codeCol = Col(req.keys, QStringLiteral("ObjCode"));
    const int nameCol = Col(req.keys, QStringLiteral("ObjName"));
    const bool bill = req.table == QLatin1String("JXC_IOCK");
    const bool numbered = rs->FieldIndex(QStringLiteral("ID")) >= 0;
    if (codeCol < 0 && req.parentId < 1) {
        res.error = QStringLiteral("没有会员编码列，也没有选定的会员");
        return res;
    }

    // The questions about codes and names the table holds come before anything is written:
    // no question waits for the user while the import's transaction is open.
    QHash<int, QString> declined;  // row -> the value the user would not have again
    for (int i = 0; i < req.rows.size(); ++i) {
        for (const auto &[field, ask] : {std::pair{QStringLiteral("Code"), req.askCode},
                                         std::pair{QStringLiteral("Name"), req.askName}}) {
            const int c = Col(req.keys, field);
            const QString text = Cell(req.rows.at(i), c);
            // The table is queried only when the question is wanted, the column and the field both
            // exist and the cell is not blank. The first No settles the row, so a declined Code is
            // not followed by a question about the Name.
            if (ask && c >= 0 && rs->FieldIndex(field) >= 0 && !text.isEmpty() && Holds(db, table, field, text)
                && !AskGoOn(text)) {
                declined.insert(i, text);
                break;
            }
        }
    }

    DbTransaction trans(db);
    bool ok = true;
    int nextId = GetNewID(db, table, QString(), &ok);
    if (!ok || !trans.IsActive()) {
        res.error = UserDbMessage(db);
        return res;
    }
    QList<Member> members;
    QHash<QString, int> known;  // member code -> ID, looked up once
    for (int i = 0; i < req.rows.size(); ++i) {
        const QStringList &row = req.rows.at(i);
        const QString rowName = QStringLiteral("第%1行").arg(i < req.rowNumbers.size() ? req.rowNumbers.at(i) : i + 1);
        if (declined.contains(i)) {
            res.refused << rowName + QStringLiteral("：已经存在记录") + declined.value(i) + QStringLiteral("，选择了不导入");
            continue;
        }
        const QString memberCode = Cell(row, codeCol);
        int owner = req.parentId;
        if (codeCol >= 0) {
            if (!known.contains(memberCode)) {
                // ok is still true here, so a blank code, which is stored as 0 without a query,
                // ends as a refused row and not as a database error.
                const int id = memberCode.isEmpty() ? 0 : MemberByCode(db, owners, memberCode, &ok);
                if (!ok) {
                    res = {0, {}, UserDbMessage(db)};
                    return res;
                }
                known.insert(memberCode, id);
            }
            owner = known.value(memberCode);
            if (owner < 1) {
                res.refused << rowName + QStringLiteral("：会员编码【%1】不存在").arg(memberCode);
                continue;
            }
        }

        // Values of the row, checked before anything is written.
        QString why;
        QList<QPair<int, QVariant>> values;
        // Fields the target table lacks are skipped. The pairs are applied in list order, so a
        // matched column for the same field, added by the loop below, overrides a value queued
        // here.
        const auto set = [&](const QString &field, const QVariant &v) {
            const int f = rs->FieldIndex(field);
            if (f >= 0)
                values.append({f, v});
        };
        if (bill) {
            set(QStringLiteral("CustomerCode"), memberCode);
            set(QStringLiteral("Customer"), Cell(row, nameCol));
            set(QStringLiteral("InOutType"), -1);
            set(QStringLiteral("OrderCaption"), QStringLiteral("会员消费"));
            set(QStringLiteral("OrderType"), 46);
        } else {
            set(QStringLiteral("OrderNo"), nextId);
        }
        // Stops at the first cell that cannot be taken, so a refused row reports one reason. ObjID
        // and GroupID are tested before the missing-column case because their values come from the
        // request, even when a column has that key.
        for (int f = 0; f < rs->FieldCount() && why.isEmpty(); ++f) {
            const QString field = rs->FieldName(f);
            const QString lower = field.toLower();
            const int c = Col(req.keys, field);
            if (lower == QLatin1String("id")) {
                continue;  // numbered when the row is saved
            } else if (lower == QLatin1String("objid")) {
                values.append({f, owner});
            } else if (lower == QLatin1String("groupid")) {
                values.append({f, req.groupId});
            } else if (c < 0) {
                continue;
            } else if (lower == QLatin1String("code") || lower == QLatin1String("name")) {
                values.append({f, Cell(row, c)});
            } else {
                const QString text = Cell(row, c);
                const QString caption = req.keys.at(c);  // as the user matched it
                switch (GetFieldKind(rs->FieldType(f))) {
                case 1:
                    if (const auto v = TakeNumberInput(text, caption, &why))
                        values.append({f, *v});
                    break;
                case 2:
                    if (const auto v = DateFieldValue(text, caption, &why))
                        values.append({f, *v});
                    break;
                case 3:
                    values.append({f, StrToBool(text)});
                    break;
                default:
                    values.append({f, text});
                    break;
                }
            }
        }
        if (!why.isEmpty()) {
            res.refused << rowName + QStringLiteral("：") + why;
            continue;
        }
        rs->AddNew();
        for (const auto &[f, v] : values)
            rs->SetValue(f, v);
        // The next number after the table's largest; one another workstation took meanwhile
        // gives the row the number after it.
        const int id = numbered ? UpdateNewID(*rs, db, table) : (rs->Update() ? nextId : 0);
        if (id == 0) {
            // The connection's message is preferred; the recordset's own is used when the
            // connection has none.
            const QString failed = db.LastError().isEmpty() ? UserDbMessage(rs->LastError()) : UserDbMessage(db);
            res = {0, {}, rowName + QStringLiteral("：") + failed};
            return res;
        }
        // With nextId at 101, a row saved as 101 moves it to 102, and a row that had to take 103
        // moves it to 104.
        nextId = qMax(nextId, id) + 1;
        ++res.imported;
        bool seen = false;
        for (const Member &m : members)
            seen = seen || m.id == owner;
        if (!seen)
            members.append({owner, memberCode});
    }
    // The totals run after the last row so that they cover all of a member's new rows and are
    // computed once per member, still inside the transaction.
    for (const Member &m : members) {
        if (!UpdateMemberTotals(table, m.id, db, req.tableGroup)) {
            res = {0, {}, UserDbMessage(db)};
            return res;
        }
    }
    if (!trans.Commit())
        res = {0, {}, UserDbMessage(db)};
    return res;
}

QString MemPayResultText(const MemPayResult &r)
{
    if (!r.error.isEmpty())
        return QStringLiteral("导入失败，未导入任何记录：") + r.error;
    QString text = QStringLiteral("已成功导入") + QString::number(r.imported) + QStringLiteral("记录！");
    // arg fills in the count before the reasons are joined on, so a %1 inside a reason is left as
    // it is.
    if (!r.refused.isEmpty())
        text += QStringLiteral("\n以下%1行未导入：\n").arg(r.refused.size()) + r.refused.join(QLatin1Char('\n'));
    return text;
}

MemPayImport MemPayRowsFromGrid(const FlexGrid &grid, bool selectedOnly)
{
    MemPayImport req;
    // Column 0 is left out even without fixed columns, as it is read for the row number. Keys and
    // cells start at the same column, so an index into one fits the other.
    const int first = qMax(1, grid.FixedCols());
    for (int c = first; c < grid.Cols(); ++c)
        req.keys << grid.ColKey(c);
    QList<int> rows;
    if (selectedOnly) {
        for (int i = 0; i < grid.SelectedRows(); ++i)
            rows << grid.SelectedRow(i);
    } else {
        // With one fixed row, row 0 is the header, row 1 the matching row and row 2 the first data
        // row, which gets number 2 - 1 = 1 if its first column shows none.
        for (int r = grid.FixedRows() + 1; r < grid.Rows(); ++r)
            rows << r;
    }
    for (int r : rows) {
        if (r <= grid.FixedRows() || r >= grid.Rows())
            continue;  // the header and the matching row are no data
        QStringList cells;
        for (int c = first; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        req.rows << cells;
        // The number the preview's first column shows (the row's place in the file), else
        // the row's place among the data rows.
        bool numbered = false;
        const int shown = grid.TextMatrix(r, 0).trimmed().toInt(&numbered);
        req.rowNumbers << (numbered ? shown : r - grid.FixedRows());
    }
    return req;
}

MemPayResult ProcImpProp(DbAdo &db, const MemPayImport &req)
{
    Progress::On(QStringLiteral("正在导入数据！"));
    Progress::WaitPointer(true);
    const MemPayResult r = ImportMemberPayments(db, req);
    Progress::WaitPointer(false);
    Progress::Off();
    MsgBox(MemPayResultText(r), MsgService::OKOnly,
           r.error.isEmpty() && r.refused.isEmpty() ? MsgService::Information : MsgService::Exclamation);
    return r;
}
