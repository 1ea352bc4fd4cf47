#pragma once
// The property pane of a module window: the tab pages that show what belongs to the current
// record (child rows, bills, contacts, remark, attachments, a text summary). The document
// window and the object picker window both show one; what the pane needs of its window is
// the PropertyHost below, so that one page loader serves both.

#include "mdlDoc.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class DbAdo;
class clsOrder;

class PropertyHost
{
public:
    virtual ~PropertyHost() = default;
    // Module id (SoftID) of the window; the picker passes its row id.
    virtual int HostSoftID() const = 0;
    // "frmDocument" or "dlgCustomer": the prefix of option and pane-size names.
    virtual QString HostWindowName() const = 0;
    // Configuration values of the window: main table, view, grid type of the record list and
    // the table of the property-tab definitions ("TabPropInfo").
    virtual QString HostTableName() const = 0;
    virtual QString HostViewName() const = 0;
    virtual int HostGridType() const = 0;
    virtual QString HostTabPropInfo() const = 0;
    // Command id the window was opened for (right id of its record commands).
    virtual int HostMsgID() const = 0;
    // ID of the current record of the list; 0 or less when no row is current.
    virtual int HostCurrentID() const = 0;
    // The window's connection (the account set).
    virtual DbAdo *HostDb() const = 0;
    // The window's widget: owner of dialogs and message boxes.
    virtual QWidget *HostWidget() = 0;
    // The current record changed through a page (a picture set, a total rewritten): the
    // window re-reads its list row.
    virtual void HostRecordChanged() = 0;
};

class PropertyPane : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyPane(PropertyHost &host, QWidget *parent = nullptr);
    ~PropertyPane() override;

    // Reads the module's tab definitions and builds the tab strips; once, after the window's
    // configuration values are set.
    void InitProp();
    // Loads the current page for the host's current record (after the list moved).
    void LoadPropData();
    // A command of the page tool bars or menus that reached the window's command entry;
    // true when the pane handled it.
    bool WinCmdMsg(int iMsgID, const QVariant &wParam = QVariant(), const QVariant &lParam = QVariant());
    // A bill saved by a bill window this pane opened: message id 2 adds a property row, any
    // other id rewrites the current one.
    void LoadOrderToGridByRow(clsOrder *order, int msgId);
    // The pages that hold rows of the current record (for deleting records).
    QList<PropTab> PropTabs() const;
    // Unsaved edits on a page (the remark text); SavePending writes them, false when it failed
    // (the reason went to the user).
    bool HasPendingEdits() const;
    bool SavePending();
    // Stores pane sizes and column widths (at closing).
    void SaveSettings();

private:
    PropertyHost &mHost;
};
