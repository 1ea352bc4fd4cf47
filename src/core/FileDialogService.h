#pragma once
// The common dialogs that the main window lends to everyone: open, save, folder and colour.
// The Qt service shows QFileDialog / QColorDialog; tests install a ScriptedFileDialogService
// that records each request and answers from a script.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct FileDialogRequest
{
    enum Mode { Open, Save, Folder, Color };
    Mode mode = Open;
    QString title;
    // The filter in the "description|patterns|description|patterns" form, patterns
    // separated by ";". Empty: no filter.
    QString filter;
    QString defaultExt;
    QString startFolder;
    QString fileName;
    // The open-file-name option bits: 0x80806 (explorer style, path must exist, no
    // read-only box, ask before overwriting), 0x80A06 with multiple selection.
    int flags = 0;
    bool multiSelect = false;
    QWidget *owner = nullptr;
};

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // Open and Save: the chosen paths, empty on cancel. Folder: one folder or none.
    virtual QStringList Choose(const FileDialogRequest &request) = 0;
    // Colour: color holds the starting colour (a Windows BGR number); true with the chosen
    // one in it, false on cancel.
    virtual bool ChooseColor(const FileDialogRequest &request, int &color) = 0;

    static FileDialogService &Instance();
    // Installs a service; the caller keeps ownership. nullptr returns to the Qt service.
    static void Install(FileDialogService *service);
};

// "desc|*.a|desc2|*.b;*.c" -> "desc (*.a);;desc2 (*.b *.c)"; "*.*" becomes "*".
QString QtFileFilter(const QString &winFilter);

class QtFileDialogService : public FileDialogService
{
public:
    QStringList Choose(const FileDialogRequest &request) override;
    bool ChooseColor(const FileDialogRequest &request, int &color) override;
    // The window that owns the dialogs (the main window); the active window when unset.
    static void SetOwner(QWidget *owner);
};

// Records every request and answers from a script; with the script used up it cancels.
class ScriptedFileDialogService : public FileDialogService
{
public:
    ScriptedFileDialogService();            // installs itself
    ~ScriptedFileDialogService() override;  // uninstalls itself

    QStringList Choose(const FileDialogRequest &request) override;
    bool ChooseColor(const FileDialogRequest &request, int &color) override;

    // The next dialog returns these paths (an empty list: the user cancels).
    void Answer(const QStringList &paths) { m_answers.append(paths); }
    void Answer(const QString &path) { m_answers.append(QStringList{path}); }
    void AnswerCancel() { m_answers.append(QStringList()); }
    void AnswerColor(int color) { m_colors.append(color); }

    QList<FileDialogRequest> requests;
    FileDialogRequest Last() const { return requests.isEmpty() ? FileDialogRequest() : requests.last(); }

private:
    QList<QStringList> m_answers;
    QList<int> m_colors;
};
