#include "Picker.h"

#include "FormHosts.h"
#include "frmDocument.h"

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
}  // namespace

void RegisterPickerServices()
{
    FormServices &fs = gFormServices();
    fs.PickVender = [](QWidget *host, int multi) { pick(host, listOf(1, multi, true, true)); };
    fs.PickCustomer = [](QWidget *host, int multi) { pick(host, listOf(2, multi, true, true)); };
    fs.PickEmployee = [](QWidget *host, int multi) { pick(host, listOf(7, multi, false, true)); };
    fs.PickObjects = [](QWidget *host, int listType, int multi, const QString &condition) {
        PickerRequest r = listOf(listType, multi, true, true);
        r.condition = condition;
        pick(host, r);
    };
    // Contracts come from the contract module; the host knows which field asked.
    fs.PickContract = [](QWidget *host, const QString &) { pick(host, listOf(4, 0, true, true)); };
}
