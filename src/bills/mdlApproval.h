#pragma once
// Approval rows and flow steps of documents that need approval or carry attachments.
//
// HT_Auth keeps one summary row per document (found by its record ID and document type),
// written from the document's record after each save. A multi-step approval flow is the
// rows of OA_FlowDetail of a document type (step numbers from 1); the steps already taken
// are the rows of the document kind's own step table.

#include <QString>

class DbAdo;
class Recordset;

// Creates or refreshes the HT_Auth row of the record rs is positioned on: document type,
// caption and table from the arguments, orderid the record's ID, and the record's cont,
// billman, billdate (today when empty), objid, filelength, htcode, projname, billcode,
// filename, relpath, filepath and fileext where it has them (a column the record lacks keeps
// what the row had). The row takes the next free ID on every write. One transaction; false
// when it failed (logged, nothing written). db nullptr: the account connection.
bool AddEditAuthList(int lOrderType, const QString &strCaption, const QString &strTableName, Recordset &rs,
                     DbAdo *db = nullptr);

// The step that comes next for record lObjID in the flow of document type lFlowObjID: after
// no step 1, after a passed ("通过") step n n + 1, after a step n that did not pass n again.
// lStepNo receives the number; the result is the step's name, empty when the flow has no
// such step (it is complete) or the tables could not be read (logged).
QString GetNextFlowStep(int lFlowObjID, int lObjID, const QString &strFlowTable, int &lStepNo, DbAdo *db = nullptr);
