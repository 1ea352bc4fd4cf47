// The generic input dialog's controller on both engines, for a record's files and print:
// the folder of its files, an attached file opened with the desktop or kept in the database
// with the record, the report template remembered per document type, and printing the
// record with its detail rows.

#include "FormHosts.h"
#include "InputExController.h"
#include "InputExFixture.h"
#include "Launcher.h"
#include "MsgService.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgInputEx.h"
#include "mdlAttach.h"
#include "mdlDbConn.h"
#include "mdlParmSet.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace tst_inputex_files
{
using namespace InputExTest;

class TestInputExFiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        gUserName = QStringLiteral("张三");
    }
    void recordFolderPath();
    void attachedFileOpens();
    void reportTemplatePerType_data() { TestDb::AddKinds(); }
    void reportTemplatePerType();
    void printPath_data() { TestDb::AddKinds(); }
    void printPath();
    void attachedFileStoredWithRecord_data() { TestDb::AddKinds(); }
    void attachedFileStoredWithRecord();
};

// The folder of a record's files is the definition's parent path and the parent's code,
// joined as folders (a parent path written with "\\" included), never one name with a
// backslash in it.
void TestInputExFiles::recordFolderPath()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ParentPath='合同\\附件' Where ID=9001"));
    QVERIFY(db.ExecuteSql("Insert Into T_Doc (ID, Code, Name) Values (1, 'HT7', '一号')"));
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9001, 0, nullptr, {}, QString(), db.OpenRecordset("Select * From T_Doc Where ID=1 Order By ID"));
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    QCOMPARE(c.GetRelPath(), QStringLiteral("合同/附件/HT7"));
    Host h2;
    InputExController top(allowAll());
    top.Init(2, 9001, 0);
    QVERIFY(top.Load(&h2.w, &h2.w, h2.remarks));
    QCOMPARE(top.GetRelPath(), QStringLiteral("合同/附件"));
}

// "查看" beside a file field opens the attached file with the desktop (under the shared
// folder when it is in use); a file that is not there is said so. No list definition is
// asked for or written on the way.
void TestInputExFiles::attachedFileOpens()
{
    TESTDB_OPEN(tdb, TestDb::Local);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(gDbSys->ExecuteSql(
        "INSERT INTO DBTblField (ID, ObjID, Code, Title, Style, Row, Col, RowCount, ColCount, HasButton, DataType, "
        "DataFormat, IsLocked, \"NotNull\", OrderNo) VALUES (91, 9001, 'FilePath', '附件', 0, 3, 2, 1, 1, 1, 0, 0, 0, 0, 91)"));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ParentPath='合同' Where ID=9001"));
    const int definitions = count(db, "Select Count(*) From Pub_TypeList");
    QDir().mkpath(tdb.Path("docs"));
    QDir().mkpath(tdb.Path("share/合同"));
    for (const QString &path : {tdb.Path("docs/a.txt"), tdb.Path("share/合同/b.txt")}) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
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

    setText(c, "FilePath", tdb.Path("docs/a.txt"));
    c.Click(*view);
    QCOMPARE(Launcher::RecordedCalls(), QStringList{"open " + tdb.Path("docs/a.txt")});
    QVERIFY(msgs.calls.isEmpty());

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
    QCOMPARE(msgs.calls.size(), 1);
    QCOMPARE(count(db, "Select Count(*) From Pub_TypeList"), definitions);
    Launcher::SetRecording(false);
    ResetParmSet();
}

// The report template chosen for a document type is remembered for that type: its dialogs
// open with it, another type keeps its own; without offered templates the definition's own
// file is used, and a remembered position past the list is its last template.
void TestInputExFiles::reportTemplatePerType()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    QVERIFY(makeDetailDocument(db));
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set RptFileName='测试单.tab' Where ID In (9001, 4048)"));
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
        c.ChooseReportFile(QStringLiteral("B.tab"));
        QCOMPARE(c.ReportFile, QStringLiteral("B.tab"));
    }
    QCOMPARE(fileOf(9001), QStringLiteral("B.tab"));
    QCOMPARE(fileOf(4048), QStringLiteral("P.tab"));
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
    files->setCurrentIndex(files->findText(QStringLiteral("B.tab")));
    QCOMPARE(ReadSetting(QStringLiteral("dlgInputExcmbFile9001"), -1).toInt(), 1);
}

// Printing a record: the company information as parameters, the template under the report
// folder and the type's folder; the record as main and detail without a detail grid, its
// detail rows with one; a refused right, a missing template and an unfinished project
// settlement print nothing.
void TestInputExFiles::printPath()
{
    QFETCH(int, kind);
    TESTDB_OPEN(tdb, kind);
    DbAdo &db = *tdb.Db();
    RecordingMsgService msgs;
    QVERIFY(makeDetailDocument(db));
    gRun().DftPathRpt = tdb.Path("Report");
    QDir().mkpath(tdb.Path("Report/单据"));
    for (const QString &f : {QStringLiteral("Report/单据/测试单.tab"), QStringLiteral("Report/单据/工程项目财务结算单.tab")}) {
        QFile out(tdb.Path(f));
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    QVERIFY(gDbSys->ExecuteSql("Update DBTblList Set ParentPath='单据', RptFileName='C:\\old\\测试单.xls' Where ID In (9001, 4048)"));
    QVERIFY(db.ExecuteSql("Insert Into Sys_Info (ID, Code, Name, Cont) Values (99901, 'TestCorp', '公司', '甲公司')"));
    QVERIFY(db.ExecuteSql("Insert Into T_Doc (ID, Code, Name) Values (5, 'D5', '五号')"));
    QVERIFY(db.ExecuteSql("Insert Into T_DocD (ID, PID, CLCode, Amount) Values (1, 5, 'G1', 2)"));
    QVERIFY(db.ExecuteSql("Insert Into T_DocD (ID, PID, CLCode, Amount) Values (2, 5, 'G2', 3)"));
    QVERIFY(db.ExecuteSql("Insert Into T_DocD (ID, PID, CLCode, Amount) Values (3, 6, 'G3', 4)"));

    struct Printed
    {
        QString path, mainCode, detailCodes;
        QMap<QString, QString> parms;
        int openType = -1, direct = -1;
    };
    QList<Printed> printed;
    gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                      const QMap<QString, QString> &parms, int openType, int direct) {
        Printed p{path, main.Value(QStringLiteral("Code")).toString(), QString(), parms, openType, direct};
        QStringList codes;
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
    QVERIFY(asked.contains({1201, 7}));

    // Without a detail grid the record is both main and detail.
    Host h2;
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
    QVERIFY(settle.ProcPrintPreview(1, 0));
    QCOMPARE(printed.size(), 3);

    // A missing template is named; a refused print right prints nothing.
    QVERIFY(QFile::remove(tdb.Path("Report/单据/测试单.tab")));
    QVERIFY(!c.ProcPrintPreview(0, 0));
    QCOMPARE(msgs.LastText(), QStringLiteral("报表文件[") + tdb.Path("Report/单据/测试单.tab")
                                  + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    InputExServices refusing = allowAll();
    refusing.checkPermDenied = [](int, int oper) { return oper == 7; };
    Host h4;
    InputExController refused(refusing);
    refused.Init(3, 4048, 0, nullptr, db.OpenRecordset("Select * From T_Doc Where ID=5"));
    QVERIFY(refused.Load(&h4.w, &h4.w, h4.remarks));
    msgs.Clear();
    QVERIFY(!refused.ProcPrintPreview(1, 0));
    QVERIFY(msgs.calls.isEmpty());
    QCOMPARE(printed.size(), 3);

    // The report settings start the missing template on the design page.
    QVERIFY(c.ProcPrintPreview(1, 0));
    QVERIFY(msgs.calls.isEmpty());
    QCOMPARE(printed.size(), 4);
    QCOMPARE(printed[3].openType, 1);
}

// With files kept in the database ("FileSaveToDB" 1) on a server account set, the attached
// file's bytes are saved with the record and written back when the file is gone; a local
// account set keeps its files on disk only.
void TestInputExFiles::attachedFileStoredWithRecord()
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
    QByteArray bytes(3000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    gParmSet().FileSaveToDB = 1;
    Host h;
    InputExController c(allowAll());
    c.Init(2, 9003, 0);
    QVERIFY(c.Load(&h.w, &h.w, h.remarks));
    setText(c, "FilePath", path);
    c.mstrFileName = path;
    QVERIFY(c.SaveData(false));
    RecordsetPtr rs = db.OpenRecordset("Select * From T_File");
    QVERIFY(rs && rs->RecordCount() == 1);
    const bool server = kind == TestDb::Server;
    QCOMPARE(rs->Value(QStringLiteral("ContB")).toByteArray(), server ? bytes : QByteArray());
    const int id = rs->Value(QStringLiteral("ID")).toInt();

    QVERIFY(QFile::remove(path));
    Launcher::SetRecording(true);
    Launcher::ClearRecorded();
    const QString opened = OpenAttachFileEx(AttachedFile{path, QString(), id, QString(), QString()}, QStringLiteral("T_File"), &db);
    Launcher::SetRecording(false);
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

SPADESK_TEST_MAIN(TestInputExFiles)
} // namespace tst_inputex_files
#include "tst_inputex_files.moc"
