#pragma once
// The property-tab settings dialog "属性页显示设置": a thin window over clsPropSet. The
// document and picker windows open it without blocking for their module (ShowFor).

#include "clsPropSet.h"

#include <QDialog>

class FlexGridView;
class QCheckBox;
class QToolBar;

class dlgPropSet : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPropSet(QWidget *parent = nullptr);
    ~dlgPropSet() override;

    void Init(QObject *frmP, int lGridType, int lSoftID = 0);
    int ModalResult() const { return m_logic.ModalResult; }
    clsPropSet &Logic() { return m_logic; }

    // A new dialog for the opener's module, shown without blocking; it deletes itself.
    static dlgPropSet *ShowFor(QWidget *owner, QObject *frmP, int lGridType, int lSoftID);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void onCommand(const QString &key);

    clsPropSet m_logic;
    bool m_loaded = false;
    bool m_closing = false;
    QToolBar *tbrTop = nullptr;
    FlexGridView *grdPageView = nullptr;
    QCheckBox *chkSqlNo = nullptr;
};
