/*
 * Wraps the field widgets of a form in items and turns their Qt signals and events into one set of
 * events for the form. AddCtrl has ControlFactory make a widget, or takes a pre-placed remark box,
 * and wrap gives it a ControlItem whose relay reports to the collection's Raise methods; these
 * pass the event on unless no receiver is set or the collection is quiet. Fields and labels live
 * in two lists and are paired by FieldName. SetForm must run before widgets are made, since they
 * need a parent. Dropping a wrapper leaves its widget alive; RemoveCtrl and Clear also delete the
 * widgets.
 */
#include "ControlItems.h"

#include "ControlFactory.h"
#include "FlexGridViewInput.h"
#include "FormLists.h"
#include "VbRuntime.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace
{
// Size of the remark box list, set once in the constructor; the index checks below rely on it.
const int kRemarkSlots = 11;

// Turns the wrapped control's events into the collection's events of its item.
class ItemRelay : public QObject
{
public:
    // The item owns its relay, so the raw pointer stays good as long as the relay lives.
    explicit ItemRelay(ControlItem *item) : m_item(item) {}

    // Returning true keeps the event from the widget. Only a key press can end that way; the other
    // events are reported and then handled by the widget as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        ControlItems *owner = m_item->Owner();
        if (!owner)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(*owner, static_cast<QKeyEvent *>(event), watched);
        case QEvent::KeyRelease:
            if (m_item->ControlType == FieldKind::Text) {
                auto *k = static_cast<QKeyEvent *>(event);
                // The handler gets local copies, so changing them on a key release has no effect.
                int code = VbInput::KeyCode(k->key(), k->modifiers());
                int shift = VbInput::Shift(k->modifiers());
                owner->RaiseKeyUp(*m_item, code, shift);
            }
            return false;
        case QEvent::FocusIn:
            // Coming back from its own open list is no new visit: the list a click just chose
            // from must not be filled again under that choice (which would drop it).
            if (m_item->ControlType == FieldKind::Combo &&
                static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                owner->RaiseGotFocus(*m_item);
            return false;
        case QEvent::FocusOut:
            if (m_item->ControlType == FieldKind::Text && m_item->txtBox) {
                // A context menu or a switch to another window takes the focus without the user
                // leaving the field, so neither validation nor LostFocus is raised then.
                const auto reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                    return false;
                bool cancel = false;
                owner->RaiseValidate(*m_item, cancel);
                if (cancel) {
                    // The focus is still on its way to another widget while this event runs, so it
                    // is fetched back once the event loop is reached again. The guarded pointer
                    // covers a box deleted in between. A cancelled leave raises no LostFocus.
                    QPointer<QLineEdit> box = m_item->txtBox;
                    QTimer::singleShot(0, box.data(), [box] {
                        if (box)
                            box->setFocus(Qt::OtherFocusReason);
                    });
                    return false;
                }
                // Taken as left: OK with the focus still here validates it again only if
                // it is typed into again.
                m_item->txtBox->setModified(false);
                owner->RaiseLostFocus(*m_item);
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A text box raises KeyDown and then KeyPress, a combo box only KeyPress. The handlers get the
    // code by reference and steer the key by changing it.
    bool keyPress(ControlItems &owner, QKeyEvent *k, QObject *watched)
    {
        if (m_item->ControlType == FieldKind::Text) {
            int code = VbInput::KeyCode(k->key(), k->modifiers());
            int shift = VbInput::Shift(k->modifiers());
            const int before = code;
            owner.RaiseKeyDown(*m_item, code, shift);
            // A handler swallows the key by setting its code to 0. A key that had no code to begin
            // with must not count as swallowed, hence the test of the earlier value.
            if (before != 0 && code == 0)
                return true;
        }
        if (m_item->ControlType != FieldKind::Text && m_item->ControlType != FieldKind::Combo)
            return false;
        const QString text = k->text();
        // Arrows, function keys and the like carry no text and go straight to the widget, without
        // a KeyPress.
        if (text.size() != 1)
            return false;
        int ascii = text.at(0).unicode();
        const int before = ascii;
        owner.RaiseKeyPress(*m_item, ascii);
        // An untouched character is left to the widget to type. If a text box's handler turns 97
        // (a) into 65 (A), the A is inserted here and the a is dropped; with 0 nothing is inserted
        // and the key is lost.
        if (ascii == before)
            return false;
        if (ascii != 0) {
            // The handler replaced the character: type the new one instead.
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                edit->insert(QString(QChar(ascii)));
        }
        return true;
    }

    ControlItem *m_item;
};

// inherits also accepts subclasses, so a FieldComboBox passes as a QComboBox. A null widget
// belongs to no class.
bool isClass(const QWidget *w, const char *name) { return w && w->inherits(name); }
}  // namespace

// ---------------------------------------------------------------------------- ControlItem

ControlItem::ControlItem() = default;

// The widget may live on after its wrapper, so the filters are taken off both places where
// connectEvents put them. mCtrl is null if the widget went first.
ControlItem::~ControlItem()
{
    if (m_relay && mCtrl) {
        mCtrl->removeEventFilter(m_relay.get());
        if (cmbBox && cmbBox->lineEdit())
            cmbBox->lineEdit()->removeEventFilter(m_relay.get());
    }
}

// IsMul must be set before this call, as wrap does, because it decides where a multi-line box
// takes its key from. At most one of the typed pointers is set, and the other methods use it to
// choose their path.
void ControlItem::Init(QWidget *ctl, ControlItems *parnt)
{
    mCtrl = ctl;
    Key = ctl ? ctl->objectName() : QString();
    ControlType = FieldKind::Text;
    if (isClass(ctl, "QPlainTextEdit")) {
        ControlType = FieldKind::Text;
        // A remark box is pre-placed and serves whichever field takes it, so its key is the field
        // code that takeRemarkBox put into Tag, not its object name.
        if (IsMul) {
            Key = ctl->property("Tag").toString();
            txtBoxMul = static_cast<QPlainTextEdit *>(ctl);
        }
    } else if (isClass(ctl, "QLineEdit")) {
        ControlType = FieldKind::Text;
        txtBox = static_cast<QLineEdit *>(ctl);
    } else if (isClass(ctl, "QComboBox")) {
        ControlType = FieldKind::Combo;
        cmbBox = static_cast<QComboBox *>(ctl);
    } else if (isClass(ctl, "QDateTimeEdit")) {
        ControlType = FieldKind::Date;
        dtp = static_cast<QDateTimeEdit *>(ctl);
    } else if (isClass(ctl, "QCheckBox")) {
        ControlType = FieldKind::Check;
        chkBox = static_cast<QCheckBox *>(ctl);
    } else if (isClass(ctl, "QPushButton")) {
        ControlType = FieldKind::Button;
        cmdButton = static_cast<QPushButton *>(ctl);
    } else if (isClass(ctl, "UpDownControl")) {
        ControlType = FieldKind::UpDown;
        updDown = static_cast<UpDownControl *>(ctl);
    } else if (isClass(ctl, "QLabel")) {
        // A label wrapped into the labels is a label; wrapped as an item, a picture box.
        ControlType = ctl->property("pictureBox").toBool() ? FieldKind::Picture : FieldKind::Label;
        if (ControlType == FieldKind::Picture)
            picBox = static_cast<QLabel *>(ctl);
    }
    m_owner = parnt;
    connectEvents();
}

// The relay is the context object of each connection, so deleting it with the item ends them and
// no lambda runs on a dead item. Multi-line boxes, labels and picture boxes get neither filter nor
// connection.
void ControlItem::connectEvents()
{
    m_relay = std::make_unique<ItemRelay>(this);
    QObject *ctx = m_relay.get();
    if (txtBox) {
        txtBox->installEventFilter(ctx);
        // textChanged also fires when code sets a different text, so SetText raises Change just as
        // typing does.
        QObject::connect(txtBox, &QLineEdit::textChanged, ctx, [this] {
            if (m_owner)
                m_owner->RaiseChange(*this);
        });
    } else if (cmbBox) {
        cmbBox->installEventFilter(ctx);
        if (cmbBox->lineEdit())
            cmbBox->lineEdit()->installEventFilter(ctx);
        // activated comes only from the user's choice; a choice made by code raises its Click in
        // SetListIndex.
        QObject::connect(cmbBox, &QComboBox::activated, ctx, [this] {
            // The user's choice is the one a rebuilt list selects again.
            RememberListChoice(*cmbBox);
            if (m_owner)
                m_owner->RaiseClick(*this);
        });
    } else if (dtp) {
        QObject::connect(dtp, &QDateTimeEdit::dateTimeChanged, ctx, [this] {
            if (m_owner)
                m_owner->RaiseChange(*this);
        });
        // Qt gives a calendar widget only while the calendar popup is switched on, which
        // CreateDatePicker does before the picker gets here.
        if (dtp->calendarWidget())
            QObject::connect(dtp->calendarWidget(), &QCalendarWidget::clicked, ctx, [this] {
                if (m_owner)
                    m_owner->RaiseClick(*this);
            });
    } else if (chkBox) {
        // clicked is not emitted when code sets the state; SetValue raises Click itself for that
        // case.
        QObject::connect(chkBox, &QCheckBox::clicked, ctx, [this] {
            if (m_owner)
                m_owner->RaiseClick(*this);
        });
    } else if (cmdButton) {
        QObject::connect(cmdButton, &QPushButton::clicked, ctx, [this] {
            if (m_owner)
                m_owner->RaiseClick(*this);
        });
    } else if (updDown) {
        // A step raises Change first and UpClick or DownClick after it. At the limit only the
        // click comes: pressing up at a maximum of 10000 changes nothing but still raises UpClick.
        QObject::connect(updDown, &UpDownControl::changed, ctx, [this] {
            if (m_owner)
                m_owner->RaiseChange(*this);
        });
        QObject::connect(updDown, &UpDownControl::upClicked, ctx, [this] {
            if (m_owner)
                m_owner->RaiseUpClick(*this);
        });
        QObject::connect(updDown, &UpDownControl::downClicked, ctx, [this] {
            if (m_owner)
                m_owner->RaiseDownClick(*this);
        });
    }
}

QString ControlItem::Text() const
{
    switch (ControlType) {
    case FieldKind::Text:
        if (txtBoxMul)
            return txtBoxMul->toPlainText();
        return txtBox ? txtBox->text() : QString();
    case FieldKind::Combo:
        return cmbBox ? cmbBox->currentText() : QString();
    case FieldKind::Date:
        if (!dtp)
            return QString();
        // DateType chooses the format of the text only; Value returns the full date and time
        // whatever it is.
        return dtp->dateTime().toString(DateType == 1 ? QString::fromLatin1(Vb::DateTimeFormat)
                                                      : QString::fromLatin1(Vb::DateFormat));
    case FieldKind::Check:
        if (!chkBox)
            return QString();
        return QString::number(int(chkBox->checkState()));
    default:
        return QString();
    }
}

void ControlItem::SetText(const QString &sVal)
{
    switch (ControlType) {
    case FieldKind::Text:
        if (txtBoxMul) {
            // Setting the same text again would reset the caret and the undo history, so it is
            // skipped.
            if (txtBoxMul->toPlainText() != sVal)
                txtBoxMul->setPlainText(sVal);  // a multi-line box raises no events
        } else if (txtBox) {
            txtBox->setText(sVal);
        }
        break;
    case FieldKind::Combo:
        if (cmbBox)
            cmbBox->setEditText(sVal);
        break;
    case FieldKind::Date:
        if (dtp) {
            bool ok = false;
            const QDateTime d = Vb::CDate(sVal, &ok);
            // A text that fails either test leaves the picker's date as it was.
            if (ok && Vb::IsDate(sVal))
                dtp->setDateTime(d);
        }
        break;
    case FieldKind::Check:
        SetValue(Vb::CInt(QVariant(Vb::Val(sVal))));
        break;
    default:
        break;
    }
}

// A combo box has no value here and gives an invalid QVariant, as do buttons and labels; its
// content is read through Text, ListIndex or SelectedItemData.
QVariant ControlItem::Value() const
{
    switch (ControlType) {
    case FieldKind::Text:
        return Text();
    case FieldKind::Date:
        return dtp ? QVariant(dtp->dateTime()) : QVariant();
    case FieldKind::Check:
        return chkBox ? QVariant(int(chkBox->checkState())) : QVariant();
    case FieldKind::UpDown:
        return updDown ? QVariant(updDown->Value()) : QVariant();
    default:
        return QVariant();
    }
}

void ControlItem::SetValue(const QVariant &v)
{
    switch (ControlType) {
    case FieldKind::Text:
        SetText(Vb::CStr(v));
        break;
    case FieldKind::Date:
        if (dtp) {
            bool ok = false;
            const QDateTime d = Vb::CDate(v, &ok);
            // A value that cannot be converted keeps the current date, without an error to the
            // caller.
            if (ok)
                dtp->setDateTime(d);
        }
        break;
    case FieldKind::Check: {
        if (!chkBox)
            break;
        const int state = Vb::CInt(v);
        if (state < 0 || state > 2)
            break;  // a check box has no such state
        if (state == 2)
            chkBox->setTristate(true);
        // Setting the state it already has raises no Click, so a handler that writes the same
        // value back does not run again.
        if (int(chkBox->checkState()) == state)
            break;
        chkBox->setCheckState(Qt::CheckState(state));
        if (m_owner)
            m_owner->RaiseClick(*this);
        break;
    }
    case FieldKind::UpDown:
        // The control clamps the number to 0 up to its maximum: with a maximum of 10000, -5
        // becomes 0 and 12000 becomes 10000. Change follows only if the clamped value differs from
        // the old one.
        if (updDown)
            updDown->SetValue(Vb::CInt(v));
        break;
    default:
        break;
    }
}

// An item without a living control counts as disabled, and in the same way as not visible.
bool ControlItem::Enabled() const
{
    if (txtBoxMul)
        return txtBoxMul->isEnabled();
    return mCtrl ? mCtrl->isEnabled() : false;
}

// Gives a single-line box the button colour as background when it is not in normal use. Both
// colours come from the application palette, so they follow the current colour scheme; other kinds
// of control are left alone.
void ControlItem::applyTextColour(bool normal)
{
    if (!txtBox)
        return;
    QPalette p = txtBox->palette();
    const QPalette app = QApplication::palette();
    p.setColor(QPalette::Base, normal ? app.color(QPalette::Base) : app.color(QPalette::Button));
    txtBox->setPalette(p);
}

void ControlItem::SetEnabled(bool b)
{
    if (txtBoxMul) {
        txtBoxMul->setEnabled(b);
        return;
    }
    // Labels are not switched, so captions are never dimmed.
    if (!mCtrl || ControlType == FieldKind::Label)
        return;
    mCtrl->setEnabled(b);
    applyTextColour(b);
}

bool ControlItem::Visible() const
{
    // Asks whether the control was hidden, not whether it is on screen: on a window that has not
    // been shown yet, isVisible would be false for each control.
    if (txtBoxMul)
        return !txtBoxMul->isHidden();
    return mCtrl ? !mCtrl->isHidden() : false;
}

void ControlItem::SetVisible(bool b)
{
    if (txtBoxMul) {
        txtBoxMul->setVisible(b);
        return;
    }
    if (!mCtrl)
        return;
    mCtrl->setVisible(b);
    applyTextColour(b);
}

// A text item returns its tag as a string even if another type was stored or none at all; other
// kinds return the stored value unchanged.
QVariant ControlItem::Tag() const
{
    QWidget *w = txtBoxMul ? static_cast<QWidget *>(txtBoxMul) : mCtrl.data();
    if (!w)
        return QVariant();
    const QVariant v = w->property("Tag");
    if (ControlType == FieldKind::Text)
        return Vb::CStr(v);
    return v;
}

void ControlItem::SetTag(const QVariant &v)
{
    QWidget *w = txtBoxMul ? static_cast<QWidget *>(txtBoxMul) : mCtrl.data();
    // Key was copied in Init, so giving a remark box a new tag later does not rename its item.
    if (w)
        w->setProperty("Tag", ControlType == FieldKind::Text ? QVariant(Vb::CStr(v)) : v);
}

// Read-only text can still be selected and copied, unlike in a disabled box. Only a FieldComboBox
// can be locked among the combo boxes; for the remaining kinds the call does nothing and Locked
// answers false.
void ControlItem::SetLocked(bool b)
{
    if (txtBox)
        txtBox->setReadOnly(b);
    else if (txtBoxMul)
        txtBoxMul->setReadOnly(b);
    else if (auto *c = qobject_cast<FieldComboBox *>(cmbBox.data()))
        c->SetLocked(b);
}

bool ControlItem::Locked() const
{
    if (txtBox)
        return txtBox->isReadOnly();
    if (txtBoxMul)
        return txtBoxMul->isReadOnly();
    if (auto *c = qobject_cast<FieldComboBox *>(cmbBox.data()))
        return c->Locked();
    return false;
}

bool ControlItem::SetFocus()
{
    QWidget *w = nullptr;
    if (ControlType == FieldKind::Text)
        w = txtBoxMul ? static_cast<QWidget *>(txtBoxMul) : static_cast<QWidget *>(txtBox);
    else if (ControlType == FieldKind::Combo)
        w = cmbBox;
    // Only text and combo items take the focus. False tells the caller that the focus has not
    // moved, so it can try another field.
    if (!w || w->isHidden() || !w->isEnabled())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

// lHeight is in twips. MoveTwips shifts the stored twips rectangle and derives the pixels from it,
// so rounding does not add up: at 96 DPI three moves by 100 twips from 0 end at 20 pixels, where
// three rounded moves of 7 would end at 21.
void ControlItem::MoveStep(int lHeight)
{
    QWidget *w = txtBoxMul ? static_cast<QWidget *>(txtBoxMul) : mCtrl.data();
    if (w)
        ControlFactory::MoveTwips(w, lHeight);
}

bool ControlItem::SetContainer(QWidget *frameP)
{
    QWidget *w = txtBoxMul ? static_cast<QWidget *>(txtBoxMul) : mCtrl.data();
    if (!w || !frameP)
        return false;
    // Place and visibility are read first, because setParent hides the widget and the rectangle
    // may have to be worked out from its old parent's DPI.
    const QRect t = ControlFactory::TwipsOf(w);
    const bool shown = !w->isHidden();
    w->setParent(frameP);
    // Placed after the change of parent, since the pixels are computed with the new parent's DPI.
    ControlFactory::PlaceTwips(w, t);
    w->setVisible(shown);
    w->raise();
    return false;
}

int ControlItem::ListIndex() const { return cmbBox ? cmbBox->currentIndex() : -1; }

void ControlItem::SetListIndex(int index)
{
    if (!cmbBox || index < -1 || index >= cmbBox->count())
        return;
    // Choosing the entry that is already chosen raises no Click.
    if (cmbBox->currentIndex() == index)
        return;
    cmbBox->setCurrentIndex(index);
    // With no entry chosen, the edit line is emptied too, so no text of an earlier choice remains.
    if (index < 0)
        cmbBox->setEditText(QString());
    // setCurrentIndex does not emit activated, so the Click is raised here.
    if (m_owner)
        m_owner->RaiseClick(*this);
}

// 0 also stands for no choice, so an entry whose data is 0 cannot be told from it.
int ControlItem::SelectedItemData() const
{
    if (!cmbBox || cmbBox->currentIndex() < 0)
        return 0;
    return cmbBox->itemData(cmbBox->currentIndex()).toInt();
}

// --------------------------------------------------------------------------- ControlItems

ControlItems::ControlItems() { m_remarks.resize(kRemarkSlots); }

ControlItems::~ControlItems()
{
    // The controls stay with their window; only the wrappers go.
    m_items.clear();
    m_labels.clear();
}

// New widgets are made in the frame if there is one, else on the form. The frame's object name
// also becomes part of their names, which lets two frames on one form hold fields with the same
// code.
void ControlItems::SetForm(QWidget *frm, QWidget *frameP)
{
    mForm = frm;
    m_frame = frameP;
}

// The boxes stay hidden until a multi-line field takes one, in the order of this list. Boxes past
// the last slot are neither kept nor hidden.
void ControlItems::SetRemarkTextBox(const QList<QPlainTextEdit *> &boxes)
{
    for (int i = 0; i < boxes.size() && i < kRemarkSlots; ++i) {
        m_remarks[i] = boxes.at(i);
        if (boxes.at(i))
            boxes.at(i)->hide();
    }
}

QPlainTextEdit *ControlItems::txtRemark(int lIndex) const
{
    if (lIndex < 0 || lIndex >= kRemarkSlots)
        return nullptr;
    return m_remarks.at(lIndex);
}

QWidget *ControlItems::host() const { return m_frame ? m_frame.data() : mForm.data(); }

// Without a window the answer is true, so the callers make nothing.
bool ControlItems::nameTaken(const QString &name) const
{
    // The search covers the whole form and not just the frame, because names serve as item keys.
    // Letter case is ignored, as it is in findKey.
    QWidget *top = mForm ? mForm.data() : m_frame.data();
    if (!top)
        return true;
    // findChildren does not return the window itself, so its own name is compared apart.
    if (top->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const auto children = top->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ControlItems::placeInFrame(QWidget *w) const
{
    if (w && m_frame)
        w->raise();
}

QLabel *ControlItems::AddLable(const QString &code, const QString &caption, int lLeft, int lTop, int lWidth,
                               int lHeight)
{
    const QString prefix = m_frame ? m_frame->objectName() : QString();
    // In a frame named fraA the label of Name is called lblfraAName, so it does not clash with the
    // field fraAName.
    const QString name = QStringLiteral("lbl") + prefix + code;
    if (!host() || nameTaken(name))
        return nullptr;
    return ControlFactory::CreateLabel(host(), name, caption, QRect(lLeft, lTop, lWidth, lHeight));
}

// Hands out the next pre-placed box instead of making one, and gives null when none is left. The
// counter moves only when a box was taken.
QPlainTextEdit *ControlItems::takeRemarkBox(const QString &code, int lLeft, int lTop, int lWidth, int lHeight)
{
    if (m_remarkCount >= kRemarkSlots)
        return nullptr;
    QPlainTextEdit *box = m_remarks.at(m_remarkCount);
    if (!box)
        return nullptr;
    ControlFactory::PlaceTwips(box, QRect(lLeft, lTop, lWidth, lHeight));
    box->show();
    // Must be set before the box is wrapped: Init reads the item's key from it.
    box->setProperty("Tag", code);
    ++m_remarkCount;
    return box;
}

// With IsMul the result is a QPlainTextEdit, otherwise a QLineEdit; the return type is the common
// base for that reason.
QWidget *ControlItems::AddTextBox(const QString &code, int lLeft, int lTop, int lWidth, int lHeight, int IsMul)
{
    if (IsMul)
        return takeRemarkBox(code, lLeft, lTop, lWidth, lHeight);
    if (!host() || nameTaken(code))
        return nullptr;
    return ControlFactory::CreateTextBox(host(), code, QRect(lLeft, lTop, lWidth, lHeight));
}

QComboBox *ControlItems::AddComboBox(const QString &code, int lLeft, int lTop, int lWidth, int lHeight)
{
    if (!host() || nameTaken(code))
        return nullptr;
    return ControlFactory::CreateComboBox(host(), code, QRect(lLeft, lTop, lWidth, lHeight));
}

QCheckBox *ControlItems::AddCheckBox(const QString &code, const QString &caption, int lLeft, int lTop, int lWidth,
                                     int lHeight)
{
    if (!host() || nameTaken(code))
        return nullptr;
    return ControlFactory::CreateCheckBox(host(), code, caption, QRect(lLeft, lTop, lWidth, lHeight));
}

QDateTimeEdit *ControlItems::AddDTP(const QString &code, int lLeft, int lTop, int lWidth, int lHeight,
                                    int lDataType)
{
    if (!host() || nameTaken(code))
        return nullptr;
    return ControlFactory::CreateDatePicker(host(), code, QRect(lLeft, lTop, lWidth, lHeight), lDataType);
}

QPushButton *ControlItems::AddCommandButton(const QString &code, const QString &caption, int lLeft, int lTop,
                                            int lWidth, int lHeight)
{
    // The prefix lets a button share its code with a field. It is part of the object name and so
    // of the item key: code Save in frame fraA is found by AddCtrl's route as cmdfraASave.
    const QString name = QStringLiteral("cmd") + code;
    if (!host() || nameTaken(name))
        return nullptr;
    return ControlFactory::CreateButton(host(), name, caption, QRect(lLeft, lTop, lWidth, lHeight));
}

UpDownControl *ControlItems::AddUpDown(const QString &code, int lLeft, int lTop, int lWidth, int lHeight)
{
    const QString name = QStringLiteral("upd") + code;
    if (!host() || nameTaken(name))
        return nullptr;
    return ControlFactory::CreateUpDown(host(), name, QRect(lLeft, lTop, lWidth, lHeight));
}

// Makes the control of the given kind and registers it. Null means an unknown kind, a name in use,
// no parent or no remark box left, and nothing is registered then.
QWidget *ControlItems::AddCtrl(int iCtrlType, const QString &sCode, const QString &sCaption, int lLeft, int lTop,
                               int lWidth, int lHeight, int IsMul, int lDataType, int lNotNull)
{
    const QString key = (m_frame ? m_frame->objectName() : QString()) + sCode;
    QWidget *w = nullptr;
    switch (iCtrlType) {
    case FieldKind::Text:
        // A remark box gets the bare code and is therefore keyed without the frame's name, unlike
        // the other fields.
        w = IsMul ? static_cast<QWidget *>(takeRemarkBox(sCode, lLeft, lTop, lWidth, lHeight))
                  : AddTextBox(key, lLeft, lTop, lWidth, lHeight, 0);
        break;
    case FieldKind::Combo:
        w = AddComboBox(key, lLeft, lTop, lWidth, lHeight);
        break;
    case FieldKind::Date:
        w = AddDTP(key, lLeft, lTop, lWidth, lHeight, lDataType);
        break;
    case FieldKind::Check:
        w = AddCheckBox(key, sCaption, lLeft, lTop, lWidth, lHeight);
        break;
    case FieldKind::Button:
        w = AddCommandButton(key, sCaption, lLeft, lTop, lWidth, lHeight);
        break;
    case FieldKind::UpDown:
        w = AddUpDown(key, lLeft, lTop, lWidth, lHeight);
        break;
    case FieldKind::Label:
        // AddLable puts the frame's name in itself, so it is given the bare code and not key.
        w = AddLable(sCode, sCaption, lLeft, lTop, lWidth, lHeight);
        break;
    default:
        return nullptr;
    }
    if (!w)
        return nullptr;
    placeInFrame(w);
    // A refused key leaves the control on the window without a wrapper.
    if (iCtrlType == FieldKind::Label)
        AddEx(w, w->objectName(), sCode);
    else
        Add(w, key, sCode, lNotNull, IsMul, lDataType);
    return w;
}

ControlItem *ControlItems::findKey(const std::vector<std::unique_ptr<ControlItem>> &list, const QString &key)
{
    for (const auto &i : list)
        if (i->Key.compare(key, Qt::CaseInsensitive) == 0)
            return i.get();
    return nullptr;
}

// The first match wins. A field and its label can share one name because each list is searched on
// its own.
ControlItem *ControlItems::findField(const std::vector<std::unique_ptr<ControlItem>> &list, const QString &name)
{
    for (const auto &i : list)
        if (i->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i.get();
    return nullptr;
}

// The list owns the item through a unique_ptr, so its address stays the same when the list grows;
// the relay and the callers hold plain pointers to it.
ControlItem *ControlItems::wrap(std::vector<std::unique_ptr<ControlItem>> &list, QWidget *ctrl,
                                const QString &fieldName, int notNull, int isMul, int dateType)
{
    if (!ctrl)
        return nullptr;
    auto item = std::make_unique<ControlItem>();
    item->IsMul = isMul;
    item->Init(ctrl, this);
    // The key is known only after Init, so the test for duplicates comes this late. Dropping the
    // item here also drops its relay, and the widget reports nothing through it.
    if (findKey(list, item->Key))
        return nullptr;
    item->FieldName = fieldName;
    item->NotNull = notNull;
    item->DateType = dateType;
    list.push_back(std::move(item));
    return list.back().get();
}

ControlItem *ControlItems::Add(QWidget *ctrl, const QString &sKey, const QString &sFieldName, int lNotNull, int IsMul,
                               int lDateType)
{
    Q_UNUSED(sKey)  // an item is keyed by its control's name (or its box's tag)
    return wrap(m_items, ctrl, sFieldName, lNotNull, IsMul, lDateType);
}

ControlItem *ControlItems::AddEx(QWidget *ctrl, const QString &sKey, const QString &sFieldName)
{
    Q_UNUSED(sKey)
    ControlItem *item = wrap(m_labels, ctrl, sFieldName, 0, 0, 0);
    // Overrides the kind found by Init, which would be Picture for a label with the pictureBox
    // property.
    if (item)
        item->ControlType = FieldKind::Label;
    return item;
}

// Positions count from 1: position 1 is the first item added, and 0 or a number past the end gives
// null.
ControlItem *ControlItems::Item(int position) const
{
    if (position < 1 || position > int(m_items.size()))
        return nullptr;
    return m_items.at(position - 1).get();
}

ControlItem *ControlItems::Item(const QString &key) const { return findKey(m_items, key); }

// Compares with letter case, whereas Item finds a key in any case.
bool ControlItems::IsExist(const QString &sKey) const
{
    for (const auto &i : m_items)
        if (i->Key == sKey)
            return true;
    return false;
}

ControlItem *ControlItems::GetItem(const QString &sFieldName) const { return findField(m_items, sFieldName); }

ControlItem *ControlItems::GetLableItem(const QString &sFieldName) const { return findField(m_labels, sFieldName); }

// Covers single-line text, combo, date and check fields. A multi-line field gives null, since its
// box is kept in txtBoxMul.
QWidget *ControlItems::GetItemCtrl(const QString &sFieldName) const
{
    ControlItem *i = GetItem(sFieldName);
    if (!i)
        return nullptr;
    switch (i->ControlType) {
    case FieldKind::Text: return i->txtBox;
    case FieldKind::Combo: return i->cmbBox;
    case FieldKind::Date: return i->dtp;
    case FieldKind::Check: return i->chkBox;
    default: return nullptr;
    }
}

// Fields are searched before labels, so a control wrapped in both lists is reported as a field.
ControlItem *ControlItems::ItemOf(const QWidget *ctrl) const
{
    if (!ctrl)
        return nullptr;
    for (const auto &i : m_items)
        if (i->mCtrl == ctrl)
            return i.get();
    for (const auto &l : m_labels)
        if (l->mCtrl == ctrl)
            return l.get();
    return nullptr;
}

QString ControlItems::LabelCaption(const QString &sFieldName) const
{
    ControlItem *l = GetLableItem(sFieldName);
    auto *label = l ? qobject_cast<QLabel *>(l->mCtrl.data()) : nullptr;
    return label ? label->text() : QString();
}

QString ControlItems::FieldCaption(const QString &sFieldName) const
{
    // The label marks a required field with "*" (and may end in a colon).
    QString caption = LabelCaption(sFieldName).trimmed();
    // Trailing marks go first, then leading stars, with blanks trimmed after each step: "* Name
    // *:" becomes "* Name *", then "* Name", then "Name". If nothing is left, the field name
    // serves as caption.
    while (!caption.isEmpty() && QStringLiteral("*:：").contains(caption.back()))
        caption = caption.chopped(1).trimmed();
    while (!caption.isEmpty() && caption.front() == u'*')
        caption = caption.mid(1).trimmed();
    return caption.isEmpty() ? sFieldName : caption;
}

// Takes away the wrapper only; the widget stays on the form without events. RemoveCtrl removes
// both.
bool ControlItems::Remove(const QString &key)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->Key.compare(key, Qt::CaseInsensitive) == 0) {
            m_items.erase(it);
            return true;
        }
    return false;
}

namespace
{
void dropWidget(QWidget *w)
{
    if (!w || w->inherits("QPlainTextEdit"))
        return;  // the host's pre-placed boxes stay
    w->hide();
    // Taken out of the form at once, because deleteLater acts only when the event loop runs:
    // nameTaken would still find the old name and refuse a new control of that name. The delay
    // lets a control be removed from within its own signal.
    w->setParent(nullptr);
    w->deleteLater();
}
}  // namespace

bool ControlItems::RemoveCtrl(const QString &key)
{
    ControlItem *i = Item(key);
    if (!i)
        return false;
    // Copied before Remove, which destroys the item that holds it. Only the field goes; its label
    // stays in m_labels.
    QPointer<QWidget> w = i->mCtrl;
    Remove(key);
    dropWidget(w);
    return true;
}

void ControlItems::Clear()
{
    std::vector<QPointer<QWidget>> widgets;
    for (const auto &i : m_items)
        widgets.push_back(i->mCtrl);
    for (const auto &l : m_labels)
        widgets.push_back(l->mCtrl);
    // The wrappers go before the widgets, so a text box that loses the focus while being hidden
    // raises no Validate or LostFocus.
    m_items.clear();
    m_labels.clear();
    for (const auto &w : widgets)
        dropWidget(w);
}

// Date, check and up-down fields keep their values. A single-line box that held text raises Change
// unless the collection is quiet.
void ControlItems::ClearText()
{
    for (const auto &i : m_items)
        if (i->ControlType == FieldKind::Text || i->ControlType == FieldKind::Combo)
            i->SetText(QString());
}

void ControlItems::ClearCombox()
{
    for (const auto &i : m_items)
        if (i->ControlType == FieldKind::Combo)
            i->SetText(QString());
}

bool ControlItems::EnalbleAll(bool bEnable)
{
    // The range depends on the numeric order of the FieldKind values; a new kind numbered between
    // Text and Check would be switched here as well.
    for (const auto &i : m_items)
        if (i->ControlType >= FieldKind::Text && i->ControlType <= FieldKind::Check)
            i->SetEnabled(bEnable);
    return false;
}

// Single-line text and combo fields become read-only, so their content can still be selected.
// Dates, check boxes and buttons are disabled instead, and unlocking enables them whatever their
// state was before. Multi-line boxes are passed over.
bool ControlItems::LockAll(bool Block)
{
    for (const auto &i : m_items) {
        switch (i->ControlType) {
        case FieldKind::Text:
            if (i->txtBox)
                i->SetLocked(Block);
            break;
        case FieldKind::Combo:
            i->SetLocked(Block);
            break;
        case FieldKind::Date:
        case FieldKind::Check:
        case FieldKind::Button:
            if (i->mCtrl)
                i->mCtrl->setEnabled(!Block);
            break;
        default:
            break;
        }
    }
    return false;
}

bool ControlItems::SetContainer(QWidget *frameP)
{
    for (const auto &i : m_items)
        i->SetContainer(frameP);
    return false;
}

// Fields and labels move by the same amount, so each caption stays beside its field. A negative
// lStep moves them up.
bool ControlItems::MoveStep(int lStep)
{
    for (const auto &i : m_items)
        i->MoveStep(RowHeight * lStep);
    for (const auto &l : m_labels)
        l->MoveStep(RowHeight * lStep);
    return false;
}

// The test in this and the other Raise methods is what lets code fill fields while the collection
// is quiet without the form's handlers running.
void ControlItems::RaiseChange(ControlItem &item)
{
    if (m_events && !IsQuiet())
        m_events->Change(item);
}

// Validates the text box that still has the focus, for commands that run without moving it:
// buttons made by ControlFactory take the focus only by Tab, so clicking one sends no FocusOut to
// the box. False means the handler refused the text and the command should stop.
bool ControlItems::ValidateEditInProgress()
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return true;
    for (const auto &i : m_items) {
        if (i->ControlType != FieldKind::Text || !i->txtBox || i->txtBox != focus)
            continue;
        // The flag is set by typing and cleared once the text was accepted, so an accepted text is
        // not validated twice.
        if (!i->txtBox->isModified())
            return true;
        bool cancel = false;
        RaiseValidate(*i, cancel);
        if (cancel)
            return false;
        i->txtBox->setModified(false);
        return true;
    }
    return true;
}

// cancel is left untouched when no handler runs, so the false that callers start with means
// accepted.
void ControlItems::RaiseValidate(ControlItem &item, bool &cancel)
{
    if (m_events && !IsQuiet())
        m_events->Validate(item, cancel);
}

void ControlItems::RaiseClick(ControlItem &item)
{
    if (m_events && !IsQuiet())
        m_events->Click(item);
}

void ControlItems::RaiseGotFocus(ControlItem &item)
{
    if (m_events && !IsQuiet())
        m_events->GotFocus(item);
}

void ControlItems::RaiseLostFocus(ControlItem &item)
{
    if (m_events && !IsQuiet())
        m_events->LostFocus(item);
}

// A handler that sets keyCode to 0 makes the relay swallow the key, and no KeyPress follows.
void ControlItems::RaiseKeyDown(ControlItem &item, int &keyCode, int &shift)
{
    if (m_events && !IsQuiet())
        m_events->KeyDown(item, keyCode, shift);
}

void ControlItems::RaiseKeyUp(ControlItem &item, int &keyCode, int &shift)
{
    if (m_events && !IsQuiet())
        m_events->KeyUp(item, keyCode, shift);
}

// keyAscii comes back as the character to type: unchanged, replaced, or 0 for none.
void ControlItems::RaiseKeyPress(ControlItem &item, int &keyAscii)
{
    if (m_events && !IsQuiet())
        m_events->KeyPress(item, keyAscii);
}

// The control has already stepped when this is raised, so the handler reads the new value.
void ControlItems::RaiseUpClick(ControlItem &item)
{
    if (m_events && !IsQuiet())
        m_events->UpClick(item);
}

void ControlItems::RaiseDownClick(ControlItem &item)
{
    if (m_events && !IsQuiet())
        m_events->DownClick(item);
}
