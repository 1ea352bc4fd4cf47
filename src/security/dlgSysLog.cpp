/*
 * Lists system log entries for a date range, up to a chosen number of rows, and offers deletion,
 * export and a column setup. LoadWindow sets the default count and range, prepares the grid and
 * runs the first query; later queries read whatever the input boxes then hold. Toolbar and popup
 * share tbrTop_ButtonClick, apart from the column setup, which goes to the grid layer. The row
 * count is remembered between showings through SysLogModel.
 */
#include "dlgSysLog.h"

#include "Clock.h"
#include "FlexGridView.h"
#include "SecurityGrids.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

dlgSysLog::dlgSysLog(QWidget *parent) : QDialog(parent), m_model(grdPage)
{
    setObjectName(QStringLiteral("dlgSysLog"));
    setWindowTitle(QStringLiteral("系统日志"));
    grdPage.SetName(QStringLiteral("grdPage"));
    m_view = new FlexGridView(&grdPage, this);
    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("刷新"), this, [this] { tbrTop_ButtonClick(QStringLiteral("refresh")); });
    bar->addAction(QStringLiteral("删除"), this, [this] { tbrTop_ButtonClick(QStringLiteral("delete")); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("导出"), this, [this] { tbrTop_ButtonClick(QStringLiteral("export")); })
        ->setToolTip(QStringLiteral("导出到Excel"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("退出"), this, [this] { tbrTop_ButtonClick(QStringLiteral("exit")); });

    auto *frameSql = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *form = new QFormLayout(frameSql);
    dtpStart = new QDateTimeEdit(frameSql);
    dtpEnd = new QDateTimeEdit(frameSql);
    for (QDateTimeEdit *d : {dtpStart, dtpEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        d->setCalendarPopup(true);
    }
    cmbRsCount = new QComboBox(frameSql);
    // The count can be typed freely, so its text is passed through CountFromText wherever it is
    // used instead of being converted directly.
    cmbRsCount->setEditable(true);
    cmbRsCount->addItems({QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000")});
    form->addRow(QStringLiteral("起始日期："), dtpStart);
    form->addRow(QStringLiteral("终止日期："), dtpEnd);
    form->addRow(QStringLiteral("显示条数"), cmbRsCount);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(frameSql);
    lay->addWidget(m_view);
    resize(760, 480);
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button != 2)
            return;
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("Popup"));
        menu.addAction(QStringLiteral("删除日志"), this, [this] { CmdBars_Execute(1); });
        menu.addAction(QStringLiteral("导出日志"), this, [this] { CmdBars_Execute(2); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("显示隐藏列"), this, [this] { CmdBars_Execute(3); });
        menu.exec(QCursor::pos());
    });
    // Typing changes the list only.
    connect(&grdPage, &FlexGrid::BeforeEdit, this, [](int, int, bool &cancel) { cancel = true; });
}

// The inputs have to be filled before the query at the end, because LoadSysLog reads them from the
// controls.
void dlgSysLog::LoadWindow()
{
    cmbRsCount->setCurrentText(QString::number(SysLogModel::StoredCount()));
    const QDate today = Clock::Now().date();
    // The range runs from midnight 30 days ago to the last second of today. On 31 May that is 1
    // May 00:00:00 to 31 May 23:59:59, so entries written later today are still found by a
    // refresh.
    dtpEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    dtpStart->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0, 0)));
    m_model.SetupGrid();
    LoadFormPos(this);
    LoadSysLog();
}

// Queries with the current inputs. Without an account connection nothing happens and the rows
// already in the grid stay.
void dlgSysLog::LoadSysLog()
{
    if (gDbAdo)
        m_model.LoadSysLog(*gDbAdo, dtpStart->dateTime(), dtpEnd->dateTime(),
                           SysLogModel::CountFromText(cmbRsCount->currentText()));
}

void dlgSysLog::tbrTop_ButtonClick(const QString &key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("refresh")) {
        LoadSysLog();
    } else if (k == QLatin1String("delete")) {
        if (gDbAdo)
            m_model.DeleteSelected(*gDbAdo);
    } else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
        // The model is asked first and can turn the export down.
        if (m_model.CanExport())
            ExportGrid(this, grdPage, windowTitle());
    } else if (k == QLatin1String("exit")) {
        close();
    }
}

void dlgSysLog::CmdBars_Execute(int id)
{
    if (id == 1)
        tbrTop_ButtonClick(QStringLiteral("delete"));
    else if (id == 2)
        tbrTop_ButtonClick(QStringLiteral("export"));
    else if (id == 3 && gGridLayer().ShowGridSet)
        gGridLayer().ShowGridSet(parentWidget() ? parentWidget() : this, grdPage, m_model.GridType());
}

void dlgSysLog::hideEvent(QHideEvent *e)
{
    SaveFormPos(this);
    // Stores the parsed count rather than the raw text; the next LoadWindow puts it back into the
    // box.
    SysLogModel::StoreCount(SysLogModel::CountFromText(cmbRsCount->currentText()));
    QDialog::hideEvent(e);
}
