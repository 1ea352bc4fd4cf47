#pragma once
// The goods lines of an earlier bill as the bill finder copies them into a bill window
// (引用出入库商品): goods code, list price and amount of each live line.

#include <QList>
#include <QString>

class DbAdo;

struct BillGoodsLine
{
    QString code;
    double price = 0;  // the list price before discount and tax
    double amount = 0;
};

// True for the bill types whose lines are goods lines in a line table of their own (the
// goods bills below 60).
bool HasBillGoodsLines(int orderType);
// The lines of bill code with a goods code, voided lines left out, in their stored order;
// false when they cannot be read (out empty).
bool LoadBillGoodsLines(DbAdo &db, int orderType, const QString &code, QList<BillGoodsLine> &out);
