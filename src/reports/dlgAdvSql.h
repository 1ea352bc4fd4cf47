#pragma once
// The advanced search: one input (or a pair for ranges) per searchable column of a list, and
// on OK a condition the opener appends to its list query's WHERE clause (each part begins
// with " and "). Typed values never enter the text: numbers, dates and texts are bound
// parameters, a fuzzy text a Like pattern with its own wildcards escaped; column names are
// checked identifiers.

#include "Recordset.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class ControlItems;
class ControlItem;
class QCheckBox;
class QWidget;
class DbAdo;

// One generated input as the condition sees it.
struct AdvSqlInput
{
    enum Kind { Text = 0, List = 1, Date = 2 };
    Kind kind = Text;
    QString fieldName;       // Key+"start"/Key+"end" for a range box, else the column key
    QString tag;             // the column key of a range box
    QString text;            // text box / drop-down text
    int listIndex = -1;      // drop-down: the chosen entry, -1 when typed or none
    int itemData = 0;        // drop-down: the chosen entry's item data
    QDate date;              // date picker value
    bool dateTouched = false; // the user changed this picker (or its partner) from its preset
};

struct AdvSqlCond
{
    QString text;
    QVariantList params;
};

// The condition of the inputs, in their order. The opener's fields give each drop-down's
// type; a column the opener's table lacks (or no table) is taken as text.
AdvSqlCond BuildAdvSqlCondition(const QList<AdvSqlInput> &inputs, bool fuzzy, Recordset *openerFields);

class dlgAdvSql : public QDialog
{
    Q_OBJECT

public:
    explicit dlgAdvSql(QWidget *parent = nullptr);
    ~dlgAdvSql() override;

    int mRet = 2;
    QString mstrSqlCont;
    QVariantList mSqlParams;  // the values the condition's "?" take, in order
    int mlngGridType = 0;
    RecordsetPtr mAdoRs;

    void Init(int lngGridType, RecordsetPtr rs, const QString &strTableGroup);
    // Reads the searchable columns and builds their controls; false when none could be read.
    bool LoadControls();
    ControlItems &Items() { return *mCtrlItems; }
    QCheckBox *chkSelType = nullptr;

    // Toolbar commands.
    void OnOK();
    void OnCancel();
    // Loads a drop-down's list the first time it gets the focus.
    void ItemGotFocus(ControlItem &item);
    // A choice in a drop-down, once the controls stand.
    void ItemClick(ControlItem &item);
    // The inputs as they stand.
    QList<AdvSqlInput> Inputs() const;

    // The opener's protocol: the condition (and its parameters) when the user pressed OK.
    static bool Run(QWidget *owner, int gridType, const RecordsetPtr &rs, const QString &tableGroup,
                    QString &condition, QVariantList &params);

protected:
    void done(int r) override;

private:
    void SaveState();

    std::unique_ptr<ControlItems> mCtrlItems;
    std::unique_ptr<class AdvSqlEvents> m_events;
    QString mTableGroup;
    bool m_ready = false;
    bool m_saved = false;
    QWidget *frameParent = nullptr;
    QHash<QString, QDate> m_presets;  // date pickers' values as generated
};
