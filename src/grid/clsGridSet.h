#pragma once
// The column settings of one grid type, as the column-settings dialog edits them: the
// GridDisp rows of the type in a settings grid (one node row per column definition), the
// type's row height, header rows and word wrap, moves, additions and deletions of column
// definitions (stored at once), and applying the edits (GridList and GridDisp written,
// the caller's grid laid out again).
//
// One object per opening: construct, optionally SetMsgID, Init, Load. The dialog dlgGridSet
// is a thin window over it.

#include "FlexGrid.h"
#include "Guarded.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class DbAdo;
class Recordset;

class clsGridSet : public QObject
{
    Q_OBJECT
public:
    explicit clsGridSet(QObject *parent = nullptr);
    ~clsGridSet() override;

    // Public fields the callers may read.
    int ModalResult = 0;
    std::shared_ptr<DbAdo> mDbAdo;   // declared for callers; not used here
    QString mstrCurSysKey;           // declared for callers; not used here
    bool IsChangeColor = false;
    bool IsChangeGrid = false;
    bool IsChangeShow = false;
    bool IsChangeCmbList = false;

    // Keeps the caller's grid (and total grid), the grid type and the show-sort flag. The grids
    // belong to another window: when either goes, nothing more is laid out on them and
    // OwnerGone is emitted (the dialog closes).
    void Init(FlexGrid *Grid, int lGridType, int lShowSqlNo = 0, FlexGrid *GridSum = nullptr);
    void SetMsgID(int lMsgID) { m_msgID = lMsgID; }

    // Opening: the stored "chkShow" state and the grid-type list (which loads the type).
    void Load();
    // Loads the entry's grid type into the settings grid (unsaved edits are dropped).
    void SelectGridEntry(int index);

    // The settings grid and the controls' values.
    FlexGrid grdCols;
    struct GridEntry
    {
        QString text;
        int gridType = 0;
    };
    QList<GridEntry> Entries() const { return m_entries; }
    int CurrentEntry() const { return m_entryIndex; }
    bool GridListEnabled() const { return m_gridType <= 0; }
    QString Caption() const { return m_caption; }
    int CurrentGridType() const { return m_curGridType; }
    QString TableName() const { return m_tableName; }

    QString txtRowHeigh = QStringLiteral("300");
    QString txtFixRows = QStringLiteral("1");
    bool chkWordWrap = false;
    bool chkShow = false;
    bool chkSqlNo = false;

    // Check boxes clicked by the user (the new state).
    void ClickShow(bool checked);
    void ClickSqlNo(bool checked);

    // Toolbar command by key (letter case ignored); true when the window is to close.
    bool ToolbarCommand(const QString &key);

    bool AddGridDispRow();
    // Deletes the selected column definitions after the confirmation; refuses when one of
    // them is a system key. Returns the number deleted (-1 refused, declined or failed).
    int DeleteSelected();
    // Stores the edits and lays the caller's grid out again; false when storing failed
    // (the user was told; ModalResult unchanged).
    bool ApplyGridSet();
    bool SaveGridSet();

    // True when there is no field list, or when rs has a field named sField.
    bool IsExistField(const QString &sField, const Recordset *rs) const;
    // Adds column sField of ADO type aType to strTable of the account set (for the order
    // and stock tables only); drops a column. True when the statement ran.
    bool RsFieldAdd(const QString &sField, int aType, const QString &strTable);
    bool RsFeildDelete(const QString &sField, const QString &strTable);
    // The column clause RsFieldAdd writes for an ADO type on an engine (empty: unsupported).
    static QString FieldClause(int aType, int dbKind);

    // Closing: stores the "chkShow" state under the grid type.
    void Close();

    // The keys whose definitions may never be deleted.
    static bool IsSystemKey(const QString &key);

signals:
    void OwnerGone();

private:
    void prepareGrid();
    void applyShowSort(bool withSqlFlag);
    void onBeforeEdit(int row, int col, bool &cancel);
    void onValidateEdit(int row, int col, bool &cancel);

    Guarded<FlexGrid> m_grid;
    Guarded<FlexGrid> m_gridSum;
    int m_gridType = 0;
    int m_curGridType = 0;
    int m_showSqlNo = 0;
    int m_msgID = 0;
    QString m_tableName;
    std::shared_ptr<Recordset> m_fields;
    QList<GridEntry> m_entries;
    int m_entryIndex = -1;
    QString m_caption = QStringLiteral("表格设置");
};
