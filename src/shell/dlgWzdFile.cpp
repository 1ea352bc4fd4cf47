/*
 * Shows the account sets of the management database in a grid and lets the user open, create,
 * delete, import or rename one, or mark it as the default. ShowModal runs Form_Load, which sets up
 * the columns and then fills the rows from DBList. The database work is done through clsWzdFile,
 * and the grid is changed to match only after that work has succeeded. ModalResult becomes 2 when
 * a set was opened and otherwise keeps the 0 from Init. Form_Load and Form_Unload are paired by
 * m_loaded, so position and column widths are saved once per load.
 */
#include "dlgWzdFile.h"

#include "DbErrors.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "frmLoginDB.h"
#include "frmMain.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Shared by the button table, the tooltip and the visibility switch in Form_Load.
// tbrTop_ButtonClick compares with its own lower-case literal, so a new value has to be entered
// there as well.
const char *const kSetKey = "Set";
}

dlgWzdFile::dlgWzdFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgWzdFile"));
    setWindowTitle(QStringLiteral("帐套选择"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(TwipsToPixels(7815), TwipsToPixels(4830));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(TwipsToPixels(120), 0, 0, 0);
    // The grid lives inside its view, so that the view never outlives it.
    grdPage = new FlexGrid;
    grdPage->SetName(QStringLiteral("grdPage"));
    grdPage->SetEditable(FlexGrid::edKbdMouse);
    grdPage->SetSelectionMode(FlexGrid::smByRow);
    grdPageView = new FlexGridView(grdPage, this);
    // The view needs the grid in its constructor, so the grid is created without a parent and
    // handed over afterwards.
    grdPage->setParent(grdPageView);
    lay->addWidget(grdPageView, 1);

    tbrTop = new QToolBar(this);
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct
    {
        const char *caption;
        const char *key;
    } buttons[] = {{"确定", "OK"},     {"取消", "Cancel"}, {"增加", "Add"},
                   {"删除", "Delete"}, {"导入", "Import"}, {"设置", kSetKey}};
    for (const auto &b : buttons) {
        QAction *a = tbrTop->addAction(QString::fromUtf8(b.caption));
        // The object name carries the key: the click handler receives it, and findChild looks the
        // buttons up by it.
        a->setObjectName(QString::fromLatin1(b.key));
    }
    // These lookups rely on the keys in the table above; a key renamed there must be renamed here.
    tbrTop->findChild<QAction *>(QStringLiteral("Delete"))->setToolTip(QStringLiteral("删除"));
    tbrTop->findChild<QAction *>(QString::fromLatin1(kSetKey))->setToolTip(QStringLiteral("设置连接数据库服务器的项目库"));
    lay->addWidget(tbrTop);
    connect(tbrTop, &QToolBar::actionTriggered, this, [this](QAction *a) { tbrTop_ButtonClick(a->objectName()); });

    connect(grdPage, &FlexGrid::BeforeEdit, this, &dlgWzdFile::grdPage_BeforeEdit);
    connect(grdPage, &FlexGrid::AfterEdit, this, &dlgWzdFile::grdPage_AfterEdit);
    connect(grdPage, &FlexGrid::DblClick, this, &dlgWzdFile::ProcOpenFile);
    connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
}

// Saves the layout if the dialog goes away without passing through done. The grid still exists
// here, because child widgets are deleted only after this body has run.
dlgWzdFile::~dlgWzdFile() { Form_Unload(); }

void dlgWzdFile::Init() { ModalResult = 0; }

int dlgWzdFile::ShowModal()
{
    Form_Load();
    exec();
    return ModalResult;
}

// Cells are found by column key, so the order of the columns does not matter, and a missing column
// gives an empty field. CreateTime is parsed with the same format that addGridRow writes; text
// that does not fit it gives an invalid date.
DbListRow dlgWzdFile::RowAt(int row) const
{
    DbListRow r;
    auto cell = [&](const char *key) {
        const int col = grdPage->ColIndex(QString::fromLatin1(key));
        return col < 0 ? QString() : grdPage->TextMatrix(row, col);
    };
    r.DBName = cell("DBName");
    r.ChineseName = cell("ChineseName");
    r.DBSource = cell("DBSource");
    r.CreateTime = QDateTime::fromString(cell("CreateTime"), QString::fromLatin1(Vb::DateTimeFormat));
    r.IsDft = FlexGrid::TextIsTrue(cell("IsDft"));
    return r;
}

bool dlgWzdFile::currentRowValid() const
{
    // With one fixed row and three rows in all, rows 1 and 2 pass and the heading row 0 does not.
    // In an empty list Rows equals FixedRows, so nothing passes.
    return grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows();
}

void dlgWzdFile::Form_Load()
{
    // Set before the loading starts, so that Form_Unload also runs after a load that threw
    // halfway.
    m_loaded = true;
    try {
        LoadFormPos(this);
        if (m_logic.LoadGridTypeRow()) {
            setWindowTitle(m_logic.SetWord + QStringLiteral("选择"));
            InitGridByType(*grdPage, m_logic.GridType, true, 0);
        }
        LoadDbList();
        // Only the fixed rows are left, so the list is empty. Confirming the question takes the
        // same path as the Add button.
        if (grdPage->Rows() == grdPage->FixedRows() &&
            MsgBox(QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"), MsgService::OKCancel,
                   MsgService::Question) == MsgService::OK)
            ProcAddDelFile(2);
        // The server settings can be reached only when DBType is not 0.
        tbrTop->findChild<QAction *>(QString::fromLatin1(kSetKey))->setVisible(DBType != 0);
        InitToolbarIcons(tbrTop);
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("Form_Load"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgWzdFile::LoadDbList()
{
    // The old rows go before the connection is checked, so without a connection the list is empty
    // and not out of date.
    grdPage->SetRows(grdPage->FixedRows());
    if (!gDbMng) {
        WriteErrLog(this, QStringLiteral("LoadDbList"), QString(), QStringLiteral("没有连接帐套管理库"));
        return;
    }
    LoadGridBySQL(*grdPage, *gDbMng, QStringLiteral("Select * From DBList Order By ID"), true, 0, true);
    grdPageView->Refresh();
}

void dlgWzdFile::addGridRow(const DbListRow &row)
{
    // A result of 0 or less means that no row was added, so there is nothing to fill.
    const int r = GridAddRow(grdPage, true);
    if (r <= 0)
        return;
    auto put = [&](const char *key, const QString &text) {
        const int col = grdPage->ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            grdPage->SetTextMatrix(r, col, text);
    };
    put("ChineseName", row.ChineseName);
    put("DBName", row.DBName);
    put("DBSource", row.DBSource);
    put("CreateTime", row.CreateTime.toString(QString::fromLatin1(Vb::DateTimeFormat)));
    grdPageView->Refresh();
}

void dlgWzdFile::ProcOpenFile()
{
    if (!currentRowValid()) {
        MsgBox(QStringLiteral("请选定要打开的帐套！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    try {
        // Any other outcome leaves the dialog open, so the user can choose another set.
        if (m_logic.OpenSet(RowAt(grdPage->Row()), this) != clsWzdFile::Opened)
            return;
        if (frmMain *main = MainForm())
            main->NoteAccountSetOpened();
        ModalResult = 2;
        hide();
        // The qualified call skips this class's own done, as the Cancel button does too, so the
        // layout is then saved by the destructor. ModalResult has to be set by now, because
        // ShowModal returns it once the loop ends.
        QDialog::done(QDialog::Accepted);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("打开文件 ") + DBSource + QStringLiteral(" 失败！") + QString::fromUtf8(e.what()),
               MsgService::OKOnly, MsgService::Exclamation);
        WriteErrLog(this, QStringLiteral("ProcOpenFile"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgWzdFile::ProcRenameDB()
{
    if (!currentRowValid()) {
        MsgBox(QStringLiteral("请选定要修改的帐套！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QString name;
    // Cancelling the prompt and confirming an empty name both end without a change or a message.
    if (!MsgService::Instance().Input(QStringLiteral("请输入新的帐套名称"), QString(), name) || name.isEmpty())
        return;
    const int row = grdPage->Row();
    // The set is identified by its DBName, and only the displayed name is replaced. The cell is
    // written after the database has accepted the name, so a failure leaves the grid as it was.
    if (!clsWzdFile::Rename(RowAt(row).DBName, name)) {
        MsgBox(QStringLiteral("修改帐套名称失败！") + (gDbMng ? UserDbMessage(*gDbMng) : QString()), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    const int col = grdPage->ColIndex(QStringLiteral("ChineseName"));
    if (col >= 0)
        grdPage->SetTextMatrix(row, col, name);
}

// Mode 2 creates a set and mode 4 deletes the current one; other values do nothing. Exceptions are
// logged here and not shown.
void dlgWzdFile::ProcAddDelFile(int lMode)
{
    try {
        if (lMode == 2) {
            DbListRow made;
            if (m_logic.Create(&made))
                addGridRow(made);
        } else if (lMode == 4) {
            if (!currentRowValid()) {
                MsgBox(QStringLiteral("请选定要删除的帐套！"), MsgService::OKOnly, MsgService::Exclamation);
                return;
            }
            // The row number is kept, so the row removed is the one that was passed to Delete,
            // even if the current row changes in between.
            const int row = grdPage->Row();
            if (m_logic.Delete(RowAt(row), this)) {
                grdPage->RemoveItem(row);
                grdPageView->Refresh();
            }
        }
    } catch (const std::exception &e) {
        WriteErrLog(this, QStringLiteral("ProcAddDelFile"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgWzdFile::ProcImportDB()
{
    // The imported set is added to the grid like a newly created one. A failure is both shown to
    // the user and logged.
    try {
        DbListRow made;
        if (m_logic.Import(&made))
            addGridRow(made);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("导入数据库失败 失败原因[") + QString::fromUtf8(e.what()) + QStringLiteral("]"),
               MsgService::OKOnly, MsgService::Exclamation);
        WriteErrLog(this, QStringLiteral("ProcImportDB"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgWzdFile::ShowSettings()
{
    if (!gDbMng)
        return;
    frmLoginDB dlg(MainForm());
    dlg.Init(*gDbMng);
    dlg.ShowModal();
}

void dlgWzdFile::tbrTop_ButtonClick(const QString &key)
{
    // Lower-casing makes the comparison ignore case, so "OK" and "ok" do the same. An unknown key
    // is ignored.
    const QString k = key.toLower();
    if (k == QLatin1String("ok"))
        ProcOpenFile();
    else if (k == QLatin1String("cancel"))
        QDialog::done(QDialog::Rejected);
    else if (k == QLatin1String("add"))
        ProcAddDelFile(2);
    else if (k == QLatin1String("delete"))
        ProcAddDelFile(4);
    else if (k == QLatin1String("import"))
        ProcImportDB();
    else if (k == QLatin1String("set"))
        ShowSettings();
}

void dlgWzdFile::grdPage_BeforeEdit(int, int col, bool &cancel)
{
    // Only the default mark can be edited in place; a name is changed through ProcRenameDB, which
    // also stores it.
    if (grdPage->ColKey(col).compare(QLatin1String("IsDft"), Qt::CaseInsensitive) != 0)
        cancel = true;
}

void dlgWzdFile::grdPage_AfterEdit(int row, int col)
{
    if (grdPage->ColKey(col).compare(QLatin1String("IsDft"), Qt::CaseInsensitive) != 0)
        return;
    // The cell already holds the new value, which is why a failed store below has to write the
    // opposite one back.
    const bool on = FlexGrid::TextIsTrue(grdPage->TextMatrix(row, col));
    const QString name = RowAt(row).DBName;
    if (!clsWzdFile::SetDefault(name, on)) {
        // The list stays as stored: the cell goes back.
        grdPage->SetTextMatrix(row, col, on ? QStringLiteral("False") : QStringLiteral("True"));
        return;
    }
    // Keeps one default mark in the grid: if row 1 is marked and the user ticks row 3, row 1 is
    // cleared. Removing a mark leaves the other rows alone.
    if (on)
        for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
            if (r != row)
                grdPage->SetTextMatrix(r, col, QStringLiteral("False"));
}

void dlgWzdFile::ShowPopupMenu(int flag)
{
    QMenu menu(this);
    QAction *rename = nullptr;
    if (flag == 0)
        rename = menu.addAction(QStringLiteral("修改名称"));
    QAction *chosen = menu.exec(QCursor::pos());
    // A dismissed menu returns null, and rename is null too when flag is not 0; the first test
    // keeps two nulls from counting as a choice.
    if (chosen && chosen == rename)
        ProcRenameDB();
}

void dlgWzdFile::Form_Unload()
{
    // Both done and the destructor come here; the flag makes the second call do nothing.
    if (!m_loaded)
        return;
    m_loaded = false;
    SaveFormPos(this);
    // The widths are stored under the grid type, so they are skipped while it is still 0.
    if (m_logic.GridType != 0)
        SaveGridColWidth(grdPage, m_logic.GridType);
}

void dlgWzdFile::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}
