#pragma once
// The logic of the pop-up cell editor (popParms), without widgets: its kinds (0 free text,
// 1 list of choices, 2 goods picker, 3 code list), what a confirmation hands back, the goods
// list of a group and the stock and price pages of a goods. Viewing a page writes nothing;
// every value reaches SQL bound.

#include "DbAdo.h"
#include "GoodsCatalog.h"

#include <QList>
#include <QString>

class PopParmsLogic
{
public:
    struct Item
    {
        QString text;
        int number = 0;
    };
    struct StockRow
    {
        QString ck;
        double amount = 0, upAmount = 0, downAmount = 0;
    };

    void Init(const QString &sTitle, const QString &sResult, int lType);

    // The result of a confirmation: the text box's text (kind 0), the item's text (kind 1),
    // the item's number (kind 3, empty for 0), the goods code (kind 2).
    QString Confirm(const QString &typed, int listIndex, const QString &goodsCode) const;

    // A click on the group with that id whose node has childCount children: true when the
    // goods list is to be reloaded with GoodsQuery().
    bool ClickGroup(int groupId, int childCount);
    GoodsSql GoodsQuery(const QString &allowedCK) const;

    // The stock page: every (permitted) warehouse in its order with the goods' stock row,
    // zeros where it has none.
    static QList<StockRow> StockPage(DbAdo &db, const QString &code, const QString &ckFilter);

    // Options, stored as "popParms" followed by the option name.
    void LoadOptions();
    void SaveOptions(int gridHeight) const;

    QString title;
    int mlngType = 0;
    int mlngGroupID = 0;
    int mlngCurTab = 0;
    int mlngShowProp = 1, mlngShowCK = 0, mlngGridHeight = 1500;
    QList<Item> items;  // kinds 1 and 3
    QString text;       // kind 0
};
