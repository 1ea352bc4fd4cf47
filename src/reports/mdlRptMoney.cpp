#include "mdlRptMoney.h"

#include "Clock.h"
#include "DbAdo.h"
#include "MainWindowService.h"
#include "mdlRptFrame.h"

#include <QStringList>
#include <functional>

namespace
{
// Fills base's work table by one "Insert Into <table>" + insertTail and loads finalSql's
// query over it (with a total row when asked); the progress display goes off either way.
void insertAndLoad(RptArgs &a, const QString &routine, const QString &base, const QString &insertTail,
                   const std::function<QString(const QString &table)> &finalSql, bool total)
{
    RptRunWorkTable(
        a, routine, base,
        [&](const QString &t, QString &sql, QString &error) {
            sql = QStringLiteral("Insert Into ") + t + insertTail;
            return RptExec(a.Db(), sql, &error);
        },
        finalSql, false, total);
    Progress::Off();
}

// Days1 to Days9 as [from, to) in days overdue; -1 stands for no bound.
struct AgeBand {
    int from;
    int to;
};
const AgeBand kAgeBands[9] = {{-1, 30},   {30, 40},   {40, 60},   {60, 90}, {90, 180},
                              {180, 270}, {270, 365}, {365, 731}, {731, -1}};
} // namespace

void AnlyYSF(int direction, RptArgs &a)
{
    Progress::On(QStringLiteral("正在进行应收付款分析"));
    const QString p = direction == 1 ? QStringLiteral("Customer") : QStringLiteral("Vender");
    const QString S = RptDateText(a.periodStart);
    const QString in = QStringLiteral("Coalesce(TotalPriceIn, 0)");
    const QString out = QStringLiteral("Coalesce(TotalPriceOut, 0)");
    // One pass to the period end: the balance before the period, what the period raised and
    // settled (signs kept: a credit note lowers what was raised), and the closing balance.
    const QString select =
        QStringLiteral(" (") + p + QStringLiteral(",QCMoney,BQMoney,BQSFMoney,QMMoney) Select ") + p +
        QStringLiteral(",Sum(Case When BillDate < %1 Then %2-%3 Else 0 End),"
                       "Sum(Case When BillDate >= %1 Then %2 Else 0 End),"
                       "Sum(Case When BillDate >= %1 Then %3 Else 0 End),Sum(%2-%3) From v_ysfb Where ")
            .arg(S, in, out) +
        p + QStringLiteral(" <> '' And BillDate < ") + RptDateText(a.periodEnd) +
        QStringLiteral(" Group By ") + p;
    insertAndLoad(
        a, QStringLiteral("AnlyYSF"), QStringLiteral("Anly_YSF"), select,
        [&](const QString &t) {
            return QStringLiteral("Select * From ") + t + QStringLiteral(" Order By ") + p;
        },
        true);
}

void AnlySFB(int direction, RptArgs &a)
{
    Progress::On(QStringLiteral("正在进行应收帐应付帐分析"));
    const bool vendors = direction == -1;
    const QString p = vendors ? QStringLiteral("Vender") : QStringLiteral("Customer");
    const QString today = RptDateText(QDateTime(Clock::Now().date(), QTime(0, 0)));
    QStringList bands;
    for (int i = 0; i < 9; ++i) {
        const AgeBand &b = kAgeBands[i];
        QStringList test;
        if (b.from >= 0)
            test << QStringLiteral("G >= %1").arg(b.from);
        if (b.to >= 0)
            test << QStringLiteral("G < %1").arg(b.to);
        bands
            << QStringLiteral("Sum(Case When %1 Then W Else 0 End)").arg(test.join(QStringLiteral(" And ")));
    }
    // Each live bill's open amount (less returns) and its days past due at today's date,
    // summed per partner into the nine bands in one pass.
    const QString select =
        QStringLiteral(" (") + p +
        QStringLiteral(",Days1,Days2,Days3,Days4,Days5,Days6,Days7,Days8,Days9) Select ") + p +
        QLatin1Char(',') + bands.join(QLatin1Char(',')) + QStringLiteral(" From (Select ") + p +
        QStringLiteral(", Coalesce(TotalPrice, 0) - Coalesce(YSFMoney, 0) - Coalesce(YTMoney, 0) AS W, "
                       "DateDiff('d', BillDate, ") +
        today + QStringLiteral(") - Coalesce(SFKTimeLimit, 0) AS G From JXC_IOCK Where OrderType = ") +
        (vendors ? QStringLiteral("31") : QStringLiteral("41")) +
        QStringLiteral(" And (FlagE Is Null Or FlagE <> -1)) AS B Group By ") + p;
    insertAndLoad(
        a, QStringLiteral("AnlySFB"), QStringLiteral("Anly_SFB"), select,
        [&](const QString &t) {
            return QStringLiteral("Select * From ") + t + QStringLiteral(" Order By ") + p;
        },
        false);
}

void AnlyBankIO(RptArgs &a)
{
    Progress::On(QStringLiteral("正在进行银计算分析"));
    const QString S = RptDateText(a.periodStart);
    const QString in =
        QStringLiteral("Coalesce(Sum(Case When U.BillDate >= %1 Then U.TotalPriceIn End), 0)").arg(S);
    const QString out =
        QStringLiteral("Coalesce(Sum(Case When U.BillDate >= %1 Then U.TotalPriceOut End), 0)").arg(S);
    const QString end = QStringLiteral("Coalesce(Sum(U.TotalPriceReal), 0)");
    // Every account, with or without movements; the opening balance is the closing one less
    // what the period moved.
    const QString select =
        QStringLiteral(" (OrderNo,AccountName,BankAccount,QCMoney,BQMoneyIn,BQMoneyOut,QMMoney)"
                       " Select B.OrderNo,B.Name,B.BankAccount,") +
        end + QLatin1Char('-') + in + QLatin1Char('+') + out + QLatin1Char(',') + in + QLatin1Char(',') +
        out + QLatin1Char(',') + end +
        QStringLiteral(
            " From Pub_Bank AS B Left Join v_sfbUnion AS U On U.AccountName = B.Name And U.BillDate < ") +
        RptDateText(a.periodEnd) + QStringLiteral(" Group By B.ID,B.OrderNo,B.Name,B.BankAccount");
    insertAndLoad(
        a, QStringLiteral("AnlyBankIO"), QStringLiteral("Anly_BankSumByPeriod"), select,
        [](const QString &t) {
            return QStringLiteral("Select * From ") + t + QStringLiteral(" Order By OrderNo");
        },
        true);
}

void AnlyIOMoneyType(int side, RptArgs &a)
{
    Progress::On(QStringLiteral("正在进行商品计算分析"));
    const QString p = side == 1 ? QStringLiteral("Vender") : QStringLiteral("Customer");
    QString stored = a.storedQuery.trimmed();
    while (stored.endsWith(QLatin1Char(';')))
        stored = stored.chopped(1).trimmed();
    if (stored.isEmpty()) {
        RptLogError(QStringLiteral("AnlyIOMoneyType"), QString(), QStringLiteral("分析没有查询语句"));
        a.Fail(QStringLiteral("分析没有查询语句"));
        Progress::Off();
        return;
    }
    // Every row in the base currency of its currency (rate 1 and its own name when the
    // currency is not listed); a missing sum counts 0.
    auto rated = [](const QString &col) {
        return QStringLiteral("Coalesce(Q.%1, 0) * Coalesce(M.XS, 1)").arg(col);
    };
    const QString select =
        QStringLiteral(" (CorpCode,MoneyType,") + p +
        QStringLiteral(
            ",SumAmount,SumHK,SumCessP,SumPrice) Select Q.CorpCode,Coalesce(M.BaseUnit,Q.MoneyType),Q.") +
        p + QLatin1Char(',') + rated(QStringLiteral("SumAmount")) + QLatin1Char(',') +
        rated(QStringLiteral("SumHK")) + QLatin1Char(',') + rated(QStringLiteral("SumCessP")) +
        QLatin1Char(',') + rated(QStringLiteral("SumPrice")) + QStringLiteral(" From (") + stored +
        QStringLiteral(
            ") AS Q Left Join (Select Name, Max(BaseUnit) AS BaseUnit, Max(XS) AS XS From Sys_MoneyTran"
            " Group By Name) AS M On M.Name = Q.MoneyType");
    insertAndLoad(
        a, QStringLiteral("AnlyIOMoneyType"), QStringLiteral("Anly_IO_MoneyType"), select,
        [&](const QString &t) {
            return QStringLiteral("Select CorpCode,MoneyType,") + p +
                   QStringLiteral(
                       ",Sum(SumAmount) AS SumAmountEx,Sum(SumHK) AS SumHKEx,Sum(SumCessP) AS SumCessPEx,"
                       "Sum(SumPrice) AS SumPriceEx From ") +
                   t + QStringLiteral(" Group By CorpCode,MoneyType,") + p +
                   QStringLiteral(" Order By CorpCode,MoneyType,") + p;
        },
        true);
}
