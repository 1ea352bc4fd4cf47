#pragma once
// The front desk's manager of reservations, bills on account and settled guest bills,
// without its window: the list configuration of a TypeList row, the mode it puts the window
// in, the list query with its filter, the detail-cell write, the deletion of reservations
// (freeing their places) and the place object a list row opens in the bill window.

#include "clsHotel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbAdo;

struct OrderMngConfig
{
    int ListId = 0;
    QString Code;
    QString Name;        // the window's caption
    QString TableName;   // the detail table; empty: no detail rows
    QString TableGroup;  // the list source: a table, a view or a select text ending in its condition
    QString ParentKey;   // the list column whose value selects the detail rows
    QString ChildKey;    // the detail table's column compared with it
    int GridType = 0;    // the detail grid; 0 none
    int GridTypeG = 0;   // the list and the sum grid
    int GridTypeCmb = 0; // the column keys offered in the detail grid's Code and Name columns
    bool Loaded = false;

    enum Mode { Booking, Bill, History };
    Mode ModeOf() const;
};

// Reads the TypeList row of the id on the configuration connection; false (config unchanged
// but its ListId) when there is none.
bool LoadOrderMngConfig(DbAdo &sys, int listId, OrderMngConfig &config);

// The place table of the front-desk module: 21 Hotel, 22 ZQ_Table, 24 YL_Hotel, 29 Hotel for
// rooms (flag 1) else YL_SP, any other Hotel.
QString OrderMngPlaceTable(int softId, int placeFlag);

// The filter of the list: the bill-date range (whole days) and one field.
struct OrderMngFilter
{
    QDate Start;
    QDate End;
    QString Key;       // the chosen field's column key; empty: no field part
    enum Match { None, Equal, Contains };
    Match How = None;
    QVariant Value;    // Equal: the item data; Contains: the typed text
};

struct OrderMngSql
{
    QString Sql;
    QVariantList Params;
};

// The list query. The field key must be one of listKeys (the list grid's columns); the value
// is bound, never joined into the text. False with *error on a bad range, an unknown field or
// a list source that is no name.
bool BuildOrderMngSql(const OrderMngConfig &config, const OrderMngFilter &filter, const QStringList &listKeys,
                      OrderMngSql &out, QString *error);

// One edited detail cell: the column's key and data type (FlexGrid's), the row's ID, the new
// value and, for the Code column, the Name the detail dictionary gives that code (empty:
// only the code is written).
struct OrderMngCellEdit
{
    QString Key;
    int DataType = 0;
    int Id = 0;
    QString Text;
    QVariant Data;     // the chosen drop-down entry's data (TypeF)
    QString Name;
};

// Writes the cell into the detail table by ID with bound values. The key must be one of
// detailKeys and neither ID nor OrderNo; a number must be a finite number; an empty code is
// refused. False with *error (nothing written).
bool WriteOrderMngCell(DbAdo &db, const QString &detailTable, const QStringList &detailKeys, const OrderMngCellEdit &edit,
                       QString *error);

// A reservation row of the list as the window loaded it.
struct OrderMngBooking
{
    int Id = 0;
    QString Code;      // the place
    QString BillCode;  // the reservation
};

// Deletes the reservations from the list source by ID, each only while it is still the row
// loaded, and frees each reserved place that no remaining reservation holds (when
// placeTable is not empty), in one transaction. False with *error and nothing written.
bool DeleteOrderMngBookings(DbAdo &db, const QString &listSource, const QString &placeTable,
                            const QList<OrderMngBooking> &rows, QString *error);

// The place object a list row opens in the bill window (command 1162, 1163 or 1166): the
// list source's row of the bill code, its deposit the part not on account when the list has
// a GZMoney column (gzMoney valid), the room flag and caption set, FlagF 3 for 1163. For 1162
// the place must not have an open bill. Null with *error otherwise.
clsHotelPtr OrderMngPlace(DbAdo &db, const QString &placeTable, const QString &listSource, const QString &placeCode,
                          const QString &billCode, const QVariant &gzMoney, int msgId, int placeFlag, QString *error);
