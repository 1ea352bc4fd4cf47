#include "frmMain.h"

#include "AppInfo.h"
#include "Clock.h"
#include "CmdBars.h"
#include "MainCommands.h"
#include "MsgService.h"
#include "NavMenu.h"
#include "RunValues.h"
#include "ShellHooks.h"
#include "ShellValues.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"

#include "MainDispatch.h"
#include "frmAbout.h"
#include "paneDoc.h"
#include "frmLogin.h"
#include "mdlColor.h"
#include "mdlDbConn.h"
#include "mdlDbMng.h"
#include "mdlInitMtl.h"
#include "mdlFile.h"
#include "mdlLogin.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSkin.h"
#include "mdlSoftParm.h"
#include "mdlSystem.h"
#include "mdlSysData.h"
#include "mdlSystemFunc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

using namespace Vb;

namespace
{
QPointer<frmMain> g_main;

[[noreturn]] void endProgram(const QString &reason) { throw ProgramEndRequested(QStringLiteral("OpenFile: ") + reason); }
}  // namespace

frmMain *MainForm() { return g_main; }

bool IsHotelModule(int softId)
{
    return (softId >= 21 && softId <= 24) || (softId >= 26 && softId <= 29) || softId == 32;
}

QString PrepareWorkAccountFile(QString *error)
{
    const QString work = DefaultAccountSetPath();
    if (QFileInfo::exists(work))
        return work;
    // A listed set whose file went missing is not replaced by an empty one without a word:
    // its data would seem lost for good.
    if (gDbMng && gDbMng->IsOpen()) {
        RecordsetPtr rs = gDbMng->OpenRecordsetParams(QStringLiteral("Select DBName From DBList Where DBSource=?"), {work});
        if (rs && !rs->Eof()) {
            if (error)
                *error = QStringLiteral("帐套") + rs->Value(0).toString() + QStringLiteral("的文件[") + work +
                         QStringLiteral("]丢失！请从备份恢复该帐套，或者删掉该帐套后新建一个帐套！");
            return QString();
        }
    }
    const QString tmpl = GetDataFilePath(QStringLiteral("tmpzq.sys"));
    if (!QFileInfo::exists(tmpl)) {
        if (error)
            *error = QStringLiteral("文件[") + tmpl + QStringLiteral("]丢失，请重装或者修复后再运行！");
        return QString();
    }
    CreateFilePathEx(QFileInfo(work).absolutePath());
    // Filled under a temporary name, so that a start cut short leaves no half-made work file.
    QString why;
    const bool made = CreateAccountSet(work, &why, [](const QString &part) {
        // A failed step is logged; the file still opens as an account set with the rows it got.
        DBInitMtl(part);
        return QString();
    });
    if (!made) {
        if (error)
            *error = QStringLiteral("不能创建帐套文件 ") + work;
        return QString();
    }
    return work;
}

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    ApplyFormSkin(this);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiWorkspace"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    // A window closed gives the front back to the one the user worked in before it (a bill
    // opened from a list returns to that list), not to the first window opened.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdi);
    // Without a stored placement the window takes most of the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        resize(r.width() * 9 / 10, r.height() * 9 / 10);
        move(r.x() + r.width() / 20, r.y() + r.height() / 20);
    } else {
        resize(TwipsToPixels(15360), TwipsToPixels(10800));
    }
    LoadFormPos(this);

    CmdBars::State state;
    state.hasActiveChild = [this] { return ActiveForm() != nullptr; };
    state.statusBarVisible = [this] { return statusBar()->isVisible(); };
    state.boardInFront = [this] {
        const QWidget *front = ActiveForm();
        return front && front->objectName() == QLatin1String("frmHotel");
    };
    m_bars = new CmdBars(this, state);
    connect(m_bars, &CmdBars::Execute, this, &frmMain::onExecute);
    // The base data (members' grades, goods, staff, ...) as the navigator's page 基本资料
    // holds them, beside the tools.
    NavMenu::Add(menuBar(), QStringLiteral("基本资料(&B)"), NavMenu::kBaseDataPage, Cmd::PopupTools);
    connect(m_mdi, &QMdiArea::subWindowActivated, m_bars, &CmdBars::UpdateControls);

    // Status panels: 1 text (stretching), 2 support line, 3 edition, 4 location, operator,
    // 5 date, 6 time.
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("sbStatusBar"));
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        m_panels << l;
    }
    m_panels[0]->setText(QStringLiteral("就绪..."));
    sb->addWidget(m_panels[0], 1);
    m_panels[1]->setFixedWidth(TwipsToPixels(2540));
    sb->addPermanentWidget(m_panels[1]);
    m_panels[2]->setMinimumWidth(TwipsToPixels(2646));
    sb->addPermanentWidget(m_panels[2]);
    m_panels[3]->setMinimumWidth(TwipsToPixels(5292));
    sb->addPermanentWidget(m_panels[3]);
    m_operator = new QLabel(this);
    m_operator->setObjectName(QStringLiteral("panelOperator"));
    sb->addPermanentWidget(m_operator);
    m_panels[4]->setMinimumWidth(TwipsToPixels(1400));
    sb->addPermanentWidget(m_panels[4]);
    m_panels[5]->setMinimumWidth(TwipsToPixels(882));
    sb->addPermanentWidget(m_panels[5]);
    m_progress = new QProgressBar(sb);
    m_progress->setObjectName(QStringLiteral("pgbProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->hide();

    m_panels[0]->setText(QStringLiteral("F5结账"));
    setWindowTitle(AppInfo::Title());
    InitMenuTheme();
    InitToolBarTherme(gRun().ShowIconSize);

    QString support = QStringLiteral("技术支持电话：") + gShell().Mobile;
    if (!gShell().QQ.isEmpty())
        support += QStringLiteral(" QQ:") + gShell().QQ;
    m_panels[1]->setText(support);
    m_panels[1]->setFixedWidth(TwipsToPixels(150 * int(support.size())));
    ShowOperator();

    m_timUpdate = new QTimer(this);
    m_timUpdate->setInterval(1000);
    connect(m_timUpdate, &QTimer::timeout, this, &frmMain::timUpdate_Timer);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmMain::updateClock);
    m_clock->start();
    updateClock();

    m_loginCheck = new QTimer(this);
    m_loginCheck->setInterval(60 * 1000);
    connect(m_loginCheck, &QTimer::timeout, this, [this] {
        if (SingleLoginTimerTick())
            return;
        UnLoadMe = 1;
        m_closing = true;
        QCoreApplication::exit(0);
    });
    m_loginCheck->start();
}

frmMain::~frmMain()
{
    // The workspace hides its windows while the main window is taken apart: its activation
    // signal must no longer reach the command bars' update rules, which read this window.
    if (m_mdi && m_bars)
        disconnect(m_mdi, nullptr, m_bars, nullptr);
}

// ---------------------------------------------------------------------------------------
// Progress display

void frmMain::placeProgressBar()
{
    m_progress->setGeometry(m_panels[1]->x(), 0, m_panels[1]->width(), statusBar()->height());
    statusBar()->show();
}

void frmMain::SetProgressOn(const QString &strProg)
{
    m_panels[0]->setText(strProg);
    placeProgressBar();
    m_progress->setValue(0);
    m_progress->show();
    m_progress->raise();
    DoEvents();
}

void frmMain::SetProgressOff(const QString &)
{
    m_panels[0]->setText(QString());
    m_progress->hide();
}

void frmMain::SetProgressCaption(const QString &) {}

void frmMain::SetProgressValue(int lngProg)
{
    if (lngProg > 99)
        m_progress->setValue(100);
    else if (lngProg >= 0)
        m_progress->setValue(lngProg);
}

void frmMain::SetProgressStep(int lngStep)
{
    const int sum = m_progress->value() + lngStep;
    m_progress->setValue(sum >= 100 ? 100 : qMax(0, sum));
}

int frmMain::GetProgressValue() const { return m_progress->value(); }
bool frmMain::ProgressVisible() const { return !m_progress->isHidden(); }
void frmMain::DoEvents() { QCoreApplication::processEvents(); }

void frmMain::SetWaitPointer(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------
// Windows

QMdiSubWindow *frmMain::AddChildWindow(QWidget *w)
{
    if (!w)
        return nullptr;
    QMdiSubWindow *sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself (its own 退出) takes its tab with it. Queued: a tab that
    // goes first takes the window down with it and the connection with itself.
    connect(w, &QObject::destroyed, sub, [sub] { sub->close(); }, Qt::QueuedConnection);
    sub->show();
    sub->showMaximized();
    BringForward(sub);
    return sub;
}

void frmMain::BringForward(QMdiSubWindow *sub)
{
    // A window just opened is the one the user works in next: its tab comes to the front
    // and the keyboard goes into it, so that its own keys (F8 and the like) act at once
    // instead of going on to the window the command came from.
    m_mdi->setActiveSubWindow(sub);
    QWidget *w = sub->widget();
    if (!w || w->isAncestorOf(QApplication::focusWidget()))
        return;
    QWidget *first = w->focusWidget();
    for (QWidget *next = w->nextInFocusChain(); !first && next && next != w; next = next->nextInFocusChain())
        if (w->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(w))
            first = next;
    (first ? first : w)->setFocus(Qt::OtherFocusReason);
}

QList<QWidget *> frmMain::LoadedForms() const
{
    QList<QWidget *> out;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            out << sub->widget();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || qobject_cast<QMenu *>(w) || w->objectName().isEmpty() || !w->isWindow())
            continue;
        out << w;
    }
    return out;
}

QWidget *frmMain::ActiveForm() const
{
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

QWidget *frmMain::GetActiveDoc() const
{
    // The free list windows are the same record window under the picker's name: the main
    // window's record commands reach them as well.
    QWidget *active = ActiveForm();
    return active && (active->objectName() == QLatin1String("frmDocument") ||
                      active->objectName() == QLatin1String("dlgCustomer"))
               ? active
               : nullptr;
}

QWidget *frmMain::GetActiveDocEx(int lngSoftID) const
{
    for (QWidget *w : LoadedForms())
        if (w->objectName() == QLatin1String("frmDocument") && w->property("SoftID").toInt() == lngSoftID)
            return w;
    return nullptr;
}

QWidget *frmMain::GetActiveFormByName(const QString &SName) const
{
    for (QWidget *w : LoadedForms())
        if (w->objectName() == SName)
            return w;
    return nullptr;
}

bool frmMain::CloseActiveWindow()
{
    QWidget *w = GetActiveDoc();
    if (!w)
        w = ActiveForm();
    // The window goes with its workspace frame: an empty frame would stay behind otherwise.
    return CloseChildWindow(w);
}

bool frmMain::OpenModule(int softId) { return OpenFile(softId); }

void frmMain::SetStatusText(const QString &text) { m_panels[0]->setText(text); }

bool frmMain::CloseChildWindow(QWidget *w) { return MainWindow::CloseWindow(w); }

// ---------------------------------------------------------------------------------------
// Account set and module window

void frmMain::NoteAccountSetOpened() { m_accountSetOpened = true; }

bool frmMain::OpenFile()
{
    int id = 0;
    return OpenFile(id);
}

bool frmMain::OpenFile(int &lngSoftID)
{
    if (lngSoftID == 0)
        lngSoftID = gSoftID;

    if (gRun().RunInfo == 1) {
        if (QWidget *doc = GetActiveDocEx(lngSoftID)) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
                m_mdi->setActiveSubWindow(sub);
            doc->raise();
            return false;
        }
    }

    const bool setChosen = m_accountSetOpened;
    m_accountSetOpened = false;
    if (setChosen) {
        // The account-set window connected the set and asked the login: keep both.
        if (gDbAdo && DBType == 0)
            DBSource = gDbAdo->DataSource();
        mbLoggedIn = true;
    } else if (DBType == 0 && !mbLoggedIn) {
        DBPwd.clear();
        if (gDbAdo && gDbAdo->IsOpen() && !gDbAdo->DataSource().isEmpty()) {
            // A change of operator reconnects the set that is open, never the default file.
            DBSource = gDbAdo->DataSource();
        } else {
            QString error;
            const QString work = PrepareWorkAccountFile(&error);
            if (work.isEmpty()) {
                MsgBox(error, MsgService::OKOnly, MsgService::Critical);
                endProgram(error);
            }
            DBSource = work;
        }
        if (!DBAdoConnect(gDbAdo))
            endProgram(QStringLiteral("account set not connected"));
        const LoginOutcome login = AskLogin(this);
        if (login.Modal != 1)
            endProgram(QStringLiteral("no login"));
        TakeOperator(login);
        mbLoggedIn = true;
    }

    if (!gDbAdo || !gDbAdo->IsOpen()) {
        // The account set was closed meanwhile (compacted, restored): nothing to load.
        MsgBox(QStringLiteral("没有打开帐套，请先打开帐套！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }

    const ShellHooks &h = gShellHooks();
    if (!InitSysComboList(*gDbAdo)) {
        // The rest of the system data loaded: the program goes on, but the drop-down lists
        // that read the definitions stay empty until the account set is repaired.
        MsgBox(QStringLiteral("读取帐套的下拉列表定义失败（详见错误日志），部分下拉列表将为空。"), MsgService::OKOnly,
               MsgService::Exclamation);
    }
    InitUserRights(0);
    InitGridColorDispFromDB();
    if (h.InitYHType)
        h.InitYHType();
    mbLoggedIn = true;

    ShowAccountSet();
    ShowOperator();

    const WindowOpeners &windows = gOpeners();
    if (IsHotelModule(lngSoftID)) {
        if (windows.frontDesk.Board)
            AddChildWindow(windows.frontDesk.Board(m_mdi));
        if (h.InitRateList)
            h.InitRateList();
    } else if (lngSoftID == 0) {
        endProgram(QStringLiteral("module id 0"));
    } else if (!GetActiveDocEx(lngSoftID) && windows.documents.Document) {
        QWidget *doc = windows.documents.Document(lngSoftID, m_mdi);
        if (doc) {
            doc->setProperty("SoftID", lngSoftID);
            AddChildWindow(doc);
        }
    }

    // The navigation pane: its groups open the module windows of the other modules.
    CreateNavigationPane();
    AddLoginLog();
    m_timUpdate->start();
    m_bars->UpdateControls();
    return true;
}

// ---------------------------------------------------------------------------------------
// Status bar and command bars

void frmMain::ShowAccountSet()
{
    if (!gDbAdo || !gDbAdo->IsOpen()) {
        m_panels[2]->clear();
        m_panels[3]->setText(QStringLiteral("没有打开帐套"));
        setWindowTitle(AppInfo::Title());
        return;
    }
    if (gDbAdo->DbKind() == DbAdo::KindServer) {
        m_panels[2]->setText(QStringLiteral("网络版"));
        m_panels[3]->setText(QStringLiteral("数据库服务器:") + gDbAdo->DataSource() + QStringLiteral("  数据库:") +
                             gDbAdo->DatabaseName());
    } else {
        m_panels[2]->setText(QStringLiteral("单机版"));
        m_panels[3]->setText(gDbAdo->DataSource());
    }
    const QString set = gShell().DBChineseName.trimmed();
    setWindowTitle(set.isEmpty() ? AppInfo::Title() : AppInfo::Title() + QStringLiteral(" - ") + set);
}

QLabel *frmMain::StatusPanel(int panel) const { return m_panels.value(panel - 1); }

QString frmMain::StatusPanelText(int panel) const
{
    QLabel *l = StatusPanel(panel);
    return l ? l->text() : QString();
}

QString frmMain::OperatorText() const { return m_operator->text(); }

void frmMain::ShowOperator() { m_operator->setText(QStringLiteral("当前用户：") + gRun().OperatorName); }

void frmMain::updateClock()
{
    const QDateTime now = Clock::Now();
    m_panels[4]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_panels[5]->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void frmMain::InitMenuTheme() { m_bars->InitMenuTheme(); }
void frmMain::InitToolBarTherme(int lShowIconSize) { m_bars->InitToolBarTherme(lShowIconSize); }

void frmMain::onExecute(int id, const QString &caption)
{
    try {
        CmdBars_Execute(*this, id, caption);
    } catch (const ProgramEndRequested &e) {
        EndRun(QStringLiteral("frmMain"), QStringLiteral("CmdBars_Execute"), id, e.Reason());
        return;
    }
    emit CommandExecuted(id, caption);
}

void frmMain::EndRun(const QString &source, const QString &procedure, int id, const QString &reason)
{
    WriteErrLog(source, procedure, QString::number(id), reason);
    UnLoadMe = 1;
    m_closing = true;
    QCoreApplication::exit(0);
}

QDockWidget *frmMain::CreateNavigationPane()
{
    // A cashier may close it to give the board the whole width; opening an account set shows
    // it again, as no menu command does.
    if (auto *dock = findChild<QDockWidget *>(QStringLiteral("pane2"))) {
        dock->show();
        return dock;
    }
    auto *dock = new QDockWidget(QStringLiteral("导航"), this);
    dock->setObjectName(QStringLiteral("pane2"));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                      | QDockWidget::DockWidgetFloatable);
    dock->setWidget(new paneDoc(dock));
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Narrow enough to leave the board its columns; the group buttons still read whole.
    resizeDocks({dock}, {170}, Qt::Horizontal);
    return dock;
}

// ---------------------------------------------------------------------------------------
// Timer and exit

bool frmMain::UpdateTimerActive() const { return m_timUpdate->isActive(); }

void frmMain::timUpdate_Timer()
{
    ++m_ticks;
    const RunValues &s = gRun();
    const ShellHooks &h = gShellHooks();
    if (s.ShowRemind == 1 && m_ticks == 1) {
        if (h.ShowRemind)
            h.ShowRemind();
        return;
    }
    // "RemindMinutes" counts minutes of one-second ticks.
    if (s.ShowRemindMinutesFlag == 1 && s.RemindMinutes > 0 && m_ticks > 1 && m_ticks % (s.RemindMinutes * 60) == 0) {
        if (h.ShowRemind)
            h.ShowRemind();
    }
    if (m_ticks == 3) {
        bool ok = false;
        const QDateTime shown = CDate(ReadSetting(QStringLiteral("ShowDate"), QStringLiteral("2010-10-01")), &ok);
        const QDate today = Clock::Now().date();
        if (!ok || shown.date() != today) {
            if (!gShell().URL.trimmed().isEmpty())
                GoWebURL(gShell().URL);
            WriteSetting(QStringLiteral("ShowDate"), today.toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
}

bool frmMain::closeChildren()
{
    // Every window closes through its own close, which asks about its changes. The newest
    // goes first (the board, opened with the account set, goes last), and the first window
    // that stays open stops the quit: the windows after it are neither asked nor closed.
    QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (!(*it)->close())
            return false;
    QList<QPointer<QWidget>> tops;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != this && t->isVisible() && !qobject_cast<QMenu *>(t))
            tops << t;
    for (const QPointer<QWidget> &w : tops)
        if (w && !w->close() && !w->objectName().isEmpty())
            return false;
    return true;
}

void frmMain::unloadSteps()
{
    SaveFormPos(this);
    m_bars->SaveToolBarLayout();
    if (CardReaderPresent() && gShellHooks().CloseICCardReader)
        gShellHooks().CloseICCardReader();
}

void frmMain::closeEvent(QCloseEvent *e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    if (MsgBox(QStringLiteral("确定要退出系统吗？"), MsgService::OKCancel, MsgService::Question) != MsgService::OK) {
        e->ignore();
        return;
    }
    UnLoadMe = 1;
    if (!closeChildren()) {
        // A window refused to close (a changed bill kept open): the program goes on.
        UnLoadMe = 0;
        e->ignore();
        return;
    }
    SetLoginResult(gRun().OperatorName, 0);
    if (gShellHooks().AddLogInfoEx)
        gShellHooks().AddLogInfoEx(QStringLiteral("LoginOut"), QStringLiteral("退出登陆"), QStringLiteral("退出"), false);
    unloadSteps();
    m_timUpdate->stop();
    m_closing = true;
    e->accept();
}
