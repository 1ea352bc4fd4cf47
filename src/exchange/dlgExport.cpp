/*
 * Asks for the type, folder and name of an export and leaves the answers in the dialog's fields;
 * the export itself is not done here. Init fills the controls from stored settings and must run
 * before the dialog is shown. lstType_Click keeps mlngExportType in step with the list, and
 * cmdOK_Click checks the input, asks before overwriting and copies the answers. mRet tells the
 * caller how it ended: 1 for confirmed, 2 for cancelled.
 */
#include "dlgExport.h"

#include "Clock.h"
#include "FormUtils.h"
#include "MsgService.h"
#include "RunValues.h"
#include "mdlExport.h"
#include "mdlFile.h"
#include "mdlReg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// One line of the type list: its caption and the description shown below it, both read as UTF-8.
struct TypeRow
{
    const char *text;
    const char *note;
};
// The position in this table is the export type itself: Init stores it with the list item, and
// lstType_Click compares it with ExportTypeExcel and uses it as an index here. New rows must
// therefore keep in step with the export type constants.
const TypeRow kTypes[] = {{"Excel文件", "导出为 Excel 文件格式"},
                          {"导出到 Access文件", "导出为 Access 文件格式"},
                          {"导出到 CSV 文件", ""}};
}  // namespace

dlgExport::dlgExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgExport"));
    setWindowTitle(QStringLiteral("导出向导"));
    lstType = new QListWidget(this);
    lstType->setObjectName(QStringLiteral("lstType"));
    lblNote = new QLineEdit(this);
    lblNote->setReadOnly(true);
    chkExcelType = new QCheckBox(QStringLiteral("导出到Excel时自动调整格式"), this);
    cmbFilePath = new QComboBox(this);
    cmbFilePath->setObjectName(QStringLiteral("cmbFilePath"));
    cmbFilePath->setEditable(true);
    cmbFilePath->setMinimumWidth(320);
    auto *browse = new QPushButton(QStringLiteral("浏览..."), this);
    txtFileName = new QLineEdit(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("导出类型："), lstType);
    form->addRow(QStringLiteral("描述："), lblNote);
    form->addRow(QString(), chkExcelType);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(cmbFilePath, 1);
    pathRow->addWidget(browse);
    form->addRow(QStringLiteral("文件路径："), pathRow);
    form->addRow(QStringLiteral("文件名称："), txtFileName);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(buttons);
    lstType->setMaximumHeight(80);

    connect(lstType, &QListWidget::currentRowChanged, this, [this] { lstType_Click(); });
    connect(browse, &QPushButton::clicked, this, &dlgExport::cmbBrowFilePath_Click);
    connect(buttons, &QDialogButtonBox::accepted, this, &dlgExport::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &dlgExport::cmdCancel_Click);
}

void dlgExport::Init(int lType, QWidget *frmDoc, const QString &strCaption)
{
    LoadComboList(this, cmbFilePath);
    m_caption = strCaption;
    // The output folder is always in the history.
    if (!gRun().DftPathOutput.isEmpty())
        AddToComboBoxList(*cmbFilePath, gRun().DftPathOutput);
    const int pathIndex = ReadSetting(QStringLiteral("ImpExpcmbFilePath"), 0).toInt();
    // The history may be shorter than when the index was stored: 6 in a list of four falls back to
    // the first entry.
    cmbFilePath->setCurrentIndex(pathIndex < cmbFilePath->count() ? pathIndex : 0);
    mlImpExpType = lType;
    m_frmDoc = frmDoc;

    // Signals stay off until Init returns, so filling the list does not write the stored type over
    // before it is read. The call of lstType_Click at the end does the work of the missed signal
    // once.
    QSignalBlocker block(lstType);
    lstType->clear();
    for (int i = 0; i < int(std::size(kTypes)); ++i) {
        auto *item = new QListWidgetItem(QString::fromUtf8(kTypes[i].text), lstType);
        item->setData(Qt::UserRole, i);
    }
    const int stored = ReadSetting(QStringLiteral("ExportType"), 0).toInt();
    // A stored row outside the list, such as 7 or -1 with three types, selects the first type.
    lstType->setCurrentRow(stored >= 0 && stored < lstType->count() ? stored : 0);
    txtFileName->setText(DefaultExportName(strCaption, Clock::Now().date()));
    lstType_Click();
}

void dlgExport::lstType_Click()
{
    QListWidgetItem *item = lstType->currentItem();
    // There is no current item while the list is empty, and then the last type is kept.
    if (!item)
        return;
    const int code = item->data(Qt::UserRole).toInt();
    mlngExportType = code;
    // The name typed so far stays: a change of type only changes the extension.
    chkExcelType->setVisible(code == ExportTypeExcel);
    // The type is remembered at each selection, even if the dialog is cancelled later; the folder
    // is stored only by cmdOK_Click.
    WriteSetting(QStringLiteral("ExportType"), lstType->currentRow());
    lblNote->setText(QString::fromUtf8(kTypes[code].note));
}

void dlgExport::cmbBrowFilePath_Click()
{
    const QString folder = BrowseForFolderEx(this, cmbFilePath->currentText());
    if (!folder.isEmpty())
        cmbFilePath->setCurrentIndex(AddToComboBoxList(*cmbFilePath, folder));
}

// Builds the path from what the boxes hold now and from mlngExportType, so the type must be up to
// date before the call.
QString dlgExport::TargetPath() const
{
    return ExportTargetPath(cmbFilePath->currentText(), txtFileName->text(), mlngExportType);
}

// A failed check returns with the dialog still open, so the user can correct the entry. The folder
// history is stored before the overwrite question, so answering no does not lose it.
void dlgExport::cmdOK_Click()
{
    if (txtFileName->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("文件名不能为空！请重新输入！"), MsgService::OKOnly, MsgService::Exclamation);
        txtFileName->setFocus();
        return;
    }
    // An empty folder would put the file wherever the program happens to run.
    if (cmbFilePath->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("文件路径不能为空！请选择导出的文件夹！"), MsgService::OKOnly, MsgService::Exclamation);
        cmbFilePath->setFocus();
        return;
    }
    if (!lstType->currentItem()) {
        MsgBox(QStringLiteral("请选择导出文件类型！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    SaveComboList(this, cmbFilePath);
    const int listed = cmbFilePath->findText(cmbFilePath->currentText());
    WriteSetting(QStringLiteral("ImpExpcmbFilePath"), listed);
    mstrPath = cmbFilePath->currentText().trimmed();
    mstrFileName = txtFileName->text().trimmed();
    mlngExportType = lstType->currentItem()->data(Qt::UserRole).toInt();
    // The question is about the finished path, including what the type adds to the name, and not
    // about the name as typed.
    const QString target = TargetPath();
    if (QFileInfo::exists(target)
        && MsgBox(QStringLiteral("文件") + target + QStringLiteral("已经存在！确实要覆盖吗？"), MsgService::OKCancel,
                  MsgService::Information) != MsgService::OK) {
        // The path and name fields are already set at this point although nothing is confirmed, so
        // a caller has to go by mRet and not by filled fields.
        txtFileName->setFocus();
        return;
    }
    mblnExcelType = chkExcelType->isChecked();
    mRet = 1;
    accept();
}

void dlgExport::cmdCancel_Click()
{
    mRet = 2;
    reject();
}

void dlgExport::closeEvent(QCloseEvent *event)
{
    // Closing the window by its frame counts as cancelling. After accept() the result is Accepted,
    // and the 1 set by cmdOK_Click is kept.
    if (result() != QDialog::Accepted)
        mRet = 2;
    QDialog::closeEvent(event);
}
