#include "PopParms.h"

#include "VbRuntime.h"
#include "mdlReg.h"

#include <cmath>

void PopParmsLogic::Init(const QString &sTitle, const QString &sResult, int lType)
{
    title = sTitle;
    mlngType = lType;
    items.clear();
    text.clear();
    if (lType == 0) {
        text = sResult;
    } else if (lType == 1 || lType == 3) {
        if (sResult.isEmpty())
            return;
        for (const QString &piece : sResult.split(QLatin1Char(','))) {
            Item it;
            const int blank = piece.indexOf(QLatin1Char(' '));
            if (lType == 1 || blank < 0) {
                it.text = piece;
            } else {
                it.text = piece.mid(blank + 1);
                it.number = int(std::lround(Vb::Val(piece.left(blank))));
            }
            items << it;
        }
    }
}

QString PopParmsLogic::Confirm(const QString &typed, int listIndex, const QString &goodsCode) const
{
    switch (mlngType) {
    case 0:
        return typed.trimmed();
    case 1:
        return listIndex >= 0 && listIndex < items.size() ? items[listIndex].text : QString();
    case 3:
        return listIndex >= 0 && listIndex < items.size() && items[listIndex].number != 0
                   ? QString::number(items[listIndex].number)
                   : QString();
    default:
        return goodsCode;
    }
}

bool PopParmsLogic::ClickGroup(int groupId, int childCount)
{
    if (groupId == mlngGroupID)
        return false;
    const bool all = groupId == 0 || groupId == 1;
    // Every warehouse goods of a large tree is too long a list to build on a click.
    if (all && mlngShowCK == 1 && childCount > 20)
        return false;
    mlngGroupID = all ? 1 : groupId;
    return true;
}

GoodsSql PopParmsLogic::GoodsQuery(const QString &allowedCK) const
{
    GoodsListSpec spec;
    spec.viewName = mlngShowCK == 1 ? QStringLiteral("v_PubCJB") : QStringLiteral("Pub_CJB");
    if (mlngGroupID > 1)
        spec.nodeIndexs = QString::number(mlngGroupID);
    spec.showCK = mlngShowCK == 1;
    spec.allowedCK = allowedCK;
    spec.orderBy = QStringLiteral(" Order By Code");
    return GoodsListSql(spec);
}

QList<PopParmsLogic::StockRow> PopParmsLogic::StockPage(DbAdo &db, const QString &code, const QString &ckFilter)
{
    QList<StockRow> rows;
    RecordsetPtr ck = db.OpenRecordset(ckFilter.isEmpty()
                                           ? QStringLiteral("Select Name From JXC_CK Order By OrderNo, ID")
                                           : QStringLiteral("Select Name From JXC_CK Where ") + ckFilter
                                                 + QStringLiteral(" Order By OrderNo, ID"));
    if (!ck)
        return rows;
    for (ck->MoveFirst(); !ck->Eof(); ck->MoveNext()) {
        StockRow r;
        r.ck = Vb::CStr(ck->Value(0));
        RecordsetPtr s = db.OpenRecordsetParams(
            QStringLiteral("Select Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And CLCode = ?"), {r.ck, code});
        if (s && !s->Eof()) {
            r.amount = Vb::Val(Vb::CStr(s->Value(0)));
            r.upAmount = Vb::Val(Vb::CStr(s->Value(1)));
            r.downAmount = Vb::Val(Vb::CStr(s->Value(2)));
        }
        rows << r;
    }
    return rows;
}

void PopParmsLogic::LoadOptions()
{
    mlngShowProp = Vb::CInt(ReadSetting(QStringLiteral("popParmsShowProp"), 1));
    mlngShowCK = Vb::CInt(ReadSetting(QStringLiteral("popParmsShowCK"), 0));
    mlngGridHeight = Vb::CInt(ReadSetting(QStringLiteral("popParmsGridHeight"), 1500));
    mlngCurTab = Vb::CInt(ReadSetting(QStringLiteral("popParmsTabPropCurTab"), 0));
}

void PopParmsLogic::SaveOptions(int gridHeight) const
{
    WriteSetting(QStringLiteral("popParmsShowProp"), mlngShowProp);
    WriteSetting(QStringLiteral("popParmsShowCK"), mlngShowCK);
    // A collapsed area keeps the height the user gave it.
    if (gridHeight > 15)
        WriteSetting(QStringLiteral("popParmsGridHeight"), gridHeight);
    WriteSetting(QStringLiteral("popParmsTabPropCurTab"), mlngCurTab);
}
