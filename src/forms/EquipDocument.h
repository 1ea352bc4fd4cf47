#pragma once
// An equipment document as the input dialog hands it to the equipment module: its layout,
// the saved record, its header fields by lower-case name (a field the layout lacks is
// absent) and its detail rows by lower-case column key, with the row objects (the goods lines
// of a repair's parts) of the rows that carry one.

#include "FlexGrid.h"

#include <QHash>
#include <QList>
#include <QString>

struct EquipDocument
{
    int gridType = 0;
    int recordId = 0;   // the saved record
    int equipId = 0;    // the equipment a single-equipment record belongs to
    int relId = 0;      // the plan row the record executes, 0 none
    QHash<QString, QString> header;
    QList<QHash<QString, QString>> rows;
    QList<FlexRowObjectPtr> lines;

    bool Has(const QString &field) const { return header.contains(field.toLower()); }
    QString Field(const QString &field) const { return header.value(field.toLower()); }
};
