/*
 * Offers seven states as radio buttons with colour swatches and leaves the choice in public
 * fields. Init must run before the dialog is shown: it stores a copy of the place, resets the
 * answer to 2 and checks the current state. Accepting turns the answer into 1. The database write
 * is a separate function, which repeats the limits on the state because it does not depend on the
 * dialog.
 */
#include "dlgHotelEdit.h"

#include "DbAdo.h"
#include "FlexGridView.h"
#include "SqlName.h"
#include "mdlColor.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

dlgHotelEdit::dlgHotelEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgHotelEdit"));
    setWindowTitle(QStringLiteral("房态更改"));
    auto *layout = new QVBoxLayout(this);
    lblMsg = new QLabel(this);
    layout->addWidget(lblMsg);
    auto *frame = new QGroupBox(QStringLiteral("房态修改"), this);
    auto *grid = new QGridLayout(frame);
    optState = new QButtonGroup(this);
    for (int state = 0; state <= 6; ++state) {
        auto *opt = new QRadioButton(clsHotel::StateText(state), frame);
        opt->setEnabled(state != 1);
        // The button id is the state number itself, so checkedId() and button(state) need no
        // mapping table.
        optState->addButton(opt, state);
        auto *swatch = new QLabel(frame);
        swatch->setMinimumSize(40, 18);
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        // The board colours its tiles from gBackColor too, so a swatch matches its tile, except
        // for overtime places, which are painted white there.
        pal.setColor(QPalette::Window, FlexGridView::ColorFromBGR(gBackColor(state)));
        swatch->setPalette(pal);
        lblState << swatch;
        grid->addWidget(opt, state, 0);
        grid->addWidget(swatch, state, 1);
    }
    layout->addWidget(frame);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void dlgHotelEdit::Init(const clsHotel &cHotel, const QString &strKey)
{
    mHotel = cHotel.Clone();
    // State is set explicitly after Clone, because the option checked below depends on it.
    mHotel->State = cHotel.State;
    mKey = strKey;
    mRet = 2;
    lblMsg->setText(MessageText().replace(QChar(13), QChar(10)));
    if (QAbstractButton *b = optState->button(mHotel->State))
        b->setChecked(true);
}

QString dlgHotelEdit::MessageText() const
{
    if (!mHotel)
        return QString();
    return QStringLiteral("当前") + mKey + QStringLiteral("号：") + mHotel->Code + QChar(13) + QStringLiteral("当前状态：") +
           mHotel->GetStrState();
}

bool dlgHotelEdit::SelectState(int state)
{
    QAbstractButton *b = optState->button(state);
    if (!b || !b->isEnabled())
        return false;
    b->setChecked(true);
    return true;
}

int dlgHotelEdit::SelectedState() const { return optState->checkedId(); }

void dlgHotelEdit::accept()
{
    // Without a checked option this is -1, a value ChangePlaceState refuses.
    mlngState = SelectedState();
    mRet = 1;
    QDialog::accept();
}

bool ChangePlaceState(DbAdo &db, const QString &code, int seenState, int newState, const QString &table)
{
    // A table name cannot be bound as a parameter, so it must pass SqlName before it is joined
    // into the statement.
    const std::optional<SqlName> name = SqlName::Make(table);
    if (!name || code.isEmpty() || newState == 1 || newState < 0 || newState > 6 || seenState == 1)
        return false;
    // An open place is never changed here; a place another till changed meanwhile neither.
    return db.ExecuteSqlParams(QStringLiteral("Update ") + name->text() + QStringLiteral(" Set State=? Where Code=? And State=?"),
                               {newState, code, seenState}) &&
           db.RowsAffected() == 1;
}
