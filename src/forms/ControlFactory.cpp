#include "ControlFactory.h"

#include "Clock.h"
#include "Twips.h"
#include "VbRuntime.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

UpDownControl::UpDownControl(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    connect(m_up, &QToolButton::clicked, this, [this] {
        if (m_value < m_max)
            SetValue(m_value + 1);
        emit upClicked();
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        if (m_value > 0)
            SetValue(m_value - 1);
        emit downClicked();
    });
}

void UpDownControl::SetValue(int v)
{
    v = qBound(0, v, m_max);
    if (v == m_value)
        return;
    m_value = v;
    emit changed();
}

void UpDownControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

FieldComboBox::FieldComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Adding the first entry must not choose it: a list holds no choice until one is made.
    setPlaceholderText(QStringLiteral(" "));
    // Typing a text that is not the chosen entry's leaves no entry chosen, so the shown text
    // and the chosen entry never disagree.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (currentIndex() < 0 || itemText(currentIndex()) == text)
            return;
        const int cursor = lineEdit()->cursorPosition();
        setCurrentIndex(-1);
        setEditText(text);
        lineEdit()->setCursorPosition(cursor);
    });
}

void FieldComboBox::SetLocked(bool b)
{
    m_locked = b;
    if (lineEdit())
        lineEdit()->setReadOnly(b);
}

void FieldComboBox::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

namespace ControlFactory
{
namespace
{
double dpiOf(const QWidget *w)
{
    const QWidget *p = w->parentWidget() ? w->parentWidget() : w;
    return p->logicalDpiY();
}

int px(double twips, double dpi) { return qRound(Twips::ToPixels(twips, dpi)); }

template <class W>
W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}
}  // namespace

void PlaceTwips(QWidget *w, const QRect &twips)
{
    w->setProperty("twips", twips);
    const double dpi = dpiOf(w);
    w->setGeometry(px(twips.x(), dpi), px(twips.y(), dpi), qMax(0, px(twips.width(), dpi)),
                   qMax(0, px(twips.height(), dpi)));
}

void PlaceTwipsKeepHeight(QWidget *w, const QRect &twips)
{
    w->setProperty("twips", twips);
    const double dpi = dpiOf(w);
    w->setGeometry(px(twips.x(), dpi), px(twips.y(), dpi), qMax(0, px(twips.width(), dpi)),
                   w->sizeHint().height());
}

QRect TwipsOf(const QWidget *w)
{
    const QVariant v = w->property("twips");
    if (v.isValid())
        return v.toRect();
    const double dpi = dpiOf(w);
    const QRect g = w->geometry();
    return QRect(qRound(Twips::FromPixels(g.x(), dpi)), qRound(Twips::FromPixels(g.y(), dpi)),
                 qRound(Twips::FromPixels(g.width(), dpi)), qRound(Twips::FromPixels(g.height(), dpi)));
}

void MoveTwips(QWidget *w, int dyTwips)
{
    QRect t = TwipsOf(w);
    t.translate(0, dyTwips);
    w->setProperty("twips", t);
    const double dpi = dpiOf(w);
    w->move(px(t.x(), dpi), px(t.y(), dpi));
}

QLabel *CreateLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &twips)
{
    auto *l = named(new QLabel(caption, parent), name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(l, twips);
    l->show();
    return l;
}

QLineEdit *CreateTextBox(QWidget *parent, const QString &name, const QRect &twips)
{
    auto *e = named(new QLineEdit(parent), name);
    PlaceTwips(e, twips);
    e->show();
    return e;
}

FieldComboBox *CreateComboBox(QWidget *parent, const QString &name, const QRect &twips)
{
    auto *c = named(new FieldComboBox(parent), name);
    PlaceTwipsKeepHeight(c, twips);
    c->show();
    return c;
}

QCheckBox *CreateCheckBox(QWidget *parent, const QString &name, const QString &caption, const QRect &twips)
{
    auto *c = named(new QCheckBox(caption, parent), name);
    PlaceTwipsKeepHeight(c, twips);
    c->show();
    return c;
}

namespace
{
// A date typed whole ("2024-03-13 18:30") is taken whole: a field filled by its last digit
// already moves on to the next one, so the separator typed after it is dropped instead of
// skipping that next field (which would leave its old value and put the digits one further).
class TypedDateFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // A click into a field (the minutes, say) selects that field once the click is
            // done, so that the digits typed next replace it: digits typed into a full
            // field at the caret make no valid time and were dropped without a sign.
            auto *edit = qobject_cast<QLineEdit *>(watched);
            auto *picker = edit ? qobject_cast<QDateTimeEdit *>(edit->parentWidget()) : nullptr;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (!picker || mouse->button() != Qt::LeftButton || edit->hasSelectedText())
                return false;
            // The fields are runs of digits: the one clicked is the count of separators before.
            const QString before = edit->text().left(edit->cursorPositionAt(mouse->position().toPoint()));
            int section = 0;
            for (const QChar c : before)
                section += c.isDigit() ? 0 : 1;
            if (section >= picker->sectionCount())
                return false;
            QMetaObject::invokeMethod(
                picker,
                [picker, edit, section] {
                    if (edit->hasSelectedText())
                        return;
                    picker->setCurrentSectionIndex(section);
                    picker->setSelectedSection(picker->currentSection());
                },
                Qt::QueuedConnection);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && typed[0].isDigit()) {
            // A box showing no date (its lowest date, shown blank) holds no text a digit can
            // go into: the digits were kept nowhere and the box was blank again once left.
            // The first digit starts a date of today, its first field chosen for the digits
            // to replace, so that what is typed is what the box then shows and holds.
            auto *picker = qobject_cast<QDateTimeEdit *>(watched);
            if (picker && picker->date() <= picker->minimumDate()) {
                const QDateTime now = Clock::Now();
                picker->setDateTime(picker->displayedSections() & QDateTimeEdit::TimeSections_Mask
                                        ? now
                                        : QDateTime(now.date(), QTime(0, 0)));
                picker->setCurrentSectionIndex(0);
                picker->setSelectedSection(picker->sectionAt(0));
            }
            return false;
        }
        if (typed.size() != 1 || !typed[0].isPrint())
            return false;
        const auto *edit = static_cast<QWidget *>(watched)->findChild<QLineEdit *>();
        if (!edit)
            return false;
        const int pos = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const QString text = edit->text();
        return pos > 0 && pos <= text.size() && text[pos - 1] == typed[0];
    }
};
}  // namespace

QDateTimeEdit *CreateDatePicker(QWidget *parent, const QString &name, const QRect &twips, int dataType)
{
    auto *d = named(new QDateTimeEdit(parent), name);
    auto *typed = new TypedDateFilter(d);
    d->installEventFilter(typed);
    if (QLineEdit *edit = d->findChild<QLineEdit *>())
        edit->installEventFilter(typed);
    d->setCalendarPopup(true);
    // The form's empty date (a field with no date) is the lowest one and shows blank.
    d->setMinimumDate(QDate(1901, 1, 1));
    d->setSpecialValueText(QStringLiteral(" "));
    const QDateTime now = Clock::Now();
    if (dataType == 1) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        d->setDateTime(now);
    } else {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateTime(QDateTime(now.date(), QTime(0, 0)));
    }
    PlaceTwips(d, twips);
    d->show();
    return d;
}

QPushButton *CreateButton(QWidget *parent, const QString &name, const QString &caption, const QRect &twips)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setFocusPolicy(Qt::TabFocus);
    PlaceTwips(b, twips);
    b->show();
    return b;
}

UpDownControl *CreateUpDown(QWidget *parent, const QString &name, const QRect &twips)
{
    auto *u = named(new UpDownControl(parent), name);
    u->SetMaximum(10000);
    PlaceTwips(u, twips);
    u->show();
    return u;
}
}  // namespace ControlFactory
