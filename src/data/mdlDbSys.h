#pragma once
// The configuration database at start-up: opening and schema upgrade (InitDbSys), the
// one-time import of the product's definitions (DBSysInit), the refresh of one account
// table from another database (DBUpdateTableSysToAdo) and the version numbers.

#include "DbAdo.h"

#include <QString>

// The configuration schema version (largest DBInfo.DBSysVer): the grid column settings work
// with GridDisp.Name only when it is 2 or more.
extern int gDBSysVer;
// The system data version (largest SysVer.ValueF): the later fields of DBTblList are read
// only when it is 1 or more.
extern int gSysVer;

// Opens gDbSys (OpenDbSys), reads both versions and brings older files up to date: version
// 0 gets AnlyList.IsHide, version 1 gets GridDisp.Name filled from Caption and becomes
// version 2 (in one transaction, once); empty IsHide values become 0 on every start; a file
// of another version is brought to this one (UpgradeConfigSchema), and so is the account-set
// template (UpgradeAccountTemplate).
// A configuration file that cannot be opened is reported ("初始化系统文件失败，…"), the
// program folder is shown and the program ends (ProgramEndRequested).
void InitDbSys();
// Steps of InitDbSys after the open, on a given configuration connection: reads gDBSysVer
// and gSysVer and upgrades the schema.
void UpgradeDbSys(DbAdo &db);

// Imports the product's definitions file (profile field DftCfgFile, in the data folder)
// into the configuration database once (the objects it holds otherwise, ImportDefinitions):
// grid layouts, bill types and document tables, each object in one transaction
// (GridDispImpExpSingle). Afterwards the done flag (ValueF
// of the first SysInfo row, the row made when missing) is 1 and later starts skip the
// import. A missing or unreadable file leaves the flag unset, so the next start tries again.
void DBSysInit();

// The import itself: every object of the definitions file defs copied into gDbSys, each in
// its transaction (failures logged), as earlier versions laid a new installation out; with
// onlyChanged, as DBSysInit does, only the objects the configuration does not hold as the file
// has them and, where shipped is the definitions file as the configuration's sources build it,
// that the file does not hold as shipped holds them (a configuration built from those sources
// holds them, with values of its own that an import would empty or overwrite).
void ImportDefinitions(DbAdo &defs, bool onlyChanged = false, DbAdo *shipped = nullptr);

// Replaces all rows of table in the account database gDbAdo with the rows of the table of
// that name in source (IDs kept). Both tables are checked before anything is deleted, and
// the refresh runs in one transaction: false (and the account table as it was) when either
// table is missing or any row cannot be written.
bool DBUpdateTableSysToAdo(DbAdo &source, const QString &table);

// Largest DBInfo.DBSysVer and SysVer.ValueF; 0 when the table is missing, empty or holds
// no number.
int GetDBSysVer(DbAdo &db);
int GetSysVer(DbAdo &db);
