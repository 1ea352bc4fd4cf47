// Start-up: the command line, the installation file, the named settings and the
// initialisation against a fresh installation.

#include "ShellFixture.h"
#include "AppInfo.h"
#include "Launcher.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "clsIniFile.h"
#include "mdlFile.h"
#include "mdlString.h"
#include "mdlSystem.h"
#include "QtLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QRegularExpression>
#include <QTest>

namespace tst_startup
{
// Runs the start-up routines against a temporary installation and checks the globals, files,
// messages and log they leave. A test writes SysInfo.ini or points the settings at Config.ini,
// calls the loader and compares the run state. A start that must end the program is seen as a
// ProgramEndRequested exception, so the test carries on after it. The run state is shared by the
// whole process, which is why init resets it first and why firstRun resets it again to play a
// second start.
class TestStartup : public QObject
{
    Q_OBJECT

    void writeSysInfo(const TestEnv &env, const QString &text)
    {
        // Truncates, so the file holds just the text given. The file is closed when f goes out of
        // scope, which puts the text on disk before InitIniInfo reads it.
        QFile f(env.ProgramFolder() + QStringLiteral("/SysInfo.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Must come before LoadSysSetting or WriteSetting in a test, so that both work on the
    // Config.ini of this environment.
    void useConfigIni(const TestEnv &env)
    {
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"), QStringLiteral("Setting"));
        SetIniFile(env.ProgramFolder() + QStringLiteral("/Config.ini"));
    }

private slots:
    // The order is kept in firstRun too: the state is cleared first and the program's name is set
    // on the cleared state.
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    // The expected name is what stands before a switch, without quotes and outer blanks. In the
    // quoted row "/open" is cut off while the blank inside "a b" stays; in the tab row the tab
    // comes before the slash, so "name" is left and not "name" with "more".
    void readCmdLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("switch only") << "/" << "";
        QTest::newRow("quotes and blanks") << " \"\"  \" " << "";
        QTest::newRow("quoted name and switch") << "\"C:\\a b\\x.sys\" /open" << "C:\\a b\\x.sys";
        QTest::newRow("tab cuts first") << "name\tmore/x" << "name";
        QTest::newRow("plain name") << "  file.sys  " << "file.sys";
    }
    void readCmdLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(ReadCmdLine(line), expected);
    }

    // A missing file does not end the start: it is reported, written anew, and the run goes on
    // with RunInfo and ShowDebug at 1.
    void missingSysInfoIsReportedAndCreated()
    {
        TestEnv env;
        InitIniInfo();
        QVERIFY(env.msg.Saw(QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!")));
        QVERIFY(QFileInfo::exists(env.ProgramFolder() + QStringLiteral("/SysInfo.ini")));
        // The value is held twice, in the run state and in a global of its own, and both must
        // agree.
        QCOMPARE(gRun().RunInfo, 1);
        QCOMPARE(gRunInfo, 1);
        QCOMPARE(gRun().ShowDebug, 1);
        QVERIFY(gShell().MailTo.startsWith(QStringLiteral("mailto:")));
    }

    void sysInfoValues()
    {
        TestEnv env;
        // The password is stored encrypted, and the check below expects the plain word back.
        writeSysInfo(env, QStringLiteral("[SysInfo]\r\nRunInfo=0\r\nEmail=a@b.c\r\nLanType=1.6\r\nExternExe2=/bin/calc|计算器\r\n"
                                         "[DBSet]\r\nDBUser=\r\nDBType=1\r\nDBPwd=") +
                              EncryptString(QStringLiteral("secret")) + QStringLiteral("\r\n"));
        InitIniInfo();
        // InitIniInfo fills the run and shell values, LoadDBSetting the database ones, so a test
        // of both calls them in this order.
        LoadDBSetting();
        QVERIFY(env.msg.calls.isEmpty());
        // The 0 is kept as a value of its own and does not turn into the default of 1.
        QCOMPARE(gRun().RunInfo, 0);
        QCOMPARE(gShell().MailTo, QStringLiteral("mailto:a@b.c"));
        // 1.6 gives 2: a fraction is rounded to the nearest whole number, not cut to 1.
        QCOMPARE(gRun().LanType, 2);
        // The list counts from 0, so ExternExe2 is found at index 1.
        QCOMPARE(gShell().ExternExe.at(1), QStringLiteral("/bin/calc|计算器"));
        QCOMPARE(DBType, 1);
        QCOMPARE(DBUser, QStringLiteral("sa"));  // present but empty: the default
        QCOMPARE(DBPwd, QStringLiteral("secret"));
        // These two keys are absent from the file, so their defaults apply.
        QCOMPARE(DBSource, QStringLiteral("127.0.0.1"));
        QCOMPARE(DBProj, QStringLiteral("spadesk_mgr"));
    }

    // Hand-edited values that mean nothing run on the defaults, and the log says which.
    void badRunValuesFallBack_data()
    {
        // The DBType rows cover text that is no number and numbers on both sides of the accepted
        // range; each falls back to 0. RunInfo falls back to 1.
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("logged");
        QTest::newRow("DBType=abc") << QStringLiteral("[DBSet]\r\nDBType=abc\r\n") << QStringLiteral("DBType=abc");
        QTest::newRow("DBType=9") << QStringLiteral("[DBSet]\r\nDBType=9\r\n") << QStringLiteral("DBType=9");
        QTest::newRow("DBType=-1") << QStringLiteral("[DBSet]\r\nDBType=-1\r\n") << QStringLiteral("DBType=-1");
        QTest::newRow("RunInfo=abc") << QStringLiteral("[SysInfo]\r\nRunInfo=abc\r\n") << QStringLiteral("RunInfo=abc");
    }
    void badRunValuesFallBack()
    {
        QFETCH(QString, ini);
        QFETCH(QString, logged);
        TestEnv env;
        writeSysInfo(env, ini);
        // The folder is made before the load so that the log entry has a place to go.
        QDir().mkpath(env.ProgramFolder() + QStringLiteral("/Log"));
        InitIniInfo();
        LoadDBSetting();
        // Both settings are checked in every row: the one the row leaves out must be at its
        // default as well.
        QCOMPARE(DBType, 0);
        QCOMPARE(gRun().RunInfo, 1);
        QCOMPARE(gRunInfo, 1);
        // The fallback is silent for the user; the log alone names the key with its bad value.
        QVERIFY(env.msg.calls.isEmpty());
        QFile log(ErrLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(logged));
    }

    void firstRun()
    {
        TestEnv env;
        writeSysInfo(env, QStringLiteral("[SysInfo]\r\nFirstRun=1\r\n"));
        // The first run ends the program on purpose after its set-up, so the exception is the
        // expected result.
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, InitIniInfo());
        clsIniFile ini;
        ini.SpecifyIni(env.ProgramFolder() + QStringLiteral("/SysInfo.ini"));
        // The flag is written back as 0 before the end; left at 1, each later start would be a
        // first run again and end too.
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("FirstRun")), QStringLiteral("0"));
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("RegTimes")), QStringLiteral("1"));
        QCOMPARE(env.msg.calls.size(), 2);
        QVERIFY(env.msg.calls.last().text.startsWith(QStringLiteral("系统检测到您这是第一次运行系统")));
        // The launcher records what it was asked to open, which lets the test see that the program
        // folder was to be shown.
        QVERIFY(Launcher::RecordedCalls().contains(QStringLiteral("open ") + env.ProgramFolder()));

        // The next start runs normally.
        env.msg.Clear();
        // The same two calls as in init put the process back to where a new start begins, while
        // SysInfo.ini keeps what the first start wrote.
        ResetRunState();
        InitSoftName();
        InitIniInfo();
        QVERIFY(env.msg.calls.isEmpty());

        // A repeated set-up ends with the advice and counts on.
        ini.WriteString(QStringLiteral("SysInfo"), QStringLiteral("FirstRun"), QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, InitIniInfo());
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("RegTimes")), QStringLiteral("2"));
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("系统检测到您的操作系统是[")));
    }

    // With nothing stored, the first load gives the defaults and creates the work folder with its
    // subfolders.
    void namedSettingsDefaultsAndFolders()
    {
        TestEnv env;
        useConfigIni(env);
        LoadSysSetting();
        QCOMPARE(gRun().RemindMinutes, 10);
        QCOMPARE(gRun().ShowIconSize, 1);
        QCOMPARE(gRun().VisualTheme, 2);
        QCOMPARE(gRun().AutoLog, 1);
        QCOMPARE(gRun().HourMinutes, 50);
        QCOMPARE(gRun().ChageJSState, 0);
        QCOMPARE(gRun().ImgBrowMode, 1);
        // Busy on the clock holds from the start, not only once its options were opened.
        WriteSetting(QStringLiteral("ChageJSState"), 1);
        LoadSysSetting();
        QCOMPARE(gRun().ChageJSState, 1);
        QCOMPARE(gRun().SkinColor, QStringLiteral("Blue"));
        const QString work = env.Root() + QStringLiteral("/明澜软件/") + AppInfo::Title();
        QCOMPARE(gRun().DftPathWork, work);
        for (const QString &sub : {QStringLiteral("Data"), QStringLiteral("Image"), QStringLiteral("Price"),
                                   QStringLiteral("Output"), QStringLiteral("Backup")})
            QVERIFY2(QFileInfo(work + QLatin1Char('/') + sub).isDir(), qPrintable(sub));
        QVERIFY(QFileInfo(env.ProgramFolder() + QStringLiteral("/Log")).isDir());
        QCOMPARE(gRun().DftPathRpt, env.ProgramFolder() + QStringLiteral("/Report"));
        // The report folder is only named, not created, unlike the work folders and Log.
        QVERIFY(!QFileInfo::exists(gRun().DftPathRpt));
    }

    // What a killed backup left in the backup folder is cleared at start.
    void killedBackupLeftoversAreClearedAtStart()
    {
        TestEnv env;
        useConfigIni(env);
        LoadSysSetting();
        // The first load is needed to set and create the backup folder; the second one plays the
        // next start that finds the leftovers.
        const QString part = gRun().DftPathBackup + QStringLiteral("/spadeskData.sys20240101.bak.part");
        // Both the partial file and the journal beside it are planted, and the folder must end up
        // empty, hidden files included.
        for (const QString &f : {part, part + QStringLiteral("-journal")}) {
            QFile out(f);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("half a backup");
        }
        LoadSysSetting();
        QVERIFY(QDir(gRun().DftPathBackup).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Two kinds of settings treat bad text differently, so each is given one.
    void namedSettingsThatAreNotNumbers()
    {
        TestEnv env;
        useConfigIni(env);
        WriteSetting(QStringLiteral("AutoLog"), QStringLiteral("abc"));
        WriteSetting(QStringLiteral("ShowRemind27"), QStringLiteral("abc"));
        WriteSetting(QStringLiteral("SkinFile"), 3);
        LoadSysSetting();
        QCOMPARE(gRun().AutoLog, 0);     // a "value": no leading number reads as 0
        QCOMPARE(gRun().ShowRemind, 0);  // a "number" that is none keeps the earlier value
        QCOMPARE(gRun().SkinFile, 3);
        WriteSetting(QStringLiteral("SkinFile"), QStringLiteral("x"));
        LoadSysSetting();
        // The kept 3 proves that the earlier value stays: ShowRemind above was 0 already and could
        // not tell keeping from a reset to 0.
        QCOMPARE(gRun().SkinFile, 3);
        QFile log(ErrLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The entry names the routine that met the bad number.
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("mdlMain.LoadSysSetting")));
    }

    // When the parent is missing too, the chosen path is kept and the folders below it are still
    // derived from it, but nothing is created on disk.
    void workFolderWhoseParentIsMissing()
    {
        TestEnv env;
        useConfigIni(env);
        const QString work = env.Path(QStringLiteral("no/such/work"));
        WriteSetting(QStringLiteral("DftPathWork"), work);
        LoadSysSetting();
        QCOMPARE(gRun().DftPathWork, work);
        QVERIFY(!QFileInfo::exists(work));
        QCOMPARE(gRun().DftPathPhoto, work + QStringLiteral("/Image"));
    }

    void initSysInfoOnAFreshInstallation()
    {
        TestEnv env;
        int readerOpened = 0;
        // Counts the calls in place of opening a device, and reports success.
        gShellHooks().OpenICCardReader = [&] {
            ++readerOpened;
            return true;
        };
        InitSysInfo();
        QVERIFY(gDbSys && gDbSys->IsOpen());
        QVERIFY(IsSettingIniMode());
        QVERIFY(IsPositionDbMode());
        QCOMPARE(gSoftParm().Caption, QStringLiteral("洗浴足浴管理系统"));
        // The key depends on the clock, so its form is checked and not its value, for example
        // "2024-05-06 07:08:09".
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(gRun().LoginKey)
                    .hasMatch());
        QVERIFY(!gRun().ComputerName.isEmpty());
        QCOMPARE(readerOpened, 0);  // no reader library on this machine

        // With a reader library present the reader is opened.
        gShellHooks().ICCardReaderPresent = [] { return true; };
        env.msg.Clear();
        // The count was 0 after the first call, so the 1 comes from this one alone.
        InitSysInfo();
        QCOMPARE(readerOpened, 1);
    }

    void missingConfigurationEndsTheProgram()
    {
        TestEnv env;
        // InitSysInfo cannot go on without this file and ends the program.
        QFile::remove(env.DataFolder() + QStringLiteral("/zqcfg.sys"));
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, InitSysInfo());
    }

    // The message boxes' standard buttons speak Chinese once Qt's translation is loaded.
    void standardButtonsInChinese()
    {
        // A default-built QLocale is a copy of the current default, kept so that it can be put
        // back below.
        const QLocale before;
        QTranslator *qt = LoadQtTranslations();
        const bool shipped = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                               + QStringLiteral("/qtbase_zh_CN.qm"));
        // The loader returns null exactly when Qt's file is not installed; the locale is Chinese
        // in either case.
        QCOMPARE(qt != nullptr, shipped);
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        // The captions are copied now, since removing the translator can change what the buttons
        // show.
        const QStringList texts{box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text(),
                                box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
        // The translator and locale belong to the whole process. They are put back before the skip
        // and the last comparison, as either can leave the function and the tests after it would
        // run with them.
        if (qt)
            QCoreApplication::removeTranslator(qt);
        delete qt;
        QLocale::setDefault(before);
        // Skipped only here, so that the checks of the loader and the locale still run on a
        // machine without the translation.
        if (!shipped)
            QSKIP("Qt's Chinese translation is not installed here");
        QCOMPARE(texts, (QStringList{QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("是(&Y)"),
                                     QStringLiteral("否(&N)")}));
    }
};

SPADESK_TEST_MAIN(TestStartup)
} // namespace tst_startup
#include "tst_startup.moc"
