/*
 * Exchanges one fee line with the current row of a recordset, in either direction. For each column
 * the lower-cased name sets one of three typed pointers, and the load or save half then works
 * through the pointer that is set, so a single name table serves both directions. Columns go in
 * the order of the row, and each half stops at its first failure without undoing earlier ones.
 */
#include "clsFee.h"

#include "Clock.h"
#include "VbRuntime.h"

namespace
{
// Rounds the leading number of the text, so "2.5 x" gives 2 and "3.5" gives 4. When the conversion
// fails, out keeps its old value.
bool whole(const QString &text, qint32 &out)
{
    bool ok = false;
    const int v = Vb::CInt(QVariant(Vb::Val(text)), &ok);
    if (ok)
        out = v;
    return ok;
}
}  // namespace

bool clsFee::Serial(bool bLoad, Recordset &rs)
{
    const int count = rs.FieldCount();
    for (int i = 0; i < count; ++i) {
        const QString name = rs.FieldName(i).toLower();
        QString *text = nullptr;
        double *number = nullptr;
        qint32 *integer = nullptr;
        if (name == QLatin1String("id"))
            integer = &ID;
        else if (name == QLatin1String("billcode"))
            text = &BillCode;
        else if (name == QLatin1String("relbillcode"))
            text = &RelBillCode;
        else if (name == QLatin1String("relbilldate"))
            text = &RelBillDate;
        else if (name == QLatin1String("reltotalprice"))
            number = &RelTotalPrice;
        else if (name == QLatin1String("relordertype"))
            integer = &RelOrderType;
        else if (name == QLatin1String("ysfmoney"))
            number = &YSFMoney;
        else if (name == QLatin1String("wsfmoney"))
            number = &WSFMoney;
        else if (name == QLatin1String("ytmoney"))
            number = &YTMoney;
        else if (name == QLatin1String("bcsfmoney"))
            number = &BCSFMoney;
        else if (name == QLatin1String("remark"))
            text = &Remark;
        else if (name == QLatin1String("memos"))
            text = &Memos;
        else if (name == QLatin1String("feetype"))
            text = &FeeType;
        else if (name == QLatin1String("feename"))
            text = &FeeName;
        else
            continue;

        if (bLoad) {
            const QString value = Vb::CStr(rs.Value(i));
            // Comparing the pointer singles the date out from the other texts, which are taken
            // over unchecked.
            if (text == &RelBillDate)
                RelBillDate = Vb::IsDate(value) ? value : Vb::DateText(Clock::Now());
            else if (text)
                *text = value;
            else if (number)
                *number = Vb::Val(value);
            else if (!whole(value, *integer))
                return false;
            continue;
        }
        QVariant v;
        if (text == &RelBillDate) {
            bool ok = false;
            const QDateTime dt = Vb::CDate(RelBillDate, &ok);
            // A text that is no date goes to the column as it stands, and SetValue decides whether
            // the row takes it.
            v = ok ? QVariant(dt) : QVariant(RelBillDate);
        } else if (text) {
            v = *text;
        } else if (number) {
            v = *number;
        } else {
            v = *integer;
        }
        if (!rs.SetValue(i, v))
            return false;
    }
    return true;
}
