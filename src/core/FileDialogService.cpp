/*
 * Routes file and colour choices through one replaceable service, so callers need not know whether
 * a real dialog answers. Instance returns the installed service or else the Qt one. The Qt service
 * turns a request into a modal dialog; the scripted one records the request and hands out prepared
 * answers in order, treating an empty queue as a cancel.
 */
#include "FileDialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QPointer>

namespace
{
FileDialogService *g_installed = nullptr;
// A QPointer, so a destroyed owner window reads as null and ownerOf falls through to the active
// window.
QPointer<QWidget> g_owner;

QWidget *ownerOf(const FileDialogRequest &r)
{
    if (r.owner)
        return r.owner;
    if (g_owner)
        return g_owner;
    return QApplication::activeWindow();
}
}

FileDialogService &FileDialogService::Instance()
{
    static QtFileDialogService qt;
    return g_installed ? *g_installed : qt;
}

void FileDialogService::Install(FileDialogService *service) { g_installed = service; }

QString QtFileFilter(const QString &winFilter)
{
    const QStringList parts = winFilter.split(QLatin1Char('|'));
    QStringList out;
    // Steps through label and pattern pairs; a last label without patterns is dropped.
    // "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*)". The "*.*" is rewritten
    // because as a Qt wildcard it would miss names without a dot.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns.append(t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        if (patterns.isEmpty())
            continue;
        out.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

void QtFileDialogService::SetOwner(QWidget *owner) { g_owner = owner; }

QStringList QtFileDialogService::Choose(const FileDialogRequest &r)
{
    QFileDialog dlg(ownerOf(r), r.title, r.startFolder);
    if (r.mode == FileDialogRequest::Folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dlg.setNameFilter(QtFileFilter(r.filter));
        dlg.setDefaultSuffix(r.defaultExt);
        if (!r.fileName.isEmpty())
            dlg.selectFile(r.fileName);
        if (r.mode == FileDialogRequest::Save) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
    }
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

bool QtFileDialogService::ChooseColor(const FileDialogRequest &r, int &color)
{
    // The lowest byte is red, then green, then blue: 0x0000FF is pure red. The caller's value is
    // overwritten only when a colour was chosen.
    const QColor start(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(start, ownerOf(r), r.title);
    if (!c.isValid())
        return false;
    color = c.red() | (c.green() << 8) | (c.blue() << 16);
    return true;
}

ScriptedFileDialogService::ScriptedFileDialogService() { Install(this); }

ScriptedFileDialogService::~ScriptedFileDialogService()
{
    // Uninstalls only itself, so a service installed later stays in place.
    if (&Instance() == this)
        Install(nullptr);
}

QStringList ScriptedFileDialogService::Choose(const FileDialogRequest &request)
{
    requests.append(request);
    return m_answers.isEmpty() ? QStringList() : m_answers.takeFirst();
}

bool ScriptedFileDialogService::ChooseColor(const FileDialogRequest &request, int &color)
{
    requests.append(request);
    if (m_colors.isEmpty())
        return false;
    color = m_colors.takeFirst();
    return true;
}
