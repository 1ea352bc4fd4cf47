/*
 * Builds the column-settings window and moves values between its controls and m_logic, which does
 * the actual work. Init must run before the window is shown, since the first showEvent loads the
 * logic and fills the controls. A toolbar button leads to onCommand, which hands the typed values
 * over, runs the command and closes the window if told to. Closing ends in done, which closes the
 * logic once and returns its ModalResult.
 */
#include "dlgGridSet.h"

#include "FlexGridView.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

dlgGridSet::dlgGridSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgGridSet"));
    setWindowTitle(QStringLiteral("表格设置"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(860, 520);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QList<QPair<QString, QString>> buttons = {
        {"Top", "顶部"}, {"Up", "向上"}, {"Down", "向下"}, {"Bottom", "底部"}, {"Add", "增加"},
        {"Delete", "删除"}, {"OK", "确定"}, {"Apply", "应用"}, {"Cancel", "取消"}};
    // The key becomes the action's object name and the command sent to the logic; the caption is
    // only shown.
    for (const auto &[key, caption] : buttons) {
        if (key == QLatin1String("Add") || key == QLatin1String("OK"))
            tbrTop->addSeparator();
        QAction *a = tbrTop->addAction(caption);
        a->setObjectName(key);
        // The key is copied into the lambda, because the loop's reference is gone by the time the
        // button is pressed.
        connect(a, &QAction::triggered, this, [this, k = key] { onCommand(k); });
    }
    main->addWidget(tbrTop);

    auto *top = new QHBoxLayout;
    auto *lblGrid = new QLabel(QStringLiteral("当前表格："), this);
    cmbGrid = new QComboBox(this);
    cmbGrid->setObjectName(QStringLiteral("cmbGrid"));
    cmbGrid->setMinimumWidth(320);
    top->addWidget(lblGrid);
    top->addWidget(cmbGrid, 1);
    main->addLayout(top);

    // The view shows the logic's own grid rather than a copy, so changes made by the logic appear
    // after a Refresh.
    grdColsView = new FlexGridView(&m_logic.grdCols, this);
    grdColsView->setObjectName(QStringLiteral("grdCols"));
    main->addWidget(grdColsView, 1);

    auto *bottom = new QHBoxLayout;
    chkSqlNo = new QCheckBox(QStringLiteral("显示排序设置（次序>0才参与排序）"), this);
    chkShow = new QCheckBox(QStringLiteral("隐藏不显示的列"), this);
    txtRowHeigh = new QLineEdit(QStringLiteral("300"), this);
    txtFixRows = new QLineEdit(QStringLiteral("1"), this);
    txtRowHeigh->setMaximumWidth(60);
    txtFixRows->setMaximumWidth(40);
    chkWordWrap = new QCheckBox(QStringLiteral("表格宽度不够时文字自动换行"), this);
    bottom->addWidget(chkSqlNo);
    bottom->addWidget(chkShow);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("行高"), this));
    bottom->addWidget(txtRowHeigh);
    bottom->addWidget(new QLabel(QStringLiteral("列表头行数"), this));
    bottom->addWidget(txtFixRows);
    bottom->addWidget(chkWordWrap);
    bottom->addStretch(1);
    main->addLayout(bottom);

    // The activated signal comes only from a choice by the user, so refilling the box in
    // refreshControls does not select an entry again.
    connect(cmbGrid, &QComboBox::activated, this, [this](int index) {
        m_logic.SelectGridEntry(index);
        refreshControls();
    });
    // Connected to clicked, not toggled: setChecked in refreshControls would emit toggled and run
    // the logic a second time.
    connect(chkShow, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickShow(on); });
    connect(chkSqlNo, &QCheckBox::clicked, this, [this](bool on) { m_logic.ClickSqlNo(on); });
    // The settings are of a grid of another window: they close with it.
    connect(&m_logic, &clsGridSet::OwnerGone, this, &QWidget::close);
}

// Members are destroyed before QWidget deletes its children, so a view left to Qt would outlive
// m_logic.grdCols, which it points to.
dlgGridSet::~dlgGridSet()
{
    // The view lets go of the settings grid first.
    delete grdColsView;
}

void dlgGridSet::Init(FlexGrid *Grid, int lGridType, int lShowSqlNo, FlexGrid *GridSum)
{
    m_logic.Init(Grid, lGridType, lShowSqlNo, GridSum);
    // A given grid type fixes the dialog to that grid: 27 disables the choice, while 0 or less
    // leaves it open.
    cmbGrid->setEnabled(!(lGridType > 0));
}

dlgGridSet *dlgGridSet::ShowFor(QWidget *parent, FlexGrid *Grid, int lGridType, int lShowSqlNo, FlexGrid *GridSum,
                                int lMsgID)
{
    auto *dlg = new dlgGridSet(parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // Message id and Init come before show, because showing triggers the load that depends on
    // them.
    dlg->SetMsgID(lMsgID);
    dlg->Init(Grid, lGridType, lShowSqlNo, GridSum);
    dlg->show();
    return dlg;
}

void dlgGridSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; loading again would replace what the user has changed
    // since.
    if (m_loaded)
        return;
    m_loaded = true;
    InitToolbarIcons(tbrTop);
    // The position is stored per grid type, so the dialog can open at a different place for each
    // one.
    LoadFormPosEx(this, QString::number(m_logic.CurrentGridType()));
    m_logic.Load();
    refreshControls();
}

void dlgGridSet::refreshControls()
{
    // Clearing and refilling changes the current index several times; the blocker keeps those
    // steps from being signalled.
    const QSignalBlocker b(cmbGrid);
    cmbGrid->clear();
    for (const auto &e : m_logic.Entries())
        cmbGrid->addItem(e.text, e.gridType);
    cmbGrid->setCurrentIndex(m_logic.CurrentEntry());
    setWindowTitle(m_logic.Caption());
    txtRowHeigh->setText(m_logic.txtRowHeigh);
    txtFixRows->setText(m_logic.txtFixRows);
    chkWordWrap->setChecked(m_logic.chkWordWrap);
    chkShow->setChecked(m_logic.chkShow);
    chkSqlNo->setChecked(m_logic.chkSqlNo);
    grdColsView->Refresh();
}

// The two text boxes and the wrap box have no connection of their own, so this is where their
// values reach the logic. chkShow and chkSqlNo are passed on as they are clicked.
void dlgGridSet::takeControls()
{
    m_logic.txtRowHeigh = txtRowHeigh->text();
    m_logic.txtFixRows = txtFixRows->text();
    m_logic.chkWordWrap = chkWordWrap->isChecked();
}

void dlgGridSet::onCommand(const QString &key)
{
    // Must come before the command, or the logic would work with old values for row height, header
    // rows and wrapping.
    takeControls();
    const bool close = m_logic.ToolbarCommand(key);
    // The logic's value for the header rows is put back in the box, in case the command changed
    // it.
    txtFixRows->setText(m_logic.txtFixRows);
    grdColsView->Refresh();
    if (close)
        this->close();
}

void dlgGridSet::done(int r)
{
    (void)r;
    // A repeated call skips this block, so the logic is closed and the position saved only once.
    if (!m_closing) {
        m_closing = true;
        m_logic.Close();
        SaveFormPosEx(this, QString::number(m_logic.CurrentGridType()));
    }
    // The passed code is ignored; callers get the logic's result however the window was closed.
    QDialog::done(m_logic.ModalResult);
}
