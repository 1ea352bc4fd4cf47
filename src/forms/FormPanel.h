#pragma once
// A panel that holds one generated form: its field collection, the three pre-placed
// multi-line boxes ("txtRemark0" to "txtRemark2"), and the shared field behaviour (a
// drop-down fills its list when it first gets the focus; choices, check boxes and lookup
// buttons run the field rules). Windows that show a record (document and picker windows, the
// bill window's header, the front desk's guest data) put one of these where the fields go
// and hand their own handlers to SetEvents: every event reaches them after the shared rules.

#include "ControlItems.h"
#include "DbAdo.h"

#include <QWidget>

class FormPanel : public QWidget, private ControlItemsEvents
{
    Q_OBJECT
public:
    explicit FormPanel(QWidget *parent = nullptr);
    ~FormPanel() override;

    ControlItems &Items() { return *m_items; }
    // The host's handlers, called after the shared rules; nullptr for none.
    void SetEvents(ControlItemsEvents *events) { m_outer = events; }
    // The object type handed to the drop-down lists of fields without a rule of their own.
    void SetObjType(int objType) { m_objType = objType; }
    // The host answers its lookup buttons itself (the shared button rules would open a
    // second picker before it); it may still call CtrlItems_Click for the others.
    void SetOwnButtons(bool own) { m_ownButtons = own; }

    // Builds the input form of a document table (DBTblList / DBTblField) or the header of a
    // bill type (OrderListField) from the configuration database, replacing what was there.
    // False (and *error) when the definition has no fields or cannot be read.
    bool BuildDocumentForm(DbAdo &config, int docType, QString *error = nullptr);
    bool BuildBillHeader(DbAdo &config, int orderType, QString *error = nullptr);
    // Removes the fields (the multi-line boxes are hidden and emptied for the next build).
    void ClearFields();

private:
    bool build(RecordsetPtr rs, const QString &what, QString *error);
    void Change(ControlItem &i) override;
    void Validate(ControlItem &i, bool &cancel) override;
    void Click(ControlItem &i) override;
    void GotFocus(ControlItem &i) override;
    void LostFocus(ControlItem &i) override;
    void KeyDown(ControlItem &i, int &keyCode, int &shift) override;
    void KeyUp(ControlItem &i, int &keyCode, int &shift) override;
    void KeyPress(ControlItem &i, int &keyAscii) override;
    void UpClick(ControlItem &i) override;
    void DownClick(ControlItem &i) override;

    void newItems();

    std::unique_ptr<ControlItems> m_items;
    QList<QPlainTextEdit *> m_remarks;
    ControlItemsEvents *m_outer = nullptr;
    int m_objType = 0;
    bool m_ownButtons = false;
};

// The field layout rows of a document table / a bill type, ordered by Row, Col, with the
// layout values on every row; nothing when the query fails.
RecordsetPtr OpenDocumentFieldRows(DbAdo &config, int docType);
RecordsetPtr OpenBillHeaderFieldRows(DbAdo &config, int orderType);
