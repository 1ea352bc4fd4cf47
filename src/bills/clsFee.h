#pragma once
// One line of a receipt or payment bill (JXC_SFDetail): the related bill it settles, that
// bill's date, total and type, what was received or paid on it before, returned against it
// and still open, and the amount this line receives or pays.

#include "Recordset.h"

#include <QString>

class clsFee
{
public:
    qint32 ID = 0;
    QString BillCode;
    QString RelBillCode;
    QString RelBillDate;
    double RelTotalPrice = 0;
    qint32 RelOrderType = 0;
    double YSFMoney = 0;
    double WSFMoney = 0;
    double YTMoney = 0;
    double BCSFMoney = 0;
    QString Remark;
    QString Memos;
    QString FeeType;
    QString FeeName;

    // The exchange with the current row of rs by lower-cased column name; columns it does
    // not know are left alone. Loading reads numbers from the leading number of the text
    // (whole numbers halves to even) and a related-bill date that is no date as the clock's
    // now. False at the first column that refuses its value or does not convert (the ones
    // before it are done).
    bool Serial(bool bLoad, Recordset &rs);
};
