// The quantity edit: a reason is required and the quantity must be a number; a refused edit
// leaves the line as it was and the dialog open.

#include "MsgService.h"
#include "RunState.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "dlgEditAmount.h"
#include "mdlHotelLines.h"

#include <QLineEdit>
#include <QtTest>

namespace tst_editamount
{
// Tests the quantity edit at two levels: a table of inputs goes straight through ApplyAmountEdit,
// then the dialog gets one refused and one accepted OK on the same line. Both start from quantity
// 2 and an old remark, so a line left alone can be told from a written one. The run state is reset
// before each test function and each data row.
class TestEditAmount : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void check_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("error");  // empty: taken
        QTest::addColumn<double>("want");
        QTest::newRow("taken") << "3" << "客人加钟" << "" << 3.0;
        QTest::newRow("decimal with blanks") << " 1.5 " << "半钟" << "" << 1.5;
        QTest::newRow("negative return") << "-1" << "退一份" << "" << -1.0;
        // Refused rows want 2.0, the quantity check() sets before the edit.
        QTest::newRow("empty reason") << "3" << "" << "修改原因不能为空" << 2.0;
        QTest::newRow("blank reason") << "3" << "   " << "修改原因不能为空" << 2.0;
        QTest::newRow("not a number") << "abc" << "原因" << "数量必须是数字，请重新输入！" << 2.0;
        // Leading digits are not enough: 12abc is refused whole, not taken as 12.
        QTest::newRow("digits then letters") << "12abc" << "原因" << "数量必须是数字，请重新输入！" << 2.0;
        QTest::newRow("empty quantity") << "" << "原因" << "数量必须是数字，请重新输入！" << 2.0;
    }
    void check()
    {
        QFETCH(QString, amount);
        QFETCH(QString, reason);
        QFETCH(QString, error);
        QFETCH(double, want);
        clsMtl line;
        line.SetAmount(2);
        line.Remark = QStringLiteral("旧备注");
        QString got;
        // The result must be true exactly when no error is expected; an untouched got is null,
        // which compares equal to the empty error.
        QCOMPARE(ApplyAmountEdit(line, amount, reason, &got), error.isEmpty());
        QCOMPARE(got, error);
        QCOMPARE(line.Amount(), want);
        // A taken reason replaces the old remark rather than being added to it.
        QCOMPARE(line.Remark, error.isEmpty() ? reason : QStringLiteral("旧备注"));
    }

    void dialog()
    {
        TestEnv env;
        RecordingMsgService msgs;
        clsMtl line;
        line.SetAmount(2);
        line.Remark = QStringLiteral("旧备注");
        dlgEditAmount dlg;
        dlg.Init(line);
        QCOMPARE(dlg.txtAmount->text(), QStringLiteral("2"));
        QCOMPARE(dlg.txtRemark->text(), QStringLiteral("旧备注"));
        dlg.show();
        dlg.txtAmount->setText(QStringLiteral("5"));
        // The quantity 5 is valid, so only the missing reason can cause the refusal.
        dlg.txtRemark->clear();
        dlg.cmdOK_Click();
        QVERIFY(msgs.Saw(QStringLiteral("修改原因不能为空")));
        QCOMPARE(dlg.mRet, 2);
        QVERIFY(dlg.isVisible());
        QCOMPARE(line.Amount(), 2.0);

        // The 5 typed before the refusal is still in its box, so the second OK needs only a
        // reason.
        dlg.txtRemark->setText(QStringLiteral("客人加钟"));
        // The picture is saved only when the variable is set; a failed save then fails the test.
        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(dlg.grab().save(shots + QStringLiteral("/dlgEditAmount.png")));
        dlg.cmdOK_Click();
        QCOMPARE(dlg.mRet, 1);
        QVERIFY(!dlg.isVisible());
        // The accepted edit reaches the caller's own line, the one handed to Init.
        QCOMPARE(line.Amount(), 5.0);
        QCOMPARE(line.Remark, QStringLiteral("客人加钟"));
    }
};

SPADESK_TEST_MAIN(TestEditAmount)
} // namespace tst_editamount
#include "tst_editamount.moc"
