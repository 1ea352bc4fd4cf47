// Rows imported from a file into a property page of a record (the request the module
// window's page tool bar makes): every row belongs to that record, whatever group the file
// or the window would otherwise suggest.

#include "DbAdo.h"
#include "ImportWindowFinder.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "PropertyPane.h"
#include "RunState.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "dlgImpData.h"
#include "frmDocument.h"
#include "mdlGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_pageimport
{
// The codes the page lists in its column Code.
QStringList listedCodes(PropertyPane &pane)
{
    FlexGrid &g = pane.PropGrid();
    const int col = g.ColIndex(QStringLiteral("Code"));
    QStringList codes;
    for (int r = g.FixedRows(); col >= 0 && r < g.Rows(); ++r)
        codes << g.TextMatrix(r, col);
    return codes;
}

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

    // The whole path a user takes: the member module, a member's 消费单据 page, 导入, the
    // import window the program opens, a file of bills, 导入 there: the page then lists the
    // imported bill as the member's.
    void consumptionPageListsImport_data() { TestDb::AddKinds(); }
    void consumptionPageListsImport()
    {
        QFETCH(int, kind);
        // Operator 1, who may see every page, logged in.
        ResetRunState();
        gUserName = QStringLiteral("张三");
        gUserID = 1;
        TESTDB_OPEN(env, kind);
        WindowFinder main;
        InitGridDispFromDB();
        RegisterDocumentOpeners();
        RegisterImportDataWindow();
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Member (ID, Code, Name) Values (7, 'M7', '会员七')"));
        QPointer<frmDocument> members = qobject_cast<frmDocument *>(gOpeners().documents.Document(3, nullptr));
        QVERIFY(members);
        members->Logic().SetShowNav(false);
        members->show();
        FlexGrid &list = members->Logic().grdPage;
        const int idCol = list.ColIndex(QStringLiteral("ID"));
        for (int r = list.FixedRows(); r < list.Rows(); ++r)
            if (int(Vb::Val(list.TextMatrix(r, idCol))) == 7)
                list.SetRow(r);
        PropertyPane &pane = *members->Pane();
        pane.SelectTabM(0);
        int page = -1;
        for (int i = 0; i < pane.Pages().size(); ++i)
            if (pane.Pages().at(i).TabCaption == QStringLiteral("消费单据"))
                page = i;
        QVERIFY(page >= 0);
        pane.SelectPage(page);
        QVERIFY(listedCodes(pane).isEmpty());

        pane.ToolButton(QStringLiteral("Import"))->trigger();
        QPointer<dlgImpData> window = shownImportWindow();
        QVERIFY(window);
        QTemporaryDir dir;
        QFile f(dir.filePath("bills.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("会员编码,会员名称,单据编号,单据日期,单据金额\nM7,会员七,X9,2012-01-05,30\n");
        f.close();
        QVERIFY(window->LoadFile(f.fileName()));
        QVERIFY(window->Import());
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导入1记录！")), qPrintable(env.msg.LastText()));
        QCOMPARE(listedCodes(pane), QStringList{QStringLiteral("X9")});
        delete window.data();
        members->close();
        delete members.data();
    }
};

SPADESK_TEST_MAIN(TestPageImport)
} // namespace tst_pageimport
#include "tst_pageimport.moc"
