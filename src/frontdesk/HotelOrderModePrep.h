#pragma once
// What the bill window shows, hides and captions for a front-desk command, and the defaults
// the command puts into the working place object (new codes, dates, prices, deposit). Plain
// logic over the place objects and the bill type's definition, testable without a display;
// HotelOrderMode puts the result on the window.

#include "clsHotel.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class DbAdo;

// The fields of a front-desk bill type's definition (OrderList row) the mode uses.
struct HotelBillType
{
    int ID = 0;           // the OrderList row
    int OrderType = 0;    // the bill type (the row's OrderType)
    QString Caption;
    int GridType = 0;     // the line grid's layout
    int RelGridType = 0;  // the left list's layout
    QString TableName;    // header table whose codes new front-desk bills take
    QString TableProp;    // line table (lines of add consumption)
    QString TableGroup;   // group table of the tree
    QString TableGroupEx; // table or view of the places the mode lists and looks up
    QString PreCode, Format;
};
// Reads the definition from the configuration connection (gDbSys when null); false when
// there is no row.
bool ReadHotelBillType(int orderListId, HotelBillType &type, DbAdo *config = nullptr);

// What the preparation needs of the rest of the system; tests replace it.
struct HotelModeEnv
{
    int ModuleId = 27;
    QString Operator;
    QString Warehouse;    // the warehouse goods sold here leave ("DftCK")
    DbAdo *db = nullptr;  // the account connection when null
    std::function<QDateTime()> now;
    std::function<QVariant(const QString &name, const QVariant &def)> readSetting;
    std::function<void(const QString &name, const QVariant &value)> writeSetting;
    // A new code for a row of table (GetOrderCodeEx).
    std::function<QString(const QString &table, const QString &codeColumn, const QString &prefix,
                          const QString &format, const QString &date, const QString &dateColumn)>
        newCode;
    // The program's services (settings, clock, codes, module id, operator).
    static HotelModeEnv Default();
};

// A toolbar button the mode adds: key and caption (and tool tip).
struct HotelModeButton
{
    QString Key, Caption, Tip;
};

// What the window shows for the command besides the ordinary bill window.
struct HotelModeView
{
    int Command = 0;
    int LineKind = 1;  // 1 goods lines, 2 fee lines, 3 place rows
    QString PlaceWord = QStringLiteral("房间");
    QString PlaceTable = QStringLiteral("Hotel");
    QString Caption;           // the window caption
    QString FlagCaption;       // lblFlag
    int FlagFontSize = 11;
    bool FlagVisible = true;
    QString ClockText;         // lblDate: "时间:" CR date and time
    bool LeftVisible = false;  // grdLeft
    bool TreeVisible = true;   // treeNavigate
    bool SelectVisible = false;  // cmdSelect(1)
    bool RelOperVisible = false;  // chkRelOper
    QString RelOperCaption;
    bool RelOperChecked = false;
    bool PrintOrderVisible = false;  // chkPrintOrder
    bool PrintOrderChecked = false;
    QString TipText;            // lblTipMsg (shown when not empty)
    bool JZVisible = false;     // the "JZ" button (add consumption → settle)
    bool RelOperBarVisible = false;  // tbrRelOper
    QList<HotelModeButton> RelOperButtons;
    QString OkCaption = QStringLiteral("确定");
    bool SaveVisible = false;
    bool AuditVisible = false;
    bool ShowCodeVisible = false;  // chkShowCode, chkShowFZInPut
    bool LineEntryVisible = false;  // the quick-entry row (commands that take lines)
    // Rows of the line grid: the place row(s) of open/reserve (table and code), the bill's
    // lines for add consumption.
    QString PlaceRowTable, PlaceRowCode;
    bool LoadBillLines = false;
    // The left list: other occupied main places (merge) or merged main places (split).
    enum class Left { None, Merge, Split } LeftList = Left::None;
    int MlngRelOper = 0;
    int PrintAfterOpen = 0;
};

class HotelModePrep
{
public:
    // Place word and place table by module id and the place's room flag.
    static QString PlaceWord(int moduleId, int isHotel);
    static QString PlaceTable(int moduleId, int isHotel);
    // The settings' names.
    static QString RelOperSetting(int command) { return QStringLiteral("chkRelOper") + QString::number(command); }
    static QString PrintOrderSetting(int orderListId)
    {
        return QStringLiteral("dlgOrder") + QStringLiteral("chkPrintOrder") + QString::number(orderListId);
    }

    // Prepares the command: fills work with its defaults and says what the window shows.
    // roomFlag may change (reserve on modules 26, 27, 29). False with *error when a step
    // failed (the steps before it stay, as the window does).
    static bool Prepare(int command, const HotelBillType &type, clsHotel &work, int &roomFlag, HotelModeEnv &env,
                        HotelModeView &view, QString *error = nullptr);
    // The paid and change fields when the window opens: paid = amount due, or 0 with the
    // overpaid part as change when the amount due is negative.
    static void PaidDefaults(clsHotel &work);
};
