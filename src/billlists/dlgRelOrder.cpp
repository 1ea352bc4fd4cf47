/*
 * Runs a modal picker: an upper grid of bills and, when the query names a lines grid type, a lower
 * grid with the current bill's lines. Init or InitRel has to set the query and the opener before
 * ShowModal, since Load takes the grid type and the search fields from them. Load and ProcFind
 * both end in loadList, which has m_query build the statement, fills the upper grid and calls
 * LoadProp for the lower one. Picked rows go back through m_opener, either as the whole grid to a
 * RecordPickHost or bill by bill and line by line to a dlgOrder.
 */
#include "dlgRelOrder.h"

#include "Clock.h"
#include "ComboFill.h"
#include "DbAdo.h"
#include "FlexGridView.h"
#include "FormHosts.h"
#include "InputExController.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QString kName = QStringLiteral("dlgRelOrder");

void warn(const QString &text)
{
    MsgBox(text, MsgService::OKOnly, MsgService::Exclamation, QString());
}

// The grid type's cached layout, read from the stored definitions when still empty.
clsGridDispPtr layoutOf(int gridType)
{
    if (gridType <= 0)
        return nullptr;
    clsGridDispPtr page = gGridDispCol.Page(gridType);
    if (page && page->Count() == 0)
        page->CreatePage(gridType);
    // A layout that is still empty after the read counts as none, so callers need to test only the
    // pointer.
    return page && page->Count() > 0 ? page : nullptr;
}

// The result tells only whether the column exists (negative when not). A row outside the data rows
// still returns the column but leaves text empty, so callers that need a value must test text as
// well.
int cell(const FlexGrid &g, int row, const char *key, QString &text)
{
    const int c = g.ColIndex(QLatin1String(key));
    text = c >= 0 && row >= g.FixedRows() && row < g.Rows() ? g.TextMatrix(row, c) : QString();
    return c;
}
}  // namespace

dlgRelOrder::dlgRelOrder(QWidget *parent) : QDialog(parent)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("相关订单"));
    auto *box = new QVBoxLayout(this);

    auto *tbrPropEx = new QToolBar(this);
    tbrPropEx->setObjectName(QStringLiteral("tbrPropEx"));
    tbrPropEx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbrPropEx->addAction(QStringLiteral("确定"), this, [this] { ProcInsert(); })->setObjectName(QStringLiteral("Insert"));
    tbrPropEx->addAction(QStringLiteral("取消"), this, [this] { close(); })->setObjectName(QStringLiteral("Close"));
    tbrPropEx->addAction(QStringLiteral("查看"), this, [this] { ProcFind(); })->setObjectName(QStringLiteral("Find"));
    box->addWidget(tbrPropEx);

    auto *frame = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *grid = new QGridLayout(frame);
    dtpStart = new QDateEdit(frame);
    dtpEnd = new QDateEdit(frame);
    for (QDateEdit *d : {dtpStart, dtpEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    cmbUserID = new QComboBox(frame);
    cmbUserID->setEditable(true);
    chkSqlLike = new QCheckBox(QStringLiteral("模糊查询"), frame);
    grid->addWidget(new QLabel(QStringLiteral("起始日期"), frame), 0, 0);
    grid->addWidget(dtpStart, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("终止日期"), frame), 0, 2);
    grid->addWidget(dtpEnd, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("制单员"), frame), 0, 4);
    grid->addWidget(cmbUserID, 0, 5);
    grid->addWidget(chkSqlLike, 0, 6);
    for (int i = 0; i < 6; ++i) {
        lblField[i] = new QLabel(frame);
        cmbField[i] = new QComboBox(frame);
        cmbField[i]->setEditable(true);
        cmbField[i]->setMinimumWidth(120);
        cmdField[i] = new QToolButton(frame);
        cmdField[i]->setText(QStringLiteral("..."));
        cmdField[i]->setEnabled(false);  // no picker behind it
        // Three fields to a row below the dates, each taking three grid columns for label, box and
        // button: field 4 lands in row 1 + 4/3 = 2 at column (4 % 3) * 3 = 3.
        const int row = 1 + i / 3, col = (i % 3) * 3;
        grid->addWidget(lblField[i], row, col);
        grid->addWidget(cmbField[i], row, col + 1);
        grid->addWidget(cmdField[i], row, col + 2);
        lblField[i]->hide();
        cmbField[i]->hide();
        cmdField[i]->hide();
    }
    box->addWidget(frame);

    elcMain = new QSplitter(Qt::Vertical, this);
    m_page = new FlexGridView(&grdPage, elcMain);
    m_prop = new FlexGridView(&grdProp, elcMain);
    box->addWidget(elcMain, 1);
    for (FlexGrid *g : {&grdPage, &grdProp}) {
        g->SetEditable(FlexGrid::edNone);
        g->SetSelectionMode(FlexGrid::smListBox);
    }
    // Backs up edNone by refusing each edit; loadList also sets edNone again after every
    // InitGridByType.
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    connect(&grdProp, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
    connect(&grdPage, &FlexGrid::DblClick, this, [this] { ProcInsert(); });
    connect(&grdProp, &FlexGrid::DblClick, this, [this] { ProcInsertMtl(); });
    // A move within the same row keeps the same bill, so only a change of row reads the lines.
    connect(&grdPage, &FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow != newRow)
            LoadProp();
    });
    connect(&grdPage, &FlexGrid::MouseUp, this, [this](int button, int, double, double) {
        if (button == 2)
            popup(false);
    });
    connect(&grdProp, &FlexGrid::MouseUp, this, [this](int button, int, double, double) {
        if (button == 2)
            popup(true);
    });
    resize(760, 520);
}

dlgRelOrder::~dlgRelOrder() = default;

// Only stores the parameters; nothing is read before Load. The given grid type is a proposal that
// SourceGridType weighs in Load.
void dlgRelOrder::Init(const QString &sVender, const QString &sCustromer, int lngOrderType, int lngRelGridType,
                       QWidget *frmP)
{
    m_query.Init(sVender, sCustromer, lngOrderType);
    m_givenGridType = lngRelGridType;
    m_opener.Reset(frmP);
}

void dlgRelOrder::InitRel(const QString &strTableRel, const QString &strDateCode, int lngRelGridType, QWidget *frmP)
{
    m_query.InitRel(strTableRel, strDateCode);
    m_givenGridType = lngRelGridType;
    m_opener.Reset(frmP);
}

// Asks the pane's own hidden flag. After showLines(true) that is already cleared while the dialog
// is not on screen yet, when isVisible would still be false.
bool dlgRelOrder::LinesShown() const
{
    return !m_prop->isHidden();
}

// Gives the first six layout columns with SQLFlag 1 a search field each, in layout order; further
// ones get none. Without a layout all six stay hidden, and ProcFind then passes no field filters,
// because it skips hidden boxes.
void dlgRelOrder::layoutFields()
{
    for (int i = 0; i < 6; ++i) {
        lblField[i]->hide();
        cmbField[i]->hide();
        cmdField[i]->hide();
        cmbField[i]->setProperty("key", QVariant());
    }
    const clsGridDispPtr page = layoutOf(m_gridType);
    if (!page)
        return;
    QString groupTable = gSoftParm().TableGroup;
    int slot = 0;
    for (int c = 1; c <= page->Count() && slot < 6; ++c) {
        const clsGridColPtr col = page->Item(c - 1);
        if (!col || col->SQLFlag != 1)
            continue;
        QLabel *lbl = lblField[slot];
        QComboBox *cmb = cmbField[slot];
        lbl->setText(col->Caption);
        lbl->show();
        cmb->show();
        cmb->clear();
        cmb->addItem(QStringLiteral("所有"));
        // A configured TableGroup wins. Otherwise the first flagged column decides by its caption,
        // and the choice holds for the columns after it: 商品 in that caption gives Pub_VenGroup, a
        // caption with none of the three words gives Pub_CJGroup.
        if (groupTable.isEmpty()) {
            if (col->Caption.contains(QStringLiteral("客户")))
                groupTable = QStringLiteral("Pub_CusGroup");
            if (col->Caption.contains(QStringLiteral("供应商")) || col->Caption.contains(QStringLiteral("商品")))
                groupTable = QStringLiteral("Pub_VenGroup");
            if (groupTable.isEmpty())
                groupTable = QStringLiteral("Pub_CJGroup");
        }
        const QString key = col->Key;
        if (key.compare(QLatin1String("groupid"), Qt::CaseInsensitive) == 0) {
            // A table name cannot be bound as a parameter and goes into the statement as text,
            // hence the check. An empty result runs no query and leaves the box with 所有 alone.
            const QString table = SqlCheckedName(groupTable);
            RecordsetPtr rs = gDbAdo && !table.isEmpty()
                                  ? gDbAdo->OpenRecordset(QStringLiteral("Select * From ") + table
                                                          + QStringLiteral("  Order By OrderNo"))
                                  : nullptr;
            // The group's ID travels as item data, so that ProcFind can filter by the ID while the
            // user sees the name.
            for (; rs && !rs->Eof(); rs->MoveNext())
                cmb->addItem(Vb::CStr(rs->Value(QStringLiteral("Name"))),
                             int(Vb::Val(Vb::CStr(rs->Value(QStringLiteral("ID"))))));
        } else {
            LoadCmbList(cmb, key, false);
            if (key.compare(QLatin1String("billman"), Qt::CaseInsensitive) == 0)
                cmb->setCurrentText(QStringLiteral("所有"));
        }
        // ProcFind reads both properties back to know which column a box stands for; the slot
        // number alone does not tell, as it depends on the layout.
        cmb->setProperty("key", key);
        cmb->setProperty("caption", col->Caption);
        cmdField[slot]->setVisible(key == QLatin1String("CLCode") || key == QLatin1String("CLName")
                                   || key == QLatin1String("Vender") || key == QLatin1String("Customer"));
        ++slot;
    }
}

void dlgRelOrder::Load()
{
    // Must come first: layoutFields and loadList both lay out by m_gridType.
    m_gridType = m_query.SourceGridType(m_givenGridType, layoutOf(m_givenGridType) != nullptr);
    layoutFields();
    LoadFormPos(this);
    dtpEnd->setDate(Clock::Now().date());
    // Thirty days back from today: on 31 March the range starts on 1 March.
    dtpStart->setDate(Clock::Now().date().addDays(-30));
    cmbUserID->clear();
    cmbUserID->setEditText(QString());
    // The first list takes a default condition; the dates and fields on screen are passed on only
    // by ProcFind. The user box was emptied above because loadList hands its text to BuildList.
    loadList(RelOrderCondition());
    if (gDbAdo)
        if (RecordsetPtr rs = gDbAdo->OpenRecordset(
                QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo")))
            for (; !rs->Eof(); rs->MoveNext())
                cmbUserID->addItem(Vb::CStr(rs->Value(QStringLiteral("Name"))));
    // Adding the first item to an empty combo box makes it current and puts its name in the edit
    // line. Without this clearing, the next search would be limited to the first user.
    cmbUserID->setEditText(QString());
}

void dlgRelOrder::ShowModal()
{
    Load();
    exec();
}

void dlgRelOrder::showLines(bool on)
{
    m_prop->setVisible(on);
}

// Returns true only when the list was read. A condition that BuildList refuses leaves before
// either grid is touched, so the previous list stays on screen; later failures come after the
// grids were laid out anew.
bool dlgRelOrder::loadList(const RelOrderCondition &cond)
{
    RelOrderList list;
    QString why;
    if (!m_query.BuildList(cond, cmbUserID->currentText().trimmed(), gParmSet().YYCheck == 1, list, &why)) {
        warn(why);
        return false;
    }
    InitGridByType(grdPage, m_gridType, true, 0);
    grdPage.SetEditable(FlexGrid::edNone);
    if (m_query.linesGridType >= 1) {
        InitGridByType(grdProp, m_query.linesGridType, true, 0);
        grdProp.SetEditable(FlexGrid::edNone);
        showLines(true);
    } else {
        showLines(false);
    }
    m_last = list;
    // Row numbers start over with the new list. If row 1 was shown before and row 1 is current
    // again, LoadProp would otherwise take it for the same bill and keep the old lines.
    m_shownRow = -1;
    if (!gDbAdo)
        return false;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(list.sql, list.params);
    if (!rs) {
        WriteErrLog(this, QStringLiteral("LoadGridBySQL"), list.sql, gDbAdo->LastError());
        warn(QStringLiteral("读取相关订单失败，请检查查询条件！"));
        return false;
    }
    LoadGridByRs(grdPage, *rs);
    m_page->WidenToValues({QStringLiteral("Code")});
    if (grdPage.Rows() > grdPage.FixedRows())
        grdPage.SetRow(grdPage.FixedRows());
    // Called directly because the row may not have changed, and because an empty list has to clear
    // the lines too. If SetRow has already brought the lines in, m_shownRow makes this call return
    // at once.
    LoadProp();
    return true;
}

// Turns the inputs into a RelOrderFilter, lets BuildCondition check it and reloads the list. A
// refused filter shows its reason and leaves the list as it was.
bool dlgRelOrder::ProcFind()
{
    RelOrderFilter f;
    f.start = dtpStart->date();
    f.end = dtpEnd->date();
    f.fuzzy = chkSqlLike->isChecked();
    f.barcodeRange = gRun().AutoCalcCMtlAmount == 1;
    // Being denied either of the two rights is enough to narrow the search to the user's own
    // department.
    if ((IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) && !gRun().CurDept.isEmpty())
        f.ownDepartment = gRun().CurDept;
    for (int i = 0; i < 6; ++i) {
        QComboBox *cmb = cmbField[i];
        if (cmb->isHidden())
            continue;
        RelOrderFieldFilter ff;
        ff.key = cmb->property("key").toString();
        ff.caption = cmb->property("caption").toString();
        ff.text = cmb->currentText().trimmed();
        // Looks the item up by text, since in an editable box the current index can still point to
        // an earlier choice while other text is typed. A picked group with ID 7 sends 7 as data;
        // 所有 carries no data, and like text matching no item it sends the text alone.
        const int at = cmb->findText(cmb->currentText());
        if (at >= 0 && cmb->itemData(at).isValid()) {
            ff.hasData = true;
            ff.data = cmb->itemData(at);
        }
        const int col = grdPage.ColIndex(ff.key);
        // The type comes from the list's column of the same key; a key the grid lacks is passed as
        // 0.
        ff.dataType = col >= 0 ? grdPage.ColDataType(col) : 0;
        f.fields << ff;
    }
    RelOrderCondition cond;
    QString why;
    if (!m_query.BuildCondition(f, cond, &why)) {
        warn(why);
        return false;
    }
    // A notice only informs; the search goes on with the condition built.
    if (!cond.notice.isEmpty())
        warn(cond.notice);
    return loadList(cond);
}

// Brings the lower grid in line with the current row of the upper one. With no data row current it
// empties the lines and forgets the shown row.
void dlgRelOrder::LoadProp()
{
    // Reached from grid signals, and Qt does not support exceptions leaving a slot, so they end in
    // the log here.
    try {
        const int row = grdPage.Row();
        if (row < grdPage.FixedRows() || row >= grdPage.Rows()) {
            if (m_query.linesGridType > 0)
                grdProp.SetRows(grdProp.FixedRows());
            m_shownRow = -1;
            return;
        }
        if (m_query.linesGridType <= 0 || row == m_shownRow)
            return;
        // Set before the query runs, so a failed read is not repeated for this row until another
        // row is chosen or the list is reloaded.
        m_shownRow = row;
        QString code;
        const int c = cell(grdPage, row, "Code", code);
        // A Code column at index 0 is treated like a missing one; BuildLines then gets an empty
        // code and decides whether there is anything to read.
        if (c <= 0)
            code.clear();
        QString sql;
        QVariantList params;
        if (!gDbAdo || !m_query.BuildLines(code, sql, params))
            return;
        RecordsetPtr rs = gDbAdo->OpenRecordsetParams(sql, params);
        if (!rs) {
            WriteErrLog(this, QStringLiteral("LoadProp"), sql, gDbAdo->LastError());
            grdProp.SetRows(grdProp.FixedRows());
            return;
        }
        LoadGridByRs(grdProp, *rs);
        const int mark = grdProp.ColIndex(QStringLiteral("CusText5"));
        // Colours the lines whose CusText5 equals the current user's name, from column 1 on,
        // leaving column 0 as it is.
        if (mark >= 0)
            for (int r = grdProp.FixedRows(); r < grdProp.Rows(); ++r)
                if (grdProp.TextMatrix(r, mark) == gUserName)
                    grdProp.SetCell(FlexGrid::cpBackColor, r, 1, r, grdProp.Cols() - 1, 65408);
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("LoadProp"), QString(), QString::fromUtf8(e.what()));
    }
}

// Hands over the whole upper grid without working out a selection; which rows count is up to the
// host. The opener need only implement RecordPickHost, so it can be a window other than a bill. A
// missing or unfit opener is logged without a message.
void dlgRelOrder::ProcInsert()
{
    try {
        auto *host = qobject_cast<RecordPickHost *>(m_opener.get());
        if (!host) {
            WriteErrLog(this, QStringLiteral("ProcInsert"), QString(), QStringLiteral("打开窗口不接受单据"));
            return;
        }
        host->InsertRelOrderInfo(grdPage);
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("ProcInsert"), QString(), QString::fromUtf8(e.what()));
    }
}

// Returns null after logging under the caller's name, so callers just stop.
dlgOrder *dlgRelOrder::lineTaker(const QString &proc)
{
    // Only the bill window takes lines; the input dialog takes whole rows.
    auto *bill = qobject_cast<dlgOrder *>(m_opener.get());
    if (!bill)
        WriteErrLog(this, proc, QString(), QStringLiteral("打开窗口不接受单据明细"));
    return bill;
}

// Passes each selected bill by its code, one call per bill with no line named, in contrast to
// ProcInsertMtl.
void dlgRelOrder::ProcInsertRelOrder()
{
    try {
        dlgOrder *bill = lineTaker(QStringLiteral("ProcInsertRelOrder"));
        if (!bill)
            return;
        const int codeCol = grdPage.ColIndex(QStringLiteral("Code"));
        if (codeCol < 0)
            return;
        for (int i = 0; i < grdPage.SelectedRows(); ++i) {
            const int r = grdPage.SelectedRow(i);
            // Skips header rows and a negative row number.
            if (r >= grdPage.FixedRows())
                bill->InsertMtlByRelOrder(grdPage.TextMatrix(r, codeCol), m_query.sourceType);
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("ProcInsertRelOrder"), QString(), QString::fromUtf8(e.what()));
    }
}

// Combines two grids: the bill code from the current upper row, the lines from the selection
// below. They belong together because LoadProp reloads the lines when that row changes.
void dlgRelOrder::ProcInsertMtl()
{
    try {
        dlgOrder *bill = lineTaker(QStringLiteral("ProcInsertMtl"));
        if (!bill)
            return;
        QString code;
        cell(grdPage, grdPage.Row(), "Code", code);
        const int goodsCol = grdProp.ColIndex(QStringLiteral("CLCode")), idCol = grdProp.ColIndex(QStringLiteral("ID"));
        if (code.isEmpty() || goodsCol < 0 || idCol < 0)
            return;
        for (int i = 0; i < grdProp.SelectedRows(); ++i) {
            const int r = grdProp.SelectedRow(i);
            if (r < grdProp.FixedRows())
                continue;
            // Val yields 0 for empty or non-numeric text, so a row without a usable ID is left
            // out.
            const int id = int(Vb::Val(grdProp.TextMatrix(r, idCol)));
            if (id != 0)
                bill->InsertMtlByRelOrder(code, m_query.sourceType, grdProp.TextMatrix(r, goodsCol), id);
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("ProcInsertMtl"), QString(), QString::fromUtf8(e.what()));
    }
}

// Commands 1 and 2 serve the bill grid, 3 and 4 the lines grid; the even ones open the column
// settings and need a grid type above 0.
void dlgRelOrder::Command(int id)
{
    switch (id) {
    case 1: {
        const int t = m_query.targetType;
        // Target -1 and 4702 to 4704 take whole rows through RecordPickHost; other targets are
        // sent bill by bill. So 4703 goes to ProcInsert and 4705 to ProcInsertRelOrder. The
        // toolbar and a double click bypass this choice and call ProcInsert directly.
        if (t == -1 || (t >= 4702 && t <= 4704))
            ProcInsert();
        else
            ProcInsertRelOrder();
        break;
    }
    case 2:
        if (m_gridType > 0)
            dlgGridSet::ShowFor(this, &grdPage, m_gridType);
        break;
    case 3:
        ProcInsertMtl();
        break;
    case 4:
        if (m_query.linesGridType > 0)
            dlgGridSet::ShowFor(this, &grdProp, m_query.linesGridType);
        break;
    default:
        break;
    }
}

void dlgRelOrder::popup(bool lines)
{
    try {
        QMenu menu(this);
        menu.addAction(lines ? QStringLiteral("插入引用") : QStringLiteral("插入订单"), this,
                       [this, lines] { Command(lines ? 3 : 1); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("显示隐藏列"), this, [this, lines] { Command(lines ? 4 : 2); });
        // Blocks until the menu closes, which is why the menu can live on the stack.
        menu.exec(QCursor::pos());
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("ShowPopupMenu"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgRelOrder::saveOptions()
{
    // Closing a visible dialog passes here twice, as QDialog::closeEvent rejects the dialog and so
    // reaches done. The flag lets only the first pass write.
    if (m_saved)
        return;
    m_saved = true;
    SaveFormPos(this);
    // One column or none means there are no laid-out widths to store.
    if (m_gridType > 0 && grdPage.Cols() > 1)
        SaveGridColWidth(&grdPage, m_gridType);
}

void dlgRelOrder::closeEvent(QCloseEvent *e)
{
    saveOptions();
    QDialog::closeEvent(e);
}

void dlgRelOrder::done(int r)
{
    // Escape ends a dialog through done without a close event, so saving in closeEvent alone would
    // miss it.
    saveOptions();
    QDialog::done(r);
}

// Installs both ways of opening the picker; until it has run, neither hook leads here. Each call
// builds a fresh window on the stack, and ShowModal returns only after it is closed, so the bill
// captured by reference is used only during the call.
void RegisterRelOrderPicker()
{
    dlgOrder::RelOrderWindow = [](dlgOrder &bill, const QString &vender, const QString &customer, int kind) {
        dlgRelOrder w(MainWindow::DialogParent());
        w.Init(vender, customer, bill.Logic().mlngOrderType, bill.Logic().TypeInfo().RelGridType, &bill);
        w.SetRelOrderType(kind);
        w.ShowModal();
    };
    // For hosts that name a table and its date column instead of a bill type. To receive rows the
    // host must implement RecordPickHost; the cast happens only when a row is inserted.
    gFormServices().PickRelOrder = [](QWidget *host, const QString &table, const QString &dateColumn, int gridType) {
        dlgRelOrder w(MainWindow::DialogParent());
        w.InitRel(table, dateColumn, gridType, host);
        w.ShowModal();
    };
}
