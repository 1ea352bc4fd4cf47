// Every template shipped for a record form filled by the form's own print, on both engines:
// each document type's templates printed from its form. The program logs every field or
// parameter a template names that its job does not supply (such a cell prints empty); the
// log must stay clean and every template must have printed to PDF.

#include "DbAdo.h"
#include "ShippedPrintFixture.h"
#include "FormHosts.h"
#include "InputExController.h"
#include "MsgService.h"
#include "PdfText.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "Wiring.h"
#include "WindowOpeners.h"
#include "clsOrder.h"
#include "dlgFindOrder.h"
#include "dlgInputEx.h"
#include "dlgOrder.h"
#include "frmPreview.h"
#include "mdlDbSys.h"
#include "mdlDoc.h"
#include "HotelSettle.h"
#include "clsHotel.h"
#include "dlgHotelJBGL.h"
#include "mdlGrid.h"
#include "mdlSettle.h"
#include "mdlShift.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_shippedtemplates
{
using namespace ShippedPrint;

// Drives the record forms without a user: a dialog runner takes the place of the open form, picks
// a template, prints it directly and cancels. Each test opens a database of the wanted engine,
// starts the program in a temporary folder, installs the runner and calls ObjectAddEdit. What was
// printed is then read from printed(), which maps a template's path to its text. One test walks
// the templates on offer, the other prints a stored record and looks for a caption with its value.
class TestShippedTemplates : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well, so the second engine starts from Reset like
    // the first.
    void init() { Reset(); }

    void everyTemplateResolves_data() { TestDb::AddKinds(); }
    void everyTemplateResolves()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        QVERIFY(db.ExecuteSql("Update Sys_Info Set Cont = '海天浴场' Where Code = 'CorpName'"));

        // Record forms: every template offered for every document type.
        QSet<QString> expected;
        // One result row is one template of one document type, so a type with several templates
        // has its form opened once for each.
        RecordsetPtr types = gDbSys->OpenRecordset(QString::fromLatin1(kRecordTemplatesSql));
        QVERIFY(types);
        for (; !types->Eof(); types->MoveNext()) {
            const int gridType = Vb::CInt(types->Value(QStringLiteral("ID")));
            const QString path = templatePath(types->Fields("ParentPath").Text(), types->Fields("FileName").Text());
            expected.insert(path);
            bool ran = false;
            // Installed before ObjectAddEdit, which runs it in place of the dialog. It captures
            // this pass's locals by reference, so it is taken out again before they go out of
            // scope.
            SetInputDialogRunner([&](dlgInputEx &dlg) {
                ran = true;
                dlg.Ctl().ChooseReportFile(types->Fields("FileName").Text());
                dlg.RunCommand(QStringLiteral("printdirect"));
                dlg.RunCommand(QStringLiteral("Cancel"));
            });
            RecordFormRequest r;
            // No grid is handed over here, so the form opens without a listed record; the test
            // below passes 3 together with a grid.
            r.operType = 2;
            r.gridType = gridType;
            r.table = types->Fields("TableName").Text();
            ObjectAddEdit(r);
            SetInputDialogRunner(nullptr);
            // Tells a form that never opened from one that opened but did not print; the next
            // check covers the second case and adds the last message shown.
            QVERIFY2(ran, qPrintable(path));
            QVERIFY2(printed().contains(path), qPrintable(path + QStringLiteral(": ") + env.msg.LastText()));
        }

        // Read once after the loop, so a failure lists the names from all templates together, one
        // to a line.
        const QStringList unknown = unknownNames();
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
        // A text beginning with "not " stands for a template that failed, and the message gives
        // its path and that text.
        for (auto it = printed().cbegin(); it != printed().cend(); ++it)
            QVERIFY2(!it.value().startsWith(QStringLiteral("not ")), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        // With no rows the loop would be skipped and the checks above would pass on nothing; an
        // empty list has to fail.
        QVERIFY(!expected.isEmpty());
    }

    // A record printed from its form shows the name its form shows for a code of a list
    // (the goods' 类别, an employee's 在职状态), not the stored code.
    void recordPrintsWhatItsListsShow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gridType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("shown");
        // The rows are built by hand because each engine is crossed with three records: with both
        // engines wanted that makes six rows.
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            // Every insert uses ID 5, the ID that the list in the test names as its current
            // record.
            QTest::addRow("goods 类别 0 %s", engine) << kind << 4 << "Pub_CJB"
                                                   << "Insert Into Pub_CJB (ID, Code, Name, MtlType) Values (5, 'G5', '毛巾', 0)"
                                                   << "类别：一般商品类";
            // A second code of the same list: a form that printed one fixed name for whatever code
            // would pass one of the two rows and fail the other.
            QTest::addRow("goods 类别 3 %s", engine) << kind << 4 << "Pub_CJB"
                                                   << "Insert Into Pub_CJB (ID, Code, Name, MtlType) Values (5, 'G5', '果盘', 3)"
                                                   << "类别：菜品类(经营性)";
            QTest::addRow("employee 在职状态 %s", engine)
                << kind << 7001 << "RS_Employee"
                << "Insert Into RS_Employee (ID, Code, Name, ZZState) Values (5, 'E5', '小王', 1)" << "在职状态：离职";
        }
    }
    void recordPrintsWhatItsListsShow()
    {
        QFETCH(int, kind);
        QFETCH(int, gridType);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(QString, shown);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(startProgram(dir));
        QVERIFY(env.Db()->ExecuteSql(insert));
        // The first template by OrderNo is used. A type without one gives an empty result through
        // the inner join, which the next check catches before a field is read.
        RecordsetPtr offered = gDbSys->OpenRecordsetParams(
            QStringLiteral("Select L.ParentPath, R.FileName From DBTblList As L Inner Join DBTblDftRpt As R On R.ObjID = L.ID"
                           " Where L.ID = ? Order By R.OrderNo"),
            {gridType});
        QVERIFY(offered && !offered->Eof());
        const QString file = offered->Fields("FileName").Text();
        const QString path = templatePath(offered->Fields("ParentPath").Text(), file);
        SetInputDialogRunner([&](dlgInputEx &dlg) {
            dlg.Ctl().ChooseReportFile(file);
            dlg.RunCommand(QStringLiteral("printdirect"));
            dlg.RunCommand(QStringLiteral("Cancel"));
        });
        // A small list for the form to take its record from: row 0 is the heading and row 1 holds
        // ID 5, made current by SetRow. The Code cell stays blank.
        FlexGrid list;
        list.SetCols(3);
        list.SetRows(2);
        list.SetColKey(1, QStringLiteral("ID"));
        list.SetColKey(2, QStringLiteral("Code"));
        list.SetTextMatrix(1, 1, QStringLiteral("5"));
        list.SetRow(1);
        RecordFormRequest r;
        r.operType = 3;
        r.gridType = gridType;
        r.table = table;
        r.grid = &list;
        ObjectAddEdit(r);
        SetInputDialogRunner(nullptr);
        QVERIFY2(printed().contains(path), qPrintable(path + QStringLiteral(": ") + env.msg.LastText()));
        // Caption and value stand side by side: the text read without the blanks between.
        QString text = printed().value(path);
        // Only blanks and tabs go, line breaks stay, so caption and value must share a line: "类别：
        // 一般商品类" becomes "类别：一般商品类". A failure shows the text as it was before.
        text.remove(QRegularExpression(QStringLiteral("[ \\t]+")));
        QVERIFY2(text.contains(shown), qPrintable(printed().value(path)));
    }
};

SPADESK_TEST_MAIN(TestShippedTemplates)
} // namespace tst_shippedtemplates
#include "tst_shippedtemplates.moc"
