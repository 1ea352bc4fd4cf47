#pragma once
// Changes the quantity of one bill line and records why: the reason is required and the
// quantity must be a number (ApplyAmountEdit); both are written into the line on OK.

#include "clsMtl.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class dlgEditAmount : public QDialog
{
    Q_OBJECT
public:
    explicit dlgEditAmount(QWidget *parent = nullptr);
    ~dlgEditAmount() override;

    // Keeps the line and shows its quantity and remark; mRet 2.
    void Init(clsMtl &cMtl);
    int mRet = 2;

    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtRemark = nullptr;
    QComboBox *cmbUserID = nullptr;
    QLineEdit *txtPwd = nullptr;

    void cmdOK_Click();

protected:
    void done(int r) override;

private:
    clsMtl *mcMtl = nullptr;
};
