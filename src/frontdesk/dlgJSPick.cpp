/*
 * Shows technicians in a grid and hands an idle one to a callback that decides whether the list
 * may close. LoadList fills the rows and places the cursor; toolbar, double-click and Enter all
 * end in ProcAdd, which checks the current row before calling OnPick. PickTechnicianLine runs the
 * whole sequence for a bill window: load, set OnPick, then show modally.
 */
#include "dlgJSPick.h"

#include "DbErrors.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Recordset.h"
#include "mdlControl.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Both the starting row and the check in ProcAdd compare with this text after trimming, so padded
// database values still match.
const QString kIdle = QStringLiteral("闲");

struct Column
{
    // Serves as grid column key and as recordset field name, so each key must also appear in the
    // Select of LoadList.
    const char *key;
    const char *title;
    // A twip is 1/1440 inch, so 900 is 0.625 inch.
    int twips;
};
// The code comes first: it is what the cashier is told by the technician.
const Column kColumns[] = {
    {"Code", "编号", 900}, {"Name", "姓名", 1500}, {"Sex", "性别", 700},
    {"JSState", "状态", 800}, {"OrderNo", "轮班顺序", 1000}, {"Remark", "备注", 2000},
};
}  // namespace

dlgJSPick::dlgJSPick(DbAdo &db, QWidget *parent) : QDialog(parent), mDb(db)
{
    setObjectName(QStringLiteral("dlgJSPick"));
    setWindowTitle(QStringLiteral("选择技师"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrTop"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *add = bar->addAction(QStringLiteral("选择"));
    add->setObjectName(QStringLiteral("Add"));
    QAction *exit = bar->addAction(QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("Exit"));
    connect(add, &QAction::triggered, this, &dlgJSPick::ProcAdd);
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    outer->addWidget(bar);

    // The grid belongs to its view, so that it outlives the view's own clean-up.
    grdList = new FlexGrid;
    grdList->SetName(QStringLiteral("grdList"));
    grdList->SetEditable(FlexGrid::edNone);
    grdList->SetFixedCols(0);
    grdList->SetFixedRows(1);
    grdList->SetCols(int(std::size(kColumns)));
    grdList->SetRows(1);
    // Column order comes from kColumns, while the alignment test below uses the fixed index 4,
    // OrderNo. Moving that entry means changing the index as well.
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        grdList->SetColKey(c, QString::fromLatin1(kColumns[c].key));
        grdList->SetTextMatrix(0, c, QString::fromUtf8(kColumns[c].title));
        grdList->SetColWidth(c, kColumns[c].twips);
        // Codes such as "01" are texts: they stand on the left like the names.
        if (c != 4)
            grdList->SetColAlignment(c, FlexGrid::alLeftCenter);
    }
    grdList->SetSelectionMode(FlexGrid::smByRow);
    connect(grdList, &FlexGrid::DblClick, this, &dlgJSPick::ProcAdd);
    // Enter on a technician picks him, as a double-click does.
    connect(grdList, &FlexGrid::KeyDown, this, [this](int &key, int) {
        // key is a reference: it is cleared before ProcAdd, which may open a message box or close
        // the dialog.
        if (key == 13) {
            key = 0;
            ProcAdd();
        }
    });
    grdView = new FlexGridView(grdList, this);
    grdList->setParent(grdView);
    outer->addWidget(grdView, 1);
    lblNote = new QLabel(QStringLiteral("只有处于闲状态的技师才能够上钟；按轮班顺序排列。"), this);
    outer->addWidget(lblNote);
    resize(620, 420);
}

bool dlgJSPick::LoadList()
{
    // The query runs before the grid is touched, so a failed read leaves the earlier rows in
    // place.
    RecordsetPtr rs = mDb.OpenRecordsetParams(
        QStringLiteral("Select Code, Name, Sex, JSState, OrderNo, Remark From YL_JS Order By OrderNo, Code"), {});
    if (!rs)
        return false;
    grdList->SetRedraw(0);
    // Cutting back to the header row keeps a second load from appending duplicates.
    grdList->SetRows(1);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int row = grdList->Rows();
        grdList->SetRows(row + 1);
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            grdList->SetTextMatrix(row, c, rs->Value(QString::fromLatin1(kColumns[c].key)).toString());
    }
    // The next technician in turn who is idle is where the cashier starts.
    int first = -1;
    // The search stops at the first idle row. With row 1 busy and rows 2 and 3 idle, the cursor
    // starts on row 2. If nobody is idle, first stays -1 and no row is current, so Enter picks
    // nothing until the cashier selects a row.
    const int stateCol = grdList->ColIndex(QStringLiteral("JSState"));
    for (int r = 1; r < grdList->Rows() && first < 0; ++r)
        if (grdList->TextMatrix(r, stateCol).trimmed() == kIdle)
            first = r;
    grdList->SetRow(first);
    grdList->SetCol(first < 0 ? -1 : 0);
    grdList->SetRedraw(1);
    return true;
}

int dlgJSPick::RowOf(const QString &code) const
{
    // The code is compared exactly, with case and spaces counting, unlike the trimmed state
    // comparison.
    const int col = grdList->ColIndex(QStringLiteral("Code"));
    for (int r = grdList->FixedRows(); r < grdList->Rows(); ++r)
        if (grdList->TextMatrix(r, col) == code)
            return r;
    return -1;
}

void dlgJSPick::ProcAdd()
{
    const int row = grdList->Row();
    // Covers both the header row 0 and the -1 that LoadList sets when nobody is idle.
    if (row < grdList->FixedRows() || row >= grdList->Rows())
        return;
    auto text = [&](const char *key) { return grdList->TextMatrix(row, grdList->ColIndex(QString::fromLatin1(key))); };
    if (text("JSState").trimmed() != kIdle) {
        MsgBox(QStringLiteral("只有处于闲状态的技师才能够上钟！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A callback returning false leaves the dialog open for another choice. Without a callback the
    // pick simply accepts the dialog.
    if (OnPick && !OnPick(text("Code"), text("Name"), text("OrderNo")))
        return;
    accept();
}

bool dlgJSPick::PickTechnicianLine(DbAdo &db, const clsMtl &pending, const HotelLineChoices &choices,
                                   const std::function<void(const clsMtlPtr &)> &addLine, QWidget *parent)
{
    // Without a parent from the caller, the main window's dialog parent is used if one is
    // installed.
    if (!parent && InstalledMainWindow())
        parent = InstalledMainWindow()->DialogParent();
    dlgJSPick dlg(db, parent);
    if (!dlg.LoadList()) {
        MsgBox(QStringLiteral("无法读取技师列表：") + UserDbMessage(db), MsgService::OKOnly, MsgService::Critical);
        return true;
    }
    bool added = false;
    // The lambda captures locals by reference, which holds because exec() below blocks until the
    // list closes and dlg ends with this function.
    dlg.OnPick = [&](const QString &code, const QString &name, const QVariant &orderNo) {
        // The list closes after one pick; cancelled options add no line.
        added = HandBackHotelLine(pending, QStringLiteral("js"), code, name, orderNo, choices, addLine);
        return true;
    };
    dlg.exec();
    // Still false when the list was left without a pick, since OnPick then never ran.
    return added;
}
