#pragma once
// The company information window: the rows of Sys_Info for the administrator.

#include "FlexGrid.h"
#include "SysInfoModel.h"

#include <QDialog>

class FlexGridView;

class dlgSysInfo : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSysInfo(QWidget *parent = nullptr);

    void Init(int lGridType) { m_gridType = lGridType; }
    void SetMsgID(int lMsgID) { m_model.SetMsgID(lMsgID); }
    // The window's load: false after the administrator refusal (then it must not be shown).
    bool LoadWindow();

    FlexGrid grdPage;

public slots:
    void tbrTop_ButtonClick(const QString &key);
    void CmdBars_Execute(int id);

protected:
    void hideEvent(QHideEvent *e) override;

private:
    SysInfoModel m_model;
    FlexGridView *m_view;
    int m_gridType = 0;
};
