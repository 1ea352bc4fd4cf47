#include "frmPreview.h"

#include "clsPrint.h"
#include "FileDialogService.h"
#include "mdlSystemFunc.h"

#include "MsgService.h"
#include "WindowOpeners.h"
#include "ReportRenderer.h"
#include "clsExcel.h"
#include "RptDesign.h"
#include "mdlRptPrint.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"
#include "OperRights.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// The filled sheet on screen, at the screen's size of 96-DPI pixels.
class ReportView : public QWidget
{
public:
    explicit ReportView(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }
    void SetSheet(const ReportSheet *sheet)
    {
        m_sheet = sheet;
        int w = 0, h = 0;
        for (int c = 1; sheet && c <= sheet->Cols(); ++c)
            w += sheet->ColWidth(c);
        for (int r = 1; sheet && r <= sheet->Rows(); ++r)
            h += sheet->RowHeight(r);
        setFixedSize(w + 20, h + 20);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_sheet)
            return;
        p.translate(10, 10);
        ReportRenderer::PaintRows(p, *m_sheet, 1, m_sheet->Rows());
    }

private:
    const ReportSheet *m_sheet = nullptr;
};

namespace
{
// printer set up as shown is: the same printer or file, paper, orientation and margins, and
// colour, sides and document name.
void SetUpAs(QPrinter &printer, const QPrinter &shown)
{
    if (shown.outputFormat() == QPrinter::NativeFormat) {
        printer.setPrinterName(shown.printerName());
    } else {
        printer.setOutputFormat(shown.outputFormat());
        printer.setOutputFileName(shown.outputFileName());
    }
    printer.setPageLayout(shown.pageLayout());
    printer.setColorMode(shown.colorMode());
    printer.setDuplex(shown.duplex());
    printer.setDocName(shown.docName());
}
}  // namespace

frmPreview::frmPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("报表预览"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(bar->addAction(QStringLiteral("打印(&P)")), &QAction::triggered, this, &frmPreview::OnPrint);
    connect(bar->addAction(QStringLiteral("打印预览(&V)")), &QAction::triggered, this, &frmPreview::OnPreview);
    connect(bar->addAction(QStringLiteral("导出Excel(&E)")), &QAction::triggered, this, &frmPreview::OnExportExcel);
    connect(bar->addAction(QStringLiteral("导出PDF(&D)")), &QAction::triggered, this, &frmPreview::OnExportPdf);
    connect(bar->addAction(QStringLiteral("关闭(&C)")), &QAction::triggered, this, &QDialog::reject);
    m_mainSub = new QCheckBox(QStringLiteral("是否为主从"), bar);
    m_mainSub->setObjectName(QStringLiteral("chkMainSub"));
    bar->addWidget(m_mainSub);
    connect(m_mainSub, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showingMainSub)
            return;
        if (m_loadState == 1)
            MsgBox(QStringLiteral("对于一般的打印单个出库单，入库单等应设置为主从报表，就是一条主表记录和一个从表记录，切勿随意更改！"),
                   MsgService::OKOnly, MsgService::Exclamation);
        m_sheet.CellRef(1, 1).userNumber = on ? 1 : 0;
        if (m_page == 1)
            m_design->Refresh();
    });
    layout->addWidget(bar);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabRpt"));
    m_scroll = new QScrollArea(m_tabs);
    m_view = new ReportView(m_scroll);
    m_scroll->setWidget(m_view);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_tabs->addTab(m_scroll, QStringLiteral("&1.预览"));
    m_design = new RptDesign(m_tabs);
    m_tabs->addTab(m_design, QStringLiteral("&2.设计"));
    // Another template chosen on the design page becomes the window's template.
    connect(m_design, &RptDesign::OpenRequested, this, [this](const QString &path) {
        if (OpenRptFile(path, 1))
            m_viewType = 1;
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (!m_switching)
            tabRpt_Switch(m_page, page);
    });
    layout->addWidget(m_tabs);
    resize(900, 650);
    m_closeTimer.setInterval(1000);
    connect(&m_closeTimer, &QTimer::timeout, this, &frmPreview::OnCloseTimer);
}

frmPreview::~frmPreview() = default;

void frmPreview::Init(int lPriViewType, const QString &sFileName, const QString &sDBSource, RecordsetPtr rs,
                      RecordsetPtr rsSub)
{
    m_viewType = lPriViewType;
    m_path = sFileName;
    m_dbSource = sDBSource;
    m_main = std::move(rs);
    m_detail = std::move(rsSub);
    m_hasPicture = false;
    m_directToPrint = 0;
    m_exportFlag = 0;
    m_loadState = 0;
    m_loaded = false;
    m_closedByJob = false;
    m_closeTimer.stop();
}

void frmPreview::SetParms(const ReportParams &dicParms, const QString &strTitle, const FlexGrid *Grid)
{
    m_params = dicParms;
    m_title = strTitle;
    m_grid.Reset(Grid, this, [this] { close(); });
}

void frmPreview::AddParm(const QString &sKey, const QVariant &sValue) { m_params.Set(sKey, sValue); }

void frmPreview::SetExportExcel(int lngExportExcel, const QString &strExcelFile)
{
    m_exportFlag = lngExportExcel;
    m_exportPath = strExcelFile;
}

void frmPreview::SetPrintPicture(const QImage &picture)
{
    m_picture = picture;
    m_hasPicture = true;
}

QString frmPreview::PreviewCaption() { return gSoftBrand + QStringLiteral("打印预览"); }

QString frmPreview::ReportFolderName(const QString &nodeText)
{
    QString s;
    for (QChar ch : nodeText)
        s += (ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch)) ? QLatin1Char('_') : ch;
    s = s.trimmed();
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
        s = QStringLiteral("_");
    return s;
}

QString frmPreview::ReportFilePath(const QString &reportFolder, const QString &groupText, const QString &reportFile)
{
    return QDir(reportFolder).filePath(ReportFolderName(groupText) + QLatin1Char('/')
                                       + QFileInfo(reportFile).completeBaseName() + QStringLiteral(".tab"));
}

bool frmPreview::OpenRptFile(const QString &sFileName, int lOpentype)
{
    if (lOpentype == -1)
        lOpentype = m_viewType;
    setWindowTitle(lOpentype == 1 ? QStringLiteral("报表设计") : QStringLiteral("报表预览"));
    m_error.clear();
    // Each job starts from an empty sheet: a template that fails to open never leaves the
    // previous job's sheet on screen with the new data.
    m_design->SetSheet(nullptr, QString());
    m_sheet = ReportSheet();
    ShowSheet();
    // The data wizard of the design page offers the fields of this job's data.
    const auto fieldsOf = [](const RecordsetPtr &rs) {
        QStringList names;
        for (int i = 0; rs && i < rs->FieldCount(); ++i)
            names << rs->FieldName(i);
        return names;
    };
    m_design->SetFieldSource(fieldsOf(m_main), fieldsOf(m_detail));
    if (sFileName.isEmpty())
        return false;
    if (!QFileInfo::exists(sFileName) && lOpentype == 1) {
        // A template not made yet: the design page starts an empty one, which its Save
        // writes under this name.
        m_path = sFileName;
        m_showingMainSub = true;
        m_mainSub->setChecked(false);
        m_showingMainSub = false;
        ShowSheet();
        m_design->SetSheet(&m_sheet, m_path);
        ShowPage(1);
        return true;
    }
    if (!QFileInfo::exists(sFileName)) {
        m_error = QStringLiteral("报表文件") + sFileName + QStringLiteral("不存在!\r请拷贝相应的文件拷贝到报表格式目录下");
        MsgBox(m_error, MsgService::OKOnly, MsgService::Information);
        return false;
    }
    ReportSheet sheet;
    // A workbook serves as a template too: its first sheet is read in and filled alike.
    if (!RptOpenTemplate(sFileName, sheet, &m_error)) {
        WriteErrLog(this, QStringLiteral("OpenRptFile"), QString::number(lOpentype), m_error);
        MsgBox(m_error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    m_sheet = sheet;
    m_path = sFileName;
    m_showingMainSub = true;
    m_mainSub->setChecked(m_sheet.IsMainDetail());
    m_showingMainSub = false;
    if (lOpentype == 1) {
        // The template itself, unfilled, on the design page.
        ShowSheet();
        m_design->SetSheet(&m_sheet, m_path);
        ShowPage(1);
        return true;
    }
    ShowPage(0);
    bool ok = true;
    if (m_hasPicture) {
        if (!m_pictureDir)
            m_pictureDir = std::make_unique<QTemporaryDir>();
        const QString picturePath = m_pictureDir->filePath(QStringLiteral("tm!!!~~~~p.jpg"));
        QFile::remove(picturePath);
        if (!m_pictureDir->isValid() || !m_picture.save(picturePath)) {
            m_error = QStringLiteral("图表图片无法保存到临时文件夹，不能打印。");
            MsgBox(m_error, MsgService::OKOnly, MsgService::Exclamation);
            return false;
        }
        // The picture takes the template's place: none of its cells (fields, formulas,
        // labels) is filled, so none may print over or beside the picture.
        m_sheet.ClearContent();
        m_sheet.SetRows(25);
        m_sheet.SetCols(2);
        m_sheet.CellRef(2, 2).picture = picturePath;
        // The cell takes the picture's shape, as wide as the page allows.
        const QSizeF printable = ReportRenderer::LayoutOf(m_sheet.Page()).paintRect(QPageLayout::Point).size() * (96.0 / 72.0);
        const double room = qMax(100.0, printable.width() - m_sheet.ColWidth(1) - 4);
        const double scale = m_picture.width() > 0 ? qMin(1.0, room / m_picture.width()) : 1.0;
        m_sheet.SetColWidth(2, int(m_picture.width() * scale));
        m_sheet.SetRowHeight(2, int(m_picture.height() * scale));
    } else {
        const ReportTable main = ReportTable::FromRecordset(m_main.get());
        const ReportTable detail = ReportTable::FromRecordset(m_detail.get());
        QString why;
        ok = m_sheet.Fill(m_main ? &main : nullptr, m_detail ? &detail : nullptr, m_params, m_grid.get(), m_title, &why);
        if (!ok) {
            m_error = why;
            WriteErrLog(this, QStringLiteral("BuildRptData"), QString(), why);
        }
    }
    ShowSheet();
    return ok;
}

bool frmPreview::Load()
{
    m_closeTimer.stop();
    PlaceOnce();
    const bool ok = OpenRptFile(m_path, m_viewType);
    m_loadState = 1;
    m_loaded = ok;
    // A template that failed to open or fill has nothing to print or export: the job stops
    // here (the reason has been shown), never with a blank page or an empty workbook.
    if (!ok || m_viewType != 0 || m_sheet.Rows() < 1 || !QFileInfo::exists(m_path))
        return ok;
    if (m_exportFlag == 1 && ExportTo(m_exportPath)) {
        if (MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), MsgService::YesNo,
                   MsgService::Question) == MsgService::Yes) {
            OpenExportedFile(m_exportPath);
            m_closedByJob = true;
            return ok;
        }
    }
    if (m_directToPrint != 0) {
        if (QPrinterInfo::defaultPrinter().isNull() && clsPrint::ProgramPrinterName().isEmpty()) {
            // Nothing was printed: the caller must not count it as printed.
            m_error = QStringLiteral("没有可用的打印机，无法打印。");
            MsgBox(m_error, MsgService::OKOnly, MsgService::Exclamation);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            // The printer the program switched to for this print (a ticket's printer).
            clsPrint::ApplyProgramPrinter(printer);
            printer.setPageLayout(ReportRenderer::LayoutOf(m_sheet.Page()));
            PrintNow(printer);
            // Only flag 1 closes the window: with any other value it stays in view rather
            // than hidden and forgotten.
            if (m_directToPrint == 1) {
                m_closedByJob = true;
                if (isVisible())
                    hide();
                m_closeTimer.start();
            }
        }
    }
    return ok;
}

int frmPreview::exec()
{
    Load();
    if (m_closedByJob) {
        m_closeTimer.stop();
        return QDialog::Accepted;
    }
    return QDialog::exec();
}

void frmPreview::PlaceOnce()
{
    if (m_placed)
        return;
    m_placed = true;
    LoadFormPos(this);
}

void frmPreview::showEvent(QShowEvent *event)
{
    // Placed before the window system maps it: it appears where the user left it, never first
    // where a dialog goes by default.
    PlaceOnce();
    QDialog::showEvent(event);
    // exec() has loaded already; a plain show() loads once the window is up.
    if (m_loadState == 0)
        QTimer::singleShot(0, this, [this] {
            if (m_loadState != 0)
                return;
            Load();
            // The export answered Yes: the file is open elsewhere, the window is done.
            if (m_closedByJob && !m_closeTimer.isActive())
                done(QDialog::Accepted);
        });
}

void frmPreview::OnCloseTimer()
{
    if (m_directToPrint == 1 && m_loadState == 1 && m_viewType == 0) {
        m_closeTimer.stop();
        done(QDialog::Accepted);
    }
}

void frmPreview::ShowSheet() { m_view->SetSheet(&m_sheet); }

void frmPreview::ShowPage(int page)
{
    m_switching = true;
    m_tabs->setCurrentIndex(page);
    m_switching = false;
    m_page = page;
}

void frmPreview::tabRpt_Switch(int oldPage, int newPage)
{
    // Every print window has the design page; it opens only for the designer's right.
    if (newPage == 1 && oldPage != 1 && DesignRefused()) {
        ShowPage(oldPage);
        return;
    }
    if (oldPage == newPage || m_path.isEmpty()) {
        m_page = newPage;
        return;
    }
    // A save that failed keeps the user on the design page with the edits.
    if (oldPage == 1 && !m_design->ConfirmLeave(false)) {
        ShowPage(1);
        return;
    }
    m_viewType = newPage;
    m_loaded = OpenRptFile(m_path, newPage) && newPage == 0;
    m_page = newPage;
}

void frmPreview::done(int r)
{
    if (m_page == 1 && !m_design->ConfirmLeave(true))
        return;
    if (m_placed)
        SaveFormPos(this);
    QDialog::done(r);
}

bool frmPreview::PrintNow(QPrinter &printer)
{
    QString why;
    if (ReportRenderer::Print(printer, m_sheet, &why))
        return true;
    m_error = why;
    MsgBox(m_error, MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool frmPreview::HasReport()
{
    if (m_loaded)
        return true;
    MsgBox(QStringLiteral("报表没有成功打开，没有可以打印或导出的内容。"), MsgService::OKOnly, MsgService::Exclamation);
    return false;
}

bool frmPreview::PrintThroughDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // The range offered is the report's pages on the paper as it stands. Any page may be
    // typed (the paper may be turned under 属性): pages past the end print nothing, and a
    // range with none of the report's pages says so.
    dialog.setMinMax(1, INT_MAX);
    dialog.setFromTo(1, std::max(1, ReportRenderer::PageCount(m_sheet, printer.pageLayout())));
    // A list of pages typed for the printer's own filtering would be taken twice (once here,
    // once by the print server): the from-to range above is the one offered.
    for (const char *name : {"pagesRadioButton", "pagesLineEdit"})
        if (QWidget *w = dialog.findChild<QWidget *>(QLatin1String(name)))
            w->hide();
    return dialog.exec() == QDialog::Accepted && PrintNow(printer);
}

void frmPreview::OnPrint()
{
    if (PrintRefused(m_printRight) || !HasReport())
        return;
    QPrinter printer(QPrinter::HighResolution);
    clsPrint::ApplyProgramPrinter(printer);
    // The template's paper and orientation come first; what the user picks under 属性 is
    // what prints.
    printer.setPageLayout(ReportRenderer::LayoutOf(m_sheet.Page()));
    PrintThroughDialog(printer, this);
}

void frmPreview::OnPreview()
{
    if (PrintRefused(m_printRight) || !HasReport())
        return;
    QPrinter printer(QPrinter::HighResolution);
    clsPrint::ApplyProgramPrinter(printer);
    printer.setPageLayout(ReportRenderer::LayoutOf(m_sheet.Page()));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(PreviewCaption());
    // The preview shows every page once, whatever range a print chose before.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { ReportRenderer::PaintDocument(*p, m_sheet); });
    // Its 打印 is the window's own print, on the paper set up in the preview: Qt's would open
    // its dialog at no page range and print without a word of what the renderer answered.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : dialog.findChildren<QAction *>()) {
        if (action->text() != printText)
            continue;
        disconnect(action, &QAction::triggered, &dialog, nullptr);
        connect(action, &QAction::triggered, &dialog, [this, &dialog] {
            if (PrintRefused(m_printRight))
                return;
            // Each print has a printer of its own, set up as the preview's stands: one that
            // failed leaves nothing behind for the next.
            QPrinter own(QPrinter::HighResolution);
            SetUpAs(own, *dialog.printer());
            if (PrintThroughDialog(own, &dialog))
                dialog.accept();
        });
    }
    dialog.exec();
}

bool frmPreview::ExportTo(const QString &path)
{
    // Workbooks are written in the .xlsx format; an .xls name gets the matching suffix.
    QString target = path;
    if (QFileInfo(target).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        target += QLatin1Char('x');
    QString why;
    if (!clsExcel::ExportReport(m_sheet, target, &why)) {
        MsgBox(QStringLiteral("导出失败：") + why, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    m_exportPath = target;
    return true;
}

void frmPreview::OnExportExcel()
{
    if (ExportRefused(m_printRight) || !HasReport())
        return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出Excel"), QString(),
                                                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty() || !ExportTo(path))
        return;
    if (MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), MsgService::YesNo,
               MsgService::Question) == MsgService::Yes)
        OpenExportedFile(m_exportPath);
}

void frmPreview::OnExportPdf()
{
    if (ExportRefused(m_printRight) || !HasReport())
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.title = QStringLiteral("导出PDF");
    request.filter = QStringLiteral("PDF 文件(*.pdf)|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    request.flags = 0x80806;
    request.owner = this;
    const QStringList chosen = FileDialogService::Instance().Choose(request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString path = chosen.first();
    QString why;
    if (!ReportRenderer::ExportPdf(m_sheet, path, &why))
        MsgBox(QStringLiteral("导出失败：") + why, MsgService::OKOnly, MsgService::Exclamation);
    else
        MsgBox(QStringLiteral("导出成功！"), MsgService::OKOnly, MsgService::Information);
}
