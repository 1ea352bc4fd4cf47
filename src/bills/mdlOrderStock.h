#pragma once
// Warehouse stock and the moving-average cost price of the goods a bill moves.
//
// Stock is never adjusted by adding quantities: the stock of a goods in a warehouse is the
// signed sum of its stored movements (voided bills left out), recounted into JXC_CKCJB after
// every save, delete and void. Only goods kept in stock (goods and dishes) have stock rows;
// services, rooms and fees never do.
//
// The moving-average cost (option GoodsPriceCalcType not 0) is kept on the pre-tax basis:
// an in-bound purchase line (bill types 31, 53, 56) brings its deal price before tax; an
// out-bound movement leaves the unit cost as it is; a stock at or below zero, or stock that
// came in before any purchase (of unknown cost), takes the incoming price. The cost of a
// goods is replayed from all its stored movements in bill order, so a new, an edited, a
// deleted and a voided bill give the same cost as if the
// movements had always been as they are now.

#include "clsMtl.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class DbAdo;
class clsOrder;

// One warehouse and the goods codes of it a bill touches.
using StockPlaces = QList<QPair<QString, QStringList>>;

// Goods kept in stock: goods and dishes.
bool IsStockMtl(const clsMtl &m);

// Adds (warehouse, goods code) to places, once each (names trimmed, letter case ignored).
void AddStockPlace(StockPlaces &places, const QString &ck, const QString &code);

// Claims the stock rows of the places before anything is read or written (a missing row is
// added with stock 0): a second workstation saving the same goods waits here until this
// transaction ends, and then sees its movements. The rows are claimed in one order for every
// caller, by warehouse and then goods code (letter case ignored), so that two bills touching
// the same rows in opposite order (transfers each way) cannot wait for each other. False
// with db.LastError() on failure.
bool ClaimStockRows(const StockPlaces &places, DbAdo &db);

// Brings every stored stock check that counts goods of the places back to its counts, as an
// inventory ledger reposts a count after a back-dated entry: in the order the checks count in
// (bill date, then ID), each line's book is taken anew at the check's own moment and its
// difference (Amount, with SumP and SumCess) is counted - book; a check whose difference moved
// is worth its differences again (TotalPrice). Then the stock right after each check is its
// count, and the stock now that count and whatever moved after it. from: the earliest moment a
// movement of the places changed (a check before it counts against a book that did not
// change); invalid: every check is reposted. For a caller whose transaction claimed the
// places' stock rows. False with db.LastError() on failure.
bool RepostStockChecks(const StockPlaces &places, DbAdo &db, const QDateTime &from = QDateTime());

// Reposts the stock checks of the places (RepostStockChecks, from changedFrom) and recounts
// the stock of every place, whose rows the caller's transaction claimed, from the stored
// movements: every save, delete and void of stock movements passes through here. False on
// failure.
bool RecountStock(const StockPlaces &places, DbAdo &db, const QDateTime &changedFrom = QDateTime());

// Bill types whose in-bound lines move the moving-average cost.
bool IsCostOrderType(int lngOrderType);

// Replays the moving-average cost of the goods codes from their stored movements, in bill
// order (bill date, bill ID, line position), and writes it into Pub_CJB.CostPrice. Goods
// without any in-bound purchase movement keep their cost. changedFrom: the movements that
// changed move no cost themselves (a sale, a transfer, a void of one) and lie on or after that
// day; only goods that a purchase from that day on meets are replayed, the others keep their
// cost (invalid: every goods is replayed). Does nothing while GoodsPriceCalcType is 0. False
// on failure.
bool CalcMtlCostPrice(const QStringList &codes, DbAdo &db, const QDateTime &changedFrom = QDateTime());

// The cost price the replay of these movements gives, in order: (amount, IOType, price,
// moves cost). The start is no stock at no cost; *moved is set when any movement moved it.
struct CostMovement
{
    double amount = 0;
    int ioType = 0;
    double price = 0;
    bool movesCost = false;
};
double ReplayMovingAverage(const QList<CostMovement> &moves, bool *moved = nullptr);
