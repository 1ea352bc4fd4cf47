/*
 * Builds a form from field rows of the configuration database and relays its events to a host.
 * Both builders open their rows and hand them to build, which clears the old form, creates the
 * controls and sizes the panel to them. The panel is the event receiver of its own field
 * collection: a handler runs the shared rule, where there is one, and then calls the host's
 * handler if one is set. Clearing replaces the collection, so a reference taken from Items() must
 * not be kept across a build or ClearFields.
 */
#include "FormPanel.h"

#include "ControlFactory.h"
#include "mdlControl.h"
#include "mdlCtrlLookup.h"

#include <QPlainTextEdit>

namespace
{
// Every field column (one of them is named NotNull, which SQL reads as an operator when it
// is spelt out) and the layout values of the form.
const char *kFieldColumns = "F.*, L.lblWidth, L.ColWidth, L.RowHeight, L.SpaceColWidth, L.SpaceRowHeight";
}

RecordsetPtr OpenDocumentFieldRows(DbAdo &config, int docType)
{
    // The inner join repeats the layout values on each field row. It also means that fields whose
    // type has no row in DBTblList yield nothing.
    return config.OpenRecordsetParams(QStringLiteral("Select ") + QString::fromLatin1(kFieldColumns)
                                          + QStringLiteral(" From DBTblField AS F INNER JOIN DBTblList AS L ON F.ObjID = L.ID"
                                                           " Where F.ObjID=? Order By F.Row, F.Col"),
                                      {docType});
}

RecordsetPtr OpenBillHeaderFieldRows(DbAdo &config, int orderType)
{
    return config.OpenRecordsetParams(
        QStringLiteral("Select * From OrderListField Where ObjID=? Order By Row, Col"), {orderType});
}

FormPanel::FormPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormPanel"));
    // The boxes are made once and reused by later builds. They start hidden, which also keeps
    // unused ones out of the size worked out in build.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("txtRemark%1").arg(i));
        box->hide();
        m_remarks.append(box);
    }
    newItems();
}

FormPanel::~FormPanel()
{
    // The wrappers go before the widgets they watch.
    m_items.reset();
}

void FormPanel::newItems()
{
    // A new collection knows neither form, boxes nor receiver, so all three are handed over each
    // time, before InitControls adds fields.
    m_items = std::make_unique<ControlItems>();
    m_items->SetForm(this);
    m_items->SetRemarkTextBox(m_remarks);
    m_items->SetEvents(this);
}

void FormPanel::ClearFields()
{
    m_items->Clear();
    for (QPlainTextEdit *b : m_remarks) {
        b->clear();
        b->hide();
    }
    newItems();
}

bool FormPanel::build(RecordsetPtr rs, const QString &what, QString *error)
{
    // Clearing comes first, so a failed build leaves an empty panel and not the previous form.
    ClearFields();
    if (!rs || rs->Eof()) {
        if (error)
            *error = QStringLiteral("找不到%1的字段设置").arg(what);
        return false;
    }
    InitControls(*m_items, *rs);
    // Large enough for every field.
    QRect extent;
    // isHidden, not isVisible: before the panel itself is shown, none of its children counts as
    // visible, and the extent would stay empty.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            extent = extent.united(w->geometry());
    // QRect::right() is left + width - 1: a rightmost field at x 10, 100 wide, gives 109 and a
    // minimum width of 117.
    setMinimumSize(extent.right() + 8, extent.bottom() + 8);
    return true;
}

bool FormPanel::BuildDocumentForm(DbAdo &config, int docType, QString *error)
{
    return build(OpenDocumentFieldRows(config, docType), QStringLiteral("资料类型 %1 ").arg(docType), error);
}

bool FormPanel::BuildBillHeader(DbAdo &config, int orderType, QString *error)
{
    return build(OpenBillHeaderFieldRows(config, orderType), QStringLiteral("单据类型 %1 ").arg(orderType), error);
}

void FormPanel::Change(ControlItem &i)
{
    if (m_outer)
        m_outer->Change(i);
}

void FormPanel::Validate(ControlItem &i, bool &cancel)
{
    // cancel is passed on by reference, so the host's decision reaches the caller; without a host
    // it stays as it came.
    if (m_outer)
        m_outer->Validate(i, cancel);
}

void FormPanel::Click(ControlItem &i)
{
    // Only buttons are left to a host that answers them itself; clicks on other field kinds still
    // run the shared rules.
    if (!(m_ownButtons && i.ControlType == FieldKind::Button))
        CtrlItems_Click(*m_items, i);
    if (m_outer)
        m_outer->Click(i);
}

void FormPanel::GotFocus(ControlItem &i)
{
    InitCtrlLists(*m_items, i, m_objType);
    if (m_outer)
        m_outer->GotFocus(i);
}

void FormPanel::LostFocus(ControlItem &i)
{
    if (m_outer)
        m_outer->LostFocus(i);
}

void FormPanel::KeyDown(ControlItem &i, int &keyCode, int &shift)
{
    if (m_outer)
        m_outer->KeyDown(i, keyCode, shift);
}

void FormPanel::KeyUp(ControlItem &i, int &keyCode, int &shift)
{
    if (m_outer)
        m_outer->KeyUp(i, keyCode, shift);
}

void FormPanel::KeyPress(ControlItem &i, int &keyAscii)
{
    if (m_outer)
        m_outer->KeyPress(i, keyAscii);
}

void FormPanel::UpClick(ControlItem &i)
{
    if (m_outer)
        m_outer->UpClick(i);
}

void FormPanel::DownClick(ControlItem &i)
{
    if (m_outer)
        m_outer->DownClick(i);
}
