#pragma once
// Goods libraries: files that carry the goods catalogue (goods groups, goods and bills of
// materials) between account sets. A library is a local database file made from the template
// "zqMtl.mtl" of the Data folder and opened with the account files' password.
//
// Saving never writes into the chosen file itself: the rows go into a copy (of the existing
// library, so that its other tables such as the price rows stay, or of the template), which
// then takes the file's place; a failure leaves the file as it was. Importing checks the file
// first and replaces the catalogue in one transaction: a failure leaves it as it was.

#include "DbAdo.h"
#include "mdlDbConn.h"

#include <QString>

struct GoodsLibraryCounts
{
    int groups = 0;
    int goods = 0;
    int boms = 0;
};

// The template path (Data/zqMtl.mtl) and the default name of a saved library.
QString GoodsLibraryTemplate();
QString GoodsLibraryDefaultPath();

// Opens a library: nothing (and *error) when it cannot be opened or lacks the goods tables.
// The goods view "v_Pub_CJB" is made in it when missing.
DbAdoPtr OpenGoodsLibrary(const QString &path, QString *error = nullptr);

// Writes the groups, goods and bills of materials of source into the library at path.
// Refused when path is the file source or the account set works on.
bool SaveGoodsLibrary(DbAdo &source, const QString &path, GoodsLibraryCounts *counts = nullptr,
                      QString *error = nullptr);

// Replaces the groups and goods of target by the library's (IDs and group links kept) and
// the bills of materials of the library's goods by the library's lists (new IDs), all or
// nothing. counts: what was imported.
bool ImportGoodsLibrary(DbAdo &target, const QString &path, GoodsLibraryCounts *counts = nullptr,
                        QString *error = nullptr);
