/*
 * Keeps the form designer's data: the list of bill or document definitions, the grid of title and
 * field pairs of the chosen one, the properties of a field and the report templates. Init or
 * InitEx picks the set of tables, SelectDefinition then loads the selectable fields and the
 * layout, and the edit methods work on that definition through mlngObjID. An edit is written to
 * the database first and copied to Layout only when the write succeeded, so a failure leaves the
 * screen matching the stored rows. Failures come back as false with a message for the operator,
 * and changes made of several statements run in one transaction.
 */
#include "DBStyle.h"

#include "DbAdo.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "mdlCmbList.h"
#include "mdlDataBase.h"
#include "mdlFile.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace
{
const QString kWindow = QStringLiteral("dlgDBStyle");
const QString kRemark = QStringLiteral("备注说明行");
// Must stay "@" followed by kRemark: SetFieldCell builds a remark's field text that way, and
// FindRepeats recognises remarks by comparing with this constant.
const QString kRemarkField = QStringLiteral("@备注说明行");

QString text(const Recordset &rs, const QString &name) { return Vb::CStr(rs.Value(name)); }
// Goes through the text of the value, so a number kept in a text column is read as well; a
// fraction is cut off.
int number(const Recordset &rs, const QString &name) { return int(Vb::Val(text(rs, name))); }

QString writeFailed() { return QStringLiteral("写入数据库失败，这项修改没有保存。"); }
QString rowGone() { return QStringLiteral("要修改的记录已不存在（可能已被删除），这项修改没有保存。"); }
QString noDefinition() { return QStringLiteral("请先在列表中选择一个表格。"); }

// The code tables of the listed properties: code -> text, in list order.
const QList<QPair<int, QString>> &codesOf(const QString &name)
{
    // FieldProps turns stored codes into these texts, and SetFieldProp accepts only the codes
    // found here. PropList spells out the same codes for the drop-down, so a new code has to be
    // added in both places.
    static const QList<QPair<int, QString>> style = {{0, QStringLiteral("文本型")},      {1, QStringLiteral("下拉框型")},
                                                     {2, QStringLiteral("日期型")},      {3, QStringLiteral("CheckBox型")},
                                                     {7, QStringLiteral("富文本")},      {8, QStringLiteral("备注说明行")}};
    static const QList<QPair<int, QString>> button = {
        {0, QStringLiteral("无按钮")}, {1, QStringLiteral("Button按钮")}, {2, QStringLiteral("UpDown按钮")}};
    static const QList<QPair<int, QString>> format = {{0, QStringLiteral("短整型2008-08-08")},
                                                      {1, QStringLiteral("长整型 2008-08-08 08:08:08")}};
    static const QList<QPair<int, QString>> type = {{0, QStringLiteral("普通文本型")}, {1, QStringLiteral("数字型")}};
    // The empty list tells SetFieldProp that a property is not chosen from codes. It is static
    // because the function returns a reference.
    static const QList<QPair<int, QString>> none;
    if (name.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0)
        return style;
    if (name.compare(QLatin1String("HasButton"), Qt::CaseInsensitive) == 0)
        return button;
    if (name.compare(QLatin1String("DataFormat"), Qt::CaseInsensitive) == 0)
        return format;
    if (name.compare(QLatin1String("DataType"), Qt::CaseInsensitive) == 0)
        return type;
    return none;
}

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A null pointer is allowed and just drops the text, so callers need not ask for a message.
QString setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return message;
}

// The base name of a chosen file: no folder, no extension.
QString baseNameOf(const QString &path)
{
    QString p = path;
    // QFileInfo takes a backslash as a separator only on Windows. After the replacement
    // D:\rpt\bill.v2.xls gives "bill.v2" on any system, since only the last extension is cut.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).completeBaseName();
}

// The range of a whole number typed in a list column.
QPair<double, double> listRange(const QString &key)
{
    if (isOneOf(key, {"Rows"}))
        return {0, 500};
    if (isOneOf(key, {"Cols"}))
        return {0, 200};
    if (isOneOf(key, {"RowHeight", "ColWidth", "lblWidth", "SpaceColWidth", "SpaceRowHeight"}))
        return {0, 100000};
    // Other numeric columns may go up to the largest 32-bit signed value.
    return {0, 2147483647.0};
}

// SetListValue reads a column not named here as a whole number, so a new text column has to be
// added or its text will be refused. tblName and DateField do not get this far, because they have
// checks of their own before it.
bool isTextColumn(const QString &key)
{
    return isOneOf(key, {"tblName", "Caption", "PreCode", "DateField", "Format", "RptFileName", "Name", "TableName",
                         "TableView", "TableSub", "TableSubView", "TableRel", "DateCode", "ParentPath", "TableGroup",
                         "TableGroupEx", "TableProp", "TGField", "Code", "TableDetail", "PropType", "GBCode",
                         "BillCode", "BarCode"});
}
}  // namespace

// ---- DBStyleLayout ----

void DBStyleLayout::Reset(int rows, int cols)
{
    // A row stores pairs, the title in an odd column and its field in the even column after it, so
    // 4 columns make 2 pairs and 5 make 3. The column count is set before the rows are added
    // because AppendRow sizes them by it. Negative counts are taken as 0.
    m_cols = qMax(0, cols);
    m_rows.clear();
    m_rowNumbers.clear();
    for (int r = 0; r < qMax(0, rows); ++r)
        AppendRow();
}

void DBStyleLayout::AppendRow()
{
    // The cells and the row numbers are parallel lists and must grow and shrink together. A row's
    // number stays 0 until a stored field is placed in it.
    m_rows.append(QList<DBStyleCell>((m_cols + 1) / 2));
    m_rowNumbers.append(0);
}

void DBStyleLayout::InsertRow(int r)
{
    // Rows count from 1 for callers and from 0 in the lists. The new row becomes row r and the
    // former row r moves down; the range is left to the caller to check.
    m_rows.insert(r - 1, QList<DBStyleCell>((m_cols + 1) / 2));
    m_rowNumbers.insert(r - 1, 0);
}

void DBStyleLayout::RemoveRow(int r)
{
    m_rows.removeAt(r - 1);
    m_rowNumbers.removeAt(r - 1);
}

// Columns 1 and 2 share pair 0, columns 3 and 4 pair 1. Nothing is checked here, so the position
// has to be known to lie in the grid, as Has tells.
DBStyleCell &DBStyleLayout::Pair(int r, int c) { return m_rows[r - 1][(c - 1) / 2]; }
const DBStyleCell &DBStyleLayout::Pair(int r, int c) const { return m_rows[r - 1][(c - 1) / 2]; }

QString DBStyleLayout::Text(int r, int c) const
{
    if (!Has(r, c))
        return QString();
    const DBStyleCell &p = Pair(r, c);
    return c % 2 == 0 ? p.field : p.title;
}

// ---- DBStyle ----

DBStyle::DBStyle(DbAdo &sys, DbAdo *account) : m_sys(sys), m_account(account) {}

// Also forgets the list table's columns, since the next opening may use the other list table, and
// listColumn would go on answering for the old one.
void DBStyle::reset()
{
    mlngGridType = 0;
    mstrTblName.clear();
    mstrFieldList.clear();
    mstrTitleList.clear();
    mdicField.clear();
    Layout.Reset(0, 0);
    m_listColumns.clear();
}

// Opens the designer on bill types, kept in OrderList and OrderField; InitEx does the same for the
// definitions in DBTblList and DBTblField.
void DBStyle::Init(int lngOrderType, int lngSoftID, const QString &strDftTblRptFile)
{
    open(true, lngOrderType, lngSoftID, strDftTblRptFile);
}

void DBStyle::InitEx(int lngGridType, int lngSoftID, const QString &strDftTblRptFile)
{
    open(false, lngGridType, lngSoftID, strDftTblRptFile);
}

void DBStyle::open(bool bills, int id, int softId, const QString &dftRptTable)
{
    reset();
    mlngSoftID = softId;
    // The definition to start from. Most statements below also filter by this ID, so it decides
    // which definition's rows an edit can reach.
    mlngObjID = id;
    mlngListGridType = bills ? 114 : 115;
    mstrListTable = bills ? QStringLiteral("OrderList") : QStringLiteral("DBTblList");
    mstrFieldTable = bills ? QStringLiteral("OrderField") : QStringLiteral("DBTblField");
    // The opener names the template table; anything else is the mode's own.
    const bool otherTable = dftRptTable.compare(bills ? QLatin1String("DBTblDftRpt") : QLatin1String("OrderDftRpt"),
                                                Qt::CaseInsensitive) == 0;
    // Bills opened with "DBTblDftRpt" give true != true, hence DBTblDftRpt; bills opened with any
    // other name give true != false, hence OrderDftRpt. For documents both sides turn round, so an
    // unknown or empty name falls back to DBTblDftRpt.
    mstrDftRptTable = bills != otherTable ? QStringLiteral("OrderDftRpt") : QStringLiteral("DBTblDftRpt");
}

// The tables are one of the designer's own names, chosen by Init / InitEx.
SqlName DBStyle::listTable() const { return BillTypes() ? SqlName::Known("OrderList") : SqlName::Known("DBTblList"); }
SqlName DBStyle::fieldTable() const { return BillTypes() ? SqlName::Known("OrderField") : SqlName::Known("DBTblField"); }
SqlName DBStyle::rptTable() const
{
    // Anything but OrderDftRpt ends in the other fixed name, so the text in mstrDftRptTable does
    // not itself go into a statement.
    return mstrDftRptTable == QLatin1String("OrderDftRpt") ? SqlName::Known("OrderDftRpt") : SqlName::Known("DBTblDftRpt");
}

// Translates a grid key into the column's spelling in the list table, or an empty string when
// there is no such column. It reads m_listColumns, which ListKeys fills; that is why the methods
// that write to the list call ListKeys first.
QString DBStyle::listColumn(const QString &key) const
{
    // A document type names the table its form edits in TableName.
    const QString want = !BillTypes() && key.compare(QLatin1String("tblName"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("TableName")
                             : key;
    for (const QString &c : m_listColumns)
        if (c.compare(want, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

// Runs one statement and reports failure. A non-negative expectRows also demands that exact number
// of touched rows: an update meant for one row that touches none means the row has gone, and the
// operator is told so instead of seeing a false success. Only a failed statement is logged, not a
// wrong count.
bool DBStyle::exec(const QString &sql, const QVariantList &params, QString *error, int expectRows)
{
    if (!m_sys.ExecuteSqlParams(sql, params)) {
        WriteErrLog(kWindow, QStringLiteral("ExecuteSql"), sql, m_sys.LastError());
        setError(error, writeFailed());
        return false;
    }
    if (expectRows >= 0 && m_sys.RowsAffected() != expectRows) {
        setError(error, rowGone());
        return false;
    }
    return true;
}

bool DBStyle::commit(DbTransaction &tx, QString *error)
{
    if (tx.Commit())
        return true;
    WriteErrLog(kWindow, QStringLiteral("CommitTrans"), QString(), m_sys.LastError());
    setError(error, writeFailed());
    return false;
}

// The rows of the definition with these IDs, all or none.
bool DBStyle::deleteRows(const SqlName &table, const QList<int> &ids, QString *error)
{
    // Leaving the loop on an error skips the commit, which is what keeps the deletion whole. The
    // ObjID condition protects rows of other definitions, and an ID that no longer exists is not
    // an error, because no row count is demanded.
    DbTransaction tx(m_sys);
    for (int id : ids)
        if (!exec(QStringLiteral("Delete From ") + table.text() + QStringLiteral(" Where ID =? And ObjID=?"), {id, mlngObjID},
                  error))
            return false;
    return commit(tx, error);
}

// Gives the entries of the module box as text and SoftID: read from SoftParm for documents, a
// fixed set for bills. It also moves mlngSoftID to the module stored with the current definition,
// so the caller can select the entry that fits.
QList<QPair<QString, int>> DBStyle::LoadCmbType()
{
    QList<QPair<QString, int>> items;
    if (!BillTypes()) {
        RecordsetPtr rs = m_sys.OpenRecordset(QStringLiteral("Select *  from SoftParm  Order By SoftID"));
        if (!rs || rs->Eof())
            return items;
        for (; !rs->Eof(); rs->MoveNext()) {
            QString name = text(*rs, QStringLiteral("Name"));
            // A module without a name is listed by its caption.
            if (name.isEmpty())
                name = text(*rs, QStringLiteral("Caption"));
            items.append({name, number(*rs, QStringLiteral("SoftID"))});
        }
    } else {
        items = {{QStringLiteral("所有单据"), 0}, {QStringLiteral("进货管理"), 1}, {QStringLiteral("销售管理"), 2},
                 {QStringLiteral("仓库管理"), 3}, {QStringLiteral("现金银行"), 5}, {QStringLiteral("酒店管理"), 21},
                 {QStringLiteral("娱乐管理"), 26}};
    }
    RecordsetPtr def = m_sys.OpenRecordsetParams(QStringLiteral("Select * From ") + listTable().text() + QStringLiteral(" Where ID=?"),
                                                 {mlngObjID});
    // The list table need not have a SoftID column; without it the module given at opening stays
    // in force.
    if (def && !def->Eof() && def->FieldNames().contains(QStringLiteral("SoftID"), Qt::CaseInsensitive))
        mlngSoftID = number(*def, QStringLiteral("SoftID"));
    // The bill types of this product belong to its own module, which the fixed groups do not
    // name: it gets an item of its own, so that a bill window's designer shows its bill type.
    const bool listed = std::any_of(items.begin(), items.end(), [this](const auto &it) { return it.second == mlngSoftID; });
    if (BillTypes() && !listed && def && !def->Eof()) {
        // For instance SoftID 22 is not among 0, 1, 2, 3, 5, 21 and 26, so it gets an entry named
        // after its SoftParm caption, or 其他单据 when that is missing.
        RecordsetPtr module = m_sys.OpenRecordsetParams(QStringLiteral("Select * From SoftParm Where SoftID=?"), {mlngSoftID});
        QString name = module && !module->Eof() ? text(*module, QStringLiteral("Caption")) : QString();
        items.append({name.isEmpty() ? QStringLiteral("其他单据") : name, mlngSoftID});
    }
    return items;
}

// Returns the columns the definition grid can show, in display order. A key the list table has no
// column for is left out, so the same code serves tables with fewer columns.
QStringList DBStyle::ListKeys()
{
    // Read once per opening; reset empties the list. A read that gave nothing is tried again at
    // the next call.
    if (m_listColumns.isEmpty())
        m_listColumns = m_sys.TableColumns(listTable().text());
    const QStringList all = BillTypes()
                                ? QStringList{"ID", "GridType", "Name", "Caption", "Rows", "Cols", "RowHeight", "ColWidth",
                                              "lblWidth", "PreCode", "Format", "RptFileName", "SpaceColWidth", "SpaceRowHeight"}
                                : QStringList{"ID", "GridType", "tblName", "Caption", "Rows", "Cols", "RowHeight", "ColWidth",
                                              "lblWidth", "AutoCode", "DateField", "PreCode", "Format", "RptFileName",
                                              "SpaceColWidth", "SpaceRowHeight"};
    QStringList keys;
    for (const QString &k : all)
        if (!listColumn(k).isEmpty())
            keys << k;
    return keys;
}

QString DBStyle::ListCaption(const QString &key)
{
    static const QMap<QString, QString> captions = {
        {"id", "编号"},          {"gridtype", "表格类型"},  {"tblname", "数据表"},     {"name", "名称"},
        {"caption", "标题"},     {"rows", "行数"},          {"cols", "列数"},          {"rowheight", "行高"},
        {"colwidth", "内容宽度"}, {"lblwidth", "标题宽度"},  {"autocode", "自动编号"},   {"datefield", "日期字段"},
        {"precode", "编号前缀"},  {"format", "编号格式"},    {"rptfilename", "报表文件"}, {"spacecolwidth", "列间距"},
        {"spacerowheight", "行间距"}};
    // The lookup ignores case, and a key without a caption is shown as it is.
    return captions.value(key.toLower(), key);
}

const QString &DBStyle::FormatList()
{
    static const QString list = QStringLiteral("|yyyymmdd|yymmdd|yyyy0000|_yyyymmdd_|00000|000000|00000000||000000000");
    return list;
}

// Row values are stored under the grid's keys, not the column names, so a document's TableName is
// found under tblName. A failed read is logged and gives an empty list, which looks the same to
// the caller as a module without definitions.
QList<DBStyleListRow> DBStyle::LoadTableList(int lngSoftID)
{
    QList<DBStyleListRow> rows;
    const QStringList keys = ListKeys();
    RecordsetPtr rs = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From ") + listTable().text() + QStringLiteral(" Where SoftID=? Order BY ID "), {lngSoftID});
    if (!rs) {
        WriteErrLog(kWindow, QStringLiteral("LoadTableList"), QString(), m_sys.LastError());
        return rows;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        DBStyleListRow row;
        row.id = number(*rs, QStringLiteral("ID"));
        for (const QString &k : keys)
            row.values.insert(k, text(*rs, listColumn(k)));
        rows.append(row);
    }
    return rows;
}

void DBStyle::SelectDefinition(const DBStyleListRow &row)
{
    // Set before anything is loaded, because later edits are tied to this ID. The field choice
    // goes by the row's GridType, while the layout goes by its ID.
    mlngObjID = row.id;
    // Rows of bill types have no tblName key, so the name is empty for them.
    mstrTblName = row.values.value(QStringLiteral("tblName"));
    mlngGridType = int(Vb::Val(row.values.value(QStringLiteral("GridType"))));
    LoadFieldList(mlngGridType);
    LoadTableField(mlngObjID);
}

// Returns false only when the definition itself cannot be found. If just its fields cannot be
// read, the grid keeps its size but stays empty, the error is logged and the result is still true.
bool DBStyle::LoadTableField(int lngID)
{
    // Emptied before the read, so a missing definition does not leave the former layout on view.
    Layout.Reset(0, 0);
    RecordsetPtr def = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From ") + listTable().text() + QStringLiteral(" Where ID =?"), {lngID});
    if (!def || def->Eof())
        return false;
    if (!BillTypes())
        mstrTblName = text(*def, QStringLiteral("TableName"));
    Layout.Reset(number(*def, QStringLiteral("Rows")), number(*def, QStringLiteral("Cols")));
    RecordsetPtr rs = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From ") + fieldTable().text() + QStringLiteral(" Where ObjID =? Order By Row, Col"), {lngID});
    if (!rs) {
        WriteErrLog(kWindow, QStringLiteral("LoadTableField"), QString(), m_sys.LastError());
        return true;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const int r = number(*rs, QStringLiteral("Row"));
        const int c = number(*rs, QStringLiteral("Col"));
        // A field just past the last row adds a row, so consecutive overflow rows show.
        if (r > Layout.Rows())
            Layout.AppendRow();
        // One row is added per field at the most, so a field far below the last row is still
        // outside the grid and is left out. Fields belong in even columns; one stored in an odd
        // column is passed over.
        if (!Layout.Has(r, c) || c % 2 != 0)
            continue;
        DBStyleCell &p = Layout.Pair(r, c);
        p.title = text(*rs, QStringLiteral("Title"));
        p.field = text(*rs, QStringLiteral("Field"));
        // A stored row without a field text is shown by its title in the same "@" form.
        if (p.field.isEmpty())
            p.field = QStringLiteral("@") + p.title;
        p.code = text(*rs, QStringLiteral("Code"));
        p.id = number(*rs, QStringLiteral("ID"));
        // Only rows that hold a stored field get their number; empty ones keep 0.
        Layout.SetRowNumber(r, r);
    }
    return true;
}

// Builds the choices for the field cells in three forms at once: the drop-down text, the plain
// titles and a dictionary by ID. SetFieldCell finds the chosen entry in the dictionary, so the
// three have to be filled from the same rows.
void DBStyle::LoadFieldList(int lngGridType)
{
    mstrFieldList.clear();
    mstrTitleList.clear();
    mdicField.clear();
    if (RecordsetPtr rs = m_sys.OpenRecordsetParams(
            QStringLiteral("Select * From  GridDisp Where GridType=? Order By OrderNo"), {lngGridType})) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString id = text(*rs, QStringLiteral("ID"));
            const QString caption = text(*rs, QStringLiteral("Caption"));
            // ID 12 with the caption 单价 adds "|#12;@单价" here, "|单价" to the titles and the
            // dictionary key "12K".
            mstrFieldList += QStringLiteral("|#") + id + QStringLiteral(";@") + caption;
            mstrTitleList += QStringLiteral("|") + caption;
            const QString key = id + QStringLiteral("K");
            // If an ID occurs twice, the first row in OrderNo order is kept.
            if (!mdicField.contains(key))
                mdicField.insert(key, {key, text(*rs, QStringLiteral("Key")), caption});
        }
    }
    // The remark line is added as item -1 even when GridDisp gave no rows, so it can still be
    // chosen.
    mstrFieldList += QStringLiteral("|#-1;") + kRemarkField;
    mstrTitleList += QStringLiteral("|") + kRemark;
    mdicField.insert(QStringLiteral("-1K"), {QStringLiteral("-1K"), QString(), kRemark});
}

QList<DBStyleTemplate> DBStyle::LoadDftRptList(int lngID)
{
    QList<DBStyleTemplate> list;
    // Templates with the same OrderNo are put in order by ID, which keeps their places steady
    // between reads. MoveTemplate's index counts in this order.
    RecordsetPtr rs = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From ") + rptTable().text() + QStringLiteral(" Where ObjID=? Order By OrderNo, ID"), {lngID});
    for (; rs && !rs->Eof(); rs->MoveNext())
        list.append({number(*rs, QStringLiteral("ID")), number(*rs, QStringLiteral("OrderNo")),
                     text(*rs, QStringLiteral("FileName"))});
    return list;
}

// ---- the layout grid ----

bool DBStyle::SetFieldCell(int r, int c, int itemNo, QString *error)
{
    // Puts an item of the field list into an even cell: 0 empties it, -1 makes it a remark line,
    // and another number is an ID from GridDisp. The cell's stored row is updated if it still
    // exists, otherwise a new one is inserted.
    if (mlngObjID == 0 || !Layout.Has(r, c) || c % 2 != 0) {
        setError(error, noDefinition());
        return false;
    }
    DBStyleCell &cell = Layout.Pair(r, c);
    const SqlName table = fieldTable();
    if (itemNo == 0) {
        // A cell with ID 0 has nothing stored, so it is only cleared in memory.
        if (cell.id != 0
            && !exec(QStringLiteral("Delete  From ") + table.text() + QStringLiteral(" Where ID =? And ObjID=?"),
                     {cell.id, mlngObjID}, error))
            return false;
        cell = DBStyleCell{};
        return true;
    }
    // The same form of key that LoadFieldList used, so item 12 is looked up as "12K" and the
    // remark as "-1K".
    const QString key = QString::number(itemNo) + QStringLiteral("K");
    if (!mdicField.contains(key)) {
        setError(error, QStringLiteral("字段列表中没有这一项，请从下拉列表中选择字段。"));
        return false;
    }
    const DBStyleEntry entry = mdicField.value(key);
    const bool remark = itemNo == -1;
    const bool bill = BillTypes();

    DbTransaction tx(m_sys);
    // A remark first removes whatever is stored at this position. The search below then no longer
    // finds that row, and the remark goes in as a new one.
    if (remark && !exec(QStringLiteral("Delete From ") + table.text() + QStringLiteral(" Where Row =? And Col=? And ObjID =?"),
                        {r, c, mlngObjID}, error))
        return false;
    int id = cell.id;
    bool found = false;
    // The ID held in memory may belong to a row that is gone, through the deletion just above or
    // through another user. Asking again decides between update and insert.
    if (id != 0) {
        RecordsetPtr rs = m_sys.OpenRecordsetParams(
            QStringLiteral("Select ID From ") + table.text() + QStringLiteral(" Where ID =? And ObjID=?"), {id, mlngObjID});
        if (!rs) {
            setError(error, writeFailed());
            return false;
        }
        found = !rs->Eof();
    }
    // Remarks have no column of their own, so their code is made from the position: row 3, column
    // 2 gives "rem_ark32". FindRepeats relies on this prefix to leave them out.
    const QString code = remark ? QStringLiteral("rem_ark") + QString::number(r) + QString::number(c) : entry.code;
    const QString field = QStringLiteral("@") + entry.name;
    if (found) {
        QString sql = QStringLiteral("Update ") + table.text()
                      + QStringLiteral(" Set GridType=?, Row=?, Col=?, Title=?, Field=?, Code=?");
        // The values must follow the order of the question marks, including the optional OrderType
        // and the two IDs of the condition at the end.
        QVariantList params{mlngObjID, r, c, entry.name, field, code};
        if (bill) {
            sql += QStringLiteral(", OrderType=?");
            params << mlngObjID;
        }
        // Style 8 is the remark line in codesOf.
        if (remark)
            sql += QStringLiteral(", Style=8");
        sql += QStringLiteral(" Where ID=? And ObjID=?");
        params << id << mlngObjID;
        if (!exec(sql, params, error, 1))
            return false;
    } else {
        bool ok = false;
        id = GetNewID(m_sys, table.text(), QString(), &ok);
        if (!ok) {
            setError(error, writeFailed());
            return false;
        }
        // Column names, question marks and values have to grow together: nine of each, and a tenth
        // for bills.
        QString cols = QStringLiteral("ID, ObjID, GridType, Row, Col, Title, Field, Code, Style");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
        QVariantList params{id, mlngObjID, mlngObjID, r, c, entry.name, field, code, remark ? 8 : 0};
        if (bill) {
            cols += QStringLiteral(", OrderType");
            marks += QStringLiteral(", ?");
            params << mlngObjID;
        }
        if (!exec(QStringLiteral("Insert Into ") + table.text() + QStringLiteral(" (") + cols + QStringLiteral(") Values (")
                      + marks + QStringLiteral(")"),
                  params, error, 1))
            return false;
    }
    if (!commit(tx, error))
        return false;
    // Only after the commit does the cell take the new content; a failed write returns earlier and
    // leaves it as it was.
    cell.title = entry.name;
    cell.field = field;
    cell.code = code;
    cell.id = id;
    Layout.SetRowNumber(r, r);
    return true;
}

// Changes the caption in an odd cell. Without a stored field behind it the text is kept in memory
// only, and choosing a field for the pair later replaces it with that field's caption.
bool DBStyle::SetTitleCell(int r, int c, const QString &title, QString *error)
{
    if (!Layout.Has(r, c) || c % 2 == 0) {
        setError(error, noDefinition());
        return false;
    }
    DBStyleCell &cell = Layout.Pair(r, c);
    if (cell.id != 0
        && !exec(QStringLiteral("Update ") + fieldTable().text() + QStringLiteral(" Set Title =? Where ID=? And ObjID=?"),
                 {title, cell.id, mlngObjID}, error, 1))
        return false;
    cell.title = title;
    return true;
}

// ---- the field property grid ----

const QStringList &DBStyle::PropNames()
{
    // The order is that of the property grid. SetFieldProp also uses the list as its check on
    // names that may enter a statement, so an entry must be a plain column name.
    static const QStringList names = {"ID",        "Title",    "Code",       "Row",      "Col",
                                      "RowCount",  "ColCount", "Style",      "HasButton", "IsMultiLine",
                                      "CmbStyle",  "IsLocked", "NotNull",    "DataFormat", "DataType"};
    return names;
}

QString DBStyle::PropList(const QString &name)
{
    if (name.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("|#0;文本型|#1;下拉框型|#2;日期型|#3;CheckBox型|#7;富文本|#8;备注说明行");
    if (name.compare(QLatin1String("HasButton"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("|#0;无按钮|#1;Button按钮|#2;UpDown按钮|");
    if (name.compare(QLatin1String("DataFormat"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("|#0;短整型2008-08-08|#1;长整型 2008-08-08 08:08:08|");
    if (name.compare(QLatin1String("DataType"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("|#0;普通文本型|#1;数字型|");
    return QString();
}

// Reads one stored field as name and value pairs in PropNames order, with codes shown as text. An
// unknown ID gives an empty list.
QList<QPair<QString, QString>> DBStyle::FieldProps(int id)
{
    QList<QPair<QString, QString>> props;
    RecordsetPtr rs = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From ") + fieldTable().text() + QStringLiteral(" Where ID=?"), {id});
    if (!rs || rs->Eof())
        return props;
    for (const QString &name : PropNames()) {
        QString value = text(*rs, name);
        // The loop goes on after a match, when value is already text. That does no harm as long as
        // code 0 comes first in its list and no text begins with a digit, since such a text counts
        // as 0 and no later code is 0. A code that is not listed stays visible as its number.
        for (const auto &code : codesOf(name))
            if (!value.isEmpty() && code.first == int(Vb::Val(value)))
                value = code.second;
        props.append({name, value});
    }
    return props;
}

// Checks a typed property by its kind and writes that one column. Title takes any text, listed
// properties take one of their codes, and the rest take a whole number within a range.
bool DBStyle::SetFieldProp(int id, const QString &name, const QString &value, QString *error)
{
    // These tie the field to its cell and its data column, so they change only through the layout
    // methods.
    if (isOneOf(name, {"ID", "Code", "Row", "Col"})) {
        setError(error, QStringLiteral("[") + name + QStringLiteral("]不能在这里修改。"));
        return false;
    }
    // The property must be one of the grid's and a column of the field table.
    if (!PropNames().contains(name, Qt::CaseInsensitive)
        || !m_sys.TableColumns(fieldTable().text()).contains(name, Qt::CaseInsensitive)) {
        setError(error, QStringLiteral("字段表中没有[") + name + QStringLiteral("]这一列。"));
        return false;
    }
    QVariant v;
    if (name.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0) {
        v = value;
    } else if (!codesOf(name).isEmpty()) {
        bool ok = false;
        // The code number is expected here, not the text that FieldProps shows: "1" is accepted
        // for Style, while "5" is refused because the list has no such code.
        const int n = value.trimmed().toInt(&ok);
        const auto &codes = codesOf(name);
        if (!ok || std::none_of(codes.begin(), codes.end(), [n](const auto &c) { return c.first == n; })) {
            setError(error, QStringLiteral("[") + name + QStringLiteral("]请从下拉列表中选择。"));
            return false;
        }
        v = n;
    } else {
        const bool span = isOneOf(name, {"RowCount", "ColCount"});
        // A span has to be 1 to 99, because a field takes up at least one row and column. CmbStyle
        // may be 0 to 99, and what remains is a yes or no stored as 1 or 0.
        const double max = span ? 99 : isOneOf(name, {"CmbStyle"}) ? 99 : 1;
        QString message;
        const std::optional<double> n = TakeWholeNumberInput(value, name, &message, span ? 1 : 0, max);
        if (!n) {
            setError(error, message);
            return false;
        }
        v = int(*n);
    }
    const SqlName column = *SqlName::Make(name);  // one of PropNames(): letters only
    return exec(QStringLiteral("Update ") + fieldTable().text() + QStringLiteral(" Set [") + column.text()
                    + QStringLiteral("] =? Where ID=? And ObjID=?"),
                {v, id, mlngObjID}, error, 1);
}

// ---- the definition list and the templates ----

bool DBStyle::SetListValue(int defId, const QString &key, const QString &value, QString *error)
{
    // Called for its side effect: it loads the column names that listColumn searches below.
    ListKeys();
    if (key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
        setError(error, QStringLiteral("编号不能修改。"));
        return false;
    }
    if (BillTypes() && key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        setError(error, QStringLiteral("单据名称不能在这里修改。"));
        return false;
    }
    const QString column = listColumn(key);
    // The column's own spelling goes into the statement, and only if it also makes a valid SQL
    // name. A key that the table lacks is refused here.
    const std::optional<SqlName> col = SqlName::Make(column);
    if (column.isEmpty() || !col) {
        setError(error, QStringLiteral("表格定义中没有[") + key + QStringLiteral("]这一列。"));
        return false;
    }
    QVariant v;
    const QString typed = value.trimmed();
    if (key.compare(QLatin1String("AutoCode"), Qt::CaseInsensitive) == 0) {
        QString message;
        const std::optional<double> n = TakeWholeNumberInput(value, ListCaption(key), &message, 0, 1);
        if (!n) {
            setError(error, message);
            return false;
        }
        v = int(*n);
    } else if (key.compare(QLatin1String("tblName"), Qt::CaseInsensitive) == 0) {
        // The table the form edits must be one of the account set.
        if (!typed.isEmpty() && (!SqlName::Make(typed) || !m_account || !m_account->TableExists(typed))) {
            setError(error, QStringLiteral("数据库中没有表[") + typed + QStringLiteral("]。"));
            return false;
        }
        // An empty name passes the check and clears the setting.
        v = typed;
    } else if (key.compare(QLatin1String("DateField"), Qt::CaseInsensitive) == 0) {
        // The date field must be a column of the definition's table.
        if (!typed.isEmpty()) {
            // The table is read from the stored definition and not from mstrTblName, because defId
            // need not be the definition now selected.
            QString table;
            if (RecordsetPtr rs = m_sys.OpenRecordsetParams(
                    QStringLiteral("Select * From ") + listTable().text() + QStringLiteral(" Where ID=?"), {defId}))
                if (!rs->Eof())
                    table = text(*rs, listColumn(QStringLiteral("tblName")));
            const bool known = SqlName::Make(typed) && SqlName::Make(table) && m_account
                               && m_account->TableColumns(table).contains(typed, Qt::CaseInsensitive);
            if (!known) {
                setError(error, QStringLiteral("表[") + table + QStringLiteral("]中没有字段[") + typed + QStringLiteral("]。"));
                return false;
            }
        }
        v = typed;
    } else if (isTextColumn(key)) {
        // Free text is stored exactly as typed, unlike table and date field names, which are
        // stored without surrounding blanks.
        v = value;
    } else {
        // Other columns are whole numbers: 500 is accepted for Rows and 501 refused, with a
        // message that uses the column's caption.
        const QPair<double, double> range = listRange(key);
        QString message;
        const std::optional<double> n = TakeWholeNumberInput(value, ListCaption(key), &message, range.first, range.second);
        if (!n) {
            setError(error, message);
            return false;
        }
        v = qint64(*n);
    }
    if (!exec(QStringLiteral("Update  ") + listTable().text() + QStringLiteral(" Set [") + col->text()
                  + QStringLiteral("] =? Where ID =?"),
              {v, defId}, error, 1))
        return false;
    // Keeps the name in memory in step when the changed definition is the one being designed.
    if (defId == mlngObjID && key.compare(QLatin1String("tblName"), Qt::CaseInsensitive) == 0)
        mstrTblName = v.toString();
    return true;
}

// Stores the bare name of the chosen file as the definition's template. baseName is filled before
// the write, so it is set even when the method fails. A path that yields no name counts as nothing
// chosen: nothing is written and the result is true.
bool DBStyle::SetListTemplate(int defId, const QString &path, QString *error, QString *baseName)
{
    ListKeys();
    const QString name = baseNameOf(path);
    if (baseName)
        *baseName = name;
    if (name.isEmpty())
        return true;
    if (listColumn(QStringLiteral("RptFileName")).isEmpty()) {
        setError(error, QStringLiteral("表格定义中没有[RptFileName]这一列。"));
        return false;
    }
    return exec(QStringLiteral("Update  ") + listTable().text() + QStringLiteral(" Set RptFileName =? Where ID =?"),
                {name, defId}, error, 1);
}

// Works like SetListTemplate but for one row of the template table. The ObjID condition makes sure
// the template belongs to the current definition; otherwise no row matches and the operator is
// told the record is gone.
bool DBStyle::SetTemplateFile(int rptId, const QString &path, QString *error, QString *baseName)
{
    const QString name = baseNameOf(path);
    if (baseName)
        *baseName = name;
    if (name.isEmpty())
        return true;
    return exec(QStringLiteral("Update  ") + rptTable().text() + QStringLiteral(" Set FileName =? Where ID =? And ObjID=?"),
                {name, rptId, mlngObjID}, error, 1);
}

bool DBStyle::AddTemplate(QString *error)
{
    if (mlngObjID == 0) {
        setError(error, noDefinition());
        return false;
    }
    bool ok = false;
    const int id = GetNewID(m_sys, rptTable().text(), QString(), &ok);
    if (!ok) {
        setError(error, writeFailed());
        return false;
    }
    // The new template goes to the end: with three already there it gets number 4. Its file name
    // starts empty and is filled by SetTemplateFile.
    const int orderNo = int(LoadDftRptList(mlngObjID).size()) + 1;
    return exec(QStringLiteral("Insert Into ") + rptTable().text()
                    + QStringLiteral(" (ID, ObjID, OrderNo, FileName) Values (?, ?, ?, '')"),
                {id, mlngObjID, orderNo}, error, 1);
}

bool DBStyle::DeleteTemplates(const QList<int> &ids, QString *error) { return deleteRows(rptTable(), ids, error); }

// Moves a template within its list: 2 is up, 3 down, 4 to the top and 5 to the bottom; another
// value leaves it in place. A move past either end stops at that end.
bool DBStyle::MoveTemplate(int index, int moveType, QString *error, int *to)
{
    QList<DBStyleTemplate> list = LoadDftRptList(mlngObjID);
    if (index < 0 || index >= list.size()) {
        setError(error, QStringLiteral("请先选择要移动的报表。"));
        return false;
    }
    int target = index;
    if (moveType == 2)
        target = qMax(0, index - 1);
    else if (moveType == 3)
        target = qMin(int(list.size()) - 1, index + 1);
    else if (moveType == 4)
        target = 0;
    else if (moveType == 5)
        target = int(list.size()) - 1;
    // The whole list is numbered afresh from 1, which also closes gaps left by deletions. Moving
    // the third of A, B, C to the top gives C 1, A 2 and B 3. One transaction holds the numbers
    // together, so a failure part way does not leave a mixed order.
    list.move(index, target);
    DbTransaction tx(m_sys);
    for (int i = 0; i < list.size(); ++i)
        if (!exec(QStringLiteral("Update ") + rptTable().text() + QStringLiteral(" Set OrderNo=? Where ID=? And ObjID=?"),
                  {i + 1, list[i].id, mlngObjID}, error, 1))
            return false;
    if (!commit(tx, error))
        return false;
    // Reported only after the commit, so the caller's selection moves only when the template did.
    if (to)
        *to = target;
    return true;
}

// ---- commands ----

bool DBStyle::InsertFieldRow(int r, QString *error)
{
    // Opens an empty row at r by moving the stored fields from r downwards. Inserting at 3 turns
    // rows 3 and 4 into 4 and 5.
    if (mlngObjID == 0 || r < 1 || r > Layout.Rows()) {
        setError(error, QStringLiteral("请先选择要插入的位置。"));
        return false;
    }
    // No row count is demanded, because there may be no fields at or below this row.
    if (!exec(QStringLiteral("Update ") + fieldTable().text() + QStringLiteral(" Set Row = Row+1 Where Row >=? And ObjID = ?"),
              {r, mlngObjID}, error))
        return false;
    // The layout follows the database. The Rows value of the definition is not changed; a field
    // pushed just past it is shown through the extra row that LoadTableField adds.
    Layout.InsertRow(r);
    return true;
}

bool DBStyle::DeleteFieldRows(QList<int> rows, QString *error)
{
    // From the bottom up, whatever order the rows were selected in: each delete moves the
    // rows below it up by one, which must not touch a row still to be deleted.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 1 || r > Layout.Rows(); }), rows.end());
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Needs the sorting before it, since only neighbours are compared. A row named twice would
    // otherwise be deleted twice, and the second time it would hit the row that had moved up: 2,
    // 4, 4 becomes 4, 2.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (mlngObjID == 0 || rows.isEmpty()) {
        setError(error, QStringLiteral("请先选择要删除的行。"));
        return false;
    }
    const QString table = fieldTable().text();
    DbTransaction tx(m_sys);
    for (int r : rows) {
        // Row r is empty after the first statement, so the condition >= r moves only the rows
        // below it. No count is demanded, as a row without fields may be deleted too.
        if (!exec(QStringLiteral("Delete From ") + table + QStringLiteral(" Where Row =? And ObjID=?"), {r, mlngObjID}, error)
            || !exec(QStringLiteral("Update ") + table + QStringLiteral(" Set Row = Row-1 Where Row >=? And ObjID = ?"),
                     {r, mlngObjID}, error))
            return false;
    }
    if (!commit(tx, error))
        return false;
    // The list is still in descending order, so the numbers not yet removed stay valid here as
    // well. Running after the commit keeps the layout untouched when the database refused.
    for (int r : rows)
        Layout.RemoveRow(r);
    return true;
}

// Empties one pair in the database and in the layout. A click on either half will do: column 3 is
// taken as 4. The stored field is found by its position and not by the cell's ID.
bool DBStyle::DeleteField(int r, int c, QString *error)
{
    if (c % 2 != 0)
        ++c;  // on a label: the field of its pair
    if (mlngObjID == 0 || !Layout.Has(r, c)) {
        setError(error, QStringLiteral("请先选择要删除的字段。"));
        return false;
    }
    if (!exec(QStringLiteral("Delete From ") + fieldTable().text() + QStringLiteral(" Where Row =?  And Col=? And ObjID=?"),
              {r, c, mlngObjID}, error))
        return false;
    Layout.Pair(r, c) = DBStyleCell{};
    return true;
}

// Replaces the whole layout of the definition with the columns of its grid type, placed from left
// to right and top to bottom. placed tells how many fields were put down and is 0 on failure.
bool DBStyle::AutoFillField(QString *error, int *placed)
{
    if (placed)
        *placed = 0;
    if (mlngObjID == 0) {
        setError(error, noDefinition());
        return false;
    }
    // The definition and the columns are read before anything is deleted, so a failed read leaves
    // the former fields alone.
    RecordsetPtr def = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From ") + listTable().text() + QStringLiteral(" Where ID = ?"), {mlngObjID});
    RecordsetPtr cols = m_sys.OpenRecordsetParams(
        QStringLiteral("Select * From GridDisp Where GridType =? And ((IsHidden = False And Caption <>'') Or [Key]='GroupID') "
                       "Order By OrderNo"),
        {mlngGridType});
    if (!def || def->Eof() || !cols) {
        if (!cols)
            WriteErrLog(kWindow, QStringLiteral("AutoFillField"), QString(), m_sys.LastError());
        setError(error, QStringLiteral("读取表格的列失败，原有的字段没有改变。"));
        return false;
    }
    const int colCount = number(*def, QStringLiteral("Cols"));
    const SqlName table = fieldTable();
    const bool doc = !BillTypes();
    bool ok = false;
    // Asked for once; the loop then counts up from it for each inserted field.
    int id = GetNewID(m_sys, table.text(), QString(), &ok);
    if (!ok) {
        setError(error, writeFailed());
        return false;
    }
    DbTransaction tx(m_sys);
    // Inside the transaction, so the old layout goes only if the new fields all get in.
    if (!exec(QStringLiteral("Delete From ") + table.text() + QStringLiteral(" Where ObjID=?"), {mlngObjID}, error))
        return false;
    // Column 1 is the first title, so the first field stands in column 2.
    int r = 1, c = 2, count = 0;
    for (; !cols->Eof(); cols->MoveNext()) {
        const QString key = text(*cols, QStringLiteral("Key")).trimmed();
        if (key == QLatin1String("ID") || key == QLatin1String("ObjID"))
            continue;
        const QString caption = text(*cols, QStringLiteral("Caption"));
        // The tests run from general to special and a later one overrides an earlier one: a key
        // containing "Date" starts as style 2, but ends as a drop-down with a button if CmbListFor
        // has items for it. GroupID becomes a drop-down in any case and has a button only if it
        // has such a list.
        int style = 0, button = 0;
        if (key.contains(QLatin1String("Date")))
            style = 2;
        if (number(*cols, QStringLiteral("DataType")) == 7)
            style = 2;
        if (!CmbListFor(key.toLower()).items.isEmpty()) {
            style = 1;
            button = 1;
        }
        if (key.toLower() == QLatin1String("groupid"))
            style = 1;
        // Documents also store GridType, for which params takes the definition's ID a second time.
        // The order of the columns and of the values has to stay the same in both forms.
        QString sql = QStringLiteral("Insert Into ") + table.text()
                      + (doc ? QStringLiteral(" (ID, ObjID, GridType, Code, Field, Title, Row, Col, Style, HasButton) "
                                              "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             : QStringLiteral(" (ID, ObjID, Code, Field, Title, Row, Col, Style, HasButton) "
                                              "Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QVariantList params{id, mlngObjID};
        if (doc)
            params << mlngObjID;
        params << key << QStringLiteral("@") + caption << caption << r << c << style << button;
        if (!exec(sql, params, error, 1))
            return false;
        ++id;
        ++count;
        // With 4 columns the fields go to row 1 column 2, row 1 column 4, row 2 column 2 and so
        // on.
        if (c == colCount) {
            ++r;
            c = 2;
        } else {
            c += 2;
        }
    }
    if (!commit(tx, error))
        return false;
    if (placed)
        *placed = count;
    // Loads the stored rows again, so the cells get their new IDs and rows beyond the defined
    // number are added to the grid.
    LoadTableField(mlngObjID);
    return true;
}

// Lists the fields that use a data column already used earlier in the layout, going row by row.
// The first use is not listed, so deleting the listed IDs leaves one field for each column. A
// third use is reported against the first place too, not the second.
QList<DBStyleRepeat> DBStyle::FindRepeats() const
{
    QHash<QString, QPair<int, int>> seen;
    QList<DBStyleRepeat> out;
    for (int r = 1; r <= Layout.Rows(); ++r) {
        for (int c = 2; c <= Layout.Cols(); c += 2) {
            const DBStyleCell &cell = Layout.Pair(r, c);
            // Judged by the bound field only: two fields may well share a caption.
            const QString key = cell.code.trimmed().toLower();
            // Empty cells have no code, and remark lines may occur any number of times, so neither
            // counts as a repeat.
            if (key.isEmpty() || cell.field == kRemarkField || key.startsWith(QLatin1String("rem_ark")))
                continue;
            if (seen.contains(key)) {
                const QPair<int, int> first = seen.value(key);
                DBStyleRepeat rep;
                rep.text = cell.field + QStringLiteral(" 在第[") + QString::number(first.first) + QStringLiteral("行，第")
                           + QString::number(first.second) + QStringLiteral("列]和第[") + QString::number(r)
                           + QStringLiteral("行，第") + QString::number(c) + QStringLiteral("列]已经有该字段 重复选择使用了！");
                rep.id = cell.id;
                rep.row = r;
                rep.col = c;
                out << rep;
            } else {
                seen.insert(key, {r, c});
            }
        }
    }
    return out;
}

// Deletes the chosen fields together and loads the layout again. It is not an error to have
// nothing to delete.
bool DBStyle::DeleteFieldIds(const QList<int> &ids, QString *error)
{
    // ID 0 means a cell that was not stored, so it is dropped here; if nothing else is left, the
    // database is not touched.
    QList<int> stored;
    for (int id : ids)
        if (id != 0)
            stored << id;
    if (stored.isEmpty())
        return true;
    if (!deleteRows(fieldTable(), stored, error))
        return false;
    LoadTableField(mlngObjID);
    return true;
}
