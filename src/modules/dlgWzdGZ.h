#pragma once
// The wage-month window: the months of the chosen wage set, to open (mode 0, caption
// "打开"), add, delete, close and reopen (mode 1, "月末处理"), and their absence days.

#include "FlexGrid.h"
#include "mdlWageMonth.h"

#include <QDialog>

class QComboBox;
class QToolBar;
class QAction;
class DbAdo;
class FlexGridView;

class dlgWzdGZ : public QDialog
{
    Q_OBJECT
public:
    explicit dlgWzdGZ(DbAdo *db, QWidget *parent = nullptr);

    // 0: choose and open a month; 1: month-end view. Before the window is shown.
    void Init(int mode);

    // Results for a mode-0 caller.
    int ModalResult = 0;
    QString FileName;
    int mlngZTID = 0;
    int mlngGZZTID = 0;
    int mlngIsJZ = 0;

    // The toolbar's commands by key ("ok", "add", "delete", "cancel", "audit", "unaudit").
    void RunCommand(const QString &key);
    // Adds the month of the year and month (the add command asks for them).
    bool AddMonth(int year, int month);
    void SelectMonth(int gzztId);

    // The list's context menu: 0 offers 显示隐藏列 (id 1), the column settings of the list.
    void ShowPopupMenu(int iType);
    void WinCmdMsg(int id);

    QComboBox *cmbZT = nullptr;
    FlexGrid grdPage;  // the months, laid out from grid type 8001
    QToolBar *tbrTop = nullptr;

    // Registers the navigator's opener (mode 1, modeless beside the main window).
    static void Register();

protected:
    void done(int r) override;

private:
    // The setting that remembers the chosen wage set.
    QString SetSettingName() const;
    void LoadSets();
    void LoadMonths();
    int CurrentID() const;
    void ProcOpenFile();
    void AskAndAddMonth();
    void DeleteMonth();
    void SetClosed(bool closed);
    void beforeEdit(int row, int col, bool &cancel);
    void validateEdit(int row, int col, bool &cancel);

    DbAdo *m_db;
    int m_mode = 0;
    bool m_loading = false;
    bool m_unloaded = false;
    QList<WageMonth> m_months;
    QHash<QString, QAction *> m_buttons;
    FlexGridView *m_view = nullptr;
};
