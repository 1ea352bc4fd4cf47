#pragma once
// Running totals of vendors, customers and members, recomputed from the stored bills (never
// incremented), and the member grades and discount types the front desk and the input forms
// read. Voided bills (FlagE -1) count nowhere. Every value reaches SQL bound.

#include "KeyedList.h"
#include "clsCalc.h"

#include <QString>

class DbAdo;
class clsOrder;

// The totals of the bill's vendor (31, 33, 71) or customer (41, 42, 81), found by code and
// name: TotalJE the net goods amount, TotalYSFMoney the money settled, TotalWSFMoney the
// rest. Other bill types change nothing. False with db.LastError() on failure.
bool UpdateCrmInfoByOrder(const clsOrder &cOrder, DbAdo &db);

// A front-desk payment row's amount (column TotalPrice or TotalSumHK of Hotel_SFB, alias the
// table's alias or empty) counted once. A debt paid now keeps its row as written and its
// receipt charges nothing; account sets of earlier versions marked the debt's row paid
// (state "已结账") and charged what was on account (GZMoney) on the later payment, so such a
// row counts without it.
QString HotelPaidOnceSql(const QString &column, const QString &alias = QString());

// A member's stored-value balance, points, consumption and card consumption from its
// payments, member bills and front-desk payments, then its grade. Runs for the source
// tables "mem_pay", "jxc_iock" and "hotel_sfb" (letter case ignored), only when the record
// that owns the change is a member (ownerTable "Member") and that member exists. True when
// nothing needed doing.
bool UpdateMemberTotals(const QString &sourceTable, int memberId, DbAdo &db,
                        const QString &ownerTable = QStringLiteral("Member"));
// The same for the member with that code (a front-desk payment names its member by code);
// an empty code or a code that is no member changes nothing (true). False with *error when a
// statement failed.
bool UpdateMemberTotalsByCode(const QString &sourceTable, const QString &memberCode, DbAdo &db,
                              QString *error = nullptr);

// The grade of the highest threshold the points reach (a threshold reached exactly gives
// its grade; a grade whose threshold is 0 is given by hand only): sets the member's YHAgio
// and MemGrade, unless the member's own grade already pays no more (points promote, never
// demote). False when no grade applies (nothing written) or the statement failed.
bool UpdateMemGrade(int memberId, double points, DbAdo &db);

// The caches: member grades (Mem_Grade by threshold, highest first; Key "<ID>K", name,
// Value the threshold, Code the discount) and member discount types (Mem_YHType; Key
// "<ID>K", name, Value the discount, Code the type). Loaded on first use and by these calls.
KeyedList<clsCalcParm> &gdicMemGrade();
KeyedList<clsCalcParm> &gdicYHType();
bool InitMemGrade(DbAdo *db = nullptr);
bool InitYHType(DbAdo *db = nullptr);
