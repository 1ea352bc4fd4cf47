#pragma once
// Shared helpers of the goods tests: grids with given column keys, goods rows and stock
// movements written into the open account set, the error log.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "clsMtl.h"
#include "mdlFile.h"
#include "mdlParmSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace GoodsTest
{
inline void EnableLog()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    QFile::remove(ErrLogPath());
}

inline QString LogText()
{
    QFile f(ErrLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A grid with one fixed row and column 0 for the row numbers, then the keys in order.
inline void MakeGrid(FlexGrid &grid, const QStringList &keys, int fixedRows = 1, int dataRows = 0)
{
    grid.SetCols(int(keys.size()) + 1);
    grid.SetFixedRows(fixedRows);
    grid.SetFixedCols(1);
    grid.SetRows(fixedRows + dataRows);
    for (int i = 0; i < keys.size(); ++i)
        grid.SetColKey(i + 1, keys.at(i));
}

inline QString Cell(const FlexGrid &grid, int row, const QString &key)
{
    return grid.TextMatrix(row, grid.ColIndex(key));
}

// A goods row of Pub_CJB.
inline bool AddGoods(DbAdo &db, int id, const QString &code, const QString &name, double salePrice = 0,
                     double costPrice = 0, int mtlType = 0, const QString &unit = QString())
{
    return db.ExecuteSqlParams(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, SalePrice, CostPrice, "
                                              "MtlType, Unit) Values (?, 0, ?, ?, ?, ?, ?, ?)"),
                               {id, code, name, salePrice, costPrice, mtlType, unit});
}

// A stock movement line of a bill: amount into (ioType 1) or out of (-1) the warehouse.
inline bool AddMovement(DbAdo &db, int id, const QString &bill, const QString &ck, const QString &code,
                        double amount, int ioType)
{
    return db.ExecuteSqlParams(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) "
                                              "Values (?, ?, ?, ?, ?, ?)"),
                               {id, bill, ck, code, amount, ioType});
}

// A line of the goods with a quantity.
inline clsMtlPtr Line(const QString &code, double amount, int mtlType = 0, const QString &bill = QString())
{
    auto m = clsMtl::New();
    m->Code = code;
    m->name = code;
    m->SetAmount(amount);
    m->MtlType = mtlType;
    m->BillCode = bill;
    return m;
}

// Money decimals of a fresh account set for tests that run without one.
struct MoneyLenScope
{
    int old;
    explicit MoneyLenScope(int len) : old(gParmSet().MoneyLen) { gParmSet().MoneyLen = len; }
    ~MoneyLenScope() { gParmSet().MoneyLen = old; }
};
}  // namespace GoodsTest
