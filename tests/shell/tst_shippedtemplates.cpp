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
#include <QTemporaryDir>
#include <QtTest>

namespace tst_shippedtemplates
{
using namespace ShippedPrint;

class TestShippedTemplates : public QObject
{
    Q_OBJECT
private slots:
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
        RecordsetPtr types = gDbSys->OpenRecordset(QString::fromLatin1(kRecordTemplatesSql));
        QVERIFY(types);
        for (; !types->Eof(); types->MoveNext()) {
            const int gridType = Vb::CInt(types->Value(QStringLiteral("ID")));
            const QString path = templatePath(types->Fields("ParentPath").Text(), types->Fields("FileName").Text());
            expected.insert(path);
            bool ran = false;
            SetInputDialogRunner([&](dlgInputEx &dlg) {
                ran = true;
                dlg.Ctl().ChooseReportFile(types->Fields("FileName").Text());
                dlg.RunCommand(QStringLiteral("printdirect"));
                dlg.RunCommand(QStringLiteral("Cancel"));
            });
            RecordFormRequest r;
            r.operType = 2;
            r.gridType = gridType;
            r.table = types->Fields("TableName").Text();
            ObjectAddEdit(r);
            SetInputDialogRunner(nullptr);
            QVERIFY2(ran, qPrintable(path));
            QVERIFY2(printed().contains(path), qPrintable(path + QStringLiteral(": ") + env.msg.LastText()));
        }

        const QStringList unknown = unknownNames();
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
        for (auto it = printed().cbegin(); it != printed().cend(); ++it)
            QVERIFY2(!it.value().startsWith(QStringLiteral("not ")), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        QVERIFY(!expected.isEmpty());
    }
};

SPADESK_TEST_MAIN(TestShippedTemplates)
} // namespace tst_shippedtemplates
#include "tst_shippedtemplates.moc"
