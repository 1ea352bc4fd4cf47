/*
 * Finds an installed program of the wanted kind and starts it. StartDesktopTool hands the
 * candidate list to the launcher; a missing program and a failed start have messages of their own,
 * and the failed start is also logged.
 */
#include "DesktopTools.h"

#include "Launcher.h"
#include "MsgService.h"
#include "mdlFile.h"

namespace
{
QString toolName(DesktopTool tool) { return tool == DesktopTool::Calculator ? QStringLiteral("计算器") : QStringLiteral("文本编辑器"); }
}  // namespace

QStringList DesktopToolCandidates(DesktopTool tool)
{
    if (tool == DesktopTool::Calculator)
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),        QStringLiteral("galculator"),
                QStringLiteral("qalculate-gtk"),    QStringLiteral("qalculate-qt"), QStringLiteral("mate-calc"),
                QStringLiteral("xfce4-calculator"), QStringLiteral("speedcrunch"),  QStringLiteral("xcalc")};
    // Returned for any kind but the calculator. The position in the list is the preference, so a
    // new name goes in where it is to rank.
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),      QStringLiteral("kate"),
            QStringLiteral("kwrite"),            QStringLiteral("mousepad"),   QStringLiteral("pluma"),
            QStringLiteral("xed"),               QStringLiteral("featherpad"), QStringLiteral("leafpad"),
            QStringLiteral("l3afpad"),           QStringLiteral("geany"),      QStringLiteral("xedit")};
}

bool StartDesktopTool(DesktopTool tool)
{
    const QString path = Launcher::FindProgram(DesktopToolCandidates(tool));
    if (path.isEmpty()) {
        // The message lists all the candidates, so a name added above also shows up here.
        MsgBox(QStringLiteral("没有找到已安装的") + toolName(tool) + QStringLiteral("程序。") + QLatin1Char('\r')
                   + QStringLiteral("请安装其中一个：") + DesktopToolCandidates(tool).join(QStringLiteral("、")),
               MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // One attempt is made: when the program found does not start, the next candidate is not tried.
    if (Launcher::StartProgram(path))
        return true;
    WriteErrLog(QStringLiteral("DesktopTools"), QStringLiteral("StartDesktopTool"), path, QStringLiteral("not started"));
    MsgBox(QStringLiteral("不能启动") + toolName(tool) + QStringLiteral("：") + path, MsgService::OKOnly,
           MsgService::Exclamation);
    return false;
}
