/*
 * Runs a front desk list window: bills or reservations above with a total row, the lines of the
 * chosen one below. Init must succeed before LoadWindow, since the list definition it reads
 * decides the grids, tables and buttons. LoadGridGroup turns the dates and the chosen field into a
 * query and fills the upper grid; loadDetail follows the current row and fills the lower one,
 * whose cell edits are written straight to the database. Buttons and menus share numbered commands
 * that open, void, settle again or delete the chosen bill. RegisterOrderMngOpener makes the window
 * available to the rest of the program.
 */
#include "dlgOrderMng.h"

#include "SumGridLink.h"

#include "ComboFill.h"
#include "FormUtils.h"
#include "mdlSystemFunc.h"
#include "DbAdo.h"
#include "FlexGridView.h"
#include "HotelOrderMode.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "RunValues.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlHotel.h"
#include "mdlHotelVoid.h"
#include "mdlOrderLog.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
const QString kName = QStringLiteral("dlgOrderMng");
// Columns widened to their contents after loading, in both grids, so that bill numbers are not cut
// off.
const QStringList kBillNumberKeys = {QStringLiteral("BillCode"), QStringLiteral("KDBillCode")};

void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation, QString());
}

// The key becomes the action's object name and, in lower case, its place in mButtons. ButtonClick
// also lowers it, so the mixed case in the table does no harm.
struct ToolButton
{
    const char *key;
    const char *caption;
};
const ToolButton kButtons[] = {{"Add", "增加"},         {"Find", "查询"}, {"orderdel", "删除账单"}, {"orderedit", "修改账单"},
                               {"Edit", "修改"},        {"Delete", "删除"}, {"bkjz", "结账"},       {"bkkd", "开单"},
                               {"Export", "导出"},      {"Set", "设置"},  {"Exit", "退出"}};

// The id is the command handed to WinCmdMsg; group asks for a separator above the entry.
struct MenuItem
{
    const char *caption;
    int id;
    bool group;
};
// Menu 0 belongs to the reservation list, 1 to the lines grid, 2 to the open bills and 3 to the
// settled ones. Other numbers give no entries.
QList<MenuItem> menuItems(int menu)
{
    switch (menu) {
    case 0: return {{"宾客开单", 1162, false}, {"增加订单", 11, false}, {"删除预订", 12, false}, {"显示隐藏列", 14, true}};
    case 1: return {{"显示隐藏列", 5, true}};
    case 2: return {{"显示隐藏列", 14, true}};
    case 3: return {{"显示隐藏列", 14, true}, {"删除账单", 15, true}, {"修改结账单", 16, false}};
    default: return {};
    }
}
}  // namespace

// Builds the widgets and connects them, but loads nothing: columns, dates and rows depend on the
// list definition and come with LoadWindow.
dlgOrderMng::dlgOrderMng(QWidget *parent) : QDialog(parent)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("订单管理"));
    auto *box = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    m_bar = bar;
    bar->setObjectName(QStringLiteral("tbrGroup"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton &b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = bar->addAction(QString::fromUtf8(b.caption), this, [this, key] { ButtonClick(key); });
        a->setObjectName(key);
        mButtons.insert(key.toLower(), a);
    }
    mButtons.value(QStringLiteral("export"))->setToolTip(QStringLiteral("导出到Excel"));
    box->addWidget(bar);

    auto *band = new QHBoxLayout;
    dtpStart = new QDateEdit(this);
    dtpEnd = new QDateEdit(this);
    for (QDateEdit *d : {dtpStart, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbValue = new QComboBox(this);
    cmbValue->setObjectName(QStringLiteral("cmbValue"));
    cmbValue->setEditable(true);
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    band->addWidget(new QLabel(QStringLiteral("日期"), this));
    band->addWidget(dtpStart);
    band->addWidget(new QLabel(QStringLiteral("至"), this));
    band->addWidget(dtpEnd);
    band->addWidget(new QLabel(QStringLiteral("字段"), this));
    band->addWidget(cmbField);
    band->addWidget(cmbValue, 1);
    band->addWidget(txtValue, 1);
    // The combo and the text box share one place in the band; FieldChosen shows the one that suits
    // the field.
    cmbValue->hide();
    box->addLayout(band);

    m_split = new QSplitter(Qt::Vertical, this);
    auto *top = new QWidget(m_split);
    auto *topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(0, 0, 0, 0);
    topBox->setSpacing(0);
    m_left = new FlexGridView(&grdLeft, top);
    m_sum = new FlexGridView(&grdSum, top);
    m_sum->setMaximumHeight(48);
    topBox->addWidget(m_left, 1);
    topBox->addWidget(m_sum);
    m_page = new FlexGridView(&grdPage, m_split);
    box->addWidget(m_split, 1);
    resize(960, 600);

    connect(cmbField, qOverload<int>(&QComboBox::activated), this, [this] { FieldChosen(); });
    connect(txtValue, &QLineEdit::returnPressed, this, [this] { LoadGridGroup(); });
    // The list is read-only: every edit is cancelled before it starts (the rows stay
    // selectable for deleting).
    grdLeft.SetEditable(FlexGrid::edKbdMouse);
    connect(&grdLeft, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    // Moving sideways within a row keeps the same bill, so the lines are read again only when the
    // row changes.
    connect(&grdLeft, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow != newRow)
            loadDetail();
    });
    // A double click settles an open bill or edits a reservation; in the settled list it does
    // nothing.
    connect(&grdLeft, &FlexGrid::DblClick, this, [this] {
        if (Mode() == OrderMngConfig::Bill)
            ProcOrder(1166);
        else if (Mode() == OrderMngConfig::Booking)
            ProcOrder(1163);
    });
    connect(&grdLeft, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(Mode() == OrderMngConfig::History ? 3 : Mode() == OrderMngConfig::Bill ? 2 : 0);
    });
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(1);
    });
    LinkSumGrid(this, grdLeft, grdSum, m_sum);
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool &cancel) { beforePageEdit(r, c, cancel); });
    // This is where an edited line reaches the database; there is no separate save step.
    connect(&grdPage, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { validatePageEdit(r, c, cancel); });
}

dlgOrderMng::~dlgOrderMng() = default;

// Reads the list definition and the goods dictionary. The definition is loaded into a copy, so on
// failure mConfig keeps its old content except for ListId, which is set beforehand.
bool dlgOrderMng::Init(int lTypeID, DbAdo *db, int lShowType)
{
    mConfig.ListId = lTypeID;
    if (!gDbSys)
        return false;
    OrderMngConfig c = mConfig;
    if (!LoadOrderMngConfig(*gDbSys, lTypeID, c))
        return false;
    mConfig = c;
    mDict = CalcParmDict();
    mCmbList = LoadGridDispDict(mConfig.GridTypeCmb, mDict, QStringLiteral("Key"));
    // A lone separator holds no entries, so it is treated as having no drop-down list.
    if (mCmbList == QLatin1String("|"))
        mCmbList.clear();
    mShowType = lShowType;
    // A connection passed in wins over the global one. Only the plain pointer is kept, so the
    // connection has to outlive the window.
    mDbAdo = db ? db : gDbAdo.get();
    return true;
}

// Lays out and fills the window from the definition Init loaded. The grids must have their columns
// before LoadGridGroup, which builds the query from the column keys, and before FieldChosen, which
// searches the headings.
void dlgOrderMng::LoadWindow()
{
    mPlaceTable = OrderMngPlaceTable(gSoftID, mPlaceFlag);
    LoadFormPosEx(this, QString::number(mConfig.GridType));
    const QDate today = QDate::currentDate();
    dtpStart->setDate(today);
    dtpEnd->setDate(today.addDays(1));

    InitGridByType(grdPage, mConfig.GridType, true, 0);
    InitGridByType(grdLeft, mConfig.GridTypeG, true, 0);
    // The total grid takes the same layout as the list above it, so each sum stands under its own
    // column.
    InitGridByType(grdSum, mConfig.GridTypeG, false, 0);
    grdLeft.SetEditable(FlexGrid::edKbdMouse);
    // Lines can be edited only when the list names a table to write them to.
    grdPage.SetEditable(mConfig.TableName.isEmpty() ? FlexGrid::edNone : FlexGrid::edKbdMouse);
    // Columns laid out read-only stay so in place (money and state of stored bills).
    mReadOnly.clear();
    // Keys are kept in lower case because beforePageEdit compares them that way.
    if (gDbSys && mConfig.GridType != 0)
        if (RecordsetPtr rs = gDbSys->OpenRecordsetParams(
                QStringLiteral("Select Key From GridDisp Where GridType=? And EditType='tpRead'"), {mConfig.GridType}))
            for (; !rs->Eof(); rs->MoveNext())
                mReadOnly << rs->Fields(0).Text().toLower();
    // Loaded before the remembered field is restored, so the first list is not narrowed by field;
    // the field takes effect at the next search.
    LoadGridGroup();

    cmbField->clear();
    if (gDbSys)
        if (RecordsetPtr rs = gDbSys->OpenRecordsetParams(
                QStringLiteral("Select ID, Caption From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"), {mConfig.GridTypeG}))
            for (; !rs->Eof(); rs->MoveNext())
                cmbField->addItem(rs->Fields(1).Text(), rs->Fields(0).Value());
    // The field is remembered by its position, per upper grid layout. A position beyond the
    // present list selects nothing.
    const int remembered = ReadSetting(QString::number(mConfig.GridTypeG) + QStringLiteral("cmbField"), 0).toInt();
    cmbField->setCurrentIndex(remembered >= 0 && remembered < cmbField->count() ? remembered : -1);
    // Called by hand because the combo's activated signal comes only from a choice by the user,
    // not from setCurrentIndex.
    if (cmbField->currentIndex() >= 0)
        FieldChosen();

    // Keys without a button are passed over.
    const auto show = [this](const QStringList &keys, bool on) {
        for (const QString &k : keys)
            if (QAction *a = Button(k))
                a->setVisible(on);
    };
    const QString hidden = QStringLiteral("Export,Add,Edit,Delete");
    // Each kind of list keeps only the commands that fit it: settled bills can be changed or
    // voided, reservations added, edited, deleted or turned into a bill, and open bills settled.
    switch (Mode()) {
    case OrderMngConfig::History:
        show(hidden.split(QLatin1Char(',')) << QStringLiteral("bkjz") << QStringLiteral("bkkd"), false);
        show({QStringLiteral("orderedit"), QStringLiteral("orderdel")}, true);
        break;
    case OrderMngConfig::Booking:
        show({QStringLiteral("Export"), QStringLiteral("bkjz"), QStringLiteral("orderedit"), QStringLiteral("orderdel")}, false);
        show({QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Delete"), QStringLiteral("bkkd")}, true);
        break;
    case OrderMngConfig::Bill:
        show(hidden.split(QLatin1Char(',')) << QStringLiteral("bkkd") << QStringLiteral("orderedit")
                                            << QStringLiteral("orderdel"),
             false);
        show({QStringLiteral("bkjz")}, true);
        break;
    }
    // The settings button has nothing behind it here.
    show({QStringLiteral("Set")}, false);
    // The reservation and bill lists show their buttons with pictures; the settled bills'
    // list keeps plain captions.
    if (Mode() != OrderMngConfig::History) {
        InitToolbarIcons(m_bar);
        m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    // The panes get their stored sizes once the window is laid out (when it shows).
    m_panesPending = true;
    // A window that is already showing gets no further first show, so its panes are restored here;
    // otherwise showEvent does it.
    if (isVisible())
        restorePanes();

    for (const char *key : {"Code", "Name"}) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        if (c >= 0)
            grdPage.SetColComboList(c, mCmbList);
    }
    if (const int c = grdPage.ColIndex(QStringLiteral("TypeF")); c >= 0)
        grdPage.SetColComboList(c, QStringLiteral("|#0;输入项目|#1;计算项目|#-1;所得税项目"));
    // Layout 0 means the list has no lines, and the lower grid goes away altogether.
    if (mConfig.GridType == 0)
        m_page->hide();
    if (!mConfig.Name.isEmpty())
        setWindowTitle(mConfig.Name);
    m_left->Refresh();
    m_sum->Refresh();
    m_page->Refresh();
}

// Reads the upper list for the chosen dates and field, then its totals and the lines of the
// current row. If the query cannot be built, the rows on screen and LastQuery stay as they were;
// if the database refuses it, the list is left empty.
void dlgOrderMng::LoadGridGroup()
{
    DbAdo *db = mDbAdo;
    if (!db) {
        WriteErrLog(kName, QStringLiteral("LoadGridGroup"), QString(), QStringLiteral("没有数据连接"));
        return;
    }
    // Lowered in the definition itself, so opening and deleting later use the same spelling.
    mConfig.TableGroup = mConfig.TableGroup.toLower();
    OrderMngFilter f;
    f.Start = dtpStart->date();
    f.End = dtpEnd->date();
    f.Key = mFieldKey;
    if (!mFieldKey.isEmpty()) {
        // isVisibleTo does not depend on the window being on screen, so it tells which of the two
        // value boxes FieldChosen picked. An empty text or 所有 sets no value for the field.
        if (cmbValue->isVisibleTo(this)) {
            const QString text = cmbValue->currentText();
            if (!text.isEmpty() && text != QStringLiteral("所有")) {
                const int c = grdLeft.ColIndex(mFieldKey);
                const int type = c < 0 ? 0 : grdLeft.ColDataType(c);
                const int item = cmbValue->findText(text);
                const QVariant chosen = item >= 0 ? cmbValue->itemData(item) : QVariant();
                // memcardtype and columns of data type 3 or 5 must match exactly, using the value
                // stored with the list entry, or the typed text if no entry matches. Other fields,
                // and a key with no column, match any value containing the text.
                if (mFieldKey.compare(QLatin1String("memcardtype"), Qt::CaseInsensitive) == 0 || type == 3 || type == 5) {
                    f.How = OrderMngFilter::Equal;
                    f.Value = chosen.isValid() ? chosen : QVariant(text);
                } else {
                    f.How = OrderMngFilter::Contains;
                    f.Value = text;
                }
            }
        } else if (!txtValue->text().isEmpty()) {
            f.How = OrderMngFilter::Contains;
            f.Value = txtValue->text();
        }
    }
    OrderMngSql q;
    QString why;
    if (!BuildOrderMngSql(mConfig, f, keys(grdLeft), q, &why)) {
        WriteErrLog(kName, QStringLiteral("LoadGridGroup"), QString(), why);
        warn(why);
        return;
    }
    LastQuery = q;
    // The old rows go before the query runs, so a failed read cannot leave earlier bills looking
    // like the new result.
    grdLeft.SetRows(grdLeft.FixedRows());
    RecordsetPtr rs = db->OpenRecordsetParams(q.Sql, q.Params);
    if (!rs) {
        WriteErrLog(kName, QStringLiteral("LoadGridGroup"), q.Sql, db->LastError());
        m_left->Refresh();
        return;
    }
    LoadGridByRs(grdLeft, *rs, true, 0, true);
    m_left->WidenToValues(kBillNumberKeys);
    SetGridTotalRow(grdLeft, grdSum);
    m_left->Refresh();
    m_sum->Refresh();
    // Called directly because a reload can leave the current row number unchanged, in which case
    // the row change handler does nothing.
    loadDetail();
}

// Finds the upper grid column whose heading equals the chosen caption and prepares a value box for
// it. If no heading matches, mFieldKey stays empty and the next search ignores the field.
void dlgOrderMng::FieldChosen()
{
    const QString caption = cmbField->currentText();
    mFieldKey.clear();
    cmbValue->clear();
    cmbValue->addItem(QStringLiteral("所有"));
    for (int c = 0; c < grdLeft.Cols(); ++c) {
        if (grdLeft.FixedRows() < 1 || grdLeft.TextMatrix(0, c) != caption)
            continue;
        // Date columns get no list of values beyond 所有.
        if (grdLeft.ColDataType(c) != FlexGrid::dtDate)
            LoadCmbList(cmbValue, grdLeft.ColKey(c), false);
        mFieldKey = grdLeft.ColKey(c);
        break;
    }
    if (mFieldKey.isEmpty() || !gDbSys)
        return;
    RecordsetPtr rs = gDbSys->OpenRecordsetParams(
        QStringLiteral("Select Style From DBTblField Where ObjID=? And Code=? Order By Row, Col"), {mConfig.GridTypeG, mFieldKey});
    // Without a stored style, whichever value box is showing stays.
    if (!rs || rs->Eof())
        return;
    // Style 0 means free text; any other number means choosing from the list.
    const bool text = Vb::Val(rs->Fields(0).Text()) == 0;
    txtValue->setVisible(text);
    cmbValue->setVisible(!text);
    // Text typed for the previous field must not filter the new one.
    if (text)
        txtValue->clear();
}

// Row number of the chosen bill, or -1 when the grid is empty or the current row is a heading.
int dlgOrderMng::currentDataRow() const
{
    const int row = grdLeft.Row();
    return row >= grdLeft.FixedRows() && row < grdLeft.Rows() ? row : -1;
}

// Gives empty text for row -1 or a missing column, so callers can pass on what currentDataRow
// returned.
QString dlgOrderMng::cell(int row, const QString &key) const
{
    const int c = grdLeft.ColIndex(key);
    return c < 0 || row < 0 ? QString() : grdLeft.TextMatrix(row, c);
}

QStringList dlgOrderMng::keys(const FlexGrid &grid) const
{
    QStringList out;
    for (int c = 0; c < grid.Cols(); ++c)
        out << grid.ColKey(c);
    return out;
}

// Fills the lower grid with the lines whose ChildKey equals the chosen row's ParentKey value.
void dlgOrderMng::loadDetail()
{
    const int row = currentDataRow();
    if (row < 0) {
        // No bill is chosen (the list emptied): the lines of the last one must not stay.
        grdPage.SetRows(grdPage.FixedRows());
        m_page->Refresh();
        return;
    }
    const QString value = cell(row, mConfig.ParentKey);
    mlngCurTypeID = 0;
    if (mConfig.TableName.isEmpty() || !mDbAdo)
        return;
    // Table and field names cannot be bound as parameters, so they pass through SqlName before
    // joining the text; the key value itself is bound.
    const std::optional<SqlName> table = SqlName::Make(mConfig.TableName);
    const std::optional<SqlName> child = SqlName::Make(mConfig.ChildKey);
    if (!table || !child) {
        WriteErrLog(kName, QStringLiteral("grdLeft_AfterRowColChange"), mConfig.TableName, QStringLiteral("明细表或字段无效"));
        return;
    }
    // Lines come in OrderNo order where the table has that column, otherwise by ID, since ordering
    // by a missing column would fail.
    bool ordered = false;
    for (const QString &c : mDbAdo->TableColumns(table->text()))
        ordered = ordered || c.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0;
    const QString sql = QStringLiteral("Select * From ") + table->text() + QStringLiteral(" Where ") + child->text() +
                        QStringLiteral("=? Order By ") + (ordered ? QStringLiteral("OrderNo") : QStringLiteral("ID"));
    RecordsetPtr rs = mDbAdo->OpenRecordsetParams(sql, {value});
    if (!rs) {
        WriteErrLog(kName, QStringLiteral("grdLeft_AfterRowColChange"), sql, mDbAdo->LastError());
        return;
    }
    LoadGridByRs(grdPage, *rs, true, 0, true);
    m_page->WidenToValues(kBillNumberKeys);
    m_page->Refresh();
}

// Protects the line number, the id and the columns laid out read-only. Without a table there is
// nothing to protect, because LoadWindow has switched editing off.
void dlgOrderMng::beforePageEdit(int, int col, bool &cancel)
{
    if (mConfig.TableName.isEmpty())
        return;
    const QString key = grdPage.ColKey(col).toLower();
    if (key == QLatin1String("orderno") || key == QLatin1String("id") || mReadOnly.contains(key))
        cancel = true;
}

// Writes the changed cell to the database while the edit is still being checked. If the write
// fails the edit is cancelled, so the grid does not take a value that was not stored.
void dlgOrderMng::validatePageEdit(int row, int col, bool &cancel)
{
    if (mConfig.TableName.isEmpty() || !mDbAdo)
        return;
    const QString text = grdPage.EditText();
    // Leaving a cell unchanged costs no write.
    if (text == grdPage.TextMatrix(row, col))
        return;
    OrderMngCellEdit e;
    e.Key = grdPage.ColKey(col);
    e.DataType = grdPage.ColDataType(col);
    const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
    e.Id = idCol < 0 ? 0 : int(Vb::Val(grdPage.TextMatrix(row, idCol)));
    e.Text = text;
    e.Data = text;
    // A new goods code brings its name along when the dictionary knows the code and the grid has a
    // Name column; both then go into the same write.
    const bool isCode = e.Key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0;
    if (isCode && grdPage.ColIndex(QStringLiteral("Name")) >= 0)
        if (const auto entry = mDict.Item(text))
            e.Name = entry->name;
    QString why;
    if (!WriteOrderMngCell(*mDbAdo, mConfig.TableName, keys(grdPage), e, &why)) {
        warn(why);
        cancel = true;
        return;
    }
    // The name appears only after the write succeeded. The column is sure to exist, because a name
    // is filled in only when it does.
    if (!e.Name.isEmpty())
        grdPage.SetTextMatrix(row, grdPage.ColIndex(QStringLiteral("Name")), e.Name);
}

// Common entry for menu commands and most buttons. True means the number is known here, not that
// the command succeeded: a refused deletion also returns true. The two extra arguments are not
// used.
bool dlgOrderMng::WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    switch (iMsgID) {
    case 5: gridSet(grdPage, mConfig.GridType); return true;
    case 11: newBooking(); return true;
    case 12: deleteRows(); return true;
    case 14: gridSet(grdLeft, mConfig.GridTypeG); return true;
    case 15: ProcOrderEx(4); return true;
    case 16: ProcOrderEx(3); return true;
    case 1162:
    case 1163: ProcOrder(iMsgID); return true;
    default: return false;
    }
}

// Translates a button key into its command. Settling and opening a bill go to ProcOrder directly,
// and an unknown key is ignored.
void dlgOrderMng::ButtonClick(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("add"))
        WinCmdMsg(11);
    else if (k == QLatin1String("find"))
        LoadGridGroup();
    else if (k == QLatin1String("orderdel"))
        WinCmdMsg(15);
    else if (k == QLatin1String("orderedit"))
        WinCmdMsg(16);
    else if (k == QLatin1String("edit"))
        WinCmdMsg(1163);
    else if (k == QLatin1String("delete") || k == QLatin1String("del"))
        WinCmdMsg(12);
    else if (k == QLatin1String("bkjz"))
        ProcOrder(1166);
    else if (k == QLatin1String("bkkd"))
        ProcOrder(1162);
    else if (k == QLatin1String("exit") || k == QLatin1String("cancel"))
        close();
}

// Builds the menu afresh each time and returns it; with show false it is only built, not
// displayed. Once shown, it deletes itself on closing.
QMenu *dlgOrderMng::ShowPopupMenu(int menu, bool show)
{
    auto *m = new QMenu(this);
    m->setObjectName(QStringLiteral("Popup"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem &item : menuItems(menu)) {
        // A first entry gets no separator even if it asks for one: in menu 3 the line appears only
        // above 删除账单.
        if (item.group && !m->isEmpty())
            m->addSeparator();
        QAction *a = m->addAction(QString::fromUtf8(item.caption));
        a->setData(item.id);
        const int id = item.id;
        // Queued: the command may open a window that loads with events processed, and
        // the menu, deleted on close, must have finished with its click before that.
        connect(a, &QAction::triggered, this, [this, id] { WinCmdMsg(id); }, Qt::QueuedConnection);
    }
    if (show)
        m->popup(QCursor::pos());
    return m;
}

void dlgOrderMng::gridSet(FlexGrid &grid, int gridType)
{
    if (gridType == 0)
        return;
    dlgGridSet::ShowFor(MainWindow::DialogParent(), &grid, gridType, 0);
}

// Opens the bill window for the chosen row. The command number decides what is done there: 1162
// opens a guest bill, 1163 edits a reservation and 1166 settles.
void dlgOrderMng::ProcOrder(int msgId)
{
    const int row = currentDataRow();
    if (row < 0 || !mDbAdo)
        return;
    // Without a GZMoney column an invalid QVariant is passed, which OrderMngPlace can tell apart
    // from an amount of 0.
    const int gz = grdLeft.ColIndex(QStringLiteral("GZMoney"));
    QString why;
    clsHotelPtr place = OrderMngPlace(*mDbAdo, mPlaceTable, mConfig.TableGroup, cell(row, QStringLiteral("Code")),
                                      cell(row, QStringLiteral("BillCode")),
                                      gz > 0 ? QVariant(grdLeft.TextMatrix(row, gz)) : QVariant(), msgId, mPlaceFlag, &why);
    if (!place) {
        warn(why);
        return;
    }
    const int type = GetHotelOrderType(msgId, place->IsHotel, gSoftID);
    ReportOpenResult(OpenHotelOrder(place, type, msgId), msgId, QString(), kName);
}

// Opens the reservation window on an empty place that carries only the hotel flag, so no row needs
// to be chosen. It uses the same command number as editing.
void dlgOrderMng::newBooking()
{
    auto place = std::make_shared<clsHotel>();
    place->IsHotel = mPlaceFlag;
    const int type = GetHotelOrderType(1163, mPlaceFlag, gSoftID);
    ReportOpenResult(OpenHotelOrder(place, type, 1163), 1163, QString(), kName);
}

// Voids (4) or settles again (3) the settled bill on the current row. The bill is fetched from the
// database by its number, so the state checked is the stored one and not what the list showed when
// it was loaded.
void dlgOrderMng::ProcOrderEx(int operation)
{
    // Each action by the right named after it: voiding a settled bill by 删除结账单, settling
    // it again by the change (修改) of 宾客结账.
    if (operation == 4 && !VoidGuestBillAllowed()) {
        warn(RightDeniedText(kRightVoidGuestBill, 1));
        return;
    }
    if (operation == 3 && CheckRightDenied(1166, 3))
        return;
    const int row = currentDataRow();
    if (row < 0 || !gDbAdo)
        return;
    // Both numbers are needed: KDBillCode names the guest bill and BillCode its settlement.
    if (grdLeft.ColIndex(QStringLiteral("KDBillCode")) < 0 || grdLeft.ColIndex(QStringLiteral("BillCode")) < 0) {
        WriteErrLog(kName, QStringLiteral("ProcOrderEx"), QString(), QStringLiteral("列表没有账单号"));
        return;
    }
    const QString guestBill = cell(row, QStringLiteral("KDBillCode"));
    const QString settleCode = cell(row, QStringLiteral("BillCode"));
    // An empty number is not looked up but handled like a bill that was not found.
    clsHotelPtr obj = settleCode.isEmpty() ? clsHotelPtr()
                                           : GetHotelByCode(*gDbAdo, settleCode, QStringLiteral("v_HotelSFB"), QStringLiteral("BillCode"));
    if (!obj) {
        WriteErrLog(kName, QStringLiteral("ProcOrderEx"), settleCode, QStringLiteral("找不到结账单"));
        warn(QStringLiteral("找不到结账单[") + settleCode + QStringLiteral("]，可能已被删除，请刷新后再试！"));
        return;
    }
    if (operation == 4) {
        if (MsgBox(QStringLiteral("确信要删除账单[") + obj->BillCode +
                       QStringLiteral("],删除账单后将强制删除该账单消费的明细及结账信息！"),
                   MsgService::YesNo, MsgService::Question)
            != MsgService::Yes)
            return;
        HotelWriteContext ctx;
        ctx.ModuleId = gSoftID;
        ctx.RoomFlag = mPlaceFlag;
        ctx.BillMan = gRun().OperatorName;
        ctx.PlaceTable = mPlaceTable;
        QString why;
        if (!VoidSettledGuestBill(*gDbAdo, ctx, obj->BillCode, guestBill, &why)) {
            warn(why.isEmpty() ? QStringLiteral("删除账单失败！") : why);
            return;
        }
        // The row leaves the list only after the voiding succeeded, so a failure keeps the bill
        // visible.
        grdLeft.RemoveItem(row);
        rowsRemoved();  // the voided bill's lines leave with it
        AddLogInfoEx(obj->BillCode + QLatin1Char('|') + obj->Code, QStringLiteral("删除"), QStringLiteral("删除账单"), 0);
    } else if (operation == 3) {
        // Only a bill whose stored state is 已结账 can be settled again.
        if (obj->JSState != QStringLiteral("已结账")) {
            warn(QStringLiteral("结账单[") + obj->BillCode + QStringLiteral("]不是已结账的账单，不能重新结账！"));
            return;
        }
        if (MsgBox(QStringLiteral("重新结账[") + obj->BillCode + QStringLiteral("],将清除以前的结账单信息，不会产生重复结账信息！"),
                   MsgService::YesNo, MsgService::Question)
            != MsgService::Yes)
            return;
        const int type = GetHotelOrderType(1166, obj->IsHotel, gSoftID);
        // Set before opening, because the window receives this object and has to find the mark in
        // it.
        obj->FlagF = 3;
        if (ReportOpenResult(OpenHotelOrder(obj, type, 1166), 1166, QString(), kName))
            AddLogInfoEx(obj->BillCode + QLatin1Char('|') + obj->Code, QStringLiteral("修改"), QStringLiteral("修改账单"), 0);
    }
}

// Deletes the selected rows. List 34 holds reservations, which go through DeleteOrderMngBookings
// together with the place table; other lists delete plain rows of their group table.
void dlgOrderMng::deleteRows()
{
    if (!mDbAdo)
        return;
    if (mConfig.ListId != 34) {
        if (GridDelFromDB(grdLeft, *mDbAdo, mConfig.TableGroup, false, false) > 0)
            rowsRemoved();
        return;
    }
    QString title;
    QList<int> rows;
    if (!ShowDelMsg(grdLeft, title, 0, rows))
        return;
    const int sys = grdLeft.ColIndex(QStringLiteral("IsSys"));
    QList<OrderMngBooking> bookings;
    for (int r : rows) {
        // One row marked as system data stops the whole deletion, and since this loop runs before
        // any write, nothing has been removed by then.
        if (sys > 0 && FlexGrid::TextIsTrue(grdLeft.TextMatrix(r, sys))) {
            warn(QStringLiteral("不能删除系统初始化数据！"));
            return;
        }
        // Added in the order of rows, so one index serves both lists in the removal below.
        bookings << OrderMngBooking{int(Vb::Val(cell(r, QStringLiteral("ID")))), cell(r, QStringLiteral("Code")),
                                    cell(r, QStringLiteral("BillCode"))};
    }
    QString why;
    if (!DeleteOrderMngBookings(*mDbAdo, mConfig.TableGroup, mPlaceTable, bookings, &why)) {
        warn(why);
        return;
    }
    // Goes from the last row up, since removing a row shifts those beneath it: with rows 2 and 5,
    // taking 2 first would turn 5 into 4. This relies on rows being in ascending order. Entries
    // without an id stay in the grid.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (bookings[i].Id > 0)
            grdLeft.RemoveItem(rows[i]);
    rowsRemoved();
}

// Brings row numbers, totals and lines up to date after a removal. Another bill may now stand at
// the same row number, so loadDetail is called without waiting for a row change.
void dlgOrderMng::rowsRemoved()
{
    GridSetRowNo(grdLeft);
    SetGridTotalRow(grdLeft, grdSum);
    m_left->Refresh();
    m_sum->Refresh();
    loadDetail();
}

// Settings name for the pane sizes, separate for each lower grid layout: layout 120 with H2 gives
// dlgOrderMngelcMain120H2.
QString dlgOrderMng::PaneName(const char *pane) const
{
    return kName + QStringLiteral("elcMain") + QString::number(mConfig.GridType) + QLatin1String(pane);
}

// Only the first show restores the panes; later ones keep what the user has set.
void dlgOrderMng::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_panesPending)
        restorePanes();
}

// Gives the panes a 3 to 2 split if they have no size yet, then applies the stored sizes. Setting
// mLoaded allows saveState to store them again.
void dlgOrderMng::restorePanes()
{
    m_panesPending = false;
    mLoaded = true;
    // A pane never saved keeps the share it is given here.
    if (m_split->sizes().value(0) <= 0)
        m_split->setSizes({3 * qMax(1, height()), 2 * qMax(1, height())});
    int state = 1;
    RegLoadSaveElasticPos(PaneName("H2"), m_split, 4, 0, state);
    // Done after the stored sizes are applied, which could otherwise bring the lower pane back:
    // 360 and 240 become 600 and 0.
    if (mConfig.GridType == 0)
        m_split->setSizes({m_split->sizes().value(0) + m_split->sizes().value(1), 0});
}

// Stores window position, pane sizes and column widths once. Both closeEvent and done call it, and
// closing a dialog normally passes through both, so mSaved stops the second run.
void dlgOrderMng::saveState()
{
    if (mSaved)
        return;
    mSaved = true;
    SaveFormPosEx(this, QString::number(mConfig.GridType));
    // A window that never had its panes restored has no sizes worth keeping, and saving them would
    // overwrite the stored ones.
    if (mLoaded)
        RegSaveElasticPos(PaneName("H2"), m_split, 4, 0, 1);
    WriteSetting(QStringLiteral("ObjID"), mlngCurTypeID);
    // Layout 0 stands for no grid, so there are no widths to store under it.
    if (mConfig.GridTypeG != 0)
        SaveGridColWidth(&grdLeft, mConfig.GridTypeG);
    if (mConfig.GridType != 0)
        SaveGridColWidth(&grdPage, mConfig.GridType);
}

void dlgOrderMng::closeEvent(QCloseEvent *e)
{
    saveState();
    QDialog::closeEvent(e);
}

// Covers endings that do not pass through closeEvent, such as the Escape key.
void dlgOrderMng::done(int r)
{
    saveState();
    QDialog::done(r);
}

// Installs the function through which other windows open an order list. It must run before the
// first such call, and it reports failure as an OpenResult instead of showing a message itself.
void RegisterOrderMngOpener()
{
    gOpeners().frontDesk.OrderManager = [](int listId, int placeFlag) {
        if (!gDbAdo)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套。"));
        // One window per list: the open one comes to the front.
        for (QWidget *w : QApplication::allWidgets()) {
            auto *open = qobject_cast<dlgOrderMng *>(w);
            // Hidden windows are passed over, because a list that was just closed can remain among
            // the widgets until its delayed deletion runs.
            if (open && open->ListId() == listId && !open->isHidden()) {
                open->raise();
                open->activateWindow();
                return OpenResult{};
            }
        }
        auto *w = new dlgOrderMng;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!w->Init(listId, gDbAdo.get(), 0)) {
            // The window was never shown, so closing would not clean it up and it is deleted by
            // hand.
            delete w;
            return OpenResult::Fail(QStringLiteral("列表定义不存在：") + QString::number(listId));
        }
        // A negative flag keeps the window's own setting. This comes before LoadWindow, which
        // picks the place table by mPlaceFlag.
        if (placeFlag >= 0)
            w->SetBKKD(placeFlag);
        w->LoadWindow();
        MainWindow::ShowInWorkspace(w);
        w->show();
        return OpenResult{};
    };
}
