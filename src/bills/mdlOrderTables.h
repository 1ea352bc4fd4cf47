#pragma once
// Bill types: which header and line tables a bill type lives in, the definition row of a
// bill type (OrderList of the configuration database), the kind of lines it carries and the
// bill type its lines refer to by default.

#include <QString>

class DbAdo;

// The header table of a bill type: below 10 "JXC_Order", 21 to 59 "JXC_IOCK", 4701 to 4704
// the production headers, 5101 "CW_Cert", other types above 60 "JXC_SFB"; empty for 10 to
// 20 and 60.
QString GetOrderTable(int lngOrderType);
// The line table of a bill type: below 10 "JXC_OrderCJB", 11 to 59 "JXC_IOCKCJB", 4702 to
// 4704 the production lines, 5101 "CW_CertDetail", other types above 60 "JXC_SFDetail";
// empty for 10, 60 and 4701.
QString GetOrderDetailTable(int lngOrderType);

// What a bill type's definition row says.
struct OrderTypeInfo
{
    int ChildGridType = 0;
    QString Caption;
    int SoftID = 0;
    int InOutType = 0;
    QString PreCode;
    QString Format;
    int RelGridType = 0;
    QString ParentPath;
    QString RptFileName;
};

// Reads the OrderList row of lngID from db (nullptr: the configuration connection) into info.
// False when there is no row or it cannot be read; a column missing from an older
// configuration database is passed over, and a value that does not convert leaves that
// output and the ones after it as they were (logged).
bool InitOrderInfo(int lngID, OrderTypeInfo &info, DbAdo *db = nullptr);

// The kind of lines of a bill type: 1 goods lines (below 60 and 4701 to 5099), 2 fee lines
// (61 to 4699), 4 voucher lines (above 5100), 0 none (60, 4700, 5100).
int GetPropType(int lngOrderType);

// The bill type a typed referenced-bill code means by default: 1 -> 5; 4, 7, 51, 2451 -> 7;
// every other type 0.
int GetDefRelOrderType(int lngOrderType);

// Stock bill types keep warehouse stock (11 to 59).
bool IsStockOrderType(int lngOrderType);

// Stock-taking bill types: each line shows the book stock of its goods in the bill's
// warehouse and takes the counted quantity; what was found over or short is the line's
// quantity, booked into that warehouse. 盘点单 (52) counts a warehouse; 期初入库单 (56) lays
// down its opening stock the same way.
bool IsStockTakeOrderType(int lngOrderType);
// The stock check (52): its lines hold what was counted; the book and the difference are
// worked out again from its warehouse when it is saved.
bool IsStockCheckOrderType(int lngOrderType);
