/*
 * Answers rights questions from PermString, read either by position for an operation or by
 * searching for an id between bars.
 */
#include "clsPerm.h"

#include "VbRuntime.h"

QString clsPerm::MakeKey(int userID, int rightID)
{
    return QString::number(userID) + QLatin1Char('K') + QString::number(rightID);
}

QString clsPerm::Key() const
{
    return MakeKey(UserID, MsgID);
}

bool clsPerm::IsValidOper(int lOper) const
{
    if (lOper < 1 || lOper > PermString.size())
        return false;
    return PermString.at(lOper - 1) == QLatin1Char('A');
}

bool clsPerm::IsValidRpt(int lID) const
{
    // The bars on both sides keep id 1 from matching inside "|12|15|".
    return PermString.contains(QLatin1Char('|') + QString::number(lID) + QLatin1Char('|'));
}

bool clsPerm::IsValidOperByKey(const QString &strOper) const
{
    if (strOper.isEmpty())
        return false;
    return IsValidOper(static_cast<int>(Vb::Val(strOper.right(1))));
}
