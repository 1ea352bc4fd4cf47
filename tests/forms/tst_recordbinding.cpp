// Record binding against a record held in memory: every kind of field in both directions,
// empty dates, id-carrying drop-downs (a stored id missing from the list survives a save),
// companion columns, unbound names and values a column refuses.

#include "BoundRecord.h"
#include "Clock.h"
#include "ComboFill.h"
#include "ControlItems.h"
#include "FieldKinds.h"
#include "FormFixture.h"
#include "RecordBinding.h"
#include "Recordset.h"
#include "RunState.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "VbRuntime.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace tst_recordbinding
{
using RS = Recordset;

using Form = FormFixture;

// Change and Click feed one total, so a test asserting zero catches either kind of event without
// having to know which one a control would raise.
struct Counter : ControlItemsEvents
{
    int events = 0;
    void Change(ControlItem &) override { ++events; }
    void Click(ControlItem &) override { ++events; }
};

// Qt Test runs each private slot as a test, with init before it. A slot with a _data partner runs
// once per row of that table, and each run builds its own form and record, so no row sees what
// another one saved.
class TestRecordBinding : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        // With the clock pinned to 6 May 2024, the dates expected below cannot depend on the day
        // of the run, and a picker falling back to today would show 2024-05-06 instead of the
        // expected 1901-01-01.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }
    void fieldKinds();
    void noCurrentRecord();
    void textNumbersAndTrim();
    void refusedNumbers_data();
    void refusedNumbers();
    void dates_data();
    void dates();
    void checkBoxes_data();
    void checkBoxes();
    void idDropDowns();
    void storedIdMissingFromList();
    void companions();
    void unboundAndMissingFields();
    void refusedValue();
    void loadIsQuiet();
};

void TestRecordBinding::fieldKinds()
{
    // Each predicate is also given a code it must reject, so one that accepted everything would
    // fail here.
    QVERIFY(IsNumberField(131) && IsNumberField(3) && !IsNumberField(202));
    QVERIFY(IsDateField(135) && IsDateField(7) && !IsDateField(11));
}

// The third argument of SerialAdoRs is the direction: true copies the record into the controls,
// false copies the controls into the record. The result is false when there is nothing to copy
// from or to.
void TestRecordBinding::noCurrentRecord()
{
    Form f;
    f.add(FieldKind::Text, "Name")->SetText("A");
    MemoryRecord r;
    r.Field("Name", RS::adVarWChar, "B");
    // The record does hold a matching field with "B", so the missing current row is the only
    // reason for the refusal, and the box must still read "A" afterwards.
    r.SetCurrent(false);
    QVERIFY(!SerialAdoRs(&f.items, &r, true));
    QCOMPARE(f.items.GetItem("Name")->Text(), QStringLiteral("A"));
    QVERIFY(!SerialAdoRs(nullptr, &r, true));
    // The cast gives the null a definite pointer type for the call. This one goes in the save
    // direction, so a null record is covered there too.
    QVERIFY(!SerialAdoRs(&f.items, static_cast<BoundRecord *>(nullptr), false));
}

void TestRecordBinding::textNumbersAndTrim()
{
    Form f;
    ControlItem *name = f.add(FieldKind::Text, "Name");
    ControlItem *price = f.add(FieldKind::Text, "Price");
    ControlItem *qty = f.add(FieldKind::Text, "Amount");
    MemoryRecord r;
    // The column is "name" while the control is "Name", and the value is read back as "Name"
    // below: field lookup ignores case.
    r.Field("name", RS::adVarWChar, "  可乐  ").Field("Price", RS::adDouble, 3.5).Field("Amount", RS::adInteger, 2);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(name->Text(), QStringLiteral("  可乐  "));  // loading never trims
    QCOMPARE(price->Text(), QStringLiteral("3.5"));
    // Both entries are valid numbers in a less plain form: "1,234.5" with a correct thousands
    // group is stored as 1234.5, and the full-width digits typed into Amount are stored as 12.
    price->SetText("1,234.5");
    qty->SetText(QStringLiteral("１２"));
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("Name").toString(), QStringLiteral("可乐"));
    QCOMPARE(r.Value("Price").toDouble(), 1234.5);
    QCOMPARE(r.Value("Amount").toLongLong(), 12LL);
    price->SetText("");
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("Price").toDouble(), 0.0);  // an empty box is 0
}

// A number field takes one number in range: anything else stops the save with a message
// naming the field by its label, where it used to store 0 or the leading digits.
void TestRecordBinding::refusedNumbers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "Price" << "abc";
    QTest::newRow("nan") << "Price" << "nan";
    QTest::newRow("leading digits") << "Price" << "12.5元";
    // 1e308 still fits a double, so the limit checked here is narrower than the range of the
    // column's type.
    QTest::newRow("huge money") << "Price" << "1e308";
    QTest::newRow("huge negative money") << "Price" << "-1e308";
    // A comma must be followed by a full group of three digits. "1,234.5" passes in
    // textNumbersAndTrim, while "1,23" is refused rather than read as 123.
    QTest::newRow("bad groups") << "Price" << "1,23";
    // 3e9 is a whole number, but it is above 2147483647, the largest signed 32-bit integer.
    QTest::newRow("count out of its range") << "Amount" << "3e9";
}

void TestRecordBinding::refusedNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    Form f;
    // The label shares its name with the input, which is how the message finds a caption. The
    // leading star and the trailing colon are dropped, so "*单价：" gives "单价". Amount has no label
    // and is reported under its field name.
    f.items.AddCtrl(FieldKind::Label, "Price", QStringLiteral("*单价："), 0, 0, 1000, 300);
    f.add(FieldKind::Text, "Price")->SetText("3");
    f.add(FieldKind::Text, "Amount")->SetText("2");
    MemoryRecord r;
    r.Field("Price", RS::adDouble, 1.5).Field("Amount", RS::adInteger, 1);
    // Both boxes held good numbers until now, so the typed text is the only thing that can stop
    // the save.
    f.items.GetItem(field)->SetText(typed);
    QString message;
    QVERIFY(!SerialAdoRs(&f.items, &r, false, &message));
    const QString caption = field == "Price" ? QStringLiteral("单价") : field;
    QVERIFY2(message.startsWith(caption + QStringLiteral("：")), qPrintable(message));
    // The refused field keeps the record's own value, 1.5 or 1, and not the 3 or 2 first put in
    // the boxes.
    QCOMPARE(r.Value(field).toDouble(), field == "Price" ? 1.5 : 1.0);
}

// A stored value the picker cannot give back (no date, a day before its first, a time a date
// picker leaves out) stays as stored by a save of the unchanged picker; the window is told of
// the ones it cannot show at all.
void TestRecordBinding::dates_data()
{
    // The stored and saved columns are variants because the rows mix null, plain text and
    // date-times. The unshown flag says whether the window has to be told about the value.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("saved");
    QTest::addColumn<bool>("unshown");
    const QDateTime d(QDate(2023, 1, 31), QTime(0, 0));
    const QDateTime early(QDate(1900, 5, 1), QTime(0, 0));
    const QDateTime late(QDate(2023, 1, 31), QTime(10, 30, 5));
    QTest::newRow("null") << QVariant() << "1901-01-01" << QVariant() << false;
    QTest::newRow("no date, kept") << QVariant("abc") << "1901-01-01" << QVariant("abc") << true;
    QTest::newRow("date") << QVariant(d) << "2023-01-31" << QVariant(d) << false;
    QTest::newRow("before the picker's first day, kept") << QVariant(early) << "1901-01-01" << QVariant(early) << true;
    // The day itself is visible, so nothing is reported, yet 10:30:05 must survive the save
    // although the picker shows only 2023-01-31.
    QTest::newRow("time the picker leaves out, kept") << QVariant(late) << "2023-01-31" << QVariant(late) << false;
}

void TestRecordBinding::dates()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QVariant, saved);
    QFETCH(bool, unshown);
    Form f;
    ControlItem *date = f.add(FieldKind::Date, "BeginDate");
    MemoryRecord r;
    r.Field("BeginDate", RS::adDBTimeStamp, stored);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(date->Text(), shown);
    // Comparing the search result with the flag tests both cases: the "abc" row must be listed as
    // 【BeginDate】“abc, and a row that displays properly must not be listed.
    QCOMPARE(UnshownValuesMessage(f.items).contains(QStringLiteral("【BeginDate】“") + Vb::CStr(stored)), unshown);
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("BeginDate"), saved);
    // Any other date on the picker is written as that date.
    date->SetText("2022-02-03");
    // A changed picker gives up the remembered value completely. In the row stored with 10:30:05
    // the result is midnight of 2022-02-03, so the old time is not carried over to the new day.
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("BeginDate").toDateTime(), QDateTime(QDate(2022, 2, 3), QTime(0, 0)));
}

void TestRecordBinding::checkBoxes_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("empty") << QVariant() << false;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("1") << QVariant(1) << true;
    // Visual Basic stores True as -1, so any reading that accepted only 1 would show such records
    // as unticked.
    QTest::newRow("-1") << QVariant(-1) << true;
    QTest::newRow("True") << QVariant("True") << true;
    QTest::newRow("bool false") << QVariant(false) << false;
}

void TestRecordBinding::checkBoxes()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    Form f;
    ControlItem *box = f.add(FieldKind::Check, "IsUse");
    box->SetValue(checked ? 0 : 1);  // start from the other state
    MemoryRecord r;
    r.Field("IsUse", RS::adBoolean, stored);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(box->chkBox->isChecked(), checked);
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    // Only the truth value is compared, so the number or type written for a tick is left open. The
    // row that started as null must read as false.
    QCOMPARE(r.Value("IsUse").toBool(), checked);
}

void TestRecordBinding::idDropDowns()
{
    Form f;
    ControlItem *group = f.combo("GroupID", {{"饮料", 4}, {"香烟", 5}});
    MemoryRecord r;
    r.Field("GroupID", RS::adInteger, 5);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(group->Text(), QStringLiteral("香烟"));
    // Entry 0 is 饮料, whose id is 4. The save has to write that id and neither the list position
    // nor the text.
    group->SetListIndex(0);
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("GroupID").toInt(), 4);
    // Cleared by the user: nothing chosen, an empty value (0 in a number column).
    group->SetListIndex(-1);
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("GroupID").toInt(), 0);

    // A number column outside the id names writes the chosen entry's id, not its text.
    ControlItem *ck = f.combo("CKID", {{"主仓库", 1}, {"酒水仓", 2}});
    MemoryRecord r2;
    // The form still holds the GroupID list, which this record has no column for. The save must
    // succeed anyway, and the same goes for GroupID and CKID with the third record.
    r2.Field("CKID", RS::adInteger, 2);
    QVERIFY(SerialAdoRs(&f.items, &r2, true));
    QCOMPARE(ck->Text(), QStringLiteral("酒水仓"));
    QVERIFY(SerialAdoRs(&f.items, &r2, false));
    QCOMPARE(r2.Value("CKID").toInt(), 2);

    // A text column keeps the shown text.
    ControlItem *unit = f.combo("Unit", {{"瓶", 27}});
    MemoryRecord r3;
    // 箱 is not among the entries, yet it has to be shown, because a text column is loaded as text
    // and not looked up by id.
    r3.Field("Unit", RS::adVarWChar, "箱");
    QVERIFY(SerialAdoRs(&f.items, &r3, true));
    QCOMPARE(unit->Text(), QStringLiteral("箱"));
    unit->SetListIndex(0);
    QVERIFY(SerialAdoRs(&f.items, &r3, false));
    QCOMPARE(r3.Value("Unit").toString(), QStringLiteral("瓶"));
}

void TestRecordBinding::storedIdMissingFromList()
{
    Form f;
    ControlItem *group = f.combo("GroupID", {{"饮料", 4}});
    ControlItem *ck = f.combo("CKID", {{"主仓库", 1}});
    MemoryRecord r;
    r.Field("GroupID", RS::adInteger, 9).Field("CKID", RS::adInteger, 7);
    // The previous record's choice must not stand in for the missing one.
    group->SetListIndex(0);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(group->ListIndex(), -1);
    QCOMPARE(ck->ListIndex(), -1);
    // The list index is -1 here just as after the user clears a list in idDropDowns, but there 0
    // is written and here 9 and 7 must come back. The index alone therefore cannot decide what to
    // save; an unmatched stored id has to be remembered from the load.
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("GroupID").toInt(), 9);
    QCOMPARE(r.Value("CKID").toInt(), 7);
    // Typing a number instead writes that number; typing over a chosen entry drops the choice.
    ck->SetListIndex(0);
    // Selecting everything first makes the keystroke replace 主仓库 instead of adding to it. The key
    // goes through the line edit, so the drop of the choice is tested as real typing causes it.
    ck->cmbBox->lineEdit()->selectAll();
    QTest::keyClicks(ck->cmbBox->lineEdit(), "3");
    QCOMPARE(ck->ListIndex(), -1);
    QCOMPARE(ck->Text(), QStringLiteral("3"));
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("CKID").toInt(), 3);
}

void TestRecordBinding::companions()
{
    Form f;
    ControlItem *yh = f.combo("YHType", {{"九折", 1}});
    ControlItem *grade = f.combo("MemGrade", {{"金卡", 2}});
    ControlItem *zj = f.combo("ZJMethod", {{"平均年限法", 1}, {"双倍余额法", 3}});
    MemoryRecord r;
    r.Field("YHType", RS::adVarWChar, "九折").Field("YHTypeVal", RS::adDouble, 0.9);
    r.Field("MemGrade", RS::adVarWChar, "金卡").Field("YHAgio", RS::adDouble, 0.8);
    // The stored 0 disagrees with the text, whose entry has id 3. Loading follows the text, and
    // the save then corrects zjtype from 0 to 3 although nobody touched the list.
    r.Field("ZJMethod", RS::adVarWChar, "双倍余额法").Field("zjtype", RS::adInteger, 0);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(yh->Tag().toString(), QStringLiteral("0.9"));
    QCOMPARE(grade->Tag().toString(), QStringLiteral("0.8"));
    QCOMPARE(zj->ListIndex(), 1);  // matched by text
    // The tag carries the companion number: loading fills it from YHTypeVal and saving writes it
    // back there. That lets 八五折, which is not an entry of the list, be saved together with 0.85.
    yh->SetTag("0.85");
    yh->SetText("八五折");
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("YHType").toString(), QStringLiteral("八五折"));
    QCOMPARE(r.Value("YHTypeVal").toDouble(), 0.85);
    QCOMPARE(r.Value("ZJMethod").toString(), QStringLiteral("双倍余额法"));
    QCOMPARE(r.Value("zjtype").toInt(), 3);
}

void TestRecordBinding::unboundAndMissingFields()
{
    Form f;
    ControlItem *pwdex = f.add(FieldKind::Text, "PwdEx");
    ControlItem *gone = f.add(FieldKind::Text, "NotInRecord");
    ControlItem *goneDate = f.add(FieldKind::Date, "NoDate");
    ControlItem *goneCombo = f.combo("NoCombo", {{"甲", 1}});
    f.add(FieldKind::Button, "Name");
    ControlItem *zz = f.combo("ZZState", {{"在职", 0}, {"离职", 1}});
    ControlItem *lz = f.add(FieldKind::Date, "LZDate");
    pwdex->SetText("secret");
    gone->SetText("old");
    goneCombo->SetText("甲");
    MemoryRecord r;
    // PwdEx exists on both sides with different contents. The box must keep "secret" after the
    // load and the record must keep "stored" after the save, which shows the name is skipped in
    // both directions.
    r.Field("PwdEx", RS::adVarWChar, "stored").Field("ZZState", RS::adInteger, 1);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(pwdex->Text(), QStringLiteral("secret"));
    QCOMPARE(gone->Text(), QString());                       // cleared
    QCOMPARE(goneDate->Text(), QStringLiteral("1901-01-01"));
    QCOMPARE(goneCombo->Text(), QStringLiteral("甲"));       // kept
    // Loading also sets the state of a dependent control: LZDate is enabled for ZZState 1 and
    // disabled for 0. LZDate has no column in this record, so the state comes from ZZState alone.
    QVERIFY(lz->Enabled());
    r.Field("ZZState", RS::adInteger, 0);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QVERIFY(!lz->Enabled());
    // Id 0 is a real entry here, so a loaded 0 must select 在职 and not count as nothing chosen.
    QCOMPARE(zz->Text(), QStringLiteral("在职"));
    QVERIFY(SerialAdoRs(&f.items, &r, false));
    QCOMPARE(r.Value("PwdEx").toString(), QStringLiteral("stored"));
}

void TestRecordBinding::refusedValue()
{
    TestEnv env;  // the error log goes into a temporary installation
    Form f;
    f.add(FieldKind::Check, "Flag");
    MemoryRecord r;
    // "maybe" has no meaning as a tick, so here the load itself fails, and the message must name
    // the field.
    r.Field("Flag", RS::adVarWChar, "maybe");
    QString message;
    QVERIFY(!SerialAdoRs(&f.items, &r, true, &message));
    QCOMPARE(message, QStringLiteral("字段【Flag】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"));
}

void TestRecordBinding::loadIsQuiet()
{
    Form f;
    Counter counter;
    // The listener is attached before the controls are added and filled, so an event raised by any
    // of the four kinds during the load would be counted.
    f.items.SetEvents(&counter);
    f.add(FieldKind::Text, "Name");
    f.add(FieldKind::Check, "IsUse");
    f.add(FieldKind::Date, "BeginDate");
    f.combo("GroupID", {{"饮料", 4}});
    MemoryRecord r;
    r.Field("Name", RS::adVarWChar, "可乐").Field("IsUse", RS::adBoolean, true);
    r.Field("BeginDate", RS::adDBTimeStamp, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    r.Field("GroupID", RS::adInteger, 4);
    QVERIFY(SerialAdoRs(&f.items, &r, true));
    QCOMPARE(counter.events, 0);
    // Setting a text from code outside a load does raise one event. This proves that the listener
    // is connected and that the zero above means silence during loading.
    f.items.GetItem("Name")->SetText("雪碧");
    QCOMPARE(counter.events, 1);
}

SPADESK_TEST_MAIN(TestRecordBinding)
} // namespace tst_recordbinding
#include "tst_recordbinding.moc"
