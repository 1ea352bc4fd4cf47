#pragma once
// How often a bill was printed (JXC_OrderPrint, one row per bill type and code, on every
// station) and the executed mark a print sets when the options ask for it. The bill window
// and the finder's batch printing count a print only once it is reported printed.

#include <QDateTime>
#include <QString>

class DbAdo;

// The prints counted for a bill; -1 when the count could not be read.
int StoredPrintCount(DbAdo &db, int orderType, const QString &code);
// Counts one print; false with *why when it could not be written.
bool CountOrderPrint(DbAdo &db, int orderType, const QString &code, const QString &man, const QDateTime &when,
                     QString *why = nullptr);
// Marks the bill of table row id executed, only while it is neither executed nor voided;
// true when this call marked it.
bool MarkExecutedByPrint(DbAdo &db, const QString &table, int id);
