/*
 * Lets the user choose a wage set, one of its months and the wage items to import, and keeps the
 * choice for the opener to read. The opener calls Init, then Load, runs the dialog and, when mRet
 * is 1, takes mlngGZZTID and ChosenCodes. Choosing a set drives the rest: chooseSet refills the
 * month box and the item grid. Accepting and rejecting both end in done, which stores the window
 * position and the chosen set.
 */
#include "dlgImpSet.h"

#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "dlgGridSet.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlReg.h"
#include "mdlWageMonth.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

dlgImpSet::dlgImpSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgImpSet"));
    setWindowTitle(QStringLiteral("工资帐套导入设置"));
    auto *lay = new QVBoxLayout(this);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    // The action's object name keeps the spelling of the key, while RunCommand is given it in
    // lower case. The lambda copies the key because the loop variable is gone by the time the
    // button is pressed.
    for (const auto &b : {std::pair{"OK", "确定"}, std::pair{"Cancel", "取消"}}) {
        const QString key = QString::fromLatin1(b.first);
        QAction *a = tbrTop->addAction(QString::fromUtf8(b.second));
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { RunCommand(key.toLower()); });
    }
    lay->addWidget(tbrTop);
    auto *form = new QFormLayout;
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    cmbGZZT = new QComboBox(this);
    cmbGZZT->setObjectName(QStringLiteral("cmbGZZT"));
    form->addRow(QStringLiteral("帐套类型"), cmbZT);
    form->addRow(QStringLiteral("工资帐套"), cmbGZZT);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("导入字段选择"), this));
    m_view = new FlexGridView(&grdPage, this);
    m_view->setObjectName(QStringLiteral("grdPage"));
    // Without this policy the view would not emit customContextMenuRequested, and the menu below
    // would never open.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(m_view, 1);
    // This signal also fires when code changes the index, which is why Load blocks it while
    // filling the box.
    connect(cmbZT, &QComboBox::currentIndexChanged, this, [this](int) { chooseSet(); });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("选择所有"), this, [this] { WinCmdMsg(2); });
        menu.addAction(QStringLiteral("取消所有选择"), this, [this] { WinCmdMsg(3); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("显示隐藏列"), this, [this] { WinCmdMsg(4); });
        // A scroll area reports the position in viewport coordinates, so it is the viewport that
        // maps it to the screen.
        menu.exec(m_view->viewport()->mapToGlobal(pos));
    });
    resize(480, 420);
}

dlgImpSet::~dlgImpSet() = default;

void dlgImpSet::Init(int lGridType) { m_gridType = lGridType; }

void dlgImpSet::Load()
{
    LoadFormPosEx(this, QString::number(m_gridType));
    InitGridByType(grdPage, m_gridType, true, 0);
    DbAdo *db = gDbAdo.get();
    // Adding the first item would change the index and load a set too early. The block lasts to
    // the end of Load, so chooseSet has to be called by hand there.
    QSignalBlocker block(cmbZT);
    cmbZT->clear();
    if (db)
        for (const auto &s : WageSets(*db))
            cmbZT->addItem(s.second, s.first);
    // The setting holds a position in the list, not a set's ID. A stored 5 with three sets becomes
    // 2, a stored -1 becomes 0, and with no sets the index ends at -1.
    int index = qMax(0, ReadSetting(objectName() + cmbZT->objectName(), 0).toInt());
    if (index >= cmbZT->count())
        index = cmbZT->count() - 1;
    cmbZT->setCurrentIndex(index);
    chooseSet();
}

void dlgImpSet::chooseSet()
{
    DbAdo *db = gDbAdo.get();
    const int set = cmbZT->currentIndex() >= 0 ? cmbZT->currentData().toInt() : 0;
    cmbGZZT->clear();
    // Removes the old set's items before the early return, so they cannot be ticked when no set is
    // chosen.
    grdPage.SetRows(grdPage.FixedRows());
    if (!db || cmbZT->currentIndex() < 0)
        return;
    for (const WageMonth &m : WageMonths(*db, set))
        cmbGZZT->addItem(m.Name, m.ID);
    // The first month is preselected; -1 for a set without months makes the ok command refuse.
    cmbGZZT->setCurrentIndex(cmbGZZT->count() > 0 ? 0 : -1);
    LoadGridBySQL(grdPage, *db, QStringLiteral("Select * From GZ_ZTDetail Where TypeF=0 And ObjID=") + QString::number(set));
}

void dlgImpSet::RunCommand(const QString &key)
{
    if (key == QLatin1String("ok")) {
        if (cmbGZZT->currentIndex() < 0) {
            MsgBox(QStringLiteral("请选择要导入的工资帐套！"), MsgService::OKOnly, MsgService::Exclamation);
            cmbGZZT->setFocus();
            return;
        }
        // The item data is the month's ID. It is stored together with mRet before accept, so both
        // are ready when the modal call returns.
        mlngGZZTID = cmbGZZT->currentData().toInt();
        mRet = 1;
        // Hidden, not gone: the opener reads the ticked items afterwards.
        accept();
    } else if (key == QLatin1String("cancel") || key == QLatin1String("exit")) {
        // Closing with Escape or the title bar does not pass here and leaves mRet at 0 in a fresh
        // dialog, so openers should test for 1 rather than for 2.
        mRet = 2;
        reject();
    }
}

void dlgImpSet::WinCmdMsg(int id)
{
    switch (id) {
    case 2: SelectGridByCol(grdPage, QStringLiteral("selall"), QStringLiteral("IsUse")); break;
    case 3: SelectGridByCol(grdPage, QStringLiteral("unselall"), QStringLiteral("IsUse")); break;
    case 4: {
        dlgGridSet set(MainWindow::DialogParent());
        // The settings dialog is given the live grid, not a copy, together with the grid type of
        // its layout.
        set.Init(&grdPage, m_gridType, 0, nullptr);
        set.exec();
        break;
    }
    default: break;
    }
}

QStringList dlgImpSet::ChosenCodes() const
{
    QStringList out;
    const int use = grdPage.ColIndex(QStringLiteral("IsUse"));
    const int code = grdPage.ColIndex(QStringLiteral("Code"));
    // A layout without either column gives an empty list, the same as no ticks.
    if (use < 0 || code < 0)
        return out;
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r) {
        const QString t = grdPage.TextMatrix(r, use);
        // A tick may be stored as text or as a number: "true", "1" and "-1" count, while "False",
        // "0" and an empty cell do not.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || Vb::Val(t) != 0)
            out << grdPage.TextMatrix(r, code);
    }
    return out;
}

void dlgImpSet::done(int r)
{
    // The flag makes the saving happen once, even if the dialog is finished a second time. The
    // set's position is stored after a cancel too.
    if (!m_unloaded) {
        m_unloaded = true;
        SaveFormPosEx(this, mstrCurTypeID);
        WriteSetting(objectName() + cmbZT->objectName(), cmbZT->currentIndex());
    }
    QDialog::done(r);
}
