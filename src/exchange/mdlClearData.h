#pragma once
// Emptying whole groups of tables of the account set. The groups come from the product's
// TableList text: entries "caption:table|table|...;" each ended by ";" (a piece after the
// last ";" is no entry; an entry without ":" has an empty caption and its whole text as
// the table part).
//
// A clearing run is all or nothing: every named table must be a plain name of a table the
// account set holds, or nothing is emptied; the tables are then emptied in one transaction
// and a failure undoes them all. That transaction claims the whole account set first
// (ClaimWholeDatabase): the other workstations' writes wait for it, and whether a
// place is in use is checked under the claim.
//
// The running totals kept from the emptied history are recounted in the same transaction,
// so that they agree with what is left and no later recount moves them: members' balance,
// points and consumption (from payments, member bills and front-desk payments), customers'
// and vendors' amounts (from stock and money bills), and the stock of every stock row with
// the goods' moving-average cost (from the stock movements). The stock table itself is only
// emptied together with every movement it is counted from: alone, the next recount of a
// goods would bring its stock back.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DbAdo;

struct ClearGroup
{
    QString name;  // caption shown in the list
    QString Func;  // "|"-separated table names
};

QList<ClearGroup> ParseClearGroups(const QString &tableList);
// The non-empty names of a "|"-separated table part, in order.
QStringList ClearGroupTables(const QString &tablePart);

// Empty text when every name is a plain name of a table db holds and the stock table goes
// only with all the movements it is counted from, else the refusal.
QString CheckClearTables(DbAdo &db, const QStringList &tables);
// What emptying these tables does to the running totals, for the question and the closing
// message once done (one line; empty when nothing kept from them changes).
QString ClearTotalsNote(const QStringList &tables, bool done = false);
// Empties tables (in order) and recounts the totals kept from them, in one transaction.
// Empty text on success; otherwise the reason, naming the table that was refused or failed,
// and nothing is emptied.
QString ClearTables(DbAdo &db, const QStringList &tables);
// Called at the named step of every clearing run ("checked": in its transaction, the places
// checked, nothing emptied yet); tests hold a run there.
void SetClearDataStepHook(std::function<void(const char *)> hook);
// Recounts, on db's open transaction, the running totals that tables feed: every member,
// customer and vendor, stock row and goods cost. False with db.LastError() on failure.
bool RecountClearedTotals(DbAdo &db, const QStringList &tables);

// Backs the account set of db up into a new file of the backup folder (the settings'
// backup folder when folder is empty). Empty text on success (file set), else the reason.
QString BackupBeforeClear(DbAdo &db, QString *file, const QString &folder = QString());
