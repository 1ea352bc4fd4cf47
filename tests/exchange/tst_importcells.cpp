// The table import's number cells, on each engine: read by the rule of typed numbers, grouped
// and full-width digits read right, and a text that is no number in range keeps its row out
// with its row and column named; its date cells cut to the second, as a number of a date
// style or as text, from a workbook or a CSV file; a date cell that is no date keeps its row out
// with its row, column and cell named. Writing rows: tst_importwriter.cpp.

#include "FileDialogService.h"
#include "FlexGrid.h"
#include "ImportWriter.h"
#include "ImportWriterTest.h"
#include "MsgService.h"
#include "PasswordHash.h"
#include "SeededCases.h"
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

namespace tst_importcells
{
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

    // A time read from a file is cut to the second whatever holds it: a workbook's number of
    // a date style as its text, or a CSV file's text. The last fraction of a second of a year
    // stays in that year.
    void dateCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("stored");
        // The serial number of a moment: days since 1899-12-30 and the part of a day.
        const auto serial = [](QDate d, double seconds) { return double(QDate(1899, 12, 30).daysTo(d)) + seconds / 86400.0; };
        const QDate eve(2026, 12, 31), day(2026, 12, 15);
        for (const auto &engine : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}}) {
            const char *name = engine.first;
            const int kind = engine.second;
            if (!TestDb::KindWanted(kind))
                continue;
            auto row = [&](const char *what, const char *file, const QVariant &cell, const char *stored) {
                QTest::addRow("%s %s", name, what) << kind << QString::fromLatin1(file) << cell << QString::fromLatin1(stored);
            };
            row("workbook number .6 s", "xlsx", serial(day, 36672.6), "2026-12-15 10:11:12");
            row("workbook number .999 s", "xlsx", serial(day, 36672.999), "2026-12-15 10:11:12");
            row("workbook number whole s", "xlsx", serial(day, 36672), "2026-12-15 10:11:12");
            row("workbook number 23:59:59.9 on 31 Dec", "xlsx", serial(eve, 86399.9), "2026-12-31 23:59:59");
            // A text says its fraction: its row is refused (dateCellsThatAreNoDate), not saved
            // as another time.
            row("workbook text .999 s", "xlsx", QStringLiteral("2026-12-15 10:11:12.999"), "");
            row("workbook text 23:59:59.9 on 31 Dec", "xlsx", QStringLiteral("2026-12-31 23:59:59.9"), "");
            row("csv text .6 s", "csv", QStringLiteral("2026-12-15 10:11:12.6"), "");
            row("csv text whole s", "csv", QStringLiteral("2026-12-15 10:11:12"), "2026-12-15 10:11:12");
        }
    }
    void dateCells()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QVariant, cell);
        QFETCH(QString, stored);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("日期.") + file);
        if (file == QLatin1String("xlsx")) {
            clsExcel book;
            QVERIFY(book.NewExcelBook(path));
            book.WriteToCellByColumn(QStringLiteral("编码"), 1, 1, 1);
            book.WriteToCellByColumn(QStringLiteral("日期"), 1, 2, 1);
            book.WriteToCellByColumn(QStringLiteral("D1"), 1, 1, 2);
            book.WriteToCellByColumn(cell, 1, 2, 2);
            book.SetNumberFormat(1, 2, 2, 2, 2, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
            QVERIFY(book.CloseExcel(true));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((QStringLiteral("编码,日期\r\nD1,") + cell.toString() + QStringLiteral("\r\n")).toUtf8());
        }
        QList<QStringList> rows;
        QString why;
        QVERIFY2(ReadImportFile(path, rows, &why), qPrintable(why));
        QCOMPARE(rows.size(), 2);
        FlexGrid g;
        FillImportGrid(g, rows.mid(1), {}, rows.first());
        g.SetColKey(1, "Code");
        g.SetColKey(2, "BDate");
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), {});
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        if (stored.isEmpty()) {
            QCOMPARE(r.saved, 0);
            QVERIFY2(r.problems.size() == 1 && r.problems.first().contains(QStringLiteral("含有毫秒")), qPrintable(r.problems.join(u'\n')));
            return;
        }
        QCOMPARE(r.saved, 1);
        const RecordsetPtr rs = db.OpenRecordset("Select BDate From T_Imp Where Code='D1'");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(Vb::DateText(rs->Value(0).toDateTime()), stored);
        QCOMPARE(rs->Value(0).toDateTime().time().msec(), 0);
    }

    // A date cell that is no date, or a date its column cannot keep, keeps its row out, with
    // or without the default date for empty cells: the summary names the row, the column and
    // the cell, and the rows around it are stored. The row is never stored with its date empty.
    void dateCellsThatAreNoDate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("defaultDate");
        QTest::addColumn<QString>("why");  // what is wrong with the cell, when it is a date
        for (const auto &engine : {std::pair{"sqlite", int(TestDb::Local)}, std::pair{"postgres", int(TestDb::Server)}}) {
            const char *name = engine.first;
            const int kind = engine.second;
            if (!TestDb::KindWanted(kind))
                continue;
            for (const bool dflt : {false, true}) {
                auto row = [&](const char *what, const QString &cell, const QString &why = QString()) {
                    QTest::addRow("%s %s%s", name, what, dflt ? " with the default date" : "") << kind << cell << dflt << why;
                };
                row("impossible day", QStringLiteral("2026-02-30"));
                row("month 13", QStringLiteral("2012-13-45"));
                row("letters", QStringLiteral("abc"));
                row("a number", QStringLiteral("45000"));
                row("year past 9999", QStringLiteral("10026-12-25"));
                row("hour 25", QStringLiteral("2026-05-01 25:00:00"));
                // Kept to the second, it would be saved as another time with nothing said.
                row("milliseconds", QStringLiteral("2026-12-25 10:00:00.123"),
                    QStringLiteral("日期时间【2026-12-25 10:00:00.123】含有毫秒，数据库只保存到秒，不能保存"));
            }
        }
    }
    void dateCellsThatAreNoDate()
    {
        QFETCH(int, kind);
        QFETCH(QString, cell);
        QFETCH(bool, defaultDate);
        QFETCH(QString, why);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        FlexGrid g;
        FillImportGrid(g, {{"D1", "2026-05-01"}, {"D2", cell}, {"D3", ""}}, {}, {"编码", "生日"});
        g.SetColKey(1, "Code");
        g.SetColKey(2, "BDate");
        ImportWriteOptions o;
        o.defaultDate = defaultDate;
        const ImportWriteResult r = WriteImportRows(db, "T_Imp", g, dataRows(g), o);
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.saved, 2);
        QCOMPARE(r.refused, 1);
        QCOMPARE(count(db, "Code='D2'"), 0);
        QCOMPARE(r.problems, QStringList{QStringLiteral("第2行 生日：")
                                         + (why.isEmpty() ? QStringLiteral("“") + cell + QStringLiteral("”不是日期") : why)});
        QVERIFY(ImportSummary(r).contains(r.problems.first()));
        const RecordsetPtr rs = db.OpenRecordset("Select Code, BDate From T_Imp Order By Code");
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(Vb::DateText(rs->Value(1).toDateTime()), QStringLiteral("2026-05-01 00:00:00"));
        rs->MoveNext();
        QCOMPARE(Vb::CStr(rs->Value(0)), QStringLiteral("D3"));
        if (defaultDate)
            QCOMPARE(rs->Value(1).toDateTime().date(), QDate::currentDate());
        else
            QVERIFY(!rs->Value(1).isValid());
    }

    // Over generated date cells (dates real and impossible, times past the clock, fractions,
    // other separators, years of one to five digits, numbers, letters, blanks), imported a few
    // rows at a time: each row is stored with its date as the file's reading gives it (an
    // empty cell null), or refused with its row and its cell named; no row is stored with its
    // date lost, and every row is one or the other.
    void generatedDateCells_data() { TestDb::AddKinds(); }
    void generatedDateCells()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(makeTables(db));
        SeededCases cases(300);
        const QStringList junk{"", " ", "abc", "45000", "0", "-1", "１２", "2026", "2026-05", "12:61", "25:00",
                               "2026-05-01x", "x2026-05-01", "2026--05-01", "十二月", "NaN", "2026-05-01 10:00:00 PM"};
        const QStringList seps{"-", "/", ".", "年"};
        for (int c = 0; c < cases.Count(); ++c) {
            cases.Begin(c);
            QVERIFY(db.ExecuteSql("Delete From T_Imp"));
            QList<QStringList> rows;
            const int n = cases.Int(1, 6);
            for (int r = 0; r < n; ++r) {
                QString cell;
                if (cases.Chance(0.25)) {
                    cell = cases.Pick(junk);
                } else {
                    const int digits = cases.Int(1, 20) == 1 ? cases.Pick(std::vector<int>{1, 2, 3, 5}) : 4;
                    const qint64 year = digits == 5 ? cases.Int(10000, 99999) : cases.Int(digits == 4 ? 1000 : 0, 9999);
                    const QString sep = cases.Pick(seps);
                    cell = QString::number(year).rightJustified(digits, QLatin1Char('0')) + sep
                           + QString::number(cases.Int(0, 13)) + (sep == QLatin1String("年") ? QStringLiteral("月") : sep)
                           + QString::number(cases.Int(0, 32)) + (sep == QLatin1String("年") ? QStringLiteral("日") : QString());
                    if (cases.Chance(0.6)) {
                        cell += QStringLiteral(" %1:%2").arg(cases.Int(0, 25)).arg(cases.Int(0, 60), 2, 10, QLatin1Char('0'));
                        if (cases.Chance(0.7))
                            cell += QStringLiteral(":%1").arg(cases.Int(0, 61), 2, 10, QLatin1Char('0'));
                        if (cases.Chance(0.3))
                            cell += QLatin1Char('.') + QString::number(cases.Int(0, 9999));
                    }
                }
                cases.Note(cell);
                rows << QStringList{QStringLiteral("G%1").arg(r + 1), cell};
            }
            FlexGrid g;
            FillImportGrid(g, rows, {}, {"编码", "日期"});
            g.SetColKey(1, "Code");
            g.SetColKey(2, "BDate");
            const ImportWriteResult result = WriteImportRows(db, "T_Imp", g, dataRows(g), {});
            QVERIFY2(result.refusal.isEmpty(), cases.Where(result.refusal).constData());
            QVERIFY2(result.saved + result.refused == n, cases.Where(QStringLiteral("rows lost")).constData());
            for (int r = 0; r < n; ++r) {
                cases.Step();
                const QString cell = rows[r][1];
                const RecordsetPtr rs = db.OpenRecordsetParams("Select BDate From T_Imp Where Code = ?", {rows[r][0]});
                QVERIFY(rs);
                bool read = false;
                const QDateTime asRead = FileDateTime(cell, &read);
                if (rs->Eof()) {
                    // Refused: its row and its cell are named, and the cell is one that cannot be kept.
                    const QString named = QStringLiteral("第%1行 日期：“%2”").arg(r + 1).arg(cell.trimmed());
                    QVERIFY2(result.problems.contains(named + QStringLiteral("不是日期")) || (read && result.problems.join('\n').contains(QStringLiteral("第%1行 日期：").arg(r + 1))),
                             cases.Where(QStringLiteral("row %1 left out unnamed: %2").arg(r + 1).arg(result.problems.join('|'))).constData());
                    QVERIFY2(!cell.trimmed().isEmpty(), cases.Where(QStringLiteral("an empty cell refused")).constData());
                } else if (cell.trimmed().isEmpty()) {
                    QVERIFY2(!rs->Value(0).isValid(), cases.Where(QStringLiteral("an empty cell stored a date")).constData());
                } else {
                    QVERIFY2(read && rs->Value(0).toDateTime() == asRead,
                             cases.Where(QStringLiteral("row %1 stored %2 for %3")
                                             .arg(r + 1)
                                             .arg(Vb::DateText(rs->Value(0).toDateTime()), cell))
                                 .constData());
                }
            }
        }
    }
};

SPADESK_TEST_MAIN(TestImportCells)
} // namespace tst_importcells
#include "tst_importcells.moc"
