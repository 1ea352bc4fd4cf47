// The generic input dialog's controller on both engines: adding and editing a goods record,
// a write the database refuses (nothing half-written, nothing typed lost, no success), the
// checks before a save, detail rows kept by ID and written with the record in one
// transaction, the close question, picked rows, goods rows and bar codes.

#include "DbSchema.h"
#include "EquipFigure.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "GridLineService.h"
#include "InputExController.h"
#include "Launcher.h"
#include "dlgInputEx.h"
#include "MsgService.h"
#include "RefuseWrites.h"
#include "RunState.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "mdlDbSys.h"
#include "mdlGrid.h"
#include "mdlAttach.h"
#include "mdlDataBase.h"
#include "mdlParmSet.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace
{
// A goods line of the fake line service.
struct Line : FlexRowObject
{
    // GetMtlFromDBByCode matches against code or barCode, both by exact, case-sensitive
    // comparison. The name is only carried into the grid.
    QString code, barCode, name;
    // All three start at 0, so a test sets just what it needs. goodsRowsAndBarCodes sets cost to 2
    // and leaves origin at 0, so the list price of 2 it expects cannot come from the fixture line
    // itself.
    double amount = 0, cost = 0, origin = 0;
};

// An in-memory goods catalogue that lets the detail grid work without a goods table.
// GridLines::Install takes the address of a test's local object, so the tests that install it
// finish with Install(nullptr) before that object goes out of scope.
struct FakeLines : GridLineService
{
    // Filled by the test before scanning. goodsPickerForDetailRows leaves it empty, because there
    // the picker hands over complete lines and nothing has to be looked up.
    QList<Line> goods;
    FlexRowObjectPtr NewLine() override { return std::make_shared<Line>(); }
    // Compares the typed code only, not the bar code. With cola in the list, "G1" exists and
    // "690001" does not, even though both lead to the same goods through GetMtlFromDBByCode.
    bool IsMtlCodeExist(const QString &code) override
    {
        return std::any_of(goods.begin(), goods.end(), [&](const Line &l) { return l.code == code; });
    }
    // Only the exact field name "BarCode" selects the bar code; every other field name searches by
    // code. The int argument is unnamed because the fake has no use for it.
    FlexRowObjectPtr GetMtlFromDBByCode(const QString &value, int, const QString &field) override
    {
        // The first match wins. A copy is returned, so a caller that raises the amount on its line
        // leaves the catalogue entry at 0 for the next scan.
        for (const Line &l : goods)
            if ((field == QLatin1String("BarCode") ? l.barCode : l.code) == value)
                return std::make_shared<Line>(l);
        // A miss gives an empty Line, not a null pointer. A caller has to recognise it by its
        // empty fields, as a null check would take it for a hit.
        return std::make_shared<Line>();
    }
    // static_pointer_cast does no type check, so the line has to be one made by this service. Only
    // the object changes; the grid shows the new amount after the next UpdateMtlToGrid.
    void SetAmount(const FlexRowObjectPtr &line, double a) override { std::static_pointer_cast<Line>(line)->amount = a; }
    // Prices stay as the line holds them, so the sums expected in the tests follow from origin and
    // amount alone.
    void UpdatePrice(const FlexRowObjectPtr &, double) override {}
    void SetRemark(const FlexRowObjectPtr &, const QString &) override {}
    // Writes by column key and skips a column the grid does not have. The 9002 grid defined in
    // makeDetailDocument has no CostPrice or OriginPrice column, so those two values are dropped
    // there.
    static void put(FlexGrid &g, int row, const char *key, const QString &v)
    {
        if (const int c = g.ColIndex(QLatin1String(key)); c >= 0)
            g.SetTextMatrix(row, c, v);
    }
    static QString get(FlexGrid &g, int row, const char *key)
    {
        const int c = g.ColIndex(QLatin1String(key));
        return c >= 0 ? g.TextMatrix(row, c) : QString();
    }
    // Price is the origin price, not the cost, and SumP is that price times the amount. An origin
    // of 2 and an amount of 3 give Price "2" and SumP "6".
    void UpdateMtlToGrid(FlexGrid &g, const FlexRowObjectPtr &line, int row, bool) override
    {
        auto l = std::static_pointer_cast<Line>(line);
        put(g, row, "CLCode", l->code);
        put(g, row, "BarCode", l->barCode);
        put(g, row, "CLName", l->name);
        put(g, row, "Amount", QString::number(l->amount));
        put(g, row, "CostPrice", QString::number(l->cost));
        put(g, row, "OriginPrice", QString::number(l->origin));
        put(g, row, "Price", QString::number(l->origin));
        put(g, row, "SumP", QString::number(l->origin * l->amount));
        // The row keeps the shared line itself, not a copy. goodsPickerForDetailRows relies on
        // this identity when it compares the object handed to the picker with the one on the grid
        // row.
        g.SetRowObject(row, line);
    }
    // The reverse of UpdateMtlToGrid. Every field of the line is overwritten from the cells, and
    // text that is no number becomes 0, so the line has to be a Line and keeps nothing of its
    // earlier values.
    void UpdateGridRowToMtl(FlexGrid &g, int row, const FlexRowObjectPtr &line) override
    {
        auto l = std::static_pointer_cast<Line>(line);
        l->code = get(g, row, "CLCode");
        l->barCode = get(g, row, "BarCode");
        l->name = get(g, row, "CLName");
        l->amount = get(g, row, "Amount").toDouble();
        l->cost = get(g, row, "CostPrice").toDouble();
        l->origin = get(g, row, "OriginPrice").toDouble();
    }
};

// A window to build the fields on, with its three multi-line boxes.
struct Host
{
    // The controller builds its fields on this widget. The tests declare the Host before its
    // controller, so on leaving the scope the controller is destroyed first, while the widgets it
    // points to still exist.
    QWidget w;
    // The pointers do not own the boxes; w is their parent and deletes them.
    QList<QPlainTextEdit *> remarks;
    Host()
    {
        // The template settings read in reportTemplatePerType begin with this same name, so a
        // plain host window and the real dialog are named alike.
        w.setObjectName(QStringLiteral("dlgInputEx"));
        for (int i = 0; i < 3; ++i)
            remarks << new QPlainTextEdit(&w);
    }
};

// Creates or alters account tables from engine-neutral SQL. The text is split into statements, and
// each is mapped to the one or more statements the engine needs. It opens no transaction, so after
// a failure the statements already executed are not undone here.
bool run(DbAdo &db, const QString &neutralSql)
{
    // The tests run against both engines with the same neutral text; the kind of the open account
    // database decides the dialect.
    const auto engine = db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    for (const QString &s : DbSchema::SplitStatements(neutralSql))
        for (const QString &m : DbSchema::MapStatement(s, engine))
            if (QSqlQuery q(db.Database()); !q.exec(m)) {
                // The mapped statement is logged, not the neutral one, because that is the text
                // the engine complained about.
                qWarning() << q.lastError().text() << m;
                return false;
            }
    return true;
}

// A document type 9001 on table T_Doc with detail rows in T_DocD (grid type 9002), and a
// project-like type 4048 on the same table.
bool makeDetailDocument(DbAdo &account)
{
    // Needed before a document with detail rows is loaded. equipmentStockTake, which does not call
    // this helper, sets the same value itself.
    gSysVer = 1;
    // The tables go into the account database, while their descriptions below go into the
    // configuration database. PID has no foreign key, which lets printPath store a detail row for
    // document 6 without such a document. T_DocD has no BarCode or CLName column although the grid
    // shows both.
    if (!run(account, QStringLiteral("CREATE TABLE T_Doc (ID INT PRIMARY KEY, OrderNo INT DEFAULT 0, Code TEXT(50), "
                                     "Name TEXT(100), TotalPrice DOUBLE DEFAULT 0, BillMan TEXT(50), PrjManager TEXT(50), "
                                     "FZMan TEXT(50), JSMan TEXT(50));\n"
                                     "CREATE TABLE T_DocD (ID INT PRIMARY KEY, PID INT DEFAULT 0, CLCode TEXT(50), "
                                     "Amount DOUBLE, Price DOUBLE, SumP DOUBLE, UseDate DATETIME);")))
        return false;
    DbAdo &cfg = *gDbSys;
    // The chained arg() calls fill the lowest marker first, and %1 is used twice: as the end of
    // the ID and as OrderNo. The first call below gives ID 991001, type 9001, field Code at row 1,
    // column 2, required. The number has to differ between the calls or the IDs collide.
    const QString field = QStringLiteral(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (99100%1, %2, '%3', '%4', 0, %5, %6, 1, 1, 0, 0, 0, 0, %7, %1)");
    // One text serves as key, caption and name, so tests can find a column by ColIndex("CLCode")
    // as well as by its heading. Number 2 gives ID 990002 and OrderNo 2.
    const QString disp = QStringLiteral(
        "INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
        "SqlNo, SQLFlag, EditType) VALUES (99000%1, 9002, %1, '%2', '%2', '%2', 900, %3, 1, '', 0, 0, 0, 'tpEdit')");
    // Both types use T_Doc, but only 9001 names a detail table and a detail grid type. printPath
    // uses this to compare printing with and without detail rows. Code is required for 9001 and
    // optional for 4048.
    QStringList sql{
        "INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType, TableSub, TableSubView, GridTypeC) "
        "VALUES (9001, 0, 1, 'T_Doc', '测试单', 9001, 'T_DocD', '', 9002)",
        "INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType) VALUES (4048, 0, 2, 'T_Doc', '项目', 4048)",
        field.arg(1).arg(9001).arg("Code", "编号").arg(1).arg(2).arg(1),
        field.arg(2).arg(9001).arg("Name", "名称").arg(1).arg(4).arg(0),
        field.arg(3).arg(9001).arg("TotalPrice", "金额").arg(2).arg(2).arg(0),
        field.arg(4).arg(4048).arg("Code", "编号").arg(1).arg(2).arg(0),
        field.arg(5).arg(4048).arg("PrjManager", "经理").arg(2).arg(2).arg(0),
        field.arg(6).arg(4048).arg("FZMan", "副经理").arg(2).arg(4).arg(0),
        field.arg(7).arg(4048).arg("JSMan", "工程师").arg(3).arg(2).arg(0),
        "INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) "
        "VALUES (9002, 0, 1, 0, 0, 'T_DocD', '明细')",
        disp.arg(1).arg("ID").arg(3),
        disp.arg(2).arg("CLCode").arg(8),
        disp.arg(3).arg("BarCode").arg(8),
        disp.arg(4).arg("CLName").arg(8),
        disp.arg(5).arg("Amount").arg(5),
        disp.arg(6).arg("Price").arg(5),
        disp.arg(7).arg("SumP").arg(5),
        disp.arg(8).arg("UseDate").arg(7),
    };
    // The statements run in order and stop at the first that fails, so a test that checks the
    // result does not go on with half a definition.
    for (const QString &s : sql)
        if (!cfg.ExecuteSql(s)) {
            qWarning() << cfg.LastError() << s;
            return false;
        }
    // Grid definitions are held in memory, so they are read again after the inserts. A test that
    // changes GridDisp later has to reload them too, as equipmentBarCodes does.
    InitGridDispFromDB();
    return true;
}

// Allows everything; counts the rights asked.
InputExServices allowAll(QList<QPair<int, int>> *asked = nullptr)
{
    // The two callbacks answer "is it denied", so false means allowed. Only checkPermDenied keeps
    // a log of right and operation; questions through isPermDenied are not counted.
    InputExServices s;
    s.isPermDenied = [](int, int) { return false; };
    s.checkPermDenied = [asked](int r, int o) {
        // The lambda keeps the raw pointer, so the list has to outlive each controller that was
        // given these services. Without a list nothing is logged.
        if (asked)
            asked->append({r, o});
        return false;
    };
    return s;
}

// A new record of a shipped record form, on a host window.
struct NewRecord
{
    // Declared before the controller so that it is destroyed after it: members go in reverse
    // order.
    Host h;
    InputExController add{allowAll()};
    bool load(int form)
    {
        // Operation 2 opens a new record and 3 edits one, as the captions in addAndEditGoods show.
        // Init fixes the operation and form; Load then reads the definition and builds the fields,
        // so the order cannot be swapped.
        add.Init(2, form, 0);
        return add.Load(&h.w, &h.w, h.remarks);
    }
};

// The input dialog shown for a new goods record.
void showNewGoods(dlgInputEx &dlg)
{
    // Same order as with a bare controller: Init, then LoadForm, then show. Form 4 is the goods
    // form, whose records the tests find in Pub_CJB.
    dlg.Init(2, 4, 0);
    dlg.LoadForm();
    dlg.show();
}

QString one(DbAdo &db, const QString &sql)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->Value(0).toString() : QStringLiteral("<none>");
}

int count(DbAdo &db, const QString &sql) { return one(db, sql).toInt(); }

// Types into a field through its ControlItem, as most tests do. QVERIFY2 returns from this helper
// only: it records the failure and prevents the null dereference, but the calling test goes on.
void setText(InputExController &c, const QString &field, const QString &text)
{
    ControlItem *i = c.Items()->GetItem(field);
    QVERIFY2(i, qPrintable(field));
    i->SetText(text);
}

// Detail rows of the grid as "CLCode:Amount" texts.
QStringList detailRows(InputExController &c)
{
    // Starts at FixedRows to leave out the headings and reads the cells, not the database, so it
    // also shows rows that are not saved yet. A row without an amount ends in a bare colon, such
    // as "C:".
    FlexGrid &g = c.grdPage();
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, g.ColIndex("CLCode")) + ":" + g.TextMatrix(r, g.ColIndex("Amount"));
    return out;
}

// Appends a row at the bottom: the old row count is the index of the new row, so with headings and
// two rows the new one is row 3. The ID cell is left alone, which marks the row as not stored yet.
// The cells are set directly, without DetailCellAccepts, so a text that typing would refuse can be
// put in.
void addDetail(InputExController &c, const QString &code, const QString &amount)
{
    FlexGrid &g = c.grdPage();
    const int r = g.Rows();
    g.SetRows(r + 1);
    g.SetTextMatrix(r, g.ColIndex("CLCode"), code);
    g.SetTextMatrix(r, g.ColIndex("Amount"), amount);
}
}  // namespace

// Each slot with a matching _data slot runs once per data row. Where that slot calls
// TestDb::AddKinds, the rows carry the database kind and the test opens that engine; the others
// open TestDb::Local. A test creates its own document type, controller and message recorder, so
// the order of the slots does not matter to them.
class TestInputEx : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each of its data rows, so both
    // engines start from the same global state.
    void init()
    {
        ResetRunState();
        // Set after the reset, which would otherwise be free to overwrite it. The refusal text
        // expected in fieldListsOfTheAdministrator contains this name.
        gUserName = QStringLiteral("张三");
    }
    void addAndEditGoods_data() { TestDb::AddKinds(); }
    void addAndEditGoods();
    void newMemberDates_data() { TestDb::AddKinds(); }
    void newMemberDates();
    void newRateType_data() { TestDb::AddKinds(); }
    void newRateType();
    void refusedWriteKeepsTyped_data() { TestDb::AddKinds(); }
    void refusedWriteKeepsTyped();
    void checksBeforeSave_data();
    void checksBeforeSave();
    void duplicateCheckExcludesRecordById_data() { TestDb::AddKinds(); }
    void duplicateCheckExcludesRecordById();
    void detailRowsKeepTheirIds_data() { TestDb::AddKinds(); }
    void detailRowsKeepTheirIds();
    void detailFailureUndoesRecord_data() { TestDb::AddKinds(); }
    void detailFailureUndoesRecord();
    void ownConnectionForTheWholeSave_data() { TestDb::AddKinds(); }
    void ownConnectionForTheWholeSave();
    void savedFlagAndClosing();
    void relatedRowsImport();
    void goodsRowsAndBarCodes();
    void goodsPickerForDetailRows();
    void equipmentBarCodes();
    void equipmentStockTake_data() { TestDb::AddKinds(); }
    void equipmentStockTake();
    void pickedValues();
    void retirementFollowsSex_data();
    void retirementFollowsSex();
    void windowOverController();
    void typedNumbersInTheDialog_data() { TestDb::AddKinds(); }
    void typedNumbersInTheDialog();
    void recordWriterOfTheTable();
    void recordFolderPath();
    void attachedFileOpens();
    void reportTemplatePerType_data() { TestDb::AddKinds(); }
    void reportTemplatePerType();
    void printPath_data() { TestDb::AddKinds(); }
    void printPath();
    void fieldListsOfTheAdministrator_data() { TestDb::AddKinds(); }
    void fieldListsOfTheAdministrator();
    void attachedFileStoredWithRecord_data() { TestDb::AddKinds(); }
    void attachedFileStoredWithRecord();
    void periodAddsRunningHours_data() { TestDb::AddKinds(); }
    void periodAddsRunningHours();
};

// Follows one goods record through adding and editing, checking four places each time: the result
// flags, the rights asked, the stored row and the list of the calling window.
void TestInputEx::addAndEditGoods()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    // Takes the place of the message boxes, so no test waits for a click. It records what was
    // shown and gives the answers a test has queued.
    RecordingMsgService msgs;
    FlexGrid caller;
    // The caller's list starts with its heading row only. The column keys are what lets the
    // controller put the ID and Name of the saved record into the right cells.
    caller.SetCols(3);
    caller.SetRows(1);
    caller.SetColKey(1, "ID");
    caller.SetColKey(2, "Name");
    QList<QPair<int, int>> asked;

    Host h;
    InputExController add(allowAll(&asked));
    // 1201 is the right that belongs to the calling list. It comes back in the log of asked rights
    // together with the operation: 2 for adding, 3 for editing.
    add.Init(2, 4, 0, &caller, {}, QString(), {}, QString(), 1201);
    QVERIFY(add.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(add.Caption(), QStringLiteral("商品_增加"));
    QVERIFY(!add.Changed());
    // The quote in the code would break a statement built by joining text, so reading it back
    // unchanged shows it is handled as a value.
    setText(add, "Code", "G-1'");
    setText(add, "Name", "可乐");
    setText(add, "SalePrice", "3.5");
    QVERIFY(add.Changed());
    // True asks for the dialog to close after a successful save. With false, as used before
    // printing, the record is saved and the dialog stays.
    QVERIFY(add.SaveData(true));
    // mRet is 1 after a save that wrote the record and 2 when nothing was saved.
    QCOMPARE(add.mRet, 1);
    QVERIFY(add.HideRequested());
    // The whole list is compared, so the right must be asked exactly once for one save.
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
    // An ordinary save is silent: no question and no confirmation.
    QVERIFY(msgs.calls.isEmpty());

    // Editing it: the same row changes, no second row appears.
    caller.SetRow(1);
    // The record to edit is handed over as an open recordset. The caller's current row was set
    // just before, and it is this row that has to show the new name afterwards.
    RecordsetPtr rs = db.OpenRecordset(QString("Select * From Pub_CJB Where ID=%1 Order By ID").arg(id));
    Host h2;
    InputExController edit(allowAll(&asked));
    edit.Init(3, 4, 0, &caller, rs, QString(), {}, QString(), 1201);
    QVERIFY(edit.Load(&h2.w, &h2.w, h2.remarks));
    QCOMPARE(edit.Caption(), QStringLiteral("商品_修改"));
    QCOMPARE(edit.Items()->GetItem("Name")->Text(), QStringLiteral("可乐"));
    // The choice of what to do after adding makes no sense for an existing record, so it is
    // hidden.
    QVERIFY(!edit.AddTypeVisible);
    setText(edit, "Name", "雪碧");
    QVERIFY(edit.SaveData(true));
    QCOMPARE(asked.last(), qMakePair(1201, 3));
    // In SQL the doubled quote stands for one, so this looks for G-1'. A count of 1 shows that the
    // edit updated the row and did not insert a second one.
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='G-1'''"), 1);
    QCOMPARE(one(db, QString("Select Name From Pub_CJB Where ID=%1").arg(id)), QStringLiteral("雪碧"));
    QCOMPARE(caller.Rows(), 2);
    QCOMPARE(caller.TextMatrix(1, 2), QStringLiteral("雪碧"));
}

// A new member's card has no expiry and no birthday until entered: both are saved as no date,
// the joining date is today.
void TestInputEx::newMemberDates()
{
    // An empty date has to get through the whole path as empty: blank in the editor, null in the
    // table. A default date in either place would give the member a false expiry or birthday.
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    NewRecord n;
    QVERIFY(n.load(3001));
    InputExController &add = n.add;
    ControlItem *end = add.Items()->GetItem("EndDate");
    QVERIFY(end && end->dtp);
    // A date editor normally shows some date, so its text is checked, not its value: blank text is
    // what the user sees as "no date".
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

// The charging settings' form adds a time-of-day rate type with its prices and boundaries.
void TestInputEx::newRateType()
{
    // Covers a form with numbers, times of day and several price fields, to see that each typed
    // text reaches its own column.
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
    // Joining with || makes the whole result null if one part is null, so this single comparison
    // also shows that none of the three columns was left unset.
    QCOMPARE(one(db, QString("Select Name || '|' || JFPiece || '|' || PointTimeA From YL_RateList Where ID=%1").arg(id)),
             QStringLiteral("午夜计费|15|09:00:00"));
    // The prices are compared inside SQL as numbers, so the way an engine writes 12.5 or 40 as
    // text does not affect the result.
    QCOMPARE(count(db, QString("Select Count(*) From YL_RateList Where ID=%1 And Price0 = 12.5 And Price3 = 40").arg(id)), 1);
}

// The refusal comes from the database itself, after the checks of the dialog have passed. The
// typed values must survive it so that the user can correct the code and press OK again.
void TestInputEx::refusedWriteKeepsTyped()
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
    // The text has to be longer than its prefix, so the reason given by the database must follow
    // it.
    QVERIFY(msgs.LastText().size() > QStringLiteral("保存失败：").size());
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Name='新商品'"), 0);
    QCOMPARE(c.Items()->GetItem("Name")->Text(), QStringLiteral("新商品"));
    // Still changed, so closing the dialog now would ask about saving and the typed record is not
    // lost silently.
    QVERIFY(c.Changed());
    // Put right, the same dialog saves it once.
    setText(c, "Code", "NEW");
    // The same controller saves after the refusal, which shows that no half-open record or
    // transaction is left from the first attempt.
    QVERIFY(c.SaveData(true));
    QCOMPARE(c.mRet, 1);
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Name='新商品'"), 1);
}

// An answer of 0 means that none is queued. The message column holds only the beginning of the
// expected text, and an empty one means that no message may appear at all. The last column counts
// the rows stored under the new name.
void TestInputEx::checksBeforeSave_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("checkCode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("parentId");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");
    // The required-field check stops the save before any question, so no answer is needed. The
    // message begins with the caption of the empty field.
    QTest::newRow("required empty") << "" << "1" << 0 << 0 << false << 2 << "编码" << 0;
    QTest::newRow("existing code, No") << "C1" << "1" << int(MsgService::No) << 0 << false << 2
                                       << "编码[C1]已存在，是否继续增加？" << 0;
    // Without the duplicate question the save reaches the database, which refuses the code. The
    // result is the same, but the message is the save failure.
    QTest::newRow("existing code, check off") << "C1" << "0" << 0 << 0 << false << 2 << "保存失败：" << 0;
    QTest::newRow("new code") << "C2" << "1" << 0 << 0 << true << 1 << "" << 1;
    // A parent ID of -3 opens the form for viewing. SaveData then returns true, since nothing
    // stands in the way of closing, but mRet stays 2 and no row is written.
    QTest::newRow("view only") << "C2" << "1" << 0 << -3 << true << 2 << "" << 0;
}

void TestInputEx::checksBeforeSave()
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
    // The existing record with code C1 that two of the cases run into. Its name differs from the
    // typed one, so the count at the end sees only rows added by this save.
    QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'C1', '甲')"));
    RecordingMsgService msgs;
    // An unused queued answer could be taken by a later question, so one is queued only when the
    // case expects a question.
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
    // Both directions are checked: a case without a message must show none, and a case with one
    // must show the expected text last.
    if (message.isEmpty())
        QVERIFY(msgs.calls.isEmpty());
    else
        QVERIFY2(msgs.LastText().startsWith(message), qPrintable(msgs.LastText()));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Name='乙'"), rows);
}

void TestInputEx::duplicateCheckExcludesRecordById()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    // Two records that share a code: the check must tell them apart by their key.
    QVERIFY(db.ExecuteSql("Insert Into RS_Employee (ID, Code, Name) Values (1, 'E1', '王五')"));
    QVERIFY(db.ExecuteSql("Insert Into RS_Employee (ID, Code, Name) Values (2, 'E1', '赵六')"));
    // Stores the list of fields to check under "fieldlist" plus the table name. The names in it
    // each end with "|". With only Name listed, the code shared by both employees is not what the
    // check reports.
    QVERIFY(SetSysParm("fieldlistRS_Employee", "Name|"));
    RecordingMsgService msgs;
    // Each question about a duplicate is answered No, so a false alarm on the record's own name
    // would stop the save and show up at once.
    msgs.SetDefaultAnswer(MsgService::No);
    Host h;
    InputExController c(allowAll());
    c.Init(3, 7001, 0, nullptr, db.OpenRecordset("Select * From RS_Employee Where ID=1 Order By ID"), QString(), {},
           QStringLiteral("RS_EmpGroup"));
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.CheckFieldList(), QStringLiteral("Name|"));
    // Its own name is no duplicate.
    QVERIFY(c.IsValidCrm("RS_Employee"));
    // A check that left the edited record out by its code would leave out both employees; one that
    // left out none would find the record itself. Silence here and a question for 赵六 below rule
    // out both.
    QVERIFY(msgs.calls.isEmpty());
    // The other record's name is, although both share the code; No keeps it unsaved.
    setText(c, "Name", "赵六");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(msgs.LastText(), QStringLiteral("Name[赵六]资料已经存在，是否继续录入？"));
    QCOMPARE(one(db, "Select Name From RS_Employee Where ID=1"), QStringLiteral("王五"));
    // A quote in the typed text is a value like any other.
    setText(c, "Name", "O'Brien");
    // The save passes the duplicate check as well, so the quote goes through a lookup and an
    // update, not just one of them.
    QVERIFY(c.SaveData(true));
    QCOMPARE(one(db, "Select Name From RS_Employee Where ID=1"), QStringLiteral("O'Brien"));
}

void TestInputEx::detailRowsKeepTheirIds()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    RecordingMsgService msgs;
    Host h;
    InputExController add(allowAll());
    add.Init(2, 9001, 0);
    QVERIFY(add.Load(&h.w, &h.w, h.remarks));
    // Taken from GridTypeC of the type's definition. It is what gives the form its detail grid.
    QCOMPARE(add.mlngGridTypeC, 9002);
    setText(add, "Code", "D1");
    addDetail(add, "A", "1");
    addDetail(add, "B", "2");
    // The empty amount is the case of interest: it has to become null in the table, not 0.
    addDetail(add, "C", "");
    QVERIFY(add.SaveData(true));
    const int id = add.RecordID();
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 3);
    // An empty number cell stores null.
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1 And Amount Is Null").arg(id)), 1);
    // The IDs are noted before editing. They are the only way to tell an update in place from a
    // delete followed by an insert, as both would leave the same visible values.
    const int idB = one(db, "Select ID From T_DocD Where CLCode='B'").toInt();
    const int idA = one(db, "Select ID From T_DocD Where CLCode='A'").toInt();

    // Editing: B changes in place, A is deleted in the grid, D is new.
    Host h2;
    InputExController edit(allowAll());
    edit.Init(3, 9001, 0, nullptr, db.OpenRecordset(QString("Select * From T_Doc Where ID=%1 Order By ID").arg(id)));
    QVERIFY(edit.Load(&h2.w, &h2.w, h2.remarks));
    // The rows load in the order they were entered, and the null amount shows as an empty cell
    // again.
    QCOMPARE(detailRows(edit), (QStringList{"A:1", "B:2", "C:"}));
    FlexGrid &g = edit.grdPage();
    // Row 0 holds the headings, so row 1 is the first detail row, A. DelProp removes the current
    // row.
    g.SetRow(1);
    edit.DelProp();
    QCOMPARE(detailRows(edit), (QStringList{"B:2", "C:"}));
    // Deleting in the grid writes nothing until OK.
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where ID=%1").arg(idA)), 1);
    // A quantity cell takes a number only; the refusal names the column and the row.
    QVERIFY(!edit.DetailCellAccepts(1, g.ColIndex("Amount"), "5件"));
    // Both the row number and the typed text must be in the message, so the user can find the cell
    // in a long list.
    QVERIFY2(msgs.LastText().contains(QStringLiteral("第1行")) && msgs.LastText().contains(QStringLiteral("“5件”")),
             qPrintable(msgs.LastText()));
    // A full-width digit, as a Chinese input method produces it, counts as a number. The edit
    // below hands over the same character, and 5 is stored.
    QVERIFY(edit.DetailCellAccepts(1, g.ColIndex("Amount"), QStringLiteral("５")));
    edit.DetailCellEdited(1, g.ColIndex("Amount"), QStringLiteral("５"));
    addDetail(edit, "D", "4");
    QVERIFY(edit.SaveData(true));
    // Read by the ID noted earlier: B is still the same row and only its amount has changed from 2
    // to 5.
    QCOMPARE(one(db, QString("Select Amount From T_DocD Where ID=%1").arg(idB)).toDouble(), 5.0);
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where ID=%1").arg(idA)), 0);
    // Three again: A is gone, D is new, and B and C stayed.
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 3);
    QCOMPARE(one(db, QString("Select PID From T_DocD Where CLCode='D'")).toInt(), id);

    // Cancel after deleting a row in the grid: the row stays stored.
    Host h3;
    InputExController cancel(allowAll());
    cancel.Init(3, 9001, 0, nullptr, db.OpenRecordset(QString("Select * From T_Doc Where ID=%1 Order By ID").arg(id)));
    QVERIFY(cancel.Load(&h3.w, &h3.w, h3.remarks));
    cancel.grdPage().SetRow(1);
    cancel.DelProp();
    // After a cancel, QueryClose lets the window go although a row was removed in the grid. The
    // deletion existed only in the grid, so all three stored rows remain.
    cancel.ProcCancel();
    QVERIFY(cancel.QueryClose());
    QCOMPARE(cancel.mRet, 2);
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 3);
}

void TestInputEx::detailFailureUndoesRecord()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    // Makes the database refuse an insert into T_DocD when the code is BAD. The failure comes in
    // the middle of the save, where no check in the dialog could have caught it.
    QVERIFY2(RefuseWrites(db, "T_DocD", "INSERT", "NEW.CLCode = 'BAD'"), qPrintable(db.LastError()));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    setText(c, "Code", "D9");
    // The good row comes first on purpose: the header and one detail row have already been sent
    // when BAD is refused, so empty tables afterwards show a real rollback.
    addDetail(c, "OK", "1");
    addDetail(c, "BAD", "1");
    QVERIFY(!c.SaveData(true));
    QCOMPARE(c.mRet, 2);
    QVERIFY(msgs.LastText().contains("refused"));
    QCOMPARE(count(db, "Select Count(*) From T_Doc"), 0);
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 0);
    // The grid keeps both rows, including the one that had been written and undone. If that row
    // were taken as stored, the next save would miss it.
    QCOMPARE(detailRows(c), (QStringList{"OK:1", "BAD:1"}));
    // Fixed, it saves the record with both rows.
    c.DetailCellEdited(2, c.grdPage().ColIndex("CLCode"), "GOOD");
    // Two detail rows below show that the row undone with the first attempt is inserted again.
    QVERIFY(c.SaveData(true));
    QCOMPARE(count(db, "Select Count(*) From T_Doc"), 1);
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 2);

    // Editing: a refused row undoes the changed header too, and the next save writes it.
    setText(c, "Name", "新名");
    // This controller has already saved its record, so the next save is an edit of it, although
    // the dialog was opened for adding.
    addDetail(c, "BAD", "1");
    QVERIFY(!c.SaveData(true));
    // The name was never filled in before, so the empty text shows that the header update was
    // undone together with the refused row.
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral(""));
    c.DetailCellEdited(3, c.grdPage().ColIndex("CLCode"), "FINE");
    QVERIFY(c.SaveData(true));
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral("新名"));
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 3);

    // A quantity cell that holds no number (put there other than by typing) stops the save,
    // naming its row; nothing of the save stays.
    setText(c, "Name", "再改");
    // Set directly in the grid, so the check made while typing does not see it and the save has to
    // find it. It is row 4: OK, GOOD and FINE are rows 1 to 3.
    addDetail(c, "X", "12abc");
    QVERIFY(!c.SaveData(true));
    QVERIFY2(msgs.LastText().contains(QStringLiteral("第4行")) && msgs.LastText().contains(QStringLiteral("“12abc”")),
             qPrintable(msgs.LastText()));
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral("新名"));
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 3);
}

// Walks through the changed flag in the order a user would meet it: an untouched form, a save that
// keeps the window open, a refused save on closing, repeated adding, and the check of the project
// staff.
void TestInputEx::savedFlagAndClosing()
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
    // Saves without asking for the window to close. From here on the form has to know its new
    // record ID, or the following OK would add a second record.
    QVERIFY(c.SaveData(false));
    QVERIFY(!c.HideRequested());
    setText(c, "Name", "改过");
    QVERIFY(c.SaveData(true));
    QCOMPARE(count(db, "Select Count(*) From T_Doc"), 1);
    QCOMPARE(one(db, "Select Name From T_Doc"), QStringLiteral("改过"));

    // A refused save on closing keeps the changed flag: closing again asks again.
    setText(c, "Code", "");
    // Only the messages from here on are counted below.
    msgs.Clear();
    // Yes starts a save, which the emptied required Code stops. QueryClose returns false, so the
    // window stays open with the changes.
    msgs.Answer(MsgService::Yes);
    QVERIFY(!c.QueryClose());
    QVERIFY(c.Changed());
    msgs.Answer(MsgService::No);
    QVERIFY(c.QueryClose());
    // Each closing attempt asks its own question; the second one is answered No and therefore
    // brings no further message.
    QCOMPARE(msgs.calls.size(), 3);  // question, required field, question

    // Keep adding: the next typed record is asked about on closing, and Yes saves it.
    Host h2;
    InputExController k(allowAll());
    k.Init(2, 9001, 0);
    QVERIFY(k.Load(&h2.w, &h2.w, h2.remarks));
    // With AddType 1 a successful OK leaves the form open for another record. K2 must become a new
    // record and not overwrite K1, which the count of two at the end confirms.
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
    // All staff fields are empty here. Comparing them as plain text would find them equal, so
    // empty fields have to be left out of the comparison.
    QVERIFY(p.CheckModifyRight());
    setText(p, "FZMan", "李");
    setText(p, "JSMan", "李");
    QVERIFY(!p.CheckModifyRight());
    QVERIFY(msgs.LastText().startsWith(QStringLiteral("项目经理跟质量工程师项目副经理不能为同一个人")));
}

// Copies marked rows of another list into the detail grid, matching columns by key.
void TestInputEx::relatedRowsImport()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(makeDetailDocument(*tdb.Db()));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    FlexGrid src;
    src.SetCols(3);
    src.SetRows(11);
    src.SetColKey(1, "ID");
    src.SetColKey(2, "CLCode");
    // Gives the source rows the IDs 101 to 110 and the codes S1 to S10, so each imported row can
    // be traced back to its source.
    for (int r = 1; r < 11; ++r) {
        src.SetTextMatrix(r, 1, QString::number(100 + r));
        src.SetTextMatrix(r, 2, QStringLiteral("S%1").arg(r));
    }
    src.SetSelectionMode(2);
    // Marked in the order 9, 5, 7; the import has to follow the order of the list and give S5, S7,
    // S9.
    src.SetIsSelected(9, true);
    src.SetIsSelected(5, true);
    src.SetIsSelected(7, true);
    QVERIFY(c.InsertRelOrderInfo(src));
    QCOMPARE(detailRows(c), (QStringList{"S5:", "S7:", "S9:"}));
    QCOMPARE(msgs.LastText(), QStringLiteral("成功导入3条记录!"));
    FlexGrid &g = c.grdPage();
    // The source row has ID 105, but that belongs to another table. The imported row gets 0, so
    // saving treats it as new and does not look for a stored detail row 105.
    QCOMPARE(g.TextMatrix(1, g.ColIndex("ID")), QStringLiteral("0"));
    FlexGrid none;
    none.SetCols(2);
    none.SetRows(1);
    // A list with nothing but headings has nothing to import, and the call reports that by
    // returning false.
    QVERIFY(!c.InsertRelOrderInfo(none));
}

void TestInputEx::goodsRowsAndBarCodes()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(makeDetailDocument(*tdb.Db()));
    QVERIFY(tdb.Db()->ExecuteSql("Insert Into T_Doc (ID, Code) Values (1, 'x')"));
    // This property type gives the detail grid goods rows and makes the bar code box visible. It
    // is read from the definition, so it has to be changed before Load.
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set PropType='1' Where ID=9001"));
    FakeLines lines;
    Line cola;
    cola.code = "G1";
    cola.barCode = "690001";
    cola.name = "可乐";
    cola.cost = 2;
    lines.goods << cola;
    // Installed before the controller exists, so scanning finds the fake catalogue.
    GridLines::Install(&lines);
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QVERIFY(c.BarCodeVisible);
    // The return value is the text left in the bar code box: empty after a hit. Blanks around the
    // code, as a scanner may add them, are ignored.
    QCOMPARE(c.BarCodeEnter(" 690001 "), QString());
    QCOMPARE(c.BarCodeEnter("690001"), QString());
    QCOMPARE(c.BarCodeEnter("G1"), QString());  // typed code instead of the bar code counts too
    // Three hits on the same goods add up in one row, each scan counting 1.
    QCOMPARE(detailRows(c), (QStringList{"G1:3"}));
    // The list price starts at the cost price.
    QCOMPARE(c.grdPage().TextMatrix(1, c.grdPage().ColIndex("Price")), QStringLiteral("2"));
    // The total in the header follows the detail rows: 3 pieces at 2 make 6.
    QCOMPARE(c.Items()->GetItem("TotalPrice")->Text(), QStringLiteral("6"));
    QCOMPARE(c.BarCodeEnter("   "), QString());
    QVERIFY(msgs.calls.isEmpty());
    // An unknown code is handed back so that it stays in the box for correction, and the grid is
    // left as it was.
    QCOMPARE(c.BarCodeEnter("999"), QStringLiteral("999"));
    QCOMPARE(msgs.LastText(), QStringLiteral("条码[999]没有对应的商品！"));
    QCOMPARE(detailRows(c), (QStringList{"G1:3"}));
    // Handed in twice by a picker: one row; amount 0 becomes 1.
    auto picked = std::make_shared<Line>(cola);
    // Only the code differs; the bar code is still that of G1. The separate row expected below
    // shows that goods are told apart by their code.
    picked->code = "G2";
    c.InsertMtl(picked, true);
    c.InsertMtl(picked, true);
    // Unlike a repeated scan, a repeated pick does not add to the amount: G2 stays at 1.
    QCOMPARE(detailRows(c), (QStringList{"G1:3", "G2:1"}));
    QCOMPARE(picked->amount, 0.0);  // the caller's line is not changed
    GridLines::Install(nullptr);
}

void TestInputEx::goodsPickerForDetailRows()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    QVERIFY(makeDetailDocument(*tdb.Db()));
    // The repair record picks its goods rows in the goods window (the shipped form stands
    // aside for the test's own).
    QVERIFY(gDbSys->ExecuteSql("Delete From DBTblField Where ObjID=6003"));
    // The shipped definition of type 6003 is removed first, so the test's own type 9001 can take
    // over its number together with its fields and its detail grid.
    QVERIFY(gDbSys->ExecuteSql("Delete From DBTblList Where ID=6003"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ID=6003, GridType=6003 Where ID=9001"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblField Set ObjID=6003 Where ObjID=9001"));
    FakeLines lines;
    GridLines::Install(&lines);
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 6003, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.mlngGridTypeC, 9002);
    // Without a picker the command says it has nothing to open.
    QVERIFY(!c.PropToolbar(QStringLiteral("Sel")));

    // Records which line the picker was opened on, once per call.
    QList<FlexRowObjectPtr> positionedOn;
    QWidget *pickerHost = nullptr;
    Line goods;
    goods.code = "G7";
    goods.amount = 2.5;
    // Plays the part of the goods window: it hands lines to the controller while PropToolbar is
    // still running. The lambda refers to the locals, so changing goods between the two calls
    // changes what is picked.
    gFormServices().PickGoodsLines = [&](QWidget *host, const FlexRowObjectPtr &line) {
        pickerHost = host;
        positionedOn << line;
        // Chosen twice in the picker: one row.
        c.InsertMtl(std::make_shared<Line>(goods), false);
        c.InsertMtl(std::make_shared<Line>(goods), false);
    };
    QVERIFY(c.PropToolbar(QStringLiteral("Sel")));
    // The picker gets the window the fields were built on, so it can open above it.
    QCOMPARE(pickerHost, &h.w);
    QCOMPARE(positionedOn.size(), 1);
    QVERIFY(!positionedOn.first());  // no current detail row yet
    // A picked amount is kept as it is; only an amount of 0 is replaced by 1, as the second pick
    // shows.
    QCOMPARE(detailRows(c), (QStringList{"G7:2.5"}));
    // With a current row the picker starts on that row's goods.
    c.grdPage().SetRow(c.grdPage().FixedRows());
    goods.code = "G8";
    goods.amount = 0;
    QVERIFY(c.PropToolbar(QStringLiteral("Sel")));
    QCOMPARE(positionedOn.size(), 2);
    QVERIFY(positionedOn.last());
    // The picker was opened on the object of the only row, G7. After the pick that object is on
    // the last row, so the G8 row has to be placed above the current one.
    QCOMPARE(positionedOn.last(), c.grdPage().RowObjectBase(c.grdPage().Rows() - 1));
    QCOMPARE(detailRows(c).size(), 2);
    QVERIFY(detailRows(c).contains("G8:1"));
    QVERIFY(c.Changed());
    GridLines::Install(nullptr);
}

// The shipped stock-take (document type 5036): 自动盘点资产 lists the department's equipment
// that is not scrapped, a count typed against it and saved stays with the stock-take.
void TestInputEx::equipmentStockTake()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    // This test uses shipped definitions and does not call makeDetailDocument, so it has to load
    // the grid definitions itself.
    InitGridDispFromDB();
    gSysVer = 1;  // a configuration that has the detail tables of document types
    // Four cases in one table: E1 and E2 belong to the department, E3 does too but carries the
    // DelFlag, and E4 belongs to another department.
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, BarCode, Name, UseDepartment, Amount, DelFlag) Values "
                          "(1, 'E1', 'B1', '蒸汽机', '洗浴部', 2, 0), (2, 'E2', 'B2', '按摩椅', '洗浴部', 1, 0), "
                          "(3, 'E3', 'B3', '旧锅炉', '洗浴部', 1, 1), (4, 'E4', 'B4', '冰柜', '餐饮部', 1, 0)"));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 5036, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.mlngGridTypeC, 6028);
    setText(c, "Code", "PD1");
    // The department is the filter for the automatic list, so it has to be filled in before
    // AutoEquipPD runs.
    setText(c, "DepartMent", QStringLiteral("洗浴部"));
    c.AutoEquipPD();
    FlexGrid &g = c.grdPage();
    QStringList listed;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        listed << g.TextMatrix(r, g.ColIndex("Code"));
    QCOMPARE(listed, (QStringList{"E1", "E2"}));
    // The first row is E1: the book amount is 2 and the counted amount 1.
    g.SetTextMatrix(g.FixedRows(), g.ColIndex("AmountEx"), "1");
    QVERIFY2(c.SaveData(true), qPrintable(msgs.LastText()));
    const int id = c.RecordID();
    QCOMPARE(one(db, QString("Select Code From Equip_PDM Where ID=%1").arg(id)), QStringLiteral("PD1"));
    // Both rows are stored, also E2, for which no count was typed.
    QCOMPARE(count(db, QString("Select Count(*) From Equip_PDD Where PID=%1").arg(id)), 2);
    // ObjID links the stored row to the equipment record, here E1 with ID 1.
    QCOMPARE(one(db, QString("Select AmountEx From Equip_PDD Where PID=%1 And ObjID=1").arg(id)).toDouble(), 1.0);
}

void TestInputEx::equipmentBarCodes()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(db.ExecuteSql("Insert Into EquipMent (ID, Code, BarCode, Name) Values (3, 'E3', 'B3', '蒸汽机')"));
    // With this property type the bar code box looks for equipment and takes a count after a
    // comma, instead of adding goods one by one.
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set PropType='6' Where ID=9001"));
    // The shared fixture has no columns for counting, so Price and SumP are given the keys
    // AmountEx and AmountDiff.
    QVERIFY(gDbSys->ExecuteSql("Update GridDisp Set Key='AmountEx' Where GridType=9002 And Key='Price'"));
    QVERIFY(gDbSys->ExecuteSql("Update GridDisp Set Key='AmountDiff' Where GridType=9002 And Key='SumP'"));
    // makeDetailDocument has already loaded the old keys. The collection is emptied and filled
    // again so that the grid is built with the new ones.
    gGridDispCol.Clear();
    InitGridDispFromDB();
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    FlexGrid &g = c.grdPage();
    // Several lines can be entered at once, each as code and count. The unknown second line is
    // reported but does not undo the first, and the box ends up empty.
    QCOMPARE(c.BarCodeEnter("B3,3\r\nNOPE"), QString());
    QCOMPARE(msgs.LastText(), QStringLiteral("条码[NOPE]没有对应的设备！"));
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountEx")), QStringLiteral("3"));
    // Plays the book amount. It is set after the first count, so only the second count can give
    // the expected difference: 4 - 5 = -1.
    g.SetTextMatrix(1, g.ColIndex("Amount"), "5");
    // A second count replaces the first; the difference is to the book amount.
    QCOMPARE(c.BarCodeEnter(" B3 ,4"), QString());
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountEx")), QStringLiteral("4"));
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountDiff")), QStringLiteral("-1"));
    // A count that is no number is refused as a whole: the text stays in the box and the earlier
    // count of 4 remains.
    QCOMPARE(c.BarCodeEnter("B3,x"), QStringLiteral("B3,x"));
    QCOMPARE(g.TextMatrix(1, g.ColIndex("AmountEx")), QStringLiteral("4"));
}

void TestInputEx::pickedValues()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    // HasButton is 1 here, which is what creates the button "cmdAuthManList" beside the field.
    // Inserted before Load, since the fields are built from these rows.
    QVERIFY(gDbSys->ExecuteSql(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (90, 9001, 'AuthManList', '审批人', 0, 3, 2, 1, 1, 1, 0, 0, 0, 0, 90)"));
    RecordingMsgService msgs;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QList<int> lists;
    // Plays the picker: it records the list type asked for and hands over four names, two of which
    // must not be added.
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

void TestInputEx::retirementFollowsSex_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<int>("years");
    QTest::newRow("男") << QStringLiteral("男") << 60;
    QTest::newRow("女") << QStringLiteral("女") << 50;
}

// The retirement date is the birthday plus the years of the sex typed in Chinese.
void TestInputEx::retirementFollowsSex()
{
    QFETCH(QString, sex);
    QFETCH(int, years);
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    // The columns are added to the account table and the matching fields to the configuration.
    // Both are needed: the form is built from the fields, and the record is read from the table.
    QVERIFY(run(db, QStringLiteral("ALTER TABLE T_Doc ADD Sex TEXT(10);\nALTER TABLE T_Doc ADD BirthDay DATETIME;\n"
                                   "ALTER TABLE T_Doc ADD TXDate DATETIME;")));
    // Here %4 is the style and %5 the row. The two dates use style 2 and the sex style 0, a plain
    // text field.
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
    // The sex has to be there before the birthday changes, because the date is worked out at that
    // moment.
    setText(c, "Sex", sex);
    ControlItem *birthday = c.Items()->GetItem("BirthDay");
    QVERIFY(birthday);
    birthday->SetText(QStringLiteral("1980-05-01"));
    // Called directly to run the calculation that belongs to a change of the birthday, so the test
    // does not depend on the signals of the date editor.
    c.Change(*birthday);
    // For 男 this is 1980 + 60, so 2040-05-01; for 女 it is 2030-05-01.
    QCOMPARE(Vb::CDate(c.Items()->GetItem("TXDate")->Text()).date(), QDate(1980 + years, 5, 1));
}

void TestInputEx::windowOverController()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    // The same steps as with the bare controller, now through the real window, to check that
    // title, closing and result follow the controller.
    dlgInputEx dlg(nullptr, allowAll());
    showNewGoods(dlg);
    // Pickers find their opener through the interface.
    QObject *opener = &dlg;
    // Only an object that declares the interface to Qt's meta-object system passes this cast, so
    // it would fail if the class merely had the right methods.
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
    // The window was closed with No and shown again without being reloaded. The typed values are
    // still there, and OK stores exactly them.
    dlg.RunCommand("OK");
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.mRet(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='W1'"), 1);
}

// Through the dialog itself: a price typed as no number, or out of range, stops OK with a
// message naming the field and stores nothing; grouped and full-width digits are read right.
void TestInputEx::typedNumbersInTheDialog()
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
    // Taken from the form's definition, so the test does not depend on the wording of the caption.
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
    // Full-width digits, comma and point together: the comma only groups the digits, so the value
    // is 1234.5. It is entered in the same dialog after five refusals, which shows that none of
    // them blocks a later save.
    items.GetItem("SalePrice")->SetText(QStringLiteral("１，２３４．５"));
    dlg.RunCommand("OK");
    QVERIFY2(!dlg.isVisible(), qPrintable(msgs.LastText()));
    QCOMPARE(one(db, "Select SalePrice From Pub_CJB Where Code='N1'").toDouble(), 1234.5);
}

void TestInputEx::recordWriterOfTheTable()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    QStringList calls;
    Host h;
    InputExController c(allowAll());
    // The table's own writer: refuses a code with a blank, stores everything else.
    c.SetRecordWriter([&](int oper, int id, Recordset &rs, const InputExController::RecordFill &fill, QString *error) {
        // Logs the operation, the record ID and the transaction depth. A depth of 1 shows that the
        // writer runs inside the transaction the controller has opened.
        calls << QStringLiteral("%1:%2:%3").arg(oper).arg(id).arg(db.TransDepth());
        // A new record needs an empty row before it can be filled; for operation 3 the recordset
        // already stands on the record.
        if (oper != 3)
            rs.AddNew();
        // fill puts the typed values into the row and may refuse one itself. It then sets the
        // error, and the writer passes on the failure with 0.
        if (!fill(rs, error))
            return 0;
        // Checked after fill, because only then does the row hold the typed code. The text set
        // here follows "保存失败：" in the message.
        if (rs.Value("Code").toString().contains(' ')) {
            *error = QStringLiteral("编码不能有空格");
            return 0;
        }
        // A new record returns the ID it was given, which the controller then reports as RecordID.
        // An edit returns the known ID, and 0 means failure in both cases.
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
    // The refused attempt and the repeated one both arrive as operation 2 with ID 0, so the
    // refusal left no ID behind. Only the change after the save comes as operation 3 with the new
    // ID.
    QCOMPARE(calls, (QStringList{"2:0:1", "2:0:1", QStringLiteral("3:%1:1").arg(id)}));
    QCOMPARE(count(db, "Select Count(*) From Pub_CJB Where Code='AB'"), 1);
    QCOMPARE(one(db, "Select Name From Pub_CJB Where Code='AB'"), QStringLiteral("大浴巾"));
}

// A form given a connection of its own saves the record and its detail rows on it, in one
// transaction, and loads them back from it: a saved document keeps its rows, a refused row
// leaves none behind.
void TestInputEx::ownConnectionForTheWholeSave()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY2(RefuseWrites(db, "T_DocD", "INSERT", "NEW.CLCode = 'BAD'"), qPrintable(db.LastError()));
    // A second connection to the same account database. If the header were written on one
    // connection and the rows on the other, they could not share a transaction.
    DbAdoPtr own = tdb.Connect();
    QVERIFY(own && own->IsOpen());
    RecordingMsgService msgs;

    // A new document with two detail rows, saved on the form's own connection.
    const auto save = [&own](const QString &code, const QString &second, int *id) {
        Host h;
        InputExController c(allowAll());
        // Set before Init and Load, so that the whole life of the form uses this connection.
        c.SetDbAdo(own.get());
        c.Init(2, 9001, 0);
        if (!c.Load(&h.w, &h.w, h.remarks))
            return false;
        setText(c, "Code", code);
        addDetail(c, "OK", "1");
        addDetail(c, second, "2");
        // The ID is read while the controller still exists; the host and the controller end with
        // the lambda.
        const bool saved = c.SaveData(true);
        *id = c.RecordID();
        return saved;
    };
    int id = 0;
    QVERIFY(!save("D8", "BAD", &id));
    // Counted through the other connection, which sees only what has been committed. The good
    // first row of D8 must be gone together with its header.
    QCOMPARE(count(db, "Select Count(*) From T_Doc Where Code='D8'"), 0);
    QCOMPARE(count(db, "Select Count(*) From T_DocD"), 0);
    QVERIFY2(save("D9", "B", &id), qPrintable(msgs.LastText()));
    QCOMPARE(count(db, QString("Select Count(*) From T_DocD Where PID=%1").arg(id)), 2);
}

// The folder of a record's files is the definition's parent path and the parent's code,
// joined as folders (a parent path written with "\\" included), never one name with a
// backslash in it.
void TestInputEx::recordFolderPath()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    // The doubled backslash is C++ notation; the stored path is 合同\附件. Both parts have to become
    // folders of their own.
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ParentPath='合同\\附件' Where ID=9001"));
    QVERIFY(db.ExecuteSql("Insert Into T_Doc (ID, Code, Name) Values (1, 'HT7', '一号')"));
    Host h;
    InputExController c(allowAll());
    // The last argument is the parent record. Its code HT7 becomes the innermost folder.
    c.Init(2, 9001, 0, nullptr, {}, QString(), db.OpenRecordset("Select * From T_Doc Where ID=1 Order By ID"));
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.GetRelPath(), QStringLiteral("合同/附件/HT7"));
    Host h2;
    InputExController top(allowAll());
    top.Init(2, 9001, 0);
    QVERIFY(top.Load(&h2.w, &h2.w, h2.remarks));
    // Without a parent record the path ends with the folders of the definition, with no empty part
    // at the end.
    QCOMPARE(top.GetRelPath(), QStringLiteral("合同/附件"));
}

// "查看" beside a file field opens the attached file with the desktop (under the shared
// folder when it is in use); a file that is not there is said so. No list definition is
// asked for or written on the way.
void TestInputEx::attachedFileOpens()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    // The file field has HasButton 1, which also gives it the button "cmdFilePathopen" that the
    // test clicks.
    QVERIFY(gDbSys->ExecuteSql(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (91, 9001, 'FilePath', '附件', 0, 3, 2, 1, 1, 1, 0, 0, 0, 0, 91)"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ParentPath='合同' Where ID=9001"));
    // Taken before any click and compared at the end, so a definition added while opening a file
    // would show.
    const int definitions = count(db, "Select Count(*) From Pub_TypeList");
    QDir().mkpath(tdb.Path("docs"));
    QDir().mkpath(tdb.Path("share/合同"));
    for (const QString &path : {tdb.Path("docs/a.txt"), tdb.Path("share/合同/b.txt")}) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    // Recording keeps the calls in a list and starts no program on the machine that runs the
    // tests.
    Launcher::SetRecording(true);
    Launcher::ClearRecorded();
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::OK);
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    ControlItem *view = c.Items()->Item("cmdFilePathopen");
    QVERIFY(view);

    // A full path is opened as it stands while the shared folder is not in use.
    setText(c, "FilePath", tdb.Path("docs/a.txt"));
    c.Click(*view);
    QCOMPARE(Launcher::RecordedCalls(), QStringList{"open " + tdb.Path("docs/a.txt")});
    QVERIFY(msgs.calls.isEmpty());

    // With the share switched on, a bare file name is looked up under the share and the type's
    // parent path: share, 合同, b.txt.
    gParmSet().UseServerShare = "1";
    gParmSet().ServerSharePath = tdb.Path("share");
    Launcher::ClearRecorded();
    setText(c, "FilePath", "b.txt");
    c.Click(*view);
    QCOMPARE(Launcher::RecordedCalls(), QStringList{"open " + tdb.Path("share/合同/b.txt")});

    Launcher::ClearRecorded();
    setText(c, "FilePath", "none.txt");
    c.Click(*view);
    QVERIFY(Launcher::RecordedCalls().isEmpty());
    QCOMPARE(msgs.LastText(), QStringLiteral("没有找到附件文件！"));
    // The missing file gives one message and no call to the desktop, so the user is not told
    // twice.
    QCOMPARE(msgs.calls.size(), 1);
    QCOMPARE(count(db, "Select Count(*) From Pub_TypeList"), definitions);
    // Recording and the parameters are global, so both are put back for the tests that follow.
    Launcher::SetRecording(false);
    ResetParmSet();
}

// The report template chosen for a document type is remembered for that type: its dialogs
// open with it, another type keeps its own; without offered templates the definition's own
// file is used, and a remembered position past the list is its last template.
void TestInputEx::reportTemplatePerType()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set RptFileName='测试单.tab' Where ID In (9001, 4048)"));
    // Each call builds a new controller, so the template it reports can come only from the
    // definition or from what was remembered, not from an earlier form. A failed load returns a
    // text that matches no template name.
    auto fileOf = [](int type, QStringList *offered = nullptr) {
        Host h;
        InputExController c(allowAll());
        c.Init(2, type, 0);
        if (!c.Load(&h.w, &h.w, h.remarks))
            return QStringLiteral("<not loaded>");
        if (offered)
            *offered = c.ReportFiles;
        return c.ReportFile;
    };
    QCOMPARE(fileOf(9001), QStringLiteral("测试单.tab"));

    // B.tab is inserted first but has the higher OrderNo, so the expected list A, B shows that the
    // order number counts and not the order of insertion.
    for (const char *row : {"(1, 9001, 'B.tab', 2)", "(2, 9001, 'A.tab', 1)", "(3, 4048, 'P.tab', 1)"})
        QVERIFY(gDbSys->ExecuteSql(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, FileName, OrderNo) Values ")
                                   + QLatin1String(row)));
    QStringList offered;
    QCOMPARE(fileOf(9001, &offered), QStringLiteral("A.tab"));
    QCOMPARE(offered, (QStringList{"A.tab", "B.tab"}));
    {
        Host h;
        InputExController c(allowAll());
        c.Init(3, 9001, 0);
        QVERIFY(c.Load(&h.w, &h.w, h.remarks));
        // Choosing is enough to remember the template; the form is not saved here.
        c.ChooseReportFile(QStringLiteral("B.tab"));
        QCOMPARE(c.ReportFile, QStringLiteral("B.tab"));
    }
    QCOMPARE(fileOf(9001), QStringLiteral("B.tab"));
    QCOMPARE(fileOf(4048), QStringLiteral("P.tab"));
    // What is stored is a position in the list. Position 7 does not exist in a list of two, so the
    // last one, B.tab, is used.
    WriteSetting(QStringLiteral("dlgInputExcmbFile9001"), 7);
    QCOMPARE(fileOf(9001), QStringLiteral("B.tab"));

    // The dialog shows the remembered template and remembers what the user picks.
    WriteSetting(QStringLiteral("dlgInputExcmbFile9001"), 0);
    dlgInputEx dlg;
    dlg.Init(2, 9001, 0);
    dlg.LoadForm();
    auto *files = dlg.findChild<QComboBox *>(QStringLiteral("cmbFile"));
    QVERIFY(files);
    QCOMPARE(files->currentText(), QStringLiteral("A.tab"));
    // The position has been set back to 0, so the dialog opens with A.tab and this is a real
    // change of selection. B.tab is at position 1, which is the value expected in the settings.
    files->setCurrentIndex(files->findText(QStringLiteral("B.tab")));
    QCOMPARE(ReadSetting(QStringLiteral("dlgInputExcmbFile9001"), -1).toInt(), 1);
}

// Printing a record: the company information as parameters, the template under the report
// folder and the type's folder; the record as main and detail without a detail grid, its
// detail rows with one; a refused right, a missing template and an unfinished project
// settlement print nothing.
void TestInputEx::printPath()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    QVERIFY(makeDetailDocument(db));
    gRun().DftPathRpt = tdb.Path("Report");
    QDir().mkpath(tdb.Path("Report/单据"));
    // The files stay empty: printing only checks that they exist, since the print service is
    // replaced below.
    for (const QString &f : {QStringLiteral("Report/单据/测试单.tab"), QStringLiteral("Report/单据/工程项目财务结算单.tab")}) {
        QFile out(tdb.Path(f));
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // The definition names a file on another machine, with a folder and another extension. Only
    // the name 测试单 is used, with .tab, under the report folder and the type's parent path.
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ParentPath='单据', RptFileName='C:\\old\\测试单.xls' Where ID In (9001, 4048)"));
    // The code TestCorp has to arrive as the parameter "l_testcorp", in lower case and with a
    // prefix.
    QVERIFY(db.ExecuteSql("Insert Into Sys_Info (ID, Code, Name, Cont) Values (99901, 'TestCorp', '公司', '甲公司')"));
    QVERIFY(db.ExecuteSql("Insert Into T_Doc (ID, Code, Name) Values (5, 'D5', '五号')"));
    QVERIFY(db.ExecuteSql("Insert Into T_DocD (ID, PID, CLCode, Amount) Values (1, 5, 'G1', 2)"));
    QVERIFY(db.ExecuteSql("Insert Into T_DocD (ID, PID, CLCode, Amount) Values (2, 5, 'G2', 3)"));
    // This row belongs to document 6 and must not appear when document 5 is printed.
    QVERIFY(db.ExecuteSql("Insert Into T_DocD (ID, PID, CLCode, Amount) Values (3, 6, 'G3', 4)"));

    // Holds plain copies, because the recordsets are handed over by reference and are read only
    // during the call.
    struct Printed
    {
        QString path, mainCode, detailCodes;
        QMap<QString, QString> parms;
        int openType = -1, direct = -1;
    };
    QList<Printed> printed;
    // The code of the main record is read before the detail rows are stepped through. If one
    // recordset served as both, moving first would leave the main record at its end.
    gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                      const QMap<QString, QString> &parms, int openType, int direct) {
        Printed p{path, main.Value(QStringLiteral("Code")).toString(), QString(), parms, openType, direct};
        QStringList codes;
        // Detail rows are recognised by their CLCode column; a record printed as its own detail
        // has none, and its Code is noted instead.
        for (detail.MoveFirst(); !detail.Eof(); detail.MoveNext())
            codes << (detail.HasField(QStringLiteral("CLCode")) ? detail.Value(QStringLiteral("CLCode")) : detail.Value(QStringLiteral("Code"))).toString();
        p.detailCodes = codes.join(QLatin1Char(','));
        printed << p;
        return true;
    };
    QList<QPair<int, int>> asked;
    Host h;
    InputExController c(allowAll(&asked));
    c.Init(3, 9001, 0, nullptr, db.OpenRecordset("Select * From T_Doc Where ID=5"), QString(), {}, QString(), 1201);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QVERIFY(c.ProcPrintPreview(0, 1));
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].path, tdb.Path("Report/单据/测试单.tab"));
    QCOMPARE(printed[0].mainCode, QStringLiteral("D5"));
    QCOMPARE(printed[0].detailCodes, QStringLiteral("G1,G2"));
    QCOMPARE(printed[0].parms.value("l_testcorp"), QStringLiteral("甲公司"));
    QCOMPARE(printed[0].openType, 0);
    QCOMPARE(printed[0].direct, 1);
    // Operation 7 is the print right, asked with the number given to Init.
    QVERIFY(asked.contains({1201, 7}));

    // Without a detail grid the record is both main and detail.
    Host h2;
    // Loaded while the definition still names 测试单; the settlement form below is loaded after the
    // change. Each form keeps the template it found when it loaded.
    InputExController plain(allowAll());
    plain.Init(3, 4048, 0, nullptr, db.OpenRecordset("Select * From T_Doc Where ID=5"));
    QVERIFY(plain.Load(&h2.w, &h2.w, h2.remarks));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set RptFileName='工程项目财务结算单' Where ID=4048"));
    Host h3;
    InputExController settle(allowAll());
    settle.Init(3, 4048, 0, nullptr, db.OpenRecordset("Select * From T_Doc Where ID=5"));
    QVERIFY(settle.Load(&h3.w, &h3.w, h3.remarks));
    QVERIFY(plain.ProcPrintPreview(1, 0));
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed[1].mainCode, QStringLiteral("D5"));
    QCOMPARE(printed[1].detailCodes, QStringLiteral("D5"));
    QCOMPARE(printed[1].openType, 1);

    // A project settlement not finished is refused for the preview, not for the design page.
    QVERIFY(!settle.ProcPrintPreview(0, 0));
    QCOMPARE(msgs.LastText(), QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,建议先做完该项目的项目审核工作再打印!"));
    // Open type 1 is the design page, 0 the preview. The layout can be edited at any time, so only
    // the preview needs a finished settlement.
    QVERIFY(settle.ProcPrintPreview(1, 0));
    QCOMPARE(printed.size(), 3);

    // A missing template is named; a refused print right prints nothing.
    QVERIFY(QFile::remove(tdb.Path("Report/单据/测试单.tab")));
    QVERIFY(!c.ProcPrintPreview(0, 0));
    QCOMPARE(msgs.LastText(), QStringLiteral("报表文件[") + tdb.Path("Report/单据/测试单.tab")
                                  + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    InputExServices refusing = allowAll();
    // Denies nothing but printing. The callback shows no message itself, so an empty message list
    // means that printing adds none of its own.
    refusing.checkPermDenied = [](int, int oper) { return oper == 7; };
    Host h4;
    InputExController refused(refusing);
    refused.Init(3, 4048, 0, nullptr, db.OpenRecordset("Select * From T_Doc Where ID=5"));
    QVERIFY(refused.Load(&h4.w, &h4.w, h4.remarks));
    msgs.Clear();
    // Uses the design page of the settlement, which was allowed a moment ago, so the refusal can
    // come only from the right.
    QVERIFY(!refused.ProcPrintPreview(1, 0));
    QVERIFY(msgs.calls.isEmpty());
    QCOMPARE(printed.size(), 3);

    // The report settings start the missing template on the design page.
    QVERIFY(c.ProcPrintPreview(1, 0));
    QVERIFY(msgs.calls.isEmpty());
    // The template file has been removed, yet the design page opens: that is where a missing
    // template gets created, while the preview above was refused for the same file.
    QCOMPARE(printed.size(), 4);
    QCOMPARE(printed[3].openType, 1);
}

// Only an administrator sets the check and secret field lists; each is stored for the
// table or the document type and read by the next dialog; no selection stores an empty list.
void TestInputEx::fieldListsOfTheAdministrator()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    QVERIFY(makeDetailDocument(db));
    InputExServices clerk = allowAll();
    // Denies one single pair of right and operation, so the refusal below shows exactly which one
    // guards the field lists.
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
    // False sets the fields of the duplicate check, true the secret fields. Each call replaces the
    // whole list.
    admin.SetFieldList(false, {"Code", "Name"});
    admin.SetFieldList(true, {"TotalPrice"});
    QCOMPARE(admin.CheckFieldList(), QStringLiteral("Code|Name|"));
    // The check list is stored under the table name and so is shared by all types on T_Doc. The
    // secret list below is stored under the type number and applies to 9001 only.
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

// With files kept in the database ("FileSaveToDB" 1) on a server account set, the attached
// file's bytes are saved with the record and written back when the file is gone; a local
// account set keeps its files on disk only.
void TestInputEx::attachedFileStoredWithRecord()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    msgs.SetDefaultAnswer(MsgService::OK);
    QVERIFY(makeDetailDocument(db));
    QVERIFY(run(db, QStringLiteral("CREATE TABLE T_File (ID INT PRIMARY KEY, Code TEXT(50), Name TEXT(100), "
                                   "FilePath TEXT(250), RelPath TEXT(250), ContB BLOB);")));
    QVERIFY(gDbSys->ExecuteSql("INSERT INTO DBTblList (ID, ParentID, OrderNo, TableName, Caption, GridType) "
                               "VALUES (9003, 0, 3, 'T_File', '文件', 9003)"));
    QVERIFY(gDbSys->ExecuteSql(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (93, 9003, 'FilePath', '附件', 0, 1, 2, 1, 1, 1, 0, 0, 0, 0, 1)"));
    const QString path = tdb.Path("合同.bin");
    // The values run through all 256 bytes, starting with 0. Handling the content as text would
    // cut it off or change it, and the comparison would fail.
    QByteArray bytes(3000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Set before the save, which is when it is decided whether the file's bytes go into the
    // record.
    gParmSet().FileSaveToDB = 1;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9003, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    setText(c, "FilePath", path);
    // The full path of the chosen file is kept apart from the field text. Both are set here, as
    // the test does not go through the file dialog.
    c.mstrFileName = path;
    QVERIFY(c.SaveData(false));
    RecordsetPtr rs = db.OpenRecordset("Select * From T_File");
    QVERIFY(rs && rs->RecordCount() == 1);
    const bool server = kind == TestDb::Server;
    // One expression covers both engines: all 3000 bytes on the server, nothing in a local account
    // set.
    QCOMPARE(rs->Value(QStringLiteral("ContB")).toByteArray(), server ? bytes : QByteArray());
    const int id = rs->Value(QStringLiteral("ID")).toInt();

    // With the file gone, opening it can succeed only if the bytes come back from the record.
    QVERIFY(QFile::remove(path));
    Launcher::SetRecording(true);
    Launcher::ClearRecorded();
    const QString opened = OpenAttachFileEx(AttachedFile{path, QString(), id}, QStringLiteral("T_File"), &db);
    Launcher::SetRecording(false);
    // The server case returns the path of the restored file. The local case has nothing to
    // restore, so it returns an empty text and creates no file.
    QCOMPARE(opened, server ? path : QString());
    QCOMPARE(QFileInfo::exists(path), server);
    if (server) {
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), bytes);
        QCOMPARE(Launcher::RecordedCalls(), QStringList{"open " + path});
    }
    ResetParmSet();
}

// The period of a running record adds the object's running hours so far: a new record
// counts all of them, an edited one all but its own stored hours.
void TestInputEx::periodAddsRunningHours()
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
    // A stored run of object 7: a period of 6 hours and a running total of 46, so 40 hours without
    // its own.
    QVERIFY(db.ExecuteSql("Insert Into T_Run (ID, ObjID, Period, LJYZHours) Values (5, 7, '6', 46)"));
    QStringList asked;
    // Replaces the lookup of the running hours with a fixed 40 and notes the object and the record
    // to leave out. The sums below then depend only on what the controller does with the figure.
    EquipFigure() = [&](DbAdo &, const QString &key, int objId, int, int, int leaveOut) {
        asked << QStringLiteral("%1 %2 %3").arg(key).arg(objId).arg(leaveOut);
        return 40.0;
    };
    Host h;
    InputExController add(allowAll());
    // The third argument is the object here: its ID 7 comes back in each noted lookup.
    add.Init(2, 9004, 7);
    QVERIFY(add.Load(&h.w, &h.w, h.remarks));
    // A new record starts with the hours so far, before a period is entered.
    QCOMPARE(add.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("40"));
    ControlItem *period = add.Items()->GetItem("period");
    // The unit after the number is ignored: 8.5 + 40 = 48.5.
    period->SetText(QStringLiteral("8.5小时"));
    bool cancel = false;
    add.Validate(*period, cancel);
    QVERIFY(!cancel);
    QCOMPARE(add.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("48.5"));

    Host h2;
    InputExController edit(allowAll());
    edit.Init(3, 9004, 7, nullptr, db.OpenRecordset("Select * From T_Run Where ID=5"));
    QVERIFY(edit.Load(&h2.w, &h2.w, h2.remarks));
    // Opening an existing record shows its stored total and looks up nothing; only a new period
    // recalculates it.
    QCOMPARE(edit.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("46"));
    ControlItem *edited = edit.Items()->GetItem("period");
    // 3 + 40 = 43. Adding to the stored 46 instead would count the old period of 6 hours as well.
    edited->SetText(QStringLiteral("3"));
    edit.Validate(*edited, cancel);
    QCOMPARE(edit.Items()->GetItem("LJYZHours")->Text(), QStringLiteral("43"));
    // Three lookups: on loading and validating the new record, both leaving out nothing (0), and
    // on validating the edited one, which leaves out its own ID 5.
    QCOMPARE(asked, (QStringList{"ljyzhours 7 0", "ljyzhours 7 0", "ljyzhours 7 5"}));
}

QTEST_MAIN(TestInputEx)
#include "tst_inputex.moc"
