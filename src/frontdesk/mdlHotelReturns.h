#pragma once
// What a guest bill holds of each goods, and the bounds its returns and its settlement keep:
// a return takes back no more of a goods than the bill sold of it (net of earlier returns),
// for no more money than it was charged, and a settlement pays a guest back no more than
// the guest paid in on the bills it settles.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DbAdo;

// A goods' net on one bill: the quantity its stored lines come to, and their money in the
// smallest units of money; and each line that charges for it (a quantity above 0) with its
// money, the prices a return of it is judged by.
struct HeldGoods
{
    struct Charged
    {
        double amount = 0;
        qint64 money = 0;
    };
    QString name;
    double amount = 0;
    qint64 money = 0;
    QList<Charged> charged;

    // One line of the goods (money in units), a return or a sale.
    void Hold(const QString &lineName, double lineAmount, qint64 lineMoney);
};
using HeldByGoods = QHash<QString, HeldGoods>;

// The bills' stored lines summed by goods code (with the database's own rows, inside the
// caller's transaction). False when the read failed.
bool ReadHeldGoods(DbAdo &db, const QStringList &bills, HeldByGoods &out);

// The goods this save took back beyond what the bill holds: every goods whose net quantity
// went down from before to after and ends below 0, or whose returns now give back more money
// than the bill charged for the units returned. Empty when none; else the message that names
// the first.
QString ReturnBeyondBill(const HeldByGoods &before, const HeldByGoods &after);

// The same, read from the database for one bill after its lines were written: before is what
// the bill held before the write.
bool CheckReturnsHeld(DbAdo &db, const QString &billCode, const HeldByGoods &before, QString *error);

// The money a settlement gives back (in money units) set against what the guest paid in on
// its bills (deposits); empty when within, else the message.
QString MoneyBackBeyondPaid(qint64 back, qint64 paidIn);
