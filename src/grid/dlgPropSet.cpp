/*
 * Builds the property-tab window around m_logic and its grid grdPage. Init has to come before
 * showing, as the first showEvent restores the position and loads the list by the values it set.
 * Buttons run through onCommand to the logic's ToolbarCommand, whose answer decides whether the
 * window closes, and done hands the logic's ModalResult to the caller.
 */
#include "dlgPropSet.h"

#include "FlexGridView.h"
#include "dlgGridSet.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>
#include <QVBoxLayout>

dlgPropSet::dlgPropSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPropSet"));
    setWindowTitle(QStringLiteral("属性页显示设置"));
    resize(520, 420);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QList<QPair<QString, QString>> buttons = {{"top", "顶部"}, {"up", "向上"},   {"down", "向下"},
                                                    {"bottom", "底部"}, {"set", "设置"}, {"ok", "确定"},
                                                    {"apply", "应用"}, {"cancel", "取消"}};
    for (const auto &[key, caption] : buttons) {
        if (key == QLatin1String("ok"))
            tbrTop->addSeparator();
        QAction *a = tbrTop->addAction(caption);
        a->setObjectName(key);
        // The "set" action is created but hidden; onCommand has its own branch for it.
        a->setVisible(key != QLatin1String("set"));
        connect(a, &QAction::triggered, this, [this, k = key] { onCommand(k); });
    }
    main->addWidget(tbrTop);
    grdPageView = new FlexGridView(&m_logic.grdPage, this);
    grdPageView->setObjectName(QStringLiteral("grdPage"));
    main->addWidget(grdPageView, 1);
    chkSqlNo = new QCheckBox(QStringLiteral("显示排序设置（次序>0才参与排序）"), this);
    main->addWidget(chkSqlNo);
    // ClickSqlNo changes which columns of the grid are hidden, so the view is refreshed after it.
    connect(chkSqlNo, &QCheckBox::clicked, this, [this](bool on) {
        m_logic.ClickSqlNo(on);
        grdPageView->Refresh();
    });
}

dlgPropSet::~dlgPropSet() = default;

void dlgPropSet::Init(QObject *frmP, int lGridType, int lSoftID)
{
    m_logic.Init(frmP, lGridType, lSoftID);
}

dlgPropSet *dlgPropSet::ShowFor(QWidget *owner, QObject *frmP, int lGridType, int lSoftID)
{
    auto *dlg = new dlgPropSet(owner);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // Init precedes show, since the load in showEvent needs the grid type and module id.
    dlg->Init(frmP, lGridType, lSoftID);
    dlg->show();
    return dlg;
}

void dlgPropSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loads at the first showing only, so showing the window again keeps edits not yet saved.
    if (m_loaded)
        return;
    m_loaded = true;
    InitToolbarIcons(tbrTop);
    LoadFormPosEx(this, QString::number(m_logic.GridType()));
    m_logic.Load();
    grdPageView->Refresh();
}

void dlgPropSet::onCommand(const QString &key)
{
    // Handled here because it opens another window: the column settings of this dialog's own list,
    // for the same grid type.
    if (key == QLatin1String("set")) {
        dlgGridSet::ShowFor(parentWidget(), &m_logic.grdPage, m_logic.GridType(), 0, nullptr);
        return;
    }
    const bool close = m_logic.ToolbarCommand(key);
    // Commands can reorder the rows, so the view is refreshed even when the window stays open.
    grdPageView->Refresh();
    if (close)
        this->close();
}

void dlgPropSet::done(int r)
{
    (void)r;
    if (!m_closing) {
        m_closing = true;
        SaveFormPosEx(this, QString::number(m_logic.GridType()));
    }
    // The result is the logic's, not the passed code: after "apply", closing by the title bar
    // still returns 1, and without a command it returns 0.
    QDialog::done(m_logic.ModalResult);
}
