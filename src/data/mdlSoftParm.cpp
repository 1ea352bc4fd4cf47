/*
 * Holds the product's identity in globals and its profile in one process-wide object. InitSoftName
 * has to run first, because InitSoftParm selects the profile row by the gSoftID set there.
 * Failures to read the profile go through endWithLog, which logs and then throws.
 */
#include "mdlSoftParm.h"

#include "AppInfo.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"

int gSoftID = 0;
QString gSoftBrand;
QString gSoftCorp;
int gUseCjkcYL = 0;

namespace
{
const char *const kOwner = "mdlSoftPram";

// Does not return, so the code after each check in InitSoftParm may rely on the pointer or row it
// tested.
[[noreturn]] void endWithLog(const QString &desc)
{
    WriteErrLog(QString::fromLatin1(kOwner), QStringLiteral("InitSoftParm"), QString(), desc);
    throw ProgramEndRequested(QStringLiteral("InitSoftParm: ") + desc);
}

QString textOf(const Recordset &rs, const char *field)
{
    return Vb::CStr(rs.Value(QString::fromLatin1(field)));
}

// The number at the start of the text, 0 when there is none.
int numberOf(const Recordset &rs, const char *field)
{
    // Val reads the leading digits, so "12abc" gives 12 and empty text gives 0.
    return int(Vb::CLng(Vb::Val(textOf(rs, field))));
}
}  // namespace

SoftParmProfile &gSoftParm()
{
    static SoftParmProfile profile;
    return profile;
}

void InitSoftName()
{
    gSoftBrand = QStringLiteral("明澜");
    gSoftCorp = QStringLiteral("明澜软件");
    // This caption holds until InitSoftParm replaces it with the one from the database.
    gSoftParm().Caption = QString::fromUtf8(kSoftCaption);
    gUseCjkcYL = 1;
    gSoftID = 27;
    AppInfo::SetTitle(gSoftBrand + QString::fromUtf8(kSoftCaption));
}

void InitSoftParm()
{
    // 0 means that no identity is set, so there is no row to look for.
    if (gSoftID == 0)
        return;
    if (!gDbSys)
        endWithLog(QStringLiteral("gDbSys 错误数据库访问出错！") + QString::number(gSoftID));
    RecordsetPtr rs = gDbSys->OpenRecordset(QStringLiteral("select *  From SoftParm where SoftID= ") + QString::number(gSoftID));
    if (!rs)
        endWithLog(QStringLiteral("rs 为空 数据库访问出错！") + QString::number(gSoftID) + gDbSys->LastError());
    if (rs->RecordCount() < 1)
        endWithLog(QStringLiteral("无法读取软件配置信息"));

    // The profile is touched only after the connection, query and row checks have passed; a failed
    // one leaves the previous values in place.
    SoftParmProfile &p = gSoftParm();
    p.Caption = textOf(*rs, "Caption");
    p.GridType = numberOf(*rs, "GridType");
    p.TableGroup = textOf(*rs, "TableGroup");
    p.TableName = textOf(*rs, "TableName");
    p.StrIndex = textOf(*rs, "StrIndex");
    p.RoleStrIndex = textOf(*rs, "RoleStrIndex");
    p.StrGridListIndex = textOf(*rs, "StrGridListIndex");
    p.RptStrIndex = textOf(*rs, "RptStrIndex");
    p.DftDBMtlFile = textOf(*rs, "DftDBMtlFile");
    p.TableColor = textOf(*rs, "TableColor");
    p.DftCfgFile = textOf(*rs, "DftCfgFile");
    p.ColorObjID = numberOf(*rs, "ColorObjID");
    rs->Close();
}

void ResetSoftParm()
{
    gSoftID = 0;
    gSoftBrand.clear();
    gSoftCorp.clear();
    gUseCjkcYL = 0;
    gSoftParm() = SoftParmProfile();
}
