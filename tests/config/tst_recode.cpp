// The renumbering dialog in front of the list windows' renumbering: its first-use choices,
// the start number, what it keeps for the next time, Cancel, a bad number box, and the rows
// with an empty code only.

#include "FlexGrid.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgReCode.h"
#include "mdlDoc.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tst_recode
{
// Pub_CJB rows 1..n with codes C1..Cn (an empty code where empty lists the ID), listed.
void fillList(FlexGrid &g, DbAdo &db, int rows, const QList<int> &empty = {})
{
    g.SetCols(4);
    g.SetRows(1);
    g.SetColKey(1, "ID");
    g.SetColKey(2, "Code");
    g.SetColKey(3, "Name");
    for (int i = 1; i <= rows; ++i) {
        const QString code = empty.contains(i) ? QString() : QString("C%1").arg(i);
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, OrderNo, Code, Name) Values (?, ?, ?, ?)",
                                    {i, i, code, QString("品%1").arg(i)}));
        g.SetRows(i + 1);
        g.SetTextMatrix(i, 1, QString::number(i));
        g.SetTextMatrix(i, 2, code);
        g.SetTextMatrix(i, 3, QString("品%1").arg(i));
    }
}

QStringList codes(DbAdo &db)
{
    QStringList out;
    RecordsetPtr rs = db.OpenRecordset("Select Code From Pub_CJB Order By ID");
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString();
    return out;
}

// The renumbering with the dialog driven by act (the dialog is modal).
int reCodeWith(FlexGrid &grid, const std::function<void(dlgReCode &)> &act)
{
    gFormServices().AskReCode = [act](QWidget *owner, ReCodeOptions &o) {
        dlgReCode dlg(owner);
        QTimer::singleShot(0, &dlg, [&dlg, act] { act(dlg); });
        dlg.exec();
        if (dlg.mRet != 1)
            return false;
        o = dlg.Options();
        return true;
    };
    return ObjectReCode(nullptr, grid, "Pub_CJB");
}

class TestReCode : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // First use: rule 1 on Code over all rows, prefix "A", six digits, the second "+" box
    // ticked, start number 0 shown and not used; OK numbers from 1.
    void firstUse_data() { TestDb::AddKinds(); }
    void firstUse()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        FlexGrid grid;
        fillList(grid, *gDbAdo, 2);
        const int done = reCodeWith(grid, [](dlgReCode &dlg) {
            QCOMPARE(dlg.mRet, 2);
            QVERIFY(dlg.optReCodeType[0]->isChecked());
            QVERIFY(dlg.optType[0]->isChecked());
            QVERIFY(dlg.optRange[0]->isChecked());
            QCOMPARE(dlg.txtPreCode->text(), QStringLiteral("A"));
            QCOMPARE(dlg.txtCodeLen->text(), QStringLiteral("6"));
            QVERIFY(!dlg.chkAddTpye[0]->isChecked());
            QVERIFY(dlg.chkAddTpye[1]->isChecked());
            QVERIFY(!dlg.chkStartNo->isChecked() && !dlg.chkReCodeNull->isChecked() && !dlg.chkRecodeAutoExport->isChecked());
            QCOMPARE(dlg.txtStartNo->text(), QStringLiteral("0"));
            dlg.cmdOK_Click();
        });
        QCOMPARE(done, 2);
        QCOMPARE(codes(*gDbAdo), (QStringList{"A000001", "A000002"}));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("A000002"));
    }

    // The start number in use, kept with the other choices for the next time.
    void startNumberIsKept()
    {
        TESTDB_OPEN(db, TestDb::Local);
        FlexGrid grid;
        fillList(grid, *gDbAdo, 2);
        QCOMPARE(reCodeWith(grid,
                            [](dlgReCode &dlg) {
                                dlg.chkStartNo->setChecked(true);
                                dlg.txtStartNo->setText("100");
                                dlg.txtPreCode->setText("K");
                                dlg.txtCodeLen->setText("4");
                                dlg.cmdOK_Click();
                            }),
                 2);
        QCOMPARE(codes(*gDbAdo), (QStringList{"K0100", "K0101"}));
        dlgReCode again;
        QVERIFY(again.chkStartNo->isChecked());
        QCOMPARE(again.txtStartNo->text(), QStringLiteral("100"));
        QCOMPARE(again.txtPreCode->text(), QStringLiteral("K"));
        QCOMPARE(again.txtCodeLen->text(), QStringLiteral("4"));
        QCOMPARE(again.mRet, 2);
    }

    // Cancel, the close box and a box without a number renumber nothing.
    void nothingConfirmed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("bad length") << "length";
    }
    void nothingConfirmed()
    {
        QFETCH(QString, how);
        TESTDB_OPEN(db, TestDb::Local);
        FlexGrid grid;
        fillList(grid, *gDbAdo, 2);
        QString told;
        const int done = reCodeWith(grid, [how, &db, &told](dlgReCode &dlg) {
            if (how == "cancel") {
                dlg.cmdCancel_Click();
            } else if (how == "close") {
                dlg.close();
            } else {
                dlg.txtCodeLen->setText("六位");
                QVERIFY(!dlg.cmdOK_Click());
                told = db.msg.LastText();
                QCOMPARE(dlg.mRet, 2);
                dlg.cmdCancel_Click();
            }
        });
        QCOMPARE(done, -1);
        QCOMPARE(codes(*gDbAdo), (QStringList{"C1", "C2"}));
        if (how == "length")
            QVERIFY2(told.contains(QStringLiteral("编码长度")), qPrintable(told));
    }

    // With the export ticked the list goes out with the old codes just before the new ones;
    // afterwards the extra column is gone.
    void exportOldCodes()
    {
        TESTDB_OPEN(db, TestDb::Local);
        FlexGrid grid;
        fillList(grid, *gDbAdo, 2);
        QStringList header, oldCodes, newCodes;
        gFormServices().ExportGrid = [&](QWidget *, FlexGrid &g, const QString &) {
            for (int c = 0; c < g.Cols(); ++c)
                header << g.TextMatrix(0, c);
            const int oldCol = g.ColIndex("OldCode_1_1_1");
            QCOMPARE(g.ColIndex("Code"), oldCol + 1);
            for (int r = 1; r < g.Rows(); ++r) {
                oldCodes << g.TextMatrix(r, oldCol);
                newCodes << g.TextMatrix(r, oldCol + 1);
            }
        };
        QCOMPARE(reCodeWith(grid,
                            [](dlgReCode &dlg) {
                                dlg.chkRecodeAutoExport->setChecked(true);
                                dlg.cmdOK_Click();
                            }),
                 2);
        QVERIFY(header.contains(QStringLiteral("旧编码")));
        QCOMPARE(oldCodes, (QStringList{"C1", "C2"}));
        QCOMPARE(newCodes, (QStringList{"A000001", "A000002"}));
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.ColIndex("OldCode_1_1_1"), -1);
        QCOMPARE(grid.ColIndex("Code"), 2);
    }

    // "只对空编码重新编码": rows that have a code keep it; numbering runs over the others.
    void onlyEmptyCodes()
    {
        TESTDB_OPEN(db, TestDb::Local);
        FlexGrid grid;
        fillList(grid, *gDbAdo, 3, {2});
        QCOMPARE(reCodeWith(grid,
                            [](dlgReCode &dlg) {
                                dlg.chkReCodeNull->setChecked(true);
                                QCOMPARE(dlg.mlngReCodeNull, 1);
                                dlg.cmdOK_Click();
                            }),
                 1);
        QCOMPARE(codes(*gDbAdo), (QStringList{"C1", "A000001", "C3"}));
    }
};

SPADESK_TEST_MAIN(TestReCode)
} // namespace tst_recode
#include "tst_recode.moc"
