#pragma once
// The state and commands of the bill window (dlgOrder), without widgets: the bill shown,
// its type's definition and tables, the window's modes and flags, and the bill commands
// (new, save, edit, delete, void, audit, execute, reference mark, paging, close). The
// window is a thin view over it: it hands its header fields and line grid over before a
// command and shows the bill again afterwards (the hooks below). Later parts of the window
// (line entry, printing, the front desk) extend it in their own files.
//
// Every write runs through the bill model (clsBill) in one transaction: a command that fails
// leaves nothing in the database and the bill in the window as it was typed. Messages go
// through the message service, never while a transaction is open.

#include "OrderHotelMode.h"
#include "OrderWindowOptions.h"
#include "clsBill.h"
#include "mdlFollowUp.h"
#include "mdlOrderTables.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class DbAdo;
class QWidget;
struct PrintBillInput;

// What the window needs of the rest of the system, replaceable by tests.
struct OrderWindowServices
{
    DbAdo *db = nullptr;  // the account connection when null
    // Rights: true when refused; the first shows the refusal, the second stays silent.
    std::function<bool(int rightId, int oper)> permDenied;
    std::function<bool(int rightId, int oper)> permDeniedQuiet;
    std::function<QDateTime()> now;  // the clock
    // The operator's permitted warehouses ('a','b'; empty: unrestricted).
    std::function<QString()> allowedCKList;
    // Asks for a review opinion (prompt "请输入评审意见"); false when cancelled.
    std::function<bool(QString &text)> askOpinion;
};

// Visibility, captions and enabled state of the window's commands.
struct OrderCommandStates
{
    bool add = true, edit = true, del = true, save = true, ok = false;
    bool paging = true;  // First, Pre, Next, Last and their separators
    bool audit = true, oper = true;
    bool billCommandsEnabled = true;  // Audit, Oper, Delete, Edit, Excel, PrintPreview
    bool operEnabled = true;          // Oper and its items (off on a voided bill)
    bool saveAddBar = true;           // the save-and-add toolbar
    bool quoteBar = false;
    QString quoteCaption;
    QString deleteCaption = QStringLiteral("删除");
    QString auditCaption = QStringLiteral("审核");
    QString operCaption = QStringLiteral("执行");
    bool locked = false;  // header fields and lines read-only
    bool auditMenu = false;      // Audit keeps its drop-down (the review item)
    bool reviewButton = false;   // the quote toolbar's review button
    bool quoteSalesOrder = false, quotePurchasePlan = false;  // items of the quote button
    bool lineBars = true;        // line toolbar (no line grid: hidden with the quote bar)
    bool auditDisplay = true;    // flag label and audit fields
};

// One review opinion of a bill (the review list's row).
struct OrderReview
{
    int id = 0;
    QString billCode, authMan, authDate, authCont, authMemo;
};

// Voucher lines balance: the sums of DebitMoney and CreditMoney agree in money rounded to
// digits decimals.
bool DebitEqualsCredit(const QList<QVariantMap> &lines, int digits);

class OrderWindow
{
public:
    explicit OrderWindow(OrderWindowServices services = {});

    // ---- opening ----
    // Back-office mode for the bill type definition lngID (OrderList row); cOrder is the bill
    // to show (stored, preset or null for a new one). False when the definition is missing.
    bool Init(const clsOrder *cOrder, int lngID, int lngModal = 0, int lngObjID = 0,
              const QString &strMsg = QString());
    void SetMsgID(int id) { mlngMsgID = id; }
    int GetMsgID() const { return mlngMsgID; }
    void SetSeeMode(int mode = 0) { mlngSeeMode = mode; }
    // The header fill of the load sequence: a new bill, or the stored bill given to Init (a
    // preset bill that is not stored becomes a new bill keeping its party fields).
    void InitOrderData();
    QString WindowCaption() const;

    // ---- the window's values, handed over by the view ----
    QString CodeText;  // txtCode
    QString DateText;  // dtpDate, "yyyy-MM-dd HH:mm:ss"
    QList<clsMtlPtr> Lines;           // line grid, goods lines
    QList<QVariantMap> CertLines;     // line grid, voucher lines
    QList<clsFee> Fees;               // line grid, fee lines
    QList<AntiCodeRow> AntiCodes;     // detail grid, anti-counterfeit code lines
    // Copies the generated header fields into the bill; false when they do not convert.
    std::function<bool(clsOrder &)> TakeHeaderFields;
    // Set while a save takes the header: only then does an empty warehouse, customer or
    // account refuse (a choice made while filling the header in merely reads it).
    bool SavingHeader = false;
    // Before a save takes the header: false (the user told which field) refuses it. Header
    // actions that only read the typed fields do not ask it.
    std::function<bool()> CheckHeaderFields;
    // Shows the bill again (fields, lines, flags, command states).
    std::function<void()> OnShow;
    // Marks an edit by the user (header field or line), once loading is over.
    void MarkChanged() { if (mbLoaded) mbChanged = true; }
    void SetLoaded(bool loaded) { mbLoaded = loaded; }

    // ---- commands ----
    // 2 new, 3 edit, 4 delete, 9 void.
    void ProcOrder(int lngCmd, bool bSerial);
    bool ProcSaveOrder(bool bAddNew);
    // 0 first, 1 previous, 2 next, 3 last.
    void FindOrder(int lDirection);
    void ProcAudit(int lAudit);
    void ProcExec(int lExec);
    void ProcQuoteFlag(int lQuote);
    // Whether closing asks "单据已经改变，是否保存当前单据?": a changed bill that can still be
    // saved, or a front-desk command with changes.
    bool AsksOnClose() const;
    // The close's question: 是 saves (through save, ProcSaveOrder when unset), 否 drops the
    // changes, 取消 keeps the window. False keeps the window open, also when the save was
    // refused.
    bool QueryClose(const std::function<bool()> &save = {});

    // ---- follow-up bills (the "Oper" drop-down) ----
    // The items the bill type adds to the drop-down, enabled by the bill's state.
    QList<OperMenuItem> OperItems() const;
    // A drop-down item: the build keys make (or make again) the follow-up bill of the stored
    // bill and hand it to OpenFollowUp; false for a key that builds nothing here.
    bool ProcOperItem(const QString &key);
    // Hands each bill this window stored (new or changed) back to the window that opened it
    // for that purpose; unset for a bill window opened by anyone else.
    std::function<void(const clsOrder &)> HandBack;
    // Opens the bill a build made (definition r.OrderListID, modally when r.Modal).
    std::function<void(const FollowUpResult &r)> OpenFollowUp;
    // Toolbar "Delete": void when the option DelState turns delete into void.
    void DeleteCommand();
    // The bill date picker changed: an unstored bill takes the date and a code of that date.
    void DateChanged(const QDate &date);

    // ---- review opinions ----
    // The opinions of the bill, in the order they were written (by ID).
    QList<OrderReview> Reviews;
    void LoadReviews();
    void SetOpinionAsker(std::function<bool(QString &text)> ask) { m_services.askOpinion = std::move(ask); }
    // 2 adds an opinion; otherwise changes the opinion in Reviews[row] (the operator's own).
    void ProcAuth(int lMode, int row = -1);

    // ---- header fields that act on the bill ----
    // A discount is a factor above 0 and at most 1.
    static bool ParseDiscount(const QString &text, double &agio);
    // The discount typed in the header: refused with a message unless it is a factor; passed
    // on to the lines.
    bool SetHeaderDiscount(const QString &text);
    void SetHeaderCess(const QString &text);
    // The member with that card code becomes the bill's party (his discount the bill's).
    bool UpdateByCustomerCode(const QString &code);
    // The name (or another column) of the party whose byColumn ("Code" or "Name") is text,
    // within the operator's groups (a filter of the rights layer); empty when there is none.
    QString FindPartyName(const QString &table, const QString &byColumn, const QString &text,
                          const QString &groupFilter, const QString &column = QStringLiteral("Name")) const;
    // The stored supplier (vender) or customer that a typed text names, by name and then by
    // code, within the operator's groups; empty when none does.
    QString MatchPartyName(bool vender, const QString &text) const;
    // The contact details of the bill's customer or vendor from its master row.
    bool UpdateCustomerInfo();
    bool UpdateVenderInfo();
    // Applies a header value (key "Agio" or "Cess") to the lines; unset: the unsaved goods
    // lines take it as it is.
    std::function<void(const QString &key, double value)> ApplyHeaderToLines;

    // ---- lookup buttons and picker answers ----
    // The lookup button of a header field was clicked: remembers the field whose picker
    // opens and returns the picker's kind ("vender", "customer", "empman", "oldcode",
    // "clcode", "custom10", "htcode", "projname"; "member" for the member card number; "dictionary"
    // for the field's own list).
    QString LookupClicked(const QString &fieldName);
    // A picker's choice for the field that asked last.
    void SetControlText(const QString &sCode, const QString &sText, int lID = 0);
    // Shows a text in the header field of that name (the view's).
    std::function<void(const QString &field, const QString &text)> ShowFieldText;
    QString mstrCurField;

    // ---- related bills ----
    bool IsExistRelOrder() const;
    // The header's fields (name, text) in order, checked before the related-bill picker of
    // the reference kind opens (kind may become 4701): -1 when it may open with the vendor
    // and customer found, the index of the field the user must fill, -2 when the bill type
    // quotes no bills (the user was told).
    int RelOrderCheck(int &kind, const QList<QPair<QString, QString>> &fields, QString &vender, QString &customer) const;

    // ---- printing ----
    // Mode 0 prints (previewed, or straight to the printer with lngPrintDirect 1), mode 1
    // opens the template in the designer, mode 2 exports the filled report to a workbook;
    // lngMergeCode 1 merges lines of one goods code. At the front desk the guest bill prints.
    // The print is counted, and with the option PrintExec the bill marked executed, only
    // after the report was printed; a bill printed before is printed again with the option
    // PrintOne only by an administrator. False when nothing was printed.
    bool ProcPrintPreview(int lngMode, int lngPrintDirect, int lngMergeCode);
    QString PrintTemplatePath() const;
    QString ReportFolder() const;  // the report folder (DftPathRpt, else Report beside the program)
    // The report templates offered for the bill type (OrderDftRpt, in their order), else the
    // bill type's own; LoadOrderDftRpt fills them and takes the one chosen last for the bill
    // type (its index, -1 for none), ChooseReportFile keeps a choice and prints with it.
    QStringList ReportFiles;
    int LoadOrderDftRpt();
    void ChooseReportFile(int index);
    int PrintCount() const;  // stored prints of the bill (-1 when it cannot be read)
    int mlngPrintCount = 0;  // prints of the shown bill in this window
    QWidget *PrintHost = nullptr;  // the window that owns the preview
    QString mstrRptFileName, mstrParentPath;

    // ---- options and line commands ----
    OrderWindowOptions Options;
    void LoadOptions() { Options.Load(mlngID); }
    void SaveOptions() const { Options.Save(mlngID); }

    // ---- what the view shows ----
    OrderCommandStates Commands() const;
    QString FlagText() const;  // lblFlag
    // Money still owed on a purchase receipt or sales issue (lblSFK); empty: hidden.
    QString OwedText(bool *red = nullptr) const;
    QString QuoteFlagText() const { return mcOrder.FlagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用"); }
    bool HasOrder() const { return mbHasOrder; }
    const clsOrder &Order() const { return mcOrder; }
    clsOrder &Order() { return mcOrder; }
    const OrderTypeInfo &TypeInfo() const { return mInfo; }

    // ---- front-desk amounts, header choices, the staff lookup (OrderWindowFields.cpp) ----
    // Copies the header's fields (name, text) into the working place before an Enter is
    // handled, so that the place holds the operator's latest entries (fields it lacks are
    // skipped). Nothing outside the front desk.
    void TakePlaceFields(const QList<QPair<QString, QString>> &fields);
    // Enter in a field of the front-desk amounts ("agio" at the front desk, "yzdays",
    // "xzdays", "bkzfmoney", "djqmoney", "totalprice", "begindate"): 1 handled (outside the
    // front desk the place's fields have nothing to change), 0 not one of these fields, -1
    // a value refused (the user was told; nothing changed).
    int HotelFieldEnter(const QString &field, const QString &text);
    // The guest of the working place from a member or party row (code, name, grade, address,
    // papers, telephone, sex; its discount, when it has one, priced into the place and the
    // lines), shown in the header. False outside the front desk.
    bool TakeGuestRow(Recordset &rs);
    // Enter in the guest's name ("customer": a member by name) or in "vender" (a party by
    // code) at the front desk: the row found, or the one whose code pick chose from the table
    // (the typed text in, the code out), becomes the place's guest. False when nothing was
    // taken (the text stays as typed).
    using PartyPicker = std::function<bool(const QString &table, QString &code, const QString &filter)>;
    bool HotelGuestEnter(const QString &field, const QString &text, const PartyPicker &pick);
    // The header's field names, for writing the place back into every field.
    std::function<QStringList()> HeaderFieldNames;
    // A choice in a header drop-down or check box (sktype, fktype, changetype, invoicetype,
    // agiotype, memgrade, moneytype, hourjf) acting on the bill, the place and the lines;
    // false when the choice was refused or names nothing (the bill is then not changed).
    bool HeaderChoice(const QString &field, const QString &text, const QVariant &itemData);
    // Hides or shows a column of the line grid by key (the view's).
    std::function<void(const QString &key, bool hidden)> HideLineColumn;
    // Recomputes the money of a receipt or payment bill from its fee lines (the view's).
    std::function<void()> RecalcFeeTotals;
    // The staff field's lookup: the name of the employee (dictionary 32) whose code is code;
    // empty when there is none.
    QString FindEmployee(const QString &code) const;
    // The employee chosen in the staff field becomes the bill's (outside the front desk).
    void SetEmpMan(const QString &name);

    // ---- kitchen tickets and new consumption (OrderKitchen.cpp) ----
    // One ticket per goods-group printer with the guest bill's lines not printed yet, each
    // printed straight to the group's printer; exactly the lines of a ticket that printed
    // are marked printed. False when a ticket could not be printed (the rest are still tried).
    bool PrintKitchenTickets();
    // Prints the consumption added since the last print (the guest bill's lines not yet
    // printed, no room lines); they are marked printed once the print succeeded.
    bool ProcPrintNew();
    // Asks for the workbook the filled report is exported to (ProcPrintPreview mode 2; the
    // save-file dialog when unset); empty: cancelled.
    std::function<QString()> AskWorkbookPath;

    // The front-desk mode; null for an ordinary bill.
    std::shared_ptr<OrderHotelMode> HotelMode;
    // The line check of a save (quantities; blank lines dropped), for the front-desk mode.
    bool IsValidMtl() { return isValidMtl(); }

    // ---- header fields read by name (the view's; letter case ignored) ----
    std::function<bool(const QString &field)> HasField;
    std::function<QString(const QString &field)> FieldText;
    // The header goods of an assembly or dismantling bill (type 58) as last shown or stored
    // (mcCurMtl); null when the bill names none.
    clsMtlPtr mcCurMtl;

    // Window members read by the view, tests and the later parts of the window.
    int mRet = 2;
    int mlngRelOper = 0;
    int mlngID = 0;
    int mlngOrderType = 0;
    int mlngInOutType = 0;
    int mlGridType = 0;
    int mlDetailGridType = 0;  // 92: the review list (bill type 4), 90 otherwise, 0 without lines
    int mlngPropType = 0;
    int mlngMsgID = 0;
    int mlngModal = 0;
    int mlngObjID = 0;
    int mlngSeeMode = 0;
    int mlngOperType = 0;
    bool mbHotel = false;
    bool mbChanged = false;
    bool mbSaved = false;
    bool mbLoaded = false;
    bool mbLocked = false;
    QString mstrCaption, mstrTable, mstrDetailTable, mstrPreCode, mstrFormat, mstrMsg;

private:
    DbAdo &db() const;
    bool denied(int oper) const;
    QDateTime now() const;
    bool serialOrder(clsOrder &cOrder);
    bool isValidMtl();
    bool referenced(const QString &refusal);
    clsBill billOfWindow(int operType) const;
    bool writeBill(int operType);
    // The edit command on the stored bill: true once written (or nothing to write), false
    // when refused or failed.
    bool editBill(bool bSerial);
    bool writeBillExtras(const clsBill &bill, DbAdo &conn);
    // Bill type 58: the header goods line, written after the bill's lines inside its
    // transaction, and read back (out of Lines, into the header fields) when shown.
    bool writeHeaderGoods(const clsOrder &o, DbAdo &conn);
    void showHeaderGoods();
    QString mExtrasWhy;  // why the extras refused the save (empty: the database's reason)
    // Another workstation changed, voided or deleted the bill since it was loaded: the user
    // is told why and the stored bill is shown again.
    void changedElsewhere(const QString &why);
    // Shows a bill as loaded from the database (its lines too); nothing changed yet.
    void showStored(const clsBill &stored);
    void switchFlag(qint32 clsOrder::*flag, int value, const QString &already, const QString &on,
                    const QString &off);
    void startNew();
    void loadStored();
    void show();
    void clearBill();

    // The guest bill's print at the front desk (OrderKitchen.cpp).
    bool printGuestBill(int lngMode, int lngPrintDirect, bool newOnly);
    // The header and line rows of a print (the header serves as lines when there are none);
    // false when they could not be read (logged and shown).
    bool printRows(const PrintBillInput &in, int lngMode, RecordsetPtr &head, RecordsetPtr &lines);
    // Mode 0 prints, 1 opens the designer, 2 exports to a workbook the user names (fileName
    // proposed) through the registered services; false when nothing was printed or written.
    bool printOrExport(int lngMode, int lngPrintDirect, const QString &path, Recordset &head, Recordset &lines,
                       const QMap<QString, QString> &parms, const QString &fileName);
    OrderWindowServices m_services;
    QString mPrintedCode;  // the bill mlngPrintCount counts
    struct PartyDetail
    {
        QString clsOrder::*field;
        QString name, column;
    };
    void applyToLines(const QString &key, double value);
    // Marked changed and shown again after a header figure reached the lines.
    void showWithLines();
    // The front-desk discount: the place's price from its list price, the lines too.
    void setPlaceDiscount(double agio);
    void fillDetails(Recordset &row, const QList<PartyDetail> &fields);
    bool partyDetails(const QString &table, const QString &name, const QList<PartyDetail> &fields);
    QMap<QString, QString> mPartyFilled;  // the detail fields the last party filled in
    OrderTypeInfo mInfo;
    clsOrder mcOrder;
    bool mbHasOrder = false;
};

// The guest fields of a place (CustomerCode, Customer, CusGrade, CusAddress, IDNumber, IDClass,
// Tel, Sex) from a member or party row, as field and text; columns the row lacks are left out.
QList<QPair<QString, QString>> GuestFieldsOf(Recordset &rs);
