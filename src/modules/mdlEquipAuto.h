#pragma once
// The equipment register's jobs started by hand: scrapping equipment past its service life
// (UseYears x 365 days after BeginDate) and recomputing the rent of lent equipment (whole
// days since the lending times the day rent). Each runs in one transaction and returns the
// text that tells the user what it did; *ok false (logged, nothing changed) on failure.

#include <QDateTime>
#include <QString>

class DbAdo;

QString EquipAutoBF(DbAdo &db, const QDateTime &now, bool *ok = nullptr);
QString EquipAutoCalcRent(DbAdo &db, const QDate &today, bool *ok = nullptr);

// Puts the jobs behind the document window's commands "自动报废" and "自动计算日租金".
void RegisterEquipAutoJobs();
