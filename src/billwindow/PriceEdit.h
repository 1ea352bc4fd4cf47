#pragma once
// The price arithmetic of the line price dialog (dlgPrice): a copy of one bill line whose
// prices the user changes one at a time; the dialog shows the copy's fields again after each
// change and hands the copy back on OK.

#include "clsMtl.h"

#include <QString>

class PriceEdit
{
public:
    // The copy of cMtl; the caller's line is not touched.
    void Init(const clsMtl &cMtl);

    // One box applied (its text read as its leading number).
    void ApplyOriginPrice(const QString &text);
    void ApplyAgio(const QString &text);
    void ApplyCJPrice(const QString &text);
    void ApplyPrice(const QString &text);

    // The texts of the dialog's boxes.
    struct Fields
    {
        QString name, unit, amount, originPrice, agio, cjPrice, cess, price, hk, sumCess, sumP;
    };
    Fields Show() const;

    clsMtlPtr mcMtl;
    int mRet = 2;

private:
    void freeLineGetsDiscountOne();
};
