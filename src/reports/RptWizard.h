#pragma once
// The data wizard of the design page ("数据库向导", "设置取数向导"): the fields of the print
// job's data, chosen in a list, are laid into the template at the current cell, so that the
// fill puts their values there. A field of the main row becomes a label beside its value; the
// fields of the detail rows become a row of captions over a detail band, one printed line
// per row, with its lines drawn. Rows are inserted for them: nothing of the template is
// written over.

#include <QStringList>

#include <functional>

class QWidget;
class ReportSheet;

namespace RptWizard
{
// An entry of the list: "主表." or "明细." and the field name.
QStringList Entries(const QStringList &mainFields, const QStringList &detailFields);

// Lays the chosen entries into sheet at (row, col); the number of rows inserted.
int Lay(ReportSheet &sheet, int row, int col, const QStringList &chosen);

// Asks for the entries to lay, with all of them offered; false: cancelled. The default shows
// a list with check boxes; tests set their own.
extern std::function<bool(QWidget *parent, const QStringList &offered, QStringList &chosen)> AskFields;
}  // namespace RptWizard
