#pragma once
// The form designer's logic: the definitions of the document types of a module (DBTblList,
// their header fields in DBTblField, print templates in DBTblDftRpt) or of the bill types
// (OrderList, OrderField, OrderDftRpt), read and edited on the configuration connection.
//
// Every edit is written at once and on its own, bound, and checked: a method returns false
// with a message for the user (the model it keeps is then unchanged, so the window shows the
// stored value again). Table and column names that reach SQL are the designer's own or are
// checked against the schema first (a table typed as a definition's table must exist in the
// account set, a date field must be a column of it). Commands that change several rows
// (deleting layout rows, the automatic fill, the duplicate check, moving templates) run in
// one transaction each: a failure leaves the rows as they were.
//
// Init / InitEx start from a fresh state each time: nothing of an earlier opening (field
// catalogue, layout, current definition) survives into the next one.

#include "SqlName.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class DbAdo;
class DbTransaction;

// One cell pair of the layout: the label text, the field cell's text and the field row's ID.
struct DBStyleCell
{
    QString title;
    QString field;  // the cell's text ("@" and the caption when the row stores none)
    QString code;   // the record field the control is bound to
    int id = 0;
};

// A field placed a second time in one layout.
struct DBStyleRepeat
{
    QString text;  // the warning: the field, where it stands first and where again
    int id = 0;    // the later field row
    int row = 0;
    int col = 0;
};

// The layout grid's model: data rows 1..Rows(), columns 1..Cols() (pair n: title column
// 2n - 1, field column 2n). rowNumber is the number shown in the fixed column (0: none).
class DBStyleLayout
{
public:
    int Rows() const { return int(m_rows.size()); }
    int Cols() const { return m_cols; }
    void Reset(int rows, int cols);
    void AppendRow();
    void InsertRow(int r);
    void RemoveRow(int r);
    bool Has(int r, int c) const { return r >= 1 && r <= Rows() && c >= 1 && c <= m_cols; }
    // The pair of (r, c): its field cell (even c) holds field and id, its title cell title.
    DBStyleCell &Pair(int r, int c);
    const DBStyleCell &Pair(int r, int c) const;
    // The text of grid cell (r, c): title in odd columns, field in even ones.
    QString Text(int r, int c) const;
    int RowNumber(int r) const { return m_rowNumbers.value(r - 1); }
    void SetRowNumber(int r, int n) { if (r >= 1 && r <= Rows()) m_rowNumbers[r - 1] = n; }

private:
    int m_cols = 0;
    QList<QList<DBStyleCell>> m_rows;  // per row, one entry per pair
    QList<int> m_rowNumbers;
};

// A row of the definition list, its values by column key.
struct DBStyleListRow
{
    int id = 0;
    QMap<QString, QString> values;
};

// A print template row.
struct DBStyleTemplate
{
    int id = 0;
    int orderNo = 0;
    QString fileName;
};

// A field catalogue entry (clsCalcParm's Key, Code, name).
struct DBStyleEntry
{
    QString key;
    QString code;
    QString name;
};

class DBStyle
{
public:
    // sys: the configuration connection; account: the account set, where the tables the
    // definitions name live (nullptr: table names are refused).
    explicit DBStyle(DbAdo &sys, DbAdo *account = nullptr);

    // ---- opening ----
    void Init(int lngOrderType, int lngSoftID, const QString &strDftTblRptFile);
    void InitEx(int lngGridType, int lngSoftID, const QString &strDftTblRptFile);
    bool BillTypes() const { return mlngListGridType == 114; }

    int mlngSoftID = 0;
    int mlngObjID = 0;
    int mlngListGridType = 115;
    int mlngGridType = 0;
    QString mstrListTable = QStringLiteral("DBTblList");
    QString mstrFieldTable = QStringLiteral("DBTblField");
    QString mstrDftRptTable = QStringLiteral("DBTblDftRpt");
    QString mstrTblName;
    QString mstrFieldList;
    QString mstrTitleList;
    QMap<QString, DBStyleEntry> mdicField;
    DBStyleLayout Layout;  // grdField

    // The module selector's items (text, module id); sets mlngSoftID from the definition
    // being opened when it exists.
    QList<QPair<QString, int>> LoadCmbType();
    // The list's column keys (those the definition table has) and their captions.
    QStringList ListKeys();
    static QString ListCaption(const QString &key);
    static const QString &FormatList();
    // The definitions of the module, by ID.
    QList<DBStyleListRow> LoadTableList(int lngSoftID);
    // A list row became current: the current definition, its field catalogue, its layout.
    void SelectDefinition(const DBStyleListRow &row);
    // Fills Layout with the definition's fields; false when the definition does not exist
    // (Layout is then empty).
    bool LoadTableField(int lngID);
    void LoadFieldList(int lngGridType);
    QList<DBStyleTemplate> LoadDftRptList(int lngID);

    // ---- the layout grid ----
    // A field chosen in field cell (r, c): itemNo is the catalogue's GridDisp ID, -1 for a
    // remark line; 0 (or an empty text) clears the cell and deletes its row.
    bool SetFieldCell(int r, int c, int itemNo, QString *error);
    // The title cell (r, c) typed or chosen: written to the field row of its pair.
    bool SetTitleCell(int r, int c, const QString &text, QString *error);

    // ---- the field property grid ----
    static const QStringList &PropNames();
    // The drop-down list of a property ("" for typed ones).
    static QString PropList(const QString &name);
    // (name, value shown) for the field row id; empty when there is none.
    QList<QPair<QString, QString>> FieldProps(int id);
    // A property edited: text as typed (typed properties) or the chosen item number as text
    // (listed ones).
    bool SetFieldProp(int id, const QString &name, const QString &text, QString *error);

    // ---- the definition list and the templates ----
    bool SetListValue(int defId, const QString &key, const QString &text, QString *error);
    bool SetListTemplate(int defId, const QString &path, QString *error, QString *baseName = nullptr);
    bool SetTemplateFile(int rptId, const QString &path, QString *error, QString *baseName = nullptr);
    bool AddTemplate(QString *error);
    bool DeleteTemplates(const QList<int> &ids, QString *error);
    // Move types 2 up, 3 down, 4 to the top, 5 to the bottom, of the template at index i of
    // LoadDftRptList(mlngObjID); the new index in *to.
    bool MoveTemplate(int index, int moveType, QString *error, int *to = nullptr);

    // ---- commands ----
    bool InsertFieldRow(int r, QString *error);
    // Deletes the given layout rows (any order, repeats ignored) with their fields.
    bool DeleteFieldRows(QList<int> rows, QString *error);
    // Deletes the field of the pair at (r, c).
    bool DeleteField(int r, int c, QString *error);
    // Replaces the layout by every listed column of the definition's list; the number of
    // fields placed in *placed.
    bool AutoFillField(QString *error, int *placed = nullptr);
    // The fields bound to the same record field (Code, letter case ignored) as one before
    // them in grid order; remark lines and cells without a bound field are never repeats.
    // Nothing is deleted here: the user chooses which repeats go (DeleteFieldIds).
    QList<DBStyleRepeat> FindRepeats() const;
    // Deletes the definition's field rows of the IDs, in one transaction.
    bool DeleteFieldIds(const QList<int> &ids, QString *error);

private:
    void reset();
    void open(bool bills, int id, int softId, const QString &dftRptTable);
    SqlName listTable() const;
    SqlName fieldTable() const;
    SqlName rptTable() const;
    QString listColumn(const QString &key) const;
    bool exec(const QString &sql, const QVariantList &params, QString *error, int expectRows = -1);
    bool commit(DbTransaction &tx, QString *error);
    bool deleteRows(const SqlName &table, const QList<int> &ids, QString *error);

    DbAdo &m_sys;
    DbAdo *m_account;
    QStringList m_listColumns;  // columns of the definition table, as stored
};
