// A member's top-up typed as a cashier types, in the program as it starts: the amount and
// the points typed with Enter, then typed again and 确定 with the focus still in the box.
// The top-up stored is the one shown, and the member's balance moves by it, on both engines.

#include "ControlItems.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "Wiring.h"
#include "dlgInputEx.h"
#include "mdlDoc.h"
#include "mdlFile.h"
#include "mdlGrid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>

namespace tst_topuptyped
{
double number(DbAdo &db, const char *sql)
{
    RecordsetPtr rs = db.OpenRecordset(QString::fromUtf8(sql));
    return rs && !rs->Eof() ? Vb::Val(Vb::CStr(rs->Value(0))) : -1;
}

class TestTopUpTyped : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void typedBackStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enterLast");
        for (int k : {0, 1}) {
            if (!TestDb::KindWanted(k))
                continue;
            const char *db = k ? "postgres" : "sqlite";
            QTest::addRow("%s typed back, no Enter", db) << k << false;
            QTest::addRow("%s typed back, Enter", db) << k << true;
        }
    }
    void typedBackStored()
    {
        QFETCH(int, kind);
        QFETCH(bool, enterLast);
        TESTDB_OPEN(tdb, kind);
        DbAdo &db = *tdb.Db();
        QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
        WireApplication();
        InitGridDispFromDB();
        gUserName = QStringLiteral("Admin");
        gRun().OperatorName = gUserName;
        RecordingMsgService msgs;
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name, TotalJE) Values (7, 'M7', '会员甲', 0)"));
        FlexGrid list;
        list.SetCols(3);
        list.SetRows(1);
        list.SetColKey(1, "ID");
        list.SetColKey(2, "Code");
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            dlg.show();
            QApplication::setActiveWindow(&dlg);
            ControlItems &items = *dlg.Ctl().Items();
            const auto type = [&items](const char *field, const char *text, bool enter) {
                QLineEdit *box = items.GetItem(QLatin1String(field))->txtBox;
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Backspace);
                QTest::keyClicks(box, QLatin1String(text));
                if (enter)
                    QTest::keyClick(box, Qt::Key_Return);
            };
            type("JF", "50", true);
            type("JF", "20", false);
            type("JFValue", "500", true);
            type("JFValue", "300", enterLast);
            dlg.RunCommand("OK");
            QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
        });
        // As the member's 充值记录 page opens it: the member owns the row.
        RecordFormRequest r;
        r.gridType = 7102;
        r.table = "Mem_Pay";
        r.grid = &list;
        r.groupId = 7;
        r.parent = db.OpenRecordset("Select * From Member Where ID = 7");
        QCOMPARE(ObjectAddEdit(r), 1);
        QCOMPARE(number(db, "Select JFValue From Mem_Pay Where ObjID = 7"), 300.0);
        QCOMPARE(number(db, "Select JF From Mem_Pay Where ObjID = 7"), 20.0);
        QCOMPARE(number(db, "Select TotalJE From Member Where ID = 7"), 300.0);
    }
};

SPADESK_TEST_MAIN(TestTopUpTyped)
}  // namespace tst_topuptyped
#include "tst_topuptyped.moc"
