#pragma once
// The operation log viewer: the newest entries of Sys_Log in a date range.

#include "FlexGrid.h"
#include "SysLogModel.h"

#include <QDialog>

class FlexGridView;
class QComboBox;
class QDateTimeEdit;

class dlgSysLog : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSysLog(QWidget *parent = nullptr);

    void Init(int lGridType) { m_model.Init(lGridType); }
    // The window's load: count, range, layout, query.
    void LoadWindow();
    void LoadSysLog();

    FlexGrid grdPage;
    QDateTimeEdit *dtpStart;
    QDateTimeEdit *dtpEnd;
    QComboBox *cmbRsCount;

public slots:
    void tbrTop_ButtonClick(const QString &key);
    void CmdBars_Execute(int id);

protected:
    void hideEvent(QHideEvent *e) override;

private:
    SysLogModel m_model;
    FlexGridView *m_view;
};
