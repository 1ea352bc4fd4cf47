// The field control collection on real widgets: keys, lookups, multi-line boxes, item values
// by kind, enabling and locking, scrolling and the events with their mutable arguments.

#include "Clock.h"
#include "ControlFactory.h"
#include "ControlItems.h"
#include "FieldLayout.h"
#include "RunState.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "mdlControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace tst_controlitems
{
// A host window with a frame and three pre-placed multi-line boxes.
struct Host
{
    QWidget form;
    QWidget *frame;
    QList<QPlainTextEdit *> remarks;
    ControlItems items;

    explicit Host(bool withFrame = false)
    {
        form.setObjectName("dlgTest");
        frame = new QWidget(&form);
        frame->setObjectName("frameParent");
        for (int i = 0; i < 3; ++i) {
            auto *b = new QPlainTextEdit(&form);
            b->setObjectName(QStringLiteral("txtRemark%1").arg(i));
            remarks.append(b);
        }
        items.SetForm(&form, withFrame ? frame : nullptr);
        items.SetRemarkTextBox(remarks);
        form.resize(800, 600);
    }
};

// Records the events and changes the mutable arguments as told.
struct Recorder : ControlItemsEvents
{
    QStringList log;
    bool cancelValidate = false;
    int replaceKeyAscii = -1;

    void Change(ControlItem &i) override { log << "Change:" + i.FieldName; }
    void Validate(ControlItem &i, bool &cancel) override
    {
        log << "Validate:" + i.FieldName;
        cancel = cancelValidate;
    }
    void Click(ControlItem &i) override { log << "Click:" + i.FieldName; }
    void GotFocus(ControlItem &i) override { log << "GotFocus:" + i.FieldName; }
    void LostFocus(ControlItem &i) override { log << "LostFocus:" + i.FieldName; }
    void KeyDown(ControlItem &i, int &keyCode, int &) override { log << QString("KeyDown:%1:%2").arg(i.FieldName).arg(keyCode); }
    void KeyPress(ControlItem &i, int &keyAscii) override
    {
        log << QString("KeyPress:%1:%2").arg(i.FieldName).arg(keyAscii);
        if (replaceKeyAscii >= 0)
            keyAscii = replaceKeyAscii;
    }
    void UpClick(ControlItem &i) override { log << "UpClick:" + i.FieldName; }
};

class TestControlItems : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }
    void keysAndNames_data();
    void keysAndNames();
    void lookupsByFieldName();
    void multiLineBoxes();
    void refusedCreations();
    void valuesByKind();
    void enableLockAndColours();
    void moveStepAndClear();
    void eventsAndQuietLoads();
    void editInProgressValidated();
    void buildFromLayoutRows();
};

void TestControlItems::keysAndNames_data()
{
    QTest::addColumn<bool>("frame");
    QTest::addColumn<QString>("textName");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("no frame") << false << "Code" << "lblCode" << "cmdCode";
    QTest::newRow("frame") << true << "frameParentCode" << "lblframeParentCode" << "cmdframeParentCode";
}

void TestControlItems::keysAndNames()
{
    QFETCH(bool, frame);
    QFETCH(QString, textName);
    QFETCH(QString, labelName);
    QFETCH(QString, buttonName);
    Host h(frame);
    QWidget *label = h.items.AddCtrl(FieldKind::Label, "Code", "编号", 120, 170, 1000, 300);
    QWidget *text = h.items.AddCtrl(FieldKind::Text, "Code", "编号", 920, 120, 2200, 300);
    QWidget *button = h.items.AddCtrl(FieldKind::Button, "Code", "...", 3120, 120, 350, 300);
    QCOMPARE(label->objectName(), labelName);
    QCOMPARE(text->objectName(), textName);
    QCOMPARE(button->objectName(), buttonName);
    QCOMPARE(text->parentWidget(), frame ? h.frame : &h.form);
    QCOMPARE(h.items.Count(), 2);  // labels are not items
    QCOMPARE(h.items.Item(1)->Key, textName);
    QCOMPARE(h.items.Item(2)->FieldName, QStringLiteral("Code"));
    QCOMPARE(h.items.GetLableItem("code")->Key, labelName);
    QCOMPARE(ControlFactory::TwipsOf(text), QRect(920, 120, 2200, 300));
    // Keys: Item ignores letter case, IsExist does not.
    QVERIFY(h.items.Item(textName.toUpper()));
    QVERIFY(h.items.IsExist(textName));
    QVERIFY(!h.items.IsExist(textName.toLower()));
}

void TestControlItems::lookupsByFieldName()
{
    Host h;
    h.items.AddCtrl(FieldKind::Button, "Unit", "...", 0, 0, 350, 300);
    h.items.AddCtrl(FieldKind::Combo, "Unit", "单位", 0, 0, 2000, 300);
    h.items.AddCtrl(FieldKind::Text, "Code", "编号", 0, 400, 2000, 300);
    h.items.AddCtrl(FieldKind::Button, "Code", "...", 0, 400, 350, 300);
    QCOMPARE(h.items.GetItem("CODE")->ControlType, int(FieldKind::Text));
    QCOMPARE(h.items.GetItemCtrl("code"), h.items.GetItem("Code")->mCtrl.data());
    // The button of Unit came first: no control by field name.
    QCOMPARE(h.items.GetItem("unit")->ControlType, int(FieldKind::Button));
    QVERIFY(!h.items.GetItemCtrl("Unit"));
    QVERIFY(!h.items.GetItem("Name"));
    QVERIFY(!h.items.Item(0));
    QVERIFY(!h.items.Item(9));
    QVERIFY(!h.items.Item("nothing"));
    QVERIFY(!h.items.Remove("nothing"));
}

void TestControlItems::multiLineBoxes()
{
    Host h(true);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!h.remarks[i]->isVisibleTo(&h.form));
    for (int i = 0; i < 3; ++i) {
        QWidget *w = h.items.AddCtrl(FieldKind::Text, QString("Memo%1").arg(i), "备注", 120, 400 * i, 4000, 900, 1);
        QCOMPARE(w, h.remarks[i]);
    }
    QCOMPARE(h.items.RemarkCount(), 3);
    // A fourth finds no box: nothing, no error, the count stays.
    QVERIFY(!h.items.AddCtrl(FieldKind::Text, "Memo3", "备注", 0, 0, 10, 10, 1));
    QCOMPARE(h.items.RemarkCount(), 3);

    ControlItem *memo = h.items.GetItem("memo1");
    QCOMPARE(memo->Key, QStringLiteral("Memo1"));  // the tag, without the frame prefix
    QCOMPARE(memo->txtBoxMul.data(), h.remarks[1]);
    QVERIFY(!memo->txtBox);
    memo->SetText("第一行\n第二行");
    QCOMPARE(h.remarks[1]->toPlainText(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(memo->Value().toString(), memo->Text());
    QCOMPARE(memo->Tag().toString(), QStringLiteral("Memo1"));
    memo->SetEnabled(false);
    QVERIFY(!memo->Enabled());
    QVERIFY(!h.items.GetItemCtrl("Memo1"));
    h.items.LockAll(true);  // no crash; LockAll does not reach multi-line boxes
    QVERIFY(!h.remarks[1]->isReadOnly());

    // Clear keeps the pre-placed boxes shown with their text.
    h.items.Clear();
    QCOMPARE(h.items.Count(), 0);
    QVERIFY(!h.items.GetItem("Memo1"));
    QVERIFY(h.remarks[1]->isVisibleTo(&h.form));
    QCOMPARE(h.remarks[1]->toPlainText(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(h.items.RemarkCount(), 3);
}

void TestControlItems::refusedCreations()
{
    Host h;
    QVERIFY(!h.items.AddCtrl(FieldKind::Picture, "Photo", "", 0, 0, 10, 10));
    QVERIFY(!h.items.AddCtrl(42, "X", "", 0, 0, 10, 10));
    QVERIFY(h.items.AddCtrl(FieldKind::Text, "Code", "", 0, 0, 10, 10));
    // A second control of the same name (letter case ignored) is not made.
    QVERIFY(!h.items.AddCtrl(FieldKind::Combo, "code", "", 0, 0, 10, 10));
    QCOMPARE(h.items.Count(), 1);
    QVERIFY(!h.items.txtRemark(11));
    QVERIFY(!h.items.txtRemark(5));
    QCOMPARE(h.items.txtRemark(0), h.remarks[0]);
}

void TestControlItems::valuesByKind()
{
    Host h;
    h.items.AddCtrl(FieldKind::Text, "Name", "", 0, 0, 2000, 300);
    h.items.AddCtrl(FieldKind::Combo, "Unit", "", 0, 400, 2000, 300);
    h.items.AddCtrl(FieldKind::Date, "BillDate", "", 0, 800, 2000, 300, 0, 1);
    h.items.AddCtrl(FieldKind::Date, "EndDate", "", 0, 1200, 2000, 300, 0, 0);
    h.items.AddCtrl(FieldKind::Check, "IsUse", "启用", 0, 1600, 2000, 300);

    ControlItem *name = h.items.GetItem("Name");
    name->SetValue(12.5);
    QCOMPARE(name->Text(), QStringLiteral("12.5"));
    QCOMPARE(name->Value().toString(), QStringLiteral("12.5"));

    ControlItem *unit = h.items.GetItem("Unit");
    unit->SetText("瓶");
    QCOMPARE(unit->Text(), QStringLiteral("瓶"));
    QVERIFY(!unit->Value().isValid());  // a combo's Text carries its value

    // A date-and-time picker shows the creation time in the full pattern.
    ControlItem *bill = h.items.GetItem("BillDate");
    QCOMPARE(bill->dtp->displayFormat(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(bill->Text(), QStringLiteral("2024-05-06 07:08:09"));
    bill->SetText("abc");
    QCOMPARE(bill->Text(), QStringLiteral("2024-05-06 07:08:09"));
    bill->SetText("2023-01-31 10:00:00");
    QCOMPARE(bill->Value().toDateTime(), QDateTime(QDate(2023, 1, 31), QTime(10, 0)));
    QCOMPARE(h.items.GetItem("EndDate")->Text(), QStringLiteral("2024-05-06"));

    ControlItem *use = h.items.GetItem("IsUse");
    use->SetText("1");
    QVERIFY(use->chkBox->isChecked());
    QCOMPARE(use->Text(), QStringLiteral("1"));
    use->SetText("");
    QCOMPARE(use->Text(), QStringLiteral("0"));
    use->SetValue(7);  // no such state: nothing changes
    QCOMPARE(use->Value().toInt(), 0);
    use->SetTag("x");
    QCOMPARE(use->Tag().toString(), QStringLiteral("x"));
}

void TestControlItems::enableLockAndColours()
{
    Host h;
    h.items.AddCtrl(FieldKind::Text, "Name", "", 0, 0, 2000, 300);
    h.items.AddCtrl(FieldKind::Combo, "Unit", "", 0, 400, 2000, 300);
    h.items.AddCtrl(FieldKind::Date, "BillDate", "", 0, 800, 2000, 300);
    h.items.AddCtrl(FieldKind::Check, "IsUse", "", 0, 1200, 2000, 300);
    h.items.AddCtrl(FieldKind::Button, "Unit", "...", 0, 400, 350, 300);
    h.items.AddCtrl(FieldKind::UpDown, "Period", "", 0, 1600, 350, 300);
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor face = QApplication::palette().color(QPalette::Button);

    h.items.EnalbleAll(false);
    QVERIFY(!h.items.GetItem("Name")->Enabled());
    QVERIFY(!h.items.GetItem("BillDate")->Enabled());
    QVERIFY(h.items.Item("cmdUnit")->Enabled());
    QVERIFY(h.items.Item("updPeriod")->Enabled());
    ControlItem *name = h.items.GetItem("Name");
    QCOMPARE(name->txtBox->palette().color(QPalette::Base), face);
    name->SetVisible(true);  // shown again: window colour, still disabled
    QCOMPARE(name->txtBox->palette().color(QPalette::Base), window);
    QVERIFY(!name->Enabled());

    h.items.EnalbleAll(true);
    h.items.LockAll(true);
    QVERIFY(name->txtBox->isReadOnly() && name->Enabled());
    QVERIFY(h.items.GetItem("Unit")->Locked() && h.items.GetItem("Unit")->Enabled());
    QVERIFY(!h.items.GetItem("BillDate")->Enabled());
    QVERIFY(!h.items.GetItem("IsUse")->Enabled());
    QVERIFY(!h.items.Item("cmdUnit")->Enabled());
    QVERIFY(h.items.Item("updPeriod")->Enabled());

    // Focus on a hidden or disabled field is refused without harm.
    name->SetEnabled(false);
    QVERIFY(!name->SetFocus());
    QVERIFY(!h.items.GetItem("IsUse")->SetFocus());
}

void TestControlItems::moveStepAndClear()
{
    Host h;
    h.items.RowHeight = 360;
    QWidget *l = h.items.AddCtrl(FieldKind::Label, "Name", "名称", 120, 770, 1000, 300);
    QWidget *t = h.items.AddCtrl(FieldKind::Text, "Name", "", 920, 720, 2200, 300);
    h.items.MoveStep(-1);
    QCOMPARE(ControlFactory::TwipsOf(l).top(), 410);
    QCOMPARE(ControlFactory::TwipsOf(t).top(), 360);
    QPointer<QWidget> gone = t;
    h.items.Clear();
    QVERIFY(!gone || !gone->parentWidget());
    QVERIFY(!h.items.GetLableItem("Name"));
    // The names are free again for a rebuild.
    QVERIFY(h.items.AddCtrl(FieldKind::Text, "Name", "", 0, 0, 10, 10));
}

// A command taking the form with the focus still in a text box validates what was typed
// there as leaving would: once per edit, not for a box merely visited, and a refusal keeps
// the command from running.
void TestControlItems::editInProgressValidated()
{
    Host h;
    Recorder rec;
    h.items.SetEvents(&rec);
    h.items.AddCtrl(FieldKind::Text, "Code", "", 0, 0, 2000, 300);
    h.items.AddCtrl(FieldKind::Text, "Name", "", 0, 400, 2000, 300);
    ControlItem *code = h.items.GetItem("Code");
    ControlItem *name = h.items.GetItem("Name");
    h.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.form));
    QApplication::setActiveWindow(&h.form);
    const auto validations = [&rec] { return int(rec.log.count("Validate:Code")); };

    code->txtBox->setFocus();
    QVERIFY(h.items.ValidateEditInProgress());
    QCOMPARE(validations(), 0);  // visited, nothing typed
    QTest::keyClicks(code->txtBox, "12");
    QVERIFY(h.items.ValidateEditInProgress());
    QCOMPARE(validations(), 1);
    QVERIFY(h.items.ValidateEditInProgress());
    QCOMPARE(validations(), 1);  // taken already
    // Left with Tab after typing: taken then, not again at the command.
    QTest::keyClicks(code->txtBox, "3");
    name->txtBox->setFocus();
    QCOMPARE(validations(), 2);
    code->txtBox->setFocus();
    QVERIFY(h.items.ValidateEditInProgress());
    QCOMPARE(validations(), 2);
    // Refused: the command stops, and asks again next time.
    QTest::keyClicks(code->txtBox, "4");
    rec.cancelValidate = true;
    QVERIFY(!h.items.ValidateEditInProgress());
    rec.cancelValidate = false;
    QVERIFY(h.items.ValidateEditInProgress());
    QCOMPARE(validations(), 4);
}

void TestControlItems::eventsAndQuietLoads()
{
    Host h;
    Recorder rec;
    h.items.SetEvents(&rec);
    h.items.AddCtrl(FieldKind::Text, "Code", "", 0, 0, 2000, 300);
    h.items.AddCtrl(FieldKind::Combo, "Unit", "", 0, 400, 2000, 300);
    h.items.AddCtrl(FieldKind::Check, "IsUse", "", 0, 800, 2000, 300);
    h.items.AddCtrl(FieldKind::UpDown, "Period", "", 0, 1200, 350, 300);
    ControlItem *code = h.items.GetItem("Code");
    h.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.form));

    // A KeyPress handler that swallows the key keeps it out of the box.
    rec.replaceKeyAscii = 0;
    code->txtBox->setFocus();
    QTest::keyClick(code->txtBox, Qt::Key_A);
    QCOMPARE(code->Text(), QString());
    QVERIFY(rec.log.contains("KeyDown:Code:65"));
    QVERIFY(rec.log.contains("KeyPress:Code:97"));
    // One that replaces it types the new character.
    rec.replaceKeyAscii = 'B';
    QTest::keyClick(code->txtBox, Qt::Key_A);
    QCOMPARE(code->Text(), QStringLiteral("B"));
    rec.replaceKeyAscii = -1;

    // Validate with Cancel keeps the focus in the box; LostFocus follows only without it.
    rec.log.clear();
    rec.cancelValidate = true;
    h.items.GetItem("Unit")->cmbBox->setFocus();
    QTest::qWait(20);
    QVERIFY(code->txtBox->hasFocus());
    QVERIFY(rec.log.contains("Validate:Code"));
    QVERIFY(!rec.log.contains("LostFocus:Code"));
    rec.cancelValidate = false;
    h.items.GetItem("Unit")->cmbBox->setFocus();
    QVERIFY(rec.log.contains("LostFocus:Code"));
    QVERIFY(rec.log.contains("GotFocus:Unit"));

    // The program's changes raise the control's events...
    rec.log.clear();
    code->SetText("X");
    h.items.GetItem("IsUse")->SetValue(1);
    h.items.Item("updPeriod")->updDown->UpButton()->click();
    QCOMPARE(rec.log, QStringList({"Change:Code", "Click:IsUse", "Change:Period", "UpClick:Period"}));
    // ...but none while quiet.
    rec.log.clear();
    {
        ControlItems::QuietScope quiet(h.items);
        code->SetText("Y");
        h.items.GetItem("IsUse")->SetValue(0);
    }
    QVERIFY(rec.log.isEmpty());
    // A removed item's control raises nothing through the collection.
    QVERIFY(h.items.Remove("Code"));
    code = nullptr;
    static_cast<QLineEdit *>(h.form.findChild<QLineEdit *>("Code"))->setText("Z");
    QVERIFY(rec.log.isEmpty());
}

void TestControlItems::buildFromLayoutRows()
{
    // The builder survives a locked or password field whose box could not be made.
    Host h;
    auto *taken = new QLineEdit(&h.form);
    taken->setObjectName("PWD");
    FieldRow pwd;
    pwd.Code = "pwd";
    pwd.Title = "密码";
    pwd.Row = 1;
    pwd.Col = 2;
    pwd.RowCount = 1;
    pwd.ColCount = 1;
    pwd.IsLocked = 1;
    FieldRow name = pwd;
    name.Code = "Name";
    name.Row = 2;
    name.IsLocked = 0;
    const FormLayout layout = LayoutInputForm({1000, 2000, 300, 200, 60}, {pwd, name});
    for (const ControlSpec &s : layout.Specs)
        CreateFromSpec(h.items, s);
    QVERIFY(!h.items.GetItem("pwd"));
    QVERIFY(h.items.GetItem("Name"));
    QCOMPARE(taken->echoMode(), QLineEdit::Normal);
}

SPADESK_TEST_MAIN(TestControlItems)
} // namespace tst_controlitems
#include "tst_controlitems.moc"
