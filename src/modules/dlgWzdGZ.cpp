/*
 * Lists the months of a wage set and lets the user open, add, delete, close or reopen one and edit
 * its absence days. The set box fixes mlngZTID, from which LoadMonths fills m_months and the grid
 * in the same order, so a grid row leads straight to its month. Commands arrive through
 * RunCommand, work on the current row and, when they change the list of months or their closed
 * state, load it again. Register supplies the opener: month-end mode runs modeless, while the open
 * mode runs modally and passes its result fields to the wage table.
 */
#include "dlgWzdGZ.h"

#include "frmWageTable.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbShellHooks.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "dlgGridSet.h"
#include "mdlGrid.h"
#include "mdlReg.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// The layout of the month list.
constexpr int kGridType = 8001;

// A column missing from the layout is skipped silently, so LoadMonths need not know which columns
// are present.
void setCell(FlexGrid &g, int row, const char *key, const QString &text)
{
    const int c = g.ColIndex(QLatin1String(key));
    if (c >= 0)
        g.SetTextMatrix(row, c, text);
}
}  // namespace

// The database is borrowed and must outlive the window. A null one gives an empty list.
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
        // Stored under the key as spelt in the table above, not in lower case; Init looks the
        // buttons up by that spelling.
        m_buttons.insert(key, a);
    }
    lay->addWidget(tbrTop);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择工资帐套")));
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    row->addWidget(cmbZT, 1);
    lay->addLayout(row);
    InitGridByType(grdPage, kGridType, true, 0);
    // Makes the whole grid editable; beforeEdit then turns down the columns that may not be typed
    // into.
    grdPage.SetEditable(FlexGrid::edKbdMouse);
    m_view = new FlexGridView(&grdPage, this);
    m_view->setObjectName(QStringLiteral("grdPage"));
    lay->addWidget(m_view, 1);
    connect(cmbZT, &QComboBox::currentIndexChanged, this, [this](int) {
        // LoadMonths reads mlngZTID, so it must be set first. With no current item the data is
        // invalid and gives 0, which empties the list.
        mlngZTID = cmbZT->currentData().toInt();
        LoadMonths();
    });
    connect(&grdPage, &FlexGrid::BeforeEdit, this, &dlgWzdGZ::beforeEdit);
    connect(&grdPage, &FlexGrid::ValidateEdit, this, &dlgWzdGZ::validateEdit);
    connect(&grdPage, &FlexGrid::DblClick, this, [this] {
        // In month-end mode a double-click must not end the window with an open result.
        if (m_mode == 0)
            ProcOpenFile();
    });
    connect(&grdPage, &FlexGrid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    resize(560, 380);
    // Comes after resize, so that a stored position can replace the default size.
    LoadFormPos(this);
    // Must stay last, since it needs the buttons, the set box and the grid. An opener calling Init
    // again changes the mode and loads the sets anew.
    Init(0);
}

QString dlgWzdGZ::SetSettingName() const { return objectName() + cmbZT->objectName(); }

void dlgWzdGZ::done(int r)
{
    // Leaving keeps where the window stood and which wage set was chosen, for the next time.
    if (!m_unloaded) {
        // Set before saving, so a second call of done goes straight on to the base class.
        m_unloaded = true;
        SaveGridColWidth(&grdPage, kGridType);
        SaveFormPos(this);
        WriteSetting(SetSettingName(), cmbZT->currentIndex());
    }
    QDialog::done(r);
}

void dlgWzdGZ::Init(int mode)
{
    m_mode = mode;
    setWindowTitle(mode == 1 ? QStringLiteral("月末处理") : QStringLiteral("打开"));
    // A key not in the constructor's table would give a null action here and crash, so the names
    // must match it exactly, case included.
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
    // While blocked, the slot that sets mlngZTID and loads the months does not run; both are done
    // by hand at the end, once instead of at each index change.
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
    // Tells validateEdit to ignore changes made while the grid is being filled, so loading never
    // writes to the database.
    m_loading = true;
    m_months = m_db && mlngZTID ? WageMonths(*m_db, mlngZTID) : QList<WageMonth>();
    const int first = grdPage.FixedRows();
    // Row FixedRows() + i shows m_months[i]; the other methods count on this. With one heading row
    // and 12 months the grid gets 13 rows, and month 0 stands in row 1. Sorting or removing rows
    // in the grid alone would break the match.
    grdPage.SetRows(first + int(m_months.size()));
    for (int i = 0; i < m_months.size(); ++i) {
        const WageMonth &m = m_months.at(i);
        const int r = first + i;
        setCell(grdPage, r, "ID", QString::number(m.ID));
        setCell(grdPage, r, "ZTID", QString::number(m.ZTID));
        setCell(grdPage, r, "Name", m.Name);
        setCell(grdPage, r, "GZDate", m.GZDate.toString(QStringLiteral("yyyy-MM-dd")));
        setCell(grdPage, r, "GZYear", QString::number(m.GZYear));
        setCell(grdPage, r, "GZMonth", QString::number(m.GZMonth));
        setCell(grdPage, r, "GZDays", QString::number(m.GZDays));
        setCell(grdPage, r, "QQDays", Vb::CStr(m.QQDays));
        setCell(grdPage, r, "IsJZ", m.IsJZ ? QStringLiteral("True") : QStringLiteral("False"));
    }
    m_loading = false;
}

// Returns 0 when the current row is a heading or lies outside the list; callers take 0 as nothing
// selected.
int dlgWzdGZ::CurrentID() const
{
    const int i = grdPage.Row() - grdPage.FixedRows();
    return i >= 0 && i < m_months.size() ? m_months.at(i).ID : 0;
}

// Searches by ID because a month's row can change when the list is loaded again. An unknown ID
// leaves the current row as it is.
void dlgWzdGZ::SelectMonth(int gzztId)
{
    for (int i = 0; i < m_months.size(); ++i)
        if (m_months.at(i).ID == gzztId)
            grdPage.SetRow(grdPage.FixedRows() + i);
}

void dlgWzdGZ::ShowPopupMenu(int iType)
{
    if (iType != 0)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    menu.addAction(QStringLiteral("显示隐藏列"), this, [this] { WinCmdMsg(1); });
    menu.exec(QCursor::pos());
}

void dlgWzdGZ::WinCmdMsg(int id)
{
    if (id != 1)
        return;
    dlgGridSet set(MainWindow::DialogParent());
    set.Init(&grdPage, kGridType, 0, nullptr);
    set.exec();
}

// Keys are compared in lower case, and an unknown one does nothing. The mode is not checked here:
// Init just hides buttons, so a key passed by code runs in either mode.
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
    const int r = grdPage.Row() - grdPage.FixedRows();
    // Also covers a null database, since the list is empty then; m_db can be used below this point
    // without a further test.
    if (r < 0 || r >= m_months.size()) {
        MsgBox(QStringLiteral("请选定要打开的帐套！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A reference into m_months, so LoadMonths must not run before the fields are copied below.
    const WageMonth &m = m_months.at(r);
    const QPair<int, int> counts = WageMonthCounts(*m_db, m.ID, mlngZTID);
    // Asks just when the set has more employees than the month's wage table: 12 against 10 asks,
    // 10 against 12 does not. Answering no still opens the month, without the missing rows.
    if (counts.first > counts.second &&
        MsgBox(QStringLiteral("帐套的员工数[%1]大于工资表的员工数[%2]，是否把那些员工加入到工资表中？")
                   .arg(counts.first)
                   .arg(counts.second),
               MsgService::YesNo, MsgService::Question) == MsgService::Yes) {
        bool ok = false;
        AddMissingWageRows(*m_db, m.ID, mlngZTID, &ok);
        if (!ok) {
            MsgBox(QStringLiteral("不能补充工资表的员工。"), MsgService::OKOnly, MsgService::Exclamation);
            // A failed addition keeps the window open with no result set, so the user can try
            // again or cancel.
            return;
        }
    }
    // Copied before accept, because the opener reads these fields as soon as exec returns.
    mlngGZZTID = m.ID;
    mlngIsJZ = m.IsJZ ? 1 : 0;
    FileName = m.Name;
    ModalResult = 1;
    accept();
}

void dlgWzdGZ::AskAndAddMonth()
{
    // The program's year-and-month dialog, offering the current month.
    const auto &ask = gDbShellHooks().ShowInputDate;
    int year = 0;
    int month = 0;
    // If no dialog is hooked in, or it returns false, nothing is added.
    if (ask && ask(this, year, month))
        AddMonth(year, month);
}

bool dlgWzdGZ::AddMonth(int year, int month)
{
    if (!m_db)
        return false;
    int id = 0;
    QString error;
    if (!AddWageMonth(*m_db, mlngZTID, year, month, Clock::Now().date(), &id, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // The list has to be loaded first: SelectMonth searches m_months, which does not hold the new
    // month until then.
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
    // Runs after a failed deletion too, so the list shows what the database really holds.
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
    // Loading again shows the stored closed state whether or not the change succeeded. The month
    // is then selected again by the ID taken beforehand.
    LoadMonths();
    SelectMonth(id);
}

void dlgWzdGZ::beforeEdit(int, int col, bool &cancel)
{
    // Only the absence days and the default mark are typed into the list.
    const QString key = grdPage.ColKey(col);
    // Editing is cancelled when the key is neither of the two, which includes a column without a
    // key.
    cancel = key.compare(QLatin1String("QQDays"), Qt::CaseInsensitive) != 0
             && key.compare(QLatin1String("IsDft"), Qt::CaseInsensitive) != 0;
}

void dlgWzdGZ::validateEdit(int row, int col, bool &cancel)
{
    const int i = row - grdPage.FixedRows();
    if (m_loading || i < 0 || i >= m_months.size()
        || grdPage.ColKey(col).compare(QLatin1String("QQDays"), Qt::CaseInsensitive) != 0)
        return;  // the default mark is kept in the list only
    const WageMonth m = m_months.at(i);
    const QString typed = grdPage.EditText();
    // Leaving the cell with its text unchanged causes no database write.
    if (typed == grdPage.TextMatrix(row, col))
        return;
    QString error;
    if (!SetWageAbsenceDays(*m_db, m.ID, typed, &error)) {
        // Refuses the typed value, so the grid does not show days that were not stored.
        cancel = true;
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // Keeps the list in memory equal to the database without loading the grid again in the middle
    // of an edit.
    m_months[i].QQDays = Vb::Val(typed);
}

void dlgWzdGZ::Register()
{
    gOpeners().modules.WageMonth = [](int mode) {
        if (!gDbAdo)
            return OpenResult::Fail(QStringLiteral("没有打开的帐套"));
        if (mode == 1) {
            // Created on the heap because it outlives this call; it deletes itself when closed.
            auto *w = new dlgWzdGZ(gDbAdo.get(), MainWindow::DialogParent());
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->Init(1);
            w->setModal(false);
            w->show();
            return OpenResult();
        }
        // Mode 0 chooses the month whose wage table then opens beside the main window.
        dlgWzdGZ w(gDbAdo.get(), MainWindow::DialogParent());
        // This window lives on the stack, so its result fields are read before the lambda returns.
        w.Init(mode);
        w.exec();
        // ProcOpenFile alone sets ModalResult to 1; after a cancel it is still 0 and no wage table
        // is created.
        if (w.ModalResult == 1) {
            auto *table = new frmWageTable(gDbAdo.get(), w.mlngZTID, w.mlngGZZTID, w.FileName, MainWindow::DialogParent());
            table->setAttribute(Qt::WA_DeleteOnClose);
            table->setModal(false);
            table->show();
        }
        // Opened is reported in both cases; the second value tells them apart, 1 for a chosen
        // month and 0 for a cancel.
        return OpenResult{OpenResult::Opened, w.ModalResult, QString()};
    };
}
