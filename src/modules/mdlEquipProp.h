#pragma once
// The equipment module's rules for equipment documents: the checks before a save and the
// updates of the register (EquipMent) and the monthly figures after it. Values typed into
// a document reach the database only as bound values.
//
// Use states: a repair or inspection saved as "在修" or "在检" puts intact equipment under
// repair ("正在维修或检验"); any other state brings only equipment under repair back to
// "完好" (scrapped, lent or stocked equipment keeps its state). Scrapping marks the
// equipment (DelFlag 1) and keeps its row and history.

#include "EquipDocument.h"
#include "mdlEquipStat.h"

#include <QDateTime>
#include <QString>

class DbAdo;

bool UpdateEquipMentState(DbAdo &db, const QString &state, int equipId);

// Copies the inspection plan's last and next dates and its interval (period and unit, "1年")
// into the register; a plan that is not there or has no dates changes nothing.
bool UpdateEquipMentJYDate(DbAdo &db, int equipId, int planId);

// The date of the equipment's newest outgoing line at or before the moment; invalid when
// there is none.
QDateTime GetEquipLastOut(DbAdo &db, int equipId, const QDateTime &at);

// Why a document cannot be saved as it is, before anything is asked or read: an equipment
// document without equipment, a lend-out (6027) whose direction is neither "借出" nor "还入"
// (also when its layout has no such field).
QString EquipDocRefusal(const EquipDocument &doc);

// Refuses what EquipDocRefusal refuses, and a lend-out ("借出") of equipment that is not
// intact or is out (at a project, or lent by another document and not back yet); *error
// names the equipment.
bool CheckEquipIO(DbAdo &db, const EquipDocument &doc, QString *error);

// The question a lend-out ("还入" or "借出") or return document asks before it is saved, so
// that the user checks the equipment once more; empty for other documents.
QString EquipSaveQuestion(const EquipDocument &doc);

// Why the equipment (its fields by lower-case name: usestate, address) may not be added to
// the document's rows; empty when it may.
QString EquipRowRefusal(const EquipDocument &doc, const QHash<QString, QString> &equipment);

// The updates after a saved equipment document; false with *error when a statement failed.
bool CalcProp(DbAdo &db, const EquipDocument &doc, QString *error, const EquipBaseDays &base);
bool CalcProp(DbAdo &db, const EquipDocument &doc, QString *error);

// Installs the checks and updates in the input dialog's services.
void RegisterEquipDocumentRules();
