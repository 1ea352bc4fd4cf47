/*
 * Starts the program and connects the shell to the layers below it. RegisterShellServices installs
 * callbacks that run later, when those layers need a window, an account set or an icon. Main takes
 * the instance lock, shows the splash, initialises, builds the main window and enters the event
 * loop; a ProgramEndRequested thrown during initialisation or window start-up ends the run with
 * code 0.
 */
#include "mdlMain.h"

#include "AccountSetEntry.h"
#include "AppInfo.h"
#include "DbShellHooks.h"
#include "MsgService.h"
#include "ProgramIcon.h"
#include "SingleInstance.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "mdlDbConn.h"
#include "mdlDbMng.h"
#include "mdlFile.h"
#include "mdlSoftParm.h"
#include "mdlSystem.h"
#include "mdlSystemFunc.h"
#include "MainCommands.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPointer>

void SelectIconTheme()
{
    // Breeze is drawn from SVG files; without SVG support a theme with bitmaps stands in.
    const bool svg = QImageReader::supportedImageFormats().contains("svg");
    QString theme = QStringLiteral("breeze");
    if (!svg && QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
        theme = QStringLiteral("Adwaita");
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

void RegisterShellServices()
{
    // The main window of the run, whenever it exists.
    SetMainWindowLookup([]() -> MainWindowService * { return MainForm(); });
    DbShellHooks &hooks = gDbShellHooks();
    // A hook that is already installed is kept.
    if (!hooks.ShowWzdFile)
        hooks.ShowWzdFile = [] { return OpenDefaultAccountSet(); };
    SetFirstRunSetupHandler([] { RunFirstRunSetup(); });
    SetToolbarImageList([](const QString &key) {
        // A key that is not a number converts to 0 and is looked up as command 0.
        const QString name = CommandIconName(key.toInt());
        return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
    });
}

int Main(QApplication &app)
{
    SingleInstance instance(AppInfo::ProgramFolder());
    // The lock comes before initialisation, so a second start does no more than show the message
    // and ask the running instance to come forward.
    if (!instance.TryLock()) {
        MsgBox(QStringLiteral("程序") + AppInfo::ProgramFileName() + QStringLiteral(" 已经运行！"), MsgService::OKOnly,
               MsgService::Critical);
        instance.RaiseRunning();
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::RaiseRequested, &app, [] { RaiseFirstWindow(); });

    InitSoftName();
    SelectIconTheme();
    QApplication::setWindowIcon(ProgramIcon());

    // The splash deletes itself on closing and a double-click can close it at any time events are
    // processed, so the QPointer is tested before each later use.
    QPointer<frmSplash> splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QApplication::processEvents();

    // Declared outside the try block so that the main window lives until the event loop has
    // returned.
    std::unique_ptr<frmMain> main;
    try {
        InitSysInfo();
        QApplication::processEvents();
        main = std::make_unique<frmMain>();
        if (splash)
            splash->close();
        QApplication::processEvents();
        // The first argument is the program itself and is left out.
        const QString cmdLine = ReadCmdLine(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
        main->show();
        if (cmdLine.isEmpty())
            ShowWzdFile(0);
        QApplication::processEvents();
    } catch (const ProgramEndRequested &e) {
        if (splash)
            splash->close();
        WriteErrLog(QStringLiteral("mdlMain"), QStringLiteral("Main"), QString(), e.Reason());
        return 0;
    }
    QApplication::setQuitOnLastWindowClosed(true);
    // Runs outside the try block above; mdlNav::WinCmdMsg handles ProgramEndRequested itself.
    return app.exec();
}
