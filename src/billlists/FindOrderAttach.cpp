/*
 * Builds the attachment table's name; a blank name stays empty instead of becoming "FJ".
 */
#include "FindOrderAttach.h"

#include "SqlDialect.h"

QString BillAttachTable(const QString &listedTable)
{
    return listedTable.trimmed().isEmpty() ? QString() : SqlCheckedName(listedTable.trimmed() + QStringLiteral("FJ"));
}
