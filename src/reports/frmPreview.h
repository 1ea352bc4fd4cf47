#pragma once
// The print window: one print job (template, recordsets, parameters) recorded by the caller
// and carried out when the window is shown: the template is opened afresh, filled, then
// shown, printed without a dialog or exported to a spreadsheet file.
//
// Protocol: Init, then SetDirectToPrint or SetExportExcel when needed, SetParms, then exec().

#include "FlexGrid.h"
#include "Guarded.h"
#include "Recordset.h"
#include "ReportSheet.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <memory>

class QAction;
class QTemporaryDir;
class QCheckBox;
class QScrollArea;
class QPrinter;
class ReportView;
class RptDesign;
class QTabWidget;

class frmPreview : public QDialog
{
    Q_OBJECT

public:
    explicit frmPreview(QWidget *parent = nullptr);
    ~frmPreview() override;

    // Records a job: view type (0 preview and print, 1 design), template path, connection
    // text, main and detail recordsets (either may be null; one data set is the detail).
    void Init(int lPriViewType, const QString &sFileName, const QString &sDBSource = QString(),
              RecordsetPtr rs = nullptr, RecordsetPtr rsSub = nullptr);
    // Grid: the grid of the window that prints (the sheet is built from it on every fill);
    // the print window closes when that window goes.
    void SetParms(const ReportParams &dicParms, const QString &strTitle = QString(),
                  const FlexGrid *Grid = nullptr);
    void AddParm(const QString &sKey, const QVariant &sValue);
    // Nonzero: print at once without a dialog; exactly 1: also close the window afterwards.
    void SetDirectToPrint(int lDirectToPrint) { m_directToPrint = lDirectToPrint; }
    // Flag 1: export the filled report to the path (an .xlsx workbook).
    void SetExportExcel(int lngExportExcel, const QString &strExcelFile);
    // The right whose print operation the window's print, preview and export commands ask
    // (0: none; a right without an entry is allowed).
    void SetPrintRight(int rightId) { m_printRight = rightId; }
    // Prints this picture in place of data.
    void SetPrintPicture(const QImage &picture);

    // Carries out the recorded job (what showing the window does first). False when the
    // template could not be opened or filled; LastError says why, and nothing is printed
    // or exported then (the window's print and export commands say so as well).
    bool Load();
    // Loads, then shows modally unless the job already closed the window (direct print with
    // flag 1, export answered Yes).
    int exec() override;
    // Shown without exec (the modeless callers), the window carries out its job on showing;
    // after a direct print with flag 1 it hides and closes a second later.

    // Opens the template afresh and fills it for a view type (-1 the page shown now).
    bool OpenRptFile(const QString &sFileName, int lOpentype = -1);

    const ReportSheet &Sheet() const { return m_sheet; }
    // The design page (page 1 of tabRpt) and the page switch: leaving the design page asks
    // about changes; the new page shows the template afresh (filled on page 0).
    RptDesign *Design() const { return m_design; }
    QTabWidget *tabRpt() const { return m_tabs; }
    // "是否为主从": shows and sets the template's main/detail flag.
    QCheckBox *chkMainSub() const { return m_mainSub; }
    void tabRpt_Switch(int oldPage, int newPage);
    QString LastError() const { return m_error; }
    bool ClosedByJob() const { return m_closedByJob; }

    // The title of the print preview: the product's short name and "打印预览".
    static QString PreviewCaption();

    // A tree node's text as one folder name: characters a file name cannot hold become "_".
    static QString ReportFolderName(const QString &nodeText);
    // The template path of an analysis: <report folder>/<group folder>/<base name>.tab.
    static QString ReportFilePath(const QString &reportFolder, const QString &groupText, const QString &reportFile);

    // Every way of closing comes here: changes on the design page are asked about first.
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnCloseTimer();
    // Prints on printer as it is set; says what the renderer answered when nothing printed.
    bool PrintNow(QPrinter &printer);
    // The one print of the window and of its preview: the print dialog on printer, opened at
    // the report's pages on its paper, then PrintNow. True when something printed.
    bool PrintThroughDialog(QPrinter &printer, QWidget *parent);
    void OnPrint();
    void OnPreview();
    void OnExportExcel();
    void OnExportPdf();
    bool ExportTo(const QString &path);
    void ShowSheet();
    void ShowPage(int page);
    // Whether the last load gave a report to print or export; says so when not.
    bool HasReport();

    int m_viewType = 0;
    QString m_path;
    QString m_dbSource;
    RecordsetPtr m_main;
    RecordsetPtr m_detail;
    ReportParams m_params;
    QString m_title;
    Guarded<const FlexGrid> m_grid;
    int m_directToPrint = 0;
    int m_printRight = 0;
    int m_exportFlag = 0;
    QString m_exportPath;
    QImage m_picture;
    bool m_hasPicture = false;
    int m_loadState = 0;
    bool m_loaded = false;  // the last load opened and filled its template
    bool m_closedByJob = false;
    QString m_error;
    // The picture of a picture print, in a folder of this window's own: two print windows
    // never share (or delete) each other's file. Made on the first picture print.
    std::unique_ptr<QTemporaryDir> m_pictureDir;
    QTimer m_closeTimer;

    ReportSheet m_sheet;
    ReportView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTabWidget *m_tabs = nullptr;
    RptDesign *m_design = nullptr;
    int m_page = 0;
    bool m_switching = false;
    QCheckBox *m_mainSub = nullptr;
    bool m_showingMainSub = false;
    bool m_placed = false;  // the saved placement has been restored
    // Restores the saved placement, once in the window's life.
    void PlaceOnce();
};
