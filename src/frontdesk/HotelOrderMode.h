#pragma once
// The front-desk mode of the bill window: one front-desk command (open, reserve, add
// consumption, deposit, settle, merge, split, change place, guest data, take-away,
// expenses) carried out on one place. The board hands in its place object; the window works
// on a copy of it (the working place object) and keeps the board's as it was. What the
// window shows for a command is worked out by HotelModePrep (no display needed); this class
// puts it on the window, reads the header back on OK and runs the command's checks and its
// write (src/frontdesk mdlHotelWrite / mdlHotelMove / mdlHotelCheck).

#include "HotelOrderModePrep.h"
#include "OrderHotelMode.h"
#include "WindowOpeners.h"
#include "clsHotel.h"
#include "mdlHotelWrite.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class DbAdo;
class FlexGrid;
class OrderLines;
class QCheckBox;
class QLabel;
class QToolBar;
class QWidget;
class dlgOrder;

class HotelOrderMode : public OrderHotelMode, public std::enable_shared_from_this<HotelOrderMode>
{
public:
    HotelOrderMode();
    ~HotelOrderMode() override;

    // Enters the mode on window: the bill type's definition lngOrderType, a working copy of
    // cHotle and the board's object kept, the room flag from the place. False (logged) when
    // the bill type's definition is missing. lngModal 1: the window hides after OK.
    bool InitEx(dlgOrder &window, const clsHotelPtr &cHotle, int lngOrderType, int lngModal = 1, int lngObjID = 0,
                const QString &strMsg = QString());
    // Overrides the room flag taken from the place (before the window is shown).
    void SetKDModal(int lType) { mRoomFlag = lType; }

    // ---- OrderHotelMode ----
    int Command() const override;
    int LineKind() const override;
    QVariant PlaceValue(const QString &field) const override;
    void SetPlaceValue(const QString &field, const QVariant &value) override;
    void Load(dlgOrder &window) override;
    bool Ok(dlgOrder &window) override;
    bool Save(dlgOrder &window) override;
    void Tick(dlgOrder &window) override;
    void MemberChosen(const QString &code) override;
    double DueMoney() const override;
    double ChangeMoney() const override;
    bool Print(dlgOrder &window) override;
    OrderPlaceRowPtr PlaceRow(const QString &code, const QString &table) override;
    void FillLeftList(FlexGrid &left) override;
    bool StopTiming(clsMtl &line) override;
    bool SaveLinesForPrint(dlgOrder &window) override;

    // ---- what the settle part and the tests reach ----
    clsHotel &Work() { return *mWork; }                 // the working place object
    const clsHotel &Board() const { return *mBoard; }   // the place as the board handed it in
    clsHotelPtr WorkPtr() const { return mWork; }
    clsHotelPtr BoardPtr() const { return mBoard; }
    void SetWork(const clsHotelPtr &place) { mWork = place; }
    dlgOrder *Window() const; // out of line: a QPointer converts only to a complete class
    const HotelBillType &BillType() const { return mType; }
    const HotelModeView &View() const { return mView; }
    int RoomFlag() const { return mRoomFlag; }
    int ModuleId() const { return mEnv.ModuleId; }
    const QString &PlaceWord() const { return mView.PlaceWord; }
    const QString &PlaceTable() const { return mView.PlaceTable; }
    DbAdo &Db() const;
    HotelModeEnv &Env() { return mEnv; }

    // Header fields <-> working place object (load true: into the fields; false: the fields
    // changed since they were shown into the object). Reading back, a changed number field
    // that is no number in range is named in a message and nothing is taken (false).
    bool SerialControls(bool load);
    // The window's controls of the mode (null until Load ran).
    QCheckBox *RelOperBox() const { return mRelOper; }
    QCheckBox *PrintOrderBox() const { return mPrintOrder; }
    QLabel *TipLabel() const { return mTip; }
    QLabel *ClockLabel() const { return mClock; }
    QToolBar *RelOperBar() const { return mRelOperBar; }
    // The places of the bill's rows (merge, split: those moved in from the left list).
    QStringList PageCodes() const;
    // The print-after-open option (chkPrintOrder).
    int PrintAfterOpen() const { return mPrintOrder ? mPrintAfterOpen : 0; }

    // The command's checks and write without the window's follow-up (hide, print, next
    // command): the OK and Save of the window run it. True when the command went through.
    bool SaveOrderEx();

    // Opens the follow-up window of the same place (open → add consumption, add
    // consumption → settle); the board's opener by default.
    std::function<void(const clsHotelPtr &place, int msgId)> OpenFollowUp;
    // Tells the board that the places changed (its reload); set by the opener.
    std::function<void()> ReloadBoard;

private:
    // The amounts the settle controls show (command 1166); false while there are none.
    bool settleShows(double &due, double &change) const;
    void buildControls(dlgOrder &window);
    void applyView(dlgOrder &window);
    void showPlaceRows(dlgOrder &window);
    // The bill's stored lines (with keep, lines of the window still to be saved, after them).
    void showLines(dlgOrder &window, const QList<clsMtlPtr> &keep = {});
    void showFeeLines(dlgOrder &window);
    // The expense's fee lines of the grid by column key (rows without item and money left
    // out); false with *error naming the row and column that cannot be stored.
    bool feeLines(QList<QVariantMap> *out, QString *error) const;
    QList<HotelPlaceRow> placeRows() const;
    // False (the cashier told) when a place is given a discount the operator may not give.
    bool discountAllowed() const;
    // The place's own discount when its row is given one below it (a member's card aside).
    std::optional<double> rowDiscounted(const HotelPlaceRow &row) const;
    // Inside the opening's transaction: the rows given a discount below their own, logged on
    // the bills they opened (codes, in row order) with the operator as authoriser.
    bool logRowDiscounts(DbAdo &db, const QList<HotelPlaceRow> &rows, const QStringList &codes, QString *error) const;
    // Adding consumption or a take-away: a line charges less than it came in with (a new one
    // below its sale price at the bill's discount or of a negative quantity, a stored one
    // fewer or cheaper than stored), or the bill's discount was typed below its own.
    bool linesLowered() const;
    // The stored lines of the bill (1164): quantity and deal price by line ID.
    QHash<int, std::pair<double, double>> storedLines() const;
    // The goods' sale price at the bill's discount own, as a new line of them comes in; -1 when
    // the goods are not listed.
    double listPrice(const clsMtl &m, double own) const;
    // The bill's discount factor (1 when none).
    double billAgio() const;
    // A stored line sold again in more than was stored at a price below the one it would come
    // in with now (listPrice): the more is a new gift or discount.
    bool moreAtLowerPrice(const clsMtl &m, double storedAmount, double own) const;
    // What the save stores of gifts and returns, whoever enters them and however: every return
    // (a new line below 0, a stored line fewer than stored) with its reason, one a new line
    // carries or else asked; every gift (a line at 0 whose goods are sold for more: new, newly
    // given, or more of one stored at 0). False when a reason is not given (nothing is saved).
    // Fills mReturns and mGifts.
    bool takeLineChanges();
    // The window's lines take back no more of any goods than the bill holds as stored (a
    // take-away: than its own lines sell), told before any reason is asked; the save judges
    // again on the lines stored when it writes.
    bool returnsHeld() const;
    // No line of the window at a deal price below 0 (a stored one may keep the price it was
    // stored at); told before any reason is asked, and judged again as the save writes.
    bool pricesHeld() const;
    // The gift in line m, if it is one (stored: its stored quantity and price), into mGifts.
    void takeGift(const clsMtlPtr &m, std::optional<std::pair<double, double>> stored, const OrderLines *entries);
    // The discount in line m, if it is one (charged above 0 but below the price it came in
    // with, or, stored, below the price it was stored at), into mDiscounts.
    void takeDiscount(const clsMtlPtr &m, std::optional<std::pair<double, double>> stored);
    // Inside the save's transaction: the gifts and returns it stores, logged with goods,
    // quantity, money, the operator and the gift's authoriser. False with *error.
    bool logLineChanges(DbAdo &db, const QString &billCode, QString *error) const;
    // True when the work place's discount is the grade discount of the member whose card the
    // window took, and the place's guest is still that member.
    bool isCardDiscount(double agio) const;
    QList<clsMtlPtr> lines() const;
    // A take-away's 消费金额 and 找零 as the lines come to with the figure in the grid's
    // editor taken as typed.
    void showTypedTotals();
    void takeLineTotals();
    void rememberShown();
    bool writeCommand(QString *error);
    void afterOk(dlgOrder &window);

    HotelModeEnv mEnv;
    HotelBillType mType;
    HotelModeView mView;
    clsHotelPtr mWork, mBoard;
    QPointer<dlgOrder> mWindow;
    int mRoomFlag = 0;
    int mPrintAfterOpen = 0;
    QCheckBox *mRelOper = nullptr, *mPrintOrder = nullptr;
    QLabel *mTip = nullptr, *mClock = nullptr;
    QToolBar *mRelOperBar = nullptr;
    // A header field as last shown or taken: its text, and the place object's value then.
    struct ShownField
    {
        QString text;
        QVariant value;
    };
    QHash<QString, ShownField> mShown;
    void remember(const QString &field, const QString &text);
    bool mFeeRowsWired = false;
    bool mConsumptionButtonsWired = false;
    // The guest bill as the lines were loaded: the IDs read and the bill's version.
    std::optional<QSet<int>> mLoadedIds;
    std::optional<int> mLoadedVersion;
    bool mSavedNew = false;        // a new take-away or expense was written by this window
    bool mDeleteOldLines = false;  // room change: the cashier's answer, asked before the write
    // The member whose card the window took (typed or picked) and his grade discount: it comes
    // with the card, under the cashier's own rights, not as a discount given by hand.
    struct CardDiscount {
        QString Member;
        double Agio = 1;
    };
    std::optional<CardDiscount> mCard;
    // The returns the save being made stores, with their reasons (takeLineChanges).
    struct ReturnedLine {
        clsMtlPtr line;
        double amount = 0;  // quantity returned
        double money = 0;
        QString reason;
    };
    QList<ReturnedLine> mReturns;
    // The gifts the save being made stores: quantity, money and who authorised them.
    struct GivenLine {
        clsMtlPtr line;
        double amount = 0;
        double money = 0;
        QString by;
    };
    QList<GivenLine> mGifts;
    // The discounts it stores: the quantity, the money charged and the price it came in with.
    struct DiscountedLine {
        clsMtlPtr line;
        double amount = 0;
        double money = 0;
        double before = 0;
    };
    QList<DiscountedLine> mDiscounts;
    int mSplitHead = 0;  // split: the ID of the bill's main place, as the list was loaded
};

// The window's line-grid area: the line grid with the panes beside it (null without a line
// grid).
QWidget *LineArea(dlgOrder &window);
// Opens the bill window in its front-desk mode for the place, bill type and command over the
// main window (any open bill window is closed first), shown without blocking.
OpenResult OpenHotelOrder(const clsHotelPtr &place, int orderType, int msgId);
