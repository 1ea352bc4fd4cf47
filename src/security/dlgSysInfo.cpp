/*
 * Shows the company information rows in a grid and lets the administrator add, delete, reorder and
 * export them. LoadWindow comes before showing and can refuse. From then on toolbar buttons and
 * popup entries all go through tbrTop_ButtonClick, which calls SysInfoModel for the work on the
 * rows. Cell edits take another path: the grid's events ask the model whether a cell may be edited
 * and store the new text as the cell is left.
 */
#include "dlgSysInfo.h"

#include "FlexGridView.h"
#include "MsgService.h"
#include "SecurityGrids.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

dlgSysInfo::dlgSysInfo(QWidget *parent) : QDialog(parent), m_model(grdPage)
{
    setObjectName(QStringLiteral("dlgSysInfo"));
    setWindowTitle(QStringLiteral("单位资料"));
    grdPage.SetName(QStringLiteral("grdPage"));
    m_view = new FlexGridView(&grdPage, this);
    auto *bar = new QToolBar(this);
    const QList<QPair<QString, QString>> buttons = {
        {QStringLiteral("add"), QStringLiteral("增加")},   {QStringLiteral("delete"), QStringLiteral("删除")},
        {QStringLiteral("export"), QStringLiteral("导出")}, {QStringLiteral("first"), QStringLiteral("顶部")},
        {QStringLiteral("up"), QStringLiteral("向上")},     {QStringLiteral("down"), QStringLiteral("向下")},
        {QStringLiteral("last"), QStringLiteral("底部")},   {QStringLiteral("exit"), QStringLiteral("退出")}};
    for (const auto &b : buttons) {
        // The key is copied into the lambda because the button list is local to the constructor.
        const QString key = b.first;
        QAction *a = bar->addAction(b.second, this, [this, key] { tbrTop_ButtonClick(key); });
        if (key == QLatin1String("export"))
            a->setToolTip(QStringLiteral("导出到Excel"));
    }
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(m_view);
    resize(640, 420);
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [this](int row, int col, bool &cancel) {
        // The combo list is cleared before the model is asked, so a list set for an earlier cell
        // does not carry over to this one.
        grdPage.SetComboList(QString());
        cancel = m_model.CancelEdit(row, col);
    });
    // An edit is stored as the cell is left; a refused one keeps the stored text, and the
    // reason is shown once the editor is closed.
    connect(&grdPage, &FlexGrid::ValidateEdit, this, [this](int row, int col, bool &cancel) {
        // An empty text from SaveCell means the value was stored; otherwise it is the reason for
        // the refusal. A missing connection is treated as a refusal too, so the cell does not show
        // a value that was not saved.
        const QString error = gDbAdo ? m_model.SaveCell(*gDbAdo, row, col, grdPage.EditText())
                                     : QStringLiteral("没有打开帐套，不能保存！");
        if (error.isEmpty())
            return;
        cancel = true;
        // A zero timer runs the message after the current grid event has returned. Opening the box
        // straight away would start a nested event loop in the middle of the validation.
        QTimer::singleShot(0, this, [error] { MsgBox(error, MsgService::OKOnly, MsgService::Exclamation); });
    });
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button != 2)
            return;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("Popup"));
        menu.addAction(QStringLiteral("增加参数"), this, [this] { CmdBars_Execute(1); });
        menu.addAction(QStringLiteral("删除参数"), this, [this] { CmdBars_Execute(2); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("导出信息"), this, [this] { CmdBars_Execute(3); });
        menu.exec(QCursor::pos());
    });
}

// The permission check comes first, so a refused user gets neither grid nor data. Without an
// account connection the window still opens, with the layout but no rows loaded, and the result is
// true.
bool dlgSysInfo::LoadWindow()
{
    if (!SysInfoModel::CanOpen())
        return false;
    m_model.SetupGrid();
    LoadFormPos(this);
    if (gDbAdo)
        m_model.LoadSysInfo(*gDbAdo);
    return true;
}

// Keys are compared in lower case. "refresh" and "excel" are understood as well, although the
// toolbar built here does not send them.
void dlgSysInfo::tbrTop_ButtonClick(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("refresh")) {
        if (gDbAdo)
            m_model.LoadSysInfo(*gDbAdo);
    } else if (k == QLatin1String("add")) {
        m_model.ProcDelCLInfo(2);
    } else if (k == QLatin1String("delete")) {
        m_model.ProcDelCLInfo(4);
    } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
        ExportGrid(this, grdPage, windowTitle());
    } else if (k == QLatin1String("first")) {
        // The model's move codes do not follow the button order: 4 is the top, 2 one up, 3 one
        // down and 5 the bottom.
        m_model.MoveRow(4);
    } else if (k == QLatin1String("up")) {
        m_model.MoveRow(2);
    } else if (k == QLatin1String("down")) {
        m_model.MoveRow(3);
    } else if (k == QLatin1String("last")) {
        m_model.MoveRow(5);
    } else if (k == QLatin1String("exit")) {
        close();
    }
}

// Translates popup numbers into toolbar keys, so both routes run the same code.
void dlgSysInfo::CmdBars_Execute(int id)
{
    switch (id) {
    case 1: tbrTop_ButtonClick(QStringLiteral("add")); break;
    case 2: tbrTop_ButtonClick(QStringLiteral("delete")); break;
    case 3: tbrTop_ButtonClick(QStringLiteral("export")); break;
    default: break;
    }
}

void dlgSysInfo::hideEvent(QHideEvent *e)
{
    SaveFormPos(this);
    QDialog::hideEvent(e);
}
