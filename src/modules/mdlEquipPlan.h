#pragma once
// Maintenance and inspection plans (Equip_WXJH, Equip_JYJH). A plan's state follows the
// days to its next date: 2 past, 3 today, 4 tomorrow, 5 within 30 days, 6 later; a plan by
// running hours (JHType 1) is 7 when the equipment ran longer than its period since the
// last repair or inspection, else 1. State 0 (ended) is never changed.

#include <QDate>
#include <QString>

#include <functional>

class DbAdo;

// The plan table of a name ("Equip_WXJH" or "Equip_JYJH", any letter case); empty for any
// other name.
QString EquipPlanTable(const QString &name);

// State of a calendar plan due on next, seen on today.
int EquipPlanDayState(const QDate &today, const QDate &next);

// Running hours of the equipment since its newest repair (Equip_WXJH) or inspection.
double GetEquipRunHours(DbAdo &db, const QString &table, int equipId);

// Recomputes one plan's state.
bool UndateJHState(DbAdo &db, const QString &table, int planId, const QDate &today);
// Moves a calendar plan on after it was executed on the date, then recomputes its state.
bool UpdatJHAllByID(DbAdo &db, const QString &table, const QDateTime &done, int planId, const QDate &today);
// Recomputes the states of every plan of the table from its next date, in one transaction;
// progress (1..100) after each plan.
bool UpdateJHStateAll(DbAdo &db, const QString &table, const QDate &today,
                      const std::function<void(int)> &progress = {});

// Marks the running records (Equip_YX) of the day with the repair that did a first-level
// ("一保", BY1) or second-level ("二保", BY2) maintenance on it, after clearing the marks the
// repair left before (another level marks nothing). byRepair: the repair is the one that
// started on that day (docNo and level are taken from it; no such repair changes nothing).
bool UpdateEquipMentBY(DbAdo &db, bool byRepair, int equipId, QString docNo, QString level, const QDate &day);

// Installs the main window's plan refresh (before the plan reports open: every state with the
// progress bar on, then the reminders of the report tree's equipment branch 38 counted again)
// and the month preparation of the equipment figures.
void RegisterEquipPlans();
