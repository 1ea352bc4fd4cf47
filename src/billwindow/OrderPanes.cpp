#include "OrderPanes.h"

#include "DbAdo.h"
#include "FormUtils.h"
#include "OrderWindowOptions.h"
#include "RunValues.h"
#include "mdlDbConn.h"
#include "mdlReg.h"

#include <QSplitter>

#include <algorithm>

namespace
{
const QString kMain = QStringLiteral("elcRight");
const QString kGrid = QStringLiteral("elcGrid");
}  // namespace

bool DetailPaneOpen(const OrderWindowOptions &options, int detailGridType)
{
    return options.KeepsAntiCodes() || detailGridType == 92;
}

void RestoreOrderPanes(int id, QSplitter *mainSplit, QSplitter *gridSplit, bool detailOpen)
{
    int state = 1;
    if (mainSplit && mainSplit->count() > 1)
        RegLoadSaveElasticPos(OrderWindowOptions::SettingName(kMain, id), mainSplit, 4, 1, state);
    if (!gridSplit || gridSplit->count() < 2)
        return;
    if (detailOpen) {
        state = 1;
        RegLoadSaveElasticPos(OrderWindowOptions::SettingName(kGrid, id), gridSplit, 5, 1, state);
    } else {
        // The detail grid is the last pane; its room goes to the line grid just before it
        // (a navigation pane may stand first). Panes not laid out yet are left to their
        // stretch: sizes of nothing would collapse the grid for good.
        QList<int> sizes = gridSplit->sizes();
        if (std::all_of(sizes.cbegin(), sizes.cend(), [](int size) { return size == 0; }))
            return;
        const qsizetype detail = sizes.size() - 1;
        sizes[detail - 1] += sizes[detail];
        sizes[detail] = 0;
        gridSplit->setSizes(sizes);
    }
}

void SaveOrderPanes(int id, QSplitter *mainSplit, QSplitter *gridSplit, bool detailOpen)
{
    if (mainSplit && mainSplit->count() > 1)
        RegSaveElasticPos(OrderWindowOptions::SettingName(kMain, id), mainSplit, 4, 1, 1);
    // A collapsed detail grid keeps the width stored when it was last open.
    if (detailOpen && gridSplit && gridSplit->count() > 1)
        RegSaveElasticPos(OrderWindowOptions::SettingName(kGrid, id), gridSplit, 5, 1, 1);
}

int MultiUnitSetting() { return gRun().UseFZUnit; }

bool SetMultiUnit(int value, DbAdo *config)
{
    value = value == 1 ? 1 : 0;
    if (value == gRun().UseFZUnit)
        return false;
    gRun().UseFZUnit = value;
    WriteSetting(QStringLiteral("UseFZUnit"), value);
    DbAdo *db = config ? config : gDbSys.get();
    if (!db)
        return true;
    // The auxiliary-unit columns of the goods line, in every grid that shows them.
    db->ExecuteSql(QStringLiteral("Update GridDisp Set IsHidden=") + QString::number(value == 1 ? 0 : 1)
                       + QStringLiteral(" Where [Key] ='FZUnit' Or [Key]='UAmount1' Or [Key]='UAmount2' Or [Key]= 'UPrice1' "
                                        "Or [Key]='UPrice2' Or [Key]='UBAmount'"),
                   600);
    return true;
}
