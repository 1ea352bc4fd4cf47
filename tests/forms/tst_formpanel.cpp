// Forms generated from the shipped metadata, on real widgets and both engines: the goods form
// and the front desk's guest data show their fields in their places, take the user's typing
// and choices, and write them back through record binding; the other shipped forms build.
//
// For a look at a form: SPADESK_FORMS_SHOW=<seconds> runs showGoods / showGuest with a real
// window on the display instead of the offscreen one, e.g.
//   QT_QPA_PLATFORM=xcb SPADESK_FORMS_SHOW=6 tests/forms_tests tst_formpanel showGuest

#include "BoundRecord.h"
#include "Clock.h"
#include "ControlFactory.h"
#include "FormPanel.h"
#include "RecordBinding.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlControl.h"
#include "mdlFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace tst_formpanel
{
// A multi-line field is measured by its txtBoxMul, any other by mCtrl. An unknown field gives a
// null rectangle, so the comparison in the test fails instead of reading through a null pointer.
QRect twipsOf(FormPanel &p, const QString &field)
{
    ControlItem *i = p.Items().GetItem(field);
    return i ? ControlFactory::TwipsOf(i->txtBoxMul ? static_cast<QWidget *>(i->txtBoxMul) : i->mCtrl.data())
             : QRect();
}

// Sends the text to the widget one character at a time, as if typed. Nothing clears the field
// first, so the tests use it on fields that start out empty.
void type(ControlItem *item, const QString &text)
{
    QWidget *w = item->txtBoxMul ? static_cast<QWidget *>(item->txtBoxMul) : item->mCtrl.data();
    // In an editable drop-down the text belongs to the inner line edit, so the focus and the keys
    // have to go there.
    if (auto *c = qobject_cast<QComboBox *>(w))
        w = c->lineEdit();
    w->setFocus();
    // Key events carrying the characters, as an input method delivers Chinese text.
    for (const QChar ch : text) {
        // The key code is 0 and only the text is set, so the widget takes the character from the
        // event's text. sendEvent delivers at once, which keeps the characters in order without
        // running the event loop.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Focuses a drop-down (its list fills) and picks the entry with that text by keyboard.
void pick(ControlItem *item, const QString &text)
{
    item->cmbBox->setFocus();
    // Lets pending events run so that the list is there before it is searched.
    QApplication::processEvents();
    const int i = item->cmbBox->findText(text);
    // A failed check returns from pick() only; the test is marked as failed, but the caller goes
    // on with its next line.
    QVERIFY2(i >= 0, qPrintable(text));
    item->cmbBox->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand for whatever listens to it.
    emit item->cmbBox->activated(i);
}

// Gives 0 when the variable is unset or not a number, and show() then skips.
int showSeconds() { return qEnvironmentVariableIntValue("SPADESK_FORMS_SHOW"); }

class TestFormPanel : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row, so no row starts
    // with the run state of the one before.
    void init() { ResetRunState(); }

    // Supplies the kind column that goodsForm() fetches, so the whole test runs once for each
    // database engine added here.
    void goodsForm_data() { TestDb::AddKinds(); }
    void goodsForm();
    void guestData_data() { TestDb::AddKinds(); }
    void guestData();
    void shippedForms_data();
    void shippedForms();
    void searchForm();
    void badLayoutRow();
    void showGoods();
    void showGuest();

private:
    // Exactly one of the two is given and the other is 0; a docType other than 0 selects the
    // document form, otherwise the bill header is built.
    void show(int docType, int orderType);
};

void TestFormPanel::goodsForm()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    FormPanel panel;
    panel.setObjectName("frmGoodsCard");
    QString error;
    QVERIFY2(panel.BuildDocumentForm(*gDbSys, 4, &error), qPrintable(error));
    ControlItems &items = panel.Items();
    // Places from the layout values 1400 / 2000 / 360 / 400 / 60.
    QCOMPARE(twipsOf(panel, "Code"), QRect(1120, 180, 2400, 360));
    QCOMPARE(twipsOf(panel, "Name"), QRect(4920, 180, 2400, 360));
    QCOMPARE(twipsOf(panel, "SName"), QRect(1120, 600, 2400, 360));
    // The label starts one column along, 120 + 3800 = 3920, and drops 50 below its row.
    QCOMPARE(ControlFactory::TwipsOf(items.GetLableItem("Name")->mCtrl), QRect(3920, 230, 1400, 360));
    QCOMPARE(qobject_cast<QLabel *>(items.GetLableItem("Name")->mCtrl.data())->text(), QStringLiteral("名称*"));
    // The field's button is kept under cmd plus the field name, apart from the field's own item.
    QVERIFY(items.Item("cmdUnit"));
    // Sixth row: 180 + 5 * 420 = 2280. It spans two columns, 2400 + 3800 = 6200, and two rows, 2 *
    // 360 = 720.
    QCOMPARE(twipsOf(panel, "Remark"), QRect(1120, 2280, 6200, 720));
    QVERIFY(items.GetItem("Remark")->txtBoxMul);
    // Five single rows above Remark, plus the two it spans.
    QCOMPARE(items.Rows, 7);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // The user fills the form; required fields are checked before the save.
    QVERIFY(!CheckNotNullCtrls(items));
    QCOMPARE(db.msg.LastText(), QStringLiteral("编码不能为空"));
    type(items.GetItem("Code"), "YL001");
    type(items.GetItem("Name"), "可口可乐");
    type(items.GetItem("Spec"), "330ml");
    pick(items.GetItem("Unit"), "听");
    pick(items.GetItem("MtlType"), "费用类");
    type(items.GetItem("SalePrice"), "3.5");
    type(items.GetItem("Remark"), "冷藏");
    QVERIFY(CheckNotNullCtrls(items));

    // The condition is there to match no record: the recordset brings only the columns, ready for
    // AddNew.
    RecordsetPtr rs = gDbAdo->OpenRecordset("Select * From Pub_CJB Where ID=-1");
    QVERIFY(rs);
    rs->AddNew();
    // The key is set by hand so that the record can be found again below.
    rs->SetValue("ID", 9001);
    QString message;
    // With false the values go from the controls into the recordset, with true the other way.
    // Nothing reaches the table until Update, so the order of these two steps matters.
    QVERIFY2(SerialAdoRs(&items, rs.get(), false, &message), qPrintable(message));
    QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

    // Opened again so that the checks read what the database stored, not what the old recordset
    // still holds.
    rs = gDbAdo->OpenRecordset("Select * From Pub_CJB Where ID=9001");
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value("Code").toString(), QStringLiteral("YL001"));
    QCOMPARE(rs->Value("Name").toString(), QStringLiteral("可口可乐"));
    QCOMPARE(rs->Value("Unit").toString(), QStringLiteral("听"));
    QCOMPARE(rs->Value("MtlType").toInt(), 7);  // the entry's id, not its text
    QCOMPARE(rs->Value("SalePrice").toDouble(), 3.5);
    QCOMPARE(rs->Value("Remark").toString(), QStringLiteral("冷藏"));

    // Loading it into a fresh form shows the same values.
    FormPanel again;
    // No field of this second form is given the focus, so MtlType has to turn the stored 7 back
    // into its text without the filling that pick() sets off.
    QVERIFY(again.BuildDocumentForm(*gDbSys, 4));
    QVERIFY(SerialAdoRs(&again.Items(), rs.get(), true));
    QCOMPARE(again.Items().GetItem("MtlType")->Text(), QStringLiteral("费用类"));
    QCOMPARE(again.Items().GetItem("SalePrice")->Text(), QStringLiteral("3.5"));
    QCOMPARE(again.Items().GetItem("Remark")->Text(), QStringLiteral("冷藏"));
}

void TestFormPanel::guestData()
{
    QFETCH(int, kind);
    TESTDB_OPEN(db, kind);
    // 小王 is the entry picked for EmpMan further down.
    QVERIFY(gDbAdo->ExecuteSql("Insert Into RS_Employee (ID, OrderNo, Code, Name, NewDepartMent) Values (1, 1, 'E1', '小王', '足浴部')"));
    QVERIFY(gDbAdo->ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, CusCount, BeginDate, RZState) "
                               "Values (5, 'A101-240506', 'A101', '', 1, #2024-05-06 20:15:00#, '正在消费')"));
    FormPanel panel;
    panel.setObjectName("dlgOrderGuest");
    QString error;
    QVERIFY2(panel.BuildBillHeader(*gDbSys, 2108, &error), qPrintable(error));
    ControlItems &items = panel.Items();
    // Second row: 180 + 360 + 60 = 600.
    QCOMPARE(twipsOf(panel, "Customer"), QRect(1120, 600, 2400, 360));
    // The up-down control is kept under upd plus the field name, next to the item of the field
    // itself.
    QVERIFY(items.Item("updCusCount"));
    QVERIFY(!items.GetItem("Code")->Enabled());       // locked fields are shown, not edited
    QVERIFY(!items.GetItem("BeginDate")->Enabled());  // a locked date too
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    RecordsetPtr rs = gDbAdo->OpenRecordset("Select * From Hotel_BKKD Where BillCode='A101-240506'");
    // Loading comes first, so that the later write starts from controls that already show the
    // record, locked ones included.
    QVERIFY(SerialAdoRs(&items, rs.get(), true));
    QCOMPARE(items.GetItem("Code")->Text(), QStringLiteral("A101"));
    QCOMPARE(items.GetItem("BeginDate")->Text(), QStringLiteral("2024-05-06 20:15:00"));
    // The insert gave no value for this date, and the form shows it as 1901-01-01.
    QCOMPARE(items.GetItem("YDLKDate")->Text(), QStringLiteral("1901-01-01 00:00:00"));

    // The apostrophe would end a quoted SQL string early, so this checks that such a name is
    // stored whole, along with the Chinese text.
    type(items.GetItem("Customer"), "O'Hara 王");
    pick(items.GetItem("Sex"), "女");
    // The up-down control and the text of its field are both set to 3, so the test does not depend
    // on one updating the other.
    items.Item("updCusCount")->updDown->SetValue(3);
    items.GetItem("CusCount")->SetText("3");
    pick(items.GetItem("IDClass"), "护照");
    pick(items.GetItem("EmpMan"), "小王");
    items.GetItem("YDLKDate")->SetText("2024-05-07 12:00:00");
    QVERIFY(SerialAdoRs(&items, rs.get(), false));
    QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

    rs = gDbAdo->OpenRecordset("Select * From Hotel_BKKD Where ID=5");
    QCOMPARE(rs->Value("Customer").toString(), QStringLiteral("O'Hara 王"));
    QCOMPARE(rs->Value("Sex").toString(), QStringLiteral("女"));
    QCOMPARE(rs->Value("CusCount").toInt(), 3);
    QCOMPARE(rs->Value("IDClass").toString(), QStringLiteral("护照"));
    QCOMPARE(rs->Value("EmpMan").toString(), QStringLiteral("小王"));
    QCOMPARE(rs->Value("YDLKDate").toDateTime(), QDateTime(QDate(2024, 5, 7), QTime(12, 0)));
    // BeginDate and Code are locked on the form; saving the other fields must leave them as they
    // were inserted.
    QCOMPARE(rs->Value("BeginDate").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(20, 15)));
    QCOMPARE(rs->Value("Code").toString(), QStringLiteral("A101"));
}

// Each row names one form by either its document type or its order type, and a field on it that
// has to come out as a drop-down.
void TestFormPanel::shippedForms_data()
{
    QTest::addColumn<int>("docType");
    QTest::addColumn<int>("orderType");
    QTest::addColumn<QString>("field");
    QTest::newRow("members") << 3001 << 0 << "MemCardType";
    QTest::newRow("staff") << 7001 << 0 << "ZZState";
    QTest::newRow("purchase receipt") << 0 << 31 << "Vender";
    QTest::newRow("sales issue") << 0 << 41 << "Customer";
}

void TestFormPanel::shippedForms()
{
    QFETCH(int, docType);
    QFETCH(int, orderType);
    QFETCH(QString, field);
    TESTDB_OPEN(db, TestDb::Local);
    FormPanel panel;
    QVERIFY(docType ? panel.BuildDocumentForm(*gDbSys, docType) : panel.BuildBillHeader(*gDbSys, orderType));
    ControlItem *item = panel.Items().GetItem(field);
    QVERIFY(item);
    QCOMPARE(item->ControlType, int(FieldKind::Combo));
    // An unknown document type must be reported as a failure, even on a panel that has already
    // built a form.
    QVERIFY(!panel.BuildDocumentForm(*gDbSys, 123456));
}

void TestFormPanel::searchForm()
{
    TESTDB_OPEN(db, TestDb::Local);
    // The date range opens relative to today, so the clock is fixed to make the expected text
    // constant.
    Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // The measures are the same as in tst_fieldlayout, so the same places are expected here. Spec
    // has SQLFlag 0 and is left out by the query below.
    for (const char *sql :
         {"Insert Into DBTblList (ID, TableName, Caption, GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, "
          "SpaceRowHeight) Values (990, 'Pub_CJB', '查询', 990, 1000, 2000, 300, 200, 60)",
          "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99001, 990, 1, 'Name', '名称', 8, 1)",
          "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99002, 990, 2, 'Price', '售价', 5, 1)",
          "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99003, 990, 3, 'BillDate', '日期', 7, 1)",
          "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, DataType, SQLFlag) Values (99004, 990, 4, 'Spec', '规格', 8, 0)"})
        QVERIFY2(gDbSys->ExecuteSql(sql), qPrintable(gDbSys->LastError()));
    // The join repeats the form's measures on every condition row, so one recordset carries both
    // the layout and the fields.
    RecordsetPtr rs = gDbSys->OpenRecordset(
        "Select G.[Key], G.Caption As Title, G.DataType, L.lblWidth, L.ColWidth, L.RowHeight, L.SpaceColWidth, "
        "L.SpaceRowHeight From GridDisp AS G INNER JOIN DBTblList AS L ON G.GridType = L.GridType "
        "Where G.GridType=990 And G.SQLFlag=1 Order By G.OrderNo");
    QVERIFY2(rs, qPrintable(gDbSys->LastError()));
    QWidget host;
    ControlItems items;
    items.SetForm(&host);
    InitQueryControls(items, *rs);
    // InitQueryControls reads the recordset to its end; a caller that needs the rows again has to
    // move back.
    QVERIFY(rs->Eof());
    ControlItem *name = items.GetItem("Name");
    QCOMPARE(name->cmbBox->itemText(0), QStringLiteral("所有"));
    QCOMPARE(ControlFactory::TwipsOf(name->mCtrl), QRect(920, 120, 2200, 300));
    ControlItem *from = items.Item("Pricestart");
    ControlItem *to = items.Item("Priceend");
    QCOMPARE(from->Tag().toString(), QStringLiteral("Price"));
    QCOMPARE(to->Tag().toString(), QStringLiteral("Price"));
    // Name stands alone in the first row, but the range takes a row of its own: 120 + 300 + 60 =
    // 480.
    QCOMPARE(ControlFactory::TwipsOf(from->mCtrl).top(), 480);
    QCOMPARE(items.LabelCaption("Priceend"), QStringLiteral("至"));
    // 365 days before 2024-05-06. February 29, 2024 lies in between, so the result is May 7 and
    // not May 6.
    QCOMPARE(items.Item("BillDatestart")->Text(), QStringLiteral("2023-05-07"));
    QCOMPARE(items.Item("BillDateend")->ControlType, int(FieldKind::Date));
    QVERIFY(!items.GetItem("Spec"));
    Clock::UseSystem();
}

void TestFormPanel::badLayoutRow()
{
    TESTDB_OPEN(db, TestDb::Local);
    // The log is read back below, so its folder has to exist before the build writes to it.
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    // An empty HasButton counts as 0; a Style that is no number ends the build at its row.
    RecordsetPtr rs = gDbSys->OpenRecordset(
        "Select 'A' As Code, 'Aa' As Title, 0 As Style, 1 As [Row], 2 As Col, 1 As RowCount, 1 As ColCount, "
        "1 As HasButton, 1000 As lblWidth, 2000 As ColWidth, 300 As RowHeight, 200 As SpaceColWidth, 60 As SpaceRowHeight "
        "Union All Select 'B', 'Bb', 0, 2, 2, 1, 1, Null, 0, 0, 0, 0, 0 "
        "Union All Select 'C', 'Cc', 'x', 3, 2, 1, 1, 0, 0, 0, 0, 0, 0");
    QVERIFY2(rs, qPrintable(gDbSys->LastError()));
    QWidget host;
    ControlItems items;
    items.SetForm(&host);
    InitControls(items, *rs);
    // Rows built before the bad one stay on the form, and Rows counts just those two.
    QVERIFY(items.GetItem("A") && items.GetItem("B"));
    QVERIFY(!items.GetItem("C"));
    QVERIFY(items.Item("cmdA"));
    QVERIFY(!items.Item("cmdB"));
    QCOMPARE(items.Rows, 2);
    QCOMPARE(items.RowHeight, 300);
    QFile log(ErrLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // InitControls gives the caller no result here, so the log entry is the sign that the build
    // broke off.
    QVERIFY(QString::fromUtf8(log.readAll()).contains("InitControls"));
}

void TestFormPanel::show(int docType, int orderType)
{
    const int seconds = showSeconds();
    // Skips before a database is opened or a window made, so a normal run is not held up. QSKIP
    // returns from show(), and the slots that call it do nothing afterwards.
    if (seconds <= 0)
        QSKIP("a look on the display: set SPADESK_FORMS_SHOW");
    TESTDB_OPEN(db, TestDb::Local);
    QWidget window;
    window.setWindowTitle(docType ? QStringLiteral("商品资料") : QStringLiteral("宾客资料"));
    auto *layout = new QVBoxLayout(&window);
    // The window owns the panel and deletes it when it goes out of scope.
    auto *panel = new FormPanel(&window);
    layout->addWidget(panel);
    QVERIFY(docType ? panel->BuildDocumentForm(*gDbSys, docType) : panel->BuildBillHeader(*gDbSys, orderType));
    // The guest form is filled from a record through the binding, while the goods form gets its
    // sample texts directly and needs no record.
    if (orderType) {
        QVERIFY(gDbAdo->ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, CusCount, BeginDate) "
                                   "Values (5, 'A101-240506', 'A101', '王先生', 2, #2024-05-06 20:15:00#)"));
        RecordsetPtr rs = gDbAdo->OpenRecordset("Select * From Hotel_BKKD Where ID=5");
        QVERIFY(SerialAdoRs(&panel->Items(), rs.get(), true));
    } else {
        ControlItems &items = panel->Items();
        items.GetItem("Code")->SetText("YL001");
        items.GetItem("Name")->SetText("可口可乐");
        items.GetItem("Remark")->SetText("冷藏保存");
    }
    window.show();
    // qWait keeps handling events, so the window paints and can be used until the time is up.
    QTest::qWait(seconds * 1000);
}

void TestFormPanel::showGoods() { show(4, 0); }
void TestFormPanel::showGuest() { show(0, 2108); }

SPADESK_TEST_MAIN(TestFormPanel)
} // namespace tst_formpanel
#include "tst_formpanel.moc"
