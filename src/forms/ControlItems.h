#pragma once
// Run-time field controls of generated input forms.
//
// A builder (InitControls, InitQueryControls) asks one ControlItems to create a labelled
// control per field on a host window; each created control is wrapped in a ControlItem that
// knows the field it edits, its kind, whether it is required and multi-line, and reads and
// writes its value the same way for every kind. The collection does no layout of its own:
// positions and sizes are given in twips (the host's logical DPI turns them into pixels).
//
// Kinds (ControlType): -1 label, 0 text box, 1 combo box (editable text), 2 date picker,
// 3 check box, 4 button, 5 picture box (only by wrapping an existing QLabel), 6 up-down.
//
// Keys: with a frame given to SetForm the prefix is the frame's objectName, else empty. For
// a field code C a text box, combo box, check box and date picker are named and keyed
// prefix+C, a button "cmd"+prefix+C, an up-down "upd"+prefix+C, a label "lbl"+prefix+C (in
// the label collection); a multi-line text field takes one of the host's pre-placed boxes
// (SetRemarkTextBox), sets its tag to C and is keyed C. Every one of them has FieldName C.
// Key lookups (Item) ignore letter case; IsExist compares exactly; GetItem / GetLableItem
// find the first item by field name, letter case ignored.
//
// Events reach the host through one ControlItemsEvents object; arguments passed by
// reference (cancel, key codes) go back to the control. Changes made by the program raise
// the same events as the user's (a text set raises Change, a check state or a list choice
// set through the item raises Click), except inside a QuietScope: loading a record into the
// fields runs in one, so a load never triggers the hosts' change handlers.

#include "ControlFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class ControlItems;

namespace FieldKind
{
enum { Label = -1, Text = 0, Combo = 1, Date = 2, Check = 3, Button = 4, Picture = 5, UpDown = 6 };
}

class ControlItem
{
public:
    ControlItem();
    ~ControlItem();
    ControlItem(const ControlItem &) = delete;
    ControlItem &operator=(const ControlItem &) = delete;

    QPointer<QWidget> mCtrl;   // the wrapped control, for every kind
    QString Key;               // key in its collection (see the header comment)
    QString FieldName;         // the field the item edits
    int ControlType = FieldKind::Text;
    bool IsLoadList = false;   // the combo's list has been filled
    int DateType = 0;          // layout data type; 1 on a date picker = date and time
    int NotNull = 0;           // 1 = required
    int IsMul = 0;             // non-zero: multi-line text in a host's pre-placed box

    // Only the field of the item's kind is set (txtBoxMul instead of txtBox for multi-line).
    QPointer<QPlainTextEdit> txtBoxMul;
    QPointer<QLineEdit> txtBox;
    QPointer<QComboBox> cmbBox;
    QPointer<QDateTimeEdit> dtp;
    QPointer<QLabel> picBox;
    QPointer<UpDownControl> updDown;
    QPointer<QCheckBox> chkBox;
    QPointer<QPushButton> cmdButton;

    // Wraps ctl by its class: sets mCtrl, Key (objectName, or the tag of a multi-line box),
    // ControlType, the control field, the owner, and forwards the control's events. IsMul
    // must be set first.
    void Init(QWidget *ctl, ControlItems *parnt);
    ControlItems *Owner() const { return m_owner; }

    // Text: text box (or multi-line box) text; combo edit text; date picker value as
    // "yyyy-MM-dd" (date and time: "yyyy-MM-dd HH:mm:ss"); check state "0", "1" or "2".
    // Writing: a date picker takes only a valid date; a check box the leading number.
    QString Text() const;
    void SetText(const QString &sVal);
    // Value: text box text; combo: nothing (its Text carries the value); date picker its
    // QDateTime; check box its state as a whole number.
    QVariant Value() const;
    void SetValue(const QVariant &v);
    bool Enabled() const;
    void SetEnabled(bool b);
    bool Visible() const;
    void SetVisible(bool b);
    QVariant Tag() const;
    void SetTag(const QVariant &v);
    // Whether the item is a field's own box, holding its value: labels, lookup buttons and a
    // field's up-down buttons carry the field's name but no text of their own.
    bool HoldsValue() const
    {
        return ControlType != FieldKind::Label && ControlType != FieldKind::Button && ControlType != FieldKind::UpDown;
    }
    // Read-only state of text and combo boxes (LockAll).
    void SetLocked(bool b);
    bool Locked() const;
    // Focuses a text (or multi-line) or combo item; false when the control cannot take the
    // focus (hidden, disabled, gone) or the item is of another kind.
    bool SetFocus();
    // Moves the control down by twips (up when negative).
    void MoveStep(int lHeight);
    bool SetContainer(QWidget *frameP);

    // Combo helpers: the selected entry (-1 none) and its item value (0 when none); a
    // selection set here raises Click as a user's choice does.
    int ListIndex() const;
    void SetListIndex(int index);
    int SelectedItemData() const;

    // The stored id and the text shown when a record was loaded into a combo item whose
    // column holds ids (record binding keeps the id when the user did not choose another).
    QVariant LoadedId;
    QString LoadedText;
    // Set by record binding when the control cannot give back the value the record held (a
    // date that is no date or lies before the picker's first day, a time a date picker leaves
    // out, a text in a number column): the value as stored, kept by a save while the control
    // still shows what the load showed (LoadedText). Unshown is set, for the window to say so,
    // when the control cannot show the value at all.
    QVariant KeptValue;
    bool Unshown = false;

private:
    friend class ControlItems;
    void connectEvents();
    void applyTextColour(bool normal);

    ControlItems *m_owner = nullptr;
    std::unique_ptr<QObject> m_relay;  // context of the forwarded events
};

// The host's handlers of the collection's events. Every method has an empty default.
class ControlItemsEvents
{
public:
    virtual ~ControlItemsEvents() = default;
    virtual void Change(ControlItem &) {}
    virtual void Validate(ControlItem &, bool &cancel) { Q_UNUSED(cancel) }
    virtual void Click(ControlItem &) {}
    virtual void GotFocus(ControlItem &) {}
    virtual void LostFocus(ControlItem &) {}
    virtual void KeyDown(ControlItem &, int &keyCode, int &shift) { Q_UNUSED(keyCode) Q_UNUSED(shift) }
    virtual void KeyUp(ControlItem &, int &keyCode, int &shift) { Q_UNUSED(keyCode) Q_UNUSED(shift) }
    virtual void KeyPress(ControlItem &, int &keyAscii) { Q_UNUSED(keyAscii) }
    virtual void UpClick(ControlItem &) {}
    virtual void DownClick(ControlItem &) {}
};

class ControlItems
{
public:
    ControlItems();
    ~ControlItems();
    ControlItems(const ControlItems &) = delete;
    ControlItems &operator=(const ControlItems &) = delete;

    QPointer<QWidget> mForm;
    int RowHeight = 0;       // twips of one layout row; MoveStep scrolls by it
    int ColWidth = 0;        // layout values held for the builders
    int SpaceColWidth = 0;
    int SpaceRowHeight = 0;
    int Rows = 0;            // layout rows placed by the form builder

    void SetEvents(ControlItemsEvents *events) { m_events = events; }
    ControlItemsEvents *Events() const { return m_events; }

    // While one exists, no event reaches the host.
    class QuietScope
    {
    public:
        explicit QuietScope(ControlItems &items) : m_items(items) { ++m_items.m_quiet; }
        ~QuietScope() { --m_items.m_quiet; }
        QuietScope(const QuietScope &) = delete;
        QuietScope &operator=(const QuietScope &) = delete;

    private:
        ControlItems &m_items;
    };
    bool IsQuiet() const { return m_quiet > 0; }

    void SetForm(QWidget *frm, QWidget *frameP = nullptr);
    // Registers the host's pre-placed multi-line boxes in slots 0 to 10 (the rest skipped)
    // and hides them.
    void SetRemarkTextBox(const QList<QPlainTextEdit *> &boxes);
    QPlainTextEdit *txtRemark(int lIndex) const;  // nullptr for an empty slot or out of range
    QWidget *frameParent() const { return m_frame; }
    int RemarkCount() const { return m_remarkCount; }

    // Creates the control of kind iCtrlType for field sCode at a twips rectangle and wraps
    // it; nullptr (and nothing added) when nothing could be created: an unknown kind, a
    // name already on the window, no multi-line box left.
    QWidget *AddCtrl(int iCtrlType, const QString &sCode, const QString &sCaption, int lLeft = 0, int lTop = 0,
                     int lWidth = 0, int lHeight = 0, int IsMul = 0, int lDataType = 0, int lNotNull = 0);
    // Wraps ctrl into the items (Add) or the labels (AddEx), keyed by the item's own Key;
    // nullptr when that key is taken.
    ControlItem *Add(QWidget *ctrl, const QString &sKey, const QString &sFieldName, int lNotNull, int IsMul = 0,
                     int lDateType = 0);
    ControlItem *AddEx(QWidget *ctrl, const QString &sKey, const QString &sFieldName);

    // Create one control without wrapping it (nullptr when the name is taken).
    QLabel *AddLable(const QString &code, const QString &caption, int lLeft, int lTop, int lWidth, int lHeight);
    QWidget *AddTextBox(const QString &code, int lLeft, int lTop, int lWidth, int lHeight, int IsMul = 0);
    QComboBox *AddComboBox(const QString &code, int lLeft, int lTop, int lWidth, int lHeight);
    QCheckBox *AddCheckBox(const QString &code, const QString &caption, int lLeft, int lTop, int lWidth,
                           int lHeight);
    QDateTimeEdit *AddDTP(const QString &code, int lLeft, int lTop, int lWidth, int lHeight, int lDataType);
    QPushButton *AddCommandButton(const QString &code, const QString &caption, int lLeft, int lTop, int lWidth,
                                  int lHeight);
    UpDownControl *AddUpDown(const QString &code, int lLeft, int lTop, int lWidth, int lHeight);

    // By position from 1 or by key (letter case ignored); nullptr when there is none.
    ControlItem *Item(int position) const;
    ControlItem *Item(const QString &key) const;
    int Count() const { return int(m_items.size()); }
    bool IsExist(const QString &sKey) const;
    ControlItem *GetItem(const QString &sFieldName) const;
    ControlItem *GetLableItem(const QString &sFieldName) const;
    // The control of the first item with that field name when it is a text box, combo box,
    // date picker or check box; nullptr otherwise (also for a multi-line item).
    QWidget *GetItemCtrl(const QString &sFieldName) const;
    // The item (or label) wrapping that control; nullptr when none does.
    ControlItem *ItemOf(const QWidget *ctrl) const;
    // The label caption of a field ("" without a label).
    QString LabelCaption(const QString &sFieldName) const;
    // The field's name for messages: its label without the required mark and the colon, or
    // the field name when it has no label.
    QString FieldCaption(const QString &sFieldName) const;

    // False when there is no such item.
    bool Remove(const QString &key);
    bool RemoveCtrl(const QString &key);
    // Removes every created control and label from the window and empties both collections;
    // pre-placed multi-line boxes stay as they are.
    void Clear();
    void ClearText();
    void ClearCombox();
    bool EnalbleAll(bool bEnable);
    bool LockAll(bool Block);
    bool SetContainer(QWidget *frameP);
    bool MoveStep(int lStep);

    // Iteration visits the items in order of creation (labels not included).
    struct Iter
    {
        std::vector<std::unique_ptr<ControlItem>>::const_iterator it;
        ControlItem &operator*() const { return **it; }
        ControlItem *operator->() const { return it->get(); }
        Iter &operator++() { ++it; return *this; }
        bool operator!=(const Iter &o) const { return it != o.it; }
    };
    Iter begin() const { return {m_items.begin()}; }
    Iter end() const { return {m_items.end()}; }

    // The text field holding the focus, typed into since it was last left, validated as if
    // it were left now: a command that takes the form (OK, save) counts an edit in progress
    // as typed, and what leaving the field works out from it. False when the validation
    // refused it (the focus stays there, the command is not run).
    bool ValidateEditInProgress();

    // Raised by the items; nothing while quiet or without handlers.
    void RaiseChange(ControlItem &item);
    void RaiseValidate(ControlItem &item, bool &cancel);
    void RaiseClick(ControlItem &item);
    void RaiseGotFocus(ControlItem &item);
    void RaiseLostFocus(ControlItem &item);
    void RaiseKeyDown(ControlItem &item, int &keyCode, int &shift);
    void RaiseKeyUp(ControlItem &item, int &keyCode, int &shift);
    void RaiseKeyPress(ControlItem &item, int &keyAscii);
    void RaiseUpClick(ControlItem &item);
    void RaiseDownClick(ControlItem &item);

private:
    QWidget *host() const;
    bool nameTaken(const QString &name) const;
    void placeInFrame(QWidget *w) const;
    ControlItem *wrap(std::vector<std::unique_ptr<ControlItem>> &list, QWidget *ctrl, const QString &fieldName,
                      int notNull, int isMul, int dateType);
    static ControlItem *findKey(const std::vector<std::unique_ptr<ControlItem>> &list, const QString &key);
    static ControlItem *findField(const std::vector<std::unique_ptr<ControlItem>> &list, const QString &name);
    QPlainTextEdit *takeRemarkBox(const QString &code, int lLeft, int lTop, int lWidth, int lHeight);

    std::vector<std::unique_ptr<ControlItem>> m_items;
    std::vector<std::unique_ptr<ControlItem>> m_labels;
    QPointer<QWidget> m_frame;
    QList<QPointer<QPlainTextEdit>> m_remarks;  // 11 slots
    int m_remarkCount = 0;
    int m_quiet = 0;
    ControlItemsEvents *m_events = nullptr;
};
