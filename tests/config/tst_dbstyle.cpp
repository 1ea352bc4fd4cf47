// The form designer: opening a definition, placing and clearing fields, the field
// properties, the definition list, the templates, the layout commands with their
// transactions, the duplicate check, and a designed form as the input dialog then builds it.
// The definitions live in the configuration database, a local file on both editions; the
// tables a definition names are checked against the account set of either engine.

#include "ControlItems.h"
#include "DBStyle.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "MsgService.h"
#include "Recordset.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WindowOpeners.h"
#include "dlgDBStyle.h"
#include "dlgInputEx.h"
#include "dlgOrder.h"
#include "FormPanel.h"
#include "mdlGrid.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include "mdlDbConn.h"

#include <QtTest>

namespace tst_dbstyle
{
QString one(DbAdo &db, const QString &sql, const QVariantList &params = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
}

// The values of the first row, joined by "|".
QString row(DbAdo &db, const QString &sql, const QVariantList &params = {})
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    QStringList v;
    for (int i = 0; i < rs->FieldCount(); ++i)
        v << rs->Value(i).toString();
    return v.join(QLatin1Char('|'));
}

// The stored fields of a definition as "row,col:Code", in layout order.
QStringList fields(const QString &table, int objId)
{
    QStringList out;
    RecordsetPtr rs = gDbSys->OpenRecordsetParams(
        QStringLiteral("Select Row, Col, Code From ") + table + QStringLiteral(" Where ObjID=? Order By Row, Col"), {objId});
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << QStringLiteral("%1,%2:%3").arg(rs->Value(0).toInt()).arg(rs->Value(1).toInt()).arg(rs->Value(2).toString());
    return out;
}

// Opens the designer on a definition as the window does: module, list, current row.
void open(DBStyle &d, int id, bool bills = false)
{
    if (bills)
        d.Init(id, 0, QStringLiteral("OrderDftRpt"));
    else
        d.InitEx(id, 0, QStringLiteral("DBTblDftRpt"));
    d.LoadCmbType();
    for (const DBStyleListRow &row : d.LoadTableList(d.mlngSoftID))
        if (row.id == id)
            d.SelectDefinition(row);
}

// A document type 9901 of module 1 over the supplier list's columns, with Cols columns and
// the given fields ("row,col:Key" of grid type 1001).
void makeDefinition(int cols, const QStringList &placed = {})
{
    QVERIFY(gDbSys->ExecuteSqlParams(
        "Insert Into DBTblList (ID, SoftID, TableName, Caption, GridType, Rows, Cols) Values (9901, 1, 'Pub_Vender', '测试', 1001, 4, ?)",
        {cols}));
    int id = 990100;
    for (const QString &p : placed) {
        const int r = p.section(',', 0, 0).toInt();
        const int c = p.section(',', 1).section(':', 0, 0).toInt();
        const QString key = p.section(':', 1);
        QVERIFY(gDbSys->ExecuteSqlParams("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Title, Field, Style) "
                                         "Values (?, 9901, 9901, ?, ?, ?, ?, ?, 0)",
                                         {++id, r, c, key, key, "@" + key}));
    }
}

class TestDBStyle : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Opening lists the module's definitions and shows the chosen one's layout; opening the
    // same designer on another definition keeps nothing of the first, so an edit lands in
    // the definition now shown.
    void openingStartsFresh()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        RecordingMsgService msgs;
        InitGridDispFromDB();
        dlgDBStyle dlg(*gDbSys, gDbAdo.get());
        dlg.InitEx(1001, 0);
        DBStyle &d = dlg.Logic();
        const int current = dlg.grdPage.Row();
        QCOMPARE(dlg.grdPage.RowData(current).toInt(), 1001);
        QCOMPARE(dlg.grdPage.TextMatrix(current, dlg.grdPage.ColIndex("tblName")), QStringLiteral("Pub_Vender"));
        QCOMPARE(dlg.grdPage.Tag(), QStringLiteral("115"));
        QCOMPARE(dlg.grdPage.TextMatrix(0, dlg.grdPage.ColIndex("Rows")), QStringLiteral("行数"));
        QCOMPARE(d.mlngSoftID, 1);
        QCOMPARE(dlg.cmbType()->currentData().toInt(), 1);
        QCOMPARE(d.mstrTblName, QStringLiteral("Pub_Vender"));
        QCOMPARE(dlg.grdField.TextMatrix(1, 1), QStringLiteral("编号"));
        // With SPADESK_TEST_SHOTS naming a folder, a picture of the window is left there.
        if (const QString dir = qEnvironmentVariable("SPADESK_TEST_SHOTS"); !dir.isEmpty()) {
            dlg.show();
            QTest::qWait(200);
            dlg.grab().save(dir + QStringLiteral("/dbstyle.png"));
            dlg.hide();
        }
        QCOMPARE(dlg.grdField.TextMatrix(3, 2), QStringLiteral("@电话"));
        QVERIFY(d.mstrFieldList.contains(QStringLiteral("|#100105;@电话")));

        dlg.InitEx(2001, 0);
        QCOMPARE(d.mlngObjID, 2001);
        QCOMPARE(d.mstrTblName, QStringLiteral("Pub_Customer"));
        QVERIFY(!d.mstrFieldList.contains(QStringLiteral("#100105;")));
        const int before = int(fields("DBTblField", 1001).size());
        dlg.FieldCellEdited(2, 2, QString());  // clears the customer's 简码
        QCOMPARE(fields("DBTblField", 1001).size(), before);
        QVERIFY(!fields("DBTblField", 2001).contains(QStringLiteral("2,2:SName")));
        QVERIFY(msgs.calls.isEmpty());

        // A definition that does not exist keeps the opener's module and shows no layout.
        dlg.InitEx(777, 2);
        QCOMPARE(d.mlngSoftID, 2);
        QCOMPARE(d.Layout.Rows(), 0);
        QCOMPARE(dlg.grdField.Rows(), 1);
    }

    // Choosing, replacing, clearing fields and remark lines in the layout grid, for a
    // document type and for a bill type.
    void fieldCells_data()
    {
        QTest::addColumn<bool>("bills");
        QTest::newRow("document type") << false;
        QTest::newRow("bill type") << true;
    }
    void fieldCells()
    {
        QFETCH(bool, bills);
        TESTDB_OPEN(tdb, TestDb::Local);
        const QString table = bills ? "OrderField" : "DBTblField";
        const QString list = bills ? "OrderList" : "DBTblList";
        QVERIFY(gDbSys->ExecuteSql(bills ? "Insert Into OrderList (ID, SoftID, Caption, OrderType, GridType, Rows, Cols) "
                                           "Values (9901, 1, '测试', 9901, 1001, 3, 4)"
                                         : "Insert Into DBTblList (ID, SoftID, TableName, Caption, GridType, Rows, Cols) "
                                           "Values (9901, 1, 'Pub_Vender', '测试', 1001, 3, 4)"));
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901, bills);
        QCOMPARE(d.Layout.Rows(), 3);
        QCOMPARE(d.Layout.Cols(), 4);
        QString error;
        const int next = one(*gDbSys, "Select Max(ID) From " + table).toInt() + 1;

        // A field in an empty cell: a new row with the next ID.
        QVERIFY2(d.SetFieldCell(1, 2, 100105, &error), qPrintable(error));
        QCOMPARE(d.Layout.Pair(1, 2).id, next);
        QCOMPARE(d.Layout.Text(1, 1), QStringLiteral("电话"));
        QCOMPARE(d.Layout.Text(1, 2), QStringLiteral("@电话"));
        QVERIFY(gDbSys->ExecuteSqlParams("Update " + table + " Set Style=2 Where ID=?", {next}));
        QCOMPARE(row(*gDbSys, "Select ObjID, GridType From " + table + " Where ID=?", {next}), QStringLiteral("9901|9901"));
        if (bills)
            QCOMPARE(one(*gDbSys, "Select OrderType From OrderField Where ID=?", {next}), QStringLiteral("9901"));

        // Another field in that cell rewrites the same row; its other properties stay.
        QVERIFY(d.SetFieldCell(1, 2, 100106, &error));
        QCOMPARE(d.Layout.Pair(1, 2).id, next);
        QCOMPARE(row(*gDbSys, "Select Code, Title, Field, Style From " + table + " Where ID=?", {next}),
                 QStringLiteral("MobileTel|手机|@手机|2"));

        // Remark lines: whatever stood there goes, a new row with style 8 and the position code.
        QVERIFY(d.SetFieldCell(1, 2, -1, &error));
        QCOMPARE(one(*gDbSys, "Select Count(*) From " + table + " Where ObjID=9901"), QStringLiteral("1"));
        QCOMPARE(row(*gDbSys, "Select Code, Style, Title From " + table + " Where ObjID=9901 And Row=1 And Col=2"),
                 QStringLiteral("rem_ark12|8|备注说明行"));

        // A title typed beside it is stored as typed; beside an empty cell nothing is written.
        QVERIFY(d.SetTitleCell(1, 1, QStringLiteral("O'Neil 说明"), &error));
        QCOMPARE(one(*gDbSys, "Select Title From " + table + " Where ObjID=9901 And Row=1"), QStringLiteral("O'Neil 说明"));
        const QStringList before = fields(table, 9901);
        QVERIFY(d.SetTitleCell(2, 1, QStringLiteral("空"), &error));
        QCOMPARE(fields(table, 9901), before);

        // A text that is no item of the catalogue stores nothing and says so.
        QVERIFY(!d.SetFieldCell(2, 2, 4242, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fields(table, 9901), before);

        // Clearing deletes the row at once.
        QVERIFY(d.SetFieldCell(1, 2, 0, &error));
        QCOMPARE(fields(table, 9901), QStringList());
        QCOMPARE(d.Layout.Text(1, 2), QString());
        Q_UNUSED(list);
    }

    // A write-back to a field row that is gone (another workstation deleted it) is refused
    // with a message, and the model keeps what is stored.
    void writeBackToVanishedRow()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4, {"1,2:Code"});
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        const int id = d.Layout.Pair(1, 2).id;
        QVERIFY(gDbSys->ExecuteSqlParams("Delete From DBTblField Where ID=?", {id}));
        QString error;
        QVERIFY(!d.SetTitleCell(1, 1, QStringLiteral("新标题"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(d.Layout.Text(1, 1), QStringLiteral("Code"));
        QVERIFY(!d.SetFieldProp(id, QStringLiteral("RowCount"), QStringLiteral("2"), &error));
    }

    // In the window a refused edit shows its message and the cell shows what is stored.
    void refusedEditPutsCellBack()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4, {"1,2:Code"});
        RecordingMsgService msgs;
        dlgDBStyle dlg(*gDbSys, gDbAdo.get());
        dlg.InitEx(9901, 0);
        QVERIFY(gDbSys->ExecuteSql("Delete From DBTblField Where ID=990101"));
        QVERIFY(dlg.grdField.BeginEdit(1, 1));
        dlg.grdField.SetEditText(QStringLiteral("新标题"));
        dlg.grdField.CommitEdit();
        QCOMPARE(dlg.grdField.TextMatrix(1, 1), QStringLiteral("Code"));
        QCOMPARE(msgs.calls.size(), 1);
        // A property typed out of range: the message names it, the stored value shows again.
        QVERIFY(gDbSys->ExecuteSql("Insert Into DBTblField (ID, ObjID, Row, Col, Code, Title) Values (990109, 9901, 2, 2, 'Name', '名称')"));
        dlg.InitEx(9901, 0);
        dlg.grdField.SetRow(2);
        dlg.grdField.UserSetRowCol(2, 2);
        QCOMPARE(dlg.grdPropEx.TextMatrix(6, 1), QStringLiteral("RowCount"));
        dlg.PropEdited(6, QStringLiteral("0"));
        QCOMPARE(dlg.grdPropEx.TextMatrix(6, 2), QStringLiteral("1"));
        QVERIFY2(msgs.LastText().contains(QStringLiteral("RowCount")), qPrintable(msgs.LastText()));
    }

    // The bill window's design command opens the designer on its bill type; after OK the
    // header is built again from the stored layout and keeps what was typed.
    void billWindowReadsItsDefinitionAgain()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        RecordingMsgService msgs;
        gSoftID = 0;
        InitGridDispFromDB();
        RegisterBillWindowOpeners();
        dlgDBStyle::Register();
        QSet<QWidget *> before;
        for (QWidget *t : QApplication::topLevelWidgets())
            before.insert(t);
        QVERIFY(gOpeners().bills.NewBill(31, 31).Ok());
        dlgOrder *bill = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgOrder *>(t); d && !before.contains(t))
                bill = d;
        QVERIFY(bill);
        ControlItems &items = bill->Header().Items();
        QVERIFY(items.GetItem("DepartMent"));
        items.GetItem("Remark")->SetText(QStringLiteral("到货验收"));
        int shown = 0;
        dlgDBStyle::SetRunner([&](dlgDBStyle &dlg) {
            ++shown;
            QCOMPARE(dlg.Logic().mlngObjID, 31);
            QCOMPARE(dlg.grdField.TextMatrix(3, 1), QStringLiteral("部门"));
            dlg.FieldCellEdited(3, 2, QString());
            dlg.ToolbarClick("OK");
        });
        bill->Action("Design")->trigger();
        dlgDBStyle::SetRunner({});
        QCOMPARE(shown, 1);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        ControlItems &now = bill->Header().Items();
        QVERIFY(!now.GetItem("DepartMent"));
        QCOMPARE(now.GetItem("Remark")->Text(), QStringLiteral("到货验收"));
        bill->deleteLater();
    }

    // The property grid: code texts shown, items written by number, typed numbers checked,
    // the key columns never written.
    void properties_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("style date") << "Style" << "2" << true << "2";
        QTest::newRow("button up-down") << "HasButton" << "2" << true << "2";
        QTest::newRow("style not listed") << "Style" << "5" << false << "0";
        QTest::newRow("rows 3") << "RowCount" << "3" << true << "3";
        QTest::newRow("rows empty") << "RowCount" << "" << false << "1";
        QTest::newRow("rows 0") << "ColCount" << "0" << false << "1";
        QTest::newRow("rows 3x") << "RowCount" << "3x" << false << "1";
        QTest::newRow("rows infinite") << "ColCount" << "1e999" << false << "1";
        QTest::newRow("required") << "NotNull" << "1" << true << "1";
        QTest::newRow("locked 7") << "IsLocked" << "7" << false << "0";
        QTest::newRow("title") << "Title" << "名'称" << true << "名'称";
        QTest::newRow("ID") << "ID" << "5" << false << "";
        QTest::newRow("Code") << "Code" << "Name" << false << "Code";
        QTest::newRow("Row") << "Row" << "9" << false << "1";
    }
    void properties()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4, {"1,2:Code"});
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        const int id = d.Layout.Pair(1, 2).id;
        QString error;
        QCOMPARE(d.SetFieldProp(id, name, typed, &error), ok);
        if (!ok) {
            QVERIFY(!error.isEmpty());
            if (name == "RowCount" || name == "ColCount")
                QVERIFY2(error.contains(name), qPrintable(error));
        }
        if (name == "ID")
            stored = QString::number(id);
        QCOMPARE(one(*gDbSys, "Select [" + name + "] From DBTblField Where ID=?", {id}), stored);
    }

    void propertyTexts()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4, {"1,2:Code", "1,4:Name"});
        QVERIFY(gDbSys->ExecuteSql("Update DBTblField Set Style=3 Where ID=990101"));
        QVERIFY(gDbSys->ExecuteSql("Update DBTblField Set Style=5 Where ID=990102"));
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        const auto props = d.FieldProps(990101);
        QCOMPARE(props.size(), 15);
        QCOMPARE(props.at(7), qMakePair(QStringLiteral("Style"), QStringLiteral("CheckBox型")));
        QCOMPARE(d.FieldProps(990102).at(7).second, QStringLiteral("5"));
        QVERIFY(d.FieldProps(0).isEmpty());
    }

    // The definition list: columns by key, numbers checked, names checked against the
    // account set of either engine, the key and a bill type's name never written.
    void listCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        for (int kind : {0, 1}) {
            const QByteArray k = kind == 0 ? "sqlite " : "postgres ";
            QTest::newRow(k + "rows 12") << kind << "Rows" << "12" << true << "Rows" << "12";
            QTest::newRow(k + "rows text") << kind << "Rows" << "12行" << false << "Rows" << "4";
            QTest::newRow(k + "auto code 1") << kind << "AutoCode" << "1" << true << "AutoCode" << "1";
            QTest::newRow(k + "auto code 0") << kind << "AutoCode" << "0" << true << "AutoCode" << "0";
            QTest::newRow(k + "auto code 2") << kind << "AutoCode" << "2" << false << "AutoCode" << "0";
            QTest::newRow(k + "caption quote") << kind << "Caption" << "王's 表" << true << "Caption" << "王's 表";
            QTest::newRow(k + "table known") << kind << "tblName" << "Pub_Customer" << true << "TableName" << "Pub_Customer";
            QTest::newRow(k + "table unknown") << kind << "tblName" << "NoSuchTable" << false << "TableName" << "Pub_Vender";
            QTest::newRow(k + "table injected") << kind << "tblName" << "Pub_Vender;Drop Table X" << false << "TableName"
                                               << "Pub_Vender";
            QTest::newRow(k + "date field known") << kind << "DateField" << "Code" << true << "DateField" << "Code";
            QTest::newRow(k + "date field unknown") << kind << "DateField" << "NoDate" << false << "DateField" << "";
            QTest::newRow(k + "ID") << kind << "ID" << "5" << false << "ID" << "9901";
            QTest::newRow(k + "no such column") << kind << "Bogus" << "1" << false << "ID" << "9901";
        }
    }
    void listCells()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        TESTDB_OPEN(tdb, kind);
        makeDefinition(4);
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        QString error;
        QCOMPARE(d.SetListValue(9901, key, typed, &error), ok);
        QCOMPARE(error.isEmpty(), ok);
        if (key == "Rows" && !ok)
            QVERIFY2(error.contains(QStringLiteral("行数")), qPrintable(error));
        const QString value = one(*gDbSys, "Select " + column + " From DBTblList Where ID=9901");
        QCOMPARE(value == "<none>" ? QString() : value, stored);
    }

    void billTypeNameIsNotEdited()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        DBStyle d(*gDbSys, gDbAdo.get());
        const int id = one(*gDbSys, "Select Min(ID) From OrderList").toInt();
        open(d, id, true);
        const QString name = one(*gDbSys, "Select Name From OrderList Where ID=?", {id});
        QString error;
        QVERIFY(!d.SetListValue(id, "Name", "别名", &error));
        QCOMPARE(one(*gDbSys, "Select Name From OrderList Where ID=?", {id}), name);
    }

    // Templates: a chosen file is stored by its base name; a cancelled choice changes nothing;
    // adding and moving renumber OrderNo.
    void templates()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4);
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        QString error, name;
        QVERIFY(d.SetListTemplate(9901, "/tmp/elsewhere/供应商.卡片.tab", &error, &name));
        QCOMPARE(name, QStringLiteral("供应商.卡片"));
        QCOMPARE(one(*gDbSys, "Select RptFileName From DBTblList Where ID=9901"), QStringLiteral("供应商.卡片"));
        QVERIFY(d.SetListTemplate(9901, QString(), &error, &name));
        QCOMPARE(one(*gDbSys, "Select RptFileName From DBTblList Where ID=9901"), QStringLiteral("供应商.卡片"));

        QVERIFY(d.AddTemplate(&error));
        QVERIFY(d.AddTemplate(&error));
        QList<DBStyleTemplate> list = d.LoadDftRptList(9901);
        QCOMPARE(list.size(), 2);
        QVERIFY(d.SetTemplateFile(list[0].id, "C:\\Report\\A.tab", &error));
        QVERIFY(d.SetTemplateFile(list[1].id, "B.tab", &error));
        int to = -1;
        QVERIFY(d.MoveTemplate(1, 4, &error, &to));
        QCOMPARE(to, 0);
        list = d.LoadDftRptList(9901);
        QCOMPARE(list[0].fileName + list[1].fileName, QStringLiteral("BA"));
        QCOMPARE(list[0].orderNo * 10 + list[1].orderNo, 12);
        QVERIFY(d.DeleteTemplates({list[0].id}, &error));
        QCOMPARE(d.LoadDftRptList(9901).size(), 1);
    }

    // Deleting layout rows removes exactly the selected rows, in whatever order they were
    // selected, and moves the rows below up; a failure leaves every row as it was.
    void deleteRows_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QStringList>("left");
        const QStringList all = {"1,2:Code", "2,2:Name", "3,2:Tel", "4,2:Fax"};
        QTest::newRow("top first") << QList<int>{1, 3} << "" << QStringList{"1,2:Name", "2,2:Fax"};
        QTest::newRow("bottom first") << QList<int>{3, 1} << "" << QStringList{"1,2:Name", "2,2:Fax"};
        QTest::newRow("repeated") << QList<int>{2, 2} << "" << QStringList{"1,2:Code", "2,2:Tel", "3,2:Fax"};
        QTest::newRow("refused") << QList<int>{3, 1} << "OLD.Row = 1" << all;
    }
    void deleteRows()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, refuse);
        QFETCH(QStringList, left);
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(2, {"1,2:Code", "2,2:Name", "3,2:Tel", "4,2:Fax"});
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        if (!refuse.isEmpty())
            QVERIFY(RefuseWrites(*gDbSys, "DBTblField", "DELETE", refuse));
        QString error;
        QCOMPARE(d.DeleteFieldRows(selected, &error), refuse.isEmpty());
        QCOMPARE(fields("DBTblField", 9901), left);
        QCOMPARE(d.Layout.Rows(), refuse.isEmpty() ? 4 - int(QSet<int>(selected.begin(), selected.end()).size()) : 4);
    }

    // Inserting a row moves the fields of that row and below down; deleting the field of a
    // pair works from its label too.
    void insertRowAndDeleteField()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4, {"1,2:Code", "1,4:Name", "2,2:Tel"});
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        QString error;
        QVERIFY(d.InsertFieldRow(1, &error));
        QCOMPARE(fields("DBTblField", 9901), (QStringList{"2,2:Code", "2,4:Name", "3,2:Tel"}));
        QCOMPARE(d.Layout.Text(2, 2), QStringLiteral("@Code"));
        QVERIFY(d.DeleteField(2, 3, &error));
        QCOMPARE(fields("DBTblField", 9901), (QStringList{"2,2:Code", "3,2:Tel"}));
        // A field just past the last row shows in an added row on the next load.
        QVERIFY(d.InsertFieldRow(1, &error));
        QVERIFY(d.InsertFieldRow(1, &error));
        QCOMPARE(fields("DBTblField", 9901), (QStringList{"4,2:Code", "5,2:Tel"}));
        QVERIFY(d.LoadTableField(9901));
        QCOMPARE(d.Layout.Rows(), 5);
        QCOMPARE(d.Layout.Text(5, 2), QStringLiteral("@Tel"));
    }

    // The automatic fill places every listed column pair by pair (wrapping at Cols, never
    // with an odd Cols) and replaces the layout in one transaction.
    void autoFill_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QStringList>("start");
        QTest::newRow("four columns") << 4 << "" << QStringList{"1,2:Code", "1,4:Name", "2,2:SName"};
        QTest::newRow("odd columns") << 3 << "" << QStringList{"1,2:Code", "1,4:Name", "1,6:SName"};
        QTest::newRow("refused") << 4 << "NEW.Code = 'Tel'" << QStringList{"1,2:Remark"};
    }
    void autoFill()
    {
        QFETCH(int, cols);
        QFETCH(QString, refuse);
        QFETCH(QStringList, start);
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(cols, {"1,2:Remark"});
        DBStyle d(*gDbSys, gDbAdo.get());
        open(d, 9901);
        if (!refuse.isEmpty())
            QVERIFY(RefuseWrites(*gDbSys, "DBTblField", "INSERT", refuse));
        QString error;
        int placed = -1;
        QCOMPARE(d.AutoFillField(&error, &placed), refuse.isEmpty());
        const QStringList now = fields("DBTblField", 9901);
        QCOMPARE(now.mid(0, start.size()), start);
        if (!refuse.isEmpty()) {
            QCOMPARE(now.size(), 1);
            QCOMPARE(placed, 0);
            return;
        }
        // Every visible captioned column but ID, and the group column.
        QCOMPARE(placed, 16);
        QCOMPARE(now.size(), 16);
        QVERIFY(now.contains(cols == 4 ? "8,4:GroupID" : "1,32:GroupID"));
        QCOMPARE(one(*gDbSys, "Select Style From DBTblField Where ObjID=9901 And Code='GroupID'"), QStringLiteral("1"));
        QCOMPARE(one(*gDbSys, "Select Count(*) From DBTblField Where ObjID=9901 And GridType=9901"), QStringLiteral("16"));
    }

    // OK reports each repeated field once and removes the later one only when the user
    // chooses so; 取消 keeps the designer open, 否 keeps both; remark lines are no repeats.
    void duplicateCheck_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("ret");
        QTest::addColumn<QStringList>("after");
        const QStringList remarks{"3,2:rem_ark32", "3,4:rem_ark34"};
        QTest::newRow("yes") << int(MsgService::Yes) << 1 << (QStringList{"1,2:Code", "1,4:Name"} + remarks);
        QTest::newRow("no") << int(MsgService::No) << 1 << (QStringList{"1,2:Code", "1,4:Name", "2,4:Code"} + remarks);
        QTest::newRow("cancel") << int(MsgService::Cancel) << 0 << (QStringList{"1,2:Code", "1,4:Name", "2,4:Code"} + remarks);
    }
    void duplicateCheck()
    {
        QFETCH(int, answer);
        QFETCH(int, ret);
        QFETCH(QStringList, after);
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4, {"1,2:Code", "1,4:Name", "2,4:Code"});
        RecordingMsgService msgs;
        dlgDBStyle dlg(*gDbSys, gDbAdo.get());
        dlg.InitEx(9901, 0);
        QString error;
        QVERIFY(dlg.Logic().SetFieldCell(3, 2, -1, &error));
        QVERIFY(dlg.Logic().SetFieldCell(3, 4, -1, &error));
        msgs.Answer(answer);
        dlg.ToolbarClick("OK");
        QCOMPARE(dlg.mRet, ret);
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.LastText(), QStringLiteral("@Code 在第[1行，第2列]和第[2行，第4列]已经有该字段 重复选择使用了！\r\r是否删除后面重复的字段？"));
        QCOMPARE(fields("DBTblField", 9901), after);
        // After removing, a second OK finds nothing more.
        if (answer == MsgService::Yes) {
            msgs.calls.clear();
            dlg.ToolbarClick("OK");
            QVERIFY(msgs.calls.isEmpty());
        }
    }

    // Shipped rows carry no Field text and show "@" + title: two different fields with one
    // title are no repeats, and OK deletes neither.
    void sameTitleIsNoRepeat()
    {
        TESTDB_OPEN(tdb, TestDb::Local);
        makeDefinition(4);
        for (const auto &[id, col, code] : {std::tuple{990201, 2, "Tel"}, std::tuple{990202, 4, "MobileTel"}})
            QVERIFY(gDbSys->ExecuteSqlParams("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Title, Field, Style) "
                                             "Values (?, 9901, 9901, 1, ?, ?, '电话', '', 0)",
                                             {id, col, QString::fromLatin1(code)}));
        RecordingMsgService msgs;
        dlgDBStyle dlg(*gDbSys, gDbAdo.get());
        dlg.InitEx(9901, 0);
        QCOMPARE(dlg.Logic().Layout.Pair(1, 2).field, dlg.Logic().Layout.Pair(1, 4).field);
        dlg.ToolbarClick("OK");
        QCOMPARE(dlg.mRet, 1);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        QCOMPARE(fields("DBTblField", 9901), (QStringList{"1,2:Tel", "1,4:MobileTel"}));
    }

    // The input dialog's design command opens the designer on its document type; a field
    // moved and a field added there show in the next input form of that type.
    void designedFormShowsInInputDialog_data() { TestDb::AddKinds(); }
    void designedFormShowsInInputDialog()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(tdb, kind);
        RecordingMsgService msgs;
        dlgDBStyle::Register();
        int designed = 0;
        dlgDBStyle::SetRunner([&](dlgDBStyle &dlg) {
            ++designed;
            QCOMPARE(dlg.Logic().mlngObjID, 1001);
            // 电话 from row 3, pair 1 to row 7, pair 2; 累计金额 into the freed cell.
            dlg.FieldCellEdited(3, 2, QString());
            dlg.FieldCellEdited(7, 4, QStringLiteral("100105"));
            dlg.FieldCellEdited(3, 2, QStringLiteral("@累计金额"));
            dlg.ToolbarClick("OK");
        });
        InputExServices allow;
        allow.isPermDenied = [](int, int) { return false; };
        allow.checkPermDenied = [](int, int) { return false; };
        {
            dlgInputEx first(nullptr, allow);
            first.Init(2, 1001, 0);
            first.LoadForm();
            QVERIFY(first.Ctl().Items()->GetItem("TotalJE") == nullptr);
            first.RunCommand("Design");
        }
        dlgDBStyle::SetRunner({});
        QCOMPARE(designed, 1);
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));

        dlgInputEx dlg(nullptr, allow);
        dlg.Init(2, 1001, 0);
        dlg.LoadForm();
        ControlItems &items = *dlg.Ctl().Items();
        QVERIFY(items.GetItem("TotalJE"));
        QWidget *tel = items.GetItem("Tel")->mCtrl;
        QWidget *linkMan = items.GetItem("LinkMan")->mCtrl;
        QWidget *remark = items.GetItem("Remark")->mCtrl;
        QWidget *total = items.GetItem("TotalJE")->mCtrl;
        QCOMPARE(tel->x(), linkMan->x());
        QCOMPARE(tel->y(), remark->y());
        QCOMPARE(total->x(), items.GetItem("Code")->mCtrl->x());
        QCOMPARE(total->y(), items.GetItem("MobileTel")->mCtrl->y());
    }
};

SPADESK_TEST_MAIN(TestDBStyle)
} // namespace tst_dbstyle
#include "tst_dbstyle.moc"
