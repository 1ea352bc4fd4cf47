#include "ExportCommands.h"

#include "FlexGrid.h"
#include "Launcher.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "VbRuntime.h"
#include "dlgExport.h"
#include "mdlExchangeFile.h"
#include "mdlExport.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
const char *kOpenFile = "已成功导出,是否打开相应的文件? 单击是打开相应的文件！";
const char *kOpenFolder = "已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！";

// The end of every export: the pointer and the progress display back to normal.
struct EndStep
{
    EndStep() { Progress::WaitPointer(true); }
    ~EndStep()
    {
        Progress::WaitPointer(false);
        Progress::Off();
    }
};

void AskOpen(const QString &path, bool folder)
{
    const QString question = QString::fromUtf8(folder ? kOpenFolder : kOpenFile);
    if (MsgBox(question, MsgService::YesNo, MsgService::Question) == MsgService::Yes)
        OpenExportedFile(folder ? QFileInfo(path).absolutePath() : path);
}

void Failed(QWidget *frm, const QString &proc, const QString &path, const QString &why)
{
    WriteErrLog(frm, proc, path, why);
    MsgBox(QStringLiteral("导出失败：") + why, MsgService::OKOnly, MsgService::Exclamation);
}

// Workbooks are written in the .xlsx format only. A name chosen without an extension gets
// it; one chosen with another extension ("清单.xls") is written as the workbook of that name,
// and the user is told which file that is. A file of that name is replaced only when the user
// agrees: the save dialog asked about the name chosen, not about this one. False: nothing is
// to be written.
bool WorkbookTargetAgreed(QString &path)
{
    const QFileInfo chosen(path);
    if (chosen.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return true;
    const QString target =
        JoinPath(chosen.absolutePath(), chosen.completeBaseName() + QStringLiteral(".xlsx"));
    const bool exists = QFileInfo::exists(target);
    if (!chosen.suffix().isEmpty() || exists) {
        QString text;
        if (!chosen.suffix().isEmpty())
            text = QStringLiteral("不能写成“") + chosen.fileName()
                   + QStringLiteral("”：导出的文件是 Excel 工作簿(.xlsx)。\n");
        text += QStringLiteral("将写入：") + QDir::toNativeSeparators(target) + QStringLiteral("\n")
                + (exists ? QStringLiteral("该文件已经存在，确实要替换它吗？") : QStringLiteral("是否导出？"));
        if (MsgBox(text, MsgService::YesNo, MsgService::Question) != MsgService::Yes)
            return false;
    }
    path = target;
    return true;
}

// The values of one column make no exchange file: that type carries whole tables.
void FieldsNotForAccess()
{
    MsgBox(QStringLiteral("导出选定字段不能导出到 Access 文件，请选择 Excel 或文本文件格式。"), MsgService::OKOnly,
           MsgService::Information);
}

// The export dialog of one export; false when the user cancelled.
bool AskTarget(QWidget *frm, const QString &caption, dlgExport &dlg)
{
    dlg.Init(1, frm, caption);
    dlg.exec();
    return dlg.mRet == 1;
}

// The field chooser: a column of the grid ("key|header") and the values per row.
bool AskField(FlexGrid &grid, int *col, int *perRow)
{
    QDialog dlg(MainWindow::DialogParent());
    dlg.setObjectName(QStringLiteral("dlgInput"));
    dlg.setWindowTitle(QStringLiteral("导出选定字段"));
    auto *cmbField = new QComboBox(&dlg);
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        cmbField->addItem(grid.ColKey(c) + QLatin1Char('|') + grid.TextMatrix(qMax(0, grid.FixedRows() - 1), c), c);
    auto *txtEdit = new QLineEdit(QStringLiteral("3"), &dlg);
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("请选择要导出的字段,在下面输入每行的列数"), &dlg));
    form->addRow(QStringLiteral("字段："), cmbField);
    form->addRow(QStringLiteral("每行列数："), txtEdit);
    auto *buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(buttons);
    // The field chosen last time for this list comes first.
    const QString remembered = QStringLiteral("dlgInputcmbField") + QString::number(int(Vb::Val(grid.Tag())));
    const int last = ReadSetting(remembered, 0).toInt();
    if (last >= 0 && last < cmbField->count())
        cmbField->setCurrentIndex(last);
    if (cmbField->count() == 0 || dlg.exec() != QDialog::Accepted)
        return false;
    WriteSetting(remembered, cmbField->currentIndex());
    *col = cmbField->currentData().toInt();
    *perRow = qMax(1, int(txtEdit->text().trimmed().toDouble()));
    return true;
}
}  // namespace

void ProcExport(QWidget *frm, FlexGrid &grid, const QString &strCaption)
{
    dlgExport dlg(MainWindow::DialogParent());
    if (!AskTarget(frm, strCaption, dlg))
        return Progress::Off();
    EndStep end;
    const QString path = dlg.TargetPath();
    QString why;
    switch (dlg.mlngExportType) {
    case ExportTypeExcel:
        if (!WriteGridXlsx(grid, path, dlg.mblnExcelType && grid.Rows() > 1, &why))
            return Failed(frm, QStringLiteral("ProcExport"), path, why);
        AskOpen(path, false);
        break;
    case ExportTypeCsv:
        if (!WriteGridCsv(grid, path, &why))
            return Failed(frm, QStringLiteral("ProcExport"), path, why);
        AskOpen(path, true);
        break;
    case ExportTypeAccess:
        if (!ExportExchangeFile(frm, path, &why)) {
            if (!why.isEmpty())
                Failed(frm, QStringLiteral("ProcExport"), path, why);
            return;
        }
        AskOpen(path, true);
        break;
    default:
        break;
    }
}

void ProcExportExcel(QWidget *frm, FlexGrid &grid, const QString &strCaption)
{
    const QString title = PlainExportTitle(strCaption);
    QString path = ShowSaveFileDialog(JoinPath(gRun().DftPathOutput, title.isEmpty() ? QStringLiteral("导出文件") : title),
                                      QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    if (!WorkbookTargetAgreed(path))
        return;
    EndStep end;
    QString why;
    if (!WriteGridXlsx(grid, path, grid.Rows() > grid.FixedRows(), &why))
        return Failed(frm, QStringLiteral("ProcExportExcel"), path, why);
    AskOpen(path, false);
}

void ProcExportFields(QWidget *frm, FlexGrid &grid, const QString &strCaption)
{
    int col = -1, perRow = 1;
    if (!AskField(grid, &col, &perRow))
        return Progress::Off();
    dlgExport dlg(MainWindow::DialogParent());
    if (!AskTarget(frm, strCaption, dlg))
        return Progress::Off();
    EndStep end;
    const QString path = dlg.TargetPath();
    QString why;
    if (dlg.mlngExportType == ExportTypeAccess)
        return FieldsNotForAccess();
    if (WriteFieldValues(grid, col, perRow, path, &why) < 0)
        return Failed(frm, QStringLiteral("ProcExport"), path, why);
    AskOpen(path, dlg.mlngExportType == ExportTypeCsv);
}

void RegisterExportCommands()
{
    SetGridExporter([](QWidget *window, FlexGrid &grid, const QString &title) { ProcExport(window, grid, title); });
}
