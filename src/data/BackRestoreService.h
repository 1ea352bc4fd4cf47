#pragma once
// The backup and restore dialog of the data-exchange windows, as the database services
// open it: Init with the account connection and the operation (0 backup, 1 restore), then
// shown modally with the main window as owner. The window registers a factory at start-up;
// without one NewBackRestoreDlg gives nothing.

#include <functional>
#include <memory>

class DbAdo;

class BackRestoreDlg
{
public:
    enum Operation { Backup = 0, Restore = 1 };
    virtual ~BackRestoreDlg() = default;
    virtual void Init(DbAdo &dbAdo, int lOperType) = 0;
    virtual void ShowModal() = 0;
};

using BackRestoreDlgFactory = std::function<std::unique_ptr<BackRestoreDlg>()>;

void SetBackRestoreDlgFactory(BackRestoreDlgFactory factory);
// A new dialog from the registered factory; nullptr when none is registered.
std::unique_ptr<BackRestoreDlg> NewBackRestoreDlg();
