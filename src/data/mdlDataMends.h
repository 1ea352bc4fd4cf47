#pragma once
// Mends of data an earlier version stored wrongly, made once per account set when it is
// opened. Each mend is recorded in Sys_Upgrade under its own key in the same transaction as
// its change, so it never runs twice: what a user sets afterwards is theirs. A mend that
// cannot run is logged and tried again at the next opening.

#include <QString>

class DbAdo;

// Members stored while the member form had no discount field kept the discount 1.00 whatever
// their grade: a member whose discount is 1.00 (or empty) and whose grade names exactly one
// grade with a lower discount (above nothing) takes that grade's discount. A member's own other discount is
// left alone. Returns false (logged) when the mend could not be made.
bool MendMemberGradeDiscounts(DbAdo &db);

// Every mend above, in order, then the member PINs still stored as typed hashed
// (HashStoredMemberPins); called after the set is brought to this version.
void MendAccountData(DbAdo &db);

// The key under which a mend is recorded as made.
inline QString MemberGradeDiscountMendKey() { return QStringLiteral("mend:MemberGradeAgio"); }
