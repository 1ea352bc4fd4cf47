/*
 * Keeps a table from window name to opener and sends open requests through it. OpenShellWindow
 * shows the request to the trace, looks the window up and hands the whole request to the opener,
 * which does the configuring and showing. Table and trace are function-local statics, so
 * registering works whatever the order of static initialisation.
 */
#include "WindowOpeners.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

namespace
{
QHash<QString, WindowOpener> &registry()
{
    static QHash<QString, WindowOpener> r;
    return r;
}

std::function<void(const OpenRequest &)> &trace()
{
    static std::function<void(const OpenRequest &)> t;
    return t;
}

QString argText(const QVariant &v)
{
    // An invalid value is the "nothing" argument. Text is quoted, so that the text "2" and the
    // number 2 differ in a description.
    if (!v.isValid())
        return QStringLiteral("nothing");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}
}  // namespace

QString WindowCall::Describe() const
{
    QStringList parts;
    for (const QVariant &a : args)
        parts << argText(a);
    return name + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

OpenRequest &OpenRequest::Call(const QString &name, const QVariantList &args)
{
    calls.append({name, args});
    return *this;
}

QString OpenRequest::Describe() const
{
    QStringList parts;
    for (const WindowCall &c : calls)
        parts << c.Describe();
    // Indexed by OpenRequest::Show, so the texts must keep the order of that enum: Modal is 1 and
    // gives "modal".
    static const char *const shows[] = {"modeless", "modal", "modeless, no owner", "no show"};
    parts << QString::fromLatin1(shows[show]);
    return window + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

void RegisterWindowOpener(const QString &window, WindowOpener opener)
{
    // An empty function unregisters the name, so the table never holds an opener that cannot be
    // called.
    if (opener)
        registry().insert(window, std::move(opener));
    else
        registry().remove(window);
}

bool HasWindowOpener(const QString &window) { return registry().contains(window); }

OpenResult OpenShellWindow(const OpenRequest &request)
{
    if (trace())
        trace()(request);
    const auto it = registry().constFind(request.window);
    if (it == registry().constEnd()) {
        if (request.beforeShow)
            request.beforeShow();
        return {};
    }
    return it.value()(request);
}

void SetWindowOpenTrace(std::function<void(const OpenRequest &)> t) { trace() = std::move(t); }

void ResetWindowOpeners()
{
    registry().clear();
    trace() = nullptr;
}

bool CallWinCmdMsg(QObject *window, int iMsgID, const QVariant &wParam, const QVariant &lParam)
{
    if (!window)
        return false;
    // The member is found by name and argument types and runs before this returns.
    return QMetaObject::invokeMethod(window, "WinCmdMsg", Qt::DirectConnection, Q_ARG(int, iMsgID),
                                     Q_ARG(QVariant, wParam), Q_ARG(QVariant, lParam));
}
