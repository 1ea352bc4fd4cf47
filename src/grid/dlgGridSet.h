#pragma once
// The column-settings dialog "表格设置": a thin window over clsGridSet. Callers create one
// per opening, optionally call SetMsgID, call Init and show it (modal or not) with the main
// window as owner; OK and Cancel close it, and it deletes itself when closed unless the
// caller keeps it (setAttribute Qt::WA_DeleteOnClose is set by ShowFor). It closes by itself
// when the grid it was opened for goes with its window.

#include "clsGridSet.h"

#include <QDialog>

class FlexGridView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolBar;

class dlgGridSet : public QDialog
{
    Q_OBJECT
public:
    explicit dlgGridSet(QWidget *parent = nullptr);
    ~dlgGridSet() override;

    void Init(FlexGrid *Grid, int lGridType, int lShowSqlNo = 0, FlexGrid *GridSum = nullptr);
    void SetMsgID(int lMsgID) { m_logic.SetMsgID(lMsgID); }
    int ModalResult() const { return m_logic.ModalResult; }
    clsGridSet &Logic() { return m_logic; }

    // Opens a new dialog for a grid without blocking, owned by parent; it deletes itself.
    static dlgGridSet *ShowFor(QWidget *parent, FlexGrid *Grid, int lGridType, int lShowSqlNo = 0,
                               FlexGrid *GridSum = nullptr, int lMsgID = 0);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void refreshControls();
    void takeControls();
    void onCommand(const QString &key);

    clsGridSet m_logic;
    bool m_loaded = false;
    bool m_closing = false;
    QToolBar *tbrTop = nullptr;
    QComboBox *cmbGrid = nullptr;
    FlexGridView *grdColsView = nullptr;
    QCheckBox *chkSqlNo = nullptr;
    QCheckBox *chkShow = nullptr;
    QLineEdit *txtRowHeigh = nullptr;
    QLineEdit *txtFixRows = nullptr;
    QCheckBox *chkWordWrap = nullptr;
};
