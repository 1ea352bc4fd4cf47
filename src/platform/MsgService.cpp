/*
 * Routes messages and input prompts to one replaceable service. MsgBox cleans the text, fills in
 * the title and calls the installed service, or the Qt one when none is installed. The recording
 * service installs itself while it lives and answers from scripted queues instead of opening a
 * dialog. Both services log a warning when a dialog is requested during an open database
 * transaction.
 */
#include "MsgService.h"

#include "AppInfo.h"
#include "DbErrors.h"
#include "DbTransactionCount.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace
{
// Not owned: whoever installs a service must keep it alive until it is uninstalled.
MsgService *g_installed = nullptr;

// A modal dialog waits for the user, and an open transaction would stay open just as long. This
// only logs; the message is still shown.
void warnIfTransactionOpen(const QString &text)
{
    if (OpenDbTransactions() > 0)
        qWarning("message shown while a database transaction is open: %s", qUtf8Printable(text));
}
}

MsgService &MsgService::Instance()
{
    // Created on first use and kept for the rest of the program, so there is a service even before
    // any Install.
    static QtMsgService qtService;
    return g_installed ? *g_installed : qtService;
}

void MsgService::Install(MsgService *service) { g_installed = service; }

int MsgBox(const QString &text, int buttons, int icon, const QString &title)
{
    // A database's own text never reaches the user, however it got into the message.
    return MsgService::Instance().Show(ScrubDbText(text), buttons, icon, title.isEmpty() ? AppInfo::Title() : title);
}

int QtMsgService::Show(const QString &text, int buttons, int icon, const QString &title)
{
    warnIfTransactionOpen(text);
    QMessageBox box(QApplication::activeWindow());
    // MsgBox has already filled in an empty title; this covers direct calls of Show.
    box.setWindowTitle(title.isEmpty() ? AppInfo::Title() : title);
    box.setText(text);
    switch (icon) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    // An unknown button value still leaves the user an OK button to close the box.
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // Qt's button codes are turned into the Answer numbers callers compare with, such as Yes to 6;
    // whatever is not Ok, Yes or No counts as Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok: return OK;
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    default: return Cancel;
    }
}

bool QtMsgService::Input(const QString &prompt, const QString &title, QString &text)
{
    warnIfTransactionOpen(prompt);
    bool ok = false;
    // text goes in as the initial content of the field and is overwritten only after OK, so a
    // cancelled prompt leaves the caller's value as it was.
    const QString r = QInputDialog::getText(QApplication::activeWindow(),
                                            title.isEmpty() ? AppInfo::Title() : title, prompt,
                                            QLineEdit::Normal, text, &ok);
    if (ok)
        text = r;
    return ok;
}

RecordingMsgService::RecordingMsgService() { MsgService::Install(this); }
// Goes back to the Qt service, not to one installed earlier, so recorders are meant to live one at
// a time.
RecordingMsgService::~RecordingMsgService() { MsgService::Install(nullptr); }

int RecordingMsgService::Show(const QString &text, int buttons, int icon, const QString &title)
{
    warnIfTransactionOpen(text);
    calls.append({text, buttons, icon, title});
    // Scripted answers are used up in order, then the default applies, then the button rule. After
    // Answer(No), a first Yes/No message returns 7 and the second returns 6 if no default was set.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_default >= 0)
        return m_default;
    return (buttons == YesNo || buttons == YesNoCancel) ? Yes : OK;
}

bool RecordingMsgService::Input(const QString &prompt, const QString &title, QString &text)
{
    warnIfTransactionOpen(prompt);
    // Prompts share the list with messages, entered as OK/Cancel without an icon, so Saw and
    // LastText find them too.
    calls.append({prompt, OKCancel, NoIcon, title});
    // With no scripted input left the prompt counts as cancelled, and text stays unchanged.
    if (m_inputs.isEmpty())
        return false;
    text = m_inputs.takeFirst();
    return true;
}

bool RecordingMsgService::Saw(const QString &text) const
{
    // Compares the whole text exactly, with what reached the service; for messages from MsgBox
    // that is the text after ScrubDbText.
    for (const Call &c : calls)
        if (c.text == text)
            return true;
    return false;
}
