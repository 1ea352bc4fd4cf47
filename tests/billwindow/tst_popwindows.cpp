// The pop-up cell editor and code list as windows: Enter confirms and Escape cancels before
// any control sees the key; the goods picker's buttons; registration with the grid layer.

#include "FlexGrid.h"
#include "PopWindows.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGrid.h"
#include "mdlPopList.h"
#include "mdlSoftParm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

namespace tst_popwindows
{
// Presses key on the focused control of w once its modal loop runs.
void pressLater(QWidget *w, int key)
{
    // Queued before ShowModal because that call blocks the test until the window is answered. With
    // w as the timer's context, the key press is dropped if w is destroyed first.
    QTimer::singleShot(50, w, [w, key] {
        // With no focused control the key goes to the window itself, so the target is never null.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key(key));
    });
}

class TestPopWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The kind column picks the editor passed to Init: 0 takes free text, 3 a code list. In the
    // result column 1 means confirmed and 2 cancelled; a cancelled editor must give empty text
    // even though it opened with one.
    void editorKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("text confirmed, trimmed") << 0 << "  甲 " << int(Qt::Key_Return) << 1 << "甲";
        QTest::newRow("text cancelled") << 0 << "甲" << int(Qt::Key_Escape) << 2 << "";
        // Confirming without moving takes the first entry, and only its code comes back: "5 现金"
        // yields "5".
        QTest::newRow("code list first item") << 3 << "5 现金,银行卡" << int(Qt::Key_Enter) << 1 << "5";
        QTest::newRow("empty code list") << 3 << "" << int(Qt::Key_Return) << 1 << "";
    }
    void editorKeys()
    {
        QFETCH(int, kind);
        QFETCH(QString, initial);
        QFETCH(int, key);
        TestEnv env;
        popParms pop;
        pop.Init(QStringLiteral("请选择"), initial, kind, nullptr);
        pressLater(&pop, key);
        QTEST(pop.ShowModal(), "result");
        QTEST(pop.ResultText(), "text");
    }

    void goodsPicker()
    {
        TESTDB_OPEN(env, 0);
        gSoftID = 0;
        InitGridDispFromDB();
        popParms pop;
        pop.Init(QStringLiteral("请选择商品"), QString(), 2, nullptr);
        // No goods row: Enter and OK do nothing; the buttons answer at once.
        pop.Confirm();
        // 0 means still unanswered, so Confirm without a goods row must leave the window open to a
        // later answer.
        QCOMPARE(pop.ModalResult, 0);
        pop.Button(QStringLiteral("Find"));
        QCOMPARE(pop.ModalResult, 1);
        QCOMPARE(pop.ResultText(), QStringLiteral("Find"));
        // Answers with empty text, replacing the "Find" left by the previous button.
        pop.Button(QStringLiteral("NULL"));
        QCOMPARE(pop.ResultText(), QString());
        pop.Button(QStringLiteral("close"));
        QCOMPARE(pop.ModalResult, 2);
        // The screenshot is taken only when this variable names a directory; ordinary runs skip
        // it.
        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        if (!shots.isEmpty()) {
            pop.show();
            QTest::qWait(50);
            pop.grab().save(shots + QStringLiteral("/popParms-goods.png"));
        }
    }

    void codeList()
    {
        TestEnv env;
        RegisterPopupWindows();
        QVERIFY(PopupWindows::Installed());
        popBillCode pop;
        FlexGrid &g = pop.grdPage();
        g.SetCols(2);
        // One of the three rows is fixed, leaving two data rows to choose from.
        g.SetRows(3);
        g.SetFixedRows(1);
        pressLater(&pop, Qt::Key_Escape);
        QCOMPARE(pop.ShowModal(), 2);
        // The same window is shown again, so the earlier 2 must not carry over into this result.
        pressLater(&pop, Qt::Key_Return);
        QCOMPARE(pop.ShowModal(), 1);
    }
};

SPADESK_TEST_MAIN(TestPopWindows)
} // namespace tst_popwindows
#include "tst_popwindows.moc"
