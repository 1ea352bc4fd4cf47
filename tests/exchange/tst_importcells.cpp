// The table import's number cells, on each engine: read by the rule of typed numbers, grouped
// and full-width digits read right, and a text that is no number in range keeps its row out
// with its row and column named. Writing rows: tst_importwriter.cpp.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "ImportWriterTest.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "TestDb.h"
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

using namespace ImportWriterTest;

class TestImportCells : public QObject
{
    Q_OBJECT
private slots:

    // A number cell reads by the rule of typed numbers: grouped and full-width digits read
    // right; a text that is no number in range keeps its row out, and the summary names the
    // row and the column, instead of storing 0 or its leading digits.
    void numberCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QVariant>("stored");  // invalid: the row is refused
        for (const auto &engine : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}}) {
            const char *name = engine.first;
            const int kind = engine.second;
            if (!TestDb::KindWanted(kind))
                continue;
            auto row = [&](const char *what, const QString &cell, const QVariant &stored) {
                QTest::addRow("%s %s", name, what) << kind << cell << stored;
            };
            row("plain", "15.5", 15.5);
            row("grouped", "1,234.5", 1234.5);
            row("full-width", QStringLiteral("１２"), 12.0);
            row("letters", "abc", QVariant());
            row("nan", "nan", QVariant());
            row("leading digits", "12abc", QVariant());
            row("huge", "1e308", QVariant());
            row("huge negative", "-1e308", QVariant());
            row("bad groups", "1,23", QVariant());
        }
    }
    void numberCells()
    {
        QFETCH(int, kind);
        QFETCH(QString, cell);
        QFETCH(QVariant, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        FlexGrid g;
        FillImportGrid(g, {{"N1", "1"}, {"N2", cell}, {"N3", "3"}}, {}, {"编码", "数量"});
        g.SetColKey(1, "Code");
        g.SetColKey(2, "Qty");
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), {});
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.saved, stored.isValid() ? 3 : 2);
        QCOMPARE(r.refused, stored.isValid() ? 0 : 1);
        QCOMPARE(count(db, "Code='N2'"), stored.isValid() ? 1 : 0);
        if (stored.isValid()) {
            const RecordsetPtr rs = db.OpenRecordset("Select Qty From T_Imp Where Code='N2'");
            QCOMPARE(rs->Value(0).toDouble(), stored.toDouble());
        } else {
            QCOMPARE(r.problems.size(), 1);
            QVERIFY2(r.problems.first().startsWith(QStringLiteral("第2行 数量：")), qPrintable(r.problems.first()));
            QVERIFY(ImportSummary(r).contains(r.problems.first()));
        }
    }
};

QTEST_MAIN(TestImportCells)
#include "tst_importcells.moc"
