/*
 * Backs up the open account set or restores it, in a window that does one of the two.
 * ShowBackRestoreWindow creates the window; Init stores the connection and the operation and fits
 * the controls to them; the button handlers check the input before the data layer is called. The
 * data layer answers with a text that is empty on success, and mblnSuccess keeps that outcome for
 * the caller. Init has to run before the window is used, since backup and restore return at once
 * while m_db is null. done stores the folder history and position that the next Init loads.
 */
#include "dlgBackRestore.h"

#include "Clock.h"
#include "DbShellHooks.h"
#include "FormUtils.h"
#include "Launcher.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "RunValues.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

dlgBackRestore::dlgBackRestore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgBackRestore"));
    setWindowTitle(QStringLiteral("备份恢复"));
    auto *kind = new QGroupBox(QStringLiteral("数据库类别："), this);
    auto *kindLay = new QHBoxLayout(kind);
    optDbType[0] = new QRadioButton(QStringLiteral("&1.本地文件"), kind);
    optDbType[1] = new QRadioButton(QStringLiteral("&2.PostgreSQL 服务器"), kind);
    // The two kinds are shown, not chosen: the buttons stay disabled and Init ticks the one that
    // fits the connection.
    for (QRadioButton *o : optDbType) {
        o->setEnabled(false);
        kindLay->addWidget(o);
    }
    cmbDB = new QComboBox(this);
    cmbDB->setMinimumWidth(360);
    txtFileName = new QLineEdit(this);
    m_brow = new QPushButton(QStringLiteral("..."), this);
    cmbFilePath = new QComboBox(this);
    cmbFilePath->setObjectName(QStringLiteral("cmbFilePath"));
    cmbFilePath->setEditable(true);
    m_browFilePath = new QPushButton(QStringLiteral("..."), this);
    cmdBrowFolder = new QPushButton(QStringLiteral("打开"), this);
    lblFolder = new QLabel(QStringLiteral("文件夹："), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("数据库："), cmbDB);
    fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFileName, 1);
    fileRow->addWidget(m_brow);
    form->addRow(QStringLiteral("备份库："), fileRow);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(cmbFilePath, 1);
    folderRow->addWidget(m_browFilePath);
    folderRow->addWidget(cmdBrowFolder);
    folderRow->addStretch();  // keeps the buttons small while the folder box is hidden
    form->addRow(lblFolder, folderRow);

    cmdBackup = new QPushButton(QStringLiteral("备份(&B)"), this);
    cmdRestore = new QPushButton(QStringLiteral("恢复(&R)"), this);
    auto *cmdClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBackup);
    buttons->addWidget(cmdRestore);
    buttons->addWidget(cmdClose);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(kind);
    lay->addLayout(form);
    lay->addStretch();
    lay->addLayout(buttons);

    connect(cmbDB, &QComboBox::currentIndexChanged, this, [this] { cmbDB_Click(); });
    connect(m_brow, &QPushButton::clicked, this, &dlgBackRestore::cmbBrow_Click);
    connect(m_browFilePath, &QPushButton::clicked, this, &dlgBackRestore::cmbBrowFilePath_Click);
    connect(cmdBrowFolder, &QPushButton::clicked, this, &dlgBackRestore::cmdBrowFolder_Click);
    connect(cmdBackup, &QPushButton::clicked, this, &dlgBackRestore::cmdBackup_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &dlgBackRestore::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

dlgBackRestore::~dlgBackRestore() = default;

// Without a connection this answers false, so Init(null) ticks the local file kind instead of
// reading a null pointer.
bool dlgBackRestore::IsServer() const { return m_db && m_db->DbKind() == DbAdo::KindServer; }

void dlgBackRestore::Init(std::shared_ptr<DbAdo> dbAdo, int lOperType)
{
    m_db = std::move(dbAdo);
    m_operation = lOperType;
    optDbType[IsServer() ? 1 : 0]->setChecked(true);
    LoadFormPos(this);
    LoadComboList(this, cmbFilePath);
    if (cmbFilePath->count() > 0) {
        const int index = ReadSetting(QStringLiteral("BackFilePathIndex"), 0).toInt();
        // The stored index may be past the end of a list that has since become shorter: 5 with
        // three entries gives 2. A stored -1 stays -1, which leaves the box empty and lets the
        // default folder below step in.
        cmbFilePath->setCurrentIndex(index < 0 ? -1 : qMin(index, cmbFilePath->count() - 1));
    }
    if (cmbFilePath->currentText().isEmpty()) {
        if (!gRun().DftPathBackup.isEmpty())
            AddToComboBoxList(*cmbFilePath, gRun().DftPathBackup);
        // Picks the first entry, or nothing when the history is empty and no default folder is
        // set.
        cmbFilePath->setCurrentIndex(cmbFilePath->count() > 0 ? 0 : -1);
    }
    const bool restore = m_operation != 0;
    cmdBackup->setVisible(!restore);
    cmdRestore->setVisible(restore);
    lblFolder->setVisible(!restore);
    cmbFilePath->setVisible(!restore);
    m_browFilePath->setVisible(!restore);
    m_brow->setVisible(restore);
    // Without the folder row, "打开" (the backup's folder) stands beside the file box.
    if (restore)
        fileRow->addWidget(cmdBrowFolder);
    txtFileName->setReadOnly(false);
    FillDatabaseList();
}

void dlgBackRestore::FillDatabaseList()
{
    // The open account set is the one database backed up or restored here.
    QSignalBlocker block(cmbDB);
    // Clearing, adding and selecting would each fire currentIndexChanged and work out the file
    // name again. The signals are blocked meanwhile, and cmbDB_Click is called once by hand after
    // the block is lifted, so it runs even if the index ends where it began.
    cmbDB->clear();
    if (m_db)
        cmbDB->addItem(IsServer() ? m_db->DatabaseName() : m_db->DataSource());
    cmbDB->setCurrentIndex(cmbDB->count() > 0 ? 0 : -1);
    block.unblock();
    cmbDB_Click();
}

// Sets the file name for the entry shown. A restore starts with an empty box, so the user has to
// name the file; a backup gets a proposed name with the present time, which replaces anything
// typed before.
void dlgBackRestore::cmbDB_Click()
{
    if (m_operation != 0)
        txtFileName->clear();
    else
        txtFileName->setText(BackupNameFor(cmbDB->currentText(), Clock::Now()));
}

QString BackupNameFor(const QString &entry, const QDateTime &at)
{
    QString name = entry.trimmed();
    // Cuts after the last separator of either kind. In D:\Data\MyData.sys the last one is at 7, so
    // the name starts at 8. A server database name without separators gives -1 twice, and -1 + 1 =
    // 0 keeps it whole.
    name = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    return name + at.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak");
}

void dlgBackRestore::cmbBrowFilePath_Click()
{
    const QString folder = BrowseForFolder(this, QStringLiteral("浏览其他文件夹："));
    if (!folder.isEmpty())
        cmbFilePath->setCurrentIndex(AddToComboBoxList(*cmbFilePath, folder));
}

void dlgBackRestore::cmdBrowFolder_Click()
{
    // A restore opens the folder of the file named, D:/bak for D:/bak/a.bak. While no file is
    // named it uses the hidden folder box, which Init fills for both operations.
    const QString folder = m_operation != 0 && !txtFileName->text().isEmpty() ? QFileInfo(txtFileName->text()).absolutePath()
                                                                               : cmbFilePath->currentText();
    if (!folder.isEmpty())
        Launcher::ShellOpen(folder);
}

void dlgBackRestore::cmbBrow_Click()
{
    txtFileName->setText(ShowOpenFileDialog(QStringLiteral("选择恢复库"), QStringLiteral("bak")));
}

// Checks run from cheap to final: folder and name, then the source database, then the question
// about an existing file. Nothing is written until all have passed. The window stays open
// afterwards and the name is not renewed, so a second click meets the file just written and asks
// about overwriting it.
void dlgBackRestore::cmdBackup_Click()
{
    if (!m_db)
        return;
    const QString folder = cmbFilePath->currentText().trimmed();
    const QString name = txtFileName->text().trimmed();
    if (folder.isEmpty() || name.isEmpty()) {
        MsgBox(QStringLiteral("请选择备份文件夹并输入备份文件名！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString target = JoinPath(folder, name);
    const QString database = IsServer() ? m_db->DatabaseName() : m_db->DataSource();
    // Only a local database is a file that can be looked for here; on a server the name is no
    // path.
    if (!IsServer() && !QFileInfo(database).isFile()) {
        MsgBox(QStringLiteral("所选择的库不存在，请重新选择！"), MsgService::OKOnly, MsgService::Critical);
        return;
    }
    if (QFileInfo::exists(target)
        && MsgBox(QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？"), MsgService::YesNo,
                  MsgService::Question) != MsgService::Yes)
        return;
    Progress::WaitPointer(true);
    // The backup is written beside the target and renamed over it only when complete, so an
    // older backup under that name survives a failure.
    const QString err = DBBackupDatabase(target, m_db->DatabaseName(), *m_db, false);
    Progress::WaitPointer(false);
    // Holds the outcome of the latest attempt, so a failed backup after a good one sets it back to
    // false.
    mblnSuccess = err.isEmpty();
    if (!err.isEmpty()) {
        WriteErrLog(this, QStringLiteral("cmdBackup_Click"), target, err);
        MsgBox(QStringLiteral("数据库备份失败！") + QLatin1Char('\r') + err, MsgService::OKOnly, MsgService::Critical);
        return;
    }
    MsgBox(QStringLiteral("数据库") + database + QStringLiteral("备份成功！"), MsgService::OKOnly, MsgService::Information);
}

// Replaces the account set's database with the content of the chosen file. The file is checked
// before the connection is closed, so a wrong name costs nothing and leaves the account set open.
// A failure keeps the window up for another try; only success closes it.
void dlgBackRestore::cmdRestore_Click()
{
    if (!m_db)
        return;
    const QString file = txtFileName->text().trimmed();
    const QString database = cmbDB->currentText();
    // An empty name on a server passes this test and is caught by the next one, because an empty
    // path is not a file.
    if (file.isEmpty() && !IsServer()) {
        MsgBox(QStringLiteral("请选需要恢复的库！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (!QFileInfo(file).isFile()) {
        MsgBox(IsServer() ? QStringLiteral("文件【") + file + QStringLiteral("】不存在，请重新选择！")
                          : QStringLiteral("所选择的库不存在，请重新选择！"),
               MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The account set must be closed while its database is replaced.
    if (m_db->IsOpen())
        m_db->CloseConnection();
    Progress::WaitPointer(true);
    const QString err = DBRestoreDatabase(file, IsServer() ? m_db->DatabaseName() : m_db->DataSource());
    Progress::WaitPointer(false);
    mblnSuccess = err.isEmpty();
    if (!err.isEmpty()) {
        WriteErrLog(this, QString(), file, err);
        MsgBox(QStringLiteral("导入数据库失败 失败原因!") + QLatin1Char('\r') + err, MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("数据库") + database + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"),
           MsgService::OKOnly, MsgService::Information);
    accept();
}

// accept() and reject() both come through here, so the folder list, its index and the window
// position are stored whether the user finished or cancelled. The base call comes last because it
// closes the window.
void dlgBackRestore::done(int r)
{
    SaveComboList(this, cmbFilePath);
    WriteSetting(QStringLiteral("BackFilePathIndex"), cmbFilePath->currentIndex());
    SaveFormPos(this);
    QDialog::done(r);
}

// The modal way keeps the dialog on the stack and waits in exec. Its answer is mblnSuccess and not
// the dialog's result code, because a successful backup leaves the window open and the user then
// ends it with the close button, which counts as a rejection. The other way returns false at once,
// before any outcome is known.
bool ShowBackRestoreWindow(const std::shared_ptr<DbAdo> &db, int operType, bool modal)
{
    if (operType != 0 || modal) {
        dlgBackRestore dlg(MainWindow::DialogParent());
        dlg.Init(db, operType);
        dlg.exec();
        return dlg.mblnSuccess && (operType != 0 || modal);
    }
    auto *dlg = new dlgBackRestore(MainWindow::DialogParent());
    // Nobody holds this pointer after the function returns, so the window must delete itself when
    // closed. Its shared pointer keeps the connection object alive until then.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->Init(db, operType);
    dlg->show();
    return false;
}

// The data layer reaches the window through this hook and needs no knowledge of the dialog class,
// so the hook has to be set before its backup and restore entry is used.
void RegisterBackRestoreWindow()
{
    gDbShellHooks().ShowBackRestore = [](const DbAdoPtr &db, int operType, bool modal) {
        return ShowBackRestoreWindow(db, operType, modal);
    };
}
