#include "HotelSettlePane.h"

#include "ComboFill.h"
#include "ControlItems.h"
#include "HotelSettle.h"
#include "Money.h"
#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlDoc.h"
#include "mdlICCard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
QLineEdit *ReadOnly(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString Amount(double v)
{
    return Vb::NumToText(v);
}
}

HotelSettlePane::HotelSettlePane(HotelSettle &logic, DbAdo &db, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_db(db)
{
    build();
}

HotelSettlePane::HotelSettlePane(std::unique_ptr<HotelSettle> logic, DbAdo &db, QWidget *parent)
    : QWidget(parent), m_owned(std::move(logic)), m_logic(*m_owned), m_db(db)
{
    build();
}

HotelSettlePane::~HotelSettlePane() = default;

void HotelSettlePane::build()
{
    setObjectName(QStringLiteral("HotelSettlePane"));
    m_flag = new QLabel(this);
    QFont flagFont = m_flag->font();
    flagFont.setPointSize(9);
    m_flag->setFont(flagFont);

    // The listed bills and the lines of the chosen one.
    m_left = new QTreeWidget(this);
    m_left->setObjectName(QStringLiteral("grdLeft"));
    m_left->setHeaderLabels({QStringLiteral("房台"), QStringLiteral("名称"), QStringLiteral("账单号"),
                             QStringLiteral("消费金额")});
    m_left->setRootIsDecorated(true);
    m_lines = new QTableWidget(0, 6, this);
    m_lines->setObjectName(QStringLiteral("grdPage"));
    m_lines->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("数量"), QStringLiteral("单价"),
                                        QStringLiteral("金额"), QStringLiteral("技师"), QStringLiteral("开始时间")});
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->verticalHeader()->setVisible(false);
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setStretchLastSection(true);
    auto *split = new QSplitter(Qt::Horizontal, this);
    m_lists = split;
    split->addWidget(m_left);
    split->addWidget(m_lines);
    split->setStretchFactor(1, 2);

    // Settlement kinds.
    auto *frameFkType = new QGroupBox(QStringLiteral("结账方式"), this);
    frameFkType->setObjectName(QStringLiteral("frameFkType"));
    const QStringList captions{QStringLiteral("签单"), QStringLiteral("挂账"), QStringLiteral("免费"),
                               QStringLiteral("退单"), QStringLiteral("退押金"), QStringLiteral("开发票")};
    auto *kinds = new QGridLayout(frameFkType);
    kinds->setContentsMargins(6, 0, 6, 2);
    kinds->setVerticalSpacing(0);
    for (int i = 0; i < 6; ++i) {
        m_kind[size_t(i)] = new QCheckBox(captions[i], frameFkType);
        m_kind[size_t(i)]->setObjectName(QStringLiteral("chkFkType%1").arg(i));
        // Two rows of three: the pane stays low under the bills and their lines, and narrow
        // enough for both frames beside the boxes in the first-start window.
        kinds->addWidget(m_kind[size_t(i)], i / 3, i % 3);
        connect(m_kind[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            m_logic.SetKind(i, on);
            showKinds();
            showAmounts();
        });
    }
    m_frameGZ = new QGroupBox(QStringLiteral("请输入挂账金额"), frameFkType);
    m_frameGZ->setObjectName(QStringLiteral("FrameGZ"));
    // The amount and the debtor side by side: the pane is low where it stands under the line
    // grid of a small window, and two lines of fields would be squashed there.
    auto *gzLayout = new QHBoxLayout(m_frameGZ);
    gzLayout->setContentsMargins(6, 0, 6, 2);
    m_gz = new QLineEdit(m_frameGZ);
    m_gz->setObjectName(QStringLiteral("txtGZMoney"));
    m_gz->setAlignment(Qt::AlignRight);
    // Room for any amount of the business with its decimals, whatever the font, yet narrow
    // enough that both frames fit beside the boxes in the first-start window.
    m_gz->setMinimumWidth(m_gz->fontMetrics().horizontalAdvance(QStringLiteral("-00000000.00")) + 12);
    m_gz->installEventFilter(this);
    m_gzMan = new QComboBox(m_frameGZ);
    m_gzMan->setObjectName(QStringLiteral("cmbGZMan"));
    m_gzMan->setEditable(true);
    m_gzMan->setInsertPolicy(QComboBox::NoInsert);
    m_gzMan->setMinimumWidth(m_gz->minimumWidth());
    m_gzMan->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    gzLayout->addWidget(new QLabel(QStringLiteral("金额"), m_frameGZ));
    gzLayout->addWidget(m_gz, 1);
    gzLayout->addWidget(new QLabel(QStringLiteral("挂账单位/个人"), m_frameGZ));
    gzLayout->addWidget(m_gzMan, 1);
    connect(m_gz, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.SetGZText(text);
        showAmounts();
    });
    connect(m_gzMan, &QComboBox::editTextChanged, this, [this](const QString &text) { m_logic.Debtor = text.trimmed(); });
    // The frames stand beside the boxes, not below them: the pane is only a few lines high
    // where it takes the line grid's place, and a frame below the boxes would be crushed.
    kinds->addWidget(m_frameGZ, 0, 3, 2, 1);

    m_frameQD = new QGroupBox(QStringLiteral("签单"), frameFkType);
    m_frameQD->setObjectName(QStringLiteral("frameQD"));
    // One line of fields, so that the frame is no higher than the on-account one.
    auto *qd = new QHBoxLayout(m_frameQD);
    qd->setContentsMargins(6, 0, 6, 2);
    m_user = new QLineEdit(m_frameQD);
    m_pwd = new QLineEdit(m_frameQD);
    m_pwd->setEchoMode(QLineEdit::Password);
    m_user->setObjectName(QStringLiteral("txtUser"));
    m_pwd->setObjectName(QStringLiteral("txtPwd"));
    m_qdMoney = new QLineEdit(m_frameQD);
    m_qdMoney->setObjectName(QStringLiteral("txtQDMoney"));
    m_qdMoney->setAlignment(Qt::AlignRight);
    m_qdMoney->setMinimumWidth(m_gz->minimumWidth());
    m_user->setMinimumWidth(m_qdMoney->minimumWidth() * 2 / 3);
    m_pwd->setMinimumWidth(m_user->minimumWidth());
    qd->addWidget(new QLabel(QStringLiteral("用户"), m_frameQD));
    qd->addWidget(m_user, 1);
    qd->addWidget(new QLabel(QStringLiteral("密码"), m_frameQD));
    qd->addWidget(m_pwd, 1);
    qd->addWidget(new QLabel(QStringLiteral("签单金额"), m_frameQD));
    qd->addWidget(m_qdMoney, 1);
    m_qdOk = new QPushButton(QStringLiteral("确定"), m_frameQD);
    m_qdExit = new QPushButton(QStringLiteral("关闭"), m_frameQD);
    // The buttons no larger than their captions and the fields beside them.
    for (QPushButton *b : {m_qdOk, m_qdExit}) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        b->setMaximumHeight(m_qdMoney->sizeHint().height());
        qd->addWidget(b);
    }
    connect(m_qdOk, &QPushButton::clicked, this, [this] {
        const bool signedOk = m_logic.SignedOK(m_user->text(), m_pwd->text(), m_qdMoney->text());
        // A password is typed for one signature and never kept in the frame.
        m_pwd->clear();
        if (!signedOk) {
            m_qdMoney->setFocus();
            m_qdMoney->selectAll();
            return;
        }
        // The header's field is what OK reads back: it shows the signed amount too.
        setHeader("QDMoney", Vb::NumToText(m_logic.Work().QDMoney));
        showKinds();
        showAmounts();
    });
    connect(m_qdExit, &QPushButton::clicked, this, [this] {
        m_logic.Kinds().HideFrameQD();
        showKinds();
    });
    kinds->addWidget(m_frameQD, 0, 4, 2, 1);

    // Payment fields.
    auto *pay = m_pay = new QGroupBox(QStringLiteral("收款"), this);
    auto *form = new QFormLayout(pay);
    m_ss = ReadOnly(pay);
    m_ss->setObjectName(QStringLiteral("SSMoney"));
    m_paid = new QLineEdit(pay);
    m_paid->setObjectName(QStringLiteral("BKZFMoney"));
    m_paid->setAlignment(Qt::AlignRight);
    m_change = ReadOnly(pay);
    m_change->setObjectName(QStringLiteral("ZLMoney"));
    m_mode = new QComboBox(pay);
    m_mode->setObjectName(QStringLiteral("SKMode"));
    LoadCmbList(m_mode, QStringLiteral("skmode"));
    m_card = new QLineEdit(pay);
    m_card->setObjectName(QStringLiteral("customercode"));
    m_customer = new QLineEdit(pay);
    m_customer->setReadOnly(true);
    m_remark = new QLineEdit(pay);
    m_remark->setObjectName(QStringLiteral("Remark"));
    form->addRow(QStringLiteral("应收金额"), m_ss);
    form->addRow(QStringLiteral("实收金额"), m_paid);
    form->addRow(QStringLiteral("找零"), m_change);
    form->addRow(QStringLiteral("付款方式"), m_mode);
    form->addRow(QStringLiteral("会员卡号"), m_card);
    form->addRow(QStringLiteral("会员"), m_customer);
    form->addRow(QStringLiteral("备注"), m_remark);
    connect(m_paid, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_logic.SetPaidText(text);
        m_change->setText(m_logic.ChangeText());
    });
    connect(m_mode, &QComboBox::currentTextChanged, this, [this](const QString &text) { takePayMode(text); });
    connect(m_card, &QLineEdit::textEdited, this, &HotelSettlePane::takeCardText);
    connect(m_card, &QLineEdit::returnPressed, this, [this] { TakeMember(m_card->text()); });
    QAction *pickMember = m_card->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pickMember->setToolTip(QStringLiteral("选择会员"));
    connect(pickMember, &QAction::triggered, this, &HotelSettlePane::PickMember);
    connect(m_remark, &QLineEdit::textEdited, this, [this](const QString &text) { m_logic.Remark = text; });

    m_relOper = new QCheckBox(QStringLiteral("结帐后立刻打印账单"), this);
    m_relOper->setObjectName(QStringLiteral("chkRelOper"));
    m_bCard = new QCheckBox(QStringLiteral("结账时自动退房卡"), this);
    m_bCard->setObjectName(QStringLiteral("chkBCard"));
    connect(m_relOper, &QCheckBox::toggled, this, [this](bool on) { m_logic.RelOper = on; });
    connect(m_bCard, &QCheckBox::toggled, this, [this](bool on) { m_logic.BCard = on; });
    m_ok = new QPushButton(QStringLiteral("结账"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { Settle(); });

    m_modeNote = new QLabel(this);
    m_modeNote->setObjectName(QStringLiteral("lblModeNote"));
    m_modeNote->setWordWrap(true);
    m_modeNote->setStyleSheet(QStringLiteral("color: red"));
    m_modeNote->setVisible(false);

    auto *right = new QVBoxLayout;
    right->addWidget(frameFkType);
    right->addWidget(pay);
    right->addWidget(m_modeNote);
    right->addWidget(m_relOper);
    right->addWidget(m_bCard);
    right->addStretch();
    right->addWidget(m_ok);

    auto *top = new QHBoxLayout;
    auto *leftCol = new QVBoxLayout;
    leftCol->addWidget(m_flag);
    leftCol->addWidget(split, 1);
    top->addLayout(leftCol, 1);
    top->addLayout(right);
    setLayout(top);

    connect(m_left, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const int row = item ? item->data(0, Qt::UserRole).toInt() : -1;
        showLines(row);
        emit rowChosen(m_logic.RowObjectId(row));
    });
    setTabOrder(m_paid, m_mode);

    // The card reader is read every second while the pane is shown.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &HotelSettlePane::PollCard);
    if (ICCardReaderPresent())
        m_timer->start();

    Refresh();
}

void HotelSettlePane::Refresh()
{
    showAll();
    m_paid->setFocus();
    m_paid->selectAll();
}

void HotelSettlePane::takeCardText(const QString &text)
{
    // The card emptied drops its member: the prices change where the cashier is typing,
    // who stays there.
    if (m_logic.SetCardText(text))
        showAll();
}

void HotelSettlePane::showAll()
{
    m_flag->setText(m_logic.Prep().Caption);
    {
        const QSignalBlocker block(m_left);
        m_left->clear();
        const auto &bills = m_logic.Prep().Bills;
        QTreeWidgetItem *main = nullptr;
        for (int row = 0; row < bills.size(); ++row) {
            const clsHotel &h = *bills[row];
            const QStringList cells{h.Code, h.name, h.BillCode, Money::Text(h.TotalPrice)};
            QTreeWidgetItem *item = nullptr;
            if (main && h.ParentID != 0 && h.ParentID == bills[main->data(0, Qt::UserRole).toInt()]->ID)
                item = new QTreeWidgetItem(main, cells);
            else
                item = new QTreeWidgetItem(m_left, cells);
            item->setData(0, Qt::UserRole, row);
            if (m_logic.IsMainRow(row))
                main = item;
        }
        m_left->expandAll();
        for (int c = 0; c < m_left->columnCount(); ++c)
            m_left->resizeColumnToContents(c);
    }
    showLines(-1);
    {
        const QSignalBlocker b1(m_mode), b2(m_relOper), b3(m_bCard);
        m_mode->setCurrentText(m_logic.SKMode);
        m_relOper->setChecked(m_logic.RelOper);
        m_bCard->setChecked(m_logic.BCard);
    }
    m_card->setText(m_logic.CardCode);
    m_customer->setText(m_logic.Work().Customer);
    setHeader("customercode", m_logic.CardCode);
    setHeader("Customer", m_logic.Work().Customer);
    // What the lines come to (a member's discount lowers it); a settlement redone keeps
    // the total the cashier typed.
    if (!m_logic.Prep().TotalEditable)
        setHeader("TotalPrice", Amount(m_logic.Work().TotalPrice));
    m_remark->setText(m_logic.Remark);
    showKinds();
    showAmounts();
    emit refreshed();
}

void HotelSettlePane::UseWindowLists()
{
    m_lists->setVisible(false);
    // The payment controls take the room they need; the bills and lines above take the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The card choice goes under the amount caption, where the hidden lists leave room, so
    // that the pane is no taller than its settle kinds and the window fits a small screen.
    auto *top = qobject_cast<QHBoxLayout *>(layout());
    QLayout *leftCol = top && top->count() > 1 ? top->itemAt(0)->layout() : nullptr;
    QLayout *right = top && top->count() > 1 ? top->itemAt(1)->layout() : nullptr;
    if (auto *left = qobject_cast<QVBoxLayout *>(leftCol); left && right && right->indexOf(m_bCard) >= 0) {
        right->removeWidget(m_bCard);
        left->insertWidget(1, m_bCard);
        left->addStretch();
    }
    if (top)
        top->setContentsMargins(0, 0, 0, 0);  // the window's own margins stand around it
}

void HotelSettlePane::showLines(int row)
{
    const QList<clsMtlPtr> lines = m_logic.LinesOf(row);
    m_lines->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const clsMtl &m = *lines[r];
        const QStringList cells{m.name,   Amount(m.Amount()), QString::number(m.CJPrice(), 'f', 2),
                                QString::number(m.SumP(), 'f', 2),
                                m.CusText2.isEmpty() ? m.CodeEx : m.CusText2, m.XFDate};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 1 && c <= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lines->setItem(r, c, item);
        }
    }
}

void HotelSettlePane::showKinds()
{
    clsPayKinds &k = m_logic.Kinds();
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker block(m_kind[size_t(i)]);
        m_kind[size_t(i)]->setChecked(k.Ticked(i));
        m_kind[size_t(i)]->setEnabled(k.Enabled(i));
    }
    const bool showGZ = k.FrameGZVisible();
    if (showGZ && !m_frameGZ->isVisibleTo(this)) {
        // Put on account: the guest (or the company) owes unless the cashier names a party.
        const QSignalBlocker block(m_gzMan);
        m_gzMan->clear();
        m_gzMan->addItems(m_logic.DebtorChoices(m_db));
        m_logic.Debtor = m_logic.ProposedDebtor();
        m_gzMan->setEditText(m_logic.Debtor);
    }
    m_frameGZ->setVisible(showGZ);
    m_frameQD->setVisible(k.FrameQDVisible());
    if (m_gz->text() != k.GZText())
        m_gz->setText(k.GZText());
    const QSignalBlocker block(m_mode);
    m_mode->setCurrentText(m_logic.SKMode);
    setHeader("SKMode", m_logic.SKMode);
}

void HotelSettlePane::showAmounts()
{
    m_ss->setText(m_logic.SSText());
    m_paid->setText(m_logic.PaidText());
    m_change->setText(m_logic.ChangeText());
    setHeader("SSMoney", m_logic.SSText());
    // The signed amount as the settlement holds it (none once 签单 is unticked): OK reads
    // the header back. A figure still being typed there ("12.") is left as typed.
    if (ControlItem *signedAmount = header("QDMoney");
        signedAmount && Money::Round(Vb::Val(signedAmount->Text())) != Money::Round(m_logic.Work().QDMoney))
        signedAmount->SetText(Vb::NumToText(m_logic.Work().QDMoney));
    setHeader("BKZFMoney", m_logic.PaidText());
    setHeader("ZLMoney", m_logic.ChangeText());
    const QString note = m_logic.PayModeNotice(m_db);
    m_modeNote->setText(note);
    m_modeNote->setVisible(!note.isEmpty());
}

ControlItem *HotelSettlePane::header(const char *field) const
{
    return m_header ? m_header->GetItem(QString::fromLatin1(field)) : nullptr;
}

void HotelSettlePane::setHeader(const char *field, const QString &text)
{
    if (ControlItem *item = header(field); item && item->Text() != text)
        item->SetText(text);
}

void HotelSettlePane::BindHeader(ControlItems &items)
{
    m_header = &items;
    if (ControlItem *paid = header("BKZFMoney"); paid && paid->txtBox) {
        // The payment is typed in the header: the pane's own fields are not shown.
        m_pay->setVisible(false);
        connect(paid->txtBox, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_logic.SetPaidText(text);
            m_change->setText(m_logic.ChangeText());
            setHeader("ZLMoney", m_logic.ChangeText());
        });
    }
    // The voucher typed in the header lowers what is due as it is typed, and what the pane
    // shows after it (another mode, a kind ticked) still counts it.
    // So do the signed amount and the total of a settlement redone: the header keeps no
    // figure of its own that the amounts shown would not count.
    const std::pair<const char *, void (HotelSettle::*)(const QString &)> figures[] = {
        {"DJQMoney", &HotelSettle::SetVoucherText},
        {"QDMoney", &HotelSettle::SetSignedText},
        {"TotalPrice", &HotelSettle::SetTotalText}};
    for (const auto &figure : figures) {
        ControlItem *item = header(figure.first);
        if (!item || !item->txtBox)
            continue;
        const auto take = figure.second;
        (m_logic.*take)(item->Text());
        connect(item->txtBox, &QLineEdit::textChanged, this, [this, take](const QString &text) {
            (m_logic.*take)(text);
            showAmounts();
        });
    }
    if (ControlItem *mode = header("SKMode"); mode && mode->cmbBox)
        connect(mode->cmbBox, &QComboBox::currentTextChanged, this, [this](const QString &text) { takePayMode(text); });
    // Enter in the header's card field is the window's: it hands the member over
    // (TakeMember).
    // A number typed there and not entered is read by OK itself (Settle), which must tell
    // whether it changed the figures: the window's taking of the field being typed in at OK
    // would read it unseen before, so the field is never left marked as typed.
    if (ControlItem *card = header("customercode"); card && card->txtBox) {
        QLineEdit *box = card->txtBox;
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString &text) {
            box->setModified(false);
            takeCardText(text);
        });
    }
    Refresh();
}

void HotelSettlePane::takePayMode(const QString &text)
{
    m_logic.SetPayMode(text);
    showKinds();
    showAmounts();
}

bool HotelSettlePane::takeTypedCard()
{
    const ControlItem *card = header("customercode");
    const QString text = card ? card->Text() : m_card->text();
    const QString code = text.trimmed();
    const QStringList shown = m_logic.ShownFigures();
    if (code.isEmpty() || code == m_logic.Work().CustomerCode.trimmed()) {
        // The number itself is stored, not the blanks around it.
        if (!m_logic.SetCardText(code))
            return true;
        showAll();
    } else if (!TakeMember(code)) {
        // An unknown number was told as Enter tells it; the bill keeps the member it had.
        return false;
    }
    if (m_logic.ShownFigures() == shown)
        return true;
    // The card changed the discount and what is due: the cashier settles on the figures
    // now shown, not on ones he has not seen.
    MsgBox(QStringLiteral("会员卡已变更，折扣和应收金额已重新计算，请核对后再结账！"), MsgService::OKOnly,
           MsgService::Exclamation);
    return false;
}

bool HotelSettlePane::takeTyped()
{
    // The card first: reading it may set the amounts the payment fields show.
    if (!takeTypedCard())
        return false;
    m_logic.Remark = m_remark->text();
    if (ControlItem *item = header("Remark"))
        m_logic.Remark = item->Text();
    if (ControlItem *item = header("SKMode"))
        m_logic.SKMode = item->Text();
    if (ControlItem *item = header("BKZFMoney"); item && item->Text() != m_logic.PaidText())
        m_logic.SetPaidText(item->Text());
    return true;
}

bool HotelSettlePane::Settle()
{
    if (!takeTyped() || !m_logic.Ok(m_db))
        return false;
    m_timer->stop();
    if (m_printAfter && m_logic.RelOper)
        PrintSettleReceipt(this, m_db, m_logic.Work(), m_logic.Prep(), 0);
    emit settled();
    return true;
}

bool HotelSettlePane::TakeMember(const QString &code)
{
    if (code.isEmpty() || !m_logic.FillMember(m_db, code))
        return false;
    Refresh();
    return true;
}

void HotelSettlePane::PickMember() { PickObjects(this, 3, 0); }

void HotelSettlePane::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    Q_UNUSED(sText)
    Q_UNUSED(lID)
    m_card->setText(sCode);
    m_logic.CardCode = sCode;
    TakeMember(sCode);
}

void HotelSettlePane::PollCard()
{
    PollICCard(*m_timer, [this](const QString &cardNo) {
        if (m_logic.FillMember(m_db, cardNo))
            Refresh();
    });
}

void HotelSettlePane::SetOkButtonVisible(bool visible)
{
    m_ok->setVisible(visible);
}

void HotelSettlePane::UseRelOperBox(QCheckBox *box)
{
    m_relOper->setVisible(false);
    m_logic.RelOper = box->isChecked();
    m_relOper->setChecked(m_logic.RelOper);
    connect(box, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.RelOper = on;
        const QSignalBlocker block(m_relOper);
        m_relOper->setChecked(on);
    });
}

bool HotelSettlePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gz && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        QChar c = key->key() == Qt::Key_Backspace ? QChar(8) : key->text().at(0);
        if (!m_logic.Kinds().FilterGZKey(c))
            return true;
        if (c == QChar(8) && key->key() != Qt::Key_Backspace) {
            m_gz->backspace();
            m_logic.SetGZText(m_gz->text());
            showAmounts();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

