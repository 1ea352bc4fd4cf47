#pragma once
// The wage-month window: the months of the chosen wage set, to open (mode 0, caption
// "打开"), add, delete, close and reopen (mode 1, "月末处理"), and their absence days.

#include "mdlWageMonth.h"

#include <QDialog>

class QComboBox;
class QTableWidget;
class QToolBar;
class QAction;
class QTableWidgetItem;
class DbAdo;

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

    QComboBox *cmbZT = nullptr;
    QTableWidget *grdPage = nullptr;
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
    void CellEdited(QTableWidgetItem *item);

    DbAdo *m_db;
    int m_mode = 0;
    bool m_loading = false;
    bool m_unloaded = false;
    QList<WageMonth> m_months;
    QHash<QString, QAction *> m_buttons;
};
