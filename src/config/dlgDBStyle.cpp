/*
 * Edits form definitions held by DBStyle: a list of definitions on top, and below it the layout,
 * field properties and print templates of the selected one. Init or InitEx loads m_logic and then
 * fills the list; a change of row goes through onPageRowChange, which redraws the detail grids. An
 * edit runs from a grid event to a handler, then to a DBStyle call, after which the grid is
 * refilled from the model or the one cell is corrected. m_rows mirrors the list rows, and m_propId
 * holds the field whose properties are on show.
 */
#include "dlgDBStyle.h"

#include "DbAdo.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "FormHosts.h"
#include "dlgGridSet.h"
#include "dlgInputEx.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridRow.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Used both by the label under the grids and by the Help button, so the two texts cannot drift
// apart.
const QString kNote = QStringLiteral("注意 对于分组ID( GroupID )在设计字段时注意，注意不要随便删除！");

// A column missing from the grid reads as an empty string, so an ID taken from such a grid with
// toInt() becomes 0.
QString cell(const FlexGrid &g, int row, const QString &key)
{
    const int c = g.ColIndex(key);
    return c >= 0 ? g.TextMatrix(row, c) : QString();
}

// Columns come from a stored grid type and may lack some keys. A value without a column is dropped
// silently, which lets callers write every value they have.
void setCell(FlexGrid &g, int row, const QString &key, const QString &text)
{
    if (const int c = g.ColIndex(key); c >= 0)
        g.SetTextMatrix(row, c, text);
}

// The key becomes the action's object name, and load() and onPageRowChange() find "PrintPreview"
// again by that name. Renaming a key therefore breaks the lookup as well as the comparison in the
// click handler.
QAction *addButton(QToolBar *bar, const QString &key, const QString &caption, const std::function<void()> &run)
{
    QAction *a = bar->addAction(caption);
    a->setObjectName(key);
    QObject::connect(a, &QAction::triggered, bar, run);
    return a;
}
}  // namespace

// sys and account are not owned and must outlive the window. account may be null; the preview then
// does nothing. The grids stay empty until Init or InitEx is called.
dlgDBStyle::dlgDBStyle(DbAdo &sys, DbAdo *account, QWidget *parent)
    : QDialog(parent), m_logic(sys, account), m_account(account)
{
    setObjectName(QStringLiteral("dlgDBStyle"));
    setWindowTitle(QStringLiteral("数据字段设置"));
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);

    m_tbrToolBar = new QToolBar(this);
    m_tbrToolBar->setObjectName(QStringLiteral("tbrToolBar"));
    m_tbrToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addButton(m_tbrToolBar, QStringLiteral("OK"), QStringLiteral("确定"), [this] { ToolbarClick(QStringLiteral("OK")); });
    addButton(m_tbrToolBar, QStringLiteral("Close"), QStringLiteral("关闭"), [this] { ToolbarClick(QStringLiteral("Close")); });
    addButton(m_tbrToolBar, QStringLiteral("PrintPreview"), QStringLiteral("预览"),
              [this] { ToolbarClick(QStringLiteral("PrintPreview")); });
    addButton(m_tbrToolBar, QStringLiteral("Help"), QStringLiteral("帮助"), [this] { ToolbarClick(QStringLiteral("Help")); });
    InitToolbarIcons(m_tbrToolBar);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tbrToolBar);
    m_cmbType = new QComboBox(this);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->setMinimumWidth(160);
    top->addWidget(m_cmbType);
    top->addStretch();
    layout->addLayout(top);
    // activated fires for a choice made by the user, not for setCurrentIndex, so load() has to
    // call loadTableList itself after it has filled the box.
    connect(m_cmbType, &QComboBox::activated, this, [this](int i) { loadTableList(m_cmbType->itemData(i).toInt()); });

    auto *split = new QSplitter(Qt::Vertical, this);
    // The view only displays the member grid: data, cursor and edit events belong to grdPage,
    // which is why the handlers below connect to the grid and not to the view.
    auto *pageView = new FlexGridView(&grdPage, split);
    pageView->setObjectName(QStringLiteral("grdPage"));
    auto *lower = new QSplitter(Qt::Horizontal, split);
    lower->setObjectName(QStringLiteral("elcProp"));
    auto *fieldView = new FlexGridView(&grdField, lower);
    fieldView->setObjectName(QStringLiteral("grdField"));
    m_tabPropEx = new QTabWidget(lower);
    m_tabPropEx->setObjectName(QStringLiteral("TabPropEx"));
    auto *rptPage = new QWidget(m_tabPropEx);
    auto *rptLayout = new QVBoxLayout(rptPage);
    rptLayout->setContentsMargins(0, 0, 0, 0);
    auto *tbrTop = new QToolBar(rptPage);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    const QList<QPair<QString, QString>> rptKeys = {{"Add", "增加"}, {"Delete", "删除"}, {"Top", "顶部"}, {"Up", "向上"},
                                                    {"Down", "向下"}, {"Bottom", "底部"}, {"Export", "导出"}, {"Exit", "退出"}};
    // The key is copied into the lambda. A captured reference to k would dangle as soon as the
    // loop moves on, long before a button is pressed.
    for (const auto &k : rptKeys)
        addButton(tbrTop, k.first, k.second, [this, key = k.first] { TemplateToolbarClick(key); });
    rptLayout->addWidget(tbrTop);
    rptLayout->addWidget(new FlexGridView(&grdProp, rptPage));
    m_tabPropEx->addTab(rptPage, QStringLiteral("报表文件"));
    m_tabPropEx->addTab(new FlexGridView(&grdPropEx, m_tabPropEx), QStringLiteral("字段属性"));
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    m_label1 = new QLabel(kNote, this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(m_label1);

    // All four grids accept editing in general; the BeforeEdit handlers below then refuse single
    // columns or choose the list offered for a cell.
    for (FlexGrid *g : {&grdPage, &grdField, &grdProp, &grdPropEx})
        g->SetEditable(FlexGrid::edKbdMouse);
    grdField.SetSelectionMode(FlexGrid::smFree);

    // The definition list.
    connect(&grdPage, &FlexGrid::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { onPageRowChange(oldRow, newRow); });
    // Runs before a cell opens. ID is locked in either mode, and Name as well when the list holds
    // bill types. The combo list is set for the grid as a whole, so the last branch has to clear
    // it, or the "..." button of RptFileName would turn up in the next cell edited.
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int, int c, bool &cancel) {
        const QString key = grdPage.ColKey(c);
        if (key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
            || (m_logic.BillTypes() && key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0))
            cancel = true;
        else if (key.compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) == 0)
            grdPage.SetComboList(QStringLiteral("..."));
        else
            grdPage.SetComboList(QString());
    });
    connect(&grdPage, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { onPageValidate(r, c, cancel); });
    connect(&grdPage, &FlexGrid::CellButtonClick, this, [this](int r, int c) { onCellButton(grdPage, r, c); });
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            showPopupMenu(0);
    });

    // The layout.
    connect(&grdField, &FlexGrid::BeforeEdit, this, [this](int, int c, bool &) {
        // The first five letters tell the two kinds of column apart whatever their number:
        // "Field1" and "Field12" both give "Field" and get the field list, while "Title1" gets the
        // title list.
        const QString kind = grdField.ColKey(c).left(5);
        grdField.SetComboList(kind == QLatin1String("Field") ? m_logic.mstrFieldList : m_logic.mstrTitleList);
    });
    connect(&grdField, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { onFieldValidate(r, c, cancel); });
    // Moving onto a Field column shows that pair's properties, or clears them when the cell holds
    // no pair (id 0). Moving onto a Title column leaves the properties as they are.
    connect(&grdField, &FlexGrid::AfterRowColChange, this, [this](int, int, int r, int c) {
        if (grdField.ColKey(c).left(5) == QLatin1String("Field"))
            showProps(m_logic.Layout.Has(r, c) ? m_logic.Layout.Pair(r, c).id : 0);
    });
    connect(&grdField, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            showPopupMenu(1);
    });

    // The field's properties.
    grdPropEx.SetCols(3);
    grdPropEx.SetRows(1);
    grdPropEx.SetFixedRows(1);
    grdPropEx.SetFixedCols(1);
    grdPropEx.SetTextMatrix(0, 1, QStringLiteral("属性"));
    grdPropEx.SetTextMatrix(0, 2, QStringLiteral("值"));
    connect(&grdPropEx, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool &cancel) {
        // Column 0 is the fixed one and column 1 holds the property name that PropEdited reads
        // back, so only the value in column 2 may change.
        if (c != 2) {
            cancel = true;
            return;
        }
        // The choices depend on the property in this row and are therefore looked up anew for each
        // edit.
        grdPropEx.SetComboList(DBStyle::PropList(grdPropEx.TextMatrix(r, 1)));
    });
    connect(&grdPropEx, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool &cancel) { onPropValidate(r, c, cancel); });

    // The templates.
    InitGridByType(grdProp, 116, true, 0);
    // Without a FileName column the stored grid type is of no use here, so a built-in set replaces
    // it: ID, OrderNo and FileName in columns 1 to 3, beside the fixed column 0.
    if (grdProp.ColIndex(QStringLiteral("FileName")) < 0) {
        const QStringList rptCols = {"ID", "OrderNo", "FileName"};
        const QStringList rptCaps = {"编号", "序号", "报表文件"};
        grdProp.SetCols(4);
        grdProp.SetRows(1);
        grdProp.SetFixedRows(1);
        grdProp.SetFixedCols(1);
        for (int i = 0; i < rptCols.size(); ++i) {
            grdProp.SetColKey(i + 1, rptCols[i]);
            grdProp.SetTextMatrix(0, i + 1, rptCaps[i]);
        }
    }
    // Only the file name can be changed, and through the "..." button that leads to onCellButton.
    // ID and OrderNo are set by DBStyle.
    connect(&grdProp, &FlexGrid::BeforeEdit, this, [this](int, int c, bool &cancel) {
        if (grdProp.ColKey(c).compare(QLatin1String("FileName"), Qt::CaseInsensitive) != 0)
            cancel = true;
        else
            grdProp.SetComboList(QStringLiteral("..."));
    });
    connect(&grdProp, &FlexGrid::CellButtonClick, this, [this](int r, int c) { onCellButton(grdProp, r, c); });
}

// Members are destroyed before the QObject base deletes the child widgets, so views left to the
// base would outlive the grids they point to.
dlgDBStyle::~dlgDBStyle()
{
    // The views watch the member grids: they go first.
    for (QObject *child : findChildren<FlexGridView *>())
        delete child;
}

// accept() and reject() both end here, so position, column widths and the open tab are stored
// however the window is closed. Position and widths are kept per list grid type; the tab is shared
// by all types.
void dlgDBStyle::done(int r)
{
    SaveFormPosEx(this, QString::number(m_logic.mlngListGridType));
    if (gGridDispCol.Page(m_logic.mlngListGridType))
        SaveGridColWidth(&grdPage, m_logic.mlngListGridType);
    WriteSetting(QStringLiteral("dlgDBStyleTabPropEx"), m_tabPropEx->currentIndex());
    QDialog::done(r);
}

void dlgDBStyle::warn(const QString &text) { MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }

void dlgDBStyle::Init(int lngOrderType, int lngSoftID, const QString &strDftTblRptFile)
{
    // m_logic has to be set up first: load() reads the list grid type, the module and the current
    // definition from it.
    m_logic.Init(lngOrderType, lngSoftID, strDftTblRptFile);
    load();
}

void dlgDBStyle::InitEx(int lngGridType, int lngSoftID, const QString &strDftTblRptFile)
{
    m_logic.InitEx(lngGridType, lngSoftID, strDftTblRptFile);
    load();
}

// Everything from the definition being opened: nothing of an earlier opening is kept.
void dlgDBStyle::load()
{
    m_rows.clear();
    // No field is selected after opening; 0 stands for "none" here and in showProps.
    m_propId = 0;
    grdPage.SetRows(1);
    grdProp.SetRows(1);
    grdPropEx.SetRows(1);
    // The list's columns as its grid type lays them out; the designer's own when it has none.
    const QStringList keys = m_logic.ListKeys();
    grdPage.SetRows(1);
    InitGridByType(grdPage, m_logic.mlngListGridType, true, 0);
    // The Caption column serves as the test for a usable stored layout. When it is absent, the
    // keys from ListKeys fill columns 1 onwards, so three keys need four columns.
    if (grdPage.ColIndex(QStringLiteral("Caption")) < 0) {
        grdPage.SetCols(int(keys.size()) + 1);
        grdPage.SetFixedRows(1);
        grdPage.SetFixedCols(1);
        for (int i = 0; i < keys.size(); ++i) {
            grdPage.SetColKey(i + 1, keys[i]);
            grdPage.SetTextMatrix(0, i + 1, DBStyle::ListCaption(keys[i]));
        }
    }
    // Column lists left from an earlier setup are cleared first, and then the Format column alone
    // gets a fixed list.
    for (int c = 0; c < grdPage.Cols(); ++c)
        grdPage.SetColComboList(c, QString());
    if (const int format = grdPage.ColIndex(QStringLiteral("Format")); format > 0)
        grdPage.SetColComboList(format, DBStyle::FormatList());
    showLayout();
    // The preview needs the table of a definition: it shows once one is selected.
    if (QAction *preview = m_tbrToolBar->findChild<QAction *>(QStringLiteral("PrintPreview")))
        preview->setVisible(false);
    const QList<QPair<QString, int>> items = m_logic.LoadCmbType();
    {
        // Signals are held back while the box is refilled. A module that is not among the items
        // gives index -1, and the definition list then stays empty.
        const QSignalBlocker quiet(m_cmbType);
        m_cmbType->clear();
        for (const auto &it : items)
            m_cmbType->addItem(it.first, it.second);
        m_cmbType->setCurrentIndex(m_cmbType->findData(m_logic.mlngSoftID));
    }
    if (m_cmbType->currentIndex() >= 0)
        loadTableList(m_logic.mlngSoftID);
    const int tab = int(Vb::Val(ReadSetting(QStringLiteral("dlgDBStyleTabPropEx"), 0).toString()));
    // The stored number is forced onto one of the two tabs: 5 becomes 1, and -1 or an unreadable
    // value becomes 0.
    m_tabPropEx->setCurrentIndex(qBound(0, tab, 1));
    LoadFormPosEx(this, QString::number(m_logic.mlngListGridType));
}

// Rebuilds the list for one module and reselects the definition m_logic holds, if the module
// contains it. m_rows and the grid are filled in the same order, which the index arithmetic in
// onPageRowChange and PageCellEdited relies on.
void dlgDBStyle::loadTableList(int softId)
{
    m_logic.mlngSoftID = softId;
    // Adding rows can move the grid's cursor. The flag makes onPageRowChange ignore that, so no
    // half-filled row is taken for a selection.
    m_loading = true;
    grdPage.SetRows(1);
    m_rows = m_logic.LoadTableList(softId);
    int current = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const int row = grdPage.Rows();
        grdPage.SetRows(row + 1);
        // The definition's id travels with the row as row data, so edits find it even if the grid
        // shows no ID column.
        grdPage.SetRowData(row, m_rows[i].id);
        for (auto it = m_rows[i].values.cbegin(); it != m_rows[i].values.cend(); ++it)
            setCell(grdPage, row, it.key(), it.value());
        if (m_rows[i].id == m_logic.mlngObjID)
            current = row;
    }
    m_loading = false;
    if (current > 0) {
        grdPage.SetRow(current);
        grdPage.ShowCell(current, 1);
        // Called directly because SetRow need not report a change when the cursor already stands
        // on that row. The old row -1 equals no real row and so passes the test for an unchanged
        // row.
        onPageRowChange(-1, current);
    }
}

// Loads the definition of the new row and redraws all its details. A move between columns of one
// row arrives with equal row numbers and is ignored, which spares a reload.
void dlgDBStyle::onPageRowChange(int oldRow, int newRow)
{
    if (m_loading || oldRow == newRow)
        return;
    // Grid rows count the header, m_rows does not: with one fixed row, grid row 3 is m_rows[2]. A
    // row outside m_rows reloads the fields of the current definition.
    const int i = newRow - grdPage.FixedRows();
    if (i >= 0 && i < m_rows.size())
        m_logic.SelectDefinition(m_rows[i]);
    else
        m_logic.LoadTableField(m_logic.mlngObjID);
    showLayout();
    showTemplates();
    // The field shown until now belonged to the previous definition, so its properties are
    // cleared.
    showProps(0);
    // The preview follows the definition shown: it needs the table the form edits.
    if (QAction *preview = m_tbrToolBar->findChild<QAction *>(QStringLiteral("PrintPreview")))
        preview->setVisible(!m_logic.mstrTblName.isEmpty());
}

// Redraws the whole layout grid from m_logic.Layout, whose rows and columns count from 1 just as
// the grid's do once the fixed row and column are set aside. The rebuild can lose the cursor, so a
// caller that needs it has to set it again.
void dlgDBStyle::showLayout()
{
    const DBStyleLayout &l = m_logic.Layout;
    grdField.SetRedraw(0);
    grdField.SetRows(1);
    grdField.SetCols(l.Cols() + 1);
    grdField.SetFixedRows(1);
    grdField.SetFixedCols(1);
    grdField.SetRows(l.Rows() + 1);
    grdField.SetColWidth(0, 500);
    // Each pair takes two columns, the label on the odd one and the field on the even one. For c =
    // 4 the pair number is 2: column 3 becomes Title2 and column 4 becomes Field2.
    for (int c = 2; c <= l.Cols(); c += 2) {
        const QString k = QString::number(c / 2);
        grdField.SetColKey(c - 1, QStringLiteral("Title") + k);
        grdField.SetTextMatrix(0, c - 1, QStringLiteral("标题") + k);
        grdField.SetColKey(c, QStringLiteral("Field") + k);
        grdField.SetTextMatrix(0, c, QStringLiteral("内容") + k);
        grdField.SetColWidth(c - 1, 1300);
        grdField.SetColWidth(c, 1700);
    }
    for (int r = 1; r <= l.Rows(); ++r) {
        // A layout row without a positive row number gets a blank row header.
        grdField.SetTextMatrix(r, 0, l.RowNumber(r) > 0 ? QString::number(l.RowNumber(r)) : QString());
        for (int c = 1; c <= l.Cols(); ++c)
            grdField.SetTextMatrix(r, c, l.Text(r, c));
    }
    grdField.SetRedraw(1);
}

// Remembers the id for PropEdited before filling the grid. With id 0 the grid keeps only its
// header.
void dlgDBStyle::showProps(int id)
{
    m_propId = id;
    grdPropEx.SetRows(1);
    if (id == 0)
        return;
    for (const auto &p : m_logic.FieldProps(id)) {
        const int row = grdPropEx.Rows();
        grdPropEx.SetRows(row + 1);
        grdPropEx.SetTextMatrix(row, 1, p.first);
        grdPropEx.SetTextMatrix(row, 2, p.second);
    }
}

void dlgDBStyle::showTemplates()
{
    grdProp.SetRows(1);
    // Read from DBStyle on each call, so after a change the list shows the templates and order
    // numbers as stored.
    for (const DBStyleTemplate &t : m_logic.LoadDftRptList(m_logic.mlngObjID)) {
        const int row = grdProp.Rows();
        grdProp.SetRows(row + 1);
        setCell(grdProp, row, "ID", QString::number(t.id));
        setCell(grdProp, row, "ObjID", QString::number(m_logic.mlngObjID));
        setCell(grdProp, row, "OrderNo", QString::number(t.orderNo));
        setCell(grdProp, row, "FileName", t.fileName);
    }
}

// ---- edits ----

void dlgDBStyle::onFieldValidate(int r, int c, bool &cancel)
{
    // The grid's own text is put back from the model: the handler decides what shows.
    cancel = true;
    FieldCellEdited(r, c, grdField.EditText());
}

// Takes a new text for one layout cell, a field on even columns and a label on odd ones. After
// success or refusal alike the grid is redrawn from the model, which puts the old value back when
// the change was refused.
void dlgDBStyle::FieldCellEdited(int r, int c, const QString &text)
{
    QString error;
    bool ok = true;
    if (c % 2 == 0) {
        // The chosen item's number; a typed text is looked up by the text it shows.
        int item = 0;
        const QString t = text.trimmed();
        if (!t.isEmpty()) {
            bool isNumber = false;
            // The dictionary is keyed by the number followed by "K", so item 12 is found as "12K".
            // A number without such an entry is treated as a typed name.
            item = t.toInt(&isNumber);
            if (!isNumber || !m_logic.mdicField.contains(t + QStringLiteral("K"))) {
                // Stays in place when no name matches, so an unknown text remains distinct from an
                // empty one, which passes 0. A match with or without the leading "@" replaces it
                // by the number in the entry's key.
                item = 0x7fffffff;
                for (const DBStyleEntry &e : m_logic.mdicField)
                    if (QStringLiteral("@") + e.name == t || e.name == t)
                        item = int(Vb::Val(e.key));
            }
        }
        ok = m_logic.SetFieldCell(r, c, item, &error);
        if (ok && m_logic.Layout.Has(r, c))
            showProps(m_logic.Layout.Pair(r, c).id);
    } else {
        ok = m_logic.SetTitleCell(r, c, text, &error);
    }
    showLayout();
    // showLayout shrinks the grid to its header and rebuilds it, so the cursor is put back on the
    // edited cell.
    grdField.SetRow(r);
    grdField.SetCol(c);
    if (!ok)
        warn(error);
}

// Cancelled for the same reason as in onFieldValidate: PropEdited refills the grid from the stored
// values.
void dlgDBStyle::onPropValidate(int r, int c, bool &cancel)
{
    cancel = true;
    if (c == 2)
        PropEdited(r, grdPropEx.EditText());
}

void dlgDBStyle::PropEdited(int row, const QString &text)
{
    // Must be read before showProps below, which rebuilds the rows.
    const QString name = grdPropEx.TextMatrix(row, 1);
    QString error;
    const bool ok = m_logic.SetFieldProp(m_propId, name, text, &error);
    showProps(m_propId);
    if (!ok)
        warn(error);
}

void dlgDBStyle::onPageValidate(int r, int c, bool &cancel)
{
    cancel = true;
    PageCellEdited(r, c, grdPage.EditText());
}

// Writes the cell itself, since onPageValidate has cancelled the grid's own update. A refused
// value leaves the old text standing and only shows the message.
void dlgDBStyle::PageCellEdited(int row, int col, const QString &text)
{
    const int defId = grdPage.RowData(row).toInt();
    const QString key = grdPage.ColKey(col);
    QString error;
    if (m_logic.SetListValue(defId, key, text, &error)) {
        // AutoCode is shown as a whole number: "3.7" becomes 3, and text without a leading number
        // becomes 0. Other columns show the text as typed.
        grdPage.SetTextMatrix(row, col, key.compare(QLatin1String("AutoCode"), Qt::CaseInsensitive) == 0
                                            ? QString::number(int(Vb::Val(text)))
                                            : text);
        // The copy in m_rows has to follow, because onPageRowChange hands it to SelectDefinition
        // when the row is selected again.
        const int i = row - grdPage.FixedRows();
        if (i >= 0 && i < m_rows.size())
            m_rows[i].values[key] = grdPage.TextMatrix(row, col);
    } else {
        warn(error);
    }
}

void dlgDBStyle::onCellButton(FlexGrid &grid, int r, int c)
{
    const QString key = grid.ColKey(c);
    if (key.compare(QLatin1String("RptFileName"), Qt::CaseInsensitive) != 0
        && key.compare(QLatin1String("FileName"), Qt::CaseInsensitive) != 0)
        return;
    const QString path = ShowOpenFileDialog(QString(), QStringLiteral("tab"), false);
    // Both grids share this handler; the grid's address decides whether the file goes to the
    // definition or to one of its templates.
    if (&grid == &grdPage)
        PageTemplateChosen(r, path);
    else
        TemplateFileChosen(r, path);
}

void dlgDBStyle::PageTemplateChosen(int row, const QString &path)
{
    QString error, name;
    if (!m_logic.SetListTemplate(grdPage.RowData(row).toInt(), path, &error, &name)) {
        warn(error);
        return;
    }
    // Success with an empty name means there is nothing new to show, so the cell keeps its text.
    if (!name.isEmpty())
        setCell(grdPage, row, QStringLiteral("RptFileName"), name);
}

void dlgDBStyle::TemplateFileChosen(int row, const QString &path)
{
    QString error, name;
    // The template is identified by the ID shown in its row, unlike the definition list, which
    // uses row data.
    if (!m_logic.SetTemplateFile(cell(grdProp, row, "ID").toInt(), path, &error, &name))
        warn(error);
    else if (!name.isEmpty())
        setCell(grdProp, row, "FileName", name);
}

// ---- commands ----

bool dlgDBStyle::hasLayoutRow() const { return grdField.Row() >= grdField.FixedRows() && grdField.Row() < grdField.Rows(); }

void dlgDBStyle::ToolbarClick(const QString &key)
{
    if (key == QLatin1String("OK")) {
        mRet = 1;
        // A field placed twice is shown; the later one goes only when the user says so.
        QList<int> chosen;
        // All questions are asked before anything is deleted, so the row and column named in each
        // message still fit the layout on screen.
        for (const DBStyleRepeat &rep : m_logic.FindRepeats())
            if (MsgBox(rep.text + QStringLiteral("\r\r是否删除第[") + QString::number(rep.row) + QStringLiteral("行，第")
                           + QString::number(rep.col) + QStringLiteral("列]的字段？"),
                       MsgService::YesNo, MsgService::Question) == MsgService::Yes)
                chosen << rep.id;
        QString error;
        if (!m_logic.DeleteFieldIds(chosen, &error))
            warn(error);
        accept();
    } else if (key == QLatin1String("Close")) {
        mRet = 2;
        reject();
    } else if (key == QLatin1String("PrintPreview")) {
        // Only a name that SqlName accepts gets into the SQL text below. One it rejects is
        // reported just like a missing table.
        const std::optional<SqlName> table = SqlName::Make(m_logic.mstrTblName);
        if (m_logic.mstrTblName.isEmpty() || !m_account)
            return;
        if (!table || !m_account->TableExists(table->text())) {
            warn(QStringLiteral("数据库中没有表[") + m_logic.mstrTblName + QStringLiteral("]。"));
            return;
        }
        // The condition 1=-1 is never true, so the recordset brings the table's columns but no
        // rows.
        RecordsetPtr rs = m_account->OpenRecordset(QStringLiteral("Select * From ") + table->text() + QStringLiteral("  Where 1=-1"));
        if (!rs)
            return;
        // No calling grid: a record saved from the preview must not be written into the layout.
        dlgInputEx dlg(this);
        dlg.Init(2, m_logic.mlngObjID, 1, nullptr, rs, QString(), {}, QString(), 0);
        dlg.exec();
    } else if (key == QLatin1String("Help")) {
        MsgBox(kNote, MsgService::OKOnly, MsgService::NoIcon);
    }
}

// Add and Delete run on to the end, where the list is reloaded and an error shown. Moving,
// exporting and Exit return early from their own branch.
void dlgDBStyle::TemplateToolbarClick(const QString &key)
{
    QString error;
    bool ok = true;
    const int index = grdProp.Row() - grdProp.FixedRows();
    if (key == QLatin1String("Add")) {
        ok = m_logic.AddTemplate(&error);
    } else if (key == QLatin1String("Delete")) {
        QString title;
        QList<int> rows;
        // Fills rows with the grid rows to delete; a false result ends the command with nothing
        // changed.
        if (!ShowDelMsg(grdProp, title, 0, rows))
            return;
        // Row numbers are turned into template ids first, since the ids are what DeleteTemplates
        // expects.
        QList<int> ids;
        for (int r : rows)
            ids << cell(grdProp, r, "ID").toInt();
        ok = m_logic.DeleteTemplates(ids, &error);
    } else if (key == QLatin1String("Top") || key == QLatin1String("First") || key == QLatin1String("Up")
               || key == QLatin1String("Down") || key == QLatin1String("Bottom") || key == QLatin1String("Last")) {
        // The move codes are 2 for up, 3 for down, 4 for top and 5 for bottom. "First" and "Last"
        // are accepted as other names for the two ends.
        const int type = key == QLatin1String("Up") ? 2 : key == QLatin1String("Down") ? 3
                         : (key == QLatin1String("Top") || key == QLatin1String("First")) ? 4 : 5;
        int to = index;
        ok = m_logic.MoveTemplate(index, type, &error, &to);
        // The list is reloaded before the cursor is set, as the reload rebuilds the rows. The
        // cursor then follows the moved template: with one fixed row, a new index of 1 selects
        // grid row 2.
        showTemplates();
        if (ok)
            grdProp.SetRow(to + grdProp.FixedRows());
        if (!ok)
            warn(error);
        return;
    } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
        // Export is an optional service; without it the user is told that the function is not
        // available.
        if (const auto &exportGrid = gFormServices().ExportGrid)
            exportGrid(this, grdProp, windowTitle());
        else
            ReportNotAvailable(0, QStringLiteral("导出"), objectName());
        return;
    } else if (key == QLatin1String("Exit")) {
        // Closes the whole designer, not just the template page, and leaves mRet unchanged, unlike
        // the Close button.
        reject();
        return;
    }
    showTemplates();
    if (!ok)
        warn(error);
}

// Runs a context menu command by number. Commands 3 to 5 need the cursor on a layout row and
// otherwise do nothing; afterwards they share the redraw and the error message at the end.
void dlgDBStyle::Command(int id)
{
    QString error;
    bool ok = true;
    switch (id) {
    case 1: {
        dlgGridSet dlg(this);
        dlg.Init(&grdPage, m_logic.mlngListGridType, 0, nullptr);
        dlg.exec();
        return;
    }
    case 2: {
        int placed = 0;
        ok = m_logic.AutoFillField(&error, &placed);
        // Redrawn before the message box opens, so the filled layout is already visible behind the
        // count.
        showLayout();
        if (ok)
            MsgBox(QStringLiteral("已自动填充 %1 个字段。").arg(placed), MsgService::OKOnly, MsgService::Information);
        else
            warn(error);
        return;
    }
    case 3:
        if (!hasLayoutRow())
            return;
        ok = m_logic.DeleteField(grdField.Row(), grdField.Col(), &error);
        break;
    case 4: {
        if (!hasLayoutRow())
            return;
        QString title;
        QList<int> rows;
        if (!ShowDelMsg(grdField, title, 0, rows))
            return;
        // Layout rows and grid rows share the same numbers, so the chosen rows are passed on
        // without conversion.
        ok = m_logic.DeleteFieldRows(rows, &error);
        break;
    }
    case 5:
        if (!hasLayoutRow())
            return;
        ok = m_logic.InsertFieldRow(grdField.Row(), &error);
        break;
    default:
        return;
    }
    showLayout();
    if (!ok)
        warn(error);
}

void dlgDBStyle::showPopupMenu(int lType)
{
    QMenu menu(this);
    const QList<QPair<QString, int>> items =
        lType == 0 ? QList<QPair<QString, int>>{{QStringLiteral("显示隐藏列"), 1}}
                   : QList<QPair<QString, int>>{{QStringLiteral("增加一行"), 5},
                                                {QStringLiteral("删除选定行"), 4},
                                                {QStringLiteral("删除选定字段"), 3},
                                                {QStringLiteral("自动填充"), 2}};
    // The id is copied into the lambda, as the loop variable is gone by the time an entry is
    // chosen.
    for (const auto &it : items)
        menu.addAction(it.first, this, [this, id = it.second] { Command(id); });
    menu.exec(QCursor::pos());
}

namespace
{
std::function<void(dlgDBStyle &)> &runner()
{
    // A local static is created on first use, so SetRunner and Register do not depend on the order
    // in which globals are initialised.
    static std::function<void(dlgDBStyle &)> r;
    return r;
}
}  // namespace

void dlgDBStyle::SetRunner(std::function<void(dlgDBStyle &)> r) { runner() = std::move(r); }

void dlgDBStyle::Register()
{
    gOpeners().config.FormDesigner = [](const FormDesignerRequest &r) {
        if (!gDbSys)
            return OpenResult::Fail(QStringLiteral("没有打开系统配置数据库。"));
        // A new window each time: an opening never sees the state of an earlier one.
        dlgDBStyle dlg(*gDbSys, gDbAdo.get(), MainWindow::DialogParent());
        // An empty template table name falls back to the default of the mode: OrderDftRpt for bill
        // types, DBTblDftRpt for document types.
        if (r.billTypes)
            dlg.Init(r.id, r.softId, r.dftRptTable.isEmpty() ? QStringLiteral("OrderDftRpt") : r.dftRptTable);
        else
            dlg.InitEx(r.id, r.softId, r.dftRptTable.isEmpty() ? QStringLiteral("DBTblDftRpt") : r.dftRptTable);
        // An installed runner replaces exec() entirely, and the result is read from mRet either
        // way.
        if (runner())
            runner()(dlg);
        else
            dlg.exec();
        OpenResult res;
        res.result = dlg.mRet;
        return res;
    };
}
