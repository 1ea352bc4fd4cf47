#pragma once
// The two tills of the order-window till tests (tst_ordertills*.cpp): rounds, the second
// warehouse, a bill of one line, a stored bill opened in a till's window, the stock as stored
// and as its movements give it, and the header columns another till must leave alone.

#include "OrderWindowFixture.h"

#include "clsBill.h"

#include <memory>

namespace OrderTillsTest
{
inline constexpr int kRounds = 20;
inline const QString kCK2 = QStringLiteral("二仓");

// The stock of G1 in a warehouse as its live stored lines move it.
inline double movements(DbAdo &db, const QString &ck)
{
    const double v = value(db,
                           "Select Sum(Amount*IOType) From JXC_IOCKCJB Where CLCode = 'G1' And CKName = ? "
                           "And (EditFlag Is Null Or EditFlag > -1)",
                           {ck});
    return v == -999 ? 0 : v;
}

inline double stockIn(DbAdo &db, const QString &ck)
{
    const double v = value(db, "Select Amount From JXC_CKCJB Where CKName = ? And CLCode = 'G1'", {ck});
    return v == -999 ? 0 : v;
}

// A bill of the type with one line of G1 (into ck for an in-bound type, out of it otherwise).
inline clsBill billOf(int type, double amount, const QString &ck = kCK)
{
    clsBill b;
    b.Header.SetOrderType(type);
    b.Header.InCK = ck;
    b.Header.OutCK = ck;
    b.Header.BillDate = QStringLiteral("2024-05-06 10:00:00");
    b.CodePrefix = QStringLiteral("B") + QString::number(type);
    b.Lines = {line("G1", amount, 5)};
    return b;
}

// A window of till conn showing the stored bill of the type with that code.
inline std::unique_ptr<Window> openStored(DbAdo &conn, int type, const QString &code)
{
    clsOrder preset;
    preset.SetOrderType(type);
    preset.Code = code;
    return std::make_unique<Window>(conn, type, &preset);
}

// The header columns a command of the other till must leave alone.
inline QString headerState(DbAdo &db, int id)
{
    RecordsetPtr rs = db.OpenRecordsetParams(
        "Select Code, CheckFlag, FlagE, FlagF, Remark, RowVer, TotalPrice From JXC_IOCK Where ID = ? "
        "Union All Select Code, CheckFlag, FlagE, FlagF, Remark, RowVer, TotalPrice From JXC_Order Where ID = ?",
        {id, id});
    if (!rs || rs->Eof())
        return QStringLiteral("(none)");
    QStringList parts;
    for (int i = 0; i < rs->FieldCount(); ++i)
        parts << Vb::CStr(rs->Value(i));
    return parts.join(QLatin1Char('|'));
}
}  // namespace OrderTillsTest
