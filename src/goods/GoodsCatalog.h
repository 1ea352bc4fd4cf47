#pragma once
// The goods catalogue as the goods window keeps it: the list query (group, search, data
// permission, stock-limit view), the group subtree, in-grid writes, the goods record save
// with its code checks, deletes, the copy of names and units into bill lines, and the
// detail pages (stock limits per warehouse, price rows, the default price).
//
// Every value typed by a user or read from a row goes into SQL as a bound parameter; a
// column or table name reaches SQL only after the checked-name test and, for grid writes,
// only when it is a column of the goods table. Writes that touch several rows or tables run
// in one transaction: on a failure nothing of them stays.

#include "DbAdo.h"
#include "clsMtl.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <functional>

class FlexGrid;

// An SQL text with its bound values.
struct GoodsSql
{
    QString sql;
    QVariantList params;
    bool IsEmpty() const { return sql.trimmed().isEmpty(); }
};

// ---- list and search --------------------------------------------------------------------

// The group and every group below it in the group table, whether or not the tree has loaded
// them: "5,8,9" (the group first, then its descendants by level). Empty for group 0 or less.
QString GoodsGroupIDsBelow(DbAdo &db, const QString &groupTable, int groupId);

struct GoodsListSpec
{
    QString viewName = QStringLiteral("v_Pub_CJB");
    QString nodeIndexs;  // from GoodsGroupIDsBelow; empty: every group
    GoodsSql condition;  // a search condition (parts beginning with "and" are appended)
    bool showCK = false; // only goods with a stock limit in a (permitted) warehouse
    QString permFilter;  // the operator's group filter ("GroupID In (...)"), empty for all
    QString allowedCK;   // the operator's warehouses as quoted names, empty for all
    QString orderBy;     // " Order By ..."
};
// The list query. A search condition searches all groups; only the empty condition applies
// the group filter. The data permission applies to every list, the stock-limit view too;
// that view ignores a typed condition and lists the selected groups.
GoodsSql GoodsListSql(const GoodsListSpec &spec);

// The simple search: a value in a column (kind 1; "所有" or empty gives no condition) or a
// date range over a date column (kind 0, whole days). Key is the column key; a key that is
// not a plain column name gives no condition.
GoodsSql GoodsFindCondition(const QString &key, int findKind, const QString &value, const QDate &start,
                            const QDate &end, int listItemData = 0);

// Goods whose Code or Name (field) occurs more than once, within the operator's groups.
GoodsSql GoodsFindSameSql(const QString &viewName, const QString &field, const QString &permFilter);

// Loads the query into the grid as goods lines (LoadMtlRsToGrid with bound values).
bool LoadGoodsGrid(FlexGrid &grid, DbAdo &db, const GoodsSql &q);

// ---- record maintenance ------------------------------------------------------------------

// Stock rows with a quantity, stock bill lines or order lines of the code.
bool GoodsHasStockOrLines(DbAdo &db, const QString &code, bool *ok = nullptr);

// Whether goods id may carry newCode in place of oldCode: empty when it may, else the reason
// to show. Codes stay unique; a code change is refused while the goods have stock rows or
// bill lines (those refer to the goods by code and would be cut off).
QString CheckGoodsCode(DbAdo &db, const QString &table, int id, const QString &oldCode, const QString &newCode);

// Rewrites what refers to a catalogue code inside the catalogue (price rows, bills of
// materials, as parent and as component) from oldCode to newCode. Part of the caller's
// transaction. False when a statement failed.
bool CarryGoodsCode(DbAdo &db, const QString &oldCode, const QString &newCode);

// The fields a goods record cannot be without: code, name, unit and sale price.
bool GoodsFieldRequired(const QString &field);
// A number typed for a goods field: the whole text one number in range, or nothing with
// *error naming the field (caption, else the field); a required field may not be empty.
std::optional<double> GoodsNumberInput(const QString &text, const QString &field, const QString &caption, QString *error);

// Writes an edited cell of the goods list: the column named by the grid's key (only a column
// of the goods table, never ID), the value bound: numbers as GoodsNumberInput takes them (a
// drop-down list's data value where the column has one), flags 1 or 0, texts as typed;
// a required field is not emptied. A Code cell passes CheckGoodsCode and carries the
// catalogue rows along. *written receives the text the cell should show. False with *error
// when refused or failed (nothing written).
bool WriteGoodsCell(DbAdo &db, const QString &table, const FlexGrid &grid, int row, int col, const QString &editText,
                    QString *written, QString *error);

// One goods record to save through the record form.
struct GoodsRecordRequest
{
    int operation = 2;  // 2 add, 3 edit, 8 add a new record starting from the current one
    int groupId = 0;    // the group of a new record
    int recordId = 0;   // edit / add-like: the current record
    QString table = QStringLiteral("Pub_CJB");
    int gridType = 4;
    DbAdo *db = nullptr;
};
// The record the form loads: the row of recordId, or for an add an empty row of the table
// (for an add-like, the current row's values in a new row, no ID).
RecordsetPtr OpenGoodsRecord(const GoodsRecordRequest &req);
// Saves what fill writes into the record: a new record gets its ID, its group and, when
// empty, no code is accepted; an edit may change the code only as CheckGoodsCode allows.
// An empty short code (SName) becomes the pinyin initials of the name. When the goods have
// bill lines, their names, models, brands and colours follow the record in the same
// transaction. Returns the record's ID, 0 with *error when refused.
int SaveGoodsRecord(const GoodsRecordRequest &req, Recordset &record,
                    const std::function<bool(Recordset &, QString *)> &fill, QString *error);

// The outcome of a delete.
struct GoodsDeleteResult
{
    QList<int> deleted;   // IDs removed
    QString refusal;      // why nothing was deleted (empty when deleted)
};
// Deletes the goods and their pictures and empty stock rows in one transaction. Refused as
// a whole (nothing deleted) when an ID is not above 0 or a goods has stock or bill lines.
GoodsDeleteResult DeleteGoods(DbAdo &db, const QString &table, const QList<int> &ids);

// Copies unit (bUnit) or name, model, code, brand and colour of each line into the order
// and stock bill lines of its code, in one transaction. Lines without a code are skipped.
// Returns the number of goods done; -1 when it failed (nothing changed).
int SyncGoodsIntoLines(DbAdo &db, const QList<clsMtlPtr> &lines, bool bUnit);

// ---- detail pages ------------------------------------------------------------------------

// Fills the stock page (columns CKName, Amount, UpAmount, DownAmount) with one row per
// warehouse the operator may see (permFilter on JXC_CK.ID), adding the missing stock rows
// of the goods. False when the warehouses could not be read.
bool LoadGoodsStockPage(FlexGrid &grid, DbAdo &db, const QString &code, const QString &permFilter);
// Sets UpAmount or DownAmount of the warehouse for every code (a missing stock row added
// first), in one transaction.
bool WriteStockLimit(DbAdo &db, const QString &ckName, const QStringList &codes, const QString &key, double value);
// The price rows of the goods (Pub_CJPrice by Code, by OrderNo).
void LoadGoodsPricePage(FlexGrid &grid, DbAdo &db, const QString &code);
// Writes one price cell by the row's ID: numbers (data type 3 or 5) must be one number in
// range (refused naming caption, else the key), anything else as text. An empty number is
// refused.
bool WritePriceCell(DbAdo &db, int priceId, const QString &key, const QString &text, int dataType, QString *error,
                    const QString &caption = QString());
// Makes cost and sale price the goods' own prices.
bool SetGoodsDefaultPrice(DbAdo &db, const QString &table, int goodsId, double costPrice, double salePrice);
// The bill of materials of the goods: one line item per row, in list order.
void LoadGoodsBomPage(FlexGrid &grid, DbAdo &db, const QString &code);

// ---- pictures ----------------------------------------------------------------------------

// A picture of a goods (table Pub_CJImg), its contents stored in the row.
struct GoodsPicture
{
    int id = 0;
    QString name;   // the caption the user gave it
    QString ext;    // the file kind, without the dot
    QByteArray contents;
};
// The pictures of the goods, in the order they were added; none when the connection has no
// picture table (a goods library).
QList<GoodsPicture> LoadGoodsPictures(DbAdo &db, int goodsId);
// Stores the file as a picture of the goods under name; the new row's ID, 0 with *error.
int AddGoodsPicture(DbAdo &db, int goodsId, const QString &filePath, const QString &name, QString *error);
bool RenameGoodsPicture(DbAdo &db, int pictureId, const QString &name);
bool DeleteGoodsPicture(DbAdo &db, int pictureId);
