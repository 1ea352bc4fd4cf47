#pragma once
// A new account set before anybody works in it: its company information is reset to the
// supplier's default details and its goods groups and goods are filled from the product's
// goods template (profile field DftDBMtlFile in the data folder).
//
// The new database is reached through a connection of its own, of the kind of the
// connection settings (DBType): a local file (dataSource the path) or a server database
// (dataSource the server, database and user as given, the password of the settings).

#include <QString>

// The supplier's default company details, written into Sys_Info (Code -> Cont) in this
// order; LinkMan is empty.
struct DefaultCompanyItem
{
    const char *code;
    const char *value;
};
const DefaultCompanyItem *DefaultCompanyItems(int *count);

// Resets the company items and imports the goods template. False when the new database
// did not open or a step failed (logged with "mdlSystem", "DBInitMtl"); the company items
// and the goods import are each written whole or not at all.
bool DBInitMtl(const QString &dataSource, const QString &user = QString(), const QString &database = QString());

// Replaces Pub_CJGroup and Pub_CJB of the new database with the template's rows (IDs kept)
// in one transaction. A template that does not open, or lacks one of the tables, leaves
// that table of the new database as it was. False when something could not be written.
bool ImportMtlTemplate(const QString &dataSource, const QString &user = QString(), const QString &database = QString());
