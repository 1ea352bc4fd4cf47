#include "mdlHotelMove.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "clsMtl.h"
#include "clsRate.h"
#include "mdlFile.h"
#include "mdlHotel.h"
#include "mdlHotelWrite.h"


namespace
{
const QString kModule = QStringLiteral("mdlHotel");

bool Fail(const QString &text, QString *error)
{
    WriteErrLog(kModule, QStringLiteral("SavePropEx"), QString(), text);
    if (error)
        *error = UserDbMessage(text);
    return false;
}

bool Table(const QString &name, std::optional<SqlName> &t, QString *error)
{
    t = SqlName::Make(name);
    return t ? true : Fail(QStringLiteral("位置表名无效：") + name, error);
}
}

bool HotelMerge(DbAdo &db, const clsHotel &main, const QStringList &codes, const QString &placeTable, QString *error)
{
    std::optional<SqlName> t;
    if (!Table(placeTable, t, error))
        return false;
    DbTransaction tx(db);
    if (!tx.IsActive())
        return Fail(db.LastError(), error);
    // The claim: the main place still holds its bill (another till may have settled it).
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() +
                                 QStringLiteral(" Set ParentID=0, ParentCode=NULL Where ID=? And State=1 And BillCode=?"),
                             {main.ID, main.BillCode}))
        return Fail(db.LastError(), error);
    if (db.RowsAffected() != 1)
        return Fail(main.Code + QStringLiteral("已结账或已不是消费状态，不能合并，请刷新后再试！"), error);
    const QString refusal = QStringLiteral("已结账或已不是消费状态，不能合并，请刷新后再试！");
    for (const QString &code : codes) {
        if (code == main.Code)
            continue;
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() +
                                     QStringLiteral(" Set ParentID=?, ParentCode=? Where Code=? And State=1"),
                                 {main.ID, main.Code, code}))
            return Fail(db.LastError(), error);
        if (db.RowsAffected() != 1)
            return Fail(code + refusal, error);
        // The places merged into it follow it: the settlement gathers one level of places.
        if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() +
                                     QStringLiteral(" Set ParentID=?, ParentCode=? Where ParentCode=? And State=1"),
                                 {main.ID, main.Code, code}))
            return Fail(db.LastError(), error);
    }
    if (!tx.Commit())
        return Fail(db.LastError(), error);
    return true;
}

bool HotelSplit(DbAdo &db, const QStringList &codes, const QString &placeTable, QString *error, int head)
{
    std::optional<SqlName> t;
    if (!Table(placeTable, t, error))
        return false;
    DbTransaction tx(db);
    if (!tx.IsActive())
        return Fail(db.LastError(), error);
    // The claim of each place: still occupied and, with the bill's main place given, still one
    // of that bill's places (another till may have split or settled it meanwhile).
    QString sql = QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ParentID=0, ParentCode=NULL Where Code=? And State=1");
    if (head > 0)
        sql += QStringLiteral(" And (ParentID=? Or ID=?)");
    for (const QString &code : codes) {
        QVariantList values{code};
        if (head > 0)
            values << head << head;
        if (!db.ExecuteSqlParams(sql, values))
            return Fail(db.LastError(), error);
        if (db.RowsAffected() != 1)
            return Fail(code + QStringLiteral("已结账、已不是消费状态或已不在本单中，不能拆分，请刷新后再试！"), error);
    }
    if (!tx.Commit())
        return Fail(db.LastError(), error);
    return true;
}

bool HotelChangeRoom(DbAdo &db, const clsHotel &oldPlace, clsHotel &newPlace, const RoomChange &opt, QString *error)
{
    std::optional<SqlName> t;
    if (!Table(opt.PlaceTable, t, error))
        return false;
    if (oldPlace.BillCode.isEmpty())
        return Fail(QStringLiteral("原位置没有消费单，不能更换！"), error);
    if (newPlace.Code == oldPlace.Code)
        return Fail(QStringLiteral("新位置跟原位置相同！"), error);
    DbTransaction tx(db);
    if (!tx.IsActive())
        return Fail(db.LastError(), error);
    // The claims: the new place while free, the old one while it still holds this bill.
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() +
                                 QStringLiteral(" Set BillCode=?, State=1, ParentID=?, ParentCode=? Where ID=? And State=0"),
                             {oldPlace.BillCode, oldPlace.ParentID,
                              oldPlace.ParentCode.isEmpty() ? QVariant() : QVariant(oldPlace.ParentCode), newPlace.ID}))
        return Fail(db.LastError(), error);
    if (db.RowsAffected() != 1)
        return Fail(newPlace.Code + QStringLiteral("已不是可供状态（可能已被其他收银台使用），请选择可供的位置！"), error);
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() +
                                 QStringLiteral(" Set BillCode=NULL, State=0, ParentID=0, ParentCode=NULL "
                                                "Where ID=? And State=1 And BillCode=?"),
                             {oldPlace.ID, oldPlace.BillCode}))
        return Fail(db.LastError(), error);
    if (db.RowsAffected() != 1)
        return Fail(QStringLiteral("原位置的消费单已被其他收银台更改，请刷新后再试！"), error);
    if (!db.ExecuteSqlParams(QStringLiteral("Update ") + t->text() + QStringLiteral(" Set ParentID=?, ParentCode=? Where ParentID=?"),
                             {newPlace.ID, newPlace.Code, oldPlace.ID}))
        return Fail(db.LastError(), error);

    const bool sameType = newPlace.GroupName == oldPlace.GroupName;
    if (sameType) {
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set CLCode=? Where BillCode=? And CLCode=? And IsRoom=1"),
                                 {newPlace.Code, oldPlace.BillCode, oldPlace.Code}))
            return Fail(db.LastError(), error);
    } else if (opt.DeleteOldLines) {
        if (!db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_XFMX Where BillCode=? And CLCode=? And IsRoom=1"),
                                 {oldPlace.BillCode, oldPlace.Code}))
            return Fail(db.LastError(), error);
    } else {
        // The old room is charged up to now and then stops: no time lost, none charged twice.
        if (!UpdateHotelPrice(db, oldPlace.BillCode, JFOptions::Loaded(), error))
            return false;
        if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode=? And CLCode=? And IsRoom=1"),
                                 {oldPlace.BillCode, oldPlace.Code}))
            return Fail(db.LastError(), error);
    }
    // Another type: a "房间费" line of the new room at its list price, the price set and the
    // discount between them, charged its way from now.
    clsMtl m = RoomFeeLine(newPlace.Code, QStringLiteral("房间费"), oldPlace.BillCode, newPlace.GroupName,
                           newPlace.Agio, newPlace.OriginPrice, newPlace.Price, opt.BillMan);
    m.HourJF = newPlace.HourJF;
    m.RateType = newPlace.RateType;
    m.SetCJPrice(newPlace.Price);  // last, so the price the change set stays
    m.XFDate = Vb::DateText(Clock::Now());
    const double agio = sameType ? (newPlace.Agio == 0 ? 1.0 : newPlace.Agio) : m.Agio();
    // The guest bill shows the new place and keeps its open time.
    // Its room lines changed: a window holding the bill as it was loaded no longer rewrites it.
    QVariantList values{newPlace.Code, newPlace.name, newPlace.GroupName, newPlace.OriginPrice, newPlace.Price, agio};
    if (opt.Remark)
        values << *opt.Remark;
    values << oldPlace.BillCode;
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_BKKD Set Version=Coalesce(Version,0)+1, Code=?, Name=?, "
                                            "GroupName=?, OriginPrice=?, Price=?, Agio=?") +
                                 (opt.Remark ? QStringLiteral(", Remark=?") : QString()) + QStringLiteral(" Where BillCode=?"),
                             values))
        return Fail(db.LastError(), error);
    newPlace.BillCode = oldPlace.BillCode;
    if (!sameType) {
        QString why;
        if (InsertFrontDeskLine(db, m, &why) == 0)
            return Fail(why, error);
    }
    if (!CalcHotel(db, oldPlace.BillCode, nullptr, error))
        return false;
    if (!tx.Commit())
        return Fail(db.LastError(), error);
    return true;
}
