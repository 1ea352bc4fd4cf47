/*
 * Shows the prices of one goods line in a dialog whose boxes are only a view of a PriceEdit.
 * Leaving an editable box hands its text to the matching setter, and the whole set of boxes is
 * then filled again from the model, so figures that depend on the changed one follow at once. Init
 * has to be called before the dialog is run. The caller reads the outcome through Logic(), where
 * accepting sets mRet to 1 and cancelling leaves it as it was.
 */
#include "dlgPrice.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

dlgPrice::dlgPrice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPrice"));
    setWindowTitle(QStringLiteral("材料单价"));
    auto *grid = new QGridLayout(this);
    // Turns a PriceEdit setter into a handler for one box. The refill after the setter also
    // replaces the typed text with the value the model made of it.
    auto apply = [this](void (PriceEdit::*set)(const QString &)) {
        return [this, set](const QString &text) {
            (m_logic.*set)(text);
            showFields();
        };
    };
    txtName = box(QStringLiteral("txtName"), false, {});
    txtUnit = box(QStringLiteral("txtUnit"), false, {});
    txtAmount = box(QStringLiteral("txtAmount"), false, {});
    txtOriginPrice = box(QStringLiteral("txtOriginPrice"), true, apply(&PriceEdit::ApplyOriginPrice));
    txtAgio = box(QStringLiteral("txtAgio"), true, apply(&PriceEdit::ApplyAgio));
    txtCJPrice = box(QStringLiteral("txtCJPrice"), true, apply(&PriceEdit::ApplyCJPrice));
    txtCess = box(QStringLiteral("txtCess"), false, {});
    txtPrice = box(QStringLiteral("txtPrice"), true, apply(&PriceEdit::ApplyPrice));
    txtHK = box(QStringLiteral("txtHK"), false, {});
    txtSumCess = box(QStringLiteral("txtSumCess"), false, {});
    txtSumP = box(QStringLiteral("txtSumP"), false, {});
    // Each form column takes two grid columns, label and box: column 1 puts its label in 2 and its
    // box in 3. The name box spans 3, so it reaches across both.
    auto put = [grid, this](int row, int col, const QString &label, QLineEdit *edit, int span = 1) {
        grid->addWidget(new QLabel(label, this), row, col * 2);
        grid->addWidget(edit, row, col * 2 + 1, 1, span);
    };
    put(0, 0, QStringLiteral("商品名称："), txtName, 3);
    put(1, 0, QStringLiteral("单位："), txtUnit);
    put(2, 0, QStringLiteral("数量："), txtAmount);
    put(3, 0, QStringLiteral("原始单价："), txtOriginPrice);
    put(4, 0, QStringLiteral("折扣比例："), txtAgio);
    put(5, 0, QStringLiteral("成交单价："), txtCJPrice);
    put(1, 1, QStringLiteral("税率："), txtCess);
    put(2, 1, QStringLiteral("含税单价："), txtPrice);
    put(3, 1, QStringLiteral("货款："), txtHK);
    put(4, 1, QStringLiteral("税款："), txtSumCess);
    put(5, 1, QStringLiteral("价税合计："), txtSumP);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_logic.mRet = 1;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 6, 0, 1, 4);
}

// An empty apply leaves the box without a handler. editingFinished is used because setText does
// not emit it, so the refill in showFields cannot set off another round of setters.
QLineEdit *dlgPrice::box(const QString &name, bool editable, const std::function<void(const QString &)> &apply)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(!editable);
    if (apply)
        connect(e, &QLineEdit::editingFinished, this, [e, apply] { apply(e->text()); });
    return e;
}

void dlgPrice::LockDiscount(bool locked) { txtAgio->setReadOnly(locked); }

void dlgPrice::Init(const clsMtl &cMtl)
{
    m_logic.Init(cMtl);
    showFields();
}

void dlgPrice::showFields()
{
    const PriceEdit::Fields f = m_logic.Show();
    txtName->setText(f.name);
    txtUnit->setText(f.unit);
    txtCess->setText(f.cess);
    txtAmount->setText(f.amount);
    txtPrice->setText(f.price);
    txtOriginPrice->setText(f.originPrice);
    txtCJPrice->setText(f.cjPrice);
    txtSumCess->setText(f.sumCess);
    txtSumP->setText(f.sumP);
    txtHK->setText(f.hk);
    txtAgio->setText(f.agio);
}
