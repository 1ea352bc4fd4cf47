// The shared field rules on both engines: lists filled on focus, dependent lists and fields
// after a choice, lookups by name with bound values, pickers and the dictionary editor
// through their slots, file attachment, contracts and seals.

#include "ComboFill.h"
#include "ControlItems.h"
#include "FileDialogService.h"
#include "FormHosts.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlCtrlLookup.h"
#include "mdlParmSet.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace tst_lookups
{
struct Form
{
    struct Host : QWidget, ContractOwnerHost
    {
        // Starts at -1, which is no contract's ID, so a test can tell that SetObjID was really
        // called.
        int objId = -1;
        void SetObjID(int id) override { objId = id; }
    } host;
    ControlItems items;
    Form()
    {
        host.setObjectName("dlgLookupTest");
        items.SetForm(&host);
    }
    // Every field is placed 400 further down per item already present, so the 300-high controls
    // never overlap. The item is looked up again by its code because the callers work with the
    // pointer.
    ControlItem *add(int kind, const QString &code)
    {
        items.AddCtrl(kind, code, code, 0, items.Count() * 400, 2000, 300);
        return items.GetItem(code);
    }
    // A button is registered under "cmd" plus the code of its field, so "Colour" and "cmdColour"
    // live side by side. It is therefore fetched with Item and the full name, not with the bare
    // field code.
    ControlItem *button(const QString &code)
    {
        items.AddCtrl(FieldKind::Button, code, "...", 2000, 0, 350, 300);
        return items.Item("cmd" + code);
    }
    // Chooses the entry with that text as the user does.
    static void choose(ControlItems &items, ControlItem *c, const QString &text)
    {
        // The entry must already be in the list: findText gives -1 for a missing text, and setting
        // that index would clear the choice. Tests put it there with AddComboItem or by filling
        // the list first.
        const int i = c->cmbBox->findText(text);
        c->cmbBox->setCurrentIndex(i);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand before the click rule runs.
        emit c->cmbBox->activated(i);
        CtrlItems_Click(items, *c);
    }
    void choose(ControlItem *c, const QString &text) { choose(items, c, text); }
};

QStringList entries(const ControlItem *c)
{
    QStringList out;
    for (int i = 0; i < c->cmbBox->count(); ++i)
        out << c->cmbBox->itemText(i);
    return out;
}

// Runs on the global connection, so a test has to open its database first. The database's own
// error is printed because a failed QVERIFY would show only the expression.
bool exec(const QString &sql)
{
    const bool ok = gDbAdo->ExecuteSql(sql);
    if (!ok)
        qWarning() << gDbAdo->LastError();
    return ok;
}

class TestLookups : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each data row, not once per test, so the run on the second engine
    // does not inherit slots or settings from the first.
    void init() { ResetRunState(); }
    void staffLists_data() { TestDb::AddKinds(); }
    void staffLists();
    void memberCardRules_data() { TestDb::AddKinds(); }
    void memberCardRules();
    void areasAndBanks_data() { TestDb::AddKinds(); }
    void areasAndBanks();
    void checkBoxes();
    void choiceRules_data();
    void choiceRules();
    void lookupsAfterChoice_data() { TestDb::AddKinds(); }
    void lookupsAfterChoice();
    void buttons_data() { TestDb::AddKinds(); }
    void buttons();
    void attachFile_data() { TestDb::AddKinds(); }
    void attachFile();
    void contractsAndSeals_data() { TestDb::AddKinds(); }
    void contractsAndSeals();
};

// Staff 1 to 55 belong to 足浴部 and 56 to 60 to O'Neil部, so the length of a list tells which filter
// was used: 60 for none, 55 or 5 for a department. IDs are 1000 plus the number.
void TestLookups::staffLists()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    // More staff than a short list would hold: every one is offered.
    for (int i = 1; i <= 60; ++i)
        QVERIFY(exec(QString("Insert Into RS_Employee (ID, OrderNo, Code, Name, NewDepartMent) Values (%1, %2, 'E%2', '员工%2', '%3')")
                         .arg(1000 + i).arg(i).arg(i <= 55 ? "足浴部" : "O''Neil部")));
    // The quote is doubled because the name is spliced into the SQL text; the stored name is
    // O'Neil部. ID 900 is the item data the department entry gets below, and D9 is the code
    // expected from it.
    QVERIFY(exec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) Values (900, 1, 9, 'D9', 'O''Neil部')"));

    Form f;
    ControlItem *in = f.add(FieldKind::Combo, "InDepartMent");
    ControlItem *emp = f.add(FieldKind::Combo, "EmpMan");
    ControlItem *code = f.add(FieldKind::Text, "deptcode");

    // Without a department every member of staff, in their order.
    emp->SetText("员工3");
    InitCtrlLists(f.items, *emp);
    QCOMPARE(emp->cmbBox->count(), 60);
    QCOMPARE(emp->cmbBox->itemText(0), QStringLiteral("员工1"));
    QVERIFY(emp->IsLoadList);
    QCOMPARE(emp->Text(), QStringLiteral("员工3"));  // the shown text stays
    // 1003 is 1000 + 3: the text set before the list existed has been matched to its entry, not
    // merely left standing in the box.
    QCOMPARE(emp->SelectedItemData(), 1003);
    // Loaded once: another focus leaves the list alone.
    in->SetText("足浴部");
    // SetText does not run the click rule, so the department is set but the list still counts as
    // loaded. A reload here would show 55 entries instead of 60.
    InitCtrlLists(f.items, *emp);
    QCOMPARE(emp->cmbBox->count(), 60);

    // Choosing a department (a name with a quote) rebuilds the staff list and fills its code.
    AddComboItem(*in->cmbBox, "O'Neil部", 900);
    f.choose(in, "O'Neil部");
    QCOMPARE(code->Text(), QStringLiteral("D9"));
    QCOMPARE(entries(emp), QStringList({"员工56", "员工57", "员工58", "员工59", "员工60"}));
    QVERIFY(emp->IsLoadList);
    // The remembered choice is reselected by its text when the list is built again.
    Form::choose(f.items, emp, "员工58");
    // An empty department has no entry that choose() could find, so index and text are cleared
    // directly and the click rule is called by itself. With no department left the filter goes and
    // all 60 return.
    in->SetListIndex(-1);
    in->SetText("");
    CtrlItems_Click(f.items, *in);
    QCOMPARE(emp->cmbBox->count(), 60);
    QCOMPARE(emp->Text(), QStringLiteral("员工58"));

    // An out-department wins over the in-department.
    Form g;
    g.add(FieldKind::Combo, "InDepartMent")->SetText("O'Neil部");
    g.add(FieldKind::Combo, "OutDepartMent")->SetText("足浴部");
    ControlItem *req = g.add(FieldKind::Combo, "ReqMan");
    InitCtrlLists(g.items, *req);
    // 55 is the size of 足浴部, the out-department; filtering by the in-department would give 5.
    QCOMPARE(req->cmbBox->count(), 55);
    // A text field getting the focus changes nothing.
    ControlItem *text = g.add(FieldKind::Text, "Tel");
    InitCtrlLists(g.items, *text);
}

void TestLookups::memberCardRules()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    // Both tables are emptied first because the lists are compared entry by entry, and any row
    // already there would break the comparison.
    QVERIFY(exec("Delete From Mem_YHType"));
    QVERIFY(exec("Delete From Mem_Grade"));
    QVERIFY(exec("Insert Into Mem_YHType (ID, OrderNo, Name, Agio, YHType) Values (1, 1, '九折', 0.9, 1)"));
    QVERIFY(exec("Insert Into Mem_YHType (ID, OrderNo, Name, Agio, YHType) Values (2, 2, '八折', 0.8, 1)"));
    // YHType decides which card a discount belongs to: the rows with 1 are offered for 折扣卡, the
    // row with 3 for 储值卡.
    QVERIFY(exec("Insert Into Mem_YHType (ID, OrderNo, Name, Agio, YHType) Values (3, 3, '储值九五折', 0.95, 3)"));
    QVERIFY(exec("Insert Into Mem_Grade (ID, OrderNo, Name, Agio) Values (3, 3, '金卡会员', 0.8)"));
    Form f;
    ControlItem *card = f.add(FieldKind::Combo, "MemCardType");
    ControlItem *yh = f.add(FieldKind::Combo, "YHType");
    ControlItem *pwd = f.add(FieldKind::Text, "Pwd");
    ControlItem *grade = f.add(FieldKind::Combo, "MemGrade");
    ControlItem *agio = f.add(FieldKind::Text, "YHAgio");
    InitCtrlLists(f.items, *card);
    QCOMPARE(entries(card), QStringList({"普通卡", "折扣卡", "储值卡"}));

    // No card type chosen: the discount types are left alone.
    AddComboItem(*yh->cmbBox, "旧", 99);
    InitCtrlLists(f.items, *yh);
    QCOMPARE(entries(yh), QStringList({"旧"}));

    // An ordinary card carries no discount: the list is emptied, and both the discount type and
    // the password are disabled until another card type is chosen.
    f.choose(card, "普通卡");
    QCOMPARE(yh->cmbBox->count(), 0);
    QVERIFY(!yh->Enabled());
    QVERIFY(!pwd->Enabled());
    f.choose(card, "折扣卡");
    QCOMPARE(entries(yh), QStringList({"九折", "八折"}));
    QVERIFY(yh->Enabled() && pwd->Enabled());
    // On focus the list follows the card type again.
    f.choose(card, "储值卡");
    InitCtrlLists(f.items, *yh);
    QCOMPARE(entries(yh), QStringList({"储值九五折"}));
    f.choose(yh, "储值九五折");
    // The rate of the chosen discount type is kept as text in the field's Tag, here the Agio 0.95
    // of row 3.
    QCOMPARE(yh->Tag().toString(), QStringLiteral("0.95"));
    // Focusing the field again keeps the discount type a loaded record holds, not the one
    // last chosen on this computer.
    f.choose(card, "折扣卡");
    f.choose(yh, "九折");
    // Setting the text without a choice imitates a loaded record. The last choice was 九折, so
    // ending on 八折 with item data 2 proves that the text in the field wins.
    yh->SetText("八折");
    InitCtrlLists(f.items, *yh);
    QCOMPARE(yh->Text(), QStringLiteral("八折"));
    QCOMPARE(yh->SelectedItemData(), 2);
    f.choose(card, "储值卡");
    f.choose(yh, "储值九五折");

    InitCtrlLists(f.items, *grade);
    f.choose(grade, "金卡会员");
    QCOMPARE(agio->Text(), QStringLiteral("0.8"));
    // No grade has ID 77, so the lookup finds nothing and the rate falls back to 1, full price.
    // The 0.8 from the grade before must not remain.
    AddComboItem(*grade->cmbBox, "已删除", 77);
    f.choose(grade, "已删除");
    QCOMPARE(agio->Text(), QStringLiteral("1"));
}

void TestLookups::areasAndBanks()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    // Code and name both contain a quote, so a lookup that pasted the typed text into its SQL
    // would fail on this row.
    QVERIFY(exec("Insert Into Pub_Bank (ID, OrderNo, Code, Name, BANKAccount) Values (1, 1, 'B''1', '工商''银行', '6222')"));
    Form f;
    ControlItem *province = f.add(FieldKind::Combo, "CorpProvince");
    ControlItem *city = f.add(FieldKind::Combo, "CorpCity");
    ControlItem *post = f.add(FieldKind::Text, "CorpPost");
    ControlItem *code = f.add(FieldKind::Combo, "AccountCode");
    ControlItem *name = f.add(FieldKind::Text, "AccountName");
    ControlItem *bankName = f.add(FieldKind::Combo, "accountname");
    ControlItem *account = f.add(FieldKind::Text, "accountcode");
    Q_UNUSED(bankName)
    Q_UNUSED(account)

    InitCtrlLists(f.items, *province);
    QCOMPARE(entries(province), QStringList({"北京", "上海", "浙江", "广东"}));
    InitCtrlLists(f.items, *city);  // filled only by a province
    QCOMPARE(city->cmbBox->count(), 0);
    f.choose(province, "浙江");
    QCOMPARE(entries(city), QStringList({"杭州", "宁波"}));
    f.choose(city, "宁波");
    QCOMPARE(post->Text(), QStringLiteral("315000"));
    // The post code lookup needs the province as well as the city. With the province emptied,
    // choosing 杭州 leaves the 315000 that 宁波 filled in.
    province->SetListIndex(-1);
    province->SetText("");
    f.choose(city, "杭州");
    QCOMPARE(post->Text(), QStringLiteral("315000"));

    // Bank lookups take the typed text as a value.
    code->SetText("B'1");
    // The code was typed and is not an entry of the list, so choose() would clear it; the click
    // rule is called directly.
    CtrlItems_Click(f.items, *code);
    QCOMPARE(name->Text(), QStringLiteral("工商'银行"));
}

// Needs no database, since these rules only enable and disable fields. Each box is tried both
// ways, because a field that merely kept its first state would pass one of the two checks.
void TestLookups::checkBoxes()
{
    Form f;
    ControlItem *corp = f.add(FieldKind::Check, "WXCorpType");
    ControlItem *pz = f.add(FieldKind::Text, "PZMan");
    ControlItem *end = f.add(FieldKind::Date, "WXEndDate");
    ControlItem *plan = f.add(FieldKind::Date, "JHEndDate");
    // SetValue changes only the box; the dependent fields follow when the click rule runs. Ticked,
    // the box leaves only the planned end date open, and unticked it is the reverse.
    corp->SetValue(1);
    CtrlItems_Click(f.items, *corp);
    QVERIFY(!pz->Enabled() && !end->Enabled() && plan->Enabled());
    corp->SetValue(0);
    CtrlItems_Click(f.items, *corp);
    QVERIFY(pz->Enabled() && end->Enabled() && !plan->Enabled());

    ControlItem *zz = f.add(FieldKind::Check, "zzstate");
    ControlItem *lz = f.add(FieldKind::Date, "LZDate");
    zz->SetValue(1);
    CtrlItems_Click(f.items, *zz);
    QVERIFY(lz->Enabled());
    zz->SetValue(0);
    CtrlItems_Click(f.items, *zz);
    QVERIFY(!lz->Enabled());
}

void TestLookups::choiceRules_data()
{
    // Each row names a field, the entry chosen in it with its item data, and the one dependent
    // field whose enabled state is then checked.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("dependent");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("repair finished") << "WXState" << "已结束" << 0 << "WXEndDate" << true;
    QTest::newRow("repair running") << "WXState" << "进行中" << 0 << "WXEndDate" << false;
    QTest::newRow("left the job") << "ZZState" << "离职" << 1 << "LZDate" << true;
    QTest::newRow("at work") << "ZZState" << "在职" << 0 << "LZDate" << false;
    QTest::newRow("single plan") << "JHType" << "单次计划" << 2 << "PeriodUnit" << false;
    QTest::newRow("cyclic plan") << "JHType" << "固定时间循环" << 0 << "Period" << true;
    QTest::newRow("maintenance") << "WXType" << "保养" << 0 << "BYType" << true;
    QTest::newRow("repair") << "WXType" << "维修" << 0 << "WXEndDate" << false;
}

void TestLookups::choiceRules()
{
    QFETCH(QString, field);
    QFETCH(QString, choice);
    QFETCH(int, id);
    QFETCH(QString, dependent);
    QFETCH(bool, enabled);
    Form f;
    ControlItem *c = f.add(FieldKind::Combo, field);
    // The dependent is added as a date field in every row, whatever it is on a real form, because
    // only its enabled state is read.
    ControlItem *dep = f.add(FieldKind::Date, dependent);
    // The field starts in the opposite state, so a rule that does nothing fails the row.
    dep->SetEnabled(!enabled);
    AddComboItem(*c->cmbBox, choice, id);
    f.choose(c, choice);
    QCOMPARE(dep->Enabled(), enabled);
}

void TestLookups::lookupsAfterChoice()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    QVERIFY(exec("Insert Into HT_SFJH (ID, Name, YSMoney, WSFMoney, YSDate, YiShouMoney) "
                 "Values (3, '首付', 1000.5, 400, #2024-06-01 00:00:00#, 600.5)"));
    // The two subtypes differ in EquipType, so 照明 must bring 灯具 alone; a list without the filter
    // would show 水泵 too.
    QVERIFY(exec("Insert Into Equip_TypeX (ID, OrderNo, Name, EquipType) Values (1, 1, '水泵', '动力')"));
    QVERIFY(exec("Insert Into Equip_TypeX (ID, OrderNo, Name, EquipType) Values (2, 2, '灯具', '照明')"));
    QVERIFY(exec("Insert Into RS_Employee (ID, Code, Name, Tel) Values (5, 'E5', 'O''Neil', '8801')"));
    Form f;
    ControlItem *plan = f.add(FieldKind::Combo, "SFKName");
    ControlItem *ys = f.add(FieldKind::Text, "YSMoney");
    ControlItem *date = f.add(FieldKind::Date, "YSDate");
    ControlItem *done = f.add(FieldKind::Text, "YiShouMoney");
    ControlItem *type = f.add(FieldKind::Combo, "EquipType");
    ControlItem *sub = f.add(FieldKind::Combo, "EquipTypeX");
    ControlItem *emp = f.add(FieldKind::Combo, "EmpMan");
    // The phone number of the chosen employee lands in Custom3, although neither the code nor the
    // kind of the field says so.
    ControlItem *tel = f.add(FieldKind::Text, "Custom3");
    // The item data 3 is the ID of the payment plan inserted above; the amounts and the date are
    // taken from that row.
    AddComboItem(*plan->cmbBox, "首付", 3);
    f.choose(plan, "首付");
    QCOMPARE(ys->Text(), QStringLiteral("1000.5"));
    // The stored value has a time part, but the date field shows the day alone.
    QCOMPARE(date->Text(), QStringLiteral("2024-06-01"));
    QCOMPARE(done->Text(), QStringLiteral("600.5"));
    type->SetText("照明");
    CtrlItems_Click(f.items, *type);
    QCOMPARE(entries(sub), QStringList({"灯具"}));
    QVERIFY(sub->IsLoadList);
    AddComboItem(*emp->cmbBox, "O'Neil", 5);
    f.choose(emp, "O'Neil");
    QCOMPARE(tel->Text(), QStringLiteral("8801"));
}

void TestLookups::buttons()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    Form f;
    // Without a picker behind it a button says so.
    CtrlItems_Click(f.items, *f.button("JSDW"));
    QCOMPARE(db.msg.LastText(), FunctionNotAvailableText());
    // Cleared so that the check after the next click sees only the messages of the Customer
    // button, which stays silent without a picker where JSDW speaks up.
    db.msg.Clear();
    CtrlItems_Click(f.items, *f.button("Customer"));
    QVERIFY(db.msg.calls.isEmpty());

    QStringList picked;
    // The slot returns nothing, so QCOMPARE can be used in it directly: on failure the macro
    // executes a plain return. The host handed over has to be the form's own widget, as the owner
    // of the picker.
    gFormServices().PickVender = [&](QWidget *host, int multi) {
        QCOMPARE(host, &f.host);
        QCOMPARE(multi, 0);
        picked << "vender";
    };
    gFormServices().PickEmployee = [&](QWidget *, int) { picked << "empman"; };
    CtrlItems_Click(f.items, *f.items.Item("cmdJSDW"));
    CtrlItems_Click(f.items, *f.button("JSMan"));
    QCOMPARE(picked, QStringList({"vender", "empman"}));

    // Without a dictionary editor a field's button says so, asks nothing and adds no list
    // definition.
    f.add(FieldKind::Combo, "Colour");
    // The number of list definitions is taken before the click. Any question would be answered
    // with OK by the default set below, so a definition added that way would show up in the second
    // count.
    const QVariant definitions = gDbAdo->OpenRecordset("Select Count(*) From Pub_TypeList")->Value(0);
    db.msg.SetDefaultAnswer(MsgService::OK);
    db.msg.Clear();
    CtrlItems_Click(f.items, *f.button("Colour"));
    QCOMPARE(db.msg.calls.size(), 1);
    QCOMPARE(db.msg.LastText(), FunctionNotAvailableText());
    QCOMPARE(gDbAdo->OpenRecordset("Select Count(*) From Pub_TypeList")->Value(0).toInt(), definitions.toInt());

    // The dictionary editor: a confirmed department fills the list again, the name and code.
    ControlItem *dept = f.add(FieldKind::Combo, "DepartMent");
    ControlItem *code = f.add(FieldKind::Text, "deptcode");
    ControlItem *button = f.button("DepartMent");
    QVERIFY(exec("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) Values (901, 1, 9, 'D9', '新部门')"));
    int asked = 0;
    // Captured by reference, so one slot serves all three clicks: the default value counts as
    // cancelled, and later assignments set confirmed, the ID and the name.
    DictionaryChoice answer;
    gFormServices().EditDictionary = [&](QWidget *, ControlItem &item, int listId, bool readOnly) {
        ++asked;
        // The outer lambda returns a DictionaryChoice, and the plain return inside QCOMPARE and
        // QVERIFY would not compile there. The checks sit in an inner lambda without a result; a
        // failure leaves only that one.
        [&] {
            QCOMPARE(&item, dept);
            QCOMPARE(listId, 1);
            QVERIFY(!readOnly);
        }();
        return answer;
    };
    dept->SetTag("1");
    dept->SetText("前厅部");
    CtrlItems_Click(f.items, *button);  // cancelled: nothing changes
    QCOMPARE(asked, 1);
    QCOMPARE(dept->Text(), QStringLiteral("前厅部"));
    QCOMPARE(dept->cmbBox->count(), 0);
    answer = {true, 901, "新部门"};
    CtrlItems_Click(f.items, *button);
    QVERIFY(entries(dept).contains("新部门"));
    QCOMPARE(dept->Text(), QStringLiteral("新部门"));
    QCOMPARE(code->Text(), QStringLiteral("D9"));
    // A department that is gone: the list is reloaded but the text stays.
    answer = {true, 99999, "没有"};
    CtrlItems_Click(f.items, *button);
    // The row behind the ID decides, not the name handed back: 99999 has no row, so 没有 is not
    // written into the field.
    QCOMPARE(dept->Text(), QStringLiteral("新部门"));
}

void TestLookups::attachFile()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    const QString file = db.Path("docs/合同 1.doc");
    QDir().mkpath(db.Path("docs"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("x");
    out.close();

    // A form that takes attachments offers this interface beside being a widget: it supplies the
    // relative folder and is told the chosen path. "unset" differs from the empty path a cancelled
    // choice hands over, so the cancelled case shows that the call was made.
    struct AttachHost : QWidget, FileAttachHost
    {
        QString picked = "unset";
        QString GetRelPath() const override { return "HT/2024"; }
        void SetAttachedFile(const QString &p) override { picked = p; }
    } dialog;
    // Owned by the dialog, which deletes it; it must not be deleted here.
    auto *frame = new QWidget(&dialog);
    frame->setObjectName("frameParent");
    ControlItems items;
    items.SetForm(&dialog, frame);
    for (const char *c : {"FilePath", "FileName", "FileExt", "RelPath"})
        items.AddCtrl(FieldKind::Text, c, c, 0, 0, 100, 100);
    items.AddCtrl(FieldKind::Button, "FilePath", "...", 0, 0, 100, 100);
    // When the fields sit in a frame, a button's name carries the frame's object name too: "cmd" +
    // "frameParent" + "FilePath". The fields themselves are still found by their bare code.
    ControlItem *button = items.Item("cmdframeParentFilePath");
    QVERIFY(button);

    ScriptedFileDialogService dialogs;
    dialogs.AnswerCancel();
    CtrlItems_Click(items, *button);
    QCOMPARE(dialog.picked, QString());
    QCOMPARE(items.GetItem("FilePath")->Text(), QString());

    dialogs.Answer(file);
    CtrlItems_Click(items, *button);
    // Without the shared folder nothing is copied, so the full path of the original is kept. The
    // name is split at the dot into 合同 1 and doc.
    QCOMPARE(dialog.picked, file);
    QCOMPARE(items.GetItem("FilePath")->Text(), file);
    QCOMPARE(items.GetItem("FileName")->Text(), QStringLiteral("合同 1"));
    QCOMPARE(items.GetItem("FileExt")->Text(), QStringLiteral("doc"));
    QCOMPARE(items.GetItem("RelPath")->Text(), QStringLiteral("HT/2024"));

    // With the shared folder in use the file is copied there and only its name is kept.
    gParmSet().UseServerShare = "1";
    gParmSet().ServerSharePath = db.Path("share");
    dialogs.Answer(file);
    CtrlItems_Click(items, *button);
    // The target is made of the shared folder, the relative folder given by the host (HT/2024) and
    // the file's own name. That folder did not exist before, so attaching has to create it.
    const QString copy = db.Path("share/HT/2024/合同 1.doc");
    QVERIFY(QFile::exists(copy));
    QCOMPARE(items.GetItem("FilePath")->Text(), QStringLiteral("合同 1.doc"));
    // A missing file gives a text of its own, so it cannot be mistaken for an empty one or for the
    // expected "x".
    const auto contents = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    QCOMPARE(contents(copy), QByteArray("x"));

    // Picking the copy that lies in the shared folder keeps it: it is the only copy.
    dialogs.Answer(copy);
    // Source and target are the same file here. Removing the target before copying would destroy
    // the document, which is why its contents are checked and not only its name.
    CtrlItems_Click(items, *button);
    QCOMPARE(contents(copy), QByteArray("x"));
    QCOMPARE(items.GetItem("FilePath")->Text(), QStringLiteral("合同 1.doc"));

    // A copy that cannot be made (the source is unreadable) keeps the old copy and says so.
    const QString unreadable = db.Path("docs/合同 1.doc");
    QVERIFY(QFile::remove(unreadable));
    // A folder in place of the file exists but cannot be read as a file, which makes the copy fail
    // without depending on access rights.
    QVERIFY(QDir().mkpath(unreadable));  // a folder under the file's name
    dialogs.Answer(unreadable);
    CtrlItems_Click(items, *button);
    QCOMPARE(contents(copy), QByteArray("x"));
    QVERIFY(db.msg.LastText().startsWith(QStringLiteral("复制文件失败")));
    // Hidden files are listed as well, so a half-written temporary file left by the failed copy
    // would be counted. Only the old copy may be there.
    QVERIFY(QDir(db.Path("share/HT/2024")).entryList(QDir::Files | QDir::Hidden).size() == 1);
    // The settings are global; they are put back so that the shared folder is no longer in use
    // after this test.
    ResetParmSet();
}

void TestLookups::contractsAndSeals()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    // The quote in the name tests the lookup by name, and the Null city tests that a missing value
    // does not wipe what the form already holds.
    QVERIFY(exec("Insert Into HTB (ID, Code, Name, prjmanager, department, cont, gcaddress, deptcode, CorpCity) "
                 "Values (7, 'HT7', 'O''Brien工程', '李四', '工程部', '内容', '地址', 'D7', Null)"));
    QVERIFY(exec("Insert Into HT_YZB (ID, Code, Name, YZState, ProjName) Values (1, 'YZ1', '公章', '正常', '')"));
    QVERIFY(exec("Insert Into HT_YZB (ID, Code, Name, YZState, ProjName) Values (2, 'YZ2', '合同章', '正常', '一号工程')"));
    QVERIFY(exec("Insert Into HT_YZB (ID, Code, Name, YZState, ProjName) Values (3, 'YZ3', '财务章', '作废', '二号工程')"));

    Form f;
    // Source and target names differ: Code goes to htcode, department to both indepartment and
    // outdepartment, and deptcode to Custom1.
    for (const char *c : {"htcode", "indepartment", "outdepartment", "Custom1", "CorpCity"})
        f.add(FieldKind::Text, c);
    f.items.GetItem("CorpCity")->SetText("杭州");
    int id = 0;
    FillContractCtrls(f.items, "O'Brien工程", id);
    // The ID comes back twice, through the reference argument and through the host's SetObjID.
    QCOMPARE(id, 7);
    QCOMPARE(f.host.objId, 7);
    QCOMPARE(f.items.GetItem("htcode")->Text(), QStringLiteral("HT7"));
    QCOMPARE(f.items.GetItem("indepartment")->Text(), QStringLiteral("工程部"));
    QCOMPARE(f.items.GetItem("outdepartment")->Text(), QStringLiteral("工程部"));
    QCOMPARE(f.items.GetItem("Custom1")->Text(), QStringLiteral("D7"));
    QCOMPARE(f.items.GetItem("CorpCity")->Text(), QStringLiteral("杭州"));  // a missing value leaves it
    int none = 0;
    // An empty name matches no contract, so the ID stays 0.
    FillContractCtrls(f.items, "", none);
    QCOMPARE(none, 0);

    ControlItem *yzcode = f.add(FieldKind::Text, "yzcode");
    // The field name is compared without regard to case: YZName works here and yzname in the calls
    // below. The result tells whether the choice may stand.
    QVERIFY(UpdateCtrlCodeByName(f.items, "YZName", 1));
    QCOMPARE(yzcode->Text(), QStringLiteral("YZ1"));
    // Seal 2 is in a normal state but has a project entered, which means it is lent out, so it is
    // refused with that project in the message.
    QVERIFY(!UpdateCtrlCodeByName(f.items, "yzname", 2));
    QCOMPARE(db.msg.LastText(), QStringLiteral("印章【YZ2】已经借出工程【一号工程】了,请选择还未使用的工程！"));
    // Seal 3 is both void and lent out. The message speaks of its state, so the state is checked
    // before the project.
    QVERIFY(!UpdateCtrlCodeByName(f.items, "yzname", 3));
    QCOMPARE(db.msg.LastText(), QStringLiteral("印章【YZ3】不是正常状态,请选择正常状态印章！"));
    QVERIFY(!UpdateCtrlCodeByName(f.items, "yzname", 99));
    QVERIFY(!UpdateCtrlCodeByName(f.items, "department", 99999));
    // A unit is accepted, and the seal code is still YZ1: neither the refused choices nor other
    // fields have touched it.
    QVERIFY(UpdateCtrlCodeByName(f.items, "unit", 1));
    QCOMPARE(yzcode->Text(), QStringLiteral("YZ1"));
}

SPADESK_TEST_MAIN(TestLookups)
} // namespace tst_lookups
#include "tst_lookups.moc"
