#pragma once
// The line price dialog ("材料单价"): the prices of one bill line, changed one box at a time
// on a copy (PriceEdit); OK hands the copy back in mcMtl with mRet 1.

#include "PriceEdit.h"

#include <QDialog>

class QLineEdit;

class dlgPrice : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPrice(QWidget *parent = nullptr);
    void Init(const clsMtl &cMtl);
    PriceEdit &Logic() { return m_logic; }
    // An operator refused discounts sees the discount box but cannot type into it.
    void LockDiscount(bool locked);

private:
    void showFields();
    QLineEdit *box(const QString &name, bool editable, const std::function<void(const QString &)> &apply);

    PriceEdit m_logic;
    QLineEdit *txtName, *txtUnit, *txtAmount, *txtOriginPrice, *txtAgio, *txtCJPrice, *txtCess, *txtPrice, *txtHK,
        *txtSumCess, *txtSumP;
};
