/*
 * Gives out stored data as readable text and conversion factors. One path walks the columns of a
 * grid layout and picks each value from the current row of a recordset by field name. The other
 * looks a unit or currency up in its dictionary through toBase, and GetUnitRatio combines two such
 * lookups.
 */
#include "mdlRecordText.h"

#include "SysDataServices.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlSysData.h"

namespace
{
// The dictionary keys carry the suffix "K" that loadUnits appends. An unknown name becomes its own
// base with factor 1, so it converts only to itself.
double toBase(const KeyedList<clsUnit> &dict, const QString &name, QString &base)
{
    const clsUnitPtr unit = dict.Item(name + QLatin1Char('K'));
    if (!unit) {
        base = name;
        return 1;
    }
    base = unit->BaseUnit;
    return unit->dXS;
}
}  // namespace

QString GetTextFromRs(int gridType, Recordset &rs, int mode)
{
    QList<GridLayoutColumn> columns;
    if (!GridLayoutOf(gridType, columns)) {
        WriteErrLog(QString(), QStringLiteral("GetTextFromRs"), QString(),
                    QStringLiteral("没有表格类型 ") + QString::number(gridType));
        return QString();
    }
    QString text;
    for (const GridLayoutColumn &col : columns) {
        if ((col.Hidden && mode != 1) || col.Key.toLower() == QLatin1String("groupname")
            || col.Key == QLatin1String("Age"))
            continue;
        if (!rs.HasField(col.Key))
            continue;
        const QVariant v = rs.Value(col.Key);
        QString value = Vb::CStr(v);
        // The text test keeps an empty date from reaching Format.
        if (col.DataType == 7 && !value.isEmpty())
            value = Vb::Format(v, QStringLiteral("yyyy-mm-dd"));
        text += col.Caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
    }
    return text;
}

double GetUnitRatio(const QString &unitA, const QString &unitB)
{
    QString baseA;
    QString baseB;
    const double a = toBase(gDicUnit(), unitA, baseA);
    const double b = toBase(gDicUnit(), unitB, baseB);
    // With factors 12 for A and 4 for B on one base, the result is 3; differing bases or a zero
    // divisor give 0.
    if (baseA != baseB || b == 0)
        return 0;
    return a / b;
}

double GetUnitToBase(const QString &unit, QString &baseUnit) { return toBase(gDicUnit(), unit, baseUnit); }

double GetUnitToBaseEx(const QString &currency, QString &baseCurrency)
{
    return toBase(gDicMoney(), currency, baseCurrency);
}

QString GetDateIntervalCode(const QVariant &timeUnit)
{
    const QString unit = Vb::CStr(timeUnit);
    if (unit == QStringLiteral("年"))
        return QStringLiteral("yyyy");
    if (unit == QStringLiteral("月"))
        return QStringLiteral("m");
    if (unit == QStringLiteral("日"))
        return QStringLiteral("d");
    if (unit == QStringLiteral("小时"))
        return QStringLiteral("h");
    return QString();
}
