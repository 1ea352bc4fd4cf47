#pragma once
// The quantity-edit dialog: a bill line's quantity changed with a reason that must be given.
// The dialog edits the line it was handed; the opener reads mRet (1 changed, 2 not).

#include "clsMtl.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// The edit itself: an empty reason refuses (false, *message set) and leaves the line alone;
// otherwise the quantity is the number the text begins with (0 when none) and the reason
// becomes the line's remark.
bool ApplyAmountEdit(clsMtl &line, const QString &amountText, const QString &reason, QString *message = nullptr);

class dlgEditAmount : public QDialog
{
    Q_OBJECT
public:
    explicit dlgEditAmount(QWidget *parent = nullptr);

    void Init(const clsMtlPtr &cMtl);
    void accept() override;

    int mRet = 2;
    clsMtlPtr mcMtl;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtRemark = nullptr;

protected:
    void done(int r) override;

private:
    QComboBox *cmbUserID = nullptr;
    QLineEdit *txtPwd = nullptr;
};
