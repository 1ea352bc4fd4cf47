// The front desk's metadata in a new account set and its configuration database: every bill
// type a front-desk command opens has its row, its header fields and grid types that lay
// out with the columns the windows read; the board's lists, colours, dictionaries, goods,
// warehouse, places, technicians, rate types and rights are there; the past-handovers report
// runs; the board's first page lists the hand tags and keeps the widths of its line grid.

#include "AppInfo.h"
#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "GoodsLibrary.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "clsMtl.h"
#include "frmHotel.h"
#include "mdlCmbList.h"
#include "mdlColor.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlHotel.h"
#include "mdlMtl.h"
#include "mdlReg.h"
#include "mdlOrderTables.h"
#include "mdlSoftParm.h"

#include <QtTest>

namespace tst_frontdeskmeta
{
// The front-desk commands that open the bill window, with the header fields the window's
// front-desk mode and its checks read by name.
struct Command
{
    int id;
    QStringList fields;
    bool lines;     // the line grid shows lines or place rows
    bool leftList;  // the left list shows guest bills
};

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {1162, {"BillCode", "Code", "Customer", "YZDays", "YJMoney"}, true, false},
        {1163, {"BillCode", "Code", "Customer", "BeginDate", "RemainTimes", "AutoCancel"}, true, false},
        {1164, {"BillCode", "Code", "TotalPrice"}, true, false},
        {1165, {"BillCode", "Code", "YJMoney", "SKMode"}, false, false},
        {1166, {"BillCode", "Code", "CustomerCode", "TotalPrice", "SKMode", "BKZFMoney", "ZLMoney", "InAccount"}, true, true},
        {1167, {"Code", "BillCode"}, true, true},
        {1168, {"Code", "BillCode"}, true, true},
        {1171, {"Code", "Price", "BillCode"}, false, false},
        {1173, {"Code", "BillCode", "Customer"}, false, false},
        {1180, {"BillCode", "TotalPrice", "SKMode", "BKZFMoney", "ZLMoney"}, true, false},
        {1194, {"BillCode", "TotalPrice", "SKMode"}, true, false},
    };
    return list;
}

QStringList columnsOf(DbAdo &db, const QString &tableOrView)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + tableOrView + QStringLiteral(" Where 1=-1"));
    QStringList cols;
    if (rs)
        for (int i = 0; i < rs->FieldCount(); ++i)
            cols << rs->FieldName(i).toLower();
    return cols;
}

// The keys of a grid laid out by its grid type, after the fixed columns.
QStringList laidOutKeys(int gridType)
{
    FlexGrid g;
    g.SetName(QStringLiteral("grdPage"));
    InitGridByType(g, gridType, true, 0);
    QStringList keys;
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
        keys << g.ColKey(c);
    return keys;
}

QStringList texts(const ComboItems &items)
{
    QStringList r;
    for (const ComboItem &i : items)
        r << i.text;
    return r;
}

QStringList values(DbAdo &db, const QString &sql)
{
    QStringList r;
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (rs)
        for (; !rs->Eof(); rs->MoveNext())
            r << Vb::CStr(rs->Value(0));
    return r;
}

class TestFrontdeskMeta : public QObject
{
    Q_OBJECT

    // The product profile and the grid cache, as the login loads them.
    void loadProfile()
    {
        InitSoftName();
        InitSoftParm();
        InitGridDispFromDB();
    }

    // The board's start: the profile and grid types of the product, a fixed clock.
    void loadBoardProfile()
    {
        Clock::SetFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 0, 0)));
        loadProfile();
        gSoftID = 27;
    }

private slots:
    void init() { ResetRunState(); }

    // Each command on a room and on a hand tag gets a bill type with caption, numbering, a
    // header layout holding the fields the window reads, and line and left-list grids that
    // lay out with the columns their queries give.
    void billTypesOfTheCommands_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("roomFlag");
        for (int kind : {0, 1})
            for (int room : {1, 0})
                QTest::addRow("%s-%s", kind ? "postgres" : "sqlite", room ? "room" : "tag") << kind << room;
    }
    void billTypesOfTheCommands()
    {
        QFETCH(int, kind);
        QFETCH(int, roomFlag);
        TESTDB_OPEN(env, kind);
        loadProfile();
        DbAdo &cfg = *gDbSys;
        DbAdo &db = *gDbAdo;
        const QStringList lineCols = columnsOf(db, QStringLiteral("v_HotelXF"));
        QVERIFY(lineCols.contains(QStringLiteral("clcode")));
        for (const Command &cmd : commands()) {
            const int type = GetHotelOrderType(cmd.id, roomFlag, 27);
            const QString where = QStringLiteral("command %1, bill type %2").arg(cmd.id).arg(type);
            OrderTypeInfo info;
            QVERIFY2(InitOrderInfo(type, info, &cfg), qPrintable(where));
            QVERIFY2(!info.Caption.isEmpty() && !info.PreCode.isEmpty() && !info.Format.isEmpty(), qPrintable(where));

            RecordsetPtr row = cfg.OpenRecordsetParams(QStringLiteral("Select * From OrderList Where ID = ?"), {type});
            QVERIFY(row && !row->Eof());
            const QString header = Vb::CStr(row->Value(QStringLiteral("TableName")));
            const QString lines = Vb::CStr(row->Value(QStringLiteral("TableDetail")));
            QCOMPARE(lines, QStringLiteral("Hotel_XFMX"));
            // Rooms and hand tags: their tables are in every account set.
            QVERIFY2(db.TableExists(header), qPrintable(where + QStringLiteral(": ") + header));

            QStringList fields = values(
                cfg, QStringLiteral("Select Code From OrderListField Where ObjID = %1 Order By Row, Col").arg(type));
            for (const QString &f : cmd.fields)
                QVERIFY2(fields.contains(f), qPrintable(where + QStringLiteral(" lacks the header field ") + f));
            QCOMPARE(fields.removeDuplicates(), 0);

            // Goods lines carry line columns; the place rows of opening and reserving place
            // columns; the left list (and the rows moved between it and the line grid) bills.
            const QStringList placeCols = columnsOf(db, QStringLiteral("v_Hotel"));
            if (cmd.leftList) {
                const QStringList leftKeys = laidOutKeys(info.RelGridType);
                QVERIFY2(leftKeys.contains(QStringLiteral("ID")) && leftKeys.contains(QStringLiteral("BillCode")),
                         qPrintable(where + QStringLiteral(": left list")));
                for (const QString &k : leftKeys)
                    QVERIFY2(placeCols.contains(k.toLower()), qPrintable(where + QStringLiteral(": left list key ") + k));
            }
            if (cmd.lines) {
                const QStringList childKeys = laidOutKeys(info.ChildGridType);
                QVERIFY2(!childKeys.isEmpty(), qPrintable(where + QStringLiteral(": line grid")));
                const QStringList childCols =
                    info.ChildGridType == 2104 || info.ChildGridType == 2113 ? lineCols : placeCols;
                for (const QString &k : childKeys)
                    QVERIFY2(childCols.contains(k.toLower()), qPrintable(where + QStringLiteral(": line key ") + k));
            }
            if (cmd.id == 1164 || cmd.id == 1166 || cmd.id == 1180)
                QCOMPARE(info.ChildGridType, 2104);
            if (cmd.id == 1194)  // the fee lines of an expense
                QCOMPARE(info.ChildGridType, 2113);
        }
    }

    // The board's bill-line grid lays out with the line columns and fills from a guest
    // bill's lines; the reservation list has its tick column and the reservation columns.
    void boardListsLayOut_data() { TestDb::AddKinds(); }
    void boardListsLayOut()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        loadProfile();
        DbAdo &db = *gDbAdo;

        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, MtlType, Amount, "
                              "OriginPrice, CJPrice, Price, SumP) Values (1, 'KD1', 1, 'FW01', '足底按摩', 1, 2, 68, 68, "
                              "68, 136)"));
        FlexGrid lines;
        lines.SetName(QStringLiteral("grdProp"));
        InitGridByType(lines, 2104, true, 0);
        for (const char *key : {"CLCode", "CLName", "Amount", "CJPrice", "SumP", "XFDate", "CodeEx", "StopJS"})
            QVERIFY2(lines.ColIndex(QLatin1String(key)) > 0, key);
        const QStringList lineCols = columnsOf(db, QStringLiteral("Hotel_XFMX"));
        for (int c = lines.FixedCols(); c < lines.Cols(); ++c)
            QVERIFY2(lineCols.contains(lines.ColKey(c).toLower()), qPrintable(lines.ColKey(c)));
        LoadGridBySQL(lines, db, QStringLiteral("Select * From Hotel_XFMX Where  BillCode='KD1'"));
        QCOMPARE(lines.Rows() - lines.FixedRows(), 1);
        QCOMPARE(lines.TextMatrix(lines.FixedRows(), lines.ColIndex(QStringLiteral("CLName"))),
                 QStringLiteral("足底按摩"));

        const QStringList pick = laidOutKeys(2110);
        QVERIFY(pick.contains(QStringLiteral("IsSel")));
        QVERIFY(pick.contains(QStringLiteral("BillCode")));
        const QStringList orderCols = columnsOf(db, QStringLiteral("Hotel_Order"));
        for (const QString &k : pick)
            if (k != QLatin1String("IsSel"))
                QVERIFY2(orderCols.contains(k.toLower()), qPrintable(k));
    }

    // The profile names the board's place list and group table, and its report index leads
    // to the past-handovers report, whose query runs on the account set with the columns
    // its grid type lays out.
    void profileAndHandoverReport_data() { TestDb::AddKinds(); }
    void profileAndHandoverReport()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        loadProfile();
        DbAdo &cfg = *gDbSys;
        DbAdo &db = *gDbAdo;
        QVERIFY(db.TableExists(gSoftParm().TableName) || db.ViewExists(gSoftParm().TableName));
        QVERIFY(db.TableExists(gSoftParm().TableGroup));
        QVERIFY(!values(db, QStringLiteral("Select ID From ") + gSoftParm().TableGroup).isEmpty());
        QVERIFY(!values(db, QStringLiteral("Select ID From ") + gSoftParm().TableName).isEmpty());

        const QStringList roots = gSoftParm().RptStrIndex.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QVERIFY(!roots.isEmpty());
        for (const QString &id : roots)
            QCOMPARE(values(cfg, QStringLiteral("Select ID From AnlyList Where ID = ") + QString::number(id.toInt())),
                     QStringList(id));
        RecordsetPtr a = cfg.OpenRecordset(QStringLiteral("Select * From AnlyList Where ID = 2739"));
        QVERIFY(a && !a->Eof());
        QVERIFY(roots.contains(Vb::CStr(a->Value(QStringLiteral("ParentID")))));
        const int gridType = Vb::CInt(a->Value(QStringLiteral("GridType")));
        const QString sql = Vb::CStr(a->Value(QStringLiteral("SqlQuery")));

        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BeginDate, BillDate, JBMan, BillMan, JJMoney) Values "
                              "(1, '2024-03-10 08:00:00', '2024-03-10 20:00:00', 'Admin', '甲', 100)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BeginDate, BillDate, JBMan, BillMan, JJMoney) Values "
                              "(2, '2024-03-10 20:00:00', '2024-03-11 08:00:00', '甲', 'Admin', 50)"));
        FlexGrid g;
        g.SetName(QStringLiteral("grdReport"));
        InitGridByType(g, gridType, true, 0);
        for (const char *key : {"BeginDate", "BillDate", "JBMan", "BillMan", "JJMoney", "SJMoney"})
            QVERIFY2(g.ColIndex(QLatin1String(key)) > 0, key);
        LoadGridBySQL(g, db, sql);
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        // Newest handover first.
        QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("JBMan"))), QStringLiteral("甲"));
    }

    // Colours of the states a place takes, the guest dictionaries of the headers, idle
    // technicians, a rate type, and a right for each front-desk command.
    void accountSetRows_data() { TestDb::AddKinds(); }
    void accountSetRows()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *gDbAdo;
        for (int state = 0; state <= 6; ++state)
            QVERIFY2(values(db, QStringLiteral("Select ID From Sys_Color Where ObjID=27 And ID=%1").arg(state)).size() == 1,
                     qPrintable(QString::number(state)));

        const QStringList modes = texts(CmbListFor(QStringLiteral("SKMode")).items);
        QVERIFY(modes.contains(QStringLiteral("现金")));
        QVERIFY(modes.contains(QStringLiteral("储值卡扣除")));
        QVERIFY(modes.contains(QStringLiteral("挂账")));
        for (const char *field : {"Sex", "CusGrade", "CusSource", "IDClass"})
            QVERIFY2(CmbListFor(QLatin1String(field)).items.size() >= 2, field);

        QVERIFY(values(db, QStringLiteral("Select Code From YL_JS Where JSState='闲'")).size() >= 2);
        QVERIFY(!values(db, QStringLiteral("Select ID From YL_RateList")).isEmpty());

        for (int id : {1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1170, 1171, 1172, 1173, 1174, 1176, 1177,
                       1178, 1179, 1180, 1181, 1190, 1194, 1195, 1200, 1201})
            QVERIFY2(values(db, QStringLiteral("Select ID From Sys_Roles Where Code='%1'").arg(id)).size() == 1,
                     qPrintable(QString::number(id)));
    }

    // A new account set opens with a readable pair for every state a tile can take, each
    // the pair its row holds (9: the object background of the settings), and a settings
    // row for each.
    void everyStateColour_data() { TestDb::AddKinds(); }
    void everyStateColour()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        loadProfile();
        QVERIFY(gSoftParm().ColorObjID != 0);
        InitGridColorDispFromDB();
        for (int state = kColorMinState; state <= kColorMaxState; ++state) {
            const QString where = QString::number(state);
            RecordsetPtr rs = gDbAdo->OpenRecordsetParams(
                QStringLiteral("Select ForeColor, BackColor From Sys_Color Where ObjID=? And ID=?"),
                {gSoftParm().ColorObjID, state});
            QVERIFY2(rs && !rs->Eof(), qPrintable(where));
            // Readable as painted: a system colour (9) is the palette's, not near black.
            QVERIFY2(FlexGridView::ColorFromBGR(gForeColor(state)) != FlexGridView::ColorFromBGR(gBackColor(state)),
                     qPrintable(where));
            QCOMPARE(gForeColor(state), qint64(Vb::Val(Vb::CStr(rs->Value(0)))));
            if (state != 9)
                QCOMPARE(gBackColor(state), qint64(Vb::Val(Vb::CStr(rs->Value(1)))));
        }
        QCOMPARE(gBackColor(9), kSysWindowBackColor);
        QCOMPARE(FlexGridView::ColorFromBGR(gBackColor(9)), QApplication::palette().color(QPalette::Base));
    }

    // A new set takes its goods from the goods template: there the goods a front desk sells
    // by the clock and by the room are found by code as the bill window's goods tree finds
    // them, with their kind; the warehouse the shipped settings name is a warehouse of the
    // set; rooms charged by the hour and by a rate type of the set are among the places, and
    // entertainment rooms for room lines.
    void goodsWarehouseAndPlaces_data() { TestDb::AddKinds(); }
    void goodsWarehouseAndPlaces()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *gDbAdo;
        QString error;
        QVERIFY2(ImportGoodsLibrary(db, qEnvironmentVariable("SPADESK_DATA_DIR") + QStringLiteral("/zqDBMtl.sys"), nullptr,
                                    &error),
                 qPrintable(error));
        for (int type : {1, 2}) {
            const QStringList codes = values(db, QStringLiteral("Select Code From Pub_CJB Where MtlType=%1 Order By Code").arg(type));
            QVERIFY2(!codes.isEmpty(), qPrintable(QString::number(type)));
            for (const QString &code : codes) {
                clsMtlPtr m = GetMtlFromDBByCode(code, 2, QStringLiteral("Code"), &db);
                QVERIFY2(m && m->Code == code, qPrintable(code));
                QCOMPARE(m->MtlType, type);
                QVERIFY2(m->OriginPrice() > 0, qPrintable(code));
            }
        }

        // The settings an installation starts with, read as the program reads its own.
        SetIniFile(TestDb::SourceDbFolder() + QStringLiteral("/../install/Config.ini"));
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\") + AppInfo::ProgramFileName(), QStringLiteral("Postion"),
                    QStringLiteral("Setting"));
        const QString warehouse = ReadSetting(QStringLiteral("DftCK"), QString()).toString();
        ResetRegState();
        QVERIFY(!warehouse.isEmpty());
        QCOMPARE(values(db, QStringLiteral("Select ID From JXC_CK Where Name='%1'").arg(warehouse)).size(), 1);

        const QStringList rates = values(db, QStringLiteral("Select ID From YL_RateList"));
        QVERIFY(rates.size() >= 2);
        QVERIFY(!values(db, QStringLiteral("Select Code From Hotel Where HourJF=1 And RateType=0")).isEmpty());
        const QStringList rated = values(db, QStringLiteral("Select RateType From Hotel Where RateType<>0"));
        QVERIFY(!rated.isEmpty());
        for (const QString &r : rated)
            QVERIFY2(rates.contains(r), qPrintable(r));
        QVERIFY(!values(db, QStringLiteral("Select Code From V_YL_Hotel Where RateType<>0")).isEmpty());
        QVERIFY(!values(db, QStringLiteral("Select Code From V_YL_Hotel Where HourJF=1 And RateType=0")).isEmpty());
    }

    // The board's first page lists the hand tags of YL_SP in group order, as places that are
    // not rooms, counts them in its totals and reloads when another till changes one; an open
    // bill on a tag is deleted in the tags' table.
    void handTagPage_data() { TestDb::AddKinds(); }
    void handTagPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        loadBoardProfile();
        DbAdo &db = *gDbAdo;
        QVERIFY(db.ExecuteSql("Update YL_SP Set State=4 Where Code='B02'"));
        const QStringList tags = values(db, QStringLiteral("Select S.Code From YL_SP S, YL_SPGroup G Where G.ID=S.ObjID "
                                                           "Order By G.OrderNo, S.OrderNo"));
        QVERIFY(tags.size() >= 2);
        frmHotel w;
        QCOMPARE(w.mcurPage, 0);
        QVERIFY2(w.Board(0).LastError().isEmpty(), qPrintable(w.Board(0).LastError()));
        QStringList shown;
        for (const clsHotelPtr &h : w.Board(0).Places()) {
            shown << h->Code;
            QCOMPARE(h->IsHotel, 0);
        }
        QCOMPARE(shown, tags);
        QVERIFY(!w.Board(0).FindByCode(QStringLiteral("101")));
        // The tag under repair counts only in the total.
        QVERIFY2(w.TotalText().startsWith(QStringLiteral("房间总数:%1\n当前可供:%2\n").arg(tags.size()).arg(tags.size() - 1)),
                 qPrintable(w.TotalText()));

        // Another till cleans a hand tag: the auto refresh notices it on this page.
        QVERIFY(!w.AutoRefresh());
        QVERIFY(db.ExecuteSql("Update YL_SP Set State=3 Where Code='B02'"));
        QVERIFY(w.AutoRefresh());
        QCOMPARE(w.Board(0).FindByCode(QStringLiteral("B02"))->State, 3);
        QVERIFY2(w.TotalText().contains(QStringLiteral("当前清理:1")), qPrintable(w.TotalText()));

        // An open bill on a hand tag, with a second tag linked to it, is deleted in the tags'
        // table: both tags come free.
        const QString a01 = values(db, QStringLiteral("Select ID From YL_SP Where Code='A01'")).value(0);
        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (1, 'SP1', 'A01', '正在消费')"));
        QVERIFY(db.ExecuteSql("Update YL_SP Set State=1, BillCode='SP1' Where Code='A01'"));
        QVERIFY(db.ExecuteSqlParams("Update YL_SP Set ParentID=?, ParentCode='A01' Where Code='A02'", {a01.toInt()}));
        QVERIFY(w.AutoRefresh());
        const clsHotelPtr tag = w.Board(0).FindByCode(QStringLiteral("A01"));
        QVERIFY(tag && tag->State == 1 && tag->BillCode == QStringLiteral("SP1"));
        QString error;
        QVERIFY2(DeleteHotelBill(db, *tag, QString(), &error, QStringLiteral("YL_SP")), qPrintable(error));
        QCOMPARE(values(db, QStringLiteral("Select State From YL_SP Where Code='A01' And BillCode Is Null")), QStringList{"0"});
        QCOMPARE(values(db, QStringLiteral("Select ParentID From YL_SP Where Code='A02'")), QStringList{"0"});
        QVERIFY(values(db, QStringLiteral("Select ID From Hotel_BKKD Where BillCode='SP1'")).isEmpty());
    }

    // Widths dragged in the bill-line grid of one page are stored with its grid type when
    // the board closes and lay out both pages at the next start; the undragged page's old
    // widths do not overwrite them, and a board closed without a drag stores nothing.
    void lineWidthsSurviveAReopen_data() { TestDb::AddKinds(); }
    void lineWidthsSurviveAReopen()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        loadBoardProfile();
        auto storedWidth = [] {
            return values(*gDbSys, QStringLiteral("Select Width From GridDisp Where GridType=2104 And Key='CLName'")).value(0);
        };
        const QString before = storedWidth();
        int dragged = 0;
        {
            frmHotel w;
            FlexGrid *g = w.LineGrid(0);
            const int c = g->ColIndex(QStringLiteral("CLName"));
            QVERIFY(c > 0);
            dragged = g->ColWidth(c) + 777;
            g->SetColWidth(c, dragged);
            emit g->AfterUserResize(-1, c);
        }
        QCOMPARE(storedWidth(), QString::number(dragged));
        // The next start reads the grid types afresh.
        gGridDispCol.Clear();
        InitGridDispFromDB();
        {
            frmHotel w;
            for (int page : {0, 1}) {
                FlexGrid *g = w.LineGrid(page);
                QCOMPARE(g->ColWidth(g->ColIndex(QStringLiteral("CLName"))), dragged);
            }
            FlexGrid *g = w.LineGrid(1);
            g->SetColWidth(g->ColIndex(QStringLiteral("CLName")), 100);  // set, not dragged
        }
        QCOMPARE(storedWidth(), QString::number(dragged));
        QVERIFY(before != storedWidth());
    }
};

SPADESK_TEST_MAIN(TestFrontdeskMeta)
} // namespace tst_frontdeskmeta
#include "tst_frontdeskmeta.moc"
