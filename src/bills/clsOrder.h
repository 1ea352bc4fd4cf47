#pragma once
// The header of one bill, in memory: the fields of its header row and its bill type. It
// exchanges itself with the header row of any header table (Serial, matched by column name
// so that one mapping serves every table, whichever header columns it carries) and with
// the run-time header form of the bill window.

#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <memory>

class ControlItem;
class ControlItems;

// An extension of a bill header that takes the columns and form items the header itself
// does not know (production and voucher bills). The system creates none yet; an absent
// extension takes nothing.
class clsOrderExtension
{
public:
    virtual ~clsOrderExtension() = default;
    virtual void SerialRsField(int index, Recordset &rs, bool bLoad) = 0;
    // A form item whose field the header does not know.
    virtual void SerialCtrlItem(bool bLoad, ControlItem &item) { Q_UNUSED(bLoad) Q_UNUSED(item) }
};

class clsOrder
{
public:
    qint32 ID = 0;
    // The stored header's version as loaded (RowVer): a change is written only while the
    // stored row still carries it.
    qint32 RowVer = 0;
    qint32 ObjID = 0;
    QString Code;
    QString RelBillCode;
    QString InDepartMent;
    QString OutDepartMent;
    QString CustomerCode;
    QString Vender;
    QString Customer;
    QString LinkMan;
    QString LinkCall;
    QString CorpAddress;
    QString CorpFax;
    QString HeadShip;
    QString DHDate;
    QString JHDate;
    QString JHAddress;
    QString BillMan;
    QString BillDate;
    QString AuthMan;
    QString AuthDate;
    double TotalPrice = 0;
    double YUSFK = 0;
    double RealSFMoney = 0;
    qint32 FlagE = 0;
    double DJQMoney = 0;
    double SSMoney = 0;
    double QDMoney = 0;
    double SKMoney = 0;
    double mYHMoney = 0;
    double BKZFMoney = 0;
    QString JSTypeEx;
    double YSFMoney = 0;
    double YTMoney = 0;
    QString EmpCode;
    QString EmpMan;
    QString BGMan;
    QString YSMan;
    qint32 CheckFlag = 0;
    QString OldCode;
    QString CheckCode;
    QString MoneyType;
    qint32 FlagY = 0;
    qint32 FlagF = 0;
    QString DDState;
    QString Remark;
    QString OrderCaption;
    QString SHType;
    qint32 JHQX = 0;
    QString InCK;
    QString Branch;
    QString OutCK;
    QString SRType;
    QString ZCType;
    QString Custom1;
    QString Custom2;
    QString Custom3;
    QString Custom4;
    QString Custom5;
    QString Custom6;
    QString Custom7;
    QString Custom8;
    QString Custom9;
    QString Custom10;
    QString HTCode;
    QString ProjName;
    QString InAccount;
    QString OutAccount;
    QString FKMode;
    QString SKMode;
    qint32 FKType = 0;
    qint32 SKType = 0;
    qint32 TKType = 0;
    QString FKTypeT;
    QString SKTypeT;
    QString TKTypeT;
    qint32 JSType = 0;
    QString JSState;
    qint32 SFKTimeLimit = 0;
    QString AgioType;
    double Agio = 0;
    double Cess = 0;
    QString ChangeType;
    qint32 InOutType = 0;
    QString InvoiceType;
    qint32 ZZCXType = 0;
    double TotalJF = 0;
    QString MemGrade;
    bool HasRelOrder = false;
    qint32 OperType = 0;
    bool HasSCD = false;
    std::shared_ptr<clsOrderExtension> mcSCD;
    bool HasCW = false;
    std::shared_ptr<clsOrderExtension> mCW;

    // The bill type. 4701 to 4704 mark a production bill (HasSCD), 5101 a voucher (HasCW);
    // no type clears either mark.
    qint32 OrderType() const { return m_orderType; }
    void SetOrderType(qint32 value);

    // The exchange with the current row of rs. Every step stands alone: a column whose value
    // does not convert, or that refuses the field's value, is passed over and the others go
    // on. Loading never reads "objid", "dhdate" or "jstypeex"; saving never writes "id",
    // writes the dates "dhdate", "authdate" and "jhdate" only when set, and stamps an empty
    // BillDate with the clock's now first. Columns the mapping does not know go to the
    // extensions, when the bill has them.
    void Serial(bool bLoad, Recordset &rs);

    // The change: BKZFMoney - SSMoney to 2 decimals, halves to even.
    double GetZLMoney() const;

    // The exchange with the bill window's header form: LoadControls with bLoad, else
    // SaveControls; nothing without a form.
    QVariant SerilaControl(bool bLoad, ControlItems *mCtrlItems);
    // Shows the bill in the form, item by item: the coded lists ("sktype", "fktype", "tktype",
    // "jstype", "inouttype", "zzcxtype", "changetype") are filled once and select the stored
    // code, bill type 55 shows its one warehouse by direction, and a member grade is shown
    // with its discount, both locked. A new bill (ID 0) takes the grade's discount of today
    // into Agio; a stored bill keeps the discount it was priced with. Always true.
    bool LoadControls(ControlItems &items);
    // Takes the form back into the bill, item by item, with its checks: a required choice
    // without selection, an empty warehouse or customer, a refund without its account stop
    // the read after a warning with the focus on the item (false). Codes of the employee,
    // vendor and customer come from the entry chosen in their list, else from the one row
    // of that name (no code when several rows share it); BillMan is the logged-in operator.
    // The rules of bill types 47, 55, 57, 58 and 62 follow the last item. Without
    // checkChoices the form is only read (what it shows, empty choices included), as while
    // the user is still filling it in; the save checks.
    bool SaveControls(ControlItems *items, bool checkChoices = true);

private:
    void showMemGrade(ControlItems &items, ControlItem &item);
    void saveAgioType(ControlItem &item);

    qint32 m_orderType = 0;
};
