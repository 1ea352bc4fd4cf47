#pragma once
// The writes of the front-desk commands that start and feed a stay: opening places,
// reserving them, adding consumption, editing guest data and taking a deposit. Each command
// is one transaction whose first statement claims what it changes (the places still free or
// reserved, the guest bill still being consumed), its row count checked; on any failure
// nothing of it stays and *error says why in the cashier's words.

#include "clsHotel.h"
#include "clsMtl.h"
#include "mdlHotel.h"

#include <QList>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class DbAdo;

// Where and by whom a command is written.
struct HotelWriteContext
{
    int ModuleId = 27;      // the product's module id
    int RoomFlag = 0;       // the place is a guest room
    QString BillMan;        // the operator
    QString PlaceTable = QStringLiteral("Hotel");
};

// One place of an opening or a reservation, as the window's place grid lists it. Empty
// texts and a RateType of -1 keep the working place object's values.
struct HotelPlaceRow
{
    QString Code;
    QString Name;
    QString GroupName;
    double Agio = 1;
    double OriginPrice = 0;
    double Price = 0;
    int RateType = -1;
    int HourJF = 0;         // the room is charged by the hour
};

// A new code for a row of table (its BillCode column): prefix, the clock's yyMMddHHmmss and,
// when that is taken, "-2", "-3" ... Empty when the table name is bad or the test failed.
QString NewFrontDeskCode(DbAdo &db, const QString &table, const QString &prefix);

// The code after code: its trailing number one up, as wide as before ("XF2026121201009" →
// "XF2026121201010", "YJ-9" → "YJ-10"), or "-2" appended when it ends in no digit.
QString NextFrontDeskCode(const QString &code);

// Inserts a row named by a code, inside the caller's transaction: code is what the window
// proposed; when a row of table already has it (stored by another till meanwhile, the
// unique key refusing the insert), the next free code is taken and the insert tried again,
// and code becomes the one stored. insert writes the row under code and returns its ID (0
// with *why). Returns the ID, 0 with *why in the cashier's words.
int InsertWithCode(DbAdo &db, const QString &table, QString &code, const std::function<int(QString *why)> &insert,
                   QString *why);

// The lines of a guest bill as a window loads them, with what the rewrite of its lines
// checks later: the bill's version and the IDs of the lines read. False with *error.
bool ReadHotelBillLines(DbAdo &db, const QString &billCode, const QString &lineTable, QList<clsMtlPtr> &lines,
                        HotelLinesSave &loaded, QString *error = nullptr);

// The guest bill's version now (0 for a bill never rewritten); -1 when it cannot be read.
int HotelBillVersion(DbAdo &db, const QString &billCode);

// What a till is told when the bill it loaded was changed by another one meanwhile.
QString HotelBillChangedText();

// Writes a place object or a line into a new row of table by its record copy, numbered on
// the table's key (the next number when another till took it); the new ID, 0 with *why.
int InsertFrontDeskRow(DbAdo &db, const QString &table, clsHotel &obj, QString *why);
int InsertFrontDeskLine(DbAdo &db, clsMtl &line, QString *why);

// A room-fee line of amount 1: list price, deal price and discount (1 when 0) through the
// line's price rules in that order, IsRoom 1.
clsMtl RoomFeeLine(const QString &code, const QString &name, const QString &billCode, const QString &groupName,
                   double agio, double originPrice, double price, const QString &billMan);

// Opening: every row gets a guest bill of its own; the board place (work's Code and ID) is
// the main place, or the first row when none is of it (work then takes that place's Code and
// ID), the others are linked to it. Each place is claimed first, only while free
// or reserved. Room-fee lines when the module and room flag call for them, charged by the
// hour for an hourly room; the deposit of work (YJMoney) goes to the main place's bill.
// codes receives the new guest-bill codes in row order.
bool HotelOpen(DbAdo &db, clsHotel &work, const clsHotel &board, const QList<HotelPlaceRow> &rows,
               const HotelWriteContext &ctx, QStringList *codes = nullptr, QString *error = nullptr);

// True when a booking has come into force (its arrival, BeginDate, is not after now; a
// booking without a readable arrival counts as due).
bool BookingDue(const clsHotel &booking, const QDateTime &now);

// Reserving: one reservation row per place; a free place becomes reserved once the booking
// is due (an occupied one keeps its bill). A reservation being edited (work.FlagF 3) keeps
// its code and replaces its earlier rows.
bool HotelReserve(DbAdo &db, clsHotel &work, const clsHotel &board, const QList<HotelPlaceRow> &rows,
                  const HotelWriteContext &ctx, QString *error = nullptr);

// The guest-data columns that the bill window edits; a save writes only those whose value
// differs between work and board, so what the window does not show survives, and a
// deposit taken at another till is never overwritten.
QStringList GuestEditColumns();

// Guest data (and, with lines, added consumption): claims the guest bill while it is being
// consumed, writes the edited guest-data columns, then rewrites the lines (SaveHotelLines).
// Adding consumption claims the bill first by its version: with opt.LoadedVersion (the
// window always gives it) only while the stored bill is still the one the window loaded,
// else nothing is written and *error is HotelBillChangedText(). The lines rewritten are
// only those the window loaded (opt.LoadedIds) or added; lines another till added stay.
bool HotelSaveGuest(DbAdo &db, const clsHotel &work, const clsHotel &board, QString *error = nullptr);
bool HotelAddConsume(DbAdo &db, const clsHotel &work, const clsHotel &board, const QList<clsMtlPtr> &lines,
                     const HotelLinesSave &opt, QString *error = nullptr);

// A deposit (or a refund, below 0) against the board's guest bill, taken by work (its own
// code in BillCode, the amount in YJMoney, TotalPrice when that is 0). work.YJMoney becomes
// the bill's deposit total, work.BillCode the deposit's code as stored (the next free one
// when another till took the proposed code).
bool HotelTakeDeposit(DbAdo &db, clsHotel &work, const clsHotel &board, QString *error = nullptr);

// Take-away: a guest bill with its lines and its payment written at once (no place changes
// state), always a new one: a code another till stored meanwhile gives way to the next free
// code (work.BillCode says which); the stored value of a member card pays its part only
// while it covers it. Lines that come to less than 0 are refused (TakeAwayBelowZeroText).
// What a take-away whose lines come to less than 0 is refused with: money goes back only as
// the return of a stored bill.
QString TakeAwayBelowZeroText();
bool HotelTakeAway(DbAdo &db, clsHotel &work, const clsHotel &board, const QList<clsMtlPtr> &lines,
                   const HotelLinesSave &opt, QString *error = nullptr);

// Expenses: one payment row captioned "费用开支" per confirmation, with its fee lines (each a
// row of the line table by column name: what was paid for, how much, a remark) in the same
// transaction; with lines the expense's amount is their sum. The payment row is written
// first, always a new one: a code another till stored meanwhile gives way to the next free
// code (work.BillCode says which).
bool HotelExpense(DbAdo &db, clsHotel &work, const QString &billMan, const QList<QVariantMap> &lines = {},
                  const QString &lineTable = QStringLiteral("Hotel_XFMX"), QString *error = nullptr);
