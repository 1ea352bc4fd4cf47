#pragma once
// One place that can be sold (guest room, entertainment room, restaurant table, hand tag)
// together with the guest bill open on it. The board keeps one per tile; the bill window
// works on a Clone. Dates and times are texts in Vb::DateTimeFormat.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

class DbAdo;
class Recordset;

class clsHotel
{
public:
    int ID = 0;
    int OrderType = 0;
    int ObjID = 0;
    int OrderNo = 0;
    int ParentID = 0;
    QString ParentCode;
    QString BillCode;
    QString Code;
    QString name;
    QString GroupName;
    int State = 0;
    QString RoomTel;
    QString GateKeyCode;
    QString Address;
    int ForeColor = 0;
    QString BackColor;
    QString BeginDate;
    QString EndDate;
    int YZDays = 1;
    int XZDays = 0;
    QString YDLKDate;
    QString BillMan;
    QString BillDate;
    QString RemainTimes;
    QString RZState;
    int AutoCancel = 0;
    QString OutDepartMent;
    QString InDepartMent;
    QString Remark;
    int FlagF = 0;
    double ZLMoney = 0;
    QString EmpMan;
    QString OrderCaption;
    double MinConsume = 0;
    double MaxMans = 0;
    double PriceDay = 0;
    double PriceHalf = 0;
    double PriceHour = 0;
    double PriceYJ = 0;
    double OriginPrice = 0;
    double Price = 0;
    int AmountBed = 0;
    int CanHourJF = 0;
    double TotalSumHK = 0;
    double TotalPrice = 0;
    QString InvoiceFlag;
    double YJMoney = 0;
    double DJQMoney = 0;
    double mSSMoney = 0;
    double QDMoney = 0;
    // The operator who signed for QDMoney (his name and password verified, holding the
    // settlement's discount right).
    QString QDMan;
    double SKMoney = 0;
    double mYHMoney = 0;
    double BKZFMoney = 0;
    QString JSState;
    int mbTYJ = 0;
    int HourJF = 0;
    QString SKMode;
    QString FKMode;
    QString Sex;
    QString CusSource;
    QString CusType;
    QString CusGrade;
    QString CusArea;
    QString Grade;
    QString CustomerCode;
    QString Customer;
    QString CorpName;
    int CusCount = 1;
    QString CusAddress;
    QString Tel;
    QString IDClass;
    QString IDNumber;
    QString IDCard;
    QString AgioType;
    double Agio = 1;
    double Cess = 0;
    QString ChangeType;
    int InOutType = 0;
    QString InvoiceType;
    int ZZCXType = 0;
    double TotalJF = 0;
    QString InCK;
    QString OutCK;
    QString InAccount;
    QString OutAccount;
    int RateType = 0;
    int IsHotel = 0;
    int FJCount = 0;
    bool IsKTV = false;
    QString Custom1;
    QString Custom2;
    QString Custom3;
    QString Custom4;
    QString Custom5;
    double GZMoney = 0;

    // Derived amounts (computed on every read).
    double YHMoney() const;
    double SSMoney();  // also keeps the unrounded value in mSSMoney
    double GetZLMoney();

    QString GenNewBillCode();
    void UpdatePrice();
    double GetOriginPrice();
    QString GetStrState() const;
    static QString StateText(int state);
    // Elapsed time of the bill; an empty BeginDate becomes now. lType 21 shows days.
    QString GetYYTime(int lType);
    QString GetCellText(int lShowState = 0) const;
    QString GetDetailText(int lType, DbAdo &db);
    // Codes of the places linked to this one (six a line); sets FJCount. Empty on failure.
    QString GetChildCodeList(DbAdo &db);
    std::shared_ptr<clsHotel> Clone() const;
    bool IsOverTime() const;

    // Copies between the object and the current row of a recordset by column name;
    // columns the row does not have are passed over. Loading leaves OrderNo alone.
    void Serial(bool bLoad, Recordset &rs);
    // The place objects of the rows from the current one to the end, as Serial reads them, with
    // each member's column looked up once for the whole recordset.
    static std::vector<std::shared_ptr<clsHotel>> ReadAll(Recordset &rs);
    // The values Serial would write into a row of a table with these columns (letter case
    // ignored), by column name; an empty text is null.
    QVariantMap Values(const QStringList &columns) const;
    // One member by its column name (letter case ignored): invalid when there is none; a
    // set converts the value as a record load does and is false for an unknown column.
    QVariant Value(const QString &column) const;
    bool SetValue(const QString &column, const QVariant &value);

    // Whole clock minutes from BeginDate to the clock's now (ok false when not a date).
    qint64 MinutesSinceBegin(bool *ok = nullptr) const;
};

using clsHotelPtr = std::shared_ptr<clsHotel>;
