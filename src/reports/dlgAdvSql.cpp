/*
 * Asks for search values in controls generated from the column settings of a list, and turns them
 * into a condition with its parameters. Run is the whole course: Init stores the job, LoadControls
 * builds the controls and remembers the date presets, and exec waits for the user. OnOK then takes
 * a snapshot through Inputs and hands it to BuildAdvSqlCondition, which needs no window. Events
 * from the controls come back through AdvSqlEvents to fill drop-downs on demand. mRet is 1 only
 * after OK, and done clears the result on any other way out.
 */
#include "dlgAdvSql.h"

#include "ComboFill.h"
#include "ControlItems.h"
#include "FieldKinds.h"
#include "SqlDialect.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "mdlControl.h"
#include "mdlCtrlLookup.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace
{
const QString kWin = QStringLiteral("dlgAdvSql");

bool EndsWith(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}
}

// A part with a "?" appends its value in the same step, so the parameters stay in the order of the
// marks. Inputs that set no limit are skipped, and with none left the text is empty. The fuzzy
// switch affects only drop-downs compared as text.
AdvSqlCond BuildAdvSqlCondition(const QList<AdvSqlInput> &inputs, bool fuzzy, Recordset *openerFields)
{
    AdvSqlCond c;
    for (const AdvSqlInput &in : inputs) {
        if (in.kind == AdvSqlInput::Text || in.kind == AdvSqlInput::Date) {
            // For a range box the suffix of fieldName tells which bound it is, while the tag names
            // the column to compare.
            const bool isEnd = EndsWith(in.fieldName, "end");
            const bool isStart = EndsWith(in.fieldName, "start");
            // A column name becomes part of the text and cannot be bound, so an input whose name
            // SqlName rejects is dropped.
            const std::optional<SqlName> key = SqlName::Make(in.tag);
            if (!key || (!isEnd && !isStart))
                continue;
            if (in.kind == AdvSqlInput::Text) {
                if (in.text.trimmed().isEmpty())
                    continue;
                const double v = Vb::Val(in.text);
                if (!std::isfinite(v))
                    continue;
                // Number bounds are inclusive: 10 and 20 in a pair give >=? and <=? with the
                // parameters 10 and 20. If one box is empty, the other still limits its side.
                c.text += QStringLiteral(" and ") + key->text() + (isEnd ? QStringLiteral("<=?") : QStringLiteral(">=?"));
                c.params << v;
            } else {
                // A pair the user left at its presets sets no limit; a chosen end day counts
                // whole: the bound is the next day's start.
                if (!in.dateTouched || !in.date.isValid())
                    continue;
                // The end is exclusive because it was moved on by a day: choosing the 30th binds
                // the 31st at 00:00, so a record from the 30th at 18:00 is still found.
                c.text += QStringLiteral(" and ") + key->text() + (isEnd ? QStringLiteral("<?") : QStringLiteral(">=?"));
                c.params << QDateTime(isEnd ? in.date.addDays(1) : in.date, QTime(0, 0, 0));
            }
            continue;
        }
        // This is the entry for "all" that ItemGotFocus puts at the head of a list; it sets no
        // limit.
        if (in.text == QStringLiteral("所有"))
            continue;
        const std::optional<SqlName> field = SqlName::Make(in.fieldName);
        if (!field)
            continue;
        // Without a recordset the index stays -1 and the column is compared as text.
        const int idx = openerFields ? openerFields->FieldIndex(in.fieldName) : -1;
        if (idx >= 0 && IsNumberField(openerFields->FieldType(idx))) {
            // A number column is compared with the entry's item data, not with its caption, so
            // text that matches no entry has no value to bind and sets no limit.
            if (in.listIndex < 0)
                continue;
            c.text += QStringLiteral(" and ") + field->text() + QStringLiteral("=?");
            c.params << in.itemData;
            continue;
        }
        if (in.text.isEmpty())
            continue;
        if (fuzzy) {
            c.text += QStringLiteral(" and ") + field->text() + QStringLiteral(" like '%") + SqlLikeEscape(in.text) +
                      QStringLiteral("%'");
        } else {
            c.text += QStringLiteral(" and ") + field->text() + QStringLiteral("=?");
            c.params << in.text;
        }
    }
    return c;
}

class AdvSqlEvents : public ControlItemsEvents
{
public:
    // The dialog owns this object and is held as a plain pointer.
    explicit AdvSqlEvents(dlgAdvSql *dlg) : m_dlg(dlg) {}
    void Click(ControlItem &item) override { m_dlg->ItemClick(item); }
    void GotFocus(ControlItem &item) override { m_dlg->ItemGotFocus(item); }

private:
    dlgAdvSql *m_dlg;
};

dlgAdvSql::dlgAdvSql(QWidget *parent)
    : QDialog(parent), mCtrlItems(std::make_unique<ControlItems>()), m_events(std::make_unique<AdvSqlEvents>(this))
{
    setObjectName(kWin);
    setWindowTitle(QStringLiteral("高级查询"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrTop"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *ok = bar->addAction(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setToolTip(QStringLiteral("确定操作"));
    connect(ok, &QAction::triggered, this, &dlgAdvSql::OnOK);
    QAction *cancel = bar->addAction(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("取消操作"));
    connect(cancel, &QAction::triggered, this, &dlgAdvSql::OnCancel);
    layout->addWidget(bar);
    chkSelType = new QCheckBox(QStringLiteral("模糊查询"), this);
    chkSelType->setObjectName(QStringLiteral("chkSelType"));
    layout->addWidget(chkSelType);
    auto *scroll = new QScrollArea(this);
    frameParent = new QWidget(scroll);
    frameParent->setObjectName(QStringLiteral("frameParent"));
    scroll->setWidget(frameParent);
    // The frame keeps its own size, so the area scrolls when there are more controls than fit;
    // LoadControls sizes the frame once they exist.
    scroll->setWidgetResizable(false);
    layout->addWidget(scroll, 1);
    resize(560, 420);
    mCtrlItems->SetEvents(m_events.get());
}

// Defined here because the header only forward-declares ControlItems and AdvSqlEvents, and
// unique_ptr needs the full types to delete them.
dlgAdvSql::~dlgAdvSql() = default;

// Must run before LoadControls, which selects the columns by mlngGridType. The result starts as
// cancelled and empty.
void dlgAdvSql::Init(int lngGridType, RecordsetPtr rs, const QString &strTableGroup)
{
    mlngGridType = lngGridType;
    mAdoRs = std::move(rs);
    mTableGroup = strTableGroup;
    mRet = 2;
    mstrSqlCont.clear();
    mSqlParams.clear();
    m_ready = false;
}

// Replaces earlier controls and presets. The result tells whether the column query opened, so it
// is true even when the query has no rows; the window's state is restored either way.
bool dlgAdvSql::LoadControls()
{
    m_ready = false;
    mCtrlItems->Clear();
    m_presets.clear();
    bool ok = false;
    if (gDbSys) {
        RecordsetPtr rs = gDbSys->OpenRecordset(
            QStringLiteral("Select G.[Key], G.Caption As Title, G.DataType, L.lblWidth, L.ColWidth, L.RowHeight, "
                           "L.SpaceColWidth, L.SpaceRowHeight From GridDisp AS G INNER JOIN DBTblList AS L ON "
                           "G.GridType = L.GridType Where G.GridType=") +
            QString::number(mlngGridType) + QStringLiteral(" And G.SQLFlag=1 Order By G.OrderNo"));
        if (!rs) {
            WriteErrLog(this, QStringLiteral("InitDynamicControl"), QString(), gDbSys->LastError());
        } else {
            ok = true;
            if (!rs->Eof()) {
                mCtrlItems->SetForm(this, frameParent);
                QList<QPlainTextEdit *> boxes;
                for (int i = 0; i < 3; ++i) {
                    auto *box = new QPlainTextEdit(frameParent);
                    box->setObjectName(QStringLiteral("txtRemark%1").arg(i));
                    boxes << box;
                }
                mCtrlItems->SetRemarkTextBox(boxes);
                ControlItems::QuietScope quiet(*mCtrlItems);
                InitQueryControls(*mCtrlItems, *rs);
            }
        }
    }
    // Items count from 1. The dates are recorded before the user can change them, which lets
    // Inputs tell a chosen date from a preset.
    for (int i = 1; i <= mCtrlItems->Count(); ++i) {
        ControlItem *item = mCtrlItems->Item(i);
        if (item->ControlType == FieldKind::Date && item->dtp)
            m_presets.insert(item->Key.toLower(), item->dtp->date());
    }
    // Needed because the scroll area does not resize the frame itself.
    frameParent->adjustSize();
    // The window position is stored per grid type, but the fuzzy setting under one key shared by
    // them all.
    LoadFormPosEx(this, QString::number(mlngGridType));
    chkSelType->setChecked(ReadSetting(kWin + QStringLiteral("chkSelType"), 0).toInt() == 1);
    m_saved = false;
    // Set last, so clicks raised while the controls are built or restored are ignored by
    // ItemClick.
    m_ready = true;
    return ok;
}

// Works in two passes, because a picker has to know whether its partner was moved, and the partner
// may come later in the list.
QList<AdvSqlInput> dlgAdvSql::Inputs() const
{
    QList<AdvSqlInput> list;
    // Which range columns the user moved a picker of.
    QSet<QString> touched;
    for (int i = 1; i <= mCtrlItems->Count(); ++i) {
        ControlItem *item = mCtrlItems->Item(i);
        // Presets are looked up by the picker's own key, but the column tag is what gets marked.
        // Moving only the start therefore makes the untouched end count as well. A date moved back
        // to its preset counts as untouched.
        if (item->ControlType == FieldKind::Date && item->dtp &&
            item->dtp->date() != m_presets.value(item->Key.toLower()))
            touched.insert(item->Tag().toString().toLower());
    }
    for (int i = 1; i <= mCtrlItems->Count(); ++i) {
        ControlItem *item = mCtrlItems->Item(i);
        AdvSqlInput in;
        in.fieldName = item->FieldName.isEmpty() ? item->Key : item->FieldName;
        in.tag = item->Tag().toString();
        if (item->ControlType == FieldKind::Text) {
            in.kind = AdvSqlInput::Text;
            in.text = item->Text();
        } else if (item->ControlType == FieldKind::Date) {
            in.kind = AdvSqlInput::Date;
            in.date = item->dtp ? item->dtp->date() : QDate();
            in.dateTouched = touched.contains(in.tag.toLower());
        } else if (item->ControlType == FieldKind::Combo) {
            in.kind = AdvSqlInput::List;
            in.text = item->Text();
            in.listIndex = item->ListIndex();
            in.itemData = item->SelectedItemData();
            // A typed text that matches an entry is that entry.
            if (in.listIndex < 0 && item->cmbBox) {
                // Typing an entry's text without picking it leaves no index; looking it up
                // supplies the item data that a number column needs.
                const int found = item->cmbBox->findText(in.text);
                if (found >= 0) {
                    in.listIndex = found;
                    in.itemData = item->cmbBox->itemData(found).toInt();
                }
            }
        } else {
            // Other kinds of control contribute nothing to the condition.
            continue;
        }
        list << in;
    }
    return list;
}

// The result is stored before accept(), which ends in done() and closes the dialog.
void dlgAdvSql::OnOK()
{
    mRet = 1;
    const AdvSqlCond c = BuildAdvSqlCondition(Inputs(), chkSelType->isChecked(), mAdoRs.get());
    mstrSqlCont = c.text;
    mSqlParams = c.params;
    accept();
}

void dlgAdvSql::OnCancel()
{
    mRet = 2;
    reject();
}

// OK, Cancel, Escape and the window's close button all end here. The state is saved before
// QDialog::done hides the window.
void dlgAdvSql::done(int r)
{
    if (r != QDialog::Accepted) {
        mRet = 2;
        mstrSqlCont.clear();
        mSqlParams.clear();
    }
    SaveState();
    QDialog::done(r);
}

void dlgAdvSql::SaveState()
{
    // Saves once per LoadControls, which resets the flag.
    if (m_saved)
        return;
    m_saved = true;
    SaveFormPosEx(this, QString::number(mlngGridType));
    WriteSetting(kWin + QStringLiteral("chkSelType"), chkSelType->isChecked() ? 1 : 0);
}

void dlgAdvSql::ItemClick(ControlItem &item)
{
    if (!m_ready || item.ControlType != FieldKind::Combo)
        return;
    CtrlItems_Click(*mCtrlItems, item);
}

// There are three ways to fill a list: groupid from the opener's group table, country and province
// through InitCtrlLists at each focus, and other columns once through LoadCmbList. corpcity is
// left alone here.
void dlgAdvSql::ItemGotFocus(ControlItem &item)
{
    if (item.ControlType != FieldKind::Combo || !item.cmbBox)
        return;
    const QString name = item.FieldName.toLower();
    if (name == QLatin1String("groupid")) {
        if (item.IsLoadList || mTableGroup.isEmpty() || !gDbAdo)
            return;
        // Marked before the query runs, so a failed load is not tried again at the next focus.
        item.IsLoadList = true;
        const std::optional<SqlName> table = SqlName::Make(mTableGroup);
        if (!table)
            return;
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From ") + table->text() +
                                                QStringLiteral("  Order By OrderNo"));
        // The ID goes in as item data, the value the condition binds when the column is numeric. A
        // null recordset simply adds nothing.
        for (; rs && !rs->Eof(); rs->MoveNext())
            item.cmbBox->addItem(rs->Value(QStringLiteral("Name")).toString(), rs->Value(QStringLiteral("ID")).toInt());
        return;
    }
    if (name == QLatin1String("corpcountry") || name == QLatin1String("corpprovince")) {
        InitCtrlLists(*mCtrlItems, item, 0);
        return;
    }
    if (name == QLatin1String("corpcity") || item.IsLoadList)
        return;
    item.IsLoadList = true;
    // Clearing the list would lose what the user typed, so the text is kept and then selected
    // again if the new list has it.
    const QString typed = item.cmbBox->currentText();
    item.cmbBox->clear();
    item.cmbBox->addItem(QStringLiteral("所有"));
    LoadCmbList(item.cmbBox, name, false);
    item.cmbBox->setCurrentIndex(item.cmbBox->findText(typed));
    // Has to come after setCurrentIndex, since setting -1 empties the edit field.
    if (item.cmbBox->currentIndex() < 0)
        item.cmbBox->setEditText(typed);
}

// Returns false on cancel and leaves condition and params as they were. True with an empty
// condition means the user pressed OK without setting a limit. The result of LoadControls is not
// used, so the window opens even when no column could be read.
bool dlgAdvSql::Run(QWidget *owner, int gridType, const RecordsetPtr &rs, const QString &tableGroup,
                    QString &condition, QVariantList &params)
{
    dlgAdvSql dlg(owner);
    dlg.Init(gridType, rs, tableGroup);
    dlg.LoadControls();
    dlg.exec();
    if (dlg.mRet != 1)
        return false;
    condition = dlg.mstrSqlCont;
    params = dlg.mSqlParams;
    return true;
}
