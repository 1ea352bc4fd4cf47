/*
 * Keeps the run's values in function-local statics, reset by assignment so that references bound
 * to them stay valid.
 */
#include "RunValues.h"

#include "clsIniFile.h"

RunValues &gRun()
{
    static RunValues v;
    return v;
}

void ResetRunValues()
{
    gRun() = RunValues();
    gSysInfoIni() = clsIniFile();
}

clsIniFile &gSysInfoIni()
{
    static clsIniFile ini;
    return ini;
}
