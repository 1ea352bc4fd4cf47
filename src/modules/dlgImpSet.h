#pragma once
// "工资帐套导入设置": the choice of a wage set, one of its months and the wage items (kind 0)
// whose values are to be taken over from that month. The ticks of the list's IsUse column
// are the chosen items; nothing is written here.

#include "FlexGrid.h"

#include <QDialog>

class DbAdo;
class FlexGridView;
class QComboBox;
class QToolBar;

class dlgImpSet : public QDialog
{
    Q_OBJECT
public:
    explicit dlgImpSet(QWidget *parent = nullptr);
    ~dlgImpSet() override;

    // The layout of the item list; before the dialog is loaded.
    void Init(int lGridType);
    // Lays the dialog out and fills the wage sets (the one chosen last is chosen again).
    void Load();

    int ModalResult = 0;
    DbAdo *mDbAdo = nullptr;
    QString mstrCurTypeID;
    int mRet = 0;  // 1 confirmed, 2 cancelled
    int mlngGZZTID = 0;

    // Toolbar keys ("ok", "cancel", "exit") and context-menu ids (2, 3, 4).
    void RunCommand(const QString &key);
    void WinCmdMsg(int id);
    // The codes of the ticked items.
    QStringList ChosenCodes() const;

    QComboBox *cmbZT = nullptr;
    QComboBox *cmbGZZT = nullptr;
    FlexGrid grdPage;
    QToolBar *tbrTop = nullptr;

protected:
    void done(int r) override;

private:
    void chooseSet();

    int m_gridType = 0;
    bool m_unloaded = false;
    FlexGridView *m_view = nullptr;
};
