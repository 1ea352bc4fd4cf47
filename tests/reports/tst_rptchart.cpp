// The design page's chart wizard and data-source dialog: a chart laid over cells is kept
// with the template and printed from the job's rows; a self-reading template reads the
// table its data source names; template files with bad chart or source records are refused.

#include "MsgService.h"
#include "PdfText.h"
#include "ReportRenderer.h"
#include "RptDesign.h"
#include "RptDesignSource.h"
#include "RptWizardChart.h"
#include "DbAdo.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"
#include "frmPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPageLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tst_rptchart
{
// Runs step; when it opens a modal dialog of type D, act works on it (and closes it).
template <typename D>
bool WithDialog(const std::function<void(D &)> &act, const std::function<void()> &step)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            act(*d);
            if (d->isVisible())
                d->reject();
        }
    });
    poll.start();
    step();
    poll.stop();
    return seen;
}

// A template with a caption row over a detail band of names and amounts, saved in dir and
// opened on the design page of frm.
QString OpenAmounts(frmPreview &frm, const QTemporaryDir &dir, const QVector<ReportChart> &charts = {})
{
    ReportSheet t;
    t.SetCharts(charts);
    t.SetRows(16);
    t.SetCols(8);
    t.SetText(2, 1, QStringLiteral("项目"));
    t.SetText(2, 2, QStringLiteral("金额"));
    t.SetText(3, 1, QStringLiteral("{detail.Name}"));
    t.SetText(3, 2, QStringLiteral("{detail.Amount}"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("amounts.tab"));
    if (!t.Save(path))
        return QString();
    frm.Init(1, path);
    return frm.Load() ? path : QString();
}

// One page of a PDF (from 1), rendered at 72 DPI: one image pixel to the point.
QImage PageImage(const QString &pdf, int page)
{
    QTemporaryDir dir;
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                         QStringLiteral("-png"), pdf, QDir(dir.path()).filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("*.png")});
    return pngs.isEmpty() ? QImage() : QImage(QDir(dir.path()).filePath(pngs.first()));
}

// Pixels of colour c in an image, inside the rectangle in (or, with inside false, outside it).
int ColouredPixels(const QImage &image, QColor c, const QRect &rect = QRect(), bool inside = true)
{
    if (image.isNull())
        return -1;
    const QRect area = rect.isNull() ? image.rect() : rect;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (area.contains(x, y) != inside)
                continue;
            const QColor px = image.pixelColor(x, y);
            if (qAbs(px.red() - c.red()) < 12 && qAbs(px.green() - c.green()) < 12 && qAbs(px.blue() - c.blue()) < 12)
                ++n;
        }
    return n;
}

// Pixels of colour c in the first page of a PDF, rendered at 72 DPI.
int ColouredPixels(const QString &pdf, QColor c) { return ColouredPixels(PageImage(pdf, 1), c); }

// The template file's JSON with one record set (or, with an undefined value, removed).
QByteArray WithRecord(const ReportSheet &sheet, const QString &key, const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(sheet.ToBytes()).object();
    if (value.isUndefined())
        root.remove(key);
    else
        root.insert(key, value);
    return QJsonDocument(root).toJson();
}
// A self-reading template that prints the Code and another field of a table, by Code.
ReportSheet CodeAndField(const QString &table, const QString &field)
{
    ReportSheet t;
    t.SetRows(4);
    t.SetCols(3);
    t.SetText(2, 1, QStringLiteral("{detail.Code}"));
    t.SetText(2, 2, QStringLiteral("{detail.%1}").arg(field));
    t.CellRef(1, 1).userString = QStringLiteral("1001");
    ReportSource source;
    source.table = table;
    source.fields = QStringList{QStringLiteral("Code"), field};
    source.order = QStringLiteral("Code");
    t.SetSource(source);
    return t;
}

// The rows a template prints from its own source: "code:name" of its first two columns,
// or the reason it printed nothing.
QStringList PrintedRows(const QString &path)
{
    frmPreview job;
    job.Init(0, path);
    QStringList rows;
    if (!job.Load())
        return QStringList{job.LastError()};
    for (int r = 2; r <= job.Sheet().Rows(); ++r)
        if (!job.Sheet().Text(r, 1).isEmpty())
            rows << job.Sheet().Text(r, 1) + QLatin1Char(':') + job.Sheet().Text(r, 2);
    return rows;
}

class TstRptChart : public QObject
{
    Q_OBJECT

private slots:
    // 图表向导 on the design page lays a bar chart over D2:H14 that reads the caption row and
    // the detail band; it is saved with the template and read back; the print job's rows fill
    // it: its title and every category label are in the PDF beside the cells' own texts, and
    // its bars are drawn.
    void wizardChartPrints_data() { TestDb::AddKinds(); }
    void wizardChartPrints()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        frmPreview design;
        const QString path = OpenAmounts(design, dir);
        QVERIFY(!path.isEmpty());
        RptDesign *d = design.Design();
        QAction *wizard = d->Action(QStringLiteral("ChartWizard"));
        QVERIFY(wizard && wizard->isVisible() && wizard->toolTip() == QStringLiteral("图表向导"));
        d->SetSelection(2, 1, 3, 2);
        // A range that is no range is refused and named; the dialog stays for the mend.
        QVERIFY(WithDialog<RptChartWizard>(
            [&](RptChartWizard &w) {
                QCOMPARE(w.txtData->text(), QStringLiteral("A2:B3"));
                w.txtPlace->setText(QStringLiteral("D2-H14"));
                w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                QVERIFY(w.isVisible());
                QVERIFY(env.msg.LastText().contains(QStringLiteral("D2-H14")));
                w.cmbKind->setCurrentIndex(ReportChart::Bar);
                w.txtPlace->setText(QStringLiteral("D2:H14"));
                w.txtTitle->setText(QStringLiteral("Room 101 营业额"));
                w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            },
            [&] { wizard->trigger(); }));
        QCOMPARE(design.Sheet().Charts().size(), 1);
        const ReportChart laid = design.Sheet().Charts().first();
        QCOMPARE(ReportChart::RangeText(laid.data), QStringLiteral("A2:B3"));
        QCOMPARE(ReportChart::RangeText(laid.place), QStringLiteral("D2:H14"));
        QVERIFY(!d->grid()->findChild<QWidget *>(QStringLiteral("ChartLayer"))->isHidden());
        QVERIFY(d->IsModified());
        d->ButtonClick(QStringLiteral("Save"));
        QVERIFY(!d->IsModified());
        ReportSheet back;
        QVERIFY(back.Load(path));
        QCOMPARE(back.Charts(), QVector<ReportChart>{laid});

        RecordsetPtr lines = env.Db()->OpenRecordset(QStringLiteral(
            "SELECT '茶水' AS Name, 120 AS Amount UNION ALL SELECT '果盘', 300 UNION ALL SELECT '毛巾A01', 80"));
        QVERIFY(lines);
        frmPreview job;
        job.Init(0, path, QString(), nullptr, lines);
        QVERIFY2(job.Load(), qPrintable(job.LastError()));
        // The chart reads every copy of the band.
        QCOMPARE(ReportChart::RangeText(job.Sheet().Charts().first().data), QStringLiteral("A2:B5"));
        const ReportChartData data = ReportChartData::Of(job.Sheet(), job.Sheet().Charts().first());
        QCOMPARE(data.categories, (QStringList{"茶水", "果盘", "毛巾A01"}));
        QCOMPARE(data.series, QStringList{"金额"});

        // On screen, the preview page draws it over the filled cells.
        auto *scroll = job.findChild<QScrollArea *>();
        QVERIFY(scroll && scroll->widget());
        const QImage screen = scroll->widget()->grab().toImage();
        int bluePixels = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                bluePixels += screen.pixelColor(x, y) == QColor(0x2F, 0x6E, 0xBA) ? 1 : 0;
        QVERIFY2(bluePixels > 1000, qPrintable(QString::number(bluePixels)));

        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("chart.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(job.Sheet(), pdf, &why), qPrintable(why));
        const QString text = PdfText::PagesOf(pdf).join(QLatin1Char('\f'));
        // The chart's texts read as drawn: digits after letters whole, each character itself.
        QVERIFY2(text.contains(QStringLiteral("Room 101 营业额")), qPrintable(text));
        // Each category is in its cell and under its bar.
        for (const char *label : {"茶水", "果盘", "毛巾A01"})
            QVERIFY2(text.count(QString::fromUtf8(label)) == 2, qPrintable(text));
        QVERIFY(ColouredPixels(pdf, QColor(0x2F, 0x6E, 0xBA)) > 200);
    }

    // A template twice as wide as its paper, its first column repeated at the left of every
    // band: a chart the wizard lays over the second band's columns prints on that band's page,
    // beside the title column as its cells are, and nowhere else; a chart that crosses from
    // the first band into the second prints on the first, cut at its edge, never over the
    // second band's cells.
    void wizardChartOnItsBand_data() { TestDb::AddKinds(); }
    void wizardChartOnItsBand()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        ReportSheet t;
        t.SetRows(24);
        t.SetCols(16);
        for (int c = 1; c <= 16; ++c)
            t.SetColWidth(c, 100);
        t.Page().titleCols = 1;
        t.SetText(2, 1, QStringLiteral("项目"));
        t.SetText(2, 2, QStringLiteral("金额"));
        t.SetText(3, 1, QStringLiteral("{detail.Name}"));
        t.SetText(3, 2, QStringLiteral("{detail.Amount}"));
        ReportChart crossing;
        crossing.place = {12, 5, 20, 8};
        crossing.data = {2, 1, 3, 2};
        t.SetCharts({crossing});
        const QString path = QDir(dir.path()).filePath(QStringLiteral("wide.tab"));
        QVERIFY(t.Save(path));
        {
            frmPreview design;
            design.Init(1, path);
            QVERIFY(design.Load());
            RptDesign *d = design.Design();
            d->SetSelection(2, 1, 3, 2);
            QVERIFY(WithDialog<RptChartWizard>(
                [&](RptChartWizard &w) {
                    w.cmbKind->setCurrentIndex(ReportChart::Bar);
                    w.txtPlace->setText(QStringLiteral("H2:J10"));
                    w.txtTitle->setText(QStringLiteral("第二段图表"));
                    w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                },
                [&] { d->Action(QStringLiteral("ChartWizard"))->trigger(); }));
            QCOMPARE(design.Sheet().Charts().size(), 2);
            d->ButtonClick(QStringLiteral("Save"));
            QVERIFY(!d->IsModified());
        }
        RecordsetPtr lines = env.Db()->OpenRecordset(QStringLiteral(
            "SELECT '茶水' AS Name, 120 AS Amount UNION ALL SELECT '果盘', 300 UNION ALL SELECT '毛巾', 80"));
        QVERIFY(lines);
        frmPreview job;
        job.Init(0, path, QString(), nullptr, lines);
        QVERIFY2(job.Load(), qPrintable(job.LastError()));
        const ReportSheet &sheet = job.Sheet();
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("wide.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(sheet, pdf, &why), qPrintable(why));
        // Bands of columns A-F, then A with G-K, A with L-P: one page each.
        const QStringList pages = PdfText::PagesOf(pdf);
        QCOMPARE(pages.size(), 3);
        QVERIFY2(!pages.at(0).contains(QStringLiteral("第二段图表")), qPrintable(pages.at(0)));
        QVERIFY2(pages.at(1).contains(QStringLiteral("第二段图表")), qPrintable(pages.at(1)));
        QVERIFY2(!pages.at(2).contains(QStringLiteral("第二段图表")), qPrintable(pages.at(2)));

        // Where the second band's page shows columns H-J: after A (100) and G (100) pixels of
        // the sheet, at 3/4 point each, inside the page's margins.
        const ReportRange place = sheet.Charts().at(1).place;
        QCOMPARE(ReportChart::RangeText(place), QStringLiteral("H2:J10"));
        const QPageLayout layout = ReportRenderer::LayoutOf(sheet.Page());
        const QPointF origin = layout.paintRect(QPageLayout::Point).topLeft();
        double top = 0, height = 0;
        for (int r = 1; r < place.row1; ++r)
            top += sheet.RowHeight(r);
        for (int r = place.row1; r <= place.row2; ++r)
            height += sheet.RowHeight(r);
        const QRect where = QRectF(origin.x() + 200 * 0.75, origin.y() + top * 0.75, 300 * 0.75, height * 0.75)
                                .toAlignedRect()
                                .adjusted(-2, -2, 2, 2);
        const QColor bar(0x2F, 0x6E, 0xBA);
        const QImage second = PageImage(pdf, 2);
        QVERIFY2(ColouredPixels(second, bar, where) > 200, qPrintable(QString::number(ColouredPixels(second, bar, where))));
        // Nothing of the crossing chart on the second band.
        QCOMPARE(ColouredPixels(second, bar, where, false), 0);
        QVERIFY(ColouredPixels(PageImage(pdf, 1), bar) > 50);
        QCOMPARE(ColouredPixels(PageImage(pdf, 3), bar), 0);
    }

    // The wizard on a chart's cells changes that chart or removes it; a place over another
    // chart is refused.
    void wizardEditsAndRemoves()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        ReportChart a;
        a.place = {2, 4, 8, 6};
        a.data = {2, 1, 3, 2};
        frmPreview design;
        QVERIFY(!OpenAmounts(design, dir, {a}).isEmpty());
        RptDesign *d = design.Design();
        d->SetSelection(10, 4, 10, 4);
        QVERIFY(WithDialog<RptChartWizard>(
            [&](RptChartWizard &w) {
                QVERIFY(!w.cmdRemove->isVisible());
                w.txtPlace->setText(QStringLiteral("E5:G12"));
                w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                QVERIFY(w.isVisible());
                QVERIFY2(env.msg.LastText().contains(QStringLiteral("重叠")), qPrintable(env.msg.LastText()));
            },
            [&] { d->ButtonClick(QStringLiteral("ChartWizard")); }));
        QCOMPARE(design.Sheet().Charts().size(), 1);
        d->SetSelection(3, 5, 3, 5);
        QVERIFY(WithDialog<RptChartWizard>(
            [&](RptChartWizard &w) {
                QCOMPARE(w.txtPlace->text(), QStringLiteral("D2:F8"));
                w.cmbKind->setCurrentIndex(ReportChart::Pie);
                w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            },
            [&] { d->ButtonClick(QStringLiteral("ChartWizard")); }));
        QCOMPARE(design.Sheet().Charts().size(), 1);
        QCOMPARE(design.Sheet().Charts().first().kind, int(ReportChart::Pie));
        QVERIFY(WithDialog<RptChartWizard>([&](RptChartWizard &w) { w.cmdRemove->click(); },
                                           [&] { d->ButtonClick(QStringLiteral("ChartWizard")); }));
        QVERIFY(design.Sheet().Charts().isEmpty());
    }

    // Rows inserted or deleted while designing move a chart with its cells; deleting all of
    // its rows removes it. A template of earlier versions (no chart, no source) reads as
    // before, and what it writes back stays free of both records.
    void chartsFollowRows()
    {
        ReportSheet s;
        s.SetRows(20);
        s.SetCols(6);
        ReportChart c;
        c.place = {5, 2, 9, 4};
        c.data = {1, 1, 3, 2};
        s.SetCharts({c});
        s.InsertRowsBefore(2, 2);
        QCOMPARE(ReportChart::RangeText(s.Charts().first().place), QStringLiteral("B7:D11"));
        QCOMPARE(ReportChart::RangeText(s.Charts().first().data), QStringLiteral("A1:B5"));
        s.DeleteRows(8, 9);
        QCOMPARE(ReportChart::RangeText(s.Charts().first().place), QStringLiteral("B7:D9"));
        // A sheet made smaller than a chart writes a template that still reads.
        ReportSheet cut = s;
        cut.SetRows(8);
        ReportSheet reread;
        QVERIFY(reread.LoadFromBytes(cut.ToBytes()));
        QVERIFY(reread.Charts().isEmpty());
        s.DeleteRows(6, 12);
        QVERIFY(s.Charts().isEmpty());

        ReportSheet plain;
        plain.SetText(1, 1, QStringLiteral("x"));
        const QByteArray bytes = plain.ToBytes();
        QVERIFY(!bytes.contains("\"charts\"") && !bytes.contains("\"source\""));
        ReportSheet read;
        QVERIFY(read.LoadFromBytes(bytes));
        QVERIFY(read.Charts().isEmpty() && read.Source().IsEmpty());
    }

    // A chart or source record that cannot be kept as written is refused whole, named.
    void badRecordsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("named");
        const auto chart = [](const char *kind, const char *place, const QJsonValue &title) {
            QJsonObject o{{"kind", kind}, {"place", place}, {"data", "A1:B3"}};
            if (!title.isUndefined())
                o.insert("title", title);
            return QJsonValue(QJsonArray{o});
        };
        QTest::newRow("unknown kind") << "charts" << chart("radar", "C1:E5", QJsonValue::Undefined) << "radar";
        QTest::newRow("place off the sheet") << "charts" << chart("bar", "C1:E99", QJsonValue::Undefined) << "C1:E99";
        QTest::newRow("place no range") << "charts" << chart("bar", "C1;E5", QJsonValue::Undefined) << "C1;E5";
        QTest::newRow("title a number") << "charts" << chart("pie", "C1:E5", 5) << "标题";
        QTest::newRow("title too long") << "charts" << chart("line", "C1:E5", QString(201, QLatin1Char('x'))) << "201";
        QTest::newRow("source statement") << "source"
                                          << QJsonValue(QJsonObject{{"table", "Member; Delete From Member"}, {"fields", QJsonArray{"Name"}}})
                                          << "Member; Delete";
        QTest::newRow("source password") << "source" << QJsonValue(QJsonObject{{"table", "Member"}, {"fields", QJsonArray{"Name", "Pwd"}}})
                                         << "Pwd";
        QTest::newRow("source field line feed") << "source"
                                                << QJsonValue(QJsonObject{{"table", "Member"}, {"fields", QJsonArray{"Name\n"}}})
                                                << "字段名无效";
        QTest::newRow("source order") << "source"
                                      << QJsonValue(QJsonObject{{"table", "Member"}, {"fields", QJsonArray{"Name"}}, {"order", "1 Desc"}})
                                      << "1 Desc";
    }
    void badRecordsRefused()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, named);
        ReportSheet good;
        good.SetRows(10);
        good.SetCols(6);
        good.SetText(1, 1, QStringLiteral("keep"));
        ReportSheet s = good;
        QString why;
        QVERIFY(!s.LoadFromBytes(WithRecord(good, key, value), &why));
        QVERIFY2(why.contains(named), qPrintable(why));
        QCOMPARE(s.Text(1, 1), QStringLiteral("keep"));
    }

    // 数据源 on a template that binds the job's rows asks before it makes the template read
    // its own; the table's fields are offered without the ones holding passwords; the saved
    // template then prints the table's rows in the order chosen, with no rows passed in.
    void dataSourceReadsTable_data() { TestDb::AddKinds(); }
    void dataSourceReadsTable()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QVERIFY(env.Db()->ExecuteSql(QStringLiteral(
            "Insert Into Member (ID, Code, Name, Pwd) Values (1, 'M2', '李四', 'x'), (2, 'M1', '张三', 'y'), (3, 'M3', '王五', 'z')")));
        QTemporaryDir dir;
        ReportSheet t;
        t.SetRows(4);
        t.SetCols(3);
        t.SetText(2, 1, QStringLiteral("{detail.Code}"));
        t.SetText(2, 2, QStringLiteral("{detail.Name}"));
        const QString path = QDir(dir.path()).filePath(QStringLiteral("members.tab"));
        QVERIFY(t.Save(path));
        {
            frmPreview design;
            design.Init(1, path);
            QVERIFY(design.Load());
            RptDesign *d = design.Design();
            QAction *source = d->Action(QStringLiteral("DatabaseSource"));
            QVERIFY(source && source->isVisible());
            // A table the account set does not have is named, and nothing changes.
            QVERIFY(WithDialog<RptDataSource>(
                [&](RptDataSource &w) {
                    w.txtTable->setText(QStringLiteral("NoSuchTable"));
                    w.cmdFields->click();
                    QCOMPARE(env.msg.LastText(), QStringLiteral("帐套中没有表或视图【NoSuchTable】！"));
                    QCOMPARE(w.lstFields->count(), 0);
                },
                [&] { source->trigger(); }));
            QVERIFY(design.Sheet().Source().IsEmpty());
            // Declined, the template keeps binding the job's rows.
            env.msg.Answer(MsgService::No);
            auto choose = [&](RptDataSource &w) {
                w.txtTable->setText(QStringLiteral("member"));
                w.cmdFields->click();
                QStringList offered;
                for (int i = 0; i < w.lstFields->count(); ++i) {
                    QListWidgetItem *item = w.lstFields->item(i);
                    offered << item->text().toLower();
                    if (item->text().compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0
                        || item->text().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                        item->setCheckState(Qt::Checked);
                }
                QVERIFY(offered.contains(QStringLiteral("name")));
                QVERIFY(!offered.contains(QStringLiteral("pwd")));
                w.cmbOrder->setCurrentIndex(w.cmbOrder->findText(QStringLiteral("code"), Qt::MatchFixedString));
                w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            };
            QVERIFY(WithDialog<RptDataSource>(choose, [&] { source->trigger(); }));
            QVERIFY(design.Sheet().Source().IsEmpty());
            QVERIFY(design.Sheet().UserString(1, 1).isEmpty());
            env.msg.Answer(MsgService::Yes);
            QVERIFY(WithDialog<RptDataSource>(choose, [&] { source->trigger(); }));
            QCOMPARE(design.Sheet().UserString(1, 1), QStringLiteral("1001"));
            QCOMPARE(design.Sheet().Source().table, QStringLiteral("member"));
            QCOMPARE(design.Sheet().Source().fields.size(), 2);
            d->ButtonClick(QStringLiteral("Save"));
            QVERIFY(!d->IsModified());
        }
        frmPreview job;
        job.Init(0, path);
        QVERIFY2(job.Load(), qPrintable(job.LastError()));
        QStringList printed;
        for (int r = 2; r <= job.Sheet().Rows(); ++r)
            if (!job.Sheet().Text(r, 1).isEmpty())
                printed << job.Sheet().Text(r, 1) + QLatin1Char(':') + job.Sheet().Text(r, 2);
        QCOMPARE(printed, (QStringList{"M1:张三", "M2:李四", "M3:王五"}));

        // A source whose table went away says so, never a database text.
        ReportSheet gone;
        QVERIFY(gone.Load(path));
        ReportSource s = gone.Source();
        s.table = QStringLiteral("Member_Gone");
        gone.SetSource(s);
        QString why;
        QVERIFY(!gone.Fill(nullptr, nullptr, ReportParams(), nullptr, QString(), &why));
        QCOMPARE(why, QStringLiteral("报表数据源的表【Member_Gone】在帐套中不存在"));
    }

    // 数据源 answers to the designer's right (报表设置): without it the command is not offered
    // and, reached all the same, is refused before its window opens. With it, a list's secret
    // columns are not offered to an operator the list hides them from, and a template naming
    // one prints it empty for him, while the administrator who chose them reads them.
    void dataSourceUnderRights_data() { TestDb::AddKinds(); }
    void dataSourceUnderRights()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql(QStringLiteral(
            "Insert Into Member (ID, Code, Name, SName) Values (1, 'M2', '李四', '小李'), (2, 'M1', '张三', '老张')")));
        QVERIFY(SetSecretFieldList(3001, QStringLiteral("SName|")));
        const int before = gUserID;
        gUserID = 77;
        const auto grant = [&](int role) {
            return db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                                       {gUserID, role, QStringLiteral("AAAAAAAXAX")});
        };
        InitUserRights();
        QTemporaryDir dir;
        const ReportSheet t = CodeAndField(QStringLiteral("Member"), QStringLiteral("SName"));
        const ReportSource source = t.Source();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("members.tab"));
        QVERIFY(t.Save(path));
        {
            frmPreview design;
            design.Init(1, path);
            QVERIFY(design.Load());
            RptDesign *d = design.Design();
            QVERIFY(!d->Action(QStringLiteral("DatabaseSource"))->isVisible());
            env.msg.Clear();
            QVERIFY(!WithDialog<RptDataSource>([](RptDataSource &) {}, [&] { d->ButtonClick(QStringLiteral("DatabaseSource")); }));
            QVERIFY2(env.msg.LastText().contains(QStringLiteral("报表设置")), qPrintable(env.msg.LastText()));
            QCOMPARE(design.Sheet().Source(), source);
        }
        const auto printed = [&] { return PrintedRows(path); };
        QCOMPARE(printed(), (QStringList{"M1:", "M2:"}));

        QVERIFY(grant(171));
        InitUserRights();
        {
            frmPreview design;
            design.Init(1, path);
            QVERIFY(design.Load());
            RptDesign *d = design.Design();
            QAction *action = d->Action(QStringLiteral("DatabaseSource"));
            QVERIFY(action->isVisible());
            QStringList offered;
            QVERIFY(WithDialog<RptDataSource>(
                [&](RptDataSource &w) {
                    for (int i = 0; i < w.lstFields->count(); ++i)
                        offered << w.lstFields->item(i)->text().toLower();
                },
                [&] { action->trigger(); }));
            QVERIFY(offered.contains(QStringLiteral("code")));
            QVERIFY2(!offered.contains(QStringLiteral("sname")), qPrintable(offered.join(QLatin1Char(','))));
        }
        QCOMPARE(printed(), (QStringList{"M1:", "M2:"}));

        // The administrator (his own rows of 1073 and 1249) reads what he chose to hide.
        QVERIFY(grant(134) && grant(135));
        InitUserRights();
        QVERIFY(IsAdministrator());
        QCOMPARE(printed(), (QStringList{"M1:老张", "M2:小李"}));
        ResetRights();
        gUserID = before;
    }

    // A self-reading template reads as the lists would show the table to the operator who
    // prints it: only the goods of the groups his data permissions allow (over the table and
    // over its view alike), and nothing of a table whose list he may not browse.
    void dataSourceUnderDataPermissions_data() { TestDb::AddKinds(); }
    void dataSourceUnderDataPermissions()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Pub_CJB")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (1, 1, 'G1', '毛巾'), "
                                             "(2, 2, 'G2', '浴袍'), (3, 3, 'G3', '拖鞋'), (4, 2, 'G4', '香皂')")));
        QVERIFY(db.ExecuteSql(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '张三')")));
        const int before = gUserID;
        gUserID = 78;
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                                    {gUserID, GetGroupPermRole(QStringLiteral("Pub_CJB")) + gSoftID, QStringLiteral("|1|3|")}));
        InitUserRights();
        QTemporaryDir dir;
        const auto printed = [&](const QString &table) {
            const ReportSheet t = CodeAndField(table, QStringLiteral("Name"));
            const QString path = QDir(dir.path()).filePath(table + QStringLiteral(".tab"));
            return t.Save(path) ? PrintedRows(path) : QStringList{QStringLiteral("not saved")};
        };
        QCOMPARE(printed(QStringLiteral("Pub_CJB")), (QStringList{"G1:毛巾", "G3:拖鞋"}));
        QCOMPARE(printed(QStringLiteral("v_pub_cjb")), (QStringList{"G1:毛巾", "G3:拖鞋"}));
        QCOMPARE(printed(QStringLiteral("Member")), QStringList{"M1:张三"});

        // Without the members list's browse right the template reads nothing and says why.
        RecordsetPtr role = db.OpenRecordset(QStringLiteral("Select ID From Sys_Roles Where Code='1189'"));
        QVERIFY(role && !role->Eof());
        QVERIFY(db.ExecuteSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                                    {gUserID, role->Value(0), QStringLiteral("XXXXXXXXXX")}));
        InitUserRights();
        const QStringList refused = printed(QStringLiteral("v_Member"));
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().startsWith(QStringLiteral("报表数据源【v_Member】不能读取：")), qPrintable(refused.first()));
        QVERIFY2(!refused.first().contains(QStringLiteral("张三")), qPrintable(refused.first()));
        ResetRights();
        gUserID = before;
    }
};

SPADESK_TEST_MAIN(TstRptChart)
} // namespace tst_rptchart
#include "tst_rptchart.moc"
