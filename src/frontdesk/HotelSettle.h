#pragma once
// The settle window of a guest bill, without a display: what it lists (the bill with the
// bills of its linked places, or the guest bills of an earlier settlement) and shows (the
// amount due, paid and change, the settlement kinds, the member), the member card read on
// the window's tick, and its OK: the checks, then the settlement in one transaction. A
// settlement that is refused or fails writes nothing and leaves every value as the cashier
// typed it. The receipt of a settlement prints from its stored rows; a receipt that cannot
// print never undoes the settlement.

#include "clsHotel.h"
#include "clsPayKinds.h"
#include "mdlSettle.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DbAdo;
class QWidget;
class Recordset;
class ReportSheet;

class HotelSettle
{
public:
    // Setting that keeps the print-after-settle box ("chkRelOper" and the settle command).
    static QString RelOperSetting();

    // Prepares the settlement of board (the place as the board holds it, or an earlier
    // payment): lists, totals, a new payment code, the payment defaults, the stored options.
    // orderType is the window's bill type (its options are kept under it). False with *error
    // when the bills could not be read; the window then cannot settle.
    bool Load(DbAdo &db, const clsHotel &board, int moduleId, int orderType, const QString &billMan,
              QString *error = nullptr);
    bool Loaded() const { return m_loaded; }

    clsHotel &Work() { return m_work; }
    const clsHotel &Work() const { return m_work; }
    const clsHotel &Board() const { return m_board; }
    const SettlePrep &Prep() const { return m_prep; }
    clsPayKinds &Kinds() { return *m_kinds; }

    // ---- the left list and the lines ----
    // Rows of the left list (the bills of Prep()); a row whose place has linked places
    // listed below it is a main row.
    bool IsMainRow(int row) const;
    // The row's ID (the window's object id); 0 without a row.
    int RowObjectId(int row) const;
    // The lines shown for a chosen row: its bill's lines, or all of them for a main row or
    // no row (-1).
    QList<clsMtlPtr> LinesOf(int row) const;

    // ---- payment fields (the header's texts) ----
    QString SSText() const { return m_ss; }
    QString PaidText() const { return m_paid; }
    QString ChangeText() const { return m_change; }
    // The money the guest hands over; the change follows it.
    void SetPaidText(const QString &text);
    // A settlement-kind box or the on-account box changed: the shown amounts follow it.
    // Ticking 免费 or 退单 needs the change (修改) of 宾客结账, the settlement's discount
    // right: without it the operator is told and nothing changes (false).
    bool SetKind(int kind, bool on);
    void SetGZText(const QString &text);
    // The voucher amount (代金券) as typed in the header: what is due follows it at once, and
    // so do the money handed over and an on-account amount while they are still the ones
    // proposed, so that what the window shows is what OK stores.
    void SetVoucherText(const QString &text);
    // The signed amount (签单金额) as typed in the header, likewise: an amount other than the
    // one signed for is no signature (OK refuses it); an amount of 0 is stored unsigned.
    void SetSignedText(const QString &text);
    // The total of a settlement redone (消费金额) as typed in the header, likewise.
    void SetTotalText(const QString &text);
    // The signed-bill OK: user and password are the signer's (the operator logged in when the
    // name is empty), who must verify and hold the settlement's discount right to sign an
    // amount. False (the cashier told, nothing taken) for an amount that is no number or
    // below zero, or a signer refused.
    bool SignedOK(const QString &user, const QString &password, const QString &text);
    // Who owes what goes on account: the guest or a party. Proposed: the guest's name, else
    // the guest's company; the names offered besides them are the parties of the account set.
    QString Debtor;
    QString ProposedDebtor() const;
    QStringList DebtorChoices(DbAdo &db) const;

    // The payment mode chosen: a mode that is on account ("挂账") books what is due as owed,
    // as the on-account box does (it ticks the box); leaving it unticks what it ticked.
    void SetPayMode(const QString &mode);
    static bool IsOnAccountMode(const QString &mode);

    // What the cashier is told before OK when the settlement will not be stored under the
    // payment mode chosen (money given back goes the way the deposits came); empty otherwise.
    QString PayModeNotice(DbAdo &db) const;

    QString SKMode;        // payment mode ("skmode"; the first of its list at load)
    QString CardCode;      // member card ("customercode")
    QString Remark;        // reason of a free or returned bill
    bool RelOper = false;  // 结帐后立刻打印账单
    bool BCard = false;    // 结账时自动退房卡

    // The member of a card number fills the bill's guest (code, name, grade, address, id,
    // phone, sex, discount); an unknown number is told and changes nothing. A second card
    // replaces the first one's member, his discount too.
    bool FillMember(DbAdo &db, const QString &code);
    // The card field as typed (CardCode). Emptied, it drops the member a card brought, the
    // one the bill was opened with too: his guest fields and his discount go, and the bill is
    // priced as a guest's again, so that OK stores what the window then shows. True when
    // the member was dropped (the amounts changed).
    bool SetCardText(const QString &text);
    // Every figure the window shows of the settlement (the discount, the bills' and lines'
    // amounts, the total, what is due, paid and given back): two of them differ when a card
    // read changed what the cashier is to settle on.
    QStringList ShownFigures() const;

    // The fields a cashier types in the window's header besides the payment (signed and
    // voucher amounts, guest name, account, remark, free texts; the total of a settlement
    // redone), as the header reads back.
    void TakeHeader(const clsHotel &typed);

    // ---- OK ----
    // Stores the print-after-settle choice, runs the checks (questions and refusals through
    // the message service; a free or returned bill first of all needs the settlement's
    // discount right) and writes the settlement. False: nothing was written, the
    // window's values are as they were typed, and the cashier has been told why.
    bool Ok(DbAdo &db);
    bool Settled() const { return m_settled; }
    // The last Ok found the bills changed by another till: the window lists them again.
    bool Stale() const { return m_stale; }

private:
    // The operator may not settle free nor return the bill: told so (true).
    static bool FreeOrReturnDenied();
    // OK's first check: the bill settled free or returned, a settlement done again at a
    // lower total, or a signed amount without the signature the frame verified for it:
    // refused with the operator told (true).
    bool giveawayRefused() const;
    // The log names who signed, beside the operator logged in.
    bool logSignature(DbAdo &db, const clsHotel &paid) const;
    void takeKindAmounts();
    // A figure of the header that what is due follows (voucher, signed amount, total): the
    // money handed over and an on-account amount follow it while they are still the ones
    // proposed.
    void takeHeaderFigure(double clsHotel::*field, const QString &text);
    // The change shown and stored: change, or, where the settlement gives money back, what goes
    // back (the guest then hands over nothing).
    void takeChange(double change);
    void readBack(clsHotel &h) const;
    // The one payment mode the deposits of the bills were taken by; empty without deposits
    // or with several modes.
    // The member's own discount (YHAgio) on the lines being settled, with what is due.
    void takeMemberDiscount(DbAdo &db, Recordset &member);
    // What is due after the bill's total changed from oldDue: the money the cashier has not
    // typed yet follows it, and the change.
    void takeDue(double oldDue);
    // The bill as it was before a member was taken (once, before the first member).
    void keepGuest();
    // Back to that bill: the member's fields and the prices his discount gave are undone.
    void restoreGuest();

    clsHotel m_work;
    clsHotel m_board;
    SettlePrep m_prep;
    std::unique_ptr<clsPayKinds> m_kinds = std::make_unique<clsPayKinds>(m_work);
    QString m_billMan;
    int m_orderType = 0;
    QString m_ss, m_paid, m_change;
    bool m_loaded = false;
    bool m_settled = false;
    bool m_stale = false;
    bool m_gzByMode = false;  // the on-account box was ticked by the payment mode
    double m_signedAmount = 0;  // the amount the signer in m_work.QDMan signed for
    // The bill before a member was taken: the guest fields and the discount, and the lines'
    // prices and totals (priced: a member's discount changed them). Empty without a member.
    struct Guest
    {
        clsHotel work;
        QStringList fields;  // the guest fields the member filled
        QList<clsMtlPtr> lines;
        QList<double> billTotals;
        QString caption;
        bool priced = false;
    };
    std::optional<Guest> m_guest;
};

// ---- the settlement receipt ----

// The receipt template: "酒店管理/宾客结账.tab" in the report folder.
QString SettleReceiptTemplate();

// What a receipt prints: the payment row (main), the settled lines in the order of the
// listed bills (detail) and named values (place codes, paid, change, stay's start, the
// company rows "l_…").
struct SettleReceipt
{
    std::shared_ptr<Recordset> main;
    std::shared_ptr<Recordset> detail;
    QMap<QString, QString> parms;
};
bool LoadSettleReceipt(DbAdo &db, const clsHotel &paid, const SettlePrep &prep, SettleReceipt &out,
                       QString *error = nullptr);

// Prints the receipt of a written settlement through the print window over host (directly
// to the printer when direct is 1); false with the cashier told why. The settlement stays.
bool PrintSettleReceipt(QWidget *host, DbAdo &db, const clsHotel &paid, const SettlePrep &prep, int direct);

// The guest bill of a stay still open (its row and lines), printed through the print window
// from "酒店管理/宾客账单.tab"; false with the cashier told why.
QString GuestBillTemplate();
bool LoadGuestBill(DbAdo &db, const QString &billCode, SettleReceipt &out, QString *error = nullptr);
bool PrintGuestBill(QWidget *host, DbAdo &db, const QString &billCode, int direct);

// Fills the template with the receipt (a fresh sheet of templatePath); and the same written
// as a PDF file.
bool FillSettleReceipt(DbAdo &db, const QString &templatePath, const clsHotel &paid, const SettlePrep &prep,
                       ReportSheet &sheet, QString *error = nullptr);
bool ExportSettleReceiptPdf(DbAdo &db, const QString &templatePath, const clsHotel &paid, const SettlePrep &prep,
                            const QString &pdfPath, QString *error = nullptr);
