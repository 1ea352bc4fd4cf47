// Two workstations importing into one table at once, on both engines: each keeps all of its
// rows. Writing rows: tst_importwriter.cpp.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "ImportWriterTest.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TillRace.h"
#include "VbRuntime.h"
#include "FieldConv.h"
#include "WindowOpeners.h"
#include "clsExcel.h"
#include "dlgImpData.h"
#include "frmDocument.h"
#include "mdlImpData.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_importraces
{
using namespace ImportWriterTest;

class TestImportRaces : public QObject
{
    Q_OBJECT
private slots:

    // Two workstations import into one table at once: pressed together, and with the first
    // held inside its transaction once it wrote a batch. Every row of both goes in under its
    // own code and a number of its own; none is refused or marked as a duplicate.
    void twoWorkstations_data() { AddRaceRows(); }
    void twoWorkstations()
    {
        QFETCH(int, kind);
        QFETCH(bool, held);
        TESTDB_OPEN(env, kind);
        QVERIFY(makeTables(*env.Db()));
        constexpr int kRows = 250;
        FlexGrid grids[2];
        for (int w = 0; w < 2; ++w) {
            QList<QStringList> rows;
            for (int i = 0; i < kRows; ++i)
                rows << QStringList{QStringLiteral("W%1-%2").arg(w).arg(i), QStringLiteral("n%1").arg(i)};
            fill(grids[w], {"Code", "Name"}, rows);
        }
        ImportWriteResult results[2];
        auto import = [&](DbAdo &c, int w, const std::function<void()> &hold) {
            ImportWriteOptions o;
            o.progress = [&](int, int) { hold(); };
            results[w] = WriteImportRows(c, "T_Imp", grids[w], dataRows(grids[w]), o);
        };
        QVERIFY(RaceOrHold(
            env, held, [&](DbAdo &c, const std::function<void()> &hold) { import(c, 0, hold); },
            [&](DbAdo &c) { import(c, 1, [] {}); }));
        for (const ImportWriteResult &r : results)
            QVERIFY2(r.refusal.isEmpty() && r.saved == kRows && r.refused == 0, qPrintable(ImportSummary(r) + r.refusal));
        QCOMPARE(count(*env.Db()), 2 * kRows);
        QSet<QString> codes;
        QSet<int> ids;
        for (const RecordsetPtr rs = env.Db()->OpenRecordset("Select ID, Code From T_Imp"); rs && !rs->Eof(); rs->MoveNext()) {
            ids << Vb::CLng(rs->Value(0));
            codes << Vb::CStr(rs->Value(1));
        }
        QCOMPARE(ids.size(), 2 * kRows);
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < kRows; ++i)
                QVERIFY(codes.contains(QStringLiteral("W%1-%2").arg(w).arg(i)));
    }
};

SPADESK_TEST_MAIN(TestImportRaces)
} // namespace tst_importraces
#include "tst_importraces.moc"
