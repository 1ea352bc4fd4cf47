/*
 * Carries the program from an unconfigured start to loaded settings, an open configuration
 * database and a known run identity. InitSysInfo runs the steps, and their order matters:
 * InitIniInfo binds the SysInfo.ini object that LoadDBSetting then reads, and LoadSysSetting fills
 * the run values and makes the work folders. Results go into the shared gRun() and gShell() values
 * and the connection globals, not to the caller. A ProgramEndRequested thrown in a step passes
 * through, while other standard exceptions are logged in InitSysInfo and end the sequence there.
 */
#include "mdlSystem.h"

#include <climits>

#include "AppInfo.h"
#include "Clock.h"
#include "MsgService.h"
#include "RunValues.h"
#include "ShellHooks.h"
#include "ShellValues.h"
#include "VbRuntime.h"

#include "clsIniFile.h"
#include "clsPrint.h"
#include "Launcher.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"
#include "mdlDbSys.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlMachine.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"
#include "mdlString.h"
#include "mdlSystemFunc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <climits>

using namespace Vb;

namespace
{
const QChar kCR(u'\r');
const QString kSysInfo = QStringLiteral("SysInfo");
const QString kDBSet = QStringLiteral("DBSet");

// The numeric value at the start of a text, to the nearest whole number.
int wholeValue(const QString &text) { return CInt(QVariant(Val(text))); }

// Works only after InitIniInfo has bound gSysInfoIni() to its file; the default is returned as
// text for the caller to convert.
QString iniText(const QString &section, const QString &key, const QString &def)
{
    return gSysInfoIni().ReadStringEx(section, key, def).toString();
}

// A whole number of SysInfo.ini within [lo, hi]; a hand-edited value that is no number or
// out of range runs on the default, and the log says so.
int rangedSetting(const QString &section, const QString &key, int def, int lo, int hi, const QString &proc)
{
    // The default is passed in as text, so a missing key takes the same path as a stored value.
    // With the limits 0 and 1 and the default 0, a stored "5" converts but fails the range check:
    // "DBType=5" is logged and 0 returned.
    const QString text = iniText(section, key, QString::number(def));
    bool ok = false;
    const int v = CInt(text, &ok);
    if (ok && v >= lo && v <= hi)
        return v;
    WriteErrLog(QStringLiteral("mdlSystem"), proc, key + QLatin1Char('=') + text,
                QStringLiteral("%1 的值无效，按默认值 %2 运行").arg(key).arg(def));
    return def;
}

// Adds read and write rights to those the file already has, so that a write-protected file can
// take the later writes of FirstRun and RegTimes.
void makeNormal(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser);
}

// A folder made when missing (one level; a failure is passed over).
void ensureFolder(const QString &path)
{
    // Because mkdir creates only the last level, callers must ensure a parent folder before its
    // children. An empty path is passed over.
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        QDir().mkdir(path);
}

// Reading of the named settings: a setting that cannot be converted keeps its global and
// is remembered for the one log line at the end.
class SettingReader
{
public:
    // Strict reading: a value that does not convert leaves the target untouched and adds the name
    // to the skipped list.
    void Number(const QString &name, int def, int &target)
    {
        bool ok = false;
        const int v = CInt(ReadSetting(name, def), &ok);
        if (ok)
            target = v;
        else
            m_skipped << name;
    }
    // Lenient reading: takes the number at the start of the text, so "50 min" gives 50 and a text
    // without a number gives 0. Such a value is never added to the skipped list.
    void Value(const QString &name, int def, int &target)
    {
        target = wholeValue(ReadSetting(name, def).toString());
    }
    void Text(const QString &name, const QString &def, QString &target) { target = ReadSetting(name, def).toString(); }
    QStringList Skipped() const { return m_skipped; }

private:
    QStringList m_skipped;
};
}  // namespace

QString SysInfoIniPath() { return JoinPath(AppInfo::ProgramFolder(), QStringLiteral("SysInfo.ini")); }

// A hook that is not set counts as no reader; the test before the call keeps an empty hook from
// being called.
bool CardReaderPresent()
{
    const auto &present = gShellHooks().ICCardReaderPresent;
    return present && present();
}

QString ReadCmdLine(const QString &cmdLine)
{
    QString s = cmdLine.trimmed();
    const int tab = s.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        s = s.left(tab);
    const int slash = s.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        s = s.left(slash);
    // For the line "D:\a b.dat" /q with its quotes, the cut at the slash leaves a space after the
    // closing quote. Removing the quotes brings that space to the end, and the last trim takes it
    // off.
    s.remove(QLatin1Char('"'));
    return s.trimmed();
}

void InitIniInfo()
{
    const QString path = SysInfoIniPath();
    // After the message an empty file is put in place, so every key below reads its default. The
    // default of FirstRun is 0, so a missing file alone does not start the first-run set-up.
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!"), MsgService::OKOnly, MsgService::Exclamation);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    }
    // The rights come before the binding, and the binding before the first iniText call, which
    // reads through the bound object.
    makeNormal(path);
    gSysInfoIni().SpecifyIni(path, true);

    try {
        ShellValues &s = gShell();
        RunValues &r = gRun();
        s.TelePhone = iniText(kSysInfo, QStringLiteral("TelePhone"), QStringLiteral("400-000-0000"));
        s.Mobile = iniText(kSysInfo, QStringLiteral("Mobile"), QStringLiteral("13800000000"));
        s.QQ = iniText(kSysInfo, QStringLiteral("QQ"), QString());
        s.MailTo = QStringLiteral("mailto:") + iniText(kSysInfo, QStringLiteral("Email"), QStringLiteral("support@example.com"));
        // No home page by default: the daily home-page visit then opens nothing.
        s.URL = iniText(kSysInfo, QStringLiteral("URL"), QString());
        s.URLAdv = iniText(kSysInfo, QStringLiteral("URLAdv"), QString());
        // The limits span the whole int range, so only a text that does not convert falls back to
        // the default 1.
        r.RunInfo = rangedSetting(kSysInfo, QStringLiteral("RunInfo"), 1, INT_MIN, INT_MAX, QStringLiteral("InitIniInfo"));
        r.ShowDebug = wholeValue(iniText(kSysInfo, QStringLiteral("ShowDebug"), QStringLiteral("1")));
        r.FirstRun = wholeValue(iniText(kSysInfo, QStringLiteral("FirstRun"), QStringLiteral("0")));
        r.HTProjName = wholeValue(iniText(kSysInfo, QStringLiteral("HTProjName"), QStringLiteral("0")));
        s.AnitCodeMode = wholeValue(iniText(kSysInfo, QStringLiteral("AnitCodeMode"), QStringLiteral("0")));
        // The keys are numbered from 1 and the array from 0: "ExternExe1" goes to slot 0 and
        // "ExternExe5" to slot 4.
        for (int i = 1; i <= 5; ++i)
            s.ExternExe[i - 1] = iniText(kSysInfo, QStringLiteral("ExternExe") + QString::number(i), QString());
        r.LanType = wholeValue(iniText(kSysInfo, QStringLiteral("LanType"), QStringLiteral("0")));
        r.LanDebug = wholeValue(iniText(kSysInfo, QStringLiteral("LanDebug"), QStringLiteral("0")));
    } catch (const ProgramEndRequested &) {
        // Listed before the general handler, so that a request to end the program passes on
        // unchanged and does not start the set-up below.
        throw;
    } catch (const std::exception &) {
        // The program ends either way: the set-up may throw its own end request when it has run
        // before, and otherwise the next line throws one.
        RunFirstRunSetup();
        throw ProgramEndRequested(QStringLiteral("SysInfo.ini unreadable"));
    }

    if (gRun().FirstRun == 1) {
        DeleteSettingKey();
        DeletePositionKey();
        // The flag is cleared before the set-up runs, because RunFirstRunSetup can leave by
        // exception. Cleared afterwards, it could stay 1 and repeat the first run at the next
        // start.
        gSysInfoIni().WriteString(kSysInfo, QStringLiteral("FirstRun"), QStringLiteral("0"));
        RunFirstRunSetup();
        QThread::msleep(1000);
        MsgBox(QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！"), MsgService::OKOnly,
               MsgService::Information);
        throw ProgramEndRequested(QStringLiteral("first run"));
    }
}

void RunFirstRunSetup()
{
    const QString folder = AppInfo::ProgramFolder();
    MsgBox(QStringLiteral("系统正在初始化配置控件，请在配置完后再重新启动程序，在第一次运行程序时会出现该提示，以后将不会出现！") + kCR +
               QStringLiteral(" 如果反复出现该提示，建议您仔细阅读查看一下 说明.txt，Windows Vista Win7及以上系统需要设置相应的权限才能安装！ ") +
               kCR +
               QStringLiteral(" 对于Windows XP(SP2)补丁及以下系统，可能会提示某些控件版本过旧，这个时候需关闭360等杀毒软件点击 强制绿化.bat操作。") +
               kCR + QStringLiteral(" 我们软件已经全部通过360安全认证和卡巴斯基等杀毒软件查杀无毒为绿色软件。") + kCR +
               QStringLiteral(" 请确认是否关闭了360或者杀毒软件，确认关闭后再单击确定即可正确修复绿化，确保我们的软件能用之后，请立即重新开启360或者杀毒软件！"),
           MsgService::OKOnly, MsgService::Information);
    Launcher::ShellOpen(QString(), folder);
    const QString readme = JoinPath(folder, QStringLiteral("说明.txt"));
    if (QFileInfo::exists(readme))
        Launcher::ShellOpen(readme, folder);
    // Both scripts are tried in this order, and one that is not in the program folder is passed
    // over.
    for (const QString &script : {QStringLiteral("绿化.bat"), QStringLiteral("强制绿化.bat")}) {
        const QString path = JoinPath(folder, script);
        if (QFileInfo::exists(path))
            Launcher::StartProgram(path, {}, folder);
    }
    // A stored 0 becomes 1 and the set-up returns to its caller; a stored 1 becomes 2, which shows
    // the advice and throws. The new count is written before the throw, so it is kept.
    const int times = gSysInfoIni().ReadInt(kSysInfo, QStringLiteral("RegTimes")) + 1;
    gSysInfoIni().WriteString(kSysInfo, QStringLiteral("RegTimes"), QString::number(times));
    if (times > 1) {
        MsgBox(QStringLiteral("系统检测到您的操作系统是[") + GetOSName() +
                   QStringLiteral("],如果反复出现该提示，对于Win7用户请在【控制面板】-【用户账户和家庭安全】-【用户帐户】-") + kCR +
                   QStringLiteral("【更改用户账户控制设置】，进入后将滑块下移到底，然后重新启动计算机之后再运行软件！"),
               MsgService::OKOnly, MsgService::NoIcon);
        throw ProgramEndRequested(QStringLiteral("first-run set-up repeated"));
    }
}

// Must run after InitIniInfo, whose binding these reads depend on.
void LoadDBSetting()
{
    DBSource = iniText(kDBSet, QStringLiteral("DBSource"), QStringLiteral("127.0.0.1"));
    // A hand-edited kind must not cost the configuration database: run on local files.
    DBType = rangedSetting(kDBSet, QStringLiteral("DBType"), 0, 0, 1, QStringLiteral("LoadDBSetting"));
    DBUser = iniText(kDBSet, QStringLiteral("DBUser"), QStringLiteral("sa"));
    // The password is stored encrypted. If decrypting yields no value, it is left empty and the
    // start-up goes on.
    DBPwd = DecryptString(iniText(kDBSet, QStringLiteral("DBPwd"), QString())).value_or(QString());
    // Without an entry, the database name is the program's file name followed by "_mgr".
    DBProj = iniText(kDBSet, QStringLiteral("DBProj"), AppInfo::ProgramFileName() + QStringLiteral("_mgr"));
}

void LoadSysSetting()
{
    RunValues &r = gRun();
    SettingReader rd;
    // The three reminder settings are kept per product: with gSoftID 3 the first is read from
    // "RemindMinutes3". The names without this suffix are shared.
    const QString id = QString::number(gSoftID);
    rd.Number(QStringLiteral("RemindMinutes") + id, 10, r.RemindMinutes);
    rd.Number(QStringLiteral("ShowRemind") + id, 0, r.ShowRemind);
    rd.Number(QStringLiteral("ShowRemindMinutesFlag") + id, 0, r.ShowRemindMinutesFlag);
    rd.Number(QStringLiteral("ShowSysIcon"), 1, r.ShowSysIcon);
    rd.Number(QStringLiteral("KeyDownAppend"), 0, r.KeyDownAppend);
    rd.Number(QStringLiteral("KeyEnter"), 0, r.KeyEnter);
    // These four values are what ApplyFormSkin uses to choose a skin, so they must be loaded
    // before it runs.
    rd.Number(QStringLiteral("SkinType"), 0, r.SkinType);
    rd.Number(QStringLiteral("SkinFile"), 0, r.SkinFile);
    rd.Text(QStringLiteral("SkinColor"), QStringLiteral("Blue"), r.SkinColor);
    rd.Text(QStringLiteral("SkinFontSize"), QStringLiteral("NormalSize"), r.SkinFontSize);
    rd.Number(QStringLiteral("SkinSaveToolBar"), 0, r.SkinSaveToolBar);
    rd.Number(QStringLiteral("VisualTheme"), 2, r.VisualTheme);
    rd.Number(QStringLiteral("ShowIconSize"), 1, r.ShowIconSize);

    // The company folder lies in the installation root, beside the program folder, so that
    // an installation keeps its work files with it; the work folder is inside it.
    const QString company = JoinPath(GetParentPath(), gSoftCorp.isEmpty() ? QStringLiteral("明澜软件") : gSoftCorp);
    ensureFolder(company);
    // The data, photo, price, output and backup folders build on the value just read, not on its
    // default. A changed work folder therefore moves all of them, unless a folder has a setting of
    // its own.
    rd.Text(QStringLiteral("DftPathWork"), JoinPath(company, AppInfo::Title()), r.DftPathWork);
    // Made before the folders inside it, since ensureFolder creates one level at a time.
    ensureFolder(r.DftPathWork);
    ensureFolder(JoinPath(r.DftPathWork, QStringLiteral("Data")));
    rd.Text(QStringLiteral("DftPathPhoto"), JoinPath(r.DftPathWork, QStringLiteral("Image")), r.DftPathPhoto);
    ensureFolder(r.DftPathPhoto);
    rd.Text(QStringLiteral("DftPathMtl"), JoinPath(r.DftPathWork, QStringLiteral("Price")), r.DftPathMtl);
    ensureFolder(r.DftPathMtl);
    rd.Text(QStringLiteral("DftPathOutput"), JoinPath(r.DftPathWork, QStringLiteral("Output")), r.DftPathOutput);
    ensureFolder(r.DftPathOutput);
    rd.Text(QStringLiteral("DftPathBackup"), JoinPath(r.DftPathWork, QStringLiteral("Backup")), r.DftPathBackup);
    ensureFolder(r.DftPathBackup);
    ClearBackupLeftovers(r.DftPathBackup); // what a killed backup left
    // Log and report folders default to the program folder, not the work folder. The default log
    // folder is created even when the setting names another one; the report folder is not created
    // here.
    const QString logFolder = JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Log"));
    ensureFolder(logFolder);
    rd.Text(QStringLiteral("DftPathLog"), logFolder, r.DftPathLog);
    rd.Text(QStringLiteral("DftPathRpt"), JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Report")), r.DftPathRpt);

    rd.Number(QStringLiteral("ShowHideRpt"), 0, r.ShowHideRpt);
    rd.Number(QStringLiteral("PrintByType"), 0, r.PrintByType);
    rd.Number(QStringLiteral("PrintAfter"), 0, r.PrintAfter);
    clsPrint printers;
    // Looked up once and used as the default for both printer names, so they start out the same
    // until one is stored.
    const QString dftPrinter = printers.GetDftPrintName();
    rd.Text(QStringLiteral("PrinterDftNamePre"), dftPrinter, r.PrinterDftNamePre);
    rd.Text(QStringLiteral("PrinterDftNameAfter"), dftPrinter, r.PrinterDftNameAfter);
    rd.Value(QStringLiteral("AutoLog"), 1, r.AutoLog);
    rd.Text(QStringLiteral("DftCK"), QString(), r.DftCK);
    rd.Text(QStringLiteral("CurDept"), QString(), r.CurDept);
    rd.Number(QStringLiteral("AutoCKTip"), 1, r.AutoCKTip);
    rd.Value(QStringLiteral("AutoCalcCMtlAmount"), 0, r.AutoCalcCMtlAmount);
    rd.Value(QStringLiteral("DftPriceType"), 0, r.DftPriceType);
    rd.Value(QStringLiteral("UseFZUnit"), 0, r.UseFZUnit);
    rd.Value(QStringLiteral("HourMinutes"), 50, r.HourMinutes);
    rd.Value(QStringLiteral("ChageJSState"), 0, r.ChageJSState);
    // One log line carries the names collected by Number, joined with commas, so several bad
    // settings do not fill the log.
    if (!rd.Skipped().isEmpty())
        WriteErrLog(QStringLiteral("mdlMain"), QStringLiteral("LoadSysSetting"), QString(),
                    QStringLiteral("设置不是数字：") + rd.Skipped().join(QLatin1Char(',')));
    rd.Number(QStringLiteral("ImgBrowMode"), 1, r.ImgBrowMode);
}

void InitRunIdentity()
{
    gRun().ComputerAddress = GetHostIP();
    gRun().ComputerName = GetLocalComputerName();
    gShell().WinUserName = GetWinUserName();
    // Year first and padded with zeros, so that these keys sort as text in order of time.
    gRun().LoginKey = Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void InitSysInfo()
{
    try {
        // Comes first because InitIniInfo may delete the setting and position keys, and
        // LoadSysSetting reads the named settings.
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\") + AppInfo::ProgramFileName(), QStringLiteral("Postion"),
                    QStringLiteral("Setting"));
        SetIniFile(JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Config.ini")));
        InitIniInfo();
        LoadDBSetting();
        LoadSysSetting();
        // Has to come before SetPositionDb, which receives the plain pointer held by gDbSys.
        InitDbSys();
        SetPositionDb(gDbSys.get());
        InitSoftParm();
        DBSysInit();
        InitGridDispFromDB();
        InitRunIdentity();
        // Each hook is optional and tested by itself. The card key is loaded before the reader is
        // opened.
        if (CardReaderPresent()) {
            const ShellHooks &h = gShellHooks();
            if (h.LoadICCardKey)
                h.LoadICCardKey();
            if (h.OpenICCardReader)
                h.OpenICCardReader();
        }
    } catch (const ProgramEndRequested &) {
        throw;
    } catch (const std::exception &e) {
        // The steps after the failing one do not run, yet the function returns normally. The
        // caller learns of the failure only from the log, and the values of the skipped steps keep
        // what they had.
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("InitSysInfo"), QString(), QString::fromUtf8(e.what()));
    }
}
