#include "dlgWzdGZ.h"

#include "frmWageTable.h"

#include "DbAdo.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
enum Col { ColName, ColDate, ColYear, ColMonth, ColDays, ColQQDays, ColJZ, ColCount };
}

dlgWzdGZ::dlgWzdGZ(DbAdo *db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("dlgWzdGZ"));
    setWindowTitle(QStringLiteral("打开"));
    auto *lay = new QVBoxLayout(this);
    tbrTop = new QToolBar(this);
    const struct { const char *key; const char *caption; } buttons[] = {
        {"OK", "打开"}, {"Cancel", "取消"}, {"Add", "新建"}, {"Delete", "删除"}, {"Audit", "结账"}, {"UnAudit", "反结账"}};
    for (const auto &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = tbrTop->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(b.caption));
        connect(a, &QAction::triggered, this, [this, key] { RunCommand(key.toLower()); });
        m_buttons.insert(key, a);
    }
    lay->addWidget(tbrTop);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择工资帐套")));
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    row->addWidget(cmbZT, 1);
    lay->addLayout(row);
    grdPage = new QTableWidget(0, ColCount, this);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    grdPage->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("日期"), QStringLiteral("年"),
                                        QStringLiteral("月"), QStringLiteral("天数"), QStringLiteral("缺勤天数"),
                                        QStringLiteral("已结账")});
    grdPage->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPage->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPage->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    grdPage->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grdPage, 1);
    connect(cmbZT, &QComboBox::currentIndexChanged, this, [this](int) {
        mlngZTID = cmbZT->currentData().toInt();
        LoadMonths();
    });
    connect(grdPage, &QTableWidget::itemChanged, this, &dlgWzdGZ::CellEdited);
    connect(grdPage, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (m_mode == 0 && col != ColQQDays)
            ProcOpenFile();
    });
    resize(560, 380);
    LoadFormPos(this);
    Init(0);
}

QString dlgWzdGZ::SetSettingName() const { return objectName() + cmbZT->objectName(); }

void dlgWzdGZ::done(int r)
{
    // Leaving keeps where the window stood and which wage set was chosen, for the next time.
    if (!m_unloaded) {
        m_unloaded = true;
        SaveFormPos(this);
        WriteSetting(SetSettingName(), cmbZT->currentIndex());
    }
    QDialog::done(r);
}

void dlgWzdGZ::Init(int mode)
{
    m_mode = mode;
    setWindowTitle(mode == 1 ? QStringLiteral("月末处理") : QStringLiteral("打开"));
    for (const char *k : {"OK", "Cancel", "Add", "Delete"})
        m_buttons.value(QString::fromLatin1(k))->setVisible(mode == 0);
    for (const char *k : {"Audit", "UnAudit"})
        m_buttons.value(QString::fromLatin1(k))->setVisible(mode == 1);
    LoadSets();
}

void dlgWzdGZ::LoadSets()
{
    if (!m_db)
        return;
    QSignalBlocker block(cmbZT);
    cmbZT->clear();
    for (const auto &s : WageSets(*m_db))
        cmbZT->addItem(s.second, s.first);
    // The set chosen last time; a list grown shorter since gives its last set.
    int index = qMax(0, ReadSetting(SetSettingName(), 0).toInt());
    if (index >= cmbZT->count())
        index = cmbZT->count() - 1;
    cmbZT->setCurrentIndex(index);
    mlngZTID = index >= 0 ? cmbZT->itemData(index).toInt() : 0;
    LoadMonths();
}

void dlgWzdGZ::LoadMonths()
{
    m_loading = true;
    m_months = m_db && mlngZTID ? WageMonths(*m_db, mlngZTID) : QList<WageMonth>();
    grdPage->setRowCount(int(m_months.size()));
    for (int r = 0; r < m_months.size(); ++r) {
        const WageMonth &m = m_months.at(r);
        const QStringList cells = {m.Name, m.GZDate.toString(QStringLiteral("yyyy-MM-dd")), QString::number(m.GZYear),
                                   QString::number(m.GZMonth), QString::number(m.GZDays), QString::number(m.QQDays),
                                   m.IsJZ ? QStringLiteral("是") : QString()};
        for (int c = 0; c < ColCount; ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c != ColQQDays)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdPage->setItem(r, c, item);
        }
    }
    m_loading = false;
}

int dlgWzdGZ::CurrentID() const
{
    const int r = grdPage->currentRow();
    return r >= 0 && r < m_months.size() ? m_months.at(r).ID : 0;
}

void dlgWzdGZ::SelectMonth(int gzztId)
{
    for (int r = 0; r < m_months.size(); ++r)
        if (m_months.at(r).ID == gzztId)
            grdPage->setCurrentCell(r, ColName);
}

void dlgWzdGZ::RunCommand(const QString &key)
{
    if (key == QLatin1String("ok"))
        ProcOpenFile();
    else if (key == QLatin1String("add"))
        AskAndAddMonth();
    else if (key == QLatin1String("delete") || key == QLatin1String("del"))
        DeleteMonth();
    else if (key == QLatin1String("cancel") || key == QLatin1String("exit"))
        reject();
    else if (key == QLatin1String("audit"))
        SetClosed(true);
    else if (key == QLatin1String("unaudit"))
        SetClosed(false);
}

void dlgWzdGZ::ProcOpenFile()
{
    const int r = grdPage->currentRow();
    if (r < 0 || r >= m_months.size()) {
        MsgBox(QStringLiteral("请选定要打开的帐套！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const WageMonth &m = m_months.at(r);
    const QPair<int, int> counts = WageMonthCounts(*m_db, m.ID, mlngZTID);
    if (counts.first > counts.second &&
        MsgBox(QStringLiteral("帐套的员工数[%1]大于工资表的员工数[%2]，是否把那些员工加入到工资表中？")
                   .arg(counts.first)
                   .arg(counts.second),
               MsgService::YesNo, MsgService::Question) == MsgService::Yes) {
        bool ok = false;
        AddMissingWageRows(*m_db, m.ID, mlngZTID, &ok);
        if (!ok) {
            MsgBox(QStringLiteral("不能补充工资表的员工。"), MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
    }
    mlngGZZTID = m.ID;
    mlngIsJZ = m.IsJZ ? 1 : 0;
    FileName = m.Name;
    ModalResult = 1;
    accept();
}

void dlgWzdGZ::AskAndAddMonth()
{
    QDialog ask(this);
    ask.setWindowTitle(QStringLiteral("新建"));
    auto *form = new QFormLayout(&ask);
    auto *year = new QSpinBox(&ask);
    year->setRange(1900, 9999);
    year->setValue(QDate::currentDate().year());
    auto *month = new QSpinBox(&ask);
    month->setRange(1, 12);
    month->setValue(QDate::currentDate().month());
    form->addRow(QStringLiteral("年"), year);
    form->addRow(QStringLiteral("月"), month);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    connect(box, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    form->addRow(box);
    if (ask.exec() == QDialog::Accepted)
        AddMonth(year->value(), month->value());
}

bool dlgWzdGZ::AddMonth(int year, int month)
{
    if (!m_db)
        return false;
    int id = 0;
    QString error;
    if (!AddWageMonth(*m_db, mlngZTID, year, month, QDate::currentDate(), &id, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    LoadMonths();
    SelectMonth(id);
    return true;
}

void dlgWzdGZ::DeleteMonth()
{
    const int id = CurrentID();
    if (!id)
        return;
    if (MsgBox(QStringLiteral("是否删除选中的记录？"), MsgService::YesNo, MsgService::Question) != MsgService::Yes)
        return;
    QString error;
    if (!DeleteWageMonth(*m_db, id, &error))
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
    LoadMonths();
}

void dlgWzdGZ::SetClosed(bool closed)
{
    const int id = CurrentID();
    if (!id)
        return;
    QString error;
    if (!SetWageMonthClosed(*m_db, id, closed, &error))
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
    LoadMonths();
    SelectMonth(id);
}

void dlgWzdGZ::CellEdited(QTableWidgetItem *item)
{
    if (m_loading || item->column() != ColQQDays || item->row() >= m_months.size())
        return;
    const WageMonth m = m_months.at(item->row());
    if (item->text() == QString::number(m.QQDays))
        return;
    QString error;
    if (!SetWageAbsenceDays(*m_db, m.ID, item->text(), &error))
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
    LoadMonths();
    SelectMonth(m.ID);
}

void dlgWzdGZ::Register()
{
    gOpeners().modules.WageMonth = [](int mode) {
        if (!gDbAdo)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套"));
        if (mode == 1) {
            auto *w = new dlgWzdGZ(gDbAdo.get(), MainWindow::DialogParent());
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->Init(1);
            w->setModal(false);
            w->show();
            return OpenResult();
        }
        // Mode 0 chooses the month whose wage table then opens beside the main window.
        dlgWzdGZ w(gDbAdo.get(), MainWindow::DialogParent());
        w.Init(mode);
        w.exec();
        if (w.ModalResult == 1) {
            auto *table = new frmWageTable(gDbAdo.get(), w.mlngZTID, w.mlngGZZTID, w.FileName, MainWindow::DialogParent());
            table->setAttribute(Qt::WA_DeleteOnClose);
            table->setModal(false);
            table->show();
        }
        return OpenResult{OpenResult::Opened, w.ModalResult, QString()};
    };
}
