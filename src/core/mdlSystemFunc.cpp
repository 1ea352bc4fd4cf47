/*
 * Desktop helpers that name the operating system, fill the font boxes, work out month lengths,
 * open files and web addresses through Launcher, set up toolbars and start the query tool. The
 * toolbar functions share state: InitToolbarIcons reads the image source that SetToolbarImageList
 * stored, so the source has to be set first or named actions end up with empty icons. SetIconSize
 * records its choice both in the run values and in the named settings.
 */
#include "mdlSystemFunc.h"

#include "AppInfo.h"
#include "Err.h"
#include "Launcher.h"
#include "MsgService.h"
#include "RunValues.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlString.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMainWindow>
#include <QSysInfo>
#include <QToolBar>
#include <limits>

namespace
{
ToolbarImageList &imageList()
{
    static ToolbarImageList l;
    return l;
}
}

// An unknown version of a known platform gives an empty text, an unknown platform "Failed": (2, 5,
// 1) gives "Windows XP", (2, 10, 0) an empty text. The minor number counts only for platform 1 and
// for major version 5.
QString OSNameFromVersion(int platformId, int major, int minor)
{
    if (platformId == 1) {
        switch (minor) {
        case 0: return QStringLiteral("Windows 95");
        case 10: return QStringLiteral("Windows 98");
        case 90: return QStringLiteral("Windows Mellinnium");
        default: return QString();
        }
    }
    if (platformId == 2) {
        switch (major) {
        case 3: return QStringLiteral("Windows NT 3.51");
        case 4: return QStringLiteral("Windows NT 4.0");
        case 5:
            switch (minor) {
            case 0: return QStringLiteral("Windows 2000");
            case 1: return QStringLiteral("Windows XP");
            case 2: return QStringLiteral("Windows 2003");
            default: return QString();
            }
        case 6: return QStringLiteral("Windows Vista");
        case 7: return QStringLiteral("Windows 7");
        case 8: return QStringLiteral("Windows 8");
        default: return QString();
        }
    }
    return QStringLiteral("Failed");
}

QString GetOSName()
{
#ifdef Q_OS_WIN
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    // Both parts are indexed below, so a version text without a dot has to leave here.
    if (parts.size() < 2)
        return QStringLiteral("Failed");
    return OSNameFromVersion(2, parts.at(0).toInt(), parts.at(1).toInt());
#else
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("Failed") : name;
#endif
}

void LoadFontList(QComboBox *cmb)
{
    if (!cmb)
        return;
    cmb->addItems(QFontDatabase::families());
    const QString dft = QStringLiteral("宋体");
    // An editable box shows the default name even when no such font is installed. A fixed list can
    // only select an existing item; findText gives -1 for a missing one, which leaves nothing
    // selected.
    if (cmb->isEditable())
        cmb->setEditText(dft);
    else
        cmb->setCurrentIndex(cmb->findText(dft));
}

// Each item carries its size in quarter points, which keeps fractional sizes whole: 42 stands for
// 10.5 points and 27 for 6.75.
void LoadFontSizeList(QComboBox *cmb)
{
    if (!cmb)
        return;
    static const struct { const char *name; int quarterPoints; } named[] = {
        {"初号", 168}, {"小初", 144}, {"一号", 105}, {"小一", 96}, {"二号", 87}, {"小二", 72},
        {"三号", 63}, {"小三", 60}, {"四号", 57}, {"小四", 48}, {"五号", 42}, {"小五", 36},
        {"六号", 30}, {"小六", 27}, {"8", 32}, {"9", 36},
    };
    for (const auto &n : named)
        cmb->addItem(QString::fromUtf8(n.name), n.quarterPoints);
    for (int size = 10; size <= 36; size += 2)
        cmb->addItem(QString::number(size), size * 4);
    // Index 11 is "小五", 9 points. It counts from the top of the box, so items already present, or
    // a new entry placed ahead of it in the table, would shift the selection.
    cmb->setCurrentIndex(11);
}

// Months outside 1 to 12 roll into neighbouring years: (2023, 14) reaches 2024-03-01, steps back
// to 2024-02-29 and gives 29, while month 0 gives the 31 days of the previous December. Arguments
// outside the 16-bit range give 0.
int GetDaysOfMonth(int year, int month)
{
    constexpr int lo = std::numeric_limits<qint16>::min();
    constexpr int hi = std::numeric_limits<qint16>::max();
    if (year < lo || year > hi || month < lo || month > hi)
        return 0;
    // The day before the first of the following month, with the month rolling over.
    const QDate firstOfNext = QDate(year, 1, 1).addMonths(month);
    // QDate has no year 0, so that year ends here with 0.
    if (!firstOfNext.isValid())
        return 0;
    return firstOfNext.addDays(-1).day();
}

// Unlike GetDaysOfMonth, this does not roll over: month 14 gives 0.
int GetMonthDays(int year, int month)
{
    switch (month) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return QDate::isValid(year, 2, 29) ? 29 : 28;
    default:
        return (month >= 1 && month <= 12) ? 31 : 0;
    }
}

// Returns the text from its first two-byte GBK character onward, so "AB包1" gives "包1", or an empty
// text when there is none. A character without a GBK code turns into the single byte "?" and is
// passed over.
QString GetTextFromDbcs(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is measured as one character; its halves have no meaning alone. The
        // step at the end of the loop skips the second half.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        if (GbkBytes(text.mid(i, len)).size() == 2)
            return text.mid(i);
        i += len - 1;
    }
    return QString();
}

bool OpenExportedFile(const QString &path)
{
    if (Launcher::ShellOpen(path))
        return true;
    const QFileInfo info(path);
    // A path that is itself a folder is named as it stands, a file by the folder holding it.
    const QString folder = QDir::toNativeSeparators(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    WriteErrLog(QStringLiteral("mdlSystemFunc"), QStringLiteral("OpenExportedFile"), path,
                QStringLiteral("没有可以打开该文件的程序"));
    MsgBox(QStringLiteral("没有可以打开该文件的程序。文件保存在文件夹：") + folder, MsgService::OKOnly,
           MsgService::Information);
    return false;
}

void GoWebURL(const QString &address)
{
    // Null in a run without a GUI application, where the override cursor must not be touched.
    const bool gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    try {
        const QString target = address.trimmed();
        if (gui)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        Launcher::ShellOpen(target);
        if (gui)
            QGuiApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        // Override cursors stack, so the one set above has to be taken off on this path too, or
        // the busy cursor would stay.
        if (gui)
            QGuiApplication::restoreOverrideCursor();
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("GoWebURL"), address,
                    QString::fromLocal8Bit(e.what()));
    }
}

QString GetAttachUrl(const QString &serverHttp, const QString &joinedPath)
{
    if (serverHttp.left(4) == QLatin1String("http"))
        return serverHttp + QLatin1Char('/') + joinedPath;
    return QStringLiteral("http://") + serverHttp + QLatin1Char('/') + joinedPath;
}

int IconPixels(int sizeType)
{
    switch (sizeType) {
    case 0: return 16;
    case 1: return 24;
    case 2: return 32;
    default: return 0;
    }
}

// The choice is recorded even when there is no bar. A size type that IconPixels answers with 0
// leaves the bar's icons and style as they were.
void SetIconSize(QToolBar *mainBar, int sizeType)
{
    gRun().ShowIconSize = sizeType;
    const int px = IconPixels(sizeType);
    if (mainBar && px > 0) {
        mainBar->setIconSize(QSize(px, px));
        mainBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    WriteSetting(QStringLiteral("ShowIconSize"), sizeType);
    if (mainBar) {
        mainBar->updateGeometry();
        if (auto *win = qobject_cast<QMainWindow *>(mainBar->parentWidget()))
            win->updateGeometry();
    }
}

void SetToolbarImageList(ToolbarImageList images) { imageList() = std::move(images); }

void InitToolbarIcons(QToolBar *bar)
{
    if (!bar)
        return;
    const ToolbarImageList &images = imageList();
    // The object name is the key into the image source; actions without one, and separators, keep
    // the icon they have.
    for (QAction *a : bar->actions()) {
        const QString key = a->objectName();
        if (key.isEmpty() || a->isSeparator())
            continue;
        a->setIcon(images ? images(key) : QIcon());
    }
    ApplyFormLanguage(bar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
    Err::Clear();
}

// The tool's presence is checked before the command id, so an unknown id also brings up the
// message when the tool is not installed. Otherwise the id selects the page number passed as the
// only argument: 1028 starts the tool with "4".
void RunToolExe(int cmdId)
{
    const QString tool = AppInfo::ProgramFolder() + QStringLiteral("/ZqTool.exe");
    if (!QFileInfo::exists(tool)) {
        // The query tool is a separate program that this edition does not ship.
        MsgBox(QStringLiteral("这项查询在本版本中不可用：没有安装查询工具程序[") + tool + QStringLiteral("]。"),
               MsgService::OKOnly, MsgService::Information);
        return;
    }
    int page = 0;
    switch (cmdId) {
    case 1104: page = 1; break;
    case 1027: page = 2; break;
    case 1030: page = 3; break;
    case 1028: page = 4; break;
    case 1160: page = 5; break;
    default: return;
    }
    Launcher::StartProgram(tool, {QString::number(page)}, AppInfo::ProgramFolder());
}
