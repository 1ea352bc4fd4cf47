#pragma once
// The business options of the open account set: table Pub_ParmSet (one row per option
// code, the value as text), its in-memory cache gDicParm and the process-wide values that
// the rest of the system reads most.
//
// Codes compare without regard to letter case everywhere: in the cache as in the table,
// so "needaudit" and "NeedAudit" are one option. Reading an option never writes it: a code
// that is not stored gives the caller's default and leaves table and cache alone. Writing
// changes the cache only once the row is stored.

#include "DbAdo.h"

#include <QHash>
#include <QString>
#include <QVariant>

// The options that LoadParmSet copies out of the cache, each under its code. Whole-number
// switches count as set when exactly 1 (AllowZeroKC and GoodsPriceCalcType when not 0).
// The values here are those of an account set that stores none of the codes.
struct ParmSetValues
{
    int NeedAudit = 0;
    int AllowSameMakeOrder = 0;
    int OnlySeeMe = 0;
    int YYCheck = 0;
    int DelState = 0;
    int PrintOne = 0;
    int PrintExec = 0;
    int AllowZeroKC = 0;
    int AllowFKCJZ = 0;
    int THAutoCalcDD = 0;
    int GoodsPriceCalcType = 0;  // 0 fixed price, 1 weighted average, 2 average price
    int AutoBuildLLD = 0;
    QString StrBarCodeMode;
    int AmountLen = 0;
    int MoneyLen = 0;
    double Cess = 0;
    int ZDDays = 22;
    int WHDays = 22;
    int UseZRDaysLY = 0;
    int UseZRDaysWH = 0;
    int ImgSaveMode = 0;
    int ImgPath = 0;
    QString ServerFTP;
    QString FtpUser;
    QString FtpPwd;
    QString ServerHTTP;
    QString ServerSharePath;
    QString UseServerShare = QStringLiteral("0");
    int FileSaveToDB = 0;
    QString SoftVerPath;
    int SoftVerDB = 0;
    // The front desk's timed-fee options chkJF0..3 (switches) and txtJF0..8 (texts).
    int chkJF[4] = {0, 0, 0, 0};
    QString txtJF[9];
};

// The loaded values (process-wide).
ParmSetValues &gParmSet();

// The cache: lower-cased code -> value. Rebuilt by LoadParmSet.
const QHash<QString, QString> &gDicParm();

// Back to a fresh process: empty cache, values of an account set without options (tests;
// LoadParmSet starts from here too, so nothing of a previously open set survives).
void ResetParmSet();

// Reads Pub_ParmSet of gDbAdo (in ID order; of a code stored twice the first row wins,
// rows with an empty code are skipped) into the cache and the loaded values. A missing
// table is reported ("检测到数据库结构过旧，…") and nothing is loaded. An empty table is
// refilled, at most twice, from the template's Pub_ParmSet, or, when the template has none,
// after a message with the default rows (CreateParmSet).
void LoadParmSet();

// Writes the default rows (group 1: NeedAudit … MoneyLen, group 2: chkJF0..3 and
// txtJF0..8) into an existing Pub_ParmSet, in one transaction; a missing table is created
// for the engine in use (empty), with the message "系统参数表不存在，…". False when a
// statement failed.
bool CreateParmSet();

// Adds one row (Code, ParentID = group, Value) to an open recordset of Pub_ParmSet and
// saves it; false when the row could not be stored.
bool AddParmRow(Recordset &rs, int group, const QString &code, const QVariant &value);

// The cached value of the code, or the default when the code is not stored. Never writes.
QString GetSysParm(const QString &code, const QString &defaultValue = QString());

// Stores the value under the code (the existing row, letter case ignored, or a new row)
// and then the cache; false (cache unchanged, failure logged) when the row could not be
// stored or the code is empty.
bool SetSysParm(const QString &code, const QString &value);
