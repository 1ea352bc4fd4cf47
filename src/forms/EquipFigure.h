#pragma once
// One figure of an equipment's month as the equipment statistics count it, for the record
// forms (key "ljyzhours": the running hours of all the equipment's running records but the
// one left out, 0: none). The equipment module registers it at start-up; unset, no figure is
// filled in.

#include <QString>
#include <functional>

class DbAdo;

using EquipFigureFn = std::function<double(DbAdo &db, const QString &key, int objId, int year, int month, int leaveOut)>;
EquipFigureFn &EquipFigure();
