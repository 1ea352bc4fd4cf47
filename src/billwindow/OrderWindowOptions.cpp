#include "OrderWindowOptions.h"

#include "VbRuntime.h"
#include "mdlReg.h"

namespace
{
const QString kWindow = QStringLiteral("dlgOrder");

int read(const QString &name, int def) { return Vb::CInt(ReadSetting(name, def)); }
}  // namespace

QString OrderWindowOptions::SettingName(const QString &option, int id)
{
    return kWindow + option + QString::number(id);
}

void OrderWindowOptions::Load(int id)
{
    showTMInput = read(SettingName(QStringLiteral("ShowTMInput"), id), 0);
    printDirect = read(SettingName(QStringLiteral("PrintDirect"), id), 0);
    printMergeCode = read(SettingName(QStringLiteral("PrintMergeCode"), id), 0);
    barCodeMode = read(SettingName(QStringLiteral("BarCodeMode"), id), 0);
    inputMode = read(SettingName(QStringLiteral("InputMode"), id), 0);
    printGroup = read(SettingName(QStringLiteral("PrintGroup"), id), 0);
    bCard = read(SettingName(QStringLiteral("BCard"), id), 0);
    gclInputType = read(QStringLiteral("GCLInPutType"), 1);
    showCode = read(SettingName(QStringLiteral("ShowCode"), id), 1);
    printOrder = read(SettingName(QStringLiteral("chkPrintOrder"), id), 0);
}

void OrderWindowOptions::Save(int id) const
{
    WriteSetting(SettingName(QStringLiteral("ShowTMInput"), id), showTMInput);
    WriteSetting(SettingName(QStringLiteral("PrintDirect"), id), printDirect);
    WriteSetting(SettingName(QStringLiteral("PrintMergeCode"), id), printMergeCode);
    WriteSetting(SettingName(QStringLiteral("PrintGroup"), id), printGroup);
    WriteSetting(SettingName(QStringLiteral("chkPrintOrder"), id), printOrder);
    WriteSetting(SettingName(QStringLiteral("BCard"), id), bCard);
    WriteSetting(SettingName(QStringLiteral("ShowCode"), id), showCode);
    WriteSetting(SettingName(QStringLiteral("BarCodeMode"), id), barCodeMode);
    WriteSetting(QStringLiteral("GCLInPutType"), gclInputType);
    if (inputMode == 0 || inputMode == 1)
        WriteSetting(SettingName(QStringLiteral("InputMode"), id), inputMode);
}
