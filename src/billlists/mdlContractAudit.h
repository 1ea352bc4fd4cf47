#pragma once
// The audit of a contract project's documents: every document kind of the audit templates
// beside the project's audit rows, the review of one row, and the release of the project for
// settlement once every document that needs approval is approved ("同意").

#include <QDateTime>
#include <QString>
#include <QVariantList>

class DbAdo;

struct AuditProject
{
    int id = 0;
    QString code;
    QString name;
    QString gcType;
};

// The project of HTB row id; false when there is none.
bool LoadAuditProject(DbAdo &db, int id, AuditProject &project);

// The audit list of the project: each template row once per audit row of its kind, or once
// with empty audit fields.
QString AuditListSql();
QVariantList AuditListParams(const AuditProject &project);

// Whether a template row must be approved before the project is settled.
bool NeedsApproval(const AuditProject &project, const QString &caption, int needAuth);

// Writes the review into the document (docTable row orderId) and the audit row (auditId), both
// or neither. A template row without an audit row cannot be reviewed. False with *error.
bool AuditRow(DbAdo &db, int auditId, const QString &docTable, int orderId, const QString &result,
              const QString &operatorName, const QDateTime &when, QString *error);

// Marks the project finished ("完工") after reading the approvals again in the same
// transaction. False with *error; *blocking names the first document kind still unapproved.
bool CompleteProject(DbAdo &db, const AuditProject &project, QString *blocking, QString *error);
// The first unapproved document kind of the project's audit list (empty when none).
QString FirstUnapproved(DbAdo &db, const AuditProject &project, bool *ok);
