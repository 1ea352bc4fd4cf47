#pragma once
// The export dialog ("导出向导"): asks for the export type, the folder and the file name and
// keeps the answer in its public results; it writes nothing itself. OK checks the answer
// (an empty name is refused, an existing target file is replaced only when the user agrees)
// and closes with mRet 1; Cancel or the close box leaves mRet 2.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class dlgExport : public QDialog
{
    Q_OBJECT

public:
    explicit dlgExport(QWidget *parent = nullptr);

    int mRet = 2;
    int mlngExportType = 0;
    QString mstrFileName;
    QString mstrPath;
    int mlImpExpType = 0;
    bool mblnExcelType = false;  // "导出到Excel时自动调整格式" was ticked

    // lType 1 exports; strCaption starts the proposed file name.
    void Init(int lType, QWidget *frmDoc, const QString &strCaption = QString());
    // The file the answer names (folder, base name of the file name, the type's extension).
    QString TargetPath() const;

    // The controls, for the window's own handlers and for tests.
    QListWidget *lstType = nullptr;
    QLineEdit *lblNote = nullptr;
    QCheckBox *chkExcelType = nullptr;
    QComboBox *cmbFilePath = nullptr;
    QLineEdit *txtFileName = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmbBrowFilePath_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void lstType_Click();
    QWidget *m_frmDoc = nullptr;
    QString m_caption;
};
