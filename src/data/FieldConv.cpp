#include "FieldConv.h"

#include "VbRuntime.h"

int GetFieldKind(int adoType)
{
    switch (adoType) {
    case 2: case 3: case 4: case 5: case 6: case 14:
    case 16: case 17: case 18: case 19: case 20: case 21:
    case 131:
        return 1;
    case 7: case 133: case 134: case 135:
        return 2;
    case 11:
        return 3;
    default:
        return 0;
    }
}

bool StrToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!Vb::IsNumeric(t))
        return false;
    return Vb::CDbl(t) != 0;
}
