// The error log, the file dialogs and the path procedures.

#include "AppInfo.h"
#include "Clock.h"
#include "Err.h"
#include "FileDialogService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

// A window class as the program's are, at global scope: the log names it by its class name
// alone. (The rest of this file is in its own namespace, as every test file's is.)
class frmDemo : public QObject
{
    Q_OBJECT
};

namespace tst_mdlFile
{
// Each test gets a new TestEnv with its own log folder and a fixed clock. The log tests read the
// raw bytes of the file, so encoding and line ends are checked too. The dialog tests put a
// scripted service in place of real dialogs: it hands back prepared answers and keeps the last
// request for inspection.
class TstMdlFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnv> env;

    QString logFolder() const { return env->ProgramFolder() + QStringLiteral("/Log"); }
    // An absent log and an empty one both give an empty array here. Tests that must tell them
    // apart ask QFile::exists instead.
    QByteArray logBytes() const
    {
        QFile f(ErrLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // The log folder is made here because WriteErrLog does not create it. The clock is fixed so
    // that the time stamp in a log line can be compared as exact text.
    void init()
    {
        ResetRunState();
        env = std::make_unique<TestEnv>();
        QDir().mkpath(logFolder());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    void cleanup()
    {
        // Assigning a new environment in init would build it before destroying the old one;
        // resetting here keeps two from existing at once.
        env.reset();
    }

    // ---- error log ----

    void errLogLine_data()
    {
        // The tail is the part of the line after the time stamp: module, procedure, parameter in
        // brackets, error number, description. Without a description of the caller's own, the
        // pending one is written after an extra colon and blank, so error 76 gives "Err(76): :
        // Path not found". A given description follows the first colon directly, and the pending
        // number is still used.
        QTest::addColumn<int>("pendingNumber");
        QTest::addColumn<QString>("pendingDesc");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("tail");
        QTest::newRow("nothing pending, no description") << 0 << QString() << QString() << QString()
                                                         << QStringLiteral("mdlFile.CreateFilePathEx() Err(0): : ");
        QTest::newRow("pending read when no description")
            << 76 << QStringLiteral("Path not found") << QStringLiteral("/srv/x") << QString()
            << QStringLiteral("mdlFile.CreateFilePathEx(/srv/x) Err(76): : Path not found");
        QTest::newRow("description given wins") << 91 << QStringLiteral("pending") << QString()
                                                << QStringLiteral("表不存在")
                                                << QStringLiteral("mdlFile.CreateFilePathEx() Err(91):表不存在");
        // Quotes inside the text are neither doubled nor escaped, although the whole line is
        // wrapped in quotes. A reader of the log cannot split lines at quotes.
        QTest::newRow("negative number, quotes kept")
            << -2147217900 << QString() << QStringLiteral("Select \"a\"") << QStringLiteral("bad \"x\"")
            << QStringLiteral("mdlFile.CreateFilePathEx(Select \"a\") Err(-2147217900):bad \"x\"");
    }
    void errLogLine()
    {
        QFETCH(int, pendingNumber);
        QFETCH(QString, pendingDesc);
        QFETCH(QString, param);
        QFETCH(QString, desc);
        QFETCH(QString, tail);
        // Raise records the pending number and description and lets the code run on. With number 0
        // nothing is pending.
        Err::Raise(pendingNumber, pendingDesc);
        WriteErrLog(QStringLiteral("mdlFile"), QStringLiteral("CreateFilePathEx"), param, desc);
        const QString expected = QLatin1Char('"') + AppInfo::Title() + QStringLiteral(".Ver:6.0.0 2024-03-05 14:07:09 ")
            + tail + QStringLiteral("\"\r\n");
        QCOMPARE(QString::fromUtf8(logBytes()), expected);
        // Writing the line also clears the pending error. A caller that still needs the number has
        // to take it before logging.
        QCOMPARE(Err::Number(), 0);
        QCOMPARE(Err::Description(), QString());
    }

    void windowLogsUnderItsClassName()
    {
        frmDemo a, b;
        // The object names differ on purpose: both lines must still carry frmDemo, which shows
        // that the name comes from the class and not from the object.
        a.setObjectName(QStringLiteral("first"));
        b.setObjectName(QStringLiteral("second"));
        WriteErrLog(&a, QStringLiteral("grdPage_ValidateEdit"));
        WriteErrLog(&b, QStringLiteral("grdPage_ValidateEdit"));
        const QList<QByteArray> lines = logBytes().split('\n');
        QCOMPARE(lines.size(), 3);  // two lines and the empty rest
        QVERIFY(lines[0].contains(" frmDemo.grdPage_ValidateEdit() Err(0)"));
        QVERIFY(lines[1].contains(" frmDemo.grdPage_ValidateEdit() Err(0)"));
    }

    void linesAppendInCallOrder()
    {
        QFile f(ErrLogPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"earlier\"\r\n");
        // Closing writes the buffered bytes to disk, so the earlier line is in the file before
        // WriteErrLog appends to it.
        f.close();
        WriteErrLog(QStringLiteral("mdlA"), QStringLiteral("One"));
        WriteErrLog(QStringLiteral("mdlA"), QStringLiteral("Two"));
        const QList<QByteArray> lines = logBytes().split('\n');
        QCOMPARE(lines.size(), 4);
        // Splitting at LF leaves the CR at the end of each piece, which is how the CRLF line end
        // is checked here and below.
        QCOMPARE(lines[0], QByteArray("\"earlier\"\r"));
        QVERIFY(lines[1].contains("mdlA.One()") && lines[1].endsWith("\"\r"));
        QVERIFY(lines[2].contains("mdlA.Two()") && lines[2].endsWith("\"\r"));
    }

    void missingLogFolderLosesTheLineQuietly()
    {
        // The folder made by init is taken away again, so the log file cannot be opened. Logging
        // then neither creates the folder nor reports a failure.
        QVERIFY(QDir(logFolder()).removeRecursively());
        Err::Raise(5, QStringLiteral("x"));
        WriteErrLog(QStringLiteral("mdlFile"), QStringLiteral("P"));
        QVERIFY(!QFile::exists(ErrLogPath()));
        QVERIFY(!QFileInfo(logFolder()).exists());
        // The pending error is cleared even though its line was lost.
        QCOMPARE(Err::Number(), 0);
    }

    // ---- paths ----

    void joinPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("trailing slash") << "/A/" << "b.txt" << "/A/b.txt";
        QTest::newRow("no trailing slash") << "/A" << "b.txt" << "/A/b.txt";
        // An empty folder still gets the slash, so the result is a path at the root and not a
        // relative one.
        QTest::newRow("empty folder") << "" << "b.txt" << "/b.txt";
    }
    void joinPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(JoinPath(folder, name), joined);
    }

    void getParentPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        // A trailing slash does not count as a level of its own: /A/B/ is treated as /A/B and
        // gives /A.
        QTest::newRow("folder with trailing slash") << "/A/B/" << "/A";
        QTest::newRow("file") << "/A/B/c.txt" << "/A/B";
        QTest::newRow("below the root") << "/A" << "/";
        // The double slash at the start of a network path is kept.
        QTest::newRow("network path") << "//srv/share/dir" << "//srv/share";
        // A name without any slash has no parent and gives empty text, unlike an empty path, which
        // gives the installation root.
        QTest::newRow("bare name") << "name" << "";
        QTest::newRow("relative") << "a/b" << "a";
    }
    void getParentPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QCOMPARE(GetParentPath(path), parent);
    }

    void getParentPathOfNothingIsTheInstallationRoot()
    {
        // Cleaning the expected path removes doubled separators and dots, so the two sides are
        // compared in the same spelling.
        QCOMPARE(GetParentPath(QString()), QDir::cleanPath(env->Root()));
    }

    void createFilePathExCreatesEveryMissingFolder()
    {
        // None of the three levels is created by the test beforehand, so one call has to make
        // share, x and y.
        const QString target = env->Path(QStringLiteral("share/x/y"));
        QVERIFY(CreateFilePathEx(target));
        QVERIFY(QFileInfo(target).isDir());
        QVERIFY(CreateFilePathEx(target));  // again: nothing to do, no failure
        // JoinPathCreate joins the two parts and creates the folder as well. The second part may
        // hold several levels, as att/1 does.
        QCOMPARE(JoinPathCreate(env->Path(QStringLiteral("share")), QStringLiteral("att/1")),
                 env->Path(QStringLiteral("share/att/1")));
        QVERIFY(QFileInfo(env->Path(QStringLiteral("share/att/1"))).isDir());
        // No log file means that neither the first creation nor the repeated one was treated as an
        // error.
        QVERIFY(!QFile::exists(ErrLogPath()));
    }

    void createFilePathExFailureIsLogged()
    {
        // An ordinary file stands where a folder is needed, so creating file/sub below it must
        // fail on any platform.
        QFile blocker(env->Path(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = env->Path(QStringLiteral("file/sub"));
        QVERIFY(!CreateFilePathEx(target));
        const QString log = QString::fromUtf8(logBytes());
        // The log names the full target as the parameter, and the failure carries number 76.
        QVERIFY2(log.contains(QStringLiteral("mdlFile.CreateFilePathEx(") + target + QStringLiteral(") Err(76):")), qPrintable(log));
        // The joined path comes back all the same.
        QCOMPARE(JoinPathCreate(env->Path(QStringLiteral("file")), QStringLiteral("sub")), target);
    }

    void writeTextFile()
    {
        const QString file = env->Path(QStringLiteral("out.txt"));
        // The last argument chooses between appending and replacing. Appending to a file that does
        // not exist yet creates it.
        QVERIFY(WriteTextFile(QStringLiteral("一"), file, true));
        QVERIFY(WriteTextFile(QStringLiteral("two"), file, true));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The text is written as UTF-8 without a byte order mark, and each call adds its own CRLF.
        // The first character takes the three bytes E4 B8 80.
        QCOMPARE(f.readAll(), QByteArray("\xE4\xB8\x80\r\ntwo\r\n"));
        f.close();
        QVERIFY(WriteTextFile(QStringLiteral("last"), file, false));
        // The same QFile object is opened again, which works because it was closed after the first
        // read. The replacing call must have removed both earlier lines.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("last\r\n"));
        // The parent folders are not created on the way: a missing folder makes the write fail and
        // return false.
        QVERIFY(!WriteTextFile(QStringLiteral("x"), env->Path(QStringLiteral("no/such/f.txt")), false));
    }

    // ---- file dialogs ----

    void saveDialogRequest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("startFolder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("filter");
        // A path ending in a slash is a folder with no file name, so /d/Out/ becomes start folder
        // /d/Out and an empty name.
        QTest::newRow("folder only") << "/d/Out/" << "xls" << "/d/Out" << ""
                                     << "电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*";
        // A bare name has no folder, so the start folder comes from the default that belongs to
        // the kind: /out for xls, /rpt for tab, /bak for bmp and /mtl for mtl. A folder in the
        // path takes precedence over that default.
        QTest::newRow("bare name: output folder") << "a.xls" << "xls" << "/out" << "a.xls"
                                                  << "电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*";
        QTest::newRow("kind in capitals") << "a.xls" << "XLS" << "/out" << "a.xls"
                                          << "电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*";
        QTest::newRow("report folder") << "r.tab" << "tab" << "/rpt" << "r.tab"
                                       << "报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*";
        QTest::newRow("folder given wins") << "/x/y/g.grd" << "grd" << "/x/y" << "g.grd"
                                           << "设计样式文件(*.grd)|*.grd|所有文件(*.*)|*.*";
        QTest::newRow("bitmap: backup folder") << "p.bmp" << "bmp" << "/bak" << "p.bmp"
                                               << "位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*";
        QTest::newRow("goods price") << "m.mtl" << "mtl" << "/mtl" << "m.mtl"
                                     << "电子表格文件(*.mtl)|*.mtl|所有文件(*.*)|*.*";
        // An unknown kind gets neither a start folder nor a filter, but the dialog is still shown
        // and its answer returned.
        QTest::newRow("unknown kind") << "a.zzz" << "zzz" << "" << "a.zzz" << "";
    }
    void saveDialogRequest()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, startFolder);
        QFETCH(QString, fileName);
        QFETCH(QString, filter);
        // Each default folder has a value of its own, so a kind that picked the wrong one would
        // fail the comparison.
        gRun().DftPathOutput = QStringLiteral("/out");
        gRun().DftPathRpt = QStringLiteral("/rpt");
        gRun().DftPathWork = QStringLiteral("/work");
        gRun().DftPathBackup = QStringLiteral("/bak");
        gRun().DftPathMtl = QStringLiteral("/mtl");
        ScriptedFileDialogService dlg;
        dlg.Answer(QStringLiteral("/chosen/a.xls"));
        QCOMPARE(ShowSaveFileDialog(path, kind), QStringLiteral("/chosen/a.xls"));
        const FileDialogRequest r = dlg.Last();
        QCOMPARE(r.mode, FileDialogRequest::Save);
        QCOMPARE(r.title, QStringLiteral("另存为..."));
        QCOMPARE(r.startFolder, startFolder);
        QCOMPARE(r.fileName, fileName);
        QCOMPARE(r.filter, filter);
        // The extension is passed on as the caller wrote it. For the row in capitals it stays XLS,
        // while the filter is the one with *.xls.
        QCOMPARE(r.defaultExt, kind);
        QCOMPARE(r.flags, 0x80806);
    }

    void openDialogRequest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rptPath");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startFolder");
        // For report kinds the fourth argument beats even the folder in the path: /mine is used
        // and not /other. When it is empty, the report folder of the run values is used.
        QTest::newRow("report kind: fourth argument wins") << "/other/x.tab" << "tab" << "/mine" << "打开" << "/mine";
        QTest::newRow("report kind: report folder") << "x.tab" << "fmt" << "" << "打开" << "/rpt";
        QTest::newRow("access") << "" << "mdb" << "" << "Access数据库" << "/work";
        QTest::newRow("interface") << "" << "lb_mdb" << "" << "鲁班算量接口" << "/out";
        QTest::newRow("backup") << "" << "BAK" << "" << "选用备份文件" << "/bak";
        QTest::newRow("picture") << "" << "pic" << "" << "选用图片文件" << "/photo";
        // The picex kind has the same title as pic but ignores the photo folder, although that is
        // set below.
        QTest::newRow("picture, no folder") << "" << "picex" << "" << "选用图片文件" << "";
        QTest::newRow("folder in path") << "/p/q/" << "jpg" << "" << "选用图片文件" << "/p/q";
        // The fourth argument counts just for report kinds, so /mine has no effect on csv.
        QTest::newRow("other kind") << "" << "csv" << "/mine" << "打开" << "";
    }
    void openDialogRequest()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, rptPath);
        QFETCH(QString, title);
        QFETCH(QString, startFolder);
        gRun().DftPathOutput = QStringLiteral("/out");
        gRun().DftPathRpt = QStringLiteral("/rpt");
        gRun().DftPathWork = QStringLiteral("/work");
        gRun().DftPathBackup = QStringLiteral("/bak");
        gRun().DftPathPhoto = QStringLiteral("/photo");
        ScriptedFileDialogService dlg;
        dlg.Answer(QStringLiteral("/c/f"));
        QCOMPARE(ShowOpenFileDialog(path, kind, false, rptPath), QStringLiteral("/c/f"));
        const FileDialogRequest r = dlg.Last();
        QCOMPARE(r.mode, FileDialogRequest::Open);
        QCOMPARE(r.title, title);
        QCOMPARE(r.startFolder, startFolder);
        // Opening proposes no file name, even when the path held one such as x.tab; saving does
        // pass it on.
        QCOMPARE(r.fileName, QString());
        QCOMPARE(r.flags, 0x80806);
    }

    void openDialogFilters()
    {
        ScriptedFileDialogService dlg;
        ShowOpenFileDialog(QString(), QStringLiteral("txt"));
        // The pair for all files appears twice for txt. The filter is compared as a whole text, so
        // the repetition is part of what is expected.
        QCOMPARE(dlg.Last().filter, QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*|所有文件(*.*)|*.*"));
        ShowOpenFileDialog(QString(), QStringLiteral("bmp"));
        // Opening a bitmap offers three picture formats and no entry for all files, whereas the
        // save dialog offers bmp and all files.
        QCOMPARE(dlg.Last().filter, QStringLiteral("位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg"));
        ShowOpenFileDialog(QString(), QStringLiteral("ini"));
        QCOMPARE(dlg.Last().filter, QStringLiteral("INI文件(*.ini)|*.ini|所有文件(*.*)|*.*"));
        // Pairs divided by bars become Qt's form: patterns in brackets, separated by blanks, with
        // ;; between entries. The empty pattern after the last semicolon is dropped, and *.* turns
        // into * so that names without a dot match as well.
        QCOMPARE(QtFileFilter(QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*")),
                 QStringLiteral("所有图片文件 (*.jpg *.bmp *.png *.ico *.jpeg *.gif);;所有文件(*.*) (*)"));
    }

    void openDialogMultipleChoice()
    {
        ScriptedFileDialogService dlg;
        dlg.Answer(QStringList{QStringLiteral("/d/a.xls"), QStringLiteral("/d/b.xls")});
        const QString text = ShowOpenFileDialog(QString(), QStringLiteral("xls"), true, QString());
        // Several files come back as one text: the folder, then each bare name, divided by NUL
        // characters. A caller has to split at NUL and put the folder before each name.
        QCOMPARE(text, QStringLiteral("/d") + QChar(0) + QStringLiteral("a.xls") + QChar(0) + QStringLiteral("b.xls"));
        // Multiple choice raises the flags from 0x80806 to 0x80A06, a difference of 0x200.
        QCOMPARE(dlg.Last().flags, 0x80A06);
        QVERIFY(dlg.Last().multiSelect);
        dlg.Answer(QStringLiteral("/d/a.xls"));
        // When one file is chosen the result is its plain full path without a NUL, even with
        // multiple choice on. Callers must handle both forms.
        QCOMPARE(ShowOpenFileDialog(QString(), QStringLiteral("xls"), true, QString()), QStringLiteral("/d/a.xls"));
    }

    void cancelGivesEmptyTextAndNoPendingError()
    {
        ScriptedFileDialogService dlg;
        // No answer is prepared, which the scripted service treats as a cancelled dialog. The
        // error is raised first to show that the call leaves none pending; empty text is the one
        // sign of a cancel.
        Err::Raise(32755, QStringLiteral("Cancel was selected"));
        QCOMPARE(ShowSaveFileDialog(QStringLiteral("a.xls"), QStringLiteral("xls")), QString());
        QCOMPARE(Err::Number(), 0);
        Err::Raise(32755, QStringLiteral("Cancel was selected"));
        QCOMPARE(ShowOpenFileDialog(QString(), QStringLiteral("xls")), QString());
        QCOMPARE(Err::Number(), 0);
        QVERIFY(env->msg.calls.isEmpty());
    }

    void readOnlyFileAsksBeforeOverwrite()
    {
        const QString file = env->Path(QStringLiteral("ro.xls"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Without any write permission the existing file counts as read-only, and that is what
        // sets off the question.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        ScriptedFileDialogService dlg;
        dlg.Answer(file);
        // Both answers have to be in place before the call, since dialog and question run inside
        // it. Answering No gives the same empty text as a cancel.
        env->msg.Answer(MsgService::No);
        QCOMPARE(ShowSaveFileDialog(QStringLiteral("ro.xls"), QStringLiteral("xls"), QStringLiteral("导出")), QString());
        QCOMPARE(dlg.Last().title, QStringLiteral("导出"));
        QCOMPARE(env->msg.calls.size(), 1);
        QCOMPARE(env->msg.LastText(), QStringLiteral("[") + file + QStringLiteral("]是一个只读文件,是否强行覆盖它?"));
        QCOMPARE(env->msg.calls.last().buttons, int(MsgService::YesNo));
        QCOMPARE(env->msg.calls.last().icon, int(MsgService::Question));
        // The earlier answers are used up, so both are given again. With Yes the chosen path is
        // returned.
        dlg.Answer(file);
        env->msg.Answer(MsgService::Yes);
        QCOMPARE(ShowSaveFileDialog(QStringLiteral("ro.xls"), QStringLiteral("xls")), file);
    }

    void folderChooser()
    {
        ScriptedFileDialogService dlg;
        dlg.Answer(QStringLiteral("/chosen"));
        QCOMPARE(BrowseForFolder(nullptr, QStringLiteral("选择文件夹")), QStringLiteral("/chosen"));
        QCOMPARE(dlg.Last().mode, FileDialogRequest::Folder);
        QCOMPARE(dlg.Last().title, QStringLiteral("选择文件夹"));
        // The single answer went to the first call, so this one counts as cancelled and returns
        // empty text. The request still records the start folder.
        QCOMPARE(BrowseForFolderEx(nullptr, QStringLiteral("/start")), QString());
        QCOMPARE(dlg.Last().startFolder, QStringLiteral("/start"));
    }
};

// The moc include below stands outside the namespace because the generated code names the class
// with its namespace in front.
SPADESK_TEST_MAIN(TstMdlFile)
} // namespace tst_mdlFile
#include "tst_mdlFile.moc"
