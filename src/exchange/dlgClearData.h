#pragma once
// The data clearing window ("数据清除"): an administrator empties chosen groups of tables of
// the account set. Before anything is emptied the account set is backed up; a clearing that
// cannot back up, or that fails on any table, changes nothing and says why.

#include "mdlClearData.h"

#include <QDialog>
#include <memory>

class DbAdo;
class QListWidget;
class QPushButton;

class dlgDBClear : public QDialog
{
    Q_OBJECT

public:
    explicit dlgDBClear(QWidget *parent = nullptr);

    // Keeps the connection the tables are emptied on, checks the user's rights and loads
    // the groups. False when the user may not clear data (the refusal was shown).
    bool Init(std::shared_ptr<DbAdo> db);

    QListWidget *lstTable = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The groups as listed (list position i is group i).
    QList<ClearGroup> mGroups;

    void cmdOK_Click();
    void done(int r) override;

private:
    std::shared_ptr<DbAdo> mDb;
};

// Registers the main window's clear-data opener.
void RegisterClearDataWindow();
