#pragma once
// The walk over the program as it ships: the program's own wiring, the shipped configuration
// and a new account set, logged in as Admin. A walk runs commands (Run) and, in every window a
// command opens, the window's own commands: each toolbar button and menu entry, and each entry
// of the context menu of every grid, tree, list and tab strip (a right-button press). Message
// boxes and modal dialogs get the cancelling answer; each window is closed child first, and
// once more owner first with its children still open. Per command it records what happened;
// Check() fails on an error box, on "not available" outside kNotAvailable, and a crash or a
// sanitizer report ends the run with the command that was running.

#include "AppInfo.h"
#include "CmdBars.h"
#include "MainCommands.h"
#include "MsgService.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "WindowOpeners.h"
#include "Wiring.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "clsLogin.h"
#include "dlgCommand.h"
#include "mdlNav.h"
#include "mdlFile.h"
#include "mdlSystem.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <signal.h>
#include <cstdio>
#include <deque>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace Walk
{
// The commands that say that they are not available in this version: README.md's "What it
// doesn't do" names each. A caption here that the README does not name fails the walk, as
// does any other command that says so.
inline const QStringList kNotAvailable = {
    QStringLiteral("在线更新"),   // online update
    QStringLiteral("财务管理"),   // the finance window
    QStringLiteral("发送通知信息"),  // module list windows: notifications
};

// Windows that may not open on a new account set, by their error text. Every list and
// dictionary a window asks for is shipped, so none is left: any window that fails to open
// fails the walk.
inline const QStringList kKnownOpenFailures = {};

// Commands the walk leaves out: they end the run, replace the account set or wait for a
// person (each has its own tests).
inline const QSet<int> kMainSkipped = {57601, 57602, 57665, 1188};

inline const QString kNotAvailableTail = QStringLiteral("此功能在当前版本中不可用。");

// What the walk is doing, for the crash report.
inline QByteArray &Current()
{
    static QByteArray c;
    return c;
}
inline void ReportCurrent()
{
    std::fprintf(stderr, "\n*** walk: ended while running: %s\n", Current().constData());
    std::fflush(stderr);
}

inline struct sigaction *Previous()
{
    static struct sigaction previous[32] = {};
    return previous;
}

inline QtMessageHandler &PreviousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

struct Row
{
    QString where;
    QString command;
    QStringList opened;    // windows (modal ones marked)
    QStringList messages;  // message boxes: icon and text
    QStringList notAvailable;
    QStringList errors;    // error boxes
    QStringList leftBehind;
    QStringList notes;
};

// The cancelling answer to every message; the texts go to the row being recorded.
class Messages : public MsgService
{
public:
    Messages() : m_previous(&MsgService::Instance()) { MsgService::Install(this); }
    ~Messages() override { MsgService::Install(m_previous); }
    Row *row = nullptr;
    bool closing = false;  // a window being closed: its question is answered "do not save"
    bool yesToClose = false;
    int Show(const QString &text, int buttons, int icon, const QString &) override
    {
        if (row) {
            if (text.endsWith(kNotAvailableTail))
                row->notAvailable << text;
            else if (icon == Critical || text.startsWith(QStringLiteral("不能打开窗口：")))
                row->errors << text;
            else
                row->messages << text;
        }
        switch (buttons) {
        case OKCancel: return closing ? OK : Cancel;
        case YesNoCancel: return closing ? No : Cancel;
        case YesNo: return yesToClose ? Yes : No;
        default: return OK;
        }
    }
    bool Input(const QString &prompt, const QString &, QString &) override
    {
        if (row)
            row->messages << QStringLiteral("input: ") + prompt;
        return false;
    }

private:
    MsgService *m_previous;
};

inline QString nameOf(const QWidget *w)
{
    if (!w)
        return QString();
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() || w->objectName() == cls ? cls : cls + QLatin1Char('/') + w->objectName();
}

inline QString plain(QString caption)
{
    static const QRegularExpression accel(QStringLiteral("\\(&.\\)"));
    caption.remove(accel);
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

class Harness
{
public:
    explicit Harness(int kind) : m_db(kind)
    {
        if (!m_db.Ready())
            return;
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(&ReportCurrent);
#endif
        // A crash names the command first, then goes on to the test library's report.
        struct sigaction act = {};
        act.sa_handler = [](int s) {
            ReportCurrent();
            sigaction(s, &Previous()[s], nullptr);
            raise(s);
        };
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            sigaction(sig, &act, &Previous()[sig]);
        m_handlers = true;
        // The offscreen platform's notes on raise() and the like would use up the test
        // library's allowance of messages before the walk's table is printed.
        PreviousHandler() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
                return;
            PreviousHandler()(type, context, text);
        });
        m_engine = kind == TestDb::Local ? QStringLiteral("sqlite") : QStringLiteral("postgres");
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        WireApplication();
        // The real check of the new account set's administrator, who has no password.
        SetLoginPrompt([](QWidget *) {
            LoginOutcome o;
            const LoginCheck c = LoginLogic::CheckLogin(*gDbAdo, QStringLiteral("Admin"), QString());
            if (c.result != LoginCheck::Ok)
                return o;
            o.Modal = 1;
            o.mstrUserName = c.name;
            o.mstrUserPwd = c.pwd;
            o.mlngLoginID = c.loginId;
            return o;
        });
        // The report templates the installation ships beside the program, as installdb puts them.
        TestEnv::CopyTree(QFileInfo(qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/../bin/Report")).absoluteFilePath(),
                 AppInfo::ProgramFolder() + QStringLiteral("/Report"));
        // The folders of the installation (reports, work files) as the start-up reads them.
        LoadSysSetting();
        m_msgs = std::make_unique<Messages>();
        qApp->installEventFilter(&m_filter);
        m_filter.onShow = [this](QWidget *w) { shown(w); };
        m_main = std::make_unique<frmMain>();
        m_main->show();
        if (!QTest::qWaitForWindowExposed(m_main.get()))
            return;
        // The account set the fixture opened, logged in as the shipped administrator, with the
        // front desk's board, as the program starts on the front-desk module.
        const LoginOutcome login = AskLogin(m_main.get());
        if (login.Modal != 1)
            return;
        TakeOperator(login);
        m_main->NoteAccountSetOpened();
        int soft = 27;
        m_main->OpenFile(soft);
        settle();
        m_ready = gRun().OperatorName == QStringLiteral("Admin");
    }
    ~Harness()
    {
        if (PreviousHandler())
            qInstallMessageHandler(PreviousHandler());
        PreviousHandler() = nullptr;
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            if (m_handlers)
                sigaction(sig, &Previous()[sig], nullptr);
        qApp->removeEventFilter(&m_filter);
        m_filter.onShow = nullptr;
        if (m_main) {
            m_main->UnLoadMe = 1;
            for (QMdiSubWindow *sub : m_main->Workspace()->subWindowList())
                delete sub;
            closeStrays(nullptr);
        }
        m_main.reset();
        m_msgs.reset();
        SetLoginPrompt(nullptr);
    }

    bool Ready() const { return m_ready; }
    TestDb &Db() { return m_db; }
    frmMain &Main() { return *m_main; }
    const std::deque<Row> &Rows() const { return m_rows; }

    // Runs one command with its windows walked and closed; except: windows that stay open
    // by design (the navigator the command came from, the board).
    void Run(const QString &where, const QString &command, const std::function<void()> &trigger,
             const QList<QWidget *> &keep = {})
    {
        m_rows.push_back(Row{where, command, {}, {}, {}, {}, {}, {}});
        Row &row = m_rows.back();
        m_msgs->row = &row;
        Current() = (m_engine + QLatin1Char(' ') + where + QLatin1Char(' ') + command).toUtf8();
        const QList<QPointer<QWidget>> before = windows();
        try {
            trigger();
        } catch (const std::exception &e) {
            row.errors << QStringLiteral("exception: ") + QString::fromUtf8(e.what());
        }
        settle();
        const QList<QPointer<QWidget>> opened = newWindows(before, keep);
        for (const QPointer<QWidget> &w : opened)
            if (w) {
                row.opened << nameOf(w);
                walkWindow(w, row, 0, keep);
            }
        for (const QPointer<QWidget> &w : opened)
            closeWindow(w, row);
        m_msgs->row = nullptr;
    }

    // Walks a window that is already open (the board) as if a command had opened it; it
    // is closed last, owner first.
    void WalkOpen(const QString &where, QWidget *w)
    {
        m_rows.push_back(Row{where, nameOf(w), {nameOf(w)}, {}, {}, {}, {}, {}});
        Row &row = m_rows.back();
        m_msgs->row = &row;
        Current() = (m_engine + QLatin1Char(' ') + where).toUtf8();
        walkWindow(w, row, 0, {});
        m_msgs->row = nullptr;
    }

    // A remark on the command being run.
    void Note(const QString &text)
    {
        if (m_msgs->row)
            m_msgs->row->notes << text;
    }

    // The board the login opened.
    QWidget *Board() const { return m_main->GetActiveFormByName(QStringLiteral("frmHotel")); }

    // The main window's commands that act on the window in front.
    void SetPassOnCommands(const QList<QPair<int, QString>> &ids) { m_passOn = ids; }

    // Prints the table and checks it; readme is README.md of the sources.
    QStringList Check() const
    {
        QStringList failures;
        const QString readme = readmeList();
        if (readme.isEmpty())
            failures << QStringLiteral("README.md: no section \"What it doesn't do\"");
        for (const QString &caption : kNotAvailable)
            if (!readme.contains(caption))
                failures << QStringLiteral("not available %1: not named in README.md").arg(caption);
        for (const Row &r : m_rows) {
            for (const QString &text : r.notAvailable) {
                bool listed = false;
                for (const QString &caption : kNotAvailable)
                    listed = listed || text.startsWith(QStringLiteral("“") + caption + QStringLiteral("”"));
                if (!listed)
                    failures << r.where + QLatin1Char(' ') + r.command + QStringLiteral(": ") + text;
            }
            for (const QString &text : r.errors)
                if (!kKnownOpenFailures.contains(text))
                    failures << r.where + QLatin1Char(' ') + r.command + QStringLiteral(": error box: ") + text;
        }
        return failures;
    }

    void Print() const
    {
        qInfo().noquote() << QStringLiteral("| engine | where | command | opened | not available | error boxes | "
                                            "messages | left behind | notes |");
        qInfo().noquote() << QStringLiteral("|---|---|---|---|---|---|---|---|---|");
        const auto cell = [](const QStringList &l) {
            QStringList out;
            for (QString s : l)
                out << s.replace(QLatin1Char('|'), QLatin1Char('/')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return out.join(QStringLiteral("; "));
        };
        for (const Row &r : m_rows)
            qInfo().noquote() << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                                     .arg(m_engine, r.where, r.command, cell(r.opened), cell(r.notAvailable),
                                          cell(r.errors), cell(r.messages), cell(r.leftBehind), cell(r.notes));
    }

    // Lets queued events, deferred deletes and short timers run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

private:
    // Shows of modal dialogs and popup menus, seen as they happen.
    struct ShowFilter : QObject
    {
        std::function<void(QWidget *)> onShow;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->isWidgetType() && onShow) {
                auto *w = static_cast<QWidget *>(o);
                if (w->isWindow())
                    onShow(w);
            }
            return false;
        }
    };

    void shown(QWidget *w)
    {
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            if (qobject_cast<QMenu *>(menu->parentWidget()))
                return;  // a submenu: its entries are not walked
            QTimer::singleShot(0, menu, [this, menu] { menuShown(menu); });
            return;
        }
        if (!w->isModal() && w->windowModality() == Qt::NonModal)
            return;
        QTimer::singleShot(0, w, [this, w] { modalShown(w); });
    }

    void menuShown(QMenu *menu)
    {
        if (!menu->isVisible())
            return;
        m_menuSeen = true;
        m_menuEntries.clear();
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                m_menuEntries << (a->menu() ? QString() : plain(a->text()));
        QAction *chosen = nullptr;
        if (m_menuChoice >= 0) {
            int i = -1;
            for (QAction *a : menu->actions())
                if (!a->isSeparator() && a->isVisible() && ++i == m_menuChoice)
                    chosen = a;
        }
        m_menuChoice = -1;
        if (chosen && chosen->isEnabled() && !chosen->menu()) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    }

    void modalShown(QWidget *w)
    {
        if (!w->isVisible())
            return;
        Row *row = m_msgs->row;
        if (row)
            row->opened << nameOf(w) + QStringLiteral(" (modal)");
        // A modal window is walked too, once per kind and not inside another modal walk.
        const QString name = nameOf(w);
        if (!m_walked.contains(kindOf(w)) && m_modalDepth == 0 && row) {
            ++m_modalDepth;
            walkWindow(w, *row, 1, {});
            --m_modalDepth;
        }
        if (!w->isVisible())
            return;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
        if (w->isVisible())
            w->hide();
    }

    // Every window of the run but the main window: the workspace's windows and the
    // top-level ones shown.
    QList<QPointer<QWidget>> windows() const
    {
        QList<QPointer<QWidget>> out;
        for (QMdiSubWindow *sub : m_main->Workspace()->subWindowList())
            if (sub->widget())
                out << sub->widget();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_main.get() && w->isVisible() && !qobject_cast<QMenu *>(w) &&
                w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
                out << w;
        return out;
    }
    QList<QPointer<QWidget>> newWindows(const QList<QPointer<QWidget>> &before, const QList<QWidget *> &keep) const
    {
        QList<QPointer<QWidget>> out;
        for (const QPointer<QWidget> &w : windows())
            if (w && !before.contains(w) && !keep.contains(w.data()))
                out << w;
        return out;
    }

    void activate(QWidget *w)
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            m_main->Workspace()->setActiveSubWindow(sub);
        else
            w->activateWindow();
        w->raise();
    }

    struct Target
    {
        QString what;
        std::function<void()> act;
    };

    // The right-button press on a view's first cell (or its middle), or on a tab; a
    // context-menu event when the press showed no menu. choice: the entry to pick, -1 none.
    void rightPress(QWidget *target, int choice)
    {
        QWidget *at = target;
        QPoint p = target->rect().center();
        if (auto *view = qobject_cast<QAbstractItemView *>(target)) {
            at = view->viewport();
            p = at->rect().center();
            if (QAbstractItemModel *m = view->model(); m && m->rowCount() > 0 && m->columnCount() > 0) {
                const QRect r = view->visualRect(m->index(0, 0));
                if (r.isValid() && at->rect().contains(r.center()))
                    p = r.center();
            }
        } else if (auto *tabs = qobject_cast<QTabBar *>(target); tabs && tabs->count() > 0) {
            p = tabs->tabRect(tabs->currentIndex() >= 0 ? tabs->currentIndex() : 0).center();
        }
        QPointer<QWidget> guard = at;
        m_menuSeen = false;
        m_menuChoice = choice;
        QTest::mousePress(at, Qt::RightButton, {}, p);
        if (guard)
            QTest::mouseRelease(at, Qt::RightButton, {}, p);
        settle();
        if (!m_menuSeen && guard) {
            QContextMenuEvent ev(QContextMenuEvent::Mouse, p, at->mapToGlobal(p));
            QApplication::sendEvent(at, &ev);
            settle();
        }
        m_menuChoice = -1;
    }

    // The window's own commands.
    QList<Target> targets(QWidget *w)
    {
        QList<Target> out;
        static const QStringList closers = {QStringLiteral("退出"), QStringLiteral("关闭"), QStringLiteral("返回"),
                                            QStringLiteral("取消")};
        const auto addAction = [&](QAction *a, const QString &where) {
            if (a->isSeparator() || !a->isVisible() || a->menu())
                return;
            const QString text = plain(a->text());
            if (text.isEmpty() || closers.contains(text))
                return;  // closing is walked by itself
            QPointer<QAction> guard = a;
            out << Target{where + text, [this, guard] {
                              if (guard && guard->isEnabled())
                                  guard->trigger();
                              else if (m_msgs->row)
                                  m_msgs->row->notes << QStringLiteral("disabled");
                          }};
        };
        for (QToolBar *tb : w->findChildren<QToolBar *>())
            if (tb->isVisibleTo(w))
                for (QAction *a : tb->actions())
                    addAction(a, QStringLiteral("toolbar "));
        // Tool buttons of their own (with or without a drop-down): the click, then each entry.
        for (QToolButton *b : w->findChildren<QToolButton *>()) {
            if (b->defaultAction() || !b->isVisibleTo(w) || qobject_cast<QTabBar *>(b->parentWidget()))
                continue;
            const QString text = plain(b->text().isEmpty() ? b->toolTip() : b->text());
            if (text.isEmpty() || closers.contains(text))
                continue;
            QPointer<QToolButton> guard = b;
            out << Target{QStringLiteral("button ") + text, [guard] {
                              if (guard && guard->isEnabled())
                                  guard->click();
                          }};
            if (b->menu())
                for (QAction *a : b->menu()->actions())
                    addAction(a, QStringLiteral("button ") + text + QLatin1Char('/'));
        }
        std::function<void(QMenu *, const QString &)> fromMenu = [&](QMenu *m, const QString &where) {
            for (QAction *a : m->actions()) {
                if (a->menu())
                    fromMenu(a->menu(), where + plain(a->text()) + QLatin1Char('/'));
                else
                    addAction(a, where);
            }
        };
        for (QMenuBar *mb : w->findChildren<QMenuBar *>())
            for (QAction *a : mb->actions())
                if (a->menu())
                    fromMenu(a->menu(), QStringLiteral("menu ") + plain(a->text()) + QLatin1Char('/'));
        // The context menus: probed once, then each entry picked by a press of its own.
        QList<QWidget *> pressable;
        for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>())
            if (v->isVisibleTo(w) && !qobject_cast<QMenu *>(v->window()))
                pressable << v;
        for (QTabBar *t : w->findChildren<QTabBar *>())
            if (t->isVisibleTo(w) && t->count() > 1 && !qobject_cast<QMdiArea *>(t->parentWidget()))
                pressable << t;
        for (QWidget *p : pressable) {
            QPointer<QWidget> guard = p;
            const QString where = QStringLiteral("context ") + nameOf(p) + QLatin1Char(' ');
            rightPress(p, -1);
            if (!m_menuSeen || !guard)
                continue;
            const QStringList entries = m_menuEntries;
            for (int i = 0; i < entries.size(); ++i)
                if (!entries.at(i).isEmpty() && !closers.contains(entries.at(i)))
                    out << Target{where + entries.at(i), [this, guard, i] {
                                      if (guard)
                                          rightPress(guard, i);
                                  }};
        }
        // The main window's commands for the window in front.
        if (qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            for (const auto &passOn : m_passOn) {
                const auto id = passOn.first;
                const auto caption = passOn.second;
                out << Target{QStringLiteral("main ") + caption, [this, w, id, caption] {
                                  activate(w);
                                  for (QAction *a : m_main->findChildren<QAction *>())
                                      if (a->objectName() == QString::number(id) && !a->menu()) {
                                          a->trigger();
                                          return;
                                      }
                              }};
            }
        return out;
    }

    // The kind of a window: its class and name with the captions of its toolbars and menus
    // (and a record list's title), so that one window class in another role (a bill type,
    // the print window's design page, another list) is walked again.
    static QString kindOf(QWidget *w)
    {
        QStringList captions;
        for (QToolBar *tb : w->findChildren<QToolBar *>())
            if (tb->isVisibleTo(w))
                for (QAction *a : tb->actions())
                    if (a->isVisible())
                        captions << a->text();
        for (QMenuBar *mb : w->findChildren<QMenuBar *>())
            for (QAction *a : mb->actions())
                captions << a->text();
        // The record lists share one window class; their menus differ by list.
        if (w->inherits("frmDocument"))
            captions << w->windowTitle();
        return nameOf(w) + QLatin1Char(' ') + captions.join(QLatin1Char(','));
    }

    // Walks the window's commands once per kind of window (depth 0: a command's window,
    // 1: a window one of its commands opened).
    void walkWindow(QPointer<QWidget> w, Row &parent, int depth, const QList<QWidget *> &keep)
    {
        const QString name = nameOf(w);
        if (!w || m_walked.contains(kindOf(w)))
            return;
        m_walked.insert(kindOf(w));
        parent.notes << QStringLiteral("walked ") + name;
        activate(w);
        const QList<Target> all = targets(w);
        QList<Target> openers;
        for (const Target &t : all) {
            if (!w)
                break;
            m_rows.push_back(Row{parent.where + QStringLiteral(" > ") + name, t.what, {}, {}, {}, {}, {}, {}});
            Row &row = m_rows.back();
            Row *saved = m_msgs->row;
            m_msgs->row = &row;
            const QByteArray savedCurrent = Current();
            Current() = savedCurrent + " > " + name.toUtf8() + ' ' + t.what.toUtf8();
            QList<QPointer<QWidget>> before = windows();
            before << w;
            activate(w);
            t.act();
            settle();
            const QList<QPointer<QWidget>> children = newWindows(before, keep);
            for (const QPointer<QWidget> &c : children)
                if (c) {
                    row.opened << nameOf(c);
                    if (depth == 0)
                        walkWindow(c, row, 1, keep);
                }
            bool ownerFirst = false;
            for (const QPointer<QWidget> &c : children) {
                ownerFirst = ownerFirst || c;
                closeWindow(c, row);  // child first
            }
            if (!w)
                row.notes << QStringLiteral("closed its window");
            if (ownerFirst && depth == 0)
                openers << t;
            Current() = savedCurrent;
            m_msgs->row = saved;
        }
        if (openers.isEmpty() || !w || depth > 0)
            return;
        // Owner first: the children opened again and left open while their owner closes;
        // then each is used (OK) and closed.
        m_rows.push_back(Row{parent.where + QStringLiteral(" > ") + name, QStringLiteral("owner first"), {}, {}, {}, {}, {}, {}});
        Row &row = m_rows.back();
        Row *saved = m_msgs->row;
        m_msgs->row = &row;
        const QByteArray savedCurrent = Current();
        Current() = savedCurrent + " > " + name.toUtf8() + " owner first";
        QList<QPointer<QWidget>> before = windows();
        QList<QPointer<QWidget>> children;
        for (const Target &t : openers) {
            if (!w)
                break;
            activate(w);
            t.act();
            settle();
            for (const QPointer<QWidget> &c : newWindows(before, keep))
                if (c && c != w && !children.contains(c))
                    children << c;
            before = windows();
        }
        for (const QPointer<QWidget> &c : children)
            if (c)
                row.opened << nameOf(c);
        closeWindow(w, row);
        for (const QPointer<QWidget> &c : children) {
            if (!c)
                continue;
            confirm(c);
            settle();
            closeWindow(c, row);
        }
        Current() = savedCurrent;
        m_msgs->row = saved;
    }

    // The user's OK on a window: its 确定 or 应用 button, else the dialog's accept.
    static void confirm(QWidget *w)
    {
        static const QStringList oks = {QStringLiteral("确定"), QStringLiteral("应用")};
        for (QAction *a : w->findChildren<QAction *>())
            if (oks.contains(plain(a->text())) && a->isEnabled()) {
                a->trigger();
                return;
            }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (oks.contains(plain(b->text())) && b->isEnabled() && b->isVisibleTo(w)) {
                b->click();
                return;
            }
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->accept();
    }

    // Closes a window as its user would; a window that refuses even with "do not save" and
    // "yes" is left behind (recorded) and deleted.
    void closeWindow(const QPointer<QWidget> &w, Row &row)
    {
        if (!w)
            return;
        const QString name = nameOf(w);
        const auto close = [&] {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                sub->close();
            else
                w->close();
            settle();
        };
        const auto open = [&] {
            if (!w)
                return false;
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                return m_main->Workspace()->subWindowList().contains(sub) && sub->isVisible();
            return w->isVisible();
        };
        close();
        if (open()) {
            m_msgs->closing = true;
            close();
            if (open()) {
                m_msgs->yesToClose = true;
                close();
            }
            m_msgs->closing = false;
            m_msgs->yesToClose = false;
        }
        if (open()) {
            row.leftBehind << name;
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                delete sub;
            else
                delete w.data();
            settle();
        }
    }

    void closeStrays(QWidget *keep)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != keep && w != m_main.get() && w->isVisible())
                w->close();
        settle();
    }

    // The bullet list of README.md's "What it doesn't do".
    static QString readmeList()
    {
        QFile f(QString::fromLocal8Bit(qgetenv("SPADESK_RESOURCES")) + QStringLiteral("/../README.md"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QString text = QString::fromUtf8(f.readAll());
        const qsizetype from = text.indexOf(QStringLiteral("## What it doesn't do"));
        if (from < 0)
            return QString();
        const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
        return text.mid(from, to < 0 ? -1 : to - from).simplified().remove(QLatin1Char(' '));
    }

    TestDb m_db;
    QString m_engine;
    bool m_ready = false;
    bool m_handlers = false;
    std::unique_ptr<Messages> m_msgs;
    ShowFilter m_filter;
    std::unique_ptr<frmMain> m_main;
    std::deque<Row> m_rows;
    QSet<QString> m_walked;
    QList<QPair<int, QString>> m_passOn;
    int m_menuChoice = -1;
    bool m_menuSeen = false;
    QStringList m_menuEntries;
    int m_modalDepth = 0;
};

// The main window's commands for the window in front (the column settings, printing, ...)
// that its menus, toolbars or keys offer.
inline QList<QPair<int, QString>> PassOnCommands(const QWidget &main)
{
    QSet<int> offered;
    for (const QAction *a : main.findChildren<QAction *>())
        offered.insert(a->property("CommandId").toInt());
    QList<QPair<int, QString>> out;
    for (const MainCommand &c : MainCommandTable())
        if (offered.contains(c.id) && MainCommandRoute(c.id) == MainRoute::PassOn && !kMainSkipped.contains(c.id))
            out.append({c.id, QString::number(c.id) + QLatin1Char(' ') + plain(QString::fromUtf8(c.caption))});
    return out;
}

// The lists of a navigator tab a walk takes: the tab's own icons (upper), its related
// functions (lower), or both.
enum class NavLists { Both, Upper, Lower };

// Every icon of the navigator's visible module tabs from first to last (0-based, of the lists
// asked for); false with why when the navigator failed.
inline bool WalkNavigator(Harness &walk, int first, int last, QString *why, NavLists lists = NavLists::Both)
{
    auto *nav = qobject_cast<dlgCommand *>(mdlNav::ShowCommandPane(16, QStringLiteral("采购管理")));
    if (!nav) {
        *why = QStringLiteral("no navigator");
        return false;
    }
    QPointer<dlgCommand> alive(nav);
    int shown = -1;
    for (int i = 0; alive && i < nav->TabMain->count(); ++i) {
        if (!nav->TabMain->isTabVisible(i) || ++shown < first || shown > last)
            continue;
        nav->TabMain->setCurrentIndex(i);
        const QString page = nav->TabMain->tabText(i);
        for (QListWidget *list : {static_cast<QListWidget *>(nav->lstNav), static_cast<QListWidget *>(nav->lstRelFunc)}) {
            if (lists != NavLists::Both && (list == nav->lstNav) != (lists == NavLists::Upper))
                continue;
            for (int j = 0; alive && j < list->count(); ++j) {
                QListWidgetItem *item = list->item(j);
                const QString key = item->data(Qt::UserRole).toString();
                if (key == QStringLiteral("1248K"))
                    continue;  // the restore replaces the account set: its own tests
                const bool upper = list == nav->lstNav;
                walk.Run(QStringLiteral("navigator ") + page, key + QLatin1Char(' ') + item->text(), [&, upper, j] {
                    if (!alive)
                        return;
                    QListWidget *l = upper ? static_cast<QListWidget *>(nav->lstNav)
                                           : static_cast<QListWidget *>(nav->lstRelFunc);
                    if (j < l->count())
                        upper ? nav->ClickNavItem(l->item(j)) : nav->ClickRelItem(l->item(j));
                }, {nav, walk.Board()});
                if (!alive) {
                    *why = QStringLiteral("%1 %2 closed the navigator").arg(page, key);
                    return false;
                }
                nav->TabMain->setCurrentIndex(i);
            }
        }
    }
    if (shown < last) {
        *why = QStringLiteral("the navigator shows %1 module tabs").arg(shown + 1);
        return false;
    }
    return true;
}
}  // namespace Walk

// Skips the walk without a server (fails under CI) and fails when the start failed.
#define WALK_READY(walk)                                                          \
    do {                                                                          \
        if (!(walk).Db().Ready()) {                                               \
            if ((walk).Db().NoServer())                                           \
                SKIP_OR_FAIL_WITHOUT_SERVER((walk).Db().Error());                 \
            QFAIL(qPrintable((walk).Db().Error()));                               \
        }                                                                         \
        QVERIFY2((walk).Ready(), "the program did not start logged in as Admin"); \
    } while (false)

// Prints the walk's table and fails on what it found.
#define WALK_CHECK(walk)                                                          \
    do {                                                                          \
        (walk).Print();                                                           \
        const QStringList failures = (walk).Check();                              \
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n')))); \
    } while (false)
