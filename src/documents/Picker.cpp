#include "Picker.h"

#include "FormHosts.h"
#include "FrontdeskNavPickers.h"
#include "TechnicianState.h"
#include "frmDocument.h"

#include <QTimer>
#include <QWidget>

frmDocument *NewPicker(QObject *opener, const PickerRequest &r, QString *error)
{
    auto *w = new frmDocument(QStringLiteral("dlgCustomer"));
    w->setProperty("listTable", r.extended ? r.listTable : QString());
    DocWindow &d = w->Logic();
    if (r.extended)
        d.InitEx(r.listType, r.listTable, opener);
    else
        d.Init(r.listType, opener);
    if (d.TableName.isEmpty()) {
        delete w;
        if (error)
            *error = QStringLiteral("没有列表定义（") + QString::number(r.listType) + QStringLiteral("）");
        return nullptr;
    }
    if (r.hideToolBar)
        d.SetHideToolBar(1);
    d.SetPickRecordCommands(r.recordCommands);
    if (r.hideProp)
        d.SetShowProp(false);
    if (r.showNav)
        d.SetShowNav(true);
    if (r.loadAll)
        d.SetLoadAll(1);
    if (r.msgId)
        d.SetMsgID(r.msgId);
    if (!r.condition.trimmed().isEmpty())
        d.SetSqlCont(r.condition);
    d.SetMulInsert(r.mulInsert);
    return w;
}

OpenResult OpenPicker(QObject *opener, const PickerRequest &r)
{
    QString error;
    frmDocument *w = NewPicker(opener, r, &error);
    if (!w)
        return OpenResult::Fail(error);
    ExecDocumentModal(w);
    return OpenResult{};
}

namespace
{
// The opener of the technician list: the pick goes on to the service line.
class TechnicianTaker : public QObject
{
    Q_OBJECT
public:
    std::function<void(const QString &, const QString &, const QVariant &)> onPick;
    Q_INVOKABLE void InsertMtlEx(const QString &code, const QString &name, const QString &orderNo)
    {
        if (onPick)
            onPick(code, name, orderNo);
    }
};

void pick(QWidget *host, const PickerRequest &r)
{
    ReportOpenResult(OpenPicker(host, r), 0, QString(), QStringLiteral("dlgCustomer"));
}

PickerRequest listOf(int listType, int multi, bool hideToolBar, bool hideProp)
{
    PickerRequest r;
    r.listType = listType;
    r.mulInsert = multi;
    r.hideToolBar = hideToolBar;
    r.hideProp = hideProp;
    return r;
}
PickerRequest withRecordCommands(PickerRequest r)
{
    r.recordCommands = true;
    return r;
}
}  // namespace

void PickTechnician(QWidget *owner, const std::function<void(const QString &, const QString &, const QVariant &)> &onPick)
{
    Q_UNUSED(owner)
    TechnicianTaker taker;
    taker.onPick = onPick;
    PickerRequest r;
    r.listType = 262;
    r.extended = true;
    r.showNav = true;
    r.loadAll = true;
    r.hideProp = true;
    QString error;
    frmDocument *w = NewPicker(&taker, r, &error);
    if (!w) {
        ReportOpenResult(OpenResult::Fail(error), 0, QString(), QStringLiteral("dlgCustomer"));
        return;
    }
    // The rotation: whose turn it is comes first.
    w->Logic().SetListOrder(QStringLiteral(" Order By OrderNo, Code"));
    // The cashier starts at the next idle technician in turn (the list is loaded once shown).
    QTimer::singleShot(0, w, [w] {
        FlexGrid &g = w->Logic().grdPage;
        const int state = g.ColIndex(QStringLiteral("JSState"));
        for (int row = g.FixedRows(); state >= 0 && row < g.Rows(); ++row)
            if (IsTechnicianIdle(g.TextMatrix(row, state))) {
                g.SetRow(row);
                g.ShowCell(row, 0);
                return;
            }
    });
    ExecDocumentModal(w);
}

void RegisterPickerServices()
{
    SetTechnicianPicker(PickTechnician);
    FormServices &fs = gFormServices();
    // A supplier or customer not yet in the list is added from the picker itself, under the
    // list's rights, and picked at once.
    fs.PickVender = [](QWidget *host, int multi) { pick(host, withRecordCommands(listOf(1, multi, true, true))); };
    fs.PickCustomer = [](QWidget *host, int multi) { pick(host, withRecordCommands(listOf(2, multi, true, true))); };
    fs.PickEmployee = [](QWidget *host, int multi) { pick(host, listOf(7, multi, false, true)); };
    fs.PickObjects = [](QWidget *host, int listType, int multi, const QString &condition) {
        // Rows picked into a detail grid come from a bare list; a single lookup shows the
        // module's list as it is. The operators (80) are a list definition, not a module.
        PickerRequest r = listOf(listType, multi, multi != 0, multi != 0);
        r.condition = condition;
        if (listType == 80) {
            // The operators, not their groups; the operator management's rights govern the
            // list, and an operator has no property pages.
            r.extended = true;
            r.hideToolBar = true;
            r.hideProp = true;
            r.msgId = 1073;
            if (r.condition.trimmed().isEmpty())
                r.condition = QStringLiteral("IsGroup=0");
        }
        pick(host, r);
    };
    // Contracts come from the contract module; the host knows which field asked.
    fs.PickContract = [](QWidget *host, const QString &) { pick(host, listOf(4, 0, true, true)); };
}

#include "Picker.moc"
