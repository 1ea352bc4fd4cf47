#include "dlgHotelJBGL.h"

#include "Clock.h"
#include "DbAdo.h"
#include "MainWindowService.h"
#include "Money.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "Recordset.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsPayKinds.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlHotelCmd.h"
#include "mdlLogin.h"
#include "mdlOrderLog.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

namespace
{
const char *const kLabels[7] = {"前班结余金额", "本班收取押金", "本班结算金额", "本班合计金额",
                                "上交财务金额", "下放备用金", "转到下班金额"};
}

dlgHotelJBGL::dlgHotelJBGL(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgHotelJBGL"));
    setWindowTitle(QStringLiteral("交班管理"));
    auto *layout = new QVBoxLayout(this);
    auto *framJBGL = new QGroupBox(QStringLiteral("当前交班信息"), this);
    auto *grid = new QGridLayout(framJBGL);
    lblMsg = new QLabel(framJBGL);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    grid->addWidget(lblMsg, 0, 0, 1, 4);
    for (int i = 0; i < 7; ++i) {
        txtField[i] = new QLineEdit(framJBGL);
        txtField[i]->setObjectName(QStringLiteral("txtField%1").arg(i));
        txtField[i]->setReadOnly(i < 4);
        txtField[i]->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), framJBGL), 1 + i / 2, (i % 2) * 2);
        grid->addWidget(txtField[i], 1 + i / 2, (i % 2) * 2 + 1);
        // The rule follows each figure as it is typed, whether or not the field is finished,
        // so that the window always shows what the handover stores; it sets only the other
        // fields (a text set by the rule raises no edit), never the one being typed in.
        // Enter finishes the amount and goes on to the next field; only the button hands over.
        if (i >= 4) {
            connect(txtField[i], &QLineEdit::textEdited, this, [this, i] { FieldChanged(i); });
            connect(txtField[i], &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("本班合计金额=前班结余金额+本班结算金额 "), framJBGL), 5, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("注意：储值卡消费不包含在营业款总额中"), framJBGL), 6, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("备注"), framJBGL), 7, 0);
    txtRemark = new QLineEdit(framJBGL);
    grid->addWidget(txtRemark, 7, 1, 1, 3);
    layout->addWidget(framJBGL);

    // Every kind of money of the shift, so that the drawer and the card terminal can be
    // checked against it.
    auto *framTakings = new QGroupBox(QStringLiteral("本班收款明细"), this);
    auto *takings = new QVBoxLayout(framTakings);
    grdTakings = new QTableWidget(0, 7, framTakings);
    grdTakings->setObjectName(QStringLiteral("grdTakings"));
    grdTakings->setHorizontalHeaderLabels({QStringLiteral("收款方式"), QStringLiteral("收取押金"), QStringLiteral("结账收款"),
                                           QStringLiteral("会员充值"), QStringLiteral("实收金额"), QStringLiteral("储值卡消费"),
                                           QStringLiteral("挂账金额")});
    grdTakings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTakings->setFocusPolicy(Qt::NoFocus);
    grdTakings->verticalHeader()->hide();
    grdTakings->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    takings->addWidget(grdTakings);
    layout->addWidget(framTakings);

    auto *frameQD = new QGroupBox(QStringLiteral("新操作员登陆"), this);
    auto *login = new QGridLayout(frameQD);
    cmbUserID = new QComboBox(frameQD);
    cmbUserID->setEditable(true);
    txtPwd = new QLineEdit(frameQD);
    txtPwd->setEchoMode(QLineEdit::Password);
    login->addWidget(new QLabel(QStringLiteral("接班人员"), frameQD), 0, 0);
    login->addWidget(cmbUserID, 0, 1);
    login->addWidget(new QLabel(QStringLiteral("密码"), frameQD), 1, 0);
    login->addWidget(txtPwd, 1, 1);
    layout->addWidget(frameQD);

    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("开始交班"), this);
    auto *cmdPrint = new QPushButton(QStringLiteral("查看历次交班信息"), this);
    auto *cmdPrintBC = new QPushButton(QStringLiteral("设计单据"), this);
    auto *cmdCancel = new QPushButton(QStringLiteral("关闭或取消(&C)"), this);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPrintBC);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // No button is pressed by Enter: the handover is started by its own button alone.
    for (QPushButton *b : {cmdOK, cmdPrint, cmdPrintBC, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(txtPwd, &QLineEdit::returnPressed, this, [this] { cmdOK->setFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { SaveSetting(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrintBC, &QPushButton::clicked, this, [this] { PrintHandover(1, 1); });
    connect(cmdPrint, &QPushButton::clicked, this, [] {
        ReportRequest r;
        r.anlyType = 2739;
        r.modal = true;  // the handover waits while its history is looked at
        ReportOpenResult(OpenWith(gOpeners().reports.Report, r), 1172, QStringLiteral("查看历次交班信息"),
                         QStringLiteral("dlgHotelJBGL"));
    });

    mRet = 2;
    if (gDbAdo)
        cmbUserID->addItems(OperatorNames(*gDbAdo));
    LoadSetting();
    // The successor proposed is the last one chosen, unless that is who hands over now.
    const QString last = ReadSetting(QStringLiteral("UserName"), QStringLiteral("Admin")).toString();
    cmbUserID->setCurrentText(last.trimmed().compare(gUserName.trimmed(), Qt::CaseInsensitive) == 0 ? QString() : last);
    LoadFormPos(this);
}

dlgHotelJBGL::~dlgHotelJBGL()
{
    // Closing takes the focus from a field, which finishes it: the rule must not run on a
    // window being torn down.
    for (QLineEdit *field : txtField)
        disconnect(field, nullptr, this, nullptr);
    SaveFormPos(this);
}

void dlgHotelJBGL::LoadSetting()
{
    m_dept = ReadSetting(QStringLiteral("CurDept"), QString()).toString().trimmed();
    QString error;
    if (!gDbAdo || !LoadShift(*gDbAdo, m_dept, Clock::Now(), &m_sums, &error)) {
        WriteErrLog(this, QStringLiteral("LoadSetting"), QString(), error);
        return;
    }
    ShowSums();
}

void dlgHotelJBGL::ShowSums()
{
    lblMsg->setText(ShiftMessage(m_sums, gUserName, m_dept).replace(QChar(13), QChar(10)));
    // A department's first shift has nothing carried over: 0.00, like every other amount.
    txtField[0]->setText(Money::Text(m_sums.hasPrev ? m_sums.carried : 0.0));
    txtField[1]->setText(Money::Text(m_sums.deposits));
    txtField[2]->setText(Money::Text(m_sums.settled));
    txtField[3]->setText(Money::Text(m_sums.total));
    // Handed in starts at the total, with nothing carried; petty cash left to the next shift
    // is carried and not handed in.
    txtField[4]->setText(txtField[3]->text());
    FieldChanged(5);
    ShowTakings();
}

void dlgHotelJBGL::ShowTakings()
{
    const Takings &t = m_sums.takings;
    grdTakings->setRowCount(0);
    auto add = [&](const QString &name, const QList<double> &v) {
        const int row = grdTakings->rowCount();
        grdTakings->insertRow(row);
        grdTakings->setItem(row, 0, new QTableWidgetItem(name));
        for (int i = 0; i < v.size(); ++i) {
            auto *item = new QTableWidgetItem(Money::Text(v[i]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdTakings->setItem(row, i + 1, item);
        }
    };
    for (const HandoverModeLine &line : HandoverModeLines(t))
        add(line.mode, QList<double>(std::begin(line.values), std::end(line.values)));
    // Every line shows, the total included (up to eight; more scroll).
    grdTakings->resizeRowsToContents();
    int height = grdTakings->horizontalHeader()->sizeHint().height() + 2 * grdTakings->frameWidth();
    for (int r = 0; r < qMin(grdTakings->rowCount(), 8); ++r)
        height += grdTakings->rowHeight(r);
    grdTakings->setMinimumHeight(height);
}

void dlgHotelJBGL::SetFieldText(int index, double value)
{
    const QString text = Money::Text(value);
    if (txtField[index]->text() != text)
        txtField[index]->setText(text);
}

void dlgHotelJBGL::FieldChanged(int index)
{
    // A field that is no number changes nothing here; the handover names it.
    const std::optional<double> total = ParseNumberInput(txtField[3]->text());
    const std::optional<double> petty = ParseNumberInput(txtField[5]->text());
    const std::optional<double> handedIn = ParseNumberInput(txtField[4]->text());
    const std::optional<double> carried = ParseNumberInput(txtField[6]->text());
    if (!total || !petty)
        return;
    if (index == 5) {
        // The petty cash stays in the drawer for the next shift: carried, not handed in.
        SetFieldText(6, *petty);
        SetFieldText(4, HandedInFor(*total, *petty));
    } else if (index == 4 && handedIn) {
        SetFieldText(6, CarriedToNext(*total, *handedIn));
    } else if (index == 6 && carried) {
        SetFieldText(4, HandedInFor(*total, *carried));
    }
}

bool dlgHotelJBGL::TakeField(int index, double *value)
{
    QString message;
    const std::optional<double> v = TakeNumberInput(txtField[index]->text(), QString::fromUtf8(kLabels[index]), &message);
    if (!v) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        txtField[index]->setFocus();
        txtField[index]->selectAll();
        return false;
    }
    *value = *v;
    return true;
}

void dlgHotelJBGL::SetSuccessor(const QString &name, const QString &pwd)
{
    cmbUserID->setCurrentText(name);
    txtPwd->setText(pwd);
}

QString dlgHotelJBGL::Successor() const { return cmbUserID->currentText(); }

void dlgHotelJBGL::SetRemark(const QString &text) { txtRemark->setText(text); }
QString dlgHotelJBGL::Message() const { return lblMsg->text(); }

bool dlgHotelJBGL::SaveSetting()
{
    if (m_handedOver)
        return true;
    if (!gDbAdo)
        return false;
    HandoverInput in;
    double petty = 0;
    if (!TakeField(4, &in.handedIn) || !TakeField(5, &petty) || !TakeField(6, &in.carried))
        return false;
    in.dept = m_dept;
    in.oper = gUserName;
    in.successor = cmbUserID->currentText();
    in.password = txtPwd->text();
    in.remark = txtRemark->text();
    const HandoverResult r = SaveHandover(*gDbAdo, m_sums, in, Clock::Now());
    switch (r.kind) {
    case HandoverResult::Done:
        break;
    case HandoverResult::Changed:
        m_sums = r.sums;
        ShowSums();
        MsgBox(r.message, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    case HandoverResult::BadAmounts:
        MsgBox(r.message, MsgService::OKOnly, MsgService::Exclamation);
        txtField[4]->setFocus();
        txtField[4]->selectAll();
        return false;
    case HandoverResult::Failed:
        WriteErrLog(this, QStringLiteral("SaveSetting"), in.successor, r.message);
        MsgBox(QStringLiteral("交班失败：") + r.message, MsgService::OKOnly, MsgService::Critical);
        return false;
    default:
        MsgBox(r.message, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    mRet = 1;
    WriteSetting(QStringLiteral("UserName"), cmbUserID->currentText());
    // The successor logs in with his password: a login of his own.
    RenewLoginKey();
    gUserID = r.successorId;
    gUserName = in.successor.trimmed();
    AddLoginEntry();
    InitUserRights();
    // Wherever the handover was started from, the main window shows the new operator.
    MainWindow::OperatorChanged();
    MsgBox(r.message, MsgService::OKOnly, MsgService::Information);
    m_handedOver = true;
    cmdOK->setEnabled(false);
    PrintHandover(0, 0);
    return true;
}

QString dlgHotelJBGL::HandoverTemplate()
{
    return gRun().DftPathRpt + QStringLiteral("/酒店管理/交班管理.tab");
}

bool dlgHotelJBGL::PrintHandover(int viewType, int directToPrint)
{
    if (PrintRefused(1172))
        return false;
    // 设计单据 answers to the designer's right as well.
    if (viewType == 1 && DesignRefused())
        return false;
    const QString path = HandoverTemplate();
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
               MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (!gDbAdo)
        return false;
    RecordsetPtr row = gDbAdo->OpenRecordset(LastHandoverSql());
    RecordsetPtr modes = row ? gDbAdo->OpenRecordset(LastHandoverModesSql()) : nullptr;
    if (!modes) {
        WriteErrLog(this, QStringLiteral("PrintHandover"), path, gDbAdo->LastError());
        return false;
    }
    if (!gFrontDeskServices().PrintSheet) {
        ReportNotAvailable(1172, QStringLiteral("交班单"), objectName());
        return false;
    }
    QString error;
    if (!gFrontDeskServices().PrintSheet(this, path, row, modes, viewType, directToPrint, &error)) {
        WriteErrLog(this, QStringLiteral("PrintHandover"), path, error);
        MsgBox(error, MsgService::OKOnly, MsgService::Critical);
        return false;
    }
    return true;
}

void RegisterShiftHandover()
{
    gOpeners().frontDesk.ShiftHandover = []() -> OpenResult {
        if (!gDbAdo)
            return OpenResult::Fail(QStringLiteral("没有打开账套"));
        dlgHotelJBGL dlg(MainWindow::DialogParent());
        dlg.exec();
        return {OpenResult::Opened, dlg.mRet, QString()};
    };
}
