/*
 * Empties chosen groups of tables in the account set. The opener registered at the end creates the
 * dialog on the current connection; Init checks the rights and lists the groups that the system
 * database holds for this product. cmdOK_Click then turns the selection into a table list and
 * takes it through a check, the user's consent, a backup and the clearing, in that order. Each of
 * these steps can stop the run, and the helpers report by a text that is empty when all went well.
 */
#include "dlgClearData.h"

#include "DbAdo.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "mdlOrderLog.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Reads the product's group list from the system database. No connection, a failed query and a
// missing row all give an empty string, so Init can't tell them apart.
QString ProductTableList()
{
    if (!gDbSys)
        return QString();
    RecordsetPtr rs = gDbSys->OpenRecordsetParams(QStringLiteral("Select TableList From SoftParm Where SoftID=?"),
                                                  {gSoftID});
    if (!rs || rs->Eof())
        return QString();
    return rs->Value(QStringLiteral("TableList")).toString();
}
}  // namespace

dlgDBClear::dlgDBClear(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDBClear"));
    setWindowTitle(QStringLiteral("数据清除"));
    lstTable = new QListWidget(this);
    lstTable->setObjectName(QStringLiteral("lstTable"));
    // In this mode a plain click switches one group on or off and leaves the others as they are.
    lstTable->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdOK = new QPushButton(QStringLiteral("清  除"), this);
    cmdCancel = new QPushButton(QStringLiteral("关  闭"), this);
    auto *warn = new QLabel(QStringLiteral("清除的数据将不能恢复，清除前系统会先备份数据库。"), this);
    warn->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(warn);
    lay->addWidget(lstTable);
    lay->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &dlgDBClear::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool dlgDBClear::Init(std::shared_ptr<DbAdo> db)
{
    mDb = std::move(db);
    // Being denied either of the two rights is enough to refuse. The groups are not loaded then,
    // and the caller must not show the window.
    if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
        MsgBox(AdminOnlyText(), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    mGroups = ParseClearGroups(ProductTableList());
    lstTable->clear();
    // Items are added in the order of mGroups and must stay so: cmdOK_Click finds the group of a
    // row by its position. Sorting the list would clear other tables than the ones chosen.
    for (const ClearGroup &g : mGroups)
        lstTable->addItem(g.name);
    // Every group stays in sight, however small the window was left: a chosen group
    // scrolled out of view would be cleared without the user seeing it chosen.
    if (lstTable->count() > 0)
        lstTable->setMinimumHeight(lstTable->count() * lstTable->sizeHintForRow(0) + 2 * lstTable->frameWidth());
    LoadFormPos(this);
    return true;
}

void dlgDBClear::cmdOK_Click()
{
    // Nothing chosen is no clearing: it is neither confirmed nor reported as done.
    if (lstTable->selectedItems().isEmpty()) {
        MsgBox(QStringLiteral("请先选择要清除的数据！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QStringList tables;
    QList<int> chosen;
    for (int i = 0; i < lstTable->count() && i < mGroups.size(); ++i) {
        if (!lstTable->item(i)->isSelected())
            continue;
        chosen.append(i);
        tables += ClearGroupTables(mGroups.at(i).Func);
    }
    // Init accepts a null or closed connection, so it is tested here, before CheckClearTables
    // dereferences it.
    if (!mDb || !mDb->IsOpen()) {
        MsgBox(QStringLiteral("没有打开的帐套，无法清除数据！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A clearing that would be refused is refused before the user confirms it.
    if (const QString refused = CheckClearTables(*mDb, tables); !refused.isEmpty()) {
        MsgBox(refused, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The totals kept from the emptied history are recounted from what is left; the user
    // learns that before confirming and again with the result.
    const auto second = [&](bool done) {
        const QString note = ClearTotalsNote(tables, done);
        // Without a note nothing is added, not even the line break, so the message does not end in
        // an empty line.
        return note.isEmpty() ? QString() : QStringLiteral("\n") + note;
    };
    if (MsgBox(QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！") + second(false),
               MsgService::OKCancel, MsgService::Question)
        != MsgService::OK)
        return;
    if (!tables.isEmpty()) {
        QString file;
        // The backup must succeed before the first table is touched. A reason in the answer ends
        // the run with the data as it was.
        const QString why = BackupBeforeClear(*mDb, &file);
        if (!why.isEmpty()) {
            MsgBox(QStringLiteral("备份数据库失败，未清除任何数据：") + why, MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
        const QString failed = ClearTables(*mDb, tables);
        if (!failed.isEmpty()) {
            MsgBox(failed, MsgService::OKOnly, MsgService::Exclamation);
            return;
        }
    }
    // One entry is logged for each chosen group, so three groups give three entries. This comes
    // after the clearing, so a run that failed or was cancelled leaves none.
    for (qsizetype n = 0; n < chosen.size(); ++n)
        AddLogInfoEx(QStringLiteral("数据清理"), QStringLiteral("数据清理"), QStringLiteral("删除"), 0, mDb.get());
    MsgBox(QStringLiteral("清除数据成功！") + second(true), MsgService::OKOnly, MsgService::Information);
}

void dlgDBClear::done(int r)
{
    SaveFormPos(this);
    QDialog::done(r);
}

void RegisterClearDataWindow()
{
    gOpeners().config.ClearData = []() {
        dlgDBClear dlg(MainWindow::DialogParent());
        // gDbAdo is read when the window is opened, not when the opener is registered, so the
        // dialog works on the account set open at that moment. Init has already told the user
        // about a refusal.
        if (!dlg.Init(gDbAdo))
            return OpenResult{};
        dlg.exec();
        return OpenResult{};
    };
}
