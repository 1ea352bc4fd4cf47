/*
 * Provides the board's small modal dialogs and the one function that shows them. RunHotelDialog
 * passes a dialog to the runner if one is installed, otherwise to exec, so a caller can have
 * dialogs answered without a user. The dialogs only gather input: the caller reads the ticked
 * bills, the log-in or the grid value after the dialog returns, and checking or storing them is
 * not done here. OkCancel gives all three the same button row.
 */
#include "dlgHotelCmd.h"

#include "MsgService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
// The connection to QDialog::accept is a virtual call, so an override such as dlgHotelOrderPick's
// check runs when OK is pressed. The box is a child of the dialog, which deletes it.
QDialogButtonBox *OkCancel(QDialog *dlg)
{
    auto *buttons = new QDialogButtonBox(dlg);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}
}

// Returned by reference so that a runner can be assigned to it; assigning an empty function brings
// exec back. As a local static, it exists from the first call on.
std::function<int(QDialog &)> &HotelDialogRunner()
{
    static std::function<int(QDialog &)> runner;
    return runner;
}

int RunHotelDialog(QDialog &dlg)
{
    return HotelDialogRunner() ? HotelDialogRunner()(dlg) : dlg.exec();
}

dlgHotelOrderPick::dlgHotelOrderPick(const QList<ReservationRow> &rows, QWidget *parent)
    : QDialog(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("dlgWzdList"));
    setWindowTitle(QStringLiteral("预订单"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请勾选要开单的预订单："), this));
    lstRows = new QListWidget(this);
    // Items are added in the order of m_rows, and TickedBillCodes pairs them by index, so sorting
    // the list would return the wrong bill codes.
    for (const ReservationRow &r : rows) {
        auto *item = new QListWidgetItem(r.text, lstRows);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // An item shows a tick box only once it has a check state, so the flag alone would not be
        // enough.
        item->setCheckState(Qt::Unchecked);
    }
    lstRows->setMinimumSize(420, 160);
    layout->addWidget(lstRows);
    layout->addWidget(OkCancel(this));
}

// item() returns null for a row outside the list, and the call then does nothing.
void dlgHotelOrderPick::SetTicked(int row, bool on)
{
    if (QListWidgetItem *item = lstRows->item(row))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QStringList dlgHotelOrderPick::TickedBillCodes() const
{
    QStringList codes;
    for (int i = 0; i < lstRows->count() && i < m_rows.size(); ++i)
        if (lstRows->item(i)->checkState() == Qt::Checked)
            codes << m_rows[i].billCode;
    return codes;
}

// Without a tick the dialog stays open, so an accepted dialog yields at least one bill code.
void dlgHotelOrderPick::accept()
{
    if (TickedBillCodes().isEmpty()) {
        MsgBox(QStringLiteral("请勾选一张预订单！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QDialog::accept();
}

dlgDelLogin::dlgDelLogin(const QStringList &operators, const QString &current, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInput"));
    setWindowTitle(QStringLiteral("删除单据"));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！"), this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    auto *form = new QFormLayout;
    cmbUser = new QComboBox(this);
    cmbUser->setEditable(true);
    cmbUser->addItems(operators);
    // Set after the operators are added, since the first item added to an empty box becomes
    // current. The box is editable, so a name that is not in the list is shown too.
    cmbUser->setCurrentText(current);
    txtPwd = new QLineEdit(this);
    txtPwd->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户"), cmbUser);
    form->addRow(QStringLiteral("密码"), txtPwd);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    txtPwd->setFocus();
}

// Blanks around the name are dropped, while the password is returned exactly as typed.
QString dlgDelLogin::UserName() const { return cmbUser->currentText().trimmed(); }
QString dlgDelLogin::Password() const { return txtPwd->text(); }

void dlgDelLogin::SetLogin(const QString &name, const QString &pwd)
{
    cmbUser->setCurrentText(name);
    txtPwd->setText(pwd);
}

// The style box is created only for Font; for the other two kinds cmbStyle stays null, and bold is
// ignored.
dlgHotelGridSet::dlgHotelGridSet(Kind kind, int value, int bold, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInput"));
    setWindowTitle(kind == Font ? QStringLiteral("字体") : kind == RowHeight ? QStringLiteral("行高") : QStringLiteral("列宽"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    txtValue = new QSpinBox(this);
    if (kind == Font) {
        txtValue->setRange(6, 72);
        cmbStyle = new QComboBox(this);
        cmbStyle->addItems({QStringLiteral("常规"), QStringLiteral("粗体")});
        cmbStyle->setCurrentIndex(bold ? 1 : 0);
        form->addRow(QStringLiteral("字号"), txtValue);
        form->addRow(QStringLiteral("字形"), cmbStyle);
    } else {
        // Twips, as the settings keep them.
        txtValue->setRange(100, 20000);
        txtValue->setSingleStep(100);
        form->addRow(kind == RowHeight ? QStringLiteral("最小行高") : QStringLiteral("列宽"), txtValue);
    }
    // Must follow setRange: a new spin box ends at 99 and would cut a row height of 400 down to
    // that. Values outside the range are moved to its nearest end, so a width of 50 becomes 100.
    txtValue->setValue(value);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

int dlgHotelGridSet::Value() const { return txtValue->value(); }
// 1 for bold and 0 for regular, the order of the items in the box; 0 also when there is no style
// box.
int dlgHotelGridSet::Bold() const { return cmbStyle ? cmbStyle->currentIndex() : 0; }

void dlgHotelGridSet::SetValue(int value, int bold)
{
    txtValue->setValue(value);
    if (cmbStyle)
        cmbStyle->setCurrentIndex(bold ? 1 : 0);
}
