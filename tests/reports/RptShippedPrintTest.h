#pragma once
// The shipped-analysis print tests' own pieces (tst_rptshipped*.cpp): one business day of the
// front desk, the statistics window run on it, the print window it shows, the texts and
// pictures of a filled sheet, and the PDF it writes.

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
#include <memory>
#include <QtTest>

namespace RptShippedPrintTest
{
inline const QDateTime kDay(QDate(2024, 3, 10), QTime(14, 0));

inline bool exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

inline QString lit(const QDateTime &dt) { return QLatin1Char('\'') + Vb::DateText(dt) + QLatin1Char('\''); }

// The day: two settled stays (room and goods lines) paid in cash and by card (each naming
// its settlement), a third settlement in cash without a mode, one room occupied; the
// company's name.
inline bool theDay(DbAdo &db)
{
    const QString day = lit(kDay);
    const QStringList sql{
        QStringLiteral("Delete From Hotel"),
        QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (1, 'A01', 'A01', '标间', 0)"),
        QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (2, 'A02', 'A02', '标间', 4)"),
        QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, CusType, TotalPrice, RZState, "
                       "EndDate, BillDate, IsHotel, RelBillCode) Values (1, 'K1', 'A01', '标间', '散客', '散客', 260, '已经离店', %1, %1, 1, 'K1')")
            .arg(day),
        QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, CusType, TotalPrice, RZState, "
                       "EndDate, BillDate, IsHotel, RelBillCode) Values (2, 'K2', 'A02', '标间', '协议', '散客', 218, '已经离店', %1, %1, 1, 'K2')")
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


// The stock of a warehouse, and the room lines on their rooms (the room use goes by the
// room's type).
inline bool stockAndRooms(DbAdo &db)
{
    return exec(db, QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '主仓', 'A', 5)"))
           && exec(db, QStringLiteral("Update Hotel_XFMX Set CLCode = Case When ID = 1 Then 'A01' Else 'A02' End "
                                      "Where ID In (1, 3)"));
}

// The shipped administrator on the day, with the shipped report folder in dir.
inline bool dayReady(DbAdo &db, const QTemporaryDir &dir)
{
    FrmReportTest::AsShippedAdministrator();
    return theDay(db) && UseShippedReports(dir.path());
}

// The statistics window on an analysis over the whole month of the day, after a run.
inline std::unique_ptr<frmReport> run(int id)
{
    auto w = std::make_unique<frmReport>();
    w->Init(id, QStringLiteral("AnlyList"), QString(), true);
    w->Load();
    w->dtpStart->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    w->dtpEnd->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    w->RunCommand(QStringLiteral("find"));
    return w;
}

inline frmPreview *shownPreview()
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
inline QStringList sheetTexts(const ReportSheet &s)
{
    QStringList out;
    for (int r = 1; r <= s.Rows(); ++r)
        for (int c = 1; c <= s.Cols(); ++c)
            out << s.Text(r, c);
    return out;
}

// A picture as the print window's picture file gives it back (saved under its ".jpg" name).
inline QImage asSaved(const QImage &picture)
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

// The cell's text (or text in its place), as printed in its font, fits the cell (a join: all
// its columns).
inline bool fitsItsCell(const ReportSheet &sheet, int row, int col, QString text = QString())
{
    if (text.isNull())
        text = sheet.Text(row, col);
    const ReportMerge *m = sheet.MergeAt(row, col);
    double width = 0;
    for (int c = col; c <= (m ? m->col2 : col); ++c)
        width += sheet.ColWidth(c);
    const ReportFont f = sheet.FontOf(row, col);
    QFont font(f.family);
    font.setPixelSize(qRound(f.size * 96 / 72));
    font.setBold(f.bold);
    // The text stands 2 pixels in from either edge.
    return QFontMetricsF(ReportRenderer::PrintFont(font)).horizontalAdvance(text) <= width - 4;
}

inline bool writesPdf(const ReportSheet &sheet, QString *why)
{
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("report.pdf"));
    if (!ReportRenderer::ExportPdf(sheet, pdf, why))
        return false;
    QFile f(pdf);
    return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("%PDF-");
}
}  // namespace RptShippedPrintTest
