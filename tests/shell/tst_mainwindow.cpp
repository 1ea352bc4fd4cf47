// The main window: progress display, window lookups, opening the account set with its login
// and module window, and the update timer. Its run from login to exit (the operation log,
// restore, refused login, confirmed exit): tst_mainwindowrun.cpp.

#include "AppInfo.h"
#include "Clock.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "DbShellHooks.h"
#include "Launcher.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "ShellHooks.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "MainCommands.h"
#include "MainDispatch.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "frmMain.h"
#include "MainWindowTest.h"
#include "clsIniFile.h"
#include "mdlDbMng.h"
#include "mdlNav.h"
#include "mdlMain.h"
#include "mdlSystem.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace tst_mainwindow
{
// A list window that records the commands the main window hands it.
class ListForm : public QWidget
{
    Q_OBJECT
public:
    // The object name is the one thing that tells two ListForm windows apart, so a test picks the
    // role of a window by the name it passes, such as frmGoods or frmReport.
    explicit ListForm(const QString &name) { setObjectName(name); }
    // The main window cannot know this class, which is declared in the test, so the call has to
    // arrive by name through the meta-object system. That is why the method must stay Q_INVOKABLE
    // and keep its name and its QVariant arguments; the two extra arguments are dropped and the
    // ids are kept in order of arrival.
    Q_INVOKABLE void WinCmdMsg(int iMsgID, const QVariant & = QVariant(), const QVariant & = QVariant()) { ids << iMsgID; }
    QList<int> ids;
};

using namespace MainWindowTest;

// Each test builds its TestEnv before its frmMain. Locals are destroyed in reverse order, so the
// window goes first while the environment it works in still stands; keep that order in new tests.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so the global
    // run state changed by one row does not reach the next.
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // A value above 100 is cut to 100, but a negative one is ignored rather than raised to 0: from
    // 40, setting -5 leaves 40. A step is added to the current value and the sum is limited too,
    // so 80 plus 30 gives 100, while 50 minus 10 gives 40.
    void progressValues_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("150") << 0 << 150 << 0 << 100;
        QTest::newRow("100") << 0 << 100 << 0 << 100;
        QTest::newRow("99") << 0 << 99 << 0 << 99;
        QTest::newRow("-5 unchanged") << 40 << -5 << 0 << 40;
        QTest::newRow("step 30 from 80") << 0 << 80 << 30 << 100;
        QTest::newRow("step -10 from 50") << 0 << 50 << -10 << 40;
    }
    void progressValues()
    {
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(int, step);
        QFETCH(int, expected);
        TestEnv env;
        frmMain main;
        // The start value goes in first so that an ignored value can be told from one that was set
        // to 0.
        main.SetProgressValue(start);
        main.SetProgressValue(value);
        // A step of 0 in the data means that SetProgressStep is not called at all, which keeps the
        // plain value rows free of it.
        if (step)
            main.SetProgressStep(step);
        QCOMPARE(main.GetProgressValue(), expected);
        QVERIFY(!main.ProgressVisible());  // values do not show the display
    }

    void progressDisplay()
    {
        TestEnv env;
        frmMain main;
        QCOMPARE(main.StatusPanelText(1), QStringLiteral("F5结账"));
        QVERIFY(main.StatusPanelText(2).startsWith(QStringLiteral("技术支持电话：")));
        // A value is left over on purpose: the 0 expected after SetProgressOn shows that switching
        // the display on starts the progress afresh instead of resuming at 60.
        main.SetProgressValue(60);
        main.SetProgressOn(QStringLiteral("正在导入..."));
        QVERIFY(main.ProgressVisible());
        QCOMPARE(main.GetProgressValue(), 0);
        QCOMPARE(main.StatusPanelText(1), QStringLiteral("正在导入..."));
        // Switching on is not counted. After two calls of SetProgressOn a single SetProgressOff
        // hides the display, and it leaves the first panel empty instead of bringing back the text
        // it had at the start.
        main.SetProgressOn(QStringLiteral("again"));
        main.SetProgressOff();
        QVERIFY(!main.ProgressVisible());
        QCOMPARE(main.StatusPanelText(1), QString());
        // Through the service the lower layers use, once the shell has registered it.
        Progress::On(QStringLiteral("x"));
        QVERIFY(!main.ProgressVisible());
        // The same Progress::On call is made before and after this line. Before it the call has no
        // effect on the window, so code below the shell can report progress without a window being
        // there.
        RegisterShellServices();
        Progress::On(QStringLiteral("x"));
        QVERIFY(main.ProgressVisible());
        Progress::Value(120);
        QCOMPARE(main.GetProgressValue(), 100);
        Progress::Off();
        QVERIFY(!main.ProgressVisible());
        MainWindow::SetStatusText(QStringLiteral("就绪"));
        QCOMPARE(main.StatusPanelText(1), QStringLiteral("就绪"));

        // A window of a later layer is shown in the workspace, found and closed.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *w = new QWidget;
        // The name must be set for the lookup below, since FindWindow is given nothing but this
        // object name.
        w->setObjectName(QStringLiteral("dlgCustomer"));
        MainWindow::ShowInWorkspace(w);
        QCOMPARE(MainWindow::FindWindow(QStringLiteral("dlgCustomer")), w);
        QCOMPARE(main.ActiveForm(), w);
        QCOMPARE(MainWindow::DialogParent(), &main);
        MainWindow::CloseActiveWindow();
        // Closing may finish only when the event loop runs again, so both checks poll instead of
        // looking once. The second one looks for the frame around the widget, which is an object
        // of its own and could outlive its content.
        QTRY_VERIFY(main.LoadedForms().isEmpty());
        // No empty workspace frame stays behind.
        QTRY_VERIFY(main.findChildren<QMdiSubWindow *>().isEmpty());
        // The lookup is emptied while main still exists, because main is a local that ends with
        // this function.
        SetMainWindowLookup({});
    }

    void windowLookups()
    {
        TestEnv env;
        frmMain main;
        auto *doc = new ChildForm(QStringLiteral("frmDocument"));
        // The document window carries its module number as a dynamic property; GetActiveDocEx(4)
        // finds the window by it.
        doc->setProperty("SoftID", 4);
        auto *hotel = new ChildForm(QStringLiteral("frmHotel"));
        auto *order = new ChildForm(QStringLiteral("dlgOrder"));
        auto *report = new ChildForm(QStringLiteral("frmReport"));
        main.AddChildWindow(doc);
        main.AddChildWindow(hotel);
        main.AddChildWindow(order);
        main.AddChildWindow(report);
        QMdiArea *mdi = main.findChild<QMdiArea *>();
        // AddChildWindow puts the widget into a QMdiSubWindow, so the widget's parent is what the
        // workspace can activate. With the hotel window in front, GetActiveDoc gives null although
        // a document is open, while GetActiveDocEx and GetActiveFormByName still find windows that
        // are not in front.
        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(hotel->parentWidget()));
        QCOMPARE(main.GetActiveDoc(), nullptr);
        QCOMPARE(main.GetActiveDocEx(4), doc);
        QCOMPARE(main.GetActiveDocEx(5), nullptr);
        QCOMPARE(main.GetActiveFormByName(QStringLiteral("frmHotel")), hotel);
        // Window names are compared with their case, so a lower-case f in place of the F finds
        // nothing.
        QCOMPARE(main.GetActiveFormByName(QStringLiteral("frmhotel")), nullptr);
        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
        QCOMPARE(main.GetActiveDoc(), doc);
        // A free list window is the record window under the picker's name.
        auto *freeList = new ChildForm(QStringLiteral("dlgCustomer"));
        main.AddChildWindow(freeList);
        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(freeList->parentWidget()));
        QCOMPARE(main.GetActiveDoc(), freeList);

        // A QPointer turns null when its widget is deleted, which makes the deletion visible
        // without touching a dangling pointer.
        QPointer<QWidget> orderGuard = order;
        QPointer<QWidget> reportGuard = report;
        // UnloadDlg closes the dlg window and leaves the frm one. The report is asked first, so
        // once the order window is gone a deletion of the report queued before it would have shown
        // as well.
        main.UnloadDlg(QStringLiteral("frmReport"));
        main.UnloadDlg(QStringLiteral("dlgOrder"));
        QTRY_VERIFY(!orderGuard);
        QVERIFY(reportGuard);
    }

    // 剪切, 复制 and 粘贴 of the command bars act on the focused control of the active child
    // window as its own edit does: a locked box only copies, a grid's current cell is cut,
    // copied and pasted.
    void clipboardCommands()
    {
        TestEnv env;
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *child = new ChildForm(QStringLiteral("frmDocument"));
        auto *locked = new QLineEdit(QStringLiteral("锁定"), child);
        locked->setReadOnly(true);
        FlexGrid grid;
        grid.SetCols(2);
        grid.SetRows(2);
        grid.SetTextMatrix(1, 1, QStringLiteral("格子"));
        grid.SetRow(1);
        grid.SetCol(1);
        auto *view = new FlexGridView(&grid, child);
        view->move(0, 40);
        main.AddChildWindow(child);
        main.Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(child->parentWidget()));
        // Qt gives keyboard focus only within the active window, and the commands depend on the
        // focused control, so the window is made active before any setFocus.
        QApplication::setActiveWindow(&main);
        QClipboard *clip = QApplication::clipboard();

        locked->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), locked);
        locked->selectAll();
        // The clipboard gets a text that differs from the box, so a paste that got through would
        // change the box. The whole text is selected for the same reason: a cut that got through
        // would empty it.
        clip->setText(QStringLiteral("旧"));
        CmdBars_Execute(main, 57635, QStringLiteral("剪切"));
        QCOMPARE(locked->text(), QStringLiteral("锁定"));
        CmdBars_Execute(main, 57637, QStringLiteral("粘贴(P)"));
        QCOMPARE(locked->text(), QStringLiteral("锁定"));
        CmdBars_Execute(main, 57634, QStringLiteral("复制(&C)"));
        QCOMPARE(clip->text(), QStringLiteral("锁定"));

        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        // The clipboard still holds the text of the locked box here, so finding the cell's text
        // afterwards shows that the copy followed the focus to the grid. The current cell is row
        // 1, column 1, set above.
        CmdBars_Execute(main, 57634, QStringLiteral("复制(&C)"));
        QCOMPARE(clip->text(), QStringLiteral("格子"));
        QVERIFY(env.msg.calls.isEmpty());
    }

    // "生成拼音码" works on the goods window's list when it is in front, and otherwise says
    // where it works rather than that it is missing.
    void pinyinCodesReachTheGoodsList()
    {
        TestEnv env;
        startUp();
        SetLoginPrompt(adminLogin);
        frmMain main;
        // The account set is opened and the operator logged in before the command runs, so that
        // the message checked later is about the window in front and not about a closed set.
        QVERIFY(main.OpenFile());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *goods = new ListForm(QStringLiteral("frmGoods"));
        auto *other = new ListForm(QStringLiteral("frmReport"));
        main.AddChildWindow(goods);
        main.AddChildWindow(other);
        QMdiArea *mdi = main.findChild<QMdiArea *>();
        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(goods->parentWidget()));
        QCOMPARE(main.ActiveForm(), goods);
        // Messages from opening the set are dropped, so the empty list below speaks for this
        // command alone.
        env.msg.Clear();
        CmdBars_Execute(main, Cmd::PinyinCodes, CommandCaption(Cmd::PinyinCodes));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(goods->ids, QList<int>{Cmd::PinyinCodes});

        mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(other->parentWidget()));
        CmdBars_Execute(main, Cmd::PinyinCodes, CommandCaption(Cmd::PinyinCodes));
        // The count stays at 1 after the second command: with the report in front, the command is
        // not passed on to the goods window in the background, nor to the report.
        QCOMPARE(goods->ids.size(), 1);
        QVERIFY(other->ids.isEmpty());
        QCOMPARE(env.msg.LastText(), QStringLiteral("生成拼音码对当前窗口的列表进行，请先打开商品管理窗口。"));
    }

    void openFileMakesAWorkCopy()
    {
        TestEnv env;
        startUp();
        const QString tmpl = env.DataFolder() + QStringLiteral("/tmpzq.sys");
        // The template's bytes are read in a lambda so that the file is closed again before
        // OpenFile copies it; they are compared with the file's content after the set has been
        // opened.
        const QByteArray before = [&] {
            QFile f(tmpl);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        SetLoginPrompt(adminLogin);
        int created = 0;
        // The opener stands in for the real front-desk window and counts its calls, so created
        // tells how many boards OpenFile asked for.
        gOpeners().frontDesk.Board = [&](QWidget *) {
            ++created;
            return new ChildForm(QStringLiteral("frmHotel"));
        };
        frmMain main;
        int id = 0;
        // The id is passed by reference and works both ways: 0 goes in, and OpenFile writes back
        // the module it opened, here 27, whose window comes from the Board opener.
        QVERIFY(main.OpenFile(id));
        QCOMPARE(id, 27);
        QCOMPARE(created, 1);
        const QString work = gRun().DftPathWork + QStringLiteral("/spadeskData.sys");
        QCOMPARE(DBSource, work);
        QCOMPARE(gDbAdo->DataSource(), work);
        QVERIFY(QFileInfo::exists(work));
        QFile f(tmpl);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);  // the shipped template is never opened for work
        QCOMPARE(gRun().OperatorName, QStringLiteral("Admin"));
        QCOMPARE(gRun().OperatorId, 2);
        QCOMPARE(main.StatusPanelText(3), QStringLiteral("单机版"));
        QCOMPARE(main.StatusPanelText(4), work);
        QCOMPARE(main.OperatorText(), QStringLiteral("当前用户：Admin"));
        QVERIFY(main.UpdateTimerActive());
        QCOMPARE(countRows(QStringLiteral("BillCode=") + SqlText(gRun().LoginKey) + QStringLiteral(" And Resultion='1'")), 1);

        // A second front-desk call loads another board and writes another login row.
        id = 27;
        QVERIFY(main.OpenFile(id));
        QCOMPARE(created, 2);
        QCOMPARE(countRows(QStringLiteral("BillCode=") + SqlText(gRun().LoginKey)), 2);

        // With the account set closed (after compacting) a module call says so and the
        // program goes on.
        gDbAdo->CloseConnection();
        QVERIFY(!main.OpenFile(id));
        QCOMPARE(env.msg.LastText(), QStringLiteral("没有打开帐套，请先打开帐套！"));
        QCOMPARE(created, 2);
    }

    // The default work file is made from the template when missing, through a temporary
    // name; once a listed set's file, it is not silently made again empty.
    void listedWorkFileIsNotMadeAgainEmpty()
    {
        TestEnv env;
        startUp();
        const QString work = gRun().DftPathWork + QStringLiteral("/spadeskData.sys");
        const QString mng = env.Path(QStringLiteral("dbmng.sys"));
        QVERIFY(QFile::copy(env.DataFolder() + QStringLiteral("/dbmng.sys"), mng));
        // QFile::copy takes over the permissions of its source, so the copy is made writable by
        // hand before a row is inserted into it.
        QFile::setPermissions(mng, QFile::ReadOwner | QFile::WriteOwner);
        gDbMng = std::make_shared<DbAdo>();
        gDbMng->SetDataSource(mng);
        QVERIFY(gDbMng->OpenConnection());

        QString error;
        QCOMPARE(PrepareWorkAccountFile(&error), work);
        // Exactly one file in the folder shows that the temporary name was renamed and not left
        // beside the finished file.
        QCOMPARE(QDir(gRun().DftPathWork).entryList(QDir::Files), QStringList{QStringLiteral("spadeskData.sys")});
        // Qt may report the rights of the current user as separate User flags beside the Owner
        // flags. They are masked out, so that what remains must be exactly read and write for the
        // owner, with nothing for group or others.
        QCOMPARE(QFile::permissions(work) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);

        // The row lists the work file under its path. From here a missing file means lost data and
        // not a first start, so PrepareWorkAccountFile returns an empty path and an error naming
        // the file instead of copying the empty template.
        QVERIFY(gDbMng->ExecuteSqlParams(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource) Values (?, ?, ?)"),
                                         {QStringLiteral("main"), QStringLiteral("总店"), work}));
        QVERIFY(QFile::remove(work));
        QCOMPARE(PrepareWorkAccountFile(&error), QString());
        QVERIFY2(error.contains(QStringLiteral("丢失")) && error.contains(work), qPrintable(error));
        QVERIFY(!QFileInfo::exists(work));
        gDbMng->CloseConnection();
        gDbMng.reset();
    }

    void documentWindowReuse()
    {
        TestEnv env;
        startUp();
        SetLoginPrompt(adminLogin);
        int created = 0;
        gOpeners().documents.Document = [&](int softId, QWidget *) {
            ++created;
            auto *w = new ChildForm(QStringLiteral("frmDocument"));
            w->setProperty("SoftID", softId);
            return w;
        };
        frmMain main;
        int id = 4;
        QVERIFY(main.OpenFile(id));
        // False does not mean a failure here: it is also the answer when an open window was merely
        // brought to the front. With RunInfo at 0 the same call returns true, and the opener is
        // still not asked for a second window.
        QVERIFY(!main.OpenFile(id));  // RunInfo 1: the open window comes to the front
        QCOMPARE(created, 1);
        gRun().RunInfo = 0;
        QVERIFY(main.OpenFile(id));  // reloads, but no second window
        QCOMPARE(created, 1);
    }

    void chosenAccountSetStaysOpen()
    {
        TestEnv env;
        startUp();
        // An account set chosen elsewhere, already connected.
        const QString chosen = env.Path(QStringLiteral("chosen.sys"));
        QVERIFY(QFile::copy(env.DataFolder() + QStringLiteral("/tmpzq.sys"), chosen));
        QFile::setPermissions(chosen, QFile::permissions(chosen) | QFile::WriteOwner);
        // DBAdoConnect is handed no path, so the global DBSource has to name the set before the
        // call.
        DBSource = chosen;
        QVERIFY(DBAdoConnect(gDbAdo));
        int logins = 0;
        SetLoginPrompt([&](QWidget *w) {
            ++logins;
            return adminLogin(w);
        });
        frmMain main;
        // This tells the window that the set in gDbAdo was opened and logged in to elsewhere.
        // OpenFile then keeps the connection and does not ask for a login.
        main.NoteAccountSetOpened();
        QVERIFY(main.OpenFile());
        QCOMPARE(logins, 0);  // the account-set window asked already
        QCOMPARE(gDbAdo->DataSource(), chosen);

        // A change of operator reconnects the same set.
        main.SetLoggedIn(false);
        QVERIFY(main.OpenFile());
        QCOMPARE(logins, 1);
        QCOMPARE(gDbAdo->DataSource(), chosen);
        QVERIFY(!QFileInfo::exists(gRun().DftPathWork + QStringLiteral("/spadeskData.sys")));
    }

    // Compacting ends with the set open again, as the title and the status bar say; a set
    // that cannot be opened again is shown as closed.
    void compactKeepsTheSetOpen()
    {
        TestEnv env;
        startUp();
        SetLoginPrompt(adminLogin);
        frmMain main;
        QVERIFY(main.OpenFile());
        const QString work = gDbAdo->DataSource();
        const QString title = main.windowTitle();
        CmdBars_Execute(main, Cmd::Compact, CommandCaption(Cmd::Compact));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功压缩数据库了！"));
        QVERIFY(gDbAdo && gDbAdo->IsOpen());
        // A query is run as well, since it shows that the reopened set can really be read and not
        // merely that the connection reports itself open.
        QVERIFY(gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Log")));
        QCOMPARE(main.StatusPanelText(4), work);
        QCOMPARE(main.windowTitle(), title);

        gDbAdo->CloseConnection();
        // The connection is pointed at a file that does not exist, so the set cannot be opened
        // again after compacting. The global pointer is then null and not just closed, so code
        // running after the command has to test gDbAdo before using it.
        gDbAdo->SetDataSource(env.Path(QStringLiteral("gone.sys")));
        CmdBars_Execute(main, Cmd::Compact, CommandCaption(Cmd::Compact));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("现在没有打开帐套")));
        QVERIFY(!gDbAdo);
        QCOMPARE(main.StatusPanelText(3), QString());
        QCOMPARE(main.StatusPanelText(4), QStringLiteral("没有打开帐套"));
        QCOMPARE(main.windowTitle(), AppInfo::Title());
    }

    void accountSetWindowChoiceIsOpened()
    {
        TestEnv env;
        startUp();
        RegisterShellServices();
        int logins = 0;
        SetLoginPrompt([&](QWidget *w) {
            ++logins;
            return adminLogin(w);
        });
        frmMain main;
        QVERIFY(main.OpenFile());  // the default work file first
        QCOMPARE(logins, 1);

        // The open command shows the account-set list; its default row is opened and kept.
        const QString chosen = env.Path(QStringLiteral("chosen.sys"));
        QVERIFY(QFile::copy(env.DataFolder() + QStringLiteral("/tmpzq.sys"), chosen));
        QFile::setPermissions(chosen, QFile::permissions(chosen) | QFile::WriteOwner);
        // QFile::copy does not overwrite, so this check also fails if a management database is
        // already in place.
        QVERIFY(QFile::copy(env.DataFolder() + QStringLiteral("/dbmng.sys"), GetDbMngWorkPath()));
        QFile::setPermissions(GetDbMngWorkPath(), QFile::permissions(GetDbMngWorkPath()) | QFile::WriteOwner);
        DbAdo mng;
        mng.SetDataSource(GetDbMngWorkPath());
        QVERIFY(mng.OpenConnection());
        QVERIFY(mng.ExecuteSql(QStringLiteral("Insert Into DBList (ID, DBName, ChineseName, DBSource, IsDft) Values (1, 'c', "
                                              "'分店帐套', ") + SqlText(chosen) + QStringLiteral(", 1)")));
        // The list of sets is written through a connection of its own, which is closed before the
        // account-set window reads the same file.
        mng.CloseConnection();
        // The row marked IsDft is the one taken. Choosing it asks for a login, the second after
        // the one for the default work file, and puts the set's ChineseName behind the program
        // title.
        QVERIFY(ShowWzdFile(-1));
        QCOMPARE(logins, 2);
        QCOMPARE(gDbAdo->DataSource(), chosen);
        QCOMPARE(main.StatusPanelText(4), chosen);
        QCOMPARE(main.windowTitle(), AppInfo::Title() + QStringLiteral(" - 分店帐套"));

        // Later module calls stay on the chosen set.
        int id = 27;
        QVERIFY(main.OpenFile(id));
        QCOMPARE(gDbAdo->DataSource(), chosen);
        QCOMPARE(logins, 2);
    }

    // The interval is counted in ticks, 60 to a minute: 5 minutes give 300 and 600, and the next
    // one at 900 lies beyond the 620 ticks that are run. The first tick depends on ShowRemind
    // alone, so it comes even when an interval of 0 minutes stops the repeats.
    void reminderTicks_data()
    {
        QTest::addColumn<int>("showRemind");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("first tick only") << 1 << 0 << 5 << QList<int>{1};
        QTest::newRow("every 5 minutes") << 0 << 1 << 5 << QList<int>{300, 600};
        QTest::newRow("first and every minute") << 1 << 1 << 1 << QList<int>{1, 60, 120};
        QTest::newRow("never with 0") << 1 << 1 << 0 << QList<int>{1};
    }
    void reminderTicks()
    {
        QFETCH(int, showRemind);
        QFETCH(int, flag);
        QFETCH(int, minutes);
        QFETCH(QList<int>, ticks);
        TestEnv env;
        frmMain main;
        gRun().ShowRemind = showRemind;
        gRun().ShowRemindMinutesFlag = flag;
        gRun().RemindMinutes = minutes;
        QList<int> shown;
        // The hook notes the tick number instead of showing a window, so the list holds the exact
        // moments of the reminders.
        gShellHooks().ShowRemind = [&] { shown << main.TickCount(); };
        // The timer's handler is called directly and the event loop does not run meanwhile, so ten
        // minutes of ticks pass at once and the timer itself adds none.
        for (int i = 0; i < 620; ++i)
            main.timUpdate_Timer();
        // Every minute up to tick 620 gives ten reminders, and the first tick makes eleven; the
        // first three are enough to show the pattern.
        if (minutes == 1)
            shown = shown.mid(0, 3);
        QCOMPARE(shown, ticks);
    }

    void homePageOncePerDay()
    {
        TestEnv env;
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"), QStringLiteral("Setting"));
        SetIniFile(env.ProgramFolder() + QStringLiteral("/Config.ini"));
        // The clock stands at 6 May 2030 and the stored date is the day before, so the page is
        // due. Opening it stores the new date, which the second window then finds equal to today.
        Clock::SetFixed(QDateTime(QDate(2030, 5, 6), QTime(9, 0)));
        gShell().URL = QStringLiteral("http://home.example");
        WriteSetting(QStringLiteral("ShowDate"), QStringLiteral("2030-05-05"));
        {
            frmMain main;
            for (int i = 0; i < 4; ++i)
                main.timUpdate_Timer();
        }
        QCOMPARE(Launcher::RecordedCalls().count(QStringLiteral("open http://home.example")), 1);
        QCOMPARE(ReadSetting(QStringLiteral("ShowDate")).toString(), QStringLiteral("2030-05-06"));
        {
            // A second window on the same day stands for a restart. The count of recorded calls
            // covers both windows, so it must remain 1; four ticks are given each time because the
            // page is opened from the timer and not by the constructor.
            frmMain main;
            for (int i = 0; i < 4; ++i)
                main.timUpdate_Timer();
        }
        QCOMPARE(Launcher::RecordedCalls().count(QStringLiteral("open http://home.example")), 1);
    }
};

SPADESK_TEST_MAIN(TestMainWindow)
} // namespace tst_mainwindow
#include "tst_mainwindow.moc"
