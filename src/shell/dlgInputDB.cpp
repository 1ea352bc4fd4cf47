/*
 * Builds a fixed-size form with a code box and a name box and hands the entered pair back through
 * public members. The values given to Init wait in those members until ShowModal runs Form_Load,
 * which copies them into the boxes. Only cmdOK_Click writes the boxes back, so after a cancel the
 * members still hold what Init stored. OK, Cancel, Escape and the close box all end in done, which
 * stores the window position.
 */
#include "dlgInputDB.h"

#include "DialogLayout.h"
#include "MsgService.h"
#include "mdlReg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

dlgInputDB::dlgInputDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInputDB"));
    setWindowTitle(QStringLiteral("新建帐套"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(4470), TwipsToPixels(2040));

    lblCode = new QLabel(QStringLiteral("代号"), this);
    lblCode->setGeometry(TwipsRect(240, 240, 1095, 330));
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setGeometry(TwipsRect(1560, 240, 2655, 330));
    lblName = new QLabel(QStringLiteral("名称"), this);
    lblName->setGeometry(TwipsRect(240, 960, 1095, 330));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(TwipsRect(1560, 960, 2655, 330));
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdOK->setGeometry(TwipsRect(840, 1560, 945, 330));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setGeometry(TwipsRect(2640, 1560, 945, 330));
    // Each call puts its second widget right after its first, so the pairs must follow the chain:
    // code, name, Cancel, OK.
    setTabOrder(txtCode, txtName);
    setTabOrder(txtName, cmdCancel);
    setTabOrder(cmdCancel, cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, &dlgInputDB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDB::cmdCancel_Click);
}

void dlgInputDB::Init(const QString &strCaption, const QString &strCode, const QString &strName)
{
    mstrCaption = strCaption;
    mstrCode = strCode;
    mstrName = strName;
    Modal = 2;
}

void dlgInputDB::Form_Load()
{
    txtCode->setText(mstrCode);
    txtName->setText(mstrName);
    setWindowTitle(mstrCaption);
    LoadFormPos(this);
    txtCode->setFocus();
    m_loaded = true;
}

int dlgInputDB::ShowModal()
{
    Form_Load();
    exec();
    return Modal;
}

void dlgInputDB::cmdOK_Click()
{
    // Only the name is required; the code may stay empty. A refused entry leaves the dialog open
    // and the members unchanged.
    if (txtName->text().isEmpty()) {
        MsgBox(QStringLiteral("名称不能为空!"), MsgService::OKOnly, MsgService::Exclamation);
        txtName->setFocus();
        return;
    }
    mstrCode = txtCode->text().trimmed();
    mstrName = txtName->text().trimmed();
    Modal = 1;
    done(QDialog::Accepted);
}

void dlgInputDB::cmdCancel_Click()
{
    Modal = 2;
    done(QDialog::Rejected);
}

// Escape is the Cancel button.
void dlgInputDB::reject() { cmdCancel_Click(); }

void dlgInputDB::done(int r)
{
    // The flag allows one save per Form_Load, and none if the form was never loaded.
    if (m_loaded) {
        m_loaded = false;
        SaveFormPos(this);
    }
    QDialog::done(r);
}
