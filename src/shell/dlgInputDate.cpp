/*
 * Lets the user pick a year and a month, starting from today's date, and returns both as text.
 * ShowModal runs Form_Load, which fills the month list and the boxes, and then the modal loop. The
 * spin box only feeds the year box, and cmdOK_Click reads the texts, checks them and stores them
 * in the public members before it closes the dialog. Leaving by any way passes through done, which
 * stores the window position once per load.
 */
#include "dlgInputDate.h"

#include "Clock.h"
#include "DialogLayout.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace
{
// The leading number of a box's text, written as a whole number.
QString numberText(const QString &text) { return QString::number(qint64(Vb::Val(text.trimmed()))); }
}  // namespace

dlgInputDate::dlgInputDate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInputDate"));
    setWindowTitle(QStringLiteral("时间选择"));
    setFixedSize(TwipsToPixels(6060), TwipsToPixels(1650));

    frameSql = new QGroupBox(this);
    frameSql->setGeometry(TwipsRect(600, 240, 5115, 570));
    lblYear = new QLabel(QStringLiteral("年份："), frameSql);
    lblYear->setGeometry(TwipsRect(120, 120, 615, 300));
    txtYear = new QLineEdit(frameSql);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setGeometry(TwipsRect(720, 120, 615, 300));
    UpDownYear = new QSpinBox(frameSql);
    UpDownYear->setObjectName(QStringLiteral("UpDownYear"));
    UpDownYear->setRange(0, 3000);
    UpDownYear->setSingleStep(1);
    // Only the arrows show: the year box beside it holds the text.
    UpDownYear->setGeometry(TwipsRect(1440, 120, 255, 300));
    UpDownYear->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDownYear->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    lblPeriod = new QLabel(QStringLiteral("月份："), frameSql);
    lblPeriod->setGeometry(TwipsRect(2040, 120, 735, 300));
    cmbPeriod = new QComboBox(frameSql);
    cmbPeriod->setObjectName(QStringLiteral("cmbPeriod"));
    cmbPeriod->setEditable(true);
    // Typed text is never added to the list, so the drop-down keeps just the months that Form_Load
    // put in.
    cmbPeriod->setInsertPolicy(QComboBox::NoInsert);
    cmbPeriod->setGeometry(TwipsRect(3000, 120, 960, 300));
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdOK->setGeometry(TwipsRect(1560, 1200, 945, 330));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setGeometry(TwipsRect(3960, 1200, 945, 330));
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, txtYear);
    setTabOrder(txtYear, cmbPeriod);
    setTabOrder(cmbPeriod, UpDownYear);

    connect(UpDownYear, &QSpinBox::valueChanged, this, [this] { UpDownYear_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, &dlgInputDate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgInputDate::cmdCancel_Click);
}

// Form_Load leaves Modal alone, so a dialog that is shown again needs this call first; otherwise
// closing it by the frame returns the result of the previous showing.
void dlgInputDate::Init() { Modal = 2; }

void dlgInputDate::SetCaption(const QString &strCaption) { mstrCaption = strCaption; }

void dlgInputDate::Form_Load()
{
    cmbPeriod->clear();
    for (int m = 1; m <= 12; ++m)
        cmbPeriod->addItem(QString::number(m));
    // Year and month come from one reading of the clock, so they belong together even when the
    // year turns at that moment.
    const QDate today = Clock::Now().date();
    mlngYear = QString::number(today.year());
    mlngMonth = QString::number(today.month());
    txtYear->setText(mlngYear);
    {
        // The year box already holds the year, so the spin box is set without running
        // UpDownYear_Change. The block ends with this scope, and the arrows work from then on.
        const QSignalBlocker block(UpDownYear);
        UpDownYear->setValue(today.year());
    }
    cmbPeriod->setCurrentText(mlngMonth);
    // Without a caption the title set in the constructor stays.
    if (!mstrCaption.isEmpty())
        setWindowTitle(mstrCaption);
    LoadFormPos(this);
    // With the focus on OK, the current month can be confirmed by one key press.
    cmdOK->setFocus();
    m_loaded = true;
}

int dlgInputDate::ShowModal()
{
    Form_Load();
    exec();
    return Modal;
}

// A step from 2024 to 2025 writes 2025 over whatever the year box holds.
void dlgInputDate::UpDownYear_Change() { txtYear->setText(QString::number(UpDownYear->value())); }

void dlgInputDate::cmdOK_Click()
{
    if (txtYear->text().isEmpty()) {
        MsgBox(QStringLiteral("年份不能为空!"), MsgService::OKOnly, MsgService::Exclamation);
        txtYear->setFocus();
        return;
    }
    if (cmbPeriod->currentText().isEmpty()) {
        MsgBox(QStringLiteral("月份不能为空!"), MsgService::OKOnly, MsgService::Exclamation);
        cmbPeriod->setFocus();
        return;
    }
    // The month box is editable, so its text is reduced to a whole number before the range check:
    // "07" becomes "7" and passes, "13" is refused. A number too large for an int makes toInt
    // return 0, which is refused too.
    const QString month = numberText(cmbPeriod->currentText());
    const int m = month.toInt();
    if (m < 1 || m > 12) {
        MsgBox(QStringLiteral("月份只能是1到12!"), MsgService::OKOnly, MsgService::Exclamation);
        cmbPeriod->setFocus();
        return;
    }
    // Both results are written only after all the checks, so a refused entry never leaves a new
    // year beside an old month.
    mlngYear = numberText(txtYear->text());
    mlngMonth = month;
    Modal = 1;
    done(QDialog::Accepted);
}

void dlgInputDate::cmdCancel_Click()
{
    Modal = 2;
    done(QDialog::Rejected);
}

// Escape is the Cancel button; the frame's close box (reject) sets no result.
void dlgInputDate::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    // Other keys go to the base class, which lets Enter press the default button.
    QDialog::keyPressEvent(e);
}

void dlgInputDate::done(int r)
{
    // Clearing the flag first means a second call does not save the position again.
    if (m_loaded) {
        m_loaded = false;
        SaveFormPos(this);
    }
    QDialog::done(r);
}
