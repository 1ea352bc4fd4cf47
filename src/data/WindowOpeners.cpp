/*
 * Keeps the process-wide registry of window openers and turns an opener's result into a log line,
 * a message and a yes or no. ReportOpenResult passes a missing opener on to ReportNotAvailable,
 * which takes its wording from NotAvailableText.
 */
#include "WindowOpeners.h"

#include "MsgService.h"
#include "mdlFile.h"

#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>

WindowOpeners &gOpeners()
{
    static WindowOpeners openers;
    return openers;
}

void ResetWindowOpeners() { gOpeners() = WindowOpeners(); }

QString NotAvailableText(const QString &caption)
{
    // Menu captions carry their access keys ("打开(&O)"): the user reads them without.
    static const QRegularExpression accel(QStringLiteral("\\(&.\\)"));
    // The bracketed key must go before the bare mark: "打开(&O)" becomes "打开", but with "&" removed
    // first the pattern would miss "(O)".
    QString name = caption;
    name.remove(accel);
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    const QString text = QStringLiteral("此功能在当前版本中不可用。");
    return name.isEmpty() ? text : QStringLiteral("“") + name + QStringLiteral("”：") + text;
}

void ReportNotAvailable(int id, const QString &caption, const QString &source)
{
    const QString text = NotAvailableText(caption);
    WriteErrLog(source, QStringLiteral("NotAvailable"), QString::number(id), text);
    MsgBox(text, MsgService::OKOnly, MsgService::Information);
}

bool ReportOpenResult(const OpenResult &r, int id, const QString &caption, const QString &source)
{
    switch (r.status) {
    case OpenResult::Opened:
        return true;
    case OpenResult::NotAvailable:
        ReportNotAvailable(id, caption, source);
        return false;
    case OpenResult::Failed:
        WriteErrLog(source, QStringLiteral("WinCmdMsg"), QString::number(id), r.error);
        MsgBox(QStringLiteral("不能打开窗口：") + r.error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // Reached only by a status outside the enum, which counts as not opened.
    return false;
}

bool CallWinCmdMsg(QObject *window, int iMsgID, const QVariant &wParam, const QVariant &lParam)
{
    if (!window)
        return false;
    // The member is found by name and runs before this returns; true says it was called, not what
    // it achieved.
    return QMetaObject::invokeMethod(window, "WinCmdMsg", Qt::DirectConnection, Q_ARG(int, iMsgID),
                                     Q_ARG(QVariant, wParam), Q_ARG(QVariant, lParam));
}
