#pragma once
// The backup and restore window ("备份恢复") of the open account set. One window serves one
// operation, fixed by Init: 0 backs up, any other value restores.
//
// A backup is taken of the live database by the data layer (the rows of its tables, read in
// one snapshot) into a file named after the database it backs up; the connection stays
// usable. An existing backup file is replaced only when the user agrees. A restore goes
// through the data layer, which makes the database afresh from the program's schema and
// loads the file's rows as data before anything of the current database is touched; on the
// server the user is asked before other sessions are ended. Every failure is shown with its
// reason.

#include "DbAdo.h"

#include <QDateTime>
#include <QDialog>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgBackRestore : public QDialog
{
    Q_OBJECT

public:
    explicit dlgBackRestore(QWidget *parent = nullptr);
    ~dlgBackRestore() override;

    // Keeps the connection and the operation and loads the window from them.
    void Init(std::shared_ptr<DbAdo> dbAdo, int lOperType);

    // True after a backup or restore that succeeded.
    bool mblnSuccess = false;

    QComboBox *cmbDB = nullptr;
    QLineEdit *txtFileName = nullptr;
    QComboBox *cmbFilePath = nullptr;
    QPushButton *cmdBackup = nullptr;
    QPushButton *cmdRestore = nullptr;

    void cmdBackup_Click();
    void cmdRestore_Click();
    void cmbBrow_Click();
    void cmbBrowFilePath_Click();
    void cmdBrowFolder_Click();
    void cmbDB_Click();

protected:
    void done(int r) override;

private:
    void FillDatabaseList();
    bool IsServer() const;

    std::shared_ptr<DbAdo> m_db;
    int m_operation = 0;
    QRadioButton *optDbType[2] = {nullptr, nullptr};
    QLabel *lblFolder = nullptr;
    QPushButton *m_browFilePath = nullptr;
    QPushButton *m_brow = nullptr;
    QPushButton *cmdBrowFolder = nullptr;
    QHBoxLayout *fileRow = nullptr;
};

// The proposed backup file name of a database entry: the entry's file part (after its last
// folder separator; a server database's whole name), the time as yyyyMMddHHmmss and ".bak".
// A local file keeps its own extension: MyData.sys gives MyData.sys20130105140709.bak.
QString BackupNameFor(const QString &entry, const QDateTime &at);

// Shows the window for the entry point of the data layer: a restore always modally (the
// account set is closed meanwhile), a backup modally or on its own. True when a modal
// backup or a restore succeeded.
bool ShowBackRestoreWindow(const std::shared_ptr<DbAdo> &db, int operType, bool modal);
// Registers the window with the data layer's backup and restore entry.
void RegisterBackRestoreWindow();
