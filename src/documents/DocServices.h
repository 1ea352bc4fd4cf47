#pragma once
// What the module windows use of the subsystems above them (dialogs of the report, exchange
// and configuration folders, the shell's input dialog), registered by the start-up wiring.
// An empty slot means the function is not part of this version: the command tells the user
// so.

#include "Recordset.h"
#include "mdlDoc.h"

#include <QString>
#include <functional>

class FlexGrid;
class QWidget;

struct DocServices
{
    // The password prompt (input dialog, password kind) with the text; false when cancelled.
    std::function<bool(QWidget *owner, const QString &caption, const QString &prompt, QString &entry)> AskPassword;
    // The export of chosen fields of every grid row.
    std::function<void(QWidget *owner, FlexGrid &grid, const QString &caption)> ExportFields;
    // The advanced search over the grid type's fields: false when cancelled, else the condition
    // and the values of its "?" in order.
    std::function<bool(QWidget *owner, int gridType, const RecordsetPtr &current, const QString &tableGroup,
                       QString &condition, QVariantList &params)>
        AdvancedSearch;
    // The dictionary kinds of the navigation tree ticked in the dictionary editor: false when
    // cancelled, else the ids separated by commas.
    std::function<bool(QWidget *owner, const QString &ticked, QString &chosen)> ChooseNavKinds;
    // Replaces the window's tables with those of a chosen file.
    std::function<void(QWidget *owner, const QString &groupTable, const QString &mainTable, const QString &propTables)>
        ImportTable;
    // The reminder report of the module.
    std::function<void(const QString &listName, int softId)> ShowRemindNow;
    // Equipment past its service life scrapped; rent of lent equipment recomputed.
    std::function<void()> EquipAutoScrap;
    std::function<void()> EquipAutoRent;
};

DocServices &gDocServices();
void ResetDocServices();
