#pragma once
// The system data of the open account set, loaded after the login: the drop-down
// definitions (Pub_TypeList), units (Sys_UnitTran), currencies (Sys_MoneyTran), the
// business options (mdlParmSet) and the refusal of an account set that needs a newer
// program. Each load starts from empty: nothing of a previously open account set survives.

#include "DbAdo.h"
#include "KeyedList.h"
#include "clsCalc.h"

#include <QString>
#include <memory>

// A unit of measure or a currency: one of name is worth dXS of BaseUnit.
struct clsUnit
{
    int ID = 0;
    QString BaseUnit;
    double dXS = 0;
    QString name;
    bool IsStandard = false;
};
using clsUnitPtr = std::shared_ptr<clsUnit>;

// The program's own version number; an account set whose option SoftVerDB is greater is
// refused.
inline constexpr int gSoftVer = 6;

// Drop-down definitions under the lower-cased Code: name = tblName (empty: the items are
// the dictionary's own), Key = DataField (or "ID"), Func = "null" until the grid layer
// stores the built list text there.
KeyedList<clsCalcParm> &gDicTypeList();
// Units and currencies under their name followed by "K".
KeyedList<clsUnit> &gDicUnit();
KeyedList<clsUnit> &gDicMoney();
// The currency that new goods lines receive: the account set's base currency (the
// BaseUnit of the last currency row), "人民币" when there is none.
QString &gMoneyType();

// Empties all of the above (tests).
void ResetSysData();

// Loads the definitions from db (codes compared without regard to letter case; the first
// row by ID wins, a later one is logged), then InitSysParms, then checks the version: an
// account set with SoftVerDB above gSoftVer gets the message "系统检测到你当前使用的软件版本号
// 比数据库中对应的版本号低，…", its SoftVerPath folder is opened and ProgramEndRequested is
// thrown. False when the definitions could not be read (the rest still loads).
bool InitSysComboList(DbAdo &db);

// Units, currencies and business options of gDbAdo. A unit or currency row with an empty or
// non-numeric XS, or a name already loaded, is logged and skipped; the other rows still
// load. A missing table is logged and loads nothing of that kind.
void InitSysParms();

// The ID of the first Pub_TypeList row with the code; 0 when there is none.
int GetTypeListID(const QString &code);
