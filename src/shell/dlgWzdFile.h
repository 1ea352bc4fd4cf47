#pragma once
// The account-set window: the rows of DBList in a grid, with open (and login), create,
// delete, import, the default flag, renaming and the server connection settings. Shown
// modally by the data layer's account-set entry; ModalResult is 2 once a set was opened
// and an operator logged in, 0 otherwise. The work is done by clsWzdFile.

#include "clsWzdFile.h"

#include <QDialog>

class FlexGrid;
class FlexGridView;
class QToolBar;

class dlgWzdFile : public QDialog
{
    Q_OBJECT
public:
    int ModalResult = 0;

    explicit dlgWzdFile(QWidget *parent = nullptr);
    ~dlgWzdFile() override;

    // Resets ModalResult to 0.
    void Init();
    // Form_Load, then the modal loop; returns ModalResult.
    int ShowModal();

    clsWzdFile &Logic() { return m_logic; }
    // The DBList row shown in a grid row.
    DbListRow RowAt(int row) const;

    // The procedures and event handlers, public so that tests drive them.
    void Form_Load();
    void Form_Unload();
    void LoadDbList();
    void ProcOpenFile();
    void ProcRenameDB();
    void ProcAddDelFile(int lMode);
    void ProcImportDB();
    void ShowSettings();
    void tbrTop_ButtonClick(const QString &key);
    void grdPage_BeforeEdit(int row, int col, bool &cancel);
    void grdPage_AfterEdit(int row, int col);
    void ShowPopupMenu(int flag);

    FlexGrid *grdPage = nullptr;
    FlexGridView *grdPageView = nullptr;
    QToolBar *tbrTop = nullptr;

protected:
    void done(int r) override;

private:
    void addGridRow(const DbListRow &row);
    bool currentRowValid() const;

    clsWzdFile m_logic;
    bool m_loaded = false;
};
