/*
 * Asks for an operator name and password, checks them against the open account set and passes the
 * result to the caller. AskLogin shows the window, or an installed prompt in its place, and copies
 * the result into a LoginOutcome; TakeOperator then makes that operator current. The window fills
 * its boxes on construction, while ShowModal resets the results before each showing. Only
 * cmdOK_Click sets Modal to 1, after both the password check and the online check have passed.
 * Accepting, cancelling and closing all run through done, which stores the name source option.
 */
#include "frmLogin.h"

#include "MsgService.h"
#include "PasswordHash.h"
#include "RunValues.h"
#include "ShellValues.h"
#include "VbRuntime.h"
#include "clsLogin.h"
#include "mdlDbConn.h"
#include "mdlLogin.h"
#include "mdlReg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// The prompt lives in a function-local static, so it is constructed on first use and does not
// depend on the order in which globals are initialised.
LoginPrompt &prompt()
{
    static LoginPrompt p;
    return p;
}

// Places a control by its design rectangle in twips.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Puts a name at the top of the list when it is not there yet (letter case ignored) and
// keeps at most 8 names.
void addToComboBoxList(QComboBox *cmb, const QString &text)
{
    if (cmb->findText(text, Qt::MatchFixedString) < 0)
        cmb->insertItem(0, text);
    // A new name in a full list makes nine entries; index 8, the last one, is then dropped. Since
    // new names enter at index 0, the entry at the bottom goes first.
    while (cmb->count() > 8)
        cmb->removeItem(8);
}
}  // namespace

void SetLoginPrompt(LoginPrompt p) { prompt() = std::move(p); }

LoginOutcome AskLogin(QWidget *owner)
{
    // An empty std::function tests false, which is how clearing the prompt brings the window back.
    if (prompt())
        return prompt()(owner);
    frmLogin dlg(owner);
    LoginOutcome out;
    out.Modal = dlg.ShowModal();
    out.mstrUserName = dlg.mstrUserName;
    out.mstrUserPwd = dlg.mstrUserPwd;
    out.mlngLoginID = dlg.mlngLoginID;
    return out;
}

void TakeOperator(const LoginOutcome &login)
{
    gRun().OperatorName = login.mstrUserName;
    gRun().OperatorId = Vb::CInt(QVariant(Vb::Val(login.mlngLoginID)));
    gShell().UserPwd = login.mstrUserPwd;
    // Every login through the box starts a login row of its own.
    RenewLoginKey();
}

frmLogin::frmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    setFixedSize(TwipsToPixels(5130), TwipsToPixels(3000));

    lblNote = new QLabel(QStringLiteral("第一次登录用户名Admin，密码为空，为了安全请在成功登录后设置用户及密码"), this);
    lblNote->setWordWrap(true);
    place(lblNote, 240, 120, 4655, 700);
    auto *lblUser = new QLabel(QStringLiteral("用户名："), this);
    place(lblUser, 240, 1110, 1000, 300);
    cmbUserID = new QComboBox(this);
    cmbUserID->setObjectName(QStringLiteral("cmbUserID"));
    cmbUserID->setEditable(true);
    place(cmbUserID, 1320, 1040, 3495, 380);
    auto *lblPwd = new QLabel(QStringLiteral("密  码："), this);
    place(lblPwd, 240, 1680, 1000, 300);
    txtPwd = new QLineEdit(this);
    txtPwd->setEchoMode(QLineEdit::Password);
    txtPwd->setMaxLength(MaxPasswordLength);
    place(txtPwd, 1320, 1605, 3495, 380);
    chkIsSave = new QCheckBox(QStringLiteral("记住密码"), this);
    place(chkIsSave, 1200, 2130, 1500, 300);
    chkLoadDB = new QCheckBox(QStringLiteral("从帐套中读用户名"), this);
    place(chkLoadDB, 2760, 2130, 2200, 300);
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdOK->setDefault(true);
    place(cmdOK, 1320, 2520, 1100, 380);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    place(cmdCancel, 3240, 2520, 1100, 380);
    setTabOrder(cmbUserID, txtPwd);
    setTabOrder(txtPwd, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, chkIsSave);
    setTabOrder(chkIsSave, chkLoadDB);

    connect(chkLoadDB, &QCheckBox::clicked, this, [this] { chkLoadDB_Click(); });
    connect(cmbUserID, &QComboBox::activated, this, &frmLogin::cmbUserID_Click);
    // A name typed over the shown one takes that name's remembered password (or none), as a
    // name picked from the list does: the previous operator's password is not offered for it.
    connect(cmbUserID->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &name) {
        if (m_loaded == 1 && chkIsSave->isChecked())
            txtPwd->setText(LoginLogic::RememberedPassword(name));
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    // Loading happens here and not in ShowModal, so a second showing of the same object keeps what
    // the boxes contain.
    Form_Load();
}

int frmLogin::ShowModal()
{
    Modal = 0;
    mlngLoginID.clear();
    mstrUserName.clear();
    mstrUserPwd.clear();
    // Arms Form_Unload again, so that each showing stores the option when it closes.
    m_unloaded = false;
    exec();
    return Modal;
}

void frmLogin::loadAccountNames(bool addIsGroupWhenEmpty)
{
    if (!gDbAdo)
        return;
    const QStringList names = LoginLogic::AccountUserNames(*gDbAdo);
    cmbUserID->addItems(names);
    if (!names.isEmpty()) {
        int pos = ReadSetting(QStringLiteral("frmLogincmbUserID"), 0).toInt();
        // The remembered position may come from a longer list, so it is clamped: a stored 7 with
        // three names selects index 2.
        pos = qBound(0, pos, cmbUserID->count() - 1);
        cmbUserID->setCurrentIndex(pos);
    } else if (addIsGroupWhenEmpty) {
        // Reached only from Form_Load, and only when the account set returned no names; ticking
        // the box later does not touch the table.
        LoginLogic::AddIsGroupColumn(*gDbAdo);
    }
}

void frmLogin::Form_Load()
{
    // While this is 0 the handlers for typed names and for the name source do nothing, so filling
    // the boxes cannot trigger them.
    m_loaded = 0;
    chkLoadDB->setChecked(ReadSetting(LoginLogic::SettingKey(QStringLiteral("chkLoadDB")), 1).toInt() == 1);
    if (chkLoadDB->isChecked())
        loadAccountNames(true);
    else
        LoadComboList(this, cmbUserID);
    // This comes after the list is filled because selecting an entry also sets the edit text. The
    // last stored name therefore wins over the stored list position.
    cmbUserID->setEditText(ReadSetting(LoginLogic::SettingKey(QStringLiteral("UserName")), QStringLiteral("Admin")).toString());
    chkIsSave->setChecked(ReadSetting(LoginLogic::SettingKey(QStringLiteral("IsSave")), 1).toInt() == 1);
    // Needs the final name in the box, so it must stay below the line that sets it.
    if (chkIsSave->isChecked())
        txtPwd->setText(LoginLogic::RememberedPassword(cmbUserID->currentText()));
    lblNote->show();
    m_loaded = 1;
    if (QWidget *owner = parentWidget()) {
        // Centres the window horizontally and leaves a third of the spare height above it: an
        // owner 900 high and a login 300 high give an offset of 200. LoadFormPos runs afterwards
        // and so has the last word on the position.
        const QRect r = owner->frameGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 3);
    }
    LoadFormPos(this);
}

void frmLogin::chkLoadDB_Click()
{
    if (m_loaded != 1)
        return;
    if (chkLoadDB->isChecked()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        loadAccountNames(false);
        QApplication::restoreOverrideCursor();
    } else {
        cmbUserID->clear();
        LoadComboList(this, cmbUserID);
    }
    // Changing the list alters the edit text, so the stored name is put back for either source.
    cmbUserID->setEditText(ReadSetting(LoginLogic::SettingKey(QStringLiteral("UserName")), QStringLiteral("Admin")).toString());
}

void frmLogin::cmbUserID_Click(int index)
{
    if (chkIsSave->isChecked())
        txtPwd->setText(LoginLogic::RememberedPassword(cmbUserID->itemText(index)));
}

void frmLogin::cmdOK_Click()
{
    if (!gDbAdo) {
        MsgBox(QStringLiteral("没有打开帐套，不能登录！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The text as typed is kept for the settings and the name list, while the operator's name is
    // the one returned by the check.
    const QString typedName = cmbUserID->currentText();
    const LoginCheck c = LoginLogic::CheckLogin(*gDbAdo, typedName, txtPwd->text());
    if (c.result != LoginCheck::Ok) {
        MsgBox(LoginLogic::CheckMessage(c), MsgService::OKOnly, MsgService::Exclamation);
        // A refused password is not offered again: the box is emptied for the next try.
        txtPwd->clear();
        txtPwd->setFocus();
        return;
    }
    mstrUserName = c.name;
    mstrUserPwd = c.pwd;
    mlngLoginID = c.loginId;
    // When this check fails the window stays open and Modal stays 0, although the result members
    // are already filled. Callers must therefore look at Modal first.
    if (!CheckUserOnline(mstrUserName, gRun().ComputerAddress))
        return;
    Modal = 1;
    SetLoginResult(mstrUserName, 1);
    LoginLogic::StoreLoginSettings(typedName, txtPwd->text(), chkIsSave->isChecked());
    // The list is stored only when it is the locally remembered one; names read from the account
    // set are not copied into it.
    if (!chkLoadDB->isChecked()) {
        addToComboBoxList(cmbUserID, typedName);
        SaveComboList(this, cmbUserID);
    }
    accept();
}

void frmLogin::cmdCancel_Click()
{
    // Must be set before reject, since the modal loop ends there and ShowModal then returns this
    // value.
    Modal = 2;
    reject();
}

void frmLogin::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    WriteSetting(LoginLogic::SettingKey(QStringLiteral("chkLoadDB")), chkLoadDB->isChecked() ? 1 : 0);
}

void frmLogin::done(int r)
{
    // QDialog's accept and reject both call done, so this one override covers every ordinary way
    // of closing.
    Form_Unload();
    QDialog::done(r);
}

void frmLogin::keyPressEvent(QKeyEvent *e)
{
    // Handled here because QDialog would reject on Esc by itself and leave Modal at 0, as if the
    // frame had been closed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
