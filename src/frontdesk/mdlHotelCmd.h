#pragma once
// The board's commands: which command a double-click starts, which states each front-desk
// command allows (and the refusal otherwise), the board's context menus with their enable
// rules, the list types the management commands pass, and the services the board reaches
// through slots that the start-up wiring fills (the bill window's front-desk mode, the
// print window). Plain logic, testable without a display.

#include "WindowOpeners.h"
#include "clsHotel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbAdo;
class Recordset;
class QWidget;

// The grid type of the board's bill-line grid (the lines of the selected place's bill).
inline constexpr int kBoardLineGridType = 2104;

// How the board handles a command id.
enum class BoardCmdKind {
    Nothing,      // not a board command: nothing happens
    Look,         // tile font, row height, tile width, state text (2 to 5)
    PanelView,    // which pages show (6 to 8)
    Focus,        // quick-find box (1161)
    Action,       // the front-desk action on the selected place
    DeleteBill,   // delete the selected place's open bill (1137)
    Window,       // a management window of the front desk
};

struct BoardCommand
{
    int id = 0;
    const char *caption = "";
    BoardCmdKind kind = BoardCmdKind::Nothing;
};

// The board's command table, in id order.
const QList<BoardCommand> &BoardCommands();
BoardCommand BoardCommandOf(int id);

// The usual next step of a place (a double-click or Enter): 1162 free or reserved, 1166
// open on module 21 else 1164, 0 otherwise; *warning is set for a place out of service.
int DefaultHotelCommand(int state, int moduleId, QString *warning = nullptr);

// The refusal of a front-desk command on the place, empty when the place's state allows it.
QString HotelCmdRefusal(int id, const clsHotel &h, const QString &placeWord);

// Whether the command opens the bill window in its front-desk mode.
bool OpensFrontDeskBill(int id);

// The list types of the management commands, by module id (and, for the place settings,
// the caption the main window sent).
int PlaceSettingsListType(int moduleId, const QString &caption);
int BookingListType(int moduleId);
int OnAccountListType(int moduleId);

// Place codes that more than one row of Hotel carries, in code order; *ok false when the
// query failed.
QStringList DuplicatePlaceCodes(DbAdo &db, bool *ok = nullptr);
QString DuplicatePlaceCodesWarning(const QStringList &codes);

// The board's context menus: kind 1 tiles, 2 bill lines, 3 group tree, 4 page tabs.
struct BoardMenuItem
{
    QString caption;
    int id = 0;
    bool beginGroup = false;
    QList<BoardMenuItem> sub;
};
QList<BoardMenuItem> BoardMenu(int kind, int moduleId, int page, const QString &placeWord);
// Enable rule of a menu command on the selected place (none: every command enabled).
bool BoardCommandEnabled(int id, const clsHotel *current);

// The reservations of a place for the pick before opening a reserved place: bill code,
// guest and dates of each row of Hotel_Order with the place's code, by ID.
struct ReservationRow
{
    QString billCode;
    QString text;
};
QList<ReservationRow> ReservationsOf(DbAdo &db, const QString &placeCode, bool *ok = nullptr);
// The reservation as a place object in state 2 (the bill window opens with it).
clsHotelPtr ReservationPlace(DbAdo &db, const QString &billCode);

// What the board reaches in higher layers, filled at start-up.
struct FrontDeskServices
{
    // The bill window in its front-desk mode for the place, bill type and command (closing an
    // open one first); shown without blocking.
    std::function<OpenResult(const clsHotelPtr &place, int orderType, int msgId)> OpenBill;
    // The print window over a template (view type 0 preview and print, 1 design), shown
    // modally over owner; false with *error when the template could not be shown.
    std::function<bool(QWidget *owner, const QString &templatePath, const std::shared_ptr<Recordset> &main,
                       const std::shared_ptr<Recordset> &detail, int viewType, int directToPrint, QString *error)>
        PrintSheet;
    // A password or PIN typed into the input dialog's password box (every character shown
    // as "*"), over owner; false when cancelled.
    std::function<bool(QWidget *owner, const QString &caption, const QString &prompt, QString &entry)> AskPassword;
};
FrontDeskServices &gFrontDeskServices();
void ResetFrontDeskServices();
