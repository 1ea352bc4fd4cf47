// The code-and-name, year-and-month and multi-purpose input dialogs, driven through their
// members: results, refusals, and a dialog closed by its frame never counting as confirmed.

#include "../frontdesk/HotelSettleTest.h"
#include "Clock.h"
#include "HotelSettle.h"
#include "HotelSettlePane.h"
#include "MsgService.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "Wiring.h"
#include "dlgInput.h"
#include "dlgInputDB.h"
#include "dlgInputDate.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace tst_inputdialogs
{
// Drives three input dialogs mostly without running them modally: a test calls Init, then
// Form_Load where the dialog has one, fills the controls, calls the OK or Cancel handler and reads
// the public result members. In dlgInputDB and dlgInputDate, Modal is 1 once confirmed and 2
// otherwise; dlgInput keeps mRet at 0 until OK makes it 1 or Cancel 2. The card PIN test is the
// exception, answering a real modal prompt from a timer. Two tests open a test database, one for a
// hotel settlement and one for tick lists.
class TestInputDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }
    // The fixed clock is global and cleanup runs even after a failed check, so a date set by one
    // test cannot reach the next.
    void cleanup() { Clock::UseSystem(); }

    void inputDB()
    {
        TestEnv env;
        dlgInputDB dlg;
        dlg.Init(QStringLiteral("新建帐套"), QStringLiteral("spadesk1"));
        // Init already marks the dialog as not confirmed, so whatever closes it before a valid OK
        // counts as a refusal.
        QCOMPARE(dlg.Modal, 2);
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("新建帐套"));
        QCOMPARE(dlg.txtCode->text(), QStringLiteral("spadesk1"));

        // An empty name is refused and the dialog stays.
        dlg.cmdOK_Click();
        QCOMPARE(env.msg.LastText(), QStringLiteral("名称不能为空!"));
        QCOMPARE(dlg.Modal, 2);

        // A name of blanks is not empty; both texts come back trimmed.
        dlg.txtCode->setText(QStringLiteral("  shop_2 "));
        dlg.txtName->setText(QStringLiteral("   "));
        dlg.cmdOK_Click();
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrCode, QStringLiteral("shop_2"));
        // Emptiness is tested before trimming, so a caller can get Modal 1 together with an empty
        // mstrName.
        QCOMPARE(dlg.mstrName, QString());

        // A second use starts unconfirmed again; Cancel gives 2.
        dlg.Init(QStringLiteral("x"));
        // The OK above left Modal at 1; without this reset a reused dialog would look confirmed
        // before anyone answered it.
        QCOMPARE(dlg.Modal, 2);
        dlg.Form_Load();
        dlg.txtName->setText(QStringLiteral("n"));
        dlg.cmdCancel_Click();
        QCOMPARE(dlg.Modal, 2);
    }

    void inputDate_data()
    {
        // A blank year or month leaves the control as it opened, while "<empty>" clears it; the
        // two need separate marks because only the second is refused.
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("modal");
        QTest::addColumn<QString>("outYear");
        QTest::addColumn<QString>("outMonth");
        QTest::addColumn<QString>("message");
        QTest::newRow("as opened") << "" << "" << 1 << "2024" << "3" << "";
        // The year is read as its leading number, so "2023年" gives 2023.
        QTest::newRow("number and text") << "2023年" << "12" << 1 << "2023" << "12" << "";
        // Text with no leading number is accepted and yields year 0; only the month has a range
        // check.
        QTest::newRow("not a number") << "abc" << "1" << 1 << "0" << "1" << "";
        QTest::newRow("blanks pass") << "  " << "7" << 1 << "0" << "7" << "";
        // In the refused rows the results stay at 2024 and 3, the month of the fixed clock,
        // whatever was typed.
        QTest::newRow("empty year") << "<empty>" << "5" << 2 << "2024" << "3" << "年份不能为空!";
        QTest::newRow("empty month") << "2024" << "<empty>" << 2 << "2024" << "3" << "月份不能为空!";
        QTest::newRow("month 13") << "2024" << "13" << 2 << "2024" << "3" << "月份只能是1到12!";
        QTest::newRow("month 0") << "2024" << "0" << 2 << "2024" << "3" << "月份只能是1到12!";
        QTest::newRow("month text") << "2024" << "x" << 2 << "2024" << "3" << "月份只能是1到12!";
    }
    void inputDate()
    {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(int, modal);
        QFETCH(QString, outYear);
        QFETCH(QString, outMonth);
        QFETCH(QString, message);
        TestEnv env;
        // The clock is fixed before the dialog is set up, because the opening year and month, 2024
        // and 3, come from it.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        dlgInputDate dlg;
        dlg.Init();
        dlg.SetCaption(QStringLiteral("新增工资月份"));
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("新增工资月份"));
        QCOMPARE(dlg.cmbPeriod->count(), 12);
        QCOMPARE(dlg.txtYear->text(), QStringLiteral("2024"));
        QCOMPARE(dlg.cmbPeriod->currentText(), QStringLiteral("3"));
        if (!year.isEmpty())
            dlg.txtYear->setText(year == QLatin1String("<empty>") ? QString() : year);
        if (!month.isEmpty())
            dlg.cmbPeriod->setEditText(month == QLatin1String("<empty>") ? QString() : month);
        dlg.cmdOK_Click();
        QCOMPARE(dlg.Modal, modal);
        QCOMPARE(dlg.mlngYear, outYear);
        QCOMPARE(dlg.mlngMonth, outMonth);
        QCOMPARE(env.msg.LastText(), message);
    }

    void inputDateUpDownAndClose()
    {
        TestEnv env;
        dlgInputDate dlg;
        QCOMPARE(dlg.Modal, 0);  // shown without Init
        dlg.Form_Load();
        // The arrows write into the text box but the text box does not write back, so the two may
        // differ after typing.
        dlg.UpDownYear->setValue(2030);
        QCOMPARE(dlg.txtYear->text(), QStringLiteral("2030"));
        dlg.txtYear->setText(QStringLiteral("1999"));  // typing does not move the arrows
        QCOMPARE(dlg.UpDownYear->value(), 2030);
        dlg.Init();
        dlg.show();
        dlg.close();  // the frame: no result of its own
        // Closing by the frame leaves the 2 that Init set, so a caller testing for 1 takes nothing
        // from it.
        QCOMPARE(dlg.Modal, 2);
    }

    // Prompt-type set-up: caption, prompt and which inputs show.
    void inputSetup_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shows");  // field, value, text as F V T
        QTest::newRow("0") << 0 << "输入框" << "请输入相应的信息" << "VT";
        QTest::newRow("1") << 1 << "输入框" << "请选择相应字段" << "FVT";
        // What the second Init argument means depends on the type: here it is the prompt, for
        // types 5 and 13 the starting text, and for types 3 and 9 below the grid type.
        QTest::newRow("2") << 2 << "请输入密码" << "msg" << "T";
        QTest::newRow("5") << 5 << "请输入数量" << "请选择消费数量" << "T";
        QTest::newRow("13") << 13 << "输入框" << "请输入数据" << "T";
        QTest::newRow("25") << 25 << "输入框" << "请选择相应字段" << "FVT";
    }
    void inputSetup()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, shows);
        TestEnv env;
        dlgInput dlg;
        dlg.Init(type, QStringLiteral("msg"));
        QCOMPARE(dlg.mRet, 0);
        QCOMPARE(dlg.windowTitle(), caption);
        QCOMPARE(dlg.lblInput->text(), label);
        // The dialog is never shown in this test, so isVisible would be false for every control;
        // isVisibleTo tells whether the control would appear with its dialog.
        QCOMPARE(dlg.cmbField->isVisibleTo(&dlg), shows.contains(QLatin1Char('F')));
        QCOMPARE(dlg.cmbEdit->isVisibleTo(&dlg), shows.contains(QLatin1Char('V')));
        QCOMPARE(dlg.txtEdit->isVisibleTo(&dlg), shows.contains(QLatin1Char('T')));
        if (type == 2)
            QCOMPARE(dlg.txtEdit->echoMode(), QLineEdit::Password);
        if (type == 5 || type == 13) {
            QCOMPARE(dlg.txtEdit->text(), QStringLiteral("msg"));
            // The starting text is selected, so the first key typed replaces it.
            QCOMPARE(dlg.txtEdit->selectedText(), QStringLiteral("msg"));
        }
    }

    // The stored-value card's PIN, asked as the settle pane's OK settles by 储值卡扣除, is
    // typed into the password prompt: every character shows as "*", never the PIN.
    void cardPinHidden_data() { TestDb::AddKinds(); }
    void cardPinHidden()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        WireApplication();
        SettleTest::SetUp();
        DbAdo &db = *env.Db();
        QVERIFY(SettleTest::Stay(db, 0));
        // The card starts with 500 and the PIN 1007; the balance is checked again at the end.
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE, Pwd, UseFlag) "
                              "Values (1, '12345', '会员甲', 500, '1007', '可用')") &&
                db.ExecuteSql("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (1, 1, 500, 0)"));
        HotelSettle s;
        QString error;
        QVERIFY2(s.Load(db, FdTest::Place(db, "101"), 27, 2105, "收银员", &error), qPrintable(error));
        HotelSettlePane pane(s, db);
        pane.CardEdit()->setText(QStringLiteral("12345"));
        QVERIFY(pane.TakeMember(QStringLiteral("12345")));
        pane.PayModeBox()->setCurrentText(QStringLiteral("储值卡扣除"));
        QString shown;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        // Settle blocks inside the PIN prompt, so the answer is queued beforehand and runs in the
        // prompt's own event loop.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<dlgInput *>(QApplication::activeModalWidget());
            // If no prompt is up, echo stays Normal and the comparison after Settle fails.
            if (!dlg)
                return;
            QTest::keyClicks(dlg->txtEdit, QStringLiteral("1007"));
            // Echo mode and shown text are copied before OK is clicked, since the prompt may be
            // gone once Settle returns.
            echo = dlg->txtEdit->echoMode();
            shown = dlg->txtEdit->displayText();
            dlg->cmdOK->click();
        });
        RecordingMsgService msg;
        QVERIFY2(pane.Settle(), qPrintable(msg.LastText()));
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(shown.size(), 4);
        // The mask character depends on the style, so the check asks for one character repeated
        // four times that is not a digit of the PIN's start, rather than for a particular sign.
        QVERIFY2(!shown.contains(QLatin1Char('1')) && shown == QString(4, shown.at(0)), qPrintable(shown));
        QCOMPARE(FdTest::Scalar(db, "Select SKMode From Hotel_SFB").toString(), QStringLiteral("储值卡扣除"));
        // The stay costs 180, taken from the card: 500 - 180 = 320.
        QCOMPARE(FdTest::Scalar(db, "Select TotalJE From Member").toDouble(), 320.0);
    }

    // The remembered field per grid type; mRet reset by Init, so a frame close after an
    // earlier OK is no confirmation.
    void inputRememberedField()
    {
        TestEnv env;
        {
            // The inner block destroys this dialog before the second one is made, so the choice
            // can only come back through the saved setting.
            dlgInput dlg;
            dlg.Init(3, QStringLiteral("77"));
            QCOMPARE(dlg.GridType(), 77);
            dlg.cmbField->addItems({QStringLiteral("Code|编号"), QStringLiteral("Name|名称"), QStringLiteral("Plain")});
            // The remembered index is applied to the entries already in the box, so they are added
            // first; with nothing saved yet for grid type 77 the first entry stays chosen.
            dlg.RegLoadCmbField();
            QCOMPARE(dlg.cmbField->currentIndex(), 0);
            dlg.cmbField->setCurrentIndex(2);
            // An entry without a bar is its own key; otherwise the key is the part before the bar.
            QCOMPARE(dlg.FieldKey(), QStringLiteral("Plain"));
            dlg.cmbField->setCurrentIndex(1);
            QCOMPARE(dlg.FieldKey(), QStringLiteral("Name"));
            dlg.cmdOK_Click();
            QCOMPARE(dlg.mRet, 1);
            // OK saves the chosen index under a name ending in the grid type, so each grid type
            // remembers its own field.
            QCOMPARE(ReadSetting(QStringLiteral("dlgInputcmbField77")).toInt(), 1);

            dlg.Init(13, QStringLiteral("5"));
            QCOMPARE(dlg.mRet, 0);
            dlg.show();
            dlg.close();
            QCOMPARE(dlg.mRet, 0);
        }
        dlgInput dlg;
        // The prompt type is now 9 instead of 3 but the grid type is again 77, and index 1
        // returns: the memory follows the grid type, not the prompt type.
        dlg.Init(9, QStringLiteral("77"));
        dlg.cmbField->addItems({QStringLiteral("Code|编号"), QStringLiteral("Name|名称")});
        dlg.RegLoadCmbField();
        QCOMPARE(dlg.cmbField->currentIndex(), 1);
        dlg.cmdCancel_Click();
        QCOMPARE(dlg.mRet, 2);
    }

    // The tick lists read from the configuration database: ticked by the keys given.
    void inputTickLists()
    {
        TESTDB_OPEN(env, TestDb::Local);
        dlgInput dlg;
        // For the tick list types the second Init argument carries the keys to tick, so the grid
        // type has to be given separately.
        dlg.SetGridType(120);
        dlg.Init(15, QStringLiteral("DBName|IsDft"));
        QVERIFY(dlg.ListLayout());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("设置校验字段"));
        QCOMPARE(dlg.lstBox->count(), 5);
        QStringList ticked = dlg.TickedTexts();
        // Sorting keeps the check independent of the order in which the configuration database
        // lists the fields.
        ticked.sort();
        QCOMPARE(ticked, (QStringList{QStringLiteral("DBName|帐套编号"), QStringLiteral("IsDft|默认")}));

        // Used again, the list starts afresh rather than growing.
        dlg.Init(19, QString());
        QCOMPARE(dlg.lstBox->count(), 5);
        QCOMPARE(dlg.TickedTexts(), QStringList());
        // The keys are separated by bars, and the trailing one adds no further tick.
        dlg.TickKeys(QStringLiteral("CreateTime|"));
        QCOMPARE(dlg.TickedTexts(), QStringList{QStringLiteral("CreateTime|创建时间")});
    }
};

SPADESK_TEST_MAIN(TestInputDialogs)
} // namespace tst_inputdialogs
#include "tst_inputdialogs.moc"
