#pragma once
// The product's built-in identity and its profile row of SoftParm (configuration database).
//
// InitSoftName is the very first step of start-up; InitSoftParm reads the profile once the
// configuration connection gDbSys is open (and again when a document window lays out its
// display with "ShowDebug" 1). A profile that cannot be read ends the program
// (ProgramEndRequested) after one error-log line and no message.

#include <QString>

// Built-in identity, set by InitSoftName.
extern int gSoftID;         // the product's module id, 27
extern QString gSoftBrand;  // "明澜"
extern QString gSoftCorp;   // "明澜软件"
extern int gUseCjkcYL;      // 1: the stock computations read the view "v_cjkcYL", else "v_cjkc"

// The product's built-in caption; with the brand in front it is the application title.
inline constexpr const char *kSoftCaption = "洗浴足浴管理系统";

// The product profile: the fields of the product's SoftParm row (null texts read as empty,
// numbers from the leading number of their text, 0 when none).
struct SoftParmProfile
{
    QString Caption;
    int GridType = 0;
    QString TableGroup;
    QString TableName;
    QString StrIndex;
    QString RoleStrIndex;
    QString StrGridListIndex;
    QString RptStrIndex;
    QString DftDBMtlFile;
    QString TableColor;
    QString DftCfgFile;
    int ColorObjID = 0;
};

// The process-wide profile.
SoftParmProfile &gSoftParm();

// Sets the identity and the application title (brand followed by the built-in caption).
void InitSoftName();
// Reads the SoftParm row of gSoftID into the profile; nothing when gSoftID is 0.
void InitSoftParm();
// Back to a fresh process: no identity, empty profile (tests).
void ResetSoftParm();
