// The peak memory of reading files that stay small on disk but claim more than an import
// reads, as the import window reads them (ReadImportFile): a workbook of 14.5 million shared
// strings, a CSV file of 10.6 million cells, a workbook of 9.6 million cells, a workbook
// whose sheet unpacks past 256 MB. Each is refused; the process's peak resident memory while
// it is read (reset before each file) must stay under 300 MB. A workbook and a CSV file just
// under the limits are read as well, their peaks shown without a goal.
//
// The files are made when the benchmark starts, in a temporary folder. Reading files touches
// no database: the figures appear in the SQLite column of the table.

#include "ImportLimits.h"
#include "TestZip.h"
#include "clsExcel.h"
#include "mdlImpData.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace
{
constexpr double kGoalMb = 300;

// The peak resident memory since the last reset, in megabytes (VmHWM).
double PeakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Starts a new peak at the memory the process holds now.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

const QByteArray kSst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// A sheet of numbers, perRow to a row; without refs the cells give no address (the smallest
// a cell with a value can be).
QByteArray SheetOfCells(qint64 cells, int perRow, bool refs = true)
{
    QByteArray sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    sheet.reserve(cells * (refs ? 28 : 16));
    for (qint64 r = 1; r * perRow <= cells; ++r) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < perRow; ++c)
            sheet +=
                (refs ? "<c r=\"" + clsExcel::ColumnLetter(c + 1).toLatin1() + QByteArray::number(r) + "\">"
                      : QByteArray("<c>")) +
                "<v>" + QByteArray::number(c % 10) + "</v></c>";
        sheet += "</row>";
    }
    return sheet + "</sheetData></worksheet>";
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QString path;
        bool refused;
    };
    QList<Case> cases;
    {
        const QString path = dir.filePath(QStringLiteral("strings.xlsx"));
        TestZip::WriteBook(path, kSst + QByteArray("<si><t/></si>").repeated(14'500'000) + "</sst>",
                           SheetOfCells(8, 8), true);
        cases.append({"refused workbook of 14.5 million shared strings", path, true});
    }
    {
        const QString path = dir.filePath(QStringLiteral("cells.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("1,2,3,4,5,6,7,8,9,0\n").repeated(1'060'000));
        cases.append({"refused CSV of 10.6 million cells", path, true});
    }
    {
        const QString path = dir.filePath(QStringLiteral("cells.xlsx"));
        TestZip::WriteBook(path, kSst + "<si><t>a</t></si></sst>", SheetOfCells(9'600'000, 20, false), true);
        cases.append({"refused workbook of 9.6 million cells", path, true});
    }
    {
        const QString path = dir.filePath(QStringLiteral("part.xlsx"));
        QByteArray sheet = SheetOfCells(20, 20);
        sheet.insert(sheet.indexOf("<sheetData>"), "<!--" + QByteArray(257LL * 1024 * 1024, ' ') + "-->");
        TestZip::WriteBook(path, kSst + "</sst>", sheet, true);
        cases.append({"refused workbook of a 257 MB sheet", path, true});
    }
    {
        const QString path = dir.filePath(QStringLiteral("near.xlsx"));
        TestZip::WriteBook(path, kSst + "<si><t>a</t></si></sst>", SheetOfCells(kMaxImportCells - 20, 20),
                           true);
        cases.append({"accepted workbook just under the cell limit", path, false});
    }
    {
        // 127 MB of text in 1.9 million cells of about 64 characters.
        const QString path = dir.filePath(QStringLiteral("near.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QByteArray cell = QByteArray("C").repeated(64);
        QByteArray row = cell;
        for (int c = 1; c < 10; ++c)
            row += ',' + cell;
        row += '\n';
        for (int r = 0; r < 190'000; ++r)
            f.write(row);
        cases.append({"accepted CSV of 124 MB and 1.9 million cells", path, false});
    }
    bool ok = true;
    for (const Case &c : cases) {
        ResetPeak();
        QElapsedTimer t;
        t.start();
        QList<QStringList> rows;
        QString error;
        const bool read = ReadImportFile(c.path, rows, &error);
        const qint64 ms = t.elapsed();
        rows.clear();
        const double peak = PeakMb();
        std::printf("%s: %s in %lld ms, peak %.0f MB (file %.1f MB)%s%s\n", c.what, read ? "read" : "refused",
                    static_cast<long long>(ms), peak, QFile(c.path).size() / (1024.0 * 1024.0),
                    read ? "" : ": ", qPrintable(error));
        if (read == c.refused)
            ok = false;
        Bench::MedianReporter::GoalRow(c.what, "Local", peak, c.refused ? kGoalMb : 0, " MB");
    }
    return ok ? 0 : 1;
}
