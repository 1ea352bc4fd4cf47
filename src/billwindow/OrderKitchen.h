#pragma once
// Kitchen and bar tickets of a front-desk guest bill: the consumption lines not printed yet,
// grouped by the printer of each goods' own group (Pub_CJGroup.DftPrint through the goods'
// GroupID). Lines of a group without a printer wait for the guest bill's own print.

#include <QList>
#include <QString>

class DbAdo;

struct KitchenTicket
{
    QString Printer;
    QList<int> LineIds;  // Hotel_XFMX IDs, in line order
};

// The tickets waiting for guestBillCode, by printer name; false with *error when the lines
// could not be read.
bool KitchenTickets(DbAdo &db, const QString &guestBillCode, QList<KitchenTicket> &tickets, QString *error = nullptr);
// The ticket's lines with their group's printer, as the template reads them.
QString KitchenTicketSql(const QList<int> &lineIds);
// Marks exactly these lines of the line table printed (those still unprinted); false with
// *error when the update failed.
bool MarkLinesPrinted(DbAdo &db, const QString &table, const QList<int> &lineIds, QString *error = nullptr);
