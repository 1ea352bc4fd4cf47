// The generic input dialog's controller on both engines, for a record and its fields: adding
// and editing a goods record, new members and rate types, a write the database refuses
// (nothing typed lost, no success), the checks before a save, the table's own writer, the
// close question, typed numbers in the dialog, picked values, dates and figures that follow
// other fields, and the field lists only an administrator sets.

#include "EquipFigure.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "InputExController.h"
#include "InputExFixture.h"
#include "MsgService.h"
#include "PlainFile.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "dlgInputEx.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlParmSet.h"

#include <QDateTimeEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <optional>

namespace tst_inputex_save
{
using namespace InputExTest;

namespace
{
// A new record of a shipped record form, on a host window.
struct NewRecord
{
    Host h;
    InputExController add{allowAll()};
    bool load(int form)
    {
        add.Init(2, form, 0);
        return add.Load(&h.w, &h.w, h.remarks);
    }
};

// The input dialog shown for a new goods record.
void showNewGoods(dlgInputEx &dlg)
{
    dlg.Init(2, 4, 0);
    dlg.LoadForm();
    dlg.show();
}
}  // namespace

class TestInputExSave : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gUserName = QStringLiteral("张三");
    }
    void addAndEditGoods_data() { TestDb::AddKinds(); }
    void addAndEditGoods();
    void newMemberDates_data() { TestDb::AddKinds(); }
    void newMemberDates();
    void storedValueTheFormCannotShow_data();
    void storedValueTheFormCannotShow();
    void newRateType_data() { TestDb::AddKinds(); }
    void newRateType();
    void refusedWriteKeepsTyped_data() { TestDb::AddKinds(); }
    void refusedWriteKeepsTyped();
    void checksBeforeSave_data();
    void checksBeforeSave();
    void duplicateCheckExcludesRecordById_data() { TestDb::AddKinds(); }
    void duplicateCheckExcludesRecordById();
    void savedFlagAndClosing();
    void pickedValues();
    void retirementFollowsSex_data();
    void retirementFollowsSex();
    void windowOverController();
    void typedNumbersInTheDialog_data() { TestDb::AddKinds(); }
    void typedNumbersInTheDialog();
    void recordWriterOfTheTable();
    void fieldListsOfTheAdministrator_data() { TestDb::AddKinds(); }
    void fieldListsOfTheAdministrator();
    void periodAddsRunningHours_data() { TestDb::AddKinds(); }
    void periodAddsRunningHours();
};

void TestInputExSave::addAndEditGoods()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    FlexGrid caller;
    caller.SetCols(3);
    caller.SetRows(1);
    caller.SetColKey(1, "ID");
    caller.SetColKey(2, "Name");
    QList<QPair<int, int>> asked;

    Host h;
    InputExController add(allowAll(&asked));
    add.Init(2, 4, 0, &caller, {}, QString(), {}, QString(), 1201);
    QVERIFY(add.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(add.Caption(), QStringLiteral("商品_增加"));
    QVERIFY(!add.Changed());
    setText(add, "Code", "G-1'");
    setText(add, "Name", "可乐");
    setText(add, "SalePrice", "3.5");
    QVERIFY(add.Changed());
    QVERIFY(add.SaveData(true));
    QCOMPARE(add.mRet, 1);
    QVERIFY(add.HideRequested());
    QCOMPARE(asked, (QList<QPair<int, int>>{{1201, 2}}));
    const int id = add.RecordID();
    QVERIFY(id > 0);
    QCOMPARE(one(db, QString("Select Name From Pub_CJB Where ID=%1").arg(id)), QStringLiteral("可乐"));
    QCOMPARE(one(db, QString("Select SalePrice From Pub_CJB Where ID=%1").arg(id)).toDouble(), 3.5);
    QCOMPARE(one(db, QString("Select Code From Pub_CJB Where ID=%1").arg(id)), QStringLiteral("G-1'"));
    // The caller's list shows the new record.
    QCOMPARE(caller.Rows(), 2);
    QCOMPARE(caller.TextMatrix(1, 1), QString::number(id));
    QCOMPARE(caller.TextMatrix(1, 2), QStringLiteral("可乐"));
    QVERIFY(msgs.calls.isEmpty());

    // Editing it: the same row changes, no second row appears.
    caller.SetRow(1);
    RecordsetPtr rs = db.OpenRecordset(QString("Select * From Pub_CJB Where ID=%1 Order By ID").arg(id));
    Host h2;
    InputExController edit(allowAll(&asked));
    edit.Init(3, 4, 0, &caller, rs, QString(), {}, QString(), 1201);
    QVERIFY(edit.Load(&h2.w, &h2.w, h2.remarks));
    QCOMPARE(edit.Caption(), QStringLiteral("商品_修改"));
    QCOMPARE(edit.Items()->GetItem("Name")->Text(), QStringLiteral("可乐"));
    QVERIFY(!edit.AddTypeVisible);
    setText(edit, "Name", "雪碧");
    QVERIFY(edit.SaveData(true));
    QCOMPARE(asked.last(), qMakePair(1201, 3));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='G-1'''"), 1);
    QCOMPARE(one(db, QString("Select Name From Pub_CJB Where ID=%1").arg(id)), QStringLiteral("雪碧"));
    QCOMPARE(caller.Rows(), 2);
    QCOMPARE(caller.TextMatrix(1, 2), QStringLiteral("雪碧"));
}

// A new member's card has no expiry and no birthday until entered: both are saved as no date,
// the joining date is today.
void TestInputExSave::newMemberDates()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    NewRecord n;
    QVERIFY(n.load(3001));
    InputExController &add = n.add;
    ControlItem *end = add.Items()->GetItem("EndDate");
    QVERIFY(end && end->dtp);
    QCOMPARE(end->dtp->text().trimmed(), QString());
    setText(add, "Code", "M-9");
    setText(add, "Name", "会员甲");
    QVERIFY2(add.SaveData(true), qPrintable(msgs.LastText()));
    const int id = add.RecordID();
    QVERIFY(id > 0);
    QCOMPARE(count(db, QString("Select Count(*) From Member Where ID=%1 And EndDate Is Null And Birthday Is Null").arg(id)),
             1);
    QCOMPARE(count(db, QString("Select Count(*) From Member Where ID=%1 And BeginDate Is Not Null").arg(id)), 1);
}

// A member's value the form cannot give back as stored, written behind the program's back (as
// an earlier release or another program may have left it): 修改 says so where it cannot show
// it, naming the field and the value (a byte-order mark as its code), and 确定 with nothing
// changed writes nothing over it; a value typed into the field is saved.
void TestInputExSave::storedValueTheFormCannotShow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");  // an SQL expression
    QTest::addColumn<QString>("shown");   // what the message quotes; empty: no message
    QTest::addColumn<QString>("typed");   // a value typed afterwards; empty: none
    QTest::addColumn<QString>("saved");   // what that stores, as text
    struct Case
    {
        const char *name, *field, *stored, *shown, *typed, *saved;
        bool localOnly;
    };
    const Case cases[] = {
        {"生日 behind a byte-order mark", "Birthday", "char(65279) || '1990-05-01'", "【生日】“<U+FEFF>1990-05-01”",
         "1991-02-03", "1991-02-03", true},
        {"生日 before the picker's first day", "Birthday", "'1900-05-01'", "【生日】“1900-05-01", "", "", false},
        {"有效期至 at a time a date picker leaves out", "EndDate", "'2027-06-30 23:59:59'", "", "", "", false},
        {"会员折扣 as a text", "YHAgio", "char(65279) || '0.9'", "【会员折扣】“<U+FEFF>0.9”", "0.8", "0.8", true},
    };
    for (int k = 0; k < 2; ++k)
        if (TestDb::KindWanted(k))
            for (const Case &c : cases)
                if (!k || !c.localOnly)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(k ? "postgres" : "sqlite", QString::fromUtf8(c.name))))
                        << k << c.field << c.stored << QString::fromUtf8(c.shown) << c.typed << c.saved;
}

void TestInputExSave::storedValueTheFormCannotShow()
{
    QFETCH(int, kind);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name) Values (900, 'M-900', '会员乙')"));
    QSqlQuery q(db.Database());
    if (db.DbKind() == DbAdo::KindLocal) {
        // A set an earlier release wrote has no guard on its columns.
        QVERIFY(q.exec("Select name From sqlite_master Where type = 'trigger' And lower(tbl_name) = 'member'"));
        QStringList triggers;
        while (q.next())
            triggers << q.value(0).toString();
        for (const QString &t : std::as_const(triggers))
            QVERIFY(QSqlQuery(db.Database()).exec(QStringLiteral("Drop Trigger \"%1\"").arg(t)));
    }
    // Written as another program would: the program's own connection refuses such a value.
    std::optional<PlainFile> plain;
    if (db.DbKind() == DbAdo::KindLocal)
        plain.emplace(db.DataSource());
    QSqlQuery w(plain ? plain->Db() : db.Database());
    QVERIFY2(w.exec(QStringLiteral("Update Member Set %1 = %2 Where ID = 900").arg(field, stored)),
             qPrintable(w.lastError().text()));
    const QString read = QStringLiteral("Select Cast(%1 As Text) From Member Where ID = 900").arg(field);
    const auto storedText = [&] {
        QSqlQuery r(db.Database());
        return r.exec(read) && r.next() ? r.value(0).toString() : QStringLiteral("(none)");
    };
    const QString before = storedText();

    const auto edit = [&](const QString &text) {
        RecordingMsgService msgs;
        Host h;
        InputExController c(allowAll());
        c.Init(3, 3001, 0, nullptr, db.OpenRecordset("Select * From Member Where ID = 900 Order By ID"));
        if (!c.Load(&h.w, &h.w, h.remarks))
            return QStringLiteral("(not loaded)");
        const QString said = msgs.LastText();
        if (!text.isEmpty())
            setText(c, field, text);
        if (!c.SaveData(true))
            return QStringLiteral("(not saved: %1)").arg(msgs.LastText());
        return said;
    };
    const QString said = edit(QString());
    if (shown.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.contains(shown) && said.contains(QStringLiteral("无法在窗口中显示")), qPrintable(said));
    QCOMPARE(storedText(), before);
    if (typed.isEmpty())
        return;
    QVERIFY(edit(typed).contains(shown));
    QVERIFY2(storedText().startsWith(saved), qPrintable(storedText()));
}

// The charging settings' form adds a time-of-day rate type with its prices and boundaries.
void TestInputExSave::newRateType()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    NewRecord n;
    QVERIFY(n.load(26301));
    InputExController &add = n.add;
    setText(add, "Code", "09");
    setText(add, "Name", "午夜计费");
    setText(add, "JFPiece", "15");
    setText(add, "Price0", "12.5");
    setText(add, "PointTimeA", "09:00:00");
    setText(add, "Price3", "40");
    QVERIFY2(add.SaveData(true), qPrintable(msgs.LastText()));
    const int id = add.RecordID();
    QVERIFY(id > 0);
    QCOMPARE(one(db, QString("Select Name || '|' || JFPiece || '|' || PointTimeA From YL_RateList Where ID=%1").arg(id)),
             QStringLiteral("午夜计费|15|09:00:00"));
    QCOMPARE(count(db, QString("Select Count(*) From YL_RateList Where ID=%1 And Price0 = 12.5 And Price3 = 40").arg(id)), 1);
}

void TestInputExSave::refusedWriteKeepsTyped()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name) Values (700, 'DUP', '旧')"));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 4, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    c.CheckCode = "0";  // no question: the database's unique code refuses the row
    setText(c, "Code", "DUP");
    setText(c, "Name", "新商品");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(c.mRet, 2);
    QVERIFY(!c.HideRequested());
    QVERIFY(msgs.LastText().startsWith(QStringLiteral("保存失败：")));
    QVERIFY(msgs.LastText().size() > QStringLiteral("保存失败：").size());
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Name='新商品'"), 0);
    QCOMPARE(c.Items()->GetItem("Name")->Text(), QStringLiteral("新商品"));
    QVERIFY(c.Changed());
    // Put right, the same dialog saves it once.
    setText(c, "Code", "NEW");
    QVERIFY(c.SaveData(true));
    QCOMPARE(c.mRet, 1);
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Name='新商品'"), 1);
}

void TestInputExSave::checksBeforeSave_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("checkCode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("parentId");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");
    QTest::newRow("required empty") << "" << "1" << 0 << 0 << false << 2 << "编码" << 0;
    QTest::newRow("existing code, No") << "C1" << "1" << int(MsgService::No) << 0 << false << 2
                                       << "编码[C1]已存在，是否继续增加？" << 0;
    QTest::newRow("existing code, check off") << "C1" << "0" << 0 << 0 << false << 2 << "保存失败：" << 0;
    QTest::newRow("new code") << "C2" << "1" << 0 << 0 << true << 1 << "" << 1;
    QTest::newRow("view only") << "C2" << "1" << 0 << -3 << true << 2 << "" << 0;
}

void TestInputExSave::checksBeforeSave()
{
    QFETCH(QString, code);
    QFETCH(QString, checkCode);
    QFETCH(int, answer);
    QFETCH(int, parentId);
    QFETCH(bool, saved);
    QFETCH(int, ret);
    QFETCH(QString, message);
    QFETCH(int, rows);
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'C1', '甲')"));
    RecordingMsgService msgs;
    if (answer)
        msgs.Answer(answer);
    Host h;
    InputExController c(allowAll());
    c.Init(2, 4, parentId);
    c.Load(&h.w, &h.w, h.remarks);
    c.CheckCode = checkCode;
    setText(c, "Code", code);
    setText(c, "Name", "乙");
    QCOMPARE(c.SaveData(true), saved);
    QCOMPARE(c.mRet, ret);
    if (message.isEmpty())
        QVERIFY(msgs.calls.isEmpty());
    else
        QVERIFY2(msgs.LastText().startsWith(message), qPrintable(msgs.LastText()));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Name='乙'"), rows);
}

void TestInputExSave::duplicateCheckExcludesRecordById()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    // Two records that share a code: the check must tell them apart by their key.
    QVERIFY(db.ExecuteSql("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E1', '王五')"));
    QVERIFY(db.ExecuteSql("Insert Into RS_Employee (ID, Code, Name) Values (2, 'E1', '赵六')"));
    QVERIFY(SetSysParm("fieldlistRS_Employee", "Name|"));
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::No);
    Host h;
    InputExController c(allowAll());
    c.Init(3, 7001, 0, nullptr, db.OpenRecordset("Select * From RS_Employee Where ID=1 Order By ID"), QString(), {},
           QStringLiteral("RS_EmpGroup"));
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.CheckFieldList(), QStringLiteral("Name|"));
    // Its own name is no duplicate.
    QVERIFY(c.IsValidCrm("RS_Employee"));
    QVERIFY(msgs.calls.isEmpty());
    // The other record's name is, although both share the code; No keeps it unsaved.
    setText(c, "Name", "赵六");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(msgs.LastText(), QStringLiteral("Name[赵六]资料已经存在，是否继续录入？"));
    QCOMPARE(one(db, "Select Name From RS_Employee Where ID=1"), QStringLiteral("王五"));
    // A quote in the typed text is a value like any other.
    setText(c, "Name", "O'Brien");
    QVERIFY(c.SaveData(true));
    QCOMPARE(one(db, "Select Name From RS_Employee Where ID=1"), QStringLiteral("O'Brien"));
}

void TestInputExSave::savedFlagAndClosing()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    // Nothing changed: closing asks nothing.
    QVERIFY(c.QueryClose());
    QVERIFY(msgs.calls.isEmpty());

    // A save for printing, then a change: OK writes the change into the same record.
    setText(c, "Code", "P1");
    QVERIFY(c.SaveData(false));
    QVERIFY(!c.HideRequested());
    setText(c, "Name", "改过");
    QVERIFY(c.SaveData(true));
    QCOMPARE(count(db, "Select Count(*) From T_Doc"), 1);
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral("改过"));

    // A refused save on closing keeps the changed flag: closing again asks again.
    setText(c, "Code", "");
    msgs.Clear();
    msgs.Answer(MsgService::Yes);
    QVERIFY(!c.QueryClose());
    QVERIFY(c.Changed());
    msgs.Answer(MsgService::No);
    QVERIFY(c.QueryClose());
    QCOMPARE(msgs.calls.size(), 3);  // question, required field, question

    // Keep adding: the next typed record is asked about on closing, and Yes saves it.
    Host h2;
    InputExController k(allowAll());
    k.Init(2, 9001, 0);
    QVERIFY(k.Load(&h2.w, &h2.w, h2.remarks));
    k.AddType = 1;
    setText(k, "Code", "K1");
    QVERIFY(k.SaveData(true));
    QVERIFY(!k.HideRequested());
    setText(k, "Code", "K2");
    msgs.Clear();
    msgs.Answer(MsgService::Yes);
    k.QueryClose();
    QCOMPARE(msgs.calls.first().text, QStringLiteral("单据已经改变，是否保存当前单据?"));
    QCOMPARE(count(db, "Select Count(*) From T_Doc Where Code In ('K1','K2')"), 2);

    // Project staff: two empty fields are nobody, two equal names are refused.
    Host h3;
    InputExController p(allowAll());
    p.Init(2, 4048, 0);
    QVERIFY(p.Load(&h3.w, &h3.w, h3.remarks));
    setText(p, "Code", "X1");
    msgs.Clear();
    QVERIFY(p.CheckModifyRight());
    setText(p, "FZMan", "李");
    setText(p, "JSMan", "李");
    QVERIFY(!p.CheckModifyRight());
    QVERIFY(msgs.LastText().startsWith(QStringLiteral("项目经理跟质量工程师项目副经理不能为同一个人")));
}

void TestInputExSave::pickedValues()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(gDbSys->ExecuteSql(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (90, 9001, 'AuthManList', '审批人', 0, 3, 2, 1, 1, 1, 0, 0, 0, 0, 90)"));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QList<int> lists;
    gFormServices().PickObjects = [&](QWidget *, int type, int, const QString &) {
        lists << type;
        c.SetControlText("", "王小明", 1);
        c.SetControlText("", "小明", 2);
        c.SetControlText("", "李", 3);
        c.SetControlText("", "王小明", 1);
    };
    ControlItem *button = c.Items()->Item("cmdAuthManList");
    QVERIFY(button);
    c.Click(*button);
    QCOMPARE(lists, QList<int>{80});
    // A name inside a longer listed name counts as listed.
    QCOMPARE(c.Items()->GetItem("AuthManList")->Text(), QStringLiteral("王小明,李"));
    QVERIFY(c.Changed());
}

void TestInputExSave::retirementFollowsSex_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<int>("years");
    QTest::newRow("男") << QStringLiteral("男") << 60;
    QTest::newRow("女") << QStringLiteral("女") << 50;
}

// The retirement date is the birthday plus the years of the sex typed in Chinese.
void TestInputExSave::retirementFollowsSex()
{
    QFETCH(QString, sex);
    QFETCH(int, years);
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(run(db, QStringLiteral("ALTER TABLE T_Doc ADD Sex TEXT(10);\nALTER TABLE T_Doc ADD BirthDay DATETIME;\n"
                                   "ALTER TABLE T_Doc ADD TXDate DATETIME;")));
    const QString field = QStringLiteral(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (%1, 9001, '%2', '%3', %4, %5, 2, 1, 1, 0, 0, 0, 0, 0, %1)");
    QVERIFY(gDbSys->ExecuteSql(field.arg(91).arg("Sex", "性别").arg(0).arg(4)));
    QVERIFY(gDbSys->ExecuteSql(field.arg(92).arg("BirthDay", "出生日期").arg(2).arg(5)));
    QVERIFY(gDbSys->ExecuteSql(field.arg(93).arg("TXDate", "退休日期").arg(2).arg(6)));
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    setText(c, "Sex", sex);
    ControlItem *birthday = c.Items()->GetItem("BirthDay");
    QVERIFY(birthday);
    birthday->SetText(QStringLiteral("1980-05-01"));
    c.Change(*birthday);
    QCOMPARE(Vb::CDate(c.Items()->GetItem("TXDate")->Text()).date(), QDate(1980 + years, 5, 1));
}

void TestInputExSave::windowOverController()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    dlgInputEx dlg(nullptr, allowAll());
    showNewGoods(dlg);
    // Pickers find their opener through the interface.
    QObject *opener = &dlg;
    QVERIFY(qobject_cast<RecordPickHost *>(opener));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("商品_增加"));
    dlg.Ctl().Items()->GetItem("Code")->SetText("W1");
    dlg.Ctl().Items()->GetItem("Name")->SetText("毛巾");
    // Closing a changed record asks; No closes without saving.
    msgs.Answer(MsgService::No);
    dlg.close();
    QCOMPARE(msgs.LastText(), QStringLiteral("单据已经改变，是否保存当前单据?"));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.mRet(), 2);
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='W1'"), 0);
    // OK saves and closes.
    dlg.show();
    dlg.RunCommand("OK");
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.mRet(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='W1'"), 1);
}

// Through the dialog itself: a price typed as no number, or out of range, stops OK with a
// message naming the field and stores nothing; grouped and full-width digits are read right.
void TestInputExSave::typedNumbersInTheDialog()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    dlgInputEx dlg(nullptr, allowAll());
    showNewGoods(dlg);
    ControlItems &items = *dlg.Ctl().Items();
    items.GetItem("Code")->SetText("N1");
    items.GetItem("Name")->SetText("毛巾");
    const QString caption = items.FieldCaption("SalePrice");
    for (const char *text : {"abc", "nan", "12abc", "1e308", "-1e308"}) {
        const QString typed = QString::fromLatin1(text);
        items.GetItem("SalePrice")->SetText(typed);
        dlg.RunCommand("OK");
        QVERIFY2(dlg.isVisible(), qPrintable(typed));
        QVERIFY2(msgs.LastText().contains(caption + QStringLiteral("：")) && msgs.LastText().contains(typed),
                 qPrintable(msgs.LastText()));
        QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='N1'"), 0);
    }
    items.GetItem("SalePrice")->SetText(QStringLiteral("１，２３４．５"));
    dlg.RunCommand("OK");
    QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    QCOMPARE(one(db, "Select SalePrice From Pub_CJB Where Code='N1'").toDouble(), 1234.5);
}

void TestInputExSave::recordWriterOfTheTable()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    QStringList calls;
    Host h;
    InputExController c(allowAll());
    // The table's own writer: refuses a code with a blank, stores everything else.
    c.SetRecordWriter([&](int oper, int id, Recordset &rs, const InputExController::RecordFill &fill, QString *error) {
        calls << QStringLiteral("%1:%2:%3").arg(oper).arg(id).arg(db.TransDepth());
        if (oper != 3)
            rs.AddNew();
        if (!fill(rs, error))
            return 0;
        if (rs.Value("Code").toString().contains(' ')) {
            *error = QStringLiteral("编码不能有空格");
            return 0;
        }
        if (oper != 3)
            return UpdateNewID(rs, db, "Pub_CJB");
        return rs.Update() ? id : 0;
    });
    c.Init(2, 4, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    setText(c, "Code", "A B");
    setText(c, "Name", "浴巾");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(msgs.LastText(), QStringLiteral("保存失败：编码不能有空格"));
    QCOMPARE(c.Items()->GetItem("Name")->Text(), QStringLiteral("浴巾"));
    setText(c, "Code", "AB");
    QVERIFY(c.SaveData(false));
    const int id = c.RecordID();
    // Changed after the save, the record is written again as an edit of the same row.
    setText(c, "Name", "大浴巾");
    QVERIFY(c.SaveData(true));
    QCOMPARE(calls, (QStringList{"2:0:1", "2:0:1", QStringLiteral("3:%1:1").arg(id)}));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='AB'"), 1);
    QCOMPARE(one(db, "Select Name From Pub_CJB Where Code='AB'"), QStringLiteral("大浴巾"));
}

// Only an administrator sets the check and secret field lists; each is stored for the
// table or the document type and read by the next dialog; no selection stores an empty list.
void TestInputExSave::fieldListsOfTheAdministrator()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    QVERIFY(makeDetailDocument(db));
    InputExServices clerk = allowAll();
    clerk.isPermDenied = [](int right, int oper) { return right == 1249 && oper == 1; };
    Host h;
    InputExController refused(clerk);
    refused.Init(2, 9001, 0);
    QVERIFY(refused.Load(&h.w, &h.w, h.remarks));
    QVERIFY(!refused.MaySetFieldLists());
    QCOMPARE(msgs.LastText(), QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                             "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));

    Host h2;
    InputExController admin(allowAll());
    admin.Init(2, 9001, 0);
    QVERIFY(admin.Load(&h2.w, &h2.w, h2.remarks));
    QVERIFY(admin.MaySetFieldLists());
    admin.SetFieldList(false, {"Code", "Name"});
    admin.SetFieldList(true, {"TotalPrice"});
    QCOMPARE(admin.CheckFieldList(), QStringLiteral("Code|Name|"));
    QCOMPARE(one(db, "Select Value From Pub_ParmSet Where Code='fieldlistT_Doc'"), QStringLiteral("Code|Name|"));
    QCOMPARE(one(db, "Select Value From Pub_ParmSet Where Code='fieldcrypt9001'"), QStringLiteral("TotalPrice|"));
    Host h3;
    InputExController next(allowAll());
    next.Init(2, 9001, 0);
    QVERIFY(next.Load(&h3.w, &h3.w, h3.remarks));
    QCOMPARE(next.CheckFieldList(), QStringLiteral("Code|Name|"));
    QCOMPARE(next.SecretFieldList(), QStringLiteral("TotalPrice|"));
    next.SetFieldList(false, {});
    QCOMPARE(next.CheckFieldList(), QString());
    QCOMPARE(one(db, "Select Value From Pub_ParmSet Where Code='fieldlistT_Doc'"), QString());
}

// The period of a running record adds the object's running hours so far: a new record
// counts all of them, an edited one all but its own stored hours.
void TestInputExSave::periodAddsRunningHours()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(run(db, QStringLiteral("CREATE TABLE T_Run (ID INT PRIMARY KEY, ObjID INT DEFAULT 0, Period TEXT(10), "
                                   "LJYZHours DOUBLE DEFAULT 0);")));
    QVERIFY(gDbSys->ExecuteSql("INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType) "
                               "VALUES (9004, 0, 4, 'T_Run', '运行记录', 9004)"));
    const QString field = QStringLiteral(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (%1, 9004, '%2', '%2', 0, %3, 2, 1, 1, 0, 0, 0, 0, 0, %1)");
    QVERIFY(gDbSys->ExecuteSql(field.arg(94).arg("period").arg(1)));
    QVERIFY(gDbSys->ExecuteSql(field.arg(95).arg("LJYZHours").arg(2)));
    QVERIFY(db.ExecuteSql("Insert Into T_Run (ID, ObjID, Period, LJYZHours) Values (5, 7, '6', 46)"));
    QStringList asked;
    EquipFigure() = [&](DbAdo &, const QString &key, int objId, int, int, int leaveOut) {
        asked << QStringLiteral("%1 %2 %3").arg(key).arg(objId).arg(leaveOut);
        return 40.0;
    };
    Host h;
    InputExController add(allowAll());
    add.Init(2, 9004, 7);
    QVERIFY(add.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(add.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("40"));
    ControlItem *period = add.Items()->GetItem("period");
    period->SetText(QStringLiteral("8.5小时"));
    bool cancel = false;
    add.Validate(*period, cancel);
    QVERIFY(!cancel);
    QCOMPARE(add.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("48.5"));

    Host h2;
    InputExController edit(allowAll());
    edit.Init(3, 9004, 7, nullptr, db.OpenRecordset("Select * From T_Run Where ID=5"));
    QVERIFY(edit.Load(&h2.w, &h2.w, h2.remarks));
    QCOMPARE(edit.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("46"));
    ControlItem *edited = edit.Items()->GetItem("period");
    edited->SetText(QStringLiteral("3"));
    edit.Validate(*edited, cancel);
    QCOMPARE(edit.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("43"));
    QCOMPARE(asked, (QStringList{"ljyzhours 7 0", "ljyzhours 7 0", "ljyzhours 7 5"}));
}

SPADESK_TEST_MAIN(TestInputExSave)
} // namespace tst_inputex_save
#include "tst_inputex_save.moc"
