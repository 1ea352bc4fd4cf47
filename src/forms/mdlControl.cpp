#include "mdlControl.h"

#include "Clock.h"
#include "ComboFill.h"
#include "ControlItems.h"
#include "FieldLayout.h"
#include "FormLists.h"
#include "MsgService.h"
#include "Recordset.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlRecordText.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

namespace
{
const QString kModule = QStringLiteral("mdlControl");
}

QWidget *CreateFromSpec(ControlItems &items, const ControlSpec &spec)
{
    const QRect &r = spec.Twips;
    QWidget *w = items.AddCtrl(spec.Kind, spec.Code, spec.Caption, r.x(), r.y(), r.width(), r.height(), spec.IsMul,
                               spec.DataType, spec.NotNull);
    ControlItem *item = items.ItemOf(w);
    if (!w || !item)
        return w;  // nothing made, or a key already taken: nothing to set up
    if (spec.Locked)
        item->SetLocked(true);
    if (spec.Disabled)
        item->SetEnabled(false);
    if (spec.Password && item->txtBox)
        item->txtBox->setEchoMode(QLineEdit::Password);
    if (item->cmbBox) {
        if (!spec.FirstEntry.isEmpty())
            AddComboItem(*item->cmbBox, spec.FirstEntry);
        if (spec.FillListNow)
            FillFieldList(item->cmbBox, spec.Code, spec.FirstEntry.isEmpty(), 0);
    }
    if (!spec.Tag.isEmpty())
        item->SetTag(spec.Tag);
    if (spec.DaysBeforeToday && item->dtp)
        item->dtp->setDateTime(QDateTime(Clock::Now().date().addDays(-spec.DaysBeforeToday), QTime(0, 0)));
    return w;
}

void InitControls(ControlItems &items, Recordset &rs)
{
    if (rs.Eof())
        return;
    const FormMetrics m = ReadFormMetrics(rs);
    items.RowHeight = m.RowHeight;
    items.ColWidth = m.ColWidth;
    items.SpaceColWidth = m.SpaceColWidth;
    items.SpaceRowHeight = m.SpaceRowHeight;
    items.Rows = 0;
    QList<FieldRow> rows;
    QString error;
    const bool whole = ReadFieldRows(rs, rows, &error);
    const FormLayout layout = LayoutInputForm(m, rows);
    for (const ControlSpec &spec : layout.Specs)
        CreateFromSpec(items, spec);
    items.Rows = layout.Rows;
    if (!whole)
        WriteErrLog(kModule, QStringLiteral("InitControls"), QString(), error);
}

void InitQueryControls(ControlItems &items, Recordset &rs)
{
    if (rs.Eof())
        return;
    const FormMetrics m = ReadFormMetrics(rs);
    QList<QueryColumn> columns;
    QString error;
    const bool whole = ReadQueryColumns(rs, columns, &error);
    for (const ControlSpec &spec : LayoutQueryForm(m, columns))
        CreateFromSpec(items, spec);
    if (!whole)
        WriteErrLog(kModule, QStringLiteral("InitControls"), QString(), error);
}

ControlItem *FirstEmptyRequired(const ControlItems &items, QString *message)
{
    for (int i = 1; i <= items.Count(); ++i) {
        ControlItem *item = items.Item(i);
        if (item->NotNull != 1)
            continue;
        bool empty = false;
        if (item->ControlType == FieldKind::Text)
            empty = Vb::Trim(item->Text()).isEmpty();
        else if (item->ControlType == FieldKind::Combo)
            empty = Vb::Trim(item->Text()).isEmpty() && item->ListIndex() < 0;
        if (!empty)
            continue;
        if (message)
            *message = items.FieldCaption(item->FieldName) + QStringLiteral("不能为空");
        return item;
    }
    return nullptr;
}

bool CheckNotNullCtrls(ControlItems &items)
{
    QString message;
    ControlItem *item = FirstEmptyRequired(items, &message);
    if (!item)
        return true;
    MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
    item->SetFocus();  // a hidden or disabled field keeps the focus where it is
    return false;
}

void CalcNextDateCtrl(ControlItems &items)
{
    ControlItem *start = items.GetItem(QStringLiteral("DateL"));
    ControlItem *unit = items.GetItem(QStringLiteral("PeriodUnit"));
    ControlItem *period = items.GetItem(QStringLiteral("Period"));
    ControlItem *next = items.GetItem(QStringLiteral("DateN"));
    const QString startText = start ? start->Text() : QString();
    const QString interval = unit ? GetDateIntervalCode(unit->Text()) : QString();
    const int count = period ? Vb::CInt(QVariant(Vb::Val(period->Text()))) : 0;
    if (!next || interval.isEmpty() || count < 1 || !Vb::IsDate(startText))
        return;
    const QDateTime d = Vb::DateAdd(interval, count, Vb::CDate(startText));
    next->SetText(d.time() == QTime(0, 0) ? d.date().toString(QString::fromLatin1(Vb::DateFormat)) : Vb::DateText(d));
}

bool FillEmpByCode(ControlItems &items, const QString &code)
{
    if (!gDbAdo || !gDbAdo->IsOpen())
        return false;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select * From RS_Employee Where Code=?"), {code});
    if (!rs || rs->Eof())
        return false;
    if (ControlItem *name = items.GetItem(QStringLiteral("EmpMan")); name && rs->HasField(QStringLiteral("Name")))
        name->SetText(Vb::CStr(rs->Value(QStringLiteral("Name"))));
    if (ControlItem *dept = items.GetItem(QStringLiteral("DepartMent"));
        dept && rs->HasField(QStringLiteral("NewDepartMent")))
        dept->SetText(Vb::CStr(rs->Value(QStringLiteral("NewDepartMent"))));
    return true;
}

bool TreeNodeExists(const QString &key, const TreeCtl *tree)
{
    if (!tree)
        return false;
    const TreeNodes &nodes = tree->Nodes();
    for (int i = 1; i <= nodes.Count(); ++i) {
        TreeNodePtr n = nodes.Item(i);
        if (n && n->Key() == key)
            return true;
    }
    return false;
}
