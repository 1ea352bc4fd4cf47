#pragma once
// The one message service. Windows and logic call MsgBox; the Qt service shows a
// QMessageBox, tests install a RecordingMsgService with scripted answers. Nothing else in
// the program calls QMessageBox.

#include <QList>
#include <QString>

class QWidget;

class MsgService
{
public:
    // Buttons and answers carry the Basic message-box numbers.
    enum Buttons { OKOnly = 0, OKCancel = 1, YesNoCancel = 3, YesNo = 4 };
    enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
    enum Answer { OK = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~MsgService() = default;
    // Shows a modal message with the application title (or the given title) and returns
    // the answer.
    virtual int Show(const QString &text, int buttons, int icon, const QString &title) = 0;
    // Asks for a line of text; false when the user cancelled.
    virtual bool Input(const QString &prompt, const QString &title, QString &text) = 0;

    // The installed service (the Qt one unless a test installed another).
    static MsgService &Instance();
    // Installs a service; the caller keeps ownership. nullptr returns to the Qt service.
    static void Install(MsgService *service);
};

int MsgBox(const QString &text, int buttons = MsgService::OKOnly,
           int icon = MsgService::NoIcon, const QString &title = QString());

class QtMsgService : public MsgService
{
public:
    int Show(const QString &text, int buttons, int icon, const QString &title) override;
    bool Input(const QString &prompt, const QString &title, QString &text) override;
};

// Records every message and answers from a script (then the default answer).
class RecordingMsgService : public MsgService
{
public:
    struct Call
    {
        QString text;
        int buttons;
        int icon;
        QString title;
    };

    RecordingMsgService();   // installs itself
    ~RecordingMsgService() override;  // uninstalls itself

    int Show(const QString &text, int buttons, int icon, const QString &title) override;
    bool Input(const QString &prompt, const QString &title, QString &text) override;

    void Answer(int answer) { m_answers.append(answer); }
    void AnswerInput(const QString &text) { m_inputs.append(text); }
    void SetDefaultAnswer(int a) { m_default = a; }

    QList<Call> calls;
    QString LastText() const { return calls.isEmpty() ? QString() : calls.last().text; }
    bool Saw(const QString &text) const;
    void Clear() { calls.clear(); }

private:
    QList<int> m_answers;
    QList<QString> m_inputs;
    int m_default = -1;  // -1: OK for OK-only, Yes for Yes/No, OK for OK/Cancel
};
