#pragma once
// The property-tab settings of one module, as the property-tab settings dialog edits them:
// the TabPropInfo rows of the module in a list laid out as the dialog's grid type, with
// their captions and visibility edited in place and stored on apply, and their order moved
// and stored at once. After an apply the opener rebuilds its tabs (its invokable
// InitTabPropEx, called by name).

#include "FlexGrid.h"

#include <QObject>
#include "Guarded.h"
#include <QString>
#include <memory>

class DbAdo;

class clsPropSet : public QObject
{
    Q_OBJECT
public:
    explicit clsPropSet(QObject *parent = nullptr);

    int ModalResult = 0;
    std::shared_ptr<DbAdo> mDbAdo;  // declared for callers; not set here
    QString mstrCurSysKey;          // declared for callers; not set here
    bool IsChangeColor = false;
    bool IsChangeGrid = false;      // set by every accepted edit
    bool IsChangeShow = false;
    bool IsChangeCmbList = false;

    // Opener (may be null), grid type of the list and the module id.
    void Init(QObject *frmP, int lGridType, int lSoftID = 0);
    // Lays the list out and loads the module's tabs.
    void Load();

    FlexGrid grdPage;
    int GridType() const { return m_gridType; }
    int SoftID() const { return m_softID; }
    QString TableName() const { return m_table; }

    void ClickSqlNo(bool checked);
    // "top", "up", "down", "bottom", "ok", "apply", "cancel" (letter case ignored); true
    // when the window is to close. "set" is the window's own.
    bool ToolbarCommand(const QString &key);
    // Stores the edits (when there were any) in one transaction and asks the opener to
    // rebuild its tabs; false when storing failed (the user was told).
    bool Apply();
    bool Save();

private:
    void onBeforeEdit(int row, int col, bool &cancel);
    void onValidateEdit(int row, int col, bool &cancel);

    Guarded<QObject> m_opener;
    int m_gridType = 0;
    int m_softID = 0;
    int m_chkSqlNo = 0;
    QString m_table;
};
