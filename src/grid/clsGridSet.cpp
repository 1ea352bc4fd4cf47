/*
 * Edits the column definitions of one grid type in an in-memory settings grid and writes them back
 * in a single transaction. Init must run before Load, which picks the entry whose rows
 * SelectGridEntry then copies from GridDisp into grdCols. The edit handlers decide what may be
 * typed and raise IsChangeGrid, without which SaveGridSet writes only the GridList values.
 * ApplyGridSet saves first and only then lays the caller's grids out again. Settings live in
 * gDbSys, while gDbAdo is asked about the table whose fields the definitions name.
 */
#include "clsGridSet.h"

#include "DbAdo.h"
#include "MsgService.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSqlConvert.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace
{
// Settings-grid columns, in order after the fixed column 0.
struct ColDef
{
    // Column key, which the other methods look up through ColIndex, so renaming one here means
    // renaming it in the load, save and edit code as well.
    const char *key;
    const char *caption;
    int width;
    // Starting state only: applyShowSort later shows or hides Width, DataType, Alignment, Format,
    // SqlNo and SQLFlag by the show-sort flag.
    bool hidden;
    int dataType;
};
// The order here fixes only the position on screen, since cells are addressed by key. A new entry
// also needs a line in SelectGridEntry to fill it, one in SaveGridSet to store it, and a place in
// onBeforeEdit, which otherwise cancels editing it.
const ColDef kCols[] = {
    {"ID", "", 555, true, FlexGrid::dtLong},
    {"IsShow", "显示", 555, false, FlexGrid::dtBoolean},
    {"Key", "编码", 1245, false, FlexGrid::dtString},
    {"Name", "名称", 1260, true, FlexGrid::dtString},
    {"Caption", "显示标题", 1680, false, FlexGrid::dtString},
    {"SqlNo", "排序次序", 900, false, FlexGrid::dtLong},
    {"Width", "宽度", 855, false, FlexGrid::dtString},
    {"DataType", "数据类型", 945, false, FlexGrid::dtLong},
    {"Format", "格式", 825, false, FlexGrid::dtString},
    {"EditType", "编辑方式", 1380, true, FlexGrid::dtString},
    {"Alignment", "对齐方式", 855, false, FlexGrid::dtLong},
    {"SQLFlag", "查询标志", 825, false, FlexGrid::dtBoolean},
};
// The number after # is the value kept in the cell and the text after the semicolon is what the
// user sees: picking the entry "#5;" leaves 5, which SaveGridSet writes to DataType. The edit
// types further down have no number, so their text itself is stored.
const QString kDataTypeList = QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
const QString kAlignmentList = QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
const QString kEditTypeList = QStringLiteral("tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck");

// Turns a database value into cell text without depending on how the driver types the field: null
// gives an empty text, and numbers take the VB form that Vb::Val reads back.
QString text(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // QVariant would write a boolean as "true" or "false", which a numeric reading takes as 0.
    // With "1" and "0" the IsHidden and SQLFlag tests in SelectGridEntry work for boolean and
    // integer fields alike.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::Double)
        return Vb::NumToText(v.toDouble());
    return v.toString();
}

// A field's numeric value: the value of its text, an empty field giving 0.
QString number(const QVariant &v)
{
    return Vb::NumToText(Vb::Val(text(v)));
}

// Reads a cell as an integer. SaveGridSet puts these values into its SQL unquoted, so passing them
// through here ensures that a number, not the typed text, reaches the statement.
int whole(const QString &cell)
{
    return Vb::CInt(Vb::Val(cell));
}

// A cell read as a truth value; a text that is none counts as true.
bool cellTrue(const QString &cell)
{
    const QString t = cell.trimmed();
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (!t.isEmpty() && Vb::IsNumeric(t))
        return Vb::Val(t) != 0;
    // Reached by an empty cell too, so a blank IsShow is saved as IsHidden 0, that is, as a
    // visible column.
    return true;
}
}  // namespace

// The columns are set up before the signals are connected. Both handlers answer through a bool
// reference, so the connections have to stay direct: a queued call could not hand its answer back
// to the grid.
clsGridSet::clsGridSet(QObject *parent) : QObject(parent)
{
    grdCols.SetName(QStringLiteral("grdCols"));
    prepareGrid();
    connect(&grdCols, &FlexGrid::BeforeEdit, this, &clsGridSet::onBeforeEdit);
    connect(&grdCols, &FlexGrid::ValidateEdit, this, &clsGridSet::onValidateEdit);
}

clsGridSet::~clsGridSet() = default;

void clsGridSet::prepareGrid()
{
    FlexGrid &g = grdCols;
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    // One column more than kCols has entries, because column 0 is the fixed one that shows
    // OrderNo: 12 definitions give 13 columns, and kCols[0] lands in grid column 1.
    g.SetCols(1 + int(std::size(kCols)));
    g.SetRows(1);
    g.SetEditable(FlexGrid::edKbdMouse);
    g.SetColWidth(0, 600);
    g.SetColDataType(0, FlexGrid::dtLong);
    for (int i = 0; i < int(std::size(kCols)); ++i) {
        const int c = i + 1;
        g.SetColKey(c, QString::fromUtf8(kCols[i].key));
        g.SetTextMatrix(0, c, QString::fromUtf8(kCols[i].caption));
        g.SetColWidth(c, kCols[i].width);
        g.SetColHidden(c, kCols[i].hidden);
        g.SetColDataType(c, kCols[i].dataType);
    }
    g.SetOutlineCol(1);
    g.SetOutlineBar(5);
}

void clsGridSet::Init(FlexGrid *Grid, int lGridType, int lShowSqlNo, FlexGrid *GridSum)
{
    // Guarded calls the function given here when the grid goes away, and m_grid then tests false.
    // That is why ApplyGridSet and SaveGridSet check both pointers before each use.
    m_grid.Reset(Grid, this, [this] { emit OwnerGone(); });
    m_gridSum.Reset(GridSum, this, [this] { emit OwnerGone(); });
    // Both start equal, but m_gridType stays the type the caller opened with, while m_curGridType
    // follows the entry chosen in SelectGridEntry and is what the SQL statements use.
    m_gridType = lGridType;
    m_curGridType = lGridType;
    m_showSqlNo = lShowSqlNo;
}

// Fills the entry list from GridList and selects the entry of the current type. On either early
// return the list is empty and the index stays -1, which makes AddGridDispRow refuse.
void clsGridSet::Load()
{
    // The setting is kept per grid type: for type 12 the name is "chkShow12", and a type never
    // stored reads as 0, unchecked.
    chkShow = ReadSetting(QStringLiteral("chkShow") + QString::number(m_gridType), 0).toInt() != 0;
    m_entries.clear();
    m_entryIndex = -1;
    if (!gDbSys) {
        WriteErrLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"), QStringLiteral("没有配置数据库连接"));
        return;
    }
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From GridList where GridType =")
                                            + QString::number(m_curGridType));
    if (!rs) {
        WriteErrLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"), gDbSys->LastError());
        return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString chinese = text(rs->Value(QStringLiteral("ChineseName")));
        // Set inside the loop, so the caption keeps its previous text when GridList has no row for
        // the type.
        m_caption = QStringLiteral("列设置[") + chinese + QStringLiteral("][GridType=")
                    + QString::number(m_curGridType) + QLatin1Char(']');
        const int type = whole(text(rs->Value(QStringLiteral("GridType"))));
        m_entries.append({chinese + text(rs->Value(QStringLiteral("TblName"))) + QStringLiteral(" GridType=")
                              + QString::number(type),
                          type});
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].gridType == m_curGridType) {
            SelectGridEntry(i);
            break;
        }
    }
}

// Switches between two views of the settings grid. A non-zero flag hides the four layout columns
// and shows SqlNo; zero does the reverse. SQLFlag follows SqlNo only when withSqlFlag is true, so
// loading a type leaves its visibility as it was.
void clsGridSet::applyShowSort(bool withSqlFlag)
{
    const bool on = m_showSqlNo != 0;
    for (const char *k : {"Width", "DataType", "Alignment", "Format"})
        grdCols.SetColHidden(grdCols.ColIndex(QString::fromUtf8(k)), on);
    grdCols.SetColHidden(grdCols.ColIndex(QStringLiteral("SqlNo")), !on);
    if (withSqlFlag)
        grdCols.SetColHidden(grdCols.ColIndex(QStringLiteral("SQLFlag")), !on);
}

void clsGridSet::SelectGridEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const QString proc = QStringLiteral("cmbGrid_Click");
    m_entryIndex = index;
    m_curGridType = m_entries[index].gridType;
    // Everything belonging to the previous type is dropped before the first lookup that can fail,
    // so an early return leaves an empty grid and not the rows of another type under the new
    // index.
    grdCols.SetRows(grdCols.FixedRows());
    m_tableName.clear();
    m_fields.reset();

    clsGridDispPtr page = gGridDispCol.Page(m_curGridType);
    if (!page) {
        WriteErrLog(this, proc, QStringLiteral("ndParent"),
                    QStringLiteral("表格类型不在缓存中：") + QString::number(m_curGridType));
        return;
    }
    // Row height, wrap and fixed rows come from the cached page, while the column rows below are
    // read from the database. GetRowHeightMin lifts small values, so a stored 200 appears as 300.
    txtRowHeigh = QString::number(page->GetRowHeightMin());
    chkWordWrap = page->GetWordWrap() != 0;
    txtFixRows = QString::number(page->GetFixRows());

    RecordsetPtr list = gDbSys->OpenRecordset(QStringLiteral("Select * From GridList Where GridType=")
                                              + QString::number(m_curGridType) + QLatin1Char(' '));
    // A missing GridList row or an empty TblName is not an error: m_fields stays null, and
    // IsExistField then answers true for every key.
    if (list && !list->Eof())
        m_tableName = text(list->Value(QStringLiteral("TblName"))).trimmed();
    if (!m_tableName.isEmpty() && gDbAdo) {
        const QString table = SqlCheckedName(m_tableName);
        // The condition is never true, so no data is fetched; the recordset is opened just for its
        // field names, which IsExistField searches.
        if (!table.isEmpty())
            m_fields = gDbAdo->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    }

    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=")
                                            + QString::number(m_curGridType) + QStringLiteral(" Order By OrderNo"));
    if (!rs) {
        WriteErrLog(this, proc, QStringLiteral("ndParent"), gDbSys->LastError());
        return;
    }
    FlexGrid &g = grdCols;
    // Drawing is off while rows are added. No return may be placed between here and SetRedraw(1),
    // or the grid would stay frozen.
    g.SetRedraw(0);
    g.SetWordWrap(true);
    g.SetColComboList(g.ColIndex(QStringLiteral("DataType")), kDataTypeList);
    g.SetColComboList(g.ColIndex(QStringLiteral("Alignment")), kAlignmentList);
    g.SetColComboList(g.ColIndex(QStringLiteral("EditType")), kEditTypeList);
    applyShowSort(false);
    g.SetColHidden(g.ColIndex(QStringLiteral("Name")), true);
    auto set = [&g](int row, const char *key, const QString &value) {
        g.SetTextMatrix(row, g.ColIndex(QString::fromUtf8(key)), value);
    };
    // Copies one GridDisp record into each new row. IsShow is the inverse of the stored IsHidden:
    // IsHidden 1 becomes "False", and SaveGridSet turns it back when writing. The ID cell must be
    // filled, since the updates find their record by it.
    for (; !rs->Eof(); rs->MoveNext()) {
        // Taken before AddItem, the row count is the index of the row about to be appended.
        const int r = g.Rows();
        g.AddItem(QString(), r);
        set(r, "ID", number(rs->Value(QStringLiteral("ID"))));
        g.SetTextMatrix(r, 0, text(rs->Value(QStringLiteral("OrderNo"))));
        set(r, "SqlNo", number(rs->Value(QStringLiteral("SqlNo"))));
        set(r, "Key", text(rs->Value(QStringLiteral("Key"))));
        set(r, "Caption", text(rs->Value(QStringLiteral("Caption"))));
        set(r, "Format", text(rs->Value(QStringLiteral("Format"))));
        set(r, "EditType", text(rs->Value(QStringLiteral("EditType"))));
        set(r, "Width", text(rs->Value(QStringLiteral("Width"))));
        set(r, "DataType", number(rs->Value(QStringLiteral("DataType"))));
        set(r, "Alignment", number(rs->Value(QStringLiteral("Alignment"))));
        set(r, "IsShow", Vb::Val(text(rs->Value(QStringLiteral("IsHidden")))) != 0 ? QStringLiteral("False")
                                                                                 : QStringLiteral("True"));
        set(r, "SQLFlag", Vb::Val(text(rs->Value(QStringLiteral("SQLFlag")))) != 0 ? QStringLiteral("True")
                                                                                 : QStringLiteral("False"));
        // Each row becomes an outline node at level 0, so all definitions are siblings, which fits
        // the ntNextSibling position AddGridDispRow asks for.
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, 0);
    }
    rs->Close();
    if (g.Rows() > g.FixedRows())
        g.SetRow(g.FixedRows());
    g.SetRedraw(1);
}

// Decides by column key whether editing may start: the listed keys take free text or a check,
// three others get their choice list, and the rest, such as ID and Name, are cancelled.
void clsGridSet::onBeforeEdit(int row, int col, bool &cancel)
{
    (void)row;
    const QString key = grdCols.ColKey(col).toLower();
    // Compared with the lower-cased key, so entries added here must be in lower case.
    static const QStringList free = {"key", "isshow", "caption", "format", "width", "sqlno", "sqlflag"};
    if (free.contains(key))
        return;
    if (key == QLatin1String("datatype"))
        grdCols.SetComboList(kDataTypeList);
    else if (key == QLatin1String("alignment"))
        grdCols.SetComboList(kAlignmentList);
    else if (key == QLatin1String("edittype"))
        grdCols.SetComboList(kEditTypeList);
    else
        cancel = true;
}

void clsGridSet::onValidateEdit(int row, int col, bool &cancel)
{
    (void)row;
    // Raised for an edit in whichever column; SaveGridSet rewrites the GridDisp rows only when it
    // is set.
    IsChangeGrid = true;
    if (grdCols.ColKey(col).compare(QStringLiteral("SQLFlag"), Qt::CaseInsensitive) == 0 && !IsAdministrator()) {
        MsgBox(QStringLiteral("只有管理员权限才能设置查询标志！"), MsgService::OKOnly, MsgService::Exclamation);
        cancel = true;
    }
}

// Checked means that rows whose IsShow is false are hidden, leaving the visible columns in the
// list; unchecked brings them back. Rows with a true IsShow are not touched.
void clsGridSet::ClickShow(bool checked)
{
    chkShow = checked;
    const int c = grdCols.ColIndex(QStringLiteral("IsShow"));
    for (int r = grdCols.FixedRows(); r < grdCols.Rows(); ++r) {
        // A blank cell is made an explicit "False" first, so that what the user sees, the hiding
        // below and the later save agree.
        if (grdCols.TextMatrix(r, c).isEmpty())
            grdCols.SetTextMatrix(r, c, QStringLiteral("False"));
        if (!FlexGrid::TextIsTrue(grdCols.TextMatrix(r, c)))
            grdCols.SetRowHidden(r, checked);
    }
}

void clsGridSet::ClickSqlNo(bool checked)
{
    chkSqlNo = checked;
    m_showSqlNo = checked ? 1 : 0;
    applyShowSort(true);
}

// Moves, additions and deletions act on the database at once, so "cancel" does not take them back;
// it only drops cell edits that were not yet saved.
bool clsGridSet::ToolbarCommand(const QString &key)
{
    const QString k = key.toLower();
    static const QHash<QString, int> moves = {{"top", 4}, {"up", 2}, {"down", 3}, {"bottom", 5}};
    if (moves.contains(k)) {
        if (gDbSys)
            ProcGridMove(grdCols, moves.value(k), true, gDbSys.get(), QStringLiteral("GridDisp"));
    } else if (k == QLatin1String("add")) {
        AddGridDispRow();
    } else if (k == QLatin1String("delete")) {
        DeleteSelected();
    } else if (k == QLatin1String("ok")) {
        // The result decides about closing: when saving fails the window stays open with the edits
        // still in the grid. "apply" ignores the result and keeps the window open either way.
        return ApplyGridSet();
    } else if (k == QLatin1String("apply")) {
        ApplyGridSet();
    } else if (k == QLatin1String("cancel")) {
        ModalResult = 2;
        return true;
    }
    return false;
}

bool clsGridSet::AddGridDispRow()
{
    if (!gDbSys || m_entryIndex < 0)
        return false;
    // Starting values for the new record: width 1000 and alignment 1, the left-aligned entry of
    // kAlignmentList. GridType ties the record to the type being edited.
    const QVariantMap extra{{QStringLiteral("Width"), 1000}, {QStringLiteral("Alignment"), 1},
                            {QStringLiteral("GridType"), m_curGridType}};
    return GridAddNewRecord(grdCols, FlexGrid::ntNextSibling, *gDbSys, QStringLiteral("GridDisp"),
                            QStringLiteral("GridType"), m_curGridType, 0, extra)
           > 0;
}

bool clsGridSet::IsSystemKey(const QString &key)
{
    static const QStringList keys = {"id", "groupid", "orderno", "code", "name", "seqno"};
    // Trimmed and lower-cased before the comparison, so " ID " is recognised as well.
    return keys.contains(key.trimmed().toLower());
}

int clsGridSet::DeleteSelected()
{
    if (!gDbSys || grdCols.Row() < grdCols.FixedRows())
        return -1;
    const int keyCol = grdCols.ColIndex(QStringLiteral("Key"));
    // The current row is added explicitly, so it is checked even when it is not among the selected
    // rows. A row appearing twice does no harm, as the list is used for the check alone.
    QList<int> rows{grdCols.Row()};
    for (int i = 0; i < grdCols.SelectedRows(); ++i)
        rows << grdCols.SelectedRow(i);
    // All rows are checked before anything is deleted, so one system key refuses the whole
    // selection and no partial deletion happens.
    for (int r : rows) {
        if (IsSystemKey(grdCols.TextMatrix(r, keyCol))) {
            MsgBox(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                                  "因为删除可能会导致意外的错误！"),
                   MsgService::OKOnly, MsgService::Exclamation);
            return -1;
        }
    }
    return GridDelFromDB(grdCols, *gDbSys, QStringLiteral("GridDisp"), true, false,
                         QStringLiteral("GridType=") + QString::number(m_curGridType));
}

// The order matters: the caller's grids are laid out from the stored settings, so nothing is
// reloaded unless the save went through, and ModalResult becomes 1 only at the end.
bool clsGridSet::ApplyGridSet()
{
    if (!SaveGridSet())
        return false;
    if (m_grid)
        ReloadGridDisp(m_grid.get(), m_gridType, m_msgID);
    if (m_gridSum)
        InitGridByType(*m_gridSum, m_gridType, false, 0);
    ModalResult = 1;
    return true;
}

// Writes the GridList values and, after an edit, every accepted GridDisp row in one transaction. A
// failure of the main updates rolls all of it back, whereas a refused row is merely skipped and
// the save still returns true.
bool clsGridSet::SaveGridSet()
{
    if (!gDbSys)
        return false;
    DbAdo &db = *gDbSys;
    // At least one header row is needed. The text itself is corrected, so "0" or a text without a
    // number becomes "1" both in the control and in the statement below.
    if (Vb::Val(txtFixRows) < 1)
        txtFixRows = QStringLiteral("1");
    const int rowHeight = Vb::CInt(Vb::Val(txtRowHeigh));
    const int fixRows = Vb::CInt(Vb::Val(txtFixRows));

    DbTransaction tx(db);
    // The DBNotExist and EditType updates may fail on an older database and the save goes on.
    DbContinueOnError goOn(db);
    bool ok = tx.IsActive();
    // Taken now because the transaction may have failed to start; in that case the statements are
    // skipped and this text is what the user is told.
    QString failure = db.LastError();
    if (ok && !db.ExecuteSql(QStringLiteral("Update GridList Set RowHeight =") + QString::number(rowHeight)
                             + QStringLiteral(",FixRows=") + QString::number(fixRows) + QStringLiteral(", WordWrap=")
                             + QString::number(chkWordWrap ? 1 : 0) + QStringLiteral(" Where GridType=")
                             + QString::number(m_curGridType))) {
        ok = false;
        failure = db.LastError();
    }

    // Messages are collected while the transaction is open, so it does not stay open waiting for
    // the user to close a box.
    QStringList missing;
    QStringList refused;  // told after the transaction has ended
    if (ok && IsChangeGrid) {
        FlexGrid &g = grdCols;
        auto cell = [&g](int r, const char *key) { return g.TextMatrix(r, g.ColIndex(QString::fromUtf8(key))); };
        QSet<QString> seen;
        // Lower-case keys left out of the missing-field message. They are still marked with
        // DBNotExist.
        static const QStringList notReported = {"groupname", "sumcost", "fzunit", "uamount1", "uamount2",
                                                "ubamount", "uprice1", "uprice2", "pihao", "sumlr",
                                                "sumlrrate", "pwdex", "age", "objcode", "objname", "perjs"};
        for (int r = g.FixedRows(); ok && r < g.Rows(); ++r) {
            const QString key = cell(r, "Key");
            // The first row with a key wins. A later one is left as it is in the database, keeping
            // its earlier key and settings.
            if (seen.contains(key)) {
                refused << QStringLiteral("编码【") + key + QStringLiteral("】已经存在！重复编码将不能保持，请更改重复的编码使其唯一");
                continue;
            }
            // The key names a column in SQL (the search order, the field match).
            if (!SqlName::Make(key)) {
                refused << QStringLiteral("编码【") + key + QStringLiteral("】无效！编码只能由字母、数字和下划线组成，该行设置将不能保持");
                continue;
            }
            seen.insert(key);
            const QString id = QString::number(whole(cell(r, "ID")));
            // A key that is no field of the type's table is marked in the database, but its
            // definition is saved all the same; the user gets one message listing such keys at the
            // end.
            if (!IsExistField(key, m_fields.get())) {
                db.ExecuteSql(QStringLiteral("Update GridDisp Set DBNotExist=1 Where ID= ") + id);
                if (!m_tableName.isEmpty() && !notReported.contains(key.toLower()))
                    missing << key;
            }
            // OrderNo is taken from the row's place in the grid: with one fixed row, grid row 1 is
            // stored as 1 and row 2 as 2. Skipped rows still count, so their numbers are left as
            // gaps.
            const QString sql = QStringLiteral("Update GridDisp Set [Key]=") + SqlText(key) + QStringLiteral(", IsHidden = ")
                                + QString::number(cellTrue(cell(r, "IsShow")) ? 0 : 1) + QStringLiteral(" , Caption = ")
                                + SqlText(cell(r, "Caption")) + QStringLiteral(",Format=") + SqlText(cell(r, "Format"))
                                + QStringLiteral(", OrderNo = ") + QString::number(r - g.FixedRows() + 1)
                                + QStringLiteral(", Width =") + QString::number(whole(cell(r, "Width")))
                                + QStringLiteral(" ,Alignment=") + QString::number(whole(cell(r, "Alignment")))
                                + QStringLiteral(",DataType =") + QString::number(whole(cell(r, "DataType")))
                                + QStringLiteral(" ,SqlNo=") + QString::number(whole(cell(r, "SqlNo")))
                                + QStringLiteral(" ,SQLFlag=") + QString::number(cellTrue(cell(r, "SQLFlag")) ? 1 : 0)
                                + QStringLiteral(" Where ID= ") + id;
            if (!db.ExecuteSql(sql)) {
                ok = false;
                failure = db.LastError();
                break;
            }
            // A database without the column loses only this value.
            db.ExecuteSql(QStringLiteral("Update GridDisp Set EditType=") + SqlText(cell(r, "EditType"))
                          + QStringLiteral(" Where ID= ") + id);
        }
    }
    if (ok && !tx.Commit()) {
        ok = false;
        failure = db.LastError();
    }
    // Reached from a transaction that never began, a failed update or a failed commit alike; the
    // caller's grid is only changed after this point.
    if (!ok) {
        tx.Rollback();
        WriteErrLog(this, QStringLiteral("SaveGridSet"), QString(), failure);
        MsgBox(QStringLiteral("保存表格设置失败，设置没有改变：") + failure, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    for (const QString &text : std::as_const(refused))
        MsgBox(text, MsgService::OKOnly, MsgService::Exclamation);

    if (m_grid) {
        // Applies the same lower limit as the page: 200 is stored in GridList as 200 but laid onto
        // the grid as 300.
        m_grid->SetRowHeightMin(rowHeight < 270 ? 300 : rowHeight);
        m_grid->SetWordWrap(chkWordWrap);
        if (fixRows > m_grid->Rows())
            m_grid->SetRows(m_grid->Rows() + 1);
        // The row count is read again after the possible extra row, so the grid is never given
        // more fixed rows than it has rows.
        if (fixRows <= m_grid->Rows())
            m_grid->SetFixedRows(fixRows);
    }
    if (!missing.isEmpty())
        MsgBox(QLatin1Char('[') + missing.join(QLatin1Char(','))
                   + QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"),
               MsgService::OKOnly, MsgService::Information);
    return true;
}

bool clsGridSet::IsExistField(const QString &sField, const Recordset *rs) const
{
    // Without a field list nothing can be disproved, so the key counts as existing and no
    // DBNotExist mark is written.
    if (!m_fields || !rs)
        return true;
    return rs->FieldIndex(sField) >= 0;
}

QString clsGridSet::FieldClause(int aType, int dbKind)
{
    // The server clauses use PostgreSQL types and the others suit a local SQLite file. Type 200,
    // for example, becomes citext or TEXT COLLATE NOCASE, both of which compare text without
    // regard to letter case.
    const bool server = dbKind == DbAdo::KindServer;
    switch (aType) {
    case 3:
        return QStringLiteral(" integer Default(0)");
    case 7:
    case 133:
    case 134:
        // A local file cannot give existing rows a computed default; new rows get none.
        return server ? QStringLiteral(" timestamp(0) Default (current_date)") : QStringLiteral(" DATETIME");
    case 14:
        return server ? QStringLiteral(" double precision Default(0)") : QStringLiteral(" REAL Default(0)");
    case 200:
        return server ? QStringLiteral(" citext") : QStringLiteral(" TEXT COLLATE NOCASE");
    default:
        // An empty clause marks the type as unsupported; RsFieldAdd tests for it and returns false
        // before any SQL is built.
        return QString();
    }
}

bool clsGridSet::RsFieldAdd(const QString &sField, int aType, const QString &strTable)
{
    static const QStringList tables = {"jxc_iock", "jxc_order", "jxc_ordercjb", "jxc_iockcjb",
                                       "jxc_sfb", "jxc_sfdetail", "hotel_bkkd", "hotel_order"};
    if (m_tableName.isEmpty() || !tables.contains(m_tableName.toLower())
        || sField.compare(QStringLiteral("groupname"), Qt::CaseInsensitive) == 0 || !gDbAdo)
        return false;
    // Table and field names cannot be bound as parameters and are joined into the statement, so
    // both pass through SqlCheckedName, and an empty result ends the call.
    const QString table = SqlCheckedName(strTable);
    const QString field = SqlCheckedName(sField);
    const QString clause = FieldClause(aType, gDbAdo->DbKind());
    if (table.isEmpty() || field.isEmpty() || clause.isEmpty())
        return false;
    // The clause is written for the engine already: run it as it stands.
    QString sql = QStringLiteral("alter table ") + table + QStringLiteral(" add ") + field + clause;
    if (gDbAdo->DbKind() == DbAdo::KindServer)
        sql = ConvertSqlForServer(sql);
    QSqlQuery q(gDbAdo->Database());
    if (!q.exec(sql)) {
        // The query runs directly on the connection and not through ExecuteSql, so the error text
        // has to be handed to gDbAdo for callers that read LastError.
        gDbAdo->SetLastError(q.lastError().text());
        return false;
    }
    return true;
}

// Drops the column together with its data. False covers both a call refused before running and a
// statement that failed; LastError is of use only for the second.
bool clsGridSet::RsFeildDelete(const QString &sField, const QString &strTable)
{
    if (m_tableName.isEmpty() || !gDbAdo)
        return false;
    const QString table = SqlCheckedName(strTable);
    const QString field = SqlCheckedName(sField);
    if (table.isEmpty() || field.isEmpty())
        return false;
    return gDbAdo->ExecuteSql(QStringLiteral("alter table ") + table + QStringLiteral(" drop column  ") + field
                              + QLatin1Char(' '), 600);
}

void clsGridSet::Close()
{
    WriteSetting(QStringLiteral("chkShow") + QString::number(m_curGridType), chkShow ? 1 : 0);
}
