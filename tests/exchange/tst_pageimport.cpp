// Rows imported from a file into a property page of a record (the request the module
// window's page tool bar makes): every row belongs to that record, whatever group the file
// or the window would otherwise suggest.

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "dlgImpData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPageImport : public QObject
{
    Q_OBJECT
private slots:
    void rowsGoToTheirRecord_data() { TestDb::AddKinds(); }
    void rowsGoToTheirRecord()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(gDbSys->ExecuteSql("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption) Values "
                                   "(990101, 99101, 1, 'Name', '姓名'), (990102, 99101, 2, 'RelContent', '内容')"));
        QVERIFY(db.ExecuteSql("Insert Into CRM_RelInfo (ID, ObjID, Name) Values (1, 3, '旧的')"));
        // As the page asks for it: the page's table, the current record as owner, no group table.
        TableImportRequest req;
        req.gridType = 99101;
        req.table = QStringLiteral("CRM_RelInfo");
        req.parentId = 7;
        req.groupId = 7;
        req.caption = QStringLiteral("联系记录");
        int refreshed = 0;
        req.imported = [&] { ++refreshed; };
        dlgImpData w;
        w.Init(req);
        QTemporaryDir dir;
        QFile f(dir.filePath("rows.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF姓名,内容\r\n王五,回访\r\n赵六,报价\r\n");
        f.close();
        QVERIFY(w.LoadFile(f.fileName()));
        QVERIFY(w.Import());
        QCOMPARE(refreshed, 1);
        RecordsetPtr rs = db.OpenRecordset("Select ObjID, Name, RelContent From CRM_RelInfo Where ID<>1 Order By ID");
        QVERIFY(rs);
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext())
            got << rs->Value(0).toString() + QLatin1Char(':') + rs->Value(1).toString() + QLatin1Char(':') + rs->Value(2).toString();
        QCOMPARE(got, (QStringList{"7:王五:回访", "7:赵六:报价"}));
    }
};

QTEST_MAIN(TestPageImport)
#include "tst_pageimport.moc"
