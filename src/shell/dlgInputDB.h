#pragma once
// The code-and-name dialog: a code and a display name for a new account set, a project
// database or a group. The opener calls Init, shows the dialog modally and reads Modal
// (1 confirmed, 2 not) and then mstrCode and mstrName, which keep their values after the
// dialog closed. Init sets Modal to 2, so closing by the frame never counts as confirmed.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class dlgInputDB : public QDialog
{
    Q_OBJECT
public:
    int Modal = 0;
    QString mstrName;
    QString mstrCode;

    explicit dlgInputDB(QWidget *parent = nullptr);

    void Init(const QString &strCaption, const QString &strCode = QString(), const QString &strName = QString());
    // Form_Load, then the modal loop; returns Modal.
    int ShowModal();

    // The event handlers, public so that tests drive them.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *lblCode = nullptr;
    QLineEdit *txtCode = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void done(int r) override;
    void reject() override;

private:
    QString mstrCaption;
    bool m_loaded = false;
};
