// The shipped analyses printed as a user prints them: the statistics window on one business
// day of the front desk, its print command, and the print window on the analysis' shipped
// template. The result fills the template's detail band row by row, the period, operator,
// company items and the room statistics' counters fill its parameter cells, and the filled
// sheet writes a PDF. The takings by payment mode show as a pie whose legend numbers the
// modes and whose slices carry their share; printing the chart page prints the chart.

#include "Clock.h"
#include "FrmReportTestUtil.h"
#include "MsgService.h"
#include "PdfText.h"
#include "ReportFillLog.h"
#include "ReportRenderer.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "VbRuntime.h"
#include "frmPreview.h"
#include "frmReport.h"
#include "mdlDbConn.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{
const QDateTime kDay(QDate(2024, 3, 10), QTime(14, 0));

bool exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

QString lit(const QDateTime &dt) { return QLatin1Char('\'') + Vb::DateText(dt) + QLatin1Char('\''); }

// The day: two settled stays (room and goods lines) paid in cash and by card, a third
// settlement in cash without a mode, one room occupied; the company's name.
bool theDay(DbAdo &db)
{
    const QString day = lit(kDay);
    const QStringList sql{
        QStringLiteral("Delete From Hotel"),
        QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (1, 'A01', 'A01', '标间', 0)"),
        QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (2, 'A02', 'A02', '标间', 4)"),
        QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, CusType, TotalPrice, RZState, "
                       "EndDate, BillDate, IsHotel) Values (1, 'K1', 'A01', '标间', '散客', '散客', 260, '已经离店', %1, %1, 1)")
            .arg(day),
        QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, CusType, TotalPrice, RZState, "
                       "EndDate, BillDate, IsHotel) Values (2, 'K2', 'A02', '标间', '协议', '散客', 218, '已经离店', %1, %1, 1)")
            .arg(day),
        QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, IsRoom) "
                       "Values (1, 'K1', '标准间', 1, 200, 200, %1, 1)").arg(day),
        QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, IsRoom) "
                       "Values (2, 'K1', '啤酒', 6, 10, 60, %1, 0)").arg(day),
        QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, IsRoom) "
                       "Values (3, 'K2', '标准间', 1, 200, 180, %1, 1)").arg(day),
        QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, IsRoom) "
                       "Values (4, 'K2', '果盘', 1, 38, 38, %1, 0)").arg(day),
        QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, JSState, BillDate) "
                       "Values (1, 'K1', '现金', 260, 260, 260, '已结账', %1)").arg(day),
        QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, JSState, BillDate) "
                       "Values (2, 'K2', '银行卡', 218, 218, 218, '已结账', %1)").arg(day),
        QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, JSState, BillDate) "
                       "Values (3, 'K3', Null, 22, 22, 22, '已结账', %1)").arg(day),
        QStringLiteral("Update Sys_Info Set Cont = '海滨浴场' Where Code = 'CorpName'"),
    };
    for (const QString &s : sql)
        if (!exec(db, s))
            return false;
    return true;
}


// The shipped administrator on the day, with the shipped report folder in dir.
bool dayReady(DbAdo &db, const QTemporaryDir &dir)
{
    FrmReportTest::AsShippedAdministrator();
    return theDay(db) && UseShippedReports(dir.path());
}

// The statistics window on an analysis over the whole month of the day, after a run.
std::unique_ptr<frmReport> run(int id)
{
    auto w = std::make_unique<frmReport>();
    w->Init(id, QStringLiteral("AnlyList"), QString(), true);
    w->Load();
    w->dtpStart->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    w->dtpEnd->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    w->RunCommand(QStringLiteral("find"));
    return w;
}

frmPreview *shownPreview()
{
    QCoreApplication::processEvents();
    frmPreview *p = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmPreview *>(t); f && f->isVisible())
            p = f;
    QCoreApplication::processEvents();
    return p;
}

// Every text of the sheet, row by row.
QStringList sheetTexts(const ReportSheet &s)
{
    QStringList out;
    for (int r = 1; r <= s.Rows(); ++r)
        for (int c = 1; c <= s.Cols(); ++c)
            out << s.Text(r, c);
    return out;
}

// A picture as the print window's picture file gives it back (saved under its ".jpg" name).
QImage asSaved(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
}

// The names the print fills a template with that its job does not supply, while alive.
struct UnknownNames
{
    QStringList names;
    UnknownNames()
    {
        SetReportFillLogger([this](const QString &path, const QString &what) {
            names << QFileInfo(path).fileName() + QStringLiteral(": ") + what;
        });
    }
    ~UnknownNames() { SetReportFillLogger(nullptr); }
    UnknownNames(const UnknownNames &) = delete;
    UnknownNames &operator=(const UnknownNames &) = delete;
    QByteArray Said() const { return names.join(QLatin1Char(' ')).toUtf8(); }
};

// The cell's text, as printed in its font, fits the cell (a join: all its columns).
bool fitsItsCell(const ReportSheet &sheet, int row, int col)
{
    const ReportMerge *m = sheet.MergeAt(row, col);
    double width = 0;
    for (int c = col; c <= (m ? m->col2 : col); ++c)
        width += sheet.ColWidth(c);
    const ReportFont f = sheet.FontOf(row, col);
    QFont font(f.family);
    font.setPixelSize(qRound(f.size * 96 / 72));
    font.setBold(f.bold);
    // The text stands 2 pixels in from either edge.
    return QFontMetricsF(ReportRenderer::PrintFont(font)).horizontalAdvance(sheet.Text(row, col)) <= width - 4;
}

bool writesPdf(const ReportSheet &sheet, QString *why)
{
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("report.pdf"));
    if (!ReportRenderer::ExportPdf(sheet, pdf, why))
        return false;
    QFile f(pdf);
    return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("%PDF-");
}
}  // namespace

class TstRptShippedPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { FrmReportTest::DeletePrintWindows(); }

    // Each analysis prints through its own shipped template: one detail row per result row,
    // the period, the operator and the company in their cells, and a PDF of the sheet. Every
    // field and parameter a template names is one the print supplies. One day serves all.
    void printsThroughTemplate_data() { TestDb::AddKinds(); }
    void printsThroughTemplate()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        // The stock of a warehouse, and the room lines on their rooms (the room use goes by
        // the room's type).
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '主仓', 'A', 5)")));
        QVERIFY(exec(*env.Db(), QStringLiteral("Update Hotel_XFMX Set CLCode = Case When ID = 1 Then 'A01' Else 'A02' End "
                                               "Where ID In (1, 3)")));
        gUserName = QStringLiteral("收银甲");
        const struct
        {
            int id;
            const char *file;
            QStringList expected;
        } analyses[] = {
            {2147, "营业报表/消费结算排行.tab", {QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("合计")}},
            {2146, "营业报表/客房营业统计.tab", {QStringLiteral("散客"), QStringLiteral("协议")}},
            {2162, "营业报表/商品销售排行.tab", {QStringLiteral("啤酒"), QStringLiteral("果盘")}},
            {2160, "营业报表/收款方式统计.tab", {QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("合计")}},
            {2161, "营业报表/客房使用统计.tab", {QStringLiteral("标间"), QStringLiteral("合计")}},
            {2163, "库存报表/库存结构图.tab", {QStringLiteral("主仓"), QStringLiteral("合计")}},
        };
        for (const auto &a : analyses) {
            const QString file = QString::fromUtf8(a.file);
            const UnknownNames unknown;
            auto w = run(a.id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(file + env.msg.LastText()));
            QVERIFY2(w->Result() && w->Result()->RecordCount() > 0, qPrintable(file + w->LastQuery()));

            // The list page (an analysis with a chart opens on its chart page).
            w->tabRpt->setCurrentIndex(1);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, qPrintable(file));
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(file + env.msg.LastText()));
            const ReportSheet &sheet = p->Sheet();
            QCOMPARE(QFileInfo(sheet.FilePath()).dir().dirName() + QLatin1Char('/') + QFileInfo(sheet.FilePath()).fileName(), file);
            // The header rows, then one row per result row.
            const int rows = w->Result()->RecordCount();
            const int header = sheet.Page().headerRows;
            QVERIFY2(header >= 4 && sheet.Rows() >= header + rows, qPrintable(file));
            RecordsetPtr rs = w->Result();
            rs->MoveFirst();
            for (int r = header + 1; !rs->Eof(); rs->MoveNext(), ++r)
                QVERIFY2(sheet.Text(r, 1) == Vb::CStr(rs->Value(QStringLiteral("Name"))), qPrintable(file + sheet.Text(r, 1)));
            const QStringList texts = sheetTexts(sheet);
            for (const QString &e : a.expected)
                QVERIFY2(texts.contains(e), qPrintable(file + QLatin1Char(' ') + e));
            QCOMPARE(sheet.Text(2, 1), QStringLiteral("海滨浴场"));
            QVERIFY2(texts.contains(QStringLiteral("收银甲")), qPrintable(file));
            // The period from its first to its last moment, each in a cell it fits; the stock
            // as it stands up to the moment printed.
            QCOMPARE(sheet.Text(3, 1), QStringLiteral("统计期间："));
            QVERIFY2(fitsItsCell(sheet, 3, 2), qPrintable(file));
            QString why;
            const QString printed = PdfText::PrintedPages(sheet, &why).value(0);
            QVERIFY2(!printed.isEmpty(), qPrintable(file + why));
            if (a.id == 2163) {
                QVERIFY2(sheet.Text(3, 2).startsWith(Clock::Now().date().toString(Qt::ISODate)), qPrintable(sheet.Text(3, 2)));
                QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("统计期间：\\s*") + QRegularExpression::escape(sheet.Text(3, 2)))),
                         qPrintable(printed));
            } else {
                QCOMPARE(sheet.Text(3, 2), QStringLiteral("2024-03-01 00:00:00"));
                QCOMPARE(sheet.Text(4, 1), QStringLiteral("至"));
                QCOMPARE(sheet.Text(4, 2), QStringLiteral("2024-03-31 23:59:59"));
                QVERIFY2(fitsItsCell(sheet, 4, 2), qPrintable(file));
                QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("统计期间：\\s*2024-03-01 00:00:00\\s*\\n\\s*至\\s*2024-03-31 23:59:59\\s*\\n"))),
                         qPrintable(printed));
            }
            QVERIFY2(printed.contains(QStringLiteral("制表人：")), qPrintable(printed));
            QVERIFY2(unknown.names.isEmpty(), unknown.Said());
            FrmReportTest::DeletePrintWindows();
        }
    }

    // Every shipped analysis template repeats its title, period and captions at the top of
    // each page: the header rows run down to the caption row above the detail band. A list
    // longer than its paper (120 goods sold, payment modes, warehouses) prints them on every
    // page, and each line's name, Chinese with letters and digits, reads as typed.
    void captionsOnEveryPage_data() { TestDb::AddKinds(); }
    void captionsOnEveryPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        for (const QString &file : {QStringLiteral("营业报表/消费结算排行.tab"), QStringLiteral("营业报表/客房营业统计.tab"),
                                    QStringLiteral("营业报表/商品销售排行.tab"), QStringLiteral("营业报表/收款方式统计.tab"),
                                    QStringLiteral("营业报表/客房使用统计.tab"), QStringLiteral("库存报表/库存结构图.tab")}) {
            ReportSheet t;
            QVERIFY2(t.Load(QDir(dir.path()).filePath(file)), qPrintable(file));
            int detail = 0;
            for (int r = t.Rows(); r >= 1; --r)
                for (int c = 1; c <= t.Cols(); ++c)
                    if (t.Text(r, c).contains(QStringLiteral("{detail.")))
                        detail = r;
            QVERIFY2(detail > 1 && t.Page().headerRows == detail - 1, qPrintable(file));
        }
        const int lines = 120;
        const auto name = [](int i) { return QStringLiteral("毛巾A%1").arg(i, 3, 10, QLatin1Char('0')); };
        const QString day = lit(kDay);
        // One statement a table: the goods lines of a stay that left, the settlements by
        // mode, the stock by warehouse.
        QStringList goods, settled, stock;
        for (int i = 1; i <= lines; ++i) {
            goods << QStringLiteral("(%1, 'K1', '%2', 1, %3, %3, %4, 0)").arg(100 + i).arg(name(i)).arg(1000 - i).arg(day);
            settled << QStringLiteral("(%1, 'S%1', '%2', 10, 10, 10, '已结账', %3)").arg(100 + i).arg(name(i), day);
            stock << QStringLiteral("(%1, '%2', 'A', 5)").arg(i).arg(name(i));
        }
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, "
                                               "IsRoom) Values ") + goods.join(QStringLiteral(", "))));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, "
                                               "JSState, BillDate) Values ") + settled.join(QStringLiteral(", "))));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values ")
                                    + stock.join(QStringLiteral(", "))));
        const struct
        {
            int id;
            QStringList captions;
        } analyses[] = {
            {2162, {QStringLiteral("商品销售排行"), QStringLiteral("商品名称"), QStringLiteral("销售数量"), QStringLiteral("销售金额")}},
            {2160, {QStringLiteral("收款方式统计"), QStringLiteral("收款方式"), QStringLiteral("笔数"), QStringLiteral("收款金额")}},
            {2163, {QStringLiteral("库存结构图"), QStringLiteral("仓库"), QStringLiteral("库存数量"), QStringLiteral("库存金额")}},
        };
        for (const auto &a : analyses) {
            const QByteArray analysis = QByteArray::number(a.id);
            auto w = run(a.id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            QVERIFY2(w->Result() && w->Result()->RecordCount() >= lines, analysis);
            w->tabRpt->setCurrentIndex(1);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, analysis);
            QString why;
            const QStringList pages = PdfText::PrintedPages(p->Sheet(), &why);
            QVERIFY2(pages.size() >= 3, qPrintable(analysis + why));
            QString all;
            for (int i = 0; i < pages.size(); ++i) {
                for (const QString &caption : a.captions + QStringList{QStringLiteral("统计期间："), QStringLiteral("制表人：")})
                    QVERIFY2(pages.at(i).contains(caption),
                             qPrintable(QStringLiteral("%1 page %2 lacks %3:\n").arg(a.id).arg(i + 1).arg(caption) + pages.at(i)));
                all += pages.at(i);
            }
            for (int i = 1; i <= lines; ++i)
                QVERIFY2(all.contains(name(i) + QLatin1Char(' ')), qPrintable(analysis + QLatin1Char(' ') + name(i)));
            FrmReportTest::DeletePrintWindows();
        }
    }

    // The room statistics hand their counters to the print; the template shows them, and a
    // run of another analysis releases them.
    void roomCounters_data() { TestDb::AddKinds(); }
    void roomCounters()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        auto w = run(2146);
        QCOMPARE(w->PrintValues().value(QStringLiteral("skrz")).toDouble(), 2.0);
        QCOMPARE(w->PrintValues().value(QStringLiteral("ldzs")).toDouble(), 2.0);
        QCOMPARE(w->PrintValues().value(QStringLiteral("dxf")).toDouble(), 1.0);
        ReportParams params;
        QVERIFY(w->PrintParams(params));
        // The counters come first, then the period and the operator, then the company.
        QCOMPARE(params.Keys().indexOf(QStringLiteral("begindate")), w->PrintValues().size());
        QVERIFY(params.Keys().indexOf(QStringLiteral("billman")) < params.Keys().indexOf(QStringLiteral("l_corpname")));

        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        const ReportSheet &sheet = p->Sheet();
        // The counter rows below the detail: "散客入住" beside its count.
        int row = 0;
        for (int r = 1; r <= sheet.Rows() && !row; ++r)
            if (sheet.Text(r, 1) == QStringLiteral("散客入住"))
                row = r;
        QVERIFY(row > 5);
        QCOMPARE(sheet.Text(row, 2).toDouble(), 2.0);
        QCOMPARE(sheet.Text(row + 2, 2).toDouble(), 1.0);

        // Another analysis' run leaves nothing of them.
        w->InitAnlyInfo(2147);
        w->RunCommand(QStringLiteral("find"));
        QVERIFY(w->PrintValues().isEmpty());
        QVERIFY(w->PrintParams(params));
        QVERIFY(!params.Contains(QStringLiteral("skrz")));
    }

    // Takings by payment mode as a pie: a slice per mode that took money (no mode counts as
    // cash; a cash deposit and a cash top-up are in the drawer too; the stored value takes
    // none), the legend numbered with each mode's name and sum, each slice labelled with its
    // share. Printing the chart page hands the chart picture to the print window.
    void takingsChart_data() { TestDb::AddKinds(); }
    void takingsChart()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        const QString day = lit(kDay);
        for (const QString &sql :
             {QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode, BillDate) "
                             "Values (1, 'YJ1', 'K1', 50, '现金', %1)").arg(day),
              QStringLiteral("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode) Values (1, 1, %1, 100, 0, '现金')")
                  .arg(day),
              QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, CZKMoney, JSState, "
                             "BillDate) Values (4, 'K4', '储值卡扣除', 30, 30, 30, 30, '已结账', %1)").arg(day)})
            QVERIFY2(exec(*env.Db(), sql), qPrintable(sql));
        auto w = run(2160);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QVERIFY(!w->tabRpt->tabBar()->isHidden());
        QChart *chart = w->msChartRpt->chart();
        QVERIFY(chart);
        QCOMPARE(chart->series().size(), 1);
        auto *pie = qobject_cast<QPieSeries *>(chart->series().first());
        QVERIFY(pie);
        QCOMPARE(pie->count(), 2);
        // Numbered in the result's order, each number followed by ". ", the name and the sum.
        QStringList legend;
        const QList<QLegendMarker *> markers = chart->legend()->markers(pie);
        for (int i = 0; i < markers.size(); ++i) {
            const QString prefix = QString::number(i + 1) + QStringLiteral(". ");
            QVERIFY2(markers[i]->label().startsWith(prefix), qPrintable(markers[i]->label()));
            legend << markers[i]->label().mid(prefix.size());
        }
        QStringList shares;
        for (QPieSlice *s : pie->slices()) {
            shares << s->label();
            QCOMPARE(s->labelPosition(), QPieSlice::LabelOutside);
        }
        legend.sort();
        QCOMPARE(legend, (QStringList{QStringLiteral("现金[432]"), QStringLiteral("银行卡[218]")}));
        shares.sort();
        QCOMPARE(shares, (QStringList{QStringLiteral("33.54%"), QStringLiteral("66.46%")}));

        w->tabRpt->setCurrentWidget(w->msChartRpt);
        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        const ReportSheet &sheet = p->Sheet();
        QVERIFY(!sheet.Cell(2, 2).picture.isEmpty());
        const QImage picture(sheet.Cell(2, 2).picture);
        QVERIFY(!picture.isNull());
        // Printed at the picture's shape and a readable size, not squeezed into a cell.
        QVERIFY(sheet.ColWidth(2) >= 300);
        QVERIFY(qAbs(double(sheet.RowHeight(2)) / sheet.ColWidth(2) - double(picture.height()) / picture.width()) < 0.02);
        QString why;
        QVERIFY2(writesPdf(sheet, &why), qPrintable(why));
    }

    // The stock summary of 90 goods is longer and wider than its paper: its columns go on
    // further pages, every one of them printed, in the grid's order (down, then over: the
    // first band of columns on every row page before the next band). Every page reads on its
    // own: the captions head it, and each goods line starts with its code and name.
    void wideReportPrintsEveryColumn_data() { TestDb::AddKinds(); }
    void wideReportPrintsEveryColumn()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'P1', 31, %1)")
                                    .arg(lit(kDay))));
        const int goods = 90;
        const auto code = [](int i) { return QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')); };
        const auto name = [](int i) { return QStringLiteral("饮料%1号").arg(i, 2, 10, QLatin1Char('0')); };
        for (int i = 1; i <= goods; ++i)
            QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, "
                                                   "Amount, CostPrice, Price, CJPrice, SumP) Values (%1, 'P1', 1, '主仓', '%2', "
                                                   "'%3', '个', 12, 2, 2, 2, 24)")
                                        .arg(i)
                                        .arg(code(i), name(i))));
        // No template of its own: the generic one, every name it holds supplied.
        const UnknownNames unknown;
        auto w = run(73);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QVERIFY(w->Result() && w->Result()->RecordCount() == goods);
        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        const ReportSheet &sheet = p->Sheet();
        QCOMPARE(QFileInfo(sheet.FilePath()).fileName(), QStringLiteral("通用报表.tab"));
        QVERIFY2(unknown.names.isEmpty(), unknown.Said());
        // The header row of the grid's captions (sheet row 3).
        QStringList captions;
        for (int c = 1; c <= sheet.Cols(); ++c)
            if (!sheet.Text(3, c).trimmed().isEmpty())
                captions << sheet.Text(3, c).trimmed();
        QCOMPARE(captions.mid(0, 2), (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称")}));
        QVERIFY(captions.contains(QStringLiteral("期末金额")));
        const QRectF paper = ReportRenderer::LayoutOf(sheet.Page()).paintRect(QPageLayout::Millimeter);
        const int bands = int(ReportRenderer::ColumnBands(sheet, paper.width() / 25.4 * 96).size());
        QVERIFY2(bands > 1, "the summary fits its paper: no test of the split");

        QString why;
        const QStringList pages = PdfText::PrintedPages(sheet, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        QVERIFY(pages.size() > bands);
        QCOMPARE(pages.size() % bands, 0);
        // Each caption on some page, after the one before it.
        int page = 0, at = 0;
        for (const QString &caption : std::as_const(captions)) {
            int found = -1;
            for (int i = page; i < pages.size() && found < 0; ++i) {
                found = pages.at(i).indexOf(caption, i == page ? at : 0);
                if (found >= 0) {
                    page = i;
                    at = found + int(caption.size());
                }
            }
            QVERIFY2(found >= 0, qPrintable(caption + QStringLiteral(" is not printed in its place")));
        }
        // Every page: the captions, and its goods lines by code and name; every goods line
        // once in each band of columns.
        QHash<QString, int> printed;
        for (int i = 0; i < pages.size(); ++i) {
            const QString &text = pages.at(i);
            for (const QString &c : {QStringLiteral("商品编号"), QStringLiteral("商品名称")})
                QVERIFY2(text.contains(c), qPrintable(QStringLiteral("page %1 lacks %2: ").arg(i + 1).arg(c) + text));
            int lines = 0;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                for (int g = 1; g <= goods; ++g)
                    if (line.contains(name(g))) {
                        QVERIFY2(line.contains(code(g) + QLatin1Char(' ')), qPrintable(line));
                        ++printed[code(g)];
                        ++lines;
                    }
            }
            QVERIFY2(lines > 0, qPrintable(QStringLiteral("page %1 names no goods: ").arg(i + 1) + text));
        }
        QCOMPARE(printed.size(), goods);
        for (auto it = printed.cbegin(); it != printed.cend(); ++it)
            QVERIFY2(it.value() == bands, qPrintable(it.key()));
    }

    // The room use over a chosen month: the stays that left in it, by the type of their room,
    // however many fee lines a stay had; stays that left before or after it are not counted.
    void roomUseByTypeOverChosenMonth_data() { TestDb::AddKinds(); }
    void roomUseByTypeOverChosenMonth()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        struct Stay
        {
            const char *bill, *room, *type;
            QDate left;
        };
        const Stay stays[] = {{"K11", "101", "标准间", QDate(2024, 3, 5)},   {"K12", "102", "标准间", QDate(2024, 3, 20)},
                              {"K13", "201", "豪华包间", QDate(2024, 3, 10)}, {"K14", "101", "标准间", QDate(2024, 2, 25)},
                              {"K15", "201", "豪华包间", QDate(2024, 4, 2)}};
        QVERIFY(exec(*env.Db(), QStringLiteral("Delete From Hotel")));
        for (const char *room : {"101", "102", "201"})
            QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (%1, '%2', '%2', '%3', 0)")
                                        .arg(QString::fromLatin1(room).toInt())
                                        .arg(QString::fromLatin1(room), room[0] == '1' ? QStringLiteral("标准间") : QStringLiteral("豪华包间"))));
        int line = 0;
        for (const Stay &st : stays) {
            const QString left = lit(QDateTime(st.left, QTime(11, 0)));
            QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, TotalPrice, RZState, "
                                                   "EndDate, BillDate, IsHotel) Values (%1, '%2', '%3', '%4', 200, '已经离店', %5, %5, 1)")
                                        .arg(++line)
                                        .arg(QString::fromUtf8(st.bill), QString::fromUtf8(st.room), QString::fromUtf8(st.type), left)));
            // The first fee line of a stay, and a second one for another day of it.
            for (const QString &fee : {QStringLiteral("主房间费"), QStringLiteral("房间费")})
                QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, GroupName, Amount, SumP, "
                                                       "XFDate, IsRoom) Values (%1, '%2', '%3', '%4', '%5', 1, 100, %6, 1)")
                                            .arg(line * 10 + int(fee.size()))
                                            .arg(QString::fromUtf8(st.bill), QString::fromUtf8(st.room), fee,
                                                 QString::fromUtf8(st.type), left)));
        }
        auto w = run(2161);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        RecordsetPtr rs = w->Result();
        QVERIFY2(rs, qPrintable(w->LastQuery()));
        QStringList got;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            got << Vb::CStr(rs->Value(QStringLiteral("Name"))) + QLatin1Char(':') + Vb::CStr(rs->Value(QStringLiteral("SumCount")))
                       + QLatin1Char(':') + Vb::CStr(rs->Value(QStringLiteral("SumPrice")));
        got.sort();
        QCOMPARE(got, (QStringList{QStringLiteral("标准间:2:400"), QStringLiteral("豪华包间:1:200")}));
    }

    // Printing the chart page prints the chart and nothing of the template's cells: no field,
    // formula or label of the list's layout over or beside the picture, for every shipped chart,
    // and no name of the template is asked for. One day serves all.
    void chartPagePrintsOnlyTheChart_data() { TestDb::AddKinds(); }
    void chartPagePrintsOnlyTheChart()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '主仓', 'A', 5)")));
        for (int id : {2160, 2161, 2162, 2163}) {
            const QByteArray analysis = QByteArray::number(id);
            const UnknownNames unknown;
            auto w = run(id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            QVERIFY2(!w->tabRpt->tabBar()->isHidden(), analysis);
            w->tabRpt->setCurrentWidget(w->msChartRpt);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, analysis);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            const ReportSheet &sheet = p->Sheet();
            QVERIFY2(!sheet.Cell(2, 2).picture.isEmpty(), analysis);
            const QStringList texts = sheetTexts(sheet);
            QVERIFY2(texts.join(QString()).trimmed().isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
            QString why;
            const QStringList pages = PdfText::PrintedPages(sheet, &why);
            QVERIFY2(!pages.isEmpty(), qPrintable(why));
            const QString printed = pages.join(QString());
            for (const QString &left : {QStringLiteral("{"), QStringLiteral("="), QStringLiteral("SUM"), QStringLiteral("制表人")})
                QVERIFY2(!printed.contains(left), qPrintable(printed));
            QVERIFY2(unknown.names.isEmpty(), unknown.Said());
            FrmReportTest::DeletePrintWindows();
        }
    }

    // Two chart print windows open at once each print their own chart, and the first still
    // prints it after the second has closed.
    void twoChartWindowsPrintTheirOwnCharts_data() { TestDb::AddKinds(); }
    void twoChartWindowsPrintTheirOwnCharts()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        std::vector<std::unique_ptr<frmReport>> reports;
        QList<QPointer<frmPreview>> previews;
        for (int id : {2160, 2162}) {  // takings by payment mode, goods sales ranking
            reports.push_back(run(id));
            frmReport &w = *reports.back();
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            w.tabRpt->setCurrentWidget(w.msChartRpt);
            w.RunCommand(QStringLiteral("printpreview"));
            QCoreApplication::processEvents();
            frmPreview *p = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<frmPreview *>(t); f && f->isVisible() && !previews.contains(f))
                    p = f;
            QCoreApplication::processEvents();
            QVERIFY(p);
            previews.append(p);
        }
        const QImage takings = asSaved(reports[0]->ChartPicture()), ranking = asSaved(reports[1]->ChartPicture());
        QVERIFY(takings != ranking);  // two charts told apart
        const auto printed = [](frmPreview *p) {
            const ReportSheet &s = p->Sheet();
            return QImage(QDir(QFileInfo(s.FilePath()).absolutePath()).absoluteFilePath(s.Cell(2, 2).picture))
                .convertToFormat(QImage::Format_RGB32);
        };
        QVERIFY(printed(previews[0]) == takings);
        QVERIFY(printed(previews[1]) == ranking);

        // The second window closes; the first prints its chart on paper.
        delete previews[1].data();
        QVERIFY(previews[0]);
        QVERIFY(printed(previews[0]) == takings);
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("chart.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(previews[0]->Sheet(), pdf, &why), qPrintable(why));
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(images.waitForFinished(30000));
        // A header of two lines, then one line per picture on the paper.
        const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        QVERIFY2(listed.size() == 3, qPrintable(listed.join(QLatin1Char('\n'))));
    }

    // A routine that fails says so in the window rather than leave it blank or stale; the
    // engine's text stays in the log.
    void failedRoutineSaysSo_data() { TestDb::AddKinds(); }
    void failedRoutineSaysSo()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        QVERIFY(theDay(*env.Db()));
        QVERIFY(exec(*env.Db(), QStringLiteral("Alter Table Hotel_SFB Rename To Hotel_SFB_Gone")));
        auto w = run(2147);
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("“消费结算排行”统计失败，详情已写入错误日志。"));
        QVERIFY(!w->Result());
    }
};

QTEST_MAIN(TstRptShippedPrint)
#include "tst_rptshippedprint.moc"
