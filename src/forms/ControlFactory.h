#pragma once
// The one place where field widgets are made: one function per control kind, each naming
// the widget, giving it its twips rectangle (kept in the property "twips" and turned into
// pixels at the widget's logical DPI) and showing it. ControlItems calls these; nothing else
// creates field widgets.

#include <QComboBox>
#include <QRect>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The up-down of a field: two arrow buttons and a whole-number value (0 to Maximum).
class UpDownControl : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownControl(QWidget *parent = nullptr);
    int Value() const { return m_value; }
    void SetValue(int v);
    int Maximum() const { return m_max; }
    void SetMaximum(int v) { m_max = v; }
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();
    void changed();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_value = 0;
    int m_max = 10000;
};

// A combo box that can be locked: its text read-only and its list closed.
class FieldComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit FieldComboBox(QWidget *parent = nullptr);
    void SetLocked(bool b);
    bool Locked() const { return m_locked; }
    void showPopup() override;

private:
    bool m_locked = false;
};

namespace ControlFactory
{
// Places w at a twips rectangle of its parent; MoveTwips shifts it vertically.
void PlaceTwips(QWidget *w, const QRect &twips);
QRect TwipsOf(const QWidget *w);
void MoveTwips(QWidget *w, int dyTwips);
// Keeps the height the widget chose itself (combo and check boxes).
void PlaceTwipsKeepHeight(QWidget *w, const QRect &twips);

QLabel *CreateLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &twips);
QLineEdit *CreateTextBox(QWidget *parent, const QString &name, const QRect &twips);
FieldComboBox *CreateComboBox(QWidget *parent, const QString &name, const QRect &twips);
QCheckBox *CreateCheckBox(QWidget *parent, const QString &name, const QString &caption, const QRect &twips);
// dataType 1: "yyyy-MM-dd HH:mm:ss" showing now; otherwise a date, today.
QDateTimeEdit *CreateDatePicker(QWidget *parent, const QString &name, const QRect &twips, int dataType);
QPushButton *CreateButton(QWidget *parent, const QString &name, const QString &caption, const QRect &twips);
UpDownControl *CreateUpDown(QWidget *parent, const QString &name, const QRect &twips);
}
