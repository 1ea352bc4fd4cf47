#pragma once
// Between the program and the statistics window: opening it on the reminders, counting which reminder analyses currently find rows, and marking those in the
// window's analysis tree.

#include <QMap>
#include <QString>

class TreeCtl;
class QTreeWidget;

// The reminder marks: the key of every reminder analysis (its ID followed by "K", as the
// analysis tree's node keys) whose query found rows when it was last counted, item "*".
QMap<QString, QString> &gdicTipMark();

// The main window's timer: when reminders are on ("ShowRemind" of the module), counts the
// reminder analyses and opens the statistics window in reminder mode on "TipAnlyType"
// (through the report opener; an unavailable window is said once a run).
void ShowRemind();
// The same reminder display on demand (the module windows' 提醒显示), whatever the setting;
// the list name and the caller's value are accepted for the callers' sake.
void ShowRemindNow(const QString &listName = QString(), int value = 0);

// Counts, for every reminder analysis (IsTip 1) below parentId (0: the roots, limited to the
// IDs of idList when it is not empty; deeper levels take all children), whether its query
// finds a row now, and keeps the answer in gdicTipMark. A query that cannot run counts no
// rows and is written to the error log.
void CountRemindRows(int parentId, const QString &idList);
// Appends "[*]" to the caption of every node of the tree whose key has a mark.
void AddTreeNodeCounts(TreeCtl &tree);
// The same for the statistics window's tree, whose nodes hold their analysis ID.
void AddTreeNodeCounts(QTreeWidget &tree);

// Registers what the report layer offers the layers below it (the stocktake fill of the
// bill window).
void RegisterReportServices();
